#pragma once

#include "HarlLibExport.h"

#include <QTreeWidget>

// The difference list's tree: rows separated by grid lines, as in a table.
class HARLLIB_EXPORT GDifferItemTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit GDifferItemTree(QWidget* parent = nullptr);

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& options,
                 const QModelIndex& index) const override;
};
