/*
 * Changes a copy of the style option before the stock painting: the focus state is cleared, and
 * the highlighted text colour comes from the item's foreground role.
 */
#include "KVXSeachServerTableDelegate.h"

KVXSeachServerTableDelegate::KVXSeachServerTableDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void KVXSeachServerTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    QStyleOptionViewItem copy(option);
    copy.state &= ~QStyle::State_HasFocus;
    copy.palette.setColor(QPalette::HighlightedText, index.data(Qt::ForegroundRole).value<QColor>());
    QStyledItemDelegate::paint(painter, copy, index);
}
