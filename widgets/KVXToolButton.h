#pragma once

#include "KVXUIStyleExport.h"

#include <QToolButton>

// Flat checkable tool button with its text beside its icon.
class KVXUISTYLE_EXPORT KVXToolButton : public QToolButton
{
    Q_OBJECT
public:
    explicit KVXToolButton(QWidget* parent = nullptr);

private:
    void setStyle();
};
