/*
 * Draws the style's item panel and then the colour over it, so selection shows only in the margin;
 * a cell without a colour keeps the bare panel, and no text is drawn.
 */
#include "workspaces/shared/QColorItemDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QTreeWidget>

QColorItemDelegate::QColorItemDelegate(QTreeWidget* view) : QStyledItemDelegate(view), m_view(view) {}

void QColorItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget ? opt.widget : m_view;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    const QVariant colour = index.data(Qt::UserRole);
    // QColor built from a QRgb ignores its alpha, so the fill is opaque.
    if (colour.isValid())
        painter->fillRect(option.rect.adjusted(1, 1, -1, -1), QColor(static_cast<QRgb>(colour.toUInt())));
}
