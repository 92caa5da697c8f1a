#pragma once

#include "KVXPdfViewerExport.h"

#include <QHash>
#include <QMap>
#include <QModelIndex>
#include <QWidget>

class QStandardItem;
class QStandardItemModel;
class QTreeView;
class VNLPdfBookMark;

// The document outline as a tree: a click shows the entry's page, a shown page selects its entry.
class KVXPDFVIEWER_EXPORT VNLBookMarkTree : public QWidget
{
    Q_OBJECT
public:
    explicit VNLBookMarkTree(QWidget* parent = nullptr);
    ~VNLBookMarkTree() override;

    QTreeView* view() const { return m_view; }
    QStandardItemModel* model() const { return m_model; }
    void clear();
    // Appends one entry under parent (or at the top) and returns its item.
    QStandardItem* append(VNLPdfBookMark* bookmark, QStandardItem* parent);

signals:
    void switchToPage(int pageNo);

public slots:
    void onClick(QModelIndex index);
    void slotCurrentPageChanged(int index);

private:
    QStandardItemModel* m_model;
    QTreeView* m_view;
    QHash<QString, VNLPdfBookMark*> m_titles;
    QMap<int, QStandardItem*> m_pages;
};
