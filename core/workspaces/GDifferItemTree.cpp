/*
 * Draws each tree row as usual, then grid lines over it in the style's table colour.
 */
#include "workspaces/GDifferItemTree.h"

#include <QPainter>

GDifferItemTree::GDifferItemTree(QWidget* parent) : QTreeWidget(parent) {}

void GDifferItemTree::drawRow(QPainter* painter, const QStyleOptionViewItem& options,
                              const QModelIndex& index) const
{
    QTreeWidget::drawRow(painter, options, index);
    const QColor grid = static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &options, this));
    painter->save();
    painter->setPen(grid);
    const QRect r = options.rect;
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    // Rows draw only their bottom line, so the very first needs a top one; a first child also has
    // row 0, hence the parent test.
    if (index.row() == 0 && !index.parent().isValid())
        painter->drawLine(r.topLeft(), r.topRight());
    painter->restore();
}
