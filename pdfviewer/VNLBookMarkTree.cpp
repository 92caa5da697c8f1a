/*
 * Shows outline entries in a tree view and ties them to pages both ways. Appending an entry stores
 * its 0-based page in the item and in a map sorted by page; a click sends that page out counted
 * from 1, and a page change selects the nearest entry at or before it. The model owns the items,
 * and the map only points at them.
 */
#include "VNLBookMarkTree.h"

#include "VNLPdfBookMark.h"

#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
// Each entry keeps its own page: equal titles must not lead to one another's page.
constexpr int kPageRole = Qt::UserRole + 1;
} // namespace

VNLBookMarkTree::VNLBookMarkTree(QWidget* parent) : QWidget(parent), m_view(new QTreeView(this))
{
    m_model = new QStandardItemModel(m_view);
    m_view->setHeaderHidden(true);
    m_view->setModel(m_model);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_view, &QTreeView::clicked, this, &VNLBookMarkTree::onClick);
}

VNLBookMarkTree::~VNLBookMarkTree() = default;

void VNLBookMarkTree::clear()
{
    m_titles.clear();
    // These pointers go before the model deletes the items behind them.
    m_pages.clear();
    m_model->clear();
}

QStandardItem* VNLBookMarkTree::append(VNLPdfBookMark* bookmark, QStandardItem* parent)
{
    auto* item = new QStandardItem(bookmark->title());
    item->setEditable(false);
    item->setData(bookmark->pageIndex(), kPageRole);
    if (parent)
        parent->appendRow(item);
    else
        m_model->appendRow(item);
    m_titles.insert(bookmark->title(), bookmark);
    // A later entry for the same page replaces the earlier one here, so it is the one a page
    // change selects.
    m_pages.insert(bookmark->pageIndex(), item);
    return item;
}

void VNLBookMarkTree::onClick(QModelIndex index)
{
    if (!index.isValid())
        return;
    const int page = index.data(kPageRole).toInt();
    // An entry without a target page holds -1, and clicking it does nothing.
    if (page >= 0)
        emit switchToPage(page + 1);
}

void VNLBookMarkTree::slotCurrentPageChanged(int pageNo)
{
    const bool blocked = blockSignals(true);
    QStandardItem* found = nullptr;
    // Keys ascend, so the last hit is the nearest entry: with entries on pages 0, 4 and 9, pageNo
    // 7 selects the one on 4.
    for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it)
        if (it.key() >= 0 && it.key() + 1 <= pageNo)
            found = it.value();
    if (found)
        m_view->setCurrentIndex(found->index());
    blockSignals(blocked);
}
