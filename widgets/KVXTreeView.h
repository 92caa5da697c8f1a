#pragma once

#include "KVXUIStyleExport.h"

#include <QTreeView>

// The library's QTreeView: declared for the family; no operations of its own.
class KVXUISTYLE_EXPORT KVXTreeView : public QTreeView
{
    Q_OBJECT
public:
    using QTreeView::QTreeView;
};
