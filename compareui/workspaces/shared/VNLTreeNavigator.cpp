/*
 * Shows the items in a tree that subclasses fill, and turns a change of its current item into a
 * name and params, which go through currentChanged to doCurrentChanged. connectTree starts this by
 * filling the tree and following it; rebuild only refills. setCurrentIndex works the other way,
 * picking the tree item by key text or caption while m_changing is set. The tool bar and the
 * context menu are made on first request and deleted with the navigator.
 */
#include "workspaces/shared/VNLTreeNavigator.h"

#include "workspaces/shared/VNLToolBar.h"

#include "VNLMenuBar.h"

#include <QHeaderView>
#include <QMenu>
#include <QResizeEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString TreeWidthKey = QStringLiteral("TreeNavWidth");

// Depth first over the whole model: the first index whose column-0 text is text.
QModelIndex findByText(const QAbstractItemModel* model, const QModelIndex& parent, const QString& text)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        // A node is tested before its children, so of several equal texts the one nearest the top
        // of the tree as displayed wins.
        if (index.data(Qt::DisplayRole).toString() == text)
            return index;
        const QModelIndex below = findByText(model, index, text);
        if (below.isValid())
            return below;
    }
    return QModelIndex();
}
} // namespace

VNLTreeNavigator::VNLTreeNavigator(const QList<VNLFrameInfo>& items, IVNLNavigatorChangePlugin* plugin,
                                   NaviPosition position)
    : VNLAbstractNavigator(items, plugin, position), m_tree(new QTreeWidget(this)),
      m_layout(new QVBoxLayout(this))
{
    m_tree->header()->hide();
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_tree);
    connect(this, &VNLTreeNavigator::currentChanged, this,
            qOverload<GString, GString>(&VNLAbstractNavigator::doCurrentChanged));
}

VNLTreeNavigator::~VNLTreeNavigator()
{
    // The two made on request may still be null, which delete allows. The menu was built on
    // m_tree, so it goes before the tree.
    delete m_toolBar;
    delete m_popupMenu;
    delete m_tree;
}

QSize VNLTreeNavigator::sizeHint() const
{
    return QSize(m_width, 400);
}

void VNLTreeNavigator::resizeEvent(QResizeEvent* event)
{
    // Kept for sizeHint and saveState.
    m_width = event->size().width();
    VNLAbstractNavigator::resizeEvent(event);
}

void VNLTreeNavigator::setCurrentIndex(int index)
{
    m_currentIndex = index;
    // The frame chose this item itself: the tree's signal is not a user's choice to report.
    const bool changing = m_changing;
    m_changing = true;
    selectItemOf(index);
    m_changing = changing;
}

void VNLTreeNavigator::selectItemOf(int index)
{
    // The item map goes before the index: when it holds an item for m_keyText, index is not looked
    // at. Its pointers must belong to items now in the tree, and rebuild deletes those, so the map
    // has to be set anew after or during a refill.
    if (!m_itemMap.isEmpty()) {
        if (QTreeWidgetItem* item = m_itemMap.value(m_keyText)) {
            if (m_tree->currentItem() != item)
                m_tree->setCurrentItem(item);
            return;
        }
    }
    if (index < 0 || index >= m_items.size())
        return;
    // Matched by caption alone, so of items with the same caption the first in the tree is chosen,
    // whichever index was given.
    const QModelIndex found = findByText(m_tree->model(), QModelIndex(), captionOf(m_items[index]));
    if (found.isValid() && m_tree->currentIndex() != found)
        m_tree->setCurrentIndex(found);
}

void VNLTreeNavigator::rebuild()
{
    const bool blocked = m_tree->blockSignals(true);
    m_tree->clear();
    initTreeWidget(m_tree);
    m_tree->blockSignals(blocked);
}

void VNLTreeNavigator::initTreeWidget(QTreeWidget*) {}

void VNLTreeNavigator::getTreeNodeInfo(QTreeWidgetItem*, QTreeWidgetItem*, QString&, QString&) {}

void VNLTreeNavigator::loadState()
{
    m_width = readSetting(TreeWidthKey, DefaultWidth);
}

void VNLTreeNavigator::saveState()
{
    if (m_width != DefaultWidth)
        writeSetting(TreeWidthKey, m_width);
}

void VNLTreeNavigator::connectTree()
{
    // Filled before the first connection, so that fill does not reach doItemChanged.
    // UniqueConnection keeps a repeated call from reporting each change twice.
    initTreeWidget(m_tree);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &VNLTreeNavigator::doItemChanged,
            Qt::UniqueConnection);
}

VNLMenuBar* VNLTreeNavigator::createPopupMenu(VNLActionContainer* container)
{
    // Made once: a later call returns the same menu and ignores its container argument.
    if (!m_popupMenu) {
        // The tree emits customContextMenuRequested only under this policy.
        m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_tree, &QWidget::customContextMenuRequested, this,
                &VNLTreeNavigator::doCustomContextMenuRequested);
        m_popupMenu = new VNLMenuBar(container, m_tree);
    }
    return m_popupMenu;
}

VNLToolBar* VNLTreeNavigator::createToolBar(VNLActionContainer* container)
{
    if (!m_toolBar) {
        m_toolBar = new VNLToolBar(container, this);
        // Index 0 is above the tree, which the constructor already added.
        m_layout->insertWidget(0, m_toolBar->toolBar());
    }
    return m_toolBar;
}

void VNLTreeNavigator::doItemChanged(QTreeWidgetItem* item, QTreeWidgetItem* previousItem)
{
    QString name;
    QString params;
    // item is null when the tree loses its current item, so overrides must allow for that. The
    // base version leaves both strings empty.
    getTreeNodeInfo(item, previousItem, name, params);
    emit currentChanged(name, params);
}

void VNLTreeNavigator::doCustomContextMenuRequested(QPoint pos)
{
    // A scroll area reports the position in its viewport's coordinates, so it is the viewport that
    // maps it to the screen.
    if (m_popupMenu && m_popupMenu->menu())
        m_popupMenu->menu()->exec(m_tree->viewport()->mapToGlobal(pos));
}
