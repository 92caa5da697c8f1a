#include "workspaces/shared/QLightItemDelegate.h"

#include <QIcon>
#include <QPainter>
#include <QTableWidget>

QLightItemDelegate::QLightItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void QLightItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    // The icon is the table item's own, so a click that swaps it shows at the next repaint.
    auto* table = qobject_cast<const QTableWidget*>(option.widget);
    const QTableWidgetItem* item = table ? table->item(index.row(), index.column()) : nullptr;
    const QIcon icon = item ? item->icon() : index.data(Qt::DecorationRole).value<QIcon>();
    icon.paint(painter, option.rect, Qt::AlignHCenter | Qt::AlignVCenter, QIcon::Normal, QIcon::Off);
}
