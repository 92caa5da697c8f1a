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

    // Shown in the middle of the list while it has no rows (empty: nothing).
    void setEmptyText(const QString& text);
    QString emptyText() const { return m_emptyText; }

    // The last column takes the room the others leave, but never less than width: past that the tree
    // scrolls sideways rather than squeeze it (a header's own stretch would shrink it to a sliver).
    void setLeastLastColumnWidth(int width);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& options,
                 const QModelIndex& index) const override;

private:
    void fitLastColumn();

    QString m_emptyText;
    int m_leastLastColumnWidth = 0;
};
