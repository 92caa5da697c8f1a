#pragma once

#include "KVXUIStyleExport.h"

#include <QTabWidget>

// A tab widget with the wider KVXTabBar.
class KVXUISTYLE_EXPORT KVXCustomTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit KVXCustomTabWidget(QWidget* parent = nullptr);
};
