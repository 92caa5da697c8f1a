#pragma once

#include "KVXUIStyleExport.h"

#include <QWidget>

// Plain widget base of the family (the title bar derives from it).
class KVXUISTYLE_EXPORT KVXWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KVXWidget(QWidget* parent = nullptr);
};
