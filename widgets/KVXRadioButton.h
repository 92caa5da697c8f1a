#pragma once

#include "KVXUIStyleExport.h"

#include <QRadioButton>

// Radio button that the skin addresses by its class name.
class KVXUISTYLE_EXPORT KVXRadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit KVXRadioButton(QWidget* parent = nullptr);
    explicit KVXRadioButton(const QString& text, QWidget* parent = nullptr);
};
