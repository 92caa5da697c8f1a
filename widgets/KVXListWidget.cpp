/*
 * Adds rows with a fixed height and passes index lookups to QListWidget.
 */
#include "KVXListWidget.h"

#include <algorithm>

const int KVXListWidget::m_itemHeight;

KVXListWidget::KVXListWidget(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("KVXListWidget"));
}

QListWidgetItem* KVXListWidget::getItemFromIndex(const QModelIndex& index) const
{
    return itemFromIndex(index);
}

QModelIndex KVXListWidget::getIndexFromItem(QListWidgetItem* item) const
{
    return indexFromItem(item);
}

// An item with the default hint (-1, -1) loses the first setSizeHint, as its width is negative.
// The view can measure its width only once it is in the list, so setItemRowHeight runs after
// addItem.
void KVXListWidget::addNewItem(QListWidgetItem* item)
{
    if (!item)
        return;
    item->setSizeHint(QSize(item->sizeHint().width(), m_itemHeight));
    addItem(item);
    if (item->sizeHint().height() != m_itemHeight)
        setItemRowHeight(item);
}

void KVXListWidget::setItemRowHeight(QListWidgetItem* item)
{
    int width = item->sizeHint().width();
    if (width < 0 && item->listWidget() == this)
        width = sizeHintForIndex(indexFromItem(item)).width();
    item->setSizeHint(QSize(std::max(width, 0), m_itemHeight));
}
