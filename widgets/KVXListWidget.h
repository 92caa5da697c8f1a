#pragma once

#include "KVXUIStyleExport.h"

#include <QListWidget>

// A list widget whose rows are 26 pixels high when added through addNewItem.
class KVXUISTYLE_EXPORT KVXListWidget : public QListWidget
{
public:
    static const int m_itemHeight = 26;

    explicit KVXListWidget(QWidget* parent = nullptr);

    QListWidgetItem* getItemFromIndex(const QModelIndex& index) const;
    QModelIndex getIndexFromItem(QListWidgetItem* item) const;
    void addNewItem(QListWidgetItem* item);
};
