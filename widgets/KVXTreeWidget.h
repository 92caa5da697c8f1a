#pragma once

#include "KVXUIStyleExport.h"

#include <QTreeWidget>

// The library's QTreeWidget: declared for the family; no operations of its own.
class KVXUISTYLE_EXPORT KVXTreeWidget : public QTreeWidget
{
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;
};
