#pragma once

#include "KVXUIStyleExport.h"

#include <QTableWidget>

// The library's QTableWidget: declared for the family; no operations of its own.
class KVXUISTYLE_EXPORT KVXTableWidget : public QTableWidget
{
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;
};
