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
    // Gives a row of this list the height m_itemHeight and keeps its width hint. A row without a width hint
    // takes the width the view measures for it (Qt drops a size hint with a negative width).
    void setItemRowHeight(QListWidgetItem* item);
};
