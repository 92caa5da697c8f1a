#include "KVXListWidget.h"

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

void KVXListWidget::addNewItem(QListWidgetItem* item)
{
    if (!item)
        return;
    item->setSizeHint(QSize(item->sizeHint().width(), m_itemHeight));
    addItem(item);
}
