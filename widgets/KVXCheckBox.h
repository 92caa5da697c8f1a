#pragma once

#include "KVXUIStyleExport.h"

#include <QCheckBox>

// Check box that the skin addresses by its class name.
class KVXUISTYLE_EXPORT KVXCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit KVXCheckBox(QWidget* parent = nullptr);
};
