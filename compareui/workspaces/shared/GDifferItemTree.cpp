/*
 * Draws a tree with grid lines, a text shown while it has no rows, and a last column that fills
 * the remaining space. Once a positive least width is set, a resize of the widget or of another
 * column leads to fitLastColumn, which recomputes the last column from the viewport width.
 * Painting runs the base class first and adds to its result.
 */
#include "workspaces/shared/GDifferItemTree.h"

#include <QHeaderView>
#include <QPainter>

#include <algorithm>

GDifferItemTree::GDifferItemTree(QWidget* parent) : QTreeWidget(parent) {}

void GDifferItemTree::setLeastLastColumnWidth(int width)
{
    if (m_leastLastColumnWidth == 0)
        connect(header(), &QHeaderView::sectionResized, this, [this](int logical) {
            // Resizing the last column is what fitLastColumn itself does, so reacting to it here
            // would make it call itself.
            if (header()->visualIndex(logical) != header()->count() - 1)
                fitLastColumn();
        });
    m_leastLastColumnWidth = width;
    // With stretching on, the header would set this width itself and could go below the least
    // width.
    header()->setStretchLastSection(false);
    fitLastColumn();
}

void GDifferItemTree::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    fitLastColumn();
}

void GDifferItemTree::fitLastColumn()
{
    QHeaderView* h = header();
    if (m_leastLastColumnWidth <= 0 || h->count() == 0)
        return;
    const int last = h->logicalIndex(h->count() - 1);
    int others = 0;
    for (int visual = 0; visual < h->count() - 1; ++visual) {
        const int logical = h->logicalIndex(visual);
        if (!h->isSectionHidden(logical))
            others += h->sectionSize(logical);
    }
    // With a least width of 100 and a viewport of 500, others of 300 give 200; others of 450 give
    // 100, and the tree scrolls sideways.
    const int width = std::max(m_leastLastColumnWidth, viewport()->width() - others);
    if (h->sectionSize(last) != width)
        h->resizeSection(last, width);
}

int GDifferItemTree::cellWidthHint(QTreeWidgetItem* item, int column) const
{
    const QModelIndex index = indexFromItem(item, column);
    if (!index.isValid())
        return 0;
    int width = itemDelegate(index)->sizeHint(viewOptions(), index).width();
    if (header()->visualIndex(column) == 0) {
        // Only the visually first column is indented: with a decorated root, a child of a
        // top-level row adds two indentations.
        int level = rootIsDecorated() ? 1 : 0;
        for (const QTreeWidgetItem* up = item->parent(); up; up = up->parent())
            ++level;
        width += level * indentation();
    }
    return width;
}

void GDifferItemTree::setEmptyText(const QString& text)
{
    if (text == m_emptyText)
        return;
    m_emptyText = text;
    viewport()->update();
}

void GDifferItemTree::paintEvent(QPaintEvent* event)
{
    QTreeWidget::paintEvent(event);
    if (m_emptyText.isEmpty() || topLevelItemCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(QColor(102, 102, 102));
    painter.drawText(viewport()->rect().adjusted(8, 8, -8, -8),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_emptyText);
}

void GDifferItemTree::drawRow(QPainter* painter, const QStyleOptionViewItem& options,
                              const QModelIndex& index) const
{
    QTreeWidget::drawRow(painter, options, index);
    const QColor grid = static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &options, this));
    painter->save();
    painter->setPen(grid);
    const QRect r = options.rect;
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    // Rows draw just their bottom edge, so the first top-level row must close the grid above.
    if (index.row() == 0 && !index.parent().isValid())
        painter->drawLine(r.topLeft(), r.topRight());
    painter->restore();
}
