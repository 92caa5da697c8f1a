#pragma once

#include "KVXUIStyleExport.h"

#include <QTabBar>

// A tab bar whose tabs are 10 pixels wider than the standard hint.
class KVXUISTYLE_EXPORT KVXTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit KVXTabBar(QWidget* parent = nullptr);

protected:
    QSize tabSizeHint(int index) const override;
};
