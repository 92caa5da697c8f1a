#pragma once

#include "HarlLibExport.h"

#include <QTreeWidget>

// The difference list's tree: rows separated by grid lines, as in a table.
class HARLLIB_EXPORT GDifferItemTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit GDifferItemTree(QWidget* parent = nullptr);

    // The width the row's cell in the column asks for, its indentation included: what sizeHintForColumn
    // finds for that row, without laying out the rows first.
    int cellWidthHint(QTreeWidgetItem* item, int column) const;

    // The last column takes the room the others leave, but never less than width: past that the tree
    // scrolls sideways rather than squeeze it (a header's own stretch would shrink it to a sliver).
    void setLeastLastColumnWidth(int width);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& options,
                 const QModelIndex& index) const override;

private:
    void fitLastColumn();

    int m_leastLastColumnWidth = 0;
};
