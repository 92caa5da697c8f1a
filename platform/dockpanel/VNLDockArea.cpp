/*
 * Turns a described layout, a saved byte state or single operations into nested splitters and tab
 * widgets, and reads that widget tree back when saving. A registered item is placed in the tree
 * under m_root, floating in a frame, pinned to the side bar, or parked as a hidden child of the
 * inner widget. Leaving a place goes through park, which gives the item a lasting parent before
 * its old container is deleted. refreshContainers then hides groups with nothing to show, and
 * m_refreshing holds that pass off while a tree is half built.
 */
#include "VNLDockArea.h"

#include "GDockBarItem.h"
#include "GDockFrame.h"
#include "GDockLayout.h"
#include "GDockManager.h"
#include "GInsertTab.h"
#include "GRemoveItem.h"
#include "GSplitLayout.h"
#include "GTabLayout.h"
#include "IDockTitleBar.h"
#include "VNLDockItem.h"

#include <QDataStream>
#include <QHBoxLayout>
#include <QIODevice>
#include <QSet>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QVariant>
#include <memory>
#include <vector>

namespace {
// saveState writes both values first and restoreState refuses a blob that differs in either, so a
// change of format needs a new version.
const quint32 kStateMagic = 0x68784450; // "hxDP"
const quint16 kStateVersion = 1;
// Bounds the recursion of readNode on damaged input: the root has depth 0, depth 64 is still read
// and 65 is refused.
const int kMaxDepth = 64;
// Checked before a count from the blob is used for a loop or an allocation.
const quint32 kMaxCount = 4096;

// These numbers are written into saved states, so renumbering them would make existing states
// unreadable.
enum NodeKind : quint8
{
    EmptyNode = 0,
    SplitNode = 1,
    TabNode = 2,
    ItemNode = 3
};

QSplitter* newSplitter(Qt::Orientation orientation)
{
    auto* splitter = new QSplitter(orientation);
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(4);
    return splitter;
}

// Reads what writeString wrote: a byte count, then UTF-16 units with the high byte first. "ab" is
// stored as the count 4 and the bytes 00 61 00 62.
bool readString(QDataStream& in, QString& text)
{
    // Length-checked: a damaged length must not make us allocate what the bytes cannot hold.
    quint32 bytes = 0;
    in >> bytes;
    // An odd byte count cannot hold whole 16-bit units.
    if (in.status() != QDataStream::Ok || bytes % 2 || qint64(bytes) > in.device()->bytesAvailable())
        return false;
    QByteArray raw(int(bytes), Qt::Uninitialized);
    if (in.readRawData(raw.data(), int(bytes)) != int(bytes))
        return false;
    text.resize(int(bytes / 2));
    for (int i = 0; i < text.size(); ++i)
        text[i] = QChar(quint16(quint8(raw[2 * i]) << 8 | quint8(raw[2 * i + 1])));
    return true;
}

void writeString(QDataStream& out, const QString& text)
{
    out << quint32(text.size() * 2);
    for (QChar c : text)
        out << quint16(c.unicode());
}
} // namespace

// One parsed node of a saved state, held apart from widgets so that a bad blob can be dropped
// without touching the layout. The kind decides which fields count: orientation and sizes for a
// split, current for a tab group, key and visible for an item.
struct VNLDockArea::StateNode
{
    quint8 kind = EmptyNode;
    qint32 orientation = Qt::Horizontal;
    QList<int> sizes;
    qint32 current = 0;
    QString key;
    bool visible = true;
    std::vector<StateNode> children;
};

VNLDockArea::VNLDockArea(QWidget* parent)
    : QWidget(parent), m_inner(new QWidget(this)), m_innerLayout(new QVBoxLayout(m_inner)),
      m_sideBar(new QWidget(this)), m_manager(new GDockManager(this))
{
    m_inner->setObjectName("dock_area");
    m_innerLayout->setContentsMargins(0, 0, 0, 0);
    m_sideBar->setObjectName("dock_sidebar");
    auto* barLayout = new QVBoxLayout(m_sideBar);
    barLayout->setContentsMargins(2, 2, 2, 2);
    barLayout->setSpacing(2);
    // This stretch must stay the last entry, because GDockBarItem inserts its button just before
    // the end.
    barLayout->addStretch(1);
    m_sideBar->hide();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_inner, 1);
    layout->addWidget(m_sideBar);
}

VNLDockArea::~VNLDockArea()
{
    // Children go after this body: they must not call back into a half-destroyed area.
    m_refreshing = true;
    for (VNLDockItem* item : qAsConst(m_items))
        item->setDockArea(nullptr);
}

// Registers the item under its key. An item that has no place yet is parked, so it stays hidden
// until a layout, an insertion, floating or pinning gives it one.
void VNLDockArea::addDockItem(VNLDockItem* item)
{
    Rearranging rearranging(this);
    if (!item || m_items.value(item->key()) == item)
        return;
    m_items.insert(item->key(), item);
    item->setDockArea(this);
    if (!isPlaced(item) && !isFloating(item) && !isPinned(item))
        park(item);
}

// Undoes whichever state the item is in, leaving it parked, and then drops its registration.
// Passing no origin to takeOut lets a group emptied by this collapse.
void VNLDockArea::removeDockItem(VNLDockItem* item)
{
    Rearranging rearranging(this);
    if (!item)
        return;
    if (isFloating(item))
        unfloat(item);
    else if (isPinned(item))
        unpin(item);
    else if (isPlaced(item))
        takeOut(item, nullptr);
    m_origins.remove(item);
    // The entry goes only if it still refers to this item, since another item may be registered
    // under the same key.
    if (m_items.value(item->key()) == item)
        m_items.remove(item->key());
    item->setDockArea(nullptr);
    refreshContainers();
}

// Replaces the whole tree of placed items; floating and pinned ones stay where they are. A null
// root or a missing area leaves the centre empty. The description is kept in m_tree until the next
// call replaces it.
void VNLDockArea::applyLayout(GDockLayout* root)
{
    Rearranging rearranging(this);
    std::unique_ptr<GDockLayout> tree(root);
    // Parking moves the items out of the old widgets, which would otherwise destroy them as
    // children when the old root is deleted.
    for (VNLDockItem* item : qAsConst(m_items))
        if (isPlaced(item))
            park(item);
    m_refreshing = true;
    QWidget* built = tree && tree->area() ? buildNode(tree->area()->child()) : nullptr;
    QWidget* old = m_root;
    setRoot(built);
    delete old;
    // Building and showing the tree can show an item that is meant to be hidden, so the wanted
    // visibility is applied afterwards.
    for (VNLDockItem* item : qAsConst(m_items))
        if (isPlaced(item))
            item->applyVisible();
    m_refreshing = false;
    refreshContainers();
    m_tree = std::move(tree);
}

// Picks the builder by the node's dynamic type; GHSplitLayout and GVSplitLayout match through
// their base class. A null or unknown node gives no widget, and buildSplit skips such a child.
QWidget* VNLDockArea::buildNode(GLayoutNode* node)
{
    if (auto* split = dynamic_cast<GSplitLayout*>(node))
        return buildSplit(split);
    if (auto* tabs = dynamic_cast<GTabLayout*>(node))
        return buildTabs(tabs);
    if (auto* area = dynamic_cast<GAreaLayout*>(node))
        return buildNode(area->child());
    return nullptr;
}

QWidget* VNLDockArea::buildSplit(GSplitLayout* split)
{
    QSplitter* splitter = newSplitter(split->orientation());
    for (const GSplitLayout::Child& child : split->children()) {
        QWidget* widget = nullptr;
        if (child.node) {
            widget = buildNode(child.node.get());
        } else {
            VNLDockItem* item = m_items.value(child.key);
            // An unknown key is skipped, and so is an item that already has a place. If a key
            // occurs twice in the description, the first occurrence wins, because adding the item
            // to a splitter makes it count as placed.
            if (item && !isPlaced(item) && !isFloating(item) && !isPinned(item))
                widget = item;
        }
        if (widget)
            splitter->addWidget(widget);
    }
    splitter->setSizes(split->sizes());
    return splitter;
}

QWidget* VNLDockArea::buildTabs(GTabLayout* layout)
{
    auto* tabs = new QTabWidget;
    tabs->setTabPosition(layout->tabPosition() == 0 ? QTabWidget::South : QTabWidget::North);
    tabs->setDocumentMode(true);
    for (const QString& key : layout->keys()) {
        VNLDockItem* item = m_items.value(key);
        if (item && !isPlaced(item) && !isFloating(item) && !isPinned(item))
            addTab(tabs, item, tabs->count());
    }
    // An index past the end, possible when keys were skipped, leaves the tab widget's own choice
    // of current tab.
    if (layout->currentIndex() < tabs->count())
        tabs->setCurrentIndex(layout->currentIndex());
    return tabs;
}

// Swaps the widget in the inner layout. The previous root is only taken out of the layout, not
// deleted, so the caller must reuse or delete it.
void VNLDockArea::setRoot(QWidget* root)
{
    if (m_root)
        m_innerLayout->removeWidget(m_root);
    m_root = root;
    if (root) {
        root->setParent(m_inner);
        m_innerLayout->addWidget(root);
        root->show();
    }
}

void VNLDockArea::addTab(QTabWidget* tabs, VNLDockItem* item, int index)
{
    // The tab's page holds the item, so that the tab widget's own showing and hiding of pages leaves the
    // item's wanted visibility alone.
    auto* page = new QWidget;
    page->setProperty("dockPage", true);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(item);
    // The index is clamped: with three tabs, 9 becomes 3 and -1 becomes 0.
    tabs->insertTab(qBound(0, index, tabs->count()), page, item->title());
    item->applyVisible();
}

// Applies the operations in order and deletes each one after use. A failed operation does not stop
// the later ones or undo the earlier ones; it only makes the result false.
bool VNLDockArea::updateLayout(const QList<GLayoutOperation*>& operations)
{
    Rearranging rearranging(this);
    bool ok = true;
    for (GLayoutOperation* operation : operations) {
        std::unique_ptr<GLayoutOperation> owned(operation);
        // The call stands left of && so that it runs even after an earlier failure.
        ok = applyOperation(operation) && ok;
    }
    refreshContainers();
    return ok;
}

bool VNLDockArea::applyOperation(GLayoutOperation* operation)
{
    // GInsertTab derives from GInsertItem and must be tested first, or tab insertions would be
    // handled as plain ones.
    if (auto* tab = dynamic_cast<GInsertTab*>(operation))
        return insertTab(*tab);
    if (auto* insert = dynamic_cast<GInsertItem*>(operation))
        return insertItem(*insert);
    if (auto* remove = dynamic_cast<GRemoveItem*>(operation)) {
        VNLDockItem* item = remove->item();
        // Compares pointers without dereferencing the item. A removed item stays registered and is
        // merely parked, so a later insertion can use it again.
        if (!item || !m_items.values().contains(item))
            return false;
        if (isFloating(item))
            unfloat(item);
        else if (isPinned(item))
            unpin(item);
        else if (isPlaced(item))
            takeOut(item, nullptr);
        return true;
    }
    return false;
}

// Finds the widget that stands for the item in a splitter: its whole tab group if it is tabbed,
// otherwise the item itself.
QWidget* VNLDockArea::placeOf(VNLDockItem* item) const
{
    if (QTabWidget* tabs = item->getContainerParentTabWidget())
        return tabs;
    return item;
}

// Both inserts need a registered item other than a placed, registered target; a placed item leaves its
// old place first.
bool VNLDockArea::takeOutForInsert(VNLDockItem* item, VNLDockItem* target)
{
    if (!item || item == target || m_items.value(item->key()) != item || !target || !isPlaced(target))
        return false;
    if (isPlaced(item))
        takeOut(item, nullptr);
    return true;
}

// Places the item beside the target, or beside the target's tab group. If the surrounding splitter
// already runs in the wanted direction the item joins it; otherwise a new splitter takes the
// target's place and holds both.
bool VNLDockArea::insertItem(const GInsertItem& op)
{
    VNLDockItem* item = op.item();
    VNLDockItem* target = m_items.value(op.targetKey());
    if (!takeOutForInsert(item, target))
        return false;
    const Qt::Orientation orientation =
        op.placement() == GInsertItem::Above || op.placement() == GInsertItem::Below ? Qt::Vertical
                                                                                     : Qt::Horizontal;
    const bool before = op.placement() == GInsertItem::Left || op.placement() == GInsertItem::Above;
    // Looked up after the item was taken out, because that can collapse a split and give the
    // target a new parent.
    QWidget* anchor = placeOf(target);
    auto* parent = qobject_cast<QSplitter*>(anchor->parentWidget());
    if (parent && parent->orientation() == orientation) {
        // Same direction: the new item shares the target's slot.
        const int index = parent->indexOf(anchor);
        // Read before the insertion changes them. With sizes 300 and 400 and an item placed right
        // of the second child, half is 200 and the result is 300, 200, 200.
        QList<int> sizes = parent->sizes();
        const int half = sizes.value(index) / 2;
        parent->insertWidget(before ? index : index + 1, item);
        if (index < sizes.size()) {
            sizes[index] = half;
            sizes.insert(before ? index : index + 1, half);
            parent->setSizes(sizes);
        }
    } else {
        QSplitter* split = newSplitter(orientation);
        // The extent is taken while the anchor still has its old place; an anchor 800 wide is
        // later split into 400 and 400.
        const QSize extent = anchor->size();
        replaceInParent(anchor, split);
        split->addWidget(before ? static_cast<QWidget*>(item) : anchor);
        split->addWidget(before ? anchor : static_cast<QWidget*>(item));
        // replaceInParent removed the anchor's parent, which hides a widget, so it must be shown
        // again.
        anchor->show();
        const int length = orientation == Qt::Horizontal ? extent.width() : extent.height();
        split->setSizes({qMax(1, length / 2), qMax(1, length / 2)});
    }
    item->applyVisible();
    return true;
}

bool VNLDockArea::insertTab(const GInsertTab& op)
{
    VNLDockItem* item = op.item();
    VNLDockItem* target = m_items.value(op.targetKey());
    if (!takeOutForInsert(item, target))
        return false;
    QTabWidget* tabs = target->getContainerParentTabWidget();
    // A target outside a tab group first becomes the only tab of a new one. The group must take
    // the target's slot before addTab moves the target into a page, since the slot is found
    // through the target's parent.
    if (!tabs) {
        tabs = new QTabWidget;
        tabs->setDocumentMode(true);
        replaceInParent(target, tabs);
        addTab(tabs, target, 0);
        tabs->show();
    }
    addTab(tabs, item, op.index());
    return true;
}

// Puts the replacement into the slot of the old widget, either the root or a splitter position.
// The old widget ends up without a parent, so the caller must place or delete it. If it is in
// neither kind of slot, nothing changes.
void VNLDockArea::replaceInParent(QWidget* old, QWidget* replacement)
{
    if (old == m_root) {
        m_innerLayout->removeWidget(old);
        m_root = nullptr;
        setRoot(replacement);
        old->setParent(nullptr);
        return;
    }
    auto* parent = qobject_cast<QSplitter*>(old->parentWidget());
    if (!parent)
        return;
    const int index = parent->indexOf(old);
    // Saved because the splitter briefly holds both widgets; the sizes are set again once the old
    // one has left and the count matches.
    const QList<int> sizes = parent->sizes();
    const bool hidden = old->isHidden();
    parent->insertWidget(index, replacement);
    old->setParent(nullptr);
    if (!hidden)
        replacement->show();
    parent->setSizes(sizes);
}

// Parks a placed item. With an origin, the container and index are recorded and the container is
// kept even if empty; without one, the container may collapse. An item that is the root itself has
// no container, so the index stays -1.
void VNLDockArea::takeOut(VNLDockItem* item, Origin* origin)
{
    QWidget* container = nullptr;
    int index = -1;
    if (QTabWidget* tabs = item->getContainerParentTabWidget()) {
        QWidget* page = item->parentWidget();
        index = tabs->indexOf(page);
        tabs->removeTab(index);
        // The item must leave the page before the page is deleted, or it would be deleted with it.
        park(item);
        delete page;
        container = tabs;
    } else if (auto* split = qobject_cast<QSplitter*>(item->parentWidget())) {
        index = split->indexOf(item);
        park(item);
        container = split;
    } else if (item == m_root) {
        m_innerLayout->removeWidget(item);
        m_root = nullptr;
        park(item);
    }
    if (origin) {
        // Floating and pinning keep the group, so the item can go back to its place.
        origin->container = container;
        origin->index = index;
    } else if (container) {
        collapse(container);
    }
}

// Tidies a group after it lost a child. Two or more children, or a single tab, keep it; an empty
// group is dropped. If a split held y and z and z was taken out, y moves into the split's own slot
// in its parent.
void VNLDockArea::collapse(QWidget* container)
{
    auto* split = qobject_cast<QSplitter*>(container);
    auto* tabs = qobject_cast<QTabWidget*>(container);
    const int count = split ? split->count() : tabs ? tabs->count() : 1;
    if (count > 1 || (tabs && count == 1))
        return;
    // Remembered now because the container loses its parent below.
    QWidget* parent = container->parentWidget();
    if (count == 1) {
        // A split with one child gives its place to that child.
        QWidget* child = split->widget(0);
        // replaceInParent may show the child, so a hidden one is hidden again. The qualified call
        // bypasses an override of setVisible.
        const bool hidden = child->isHidden();
        replaceInParent(container, child);
        if (hidden)
            child->QWidget::setVisible(false);
    } else if (container == m_root) {
        m_innerLayout->removeWidget(container);
        m_root = nullptr;
    } else {
        container->setParent(nullptr);
    }
    container->deleteLater();
    // Deletion waits for the event loop, but the container must leave its parent at once so that
    // the parent's child count is right in the next step.
    container->setParent(nullptr);
    // The loss of this group may leave the parent empty or with one child, so the check moves
    // upwards until it reaches the inner widget.
    if (parent && parent != m_inner)
        collapse(parent);
}

// The item becomes a hidden child of the inner widget, outside its layout. It therefore outlives
// the group, frame or overlay it came from.
void VNLDockArea::park(VNLDockItem* item)
{
    item->setParent(m_inner);
    item->QWidget::setVisible(false);
}

// Placed means being the root, a direct child of a splitter, or in a tab group. A parked item has
// the inner widget as parent and is none of these.
bool VNLDockArea::isPlaced(const VNLDockItem* item) const
{
    if (!item)
        return false;
    if (item == m_root || qobject_cast<QSplitter*>(item->parentWidget()))
        return true;
    return item->getContainerParentTabWidget() != nullptr;
}

bool VNLDockArea::isFloating(const VNLDockItem* item) const
{
    return m_floating.contains(const_cast<VNLDockItem*>(item));
}

bool VNLDockArea::isPinned(const VNLDockItem* item) const
{
    return m_pinned.contains(const_cast<VNLDockItem*>(item));
}

GDockBarItem* VNLDockArea::barItem(const VNLDockItem* item) const
{
    return m_pinned.value(const_cast<VNLDockItem*>(item));
}

// Moves a registered item into its own window and returns the frame, or null for an unregistered
// item. If the item already floats, its existing frame is returned and the geometry is ignored.
GDockFrame* VNLDockArea::floatItem(VNLDockItem* item, const QRect& geometry)
{
    Rearranging rearranging(this);
    if (!item || m_items.value(item->key()) != item)
        return nullptr;
    if (GDockFrame* frame = m_floating.value(item))
        return frame;
    Origin origin;
    if (isPinned(item)) {
        // A pinned item no longer sits in its group, so the origin recorded when it was pinned is
        // carried over. Docking it later still leads to the original place.
        origin = m_origins.value(item);
        unpin(item);
    } else if (isPlaced(item)) {
        takeOut(item, &origin);
    }
    m_origins.insert(item, origin);
    auto* frame = new GDockFrame(item, this);
    // Floating frames live outside the inner area: they take its look along.
    frame->setStyleSheet(m_inner->styleSheet());
    frame->setGeometry(geometry);
    m_floating.insert(item, frame);
    m_manager->addFrame(frame);
    item->applyVisible();
    frame->setVisible(item->isVisibleWanted());
    refreshContainers();
    return frame;
}

void VNLDockArea::dockBack(VNLDockItem* item)
{
    Rearranging rearranging(this);
    if (!isFloating(item))
        return;
    unfloat(item);
    putBack(item, m_origins.take(item));
}

// Callers check isFloating first, as the frame is used without a null check. The item is parked
// before the frame is deleted, because the frame is its parent until then.
void VNLDockArea::unfloat(VNLDockItem* item)
{
    GDockFrame* frame = m_floating.take(item);
    m_manager->removeFrame(frame);
    frame->takeItem();
    park(item);
    delete frame;
}

// Pins an item to the side bar or returns it to its origin. An unregistered item or a request for
// the present state is ignored.
void VNLDockArea::setItemPinned(VNLDockItem* item, bool pinned)
{
    Rearranging rearranging(this);
    if (!item || m_items.value(item->key()) != item || pinned == isPinned(item))
        return;
    if (IDockTitleBar* bar = item->titleBarWidget())
        bar->setPinned(pinned, true);
    if (!pinned) {
        unpin(item);
        putBack(item, m_origins.take(item));
        return;
    }
    Origin origin;
    if (isFloating(item)) {
        // As in floatItem, the place recorded earlier is kept, since a floating item has no group
        // to record.
        origin = m_origins.value(item);
        unfloat(item);
    } else if (isPlaced(item)) {
        takeOut(item, &origin);
    }
    m_origins.insert(item, origin);
    auto* bar = new GDockBarItem(item, m_sideBar, this);
    // The overlay and the side bar are children of the area, outside the inner widget, so its
    // style sheet does not reach them by itself.
    bar->setStyleSheet(m_inner->styleSheet());
    m_sideBar->setStyleSheet(m_inner->styleSheet());
    m_pinned.insert(item, bar);
    m_sideBar->show();
    item->applyVisible();
    refreshContainers();
}

// Parks the item before the overlay that owns it is deleted; the overlay's destructor removes the
// button. The side bar is hidden along with the last pinned item.
void VNLDockArea::unpin(VNLDockItem* item)
{
    GDockBarItem* bar = m_pinned.take(item);
    bar->takeItem();
    park(item);
    delete bar;
    m_sideBar->setVisible(!m_pinned.isEmpty());
}

// Tries the places in order: the recorded group, the outermost split, an empty area as the new
// root, and finally a new horizontal split beside the present root.
void VNLDockArea::putBack(VNLDockItem* item, const Origin& origin)
{
    if (auto* split = qobject_cast<QSplitter*>(origin.container.data())) {
        // The group may have shrunk meanwhile: a recorded index of 3 in a split that now has one
        // child becomes 1.
        split->insertWidget(qBound(0, origin.index, split->count()), item);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(origin.container.data())) {
        addTab(tabs, item, origin.index);
    } else if (auto* rootSplit = qobject_cast<QSplitter*>(m_root)) {
        // The group is gone: the item joins the outermost split.
        rootSplit->addWidget(item);
    } else if (!m_root) {
        setRoot(item);
    } else {
        QSplitter* split = newSplitter(Qt::Horizontal);
        QWidget* old = m_root;
        replaceInParent(old, split);
        split->addWidget(old);
        old->show();
        split->addWidget(item);
    }
    item->applyVisible();
    refreshContainers();
}

// The flag stops a nested pass while widgets are being shown or hidden, and applyLayout and
// restoreState set it to hold the pass back until their tree is complete.
void VNLDockArea::refreshContainers()
{
    if (m_refreshing || !m_root)
        return;
    m_refreshing = true;
    refreshNode(m_root);
    m_refreshing = false;
}

// Works from the leaves up and returns whether the node has something to show. Items report their
// wanted visibility, tab groups look at their visible tabs, and a group with nothing to show is
// hidden.
bool VNLDockArea::refreshNode(QWidget* node)
{
    if (auto* item = qobject_cast<VNLDockItem*>(node))
        return item->isVisibleWanted();
    bool any = false;
    if (auto* split = qobject_cast<QSplitter*>(node)) {
        // The recursive call comes before || so that later children are refreshed too, even when
        // one has already been found visible.
        for (int i = 0; i < split->count(); ++i)
            any = refreshNode(split->widget(i)) || any;
    } else if (auto* tabs = qobject_cast<QTabWidget*>(node)) {
        for (int i = 0; i < tabs->count(); ++i)
            any = tabs->isTabVisible(i) || any;
    }
    // The root's own visibility is left alone.
    if (node != m_root)
        node->setVisible(any);
    return any;
}

void VNLDockArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Opening an open overlay again recomputes its geometry for the new size of the area.
    for (GDockBarItem* bar : qAsConst(m_pinned))
        if (bar->isVisible())
            bar->setOverlayOpen(true);
}

// Saved state: magic, version, the layout tree (splits with sizes, tab groups with their current tab,
// items with their visibility), then the floating frames (key, geometry, visibility) and the side bar
// (key, button visibility).
QByteArray VNLDockArea::saveState() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Fixed, and matched in restoreState, so the encoding does not follow the default of the Qt
    // version in use.
    out.setVersion(QDataStream::Qt_5_15);
    out << kStateMagic << kStateVersion;
    writeNode(out, m_root);
    out << quint32(m_floating.size());
    for (auto it = m_floating.cbegin(); it != m_floating.cend(); ++it) {
        writeString(out, it.key()->key());
        const QRect g = it.value()->geometry();
        out << qint32(g.x()) << qint32(g.y()) << qint32(g.width()) << qint32(g.height())
            << it.key()->isVisibleWanted() << it.value()->isVisible();
    }
    out << quint32(m_pinned.size());
    for (auto it = m_pinned.cbegin(); it != m_pinned.cend(); ++it) {
        writeString(out, it.key()->key());
        out << it.key()->isVisibleWanted() << it.value()->isBarVisible();
    }
    return bytes;
}

// Writes a subtree in the order readNode expects: the kind first, then the fields of that kind,
// with children after their count. A null node, such as the root of an empty area, is written as
// EmptyNode.
void VNLDockArea::writeNode(QDataStream& out, QWidget* node) const
{
    if (auto* item = qobject_cast<VNLDockItem*>(node)) {
        out << quint8(ItemNode);
        writeString(out, item->key());
        out << item->isVisibleWanted();
    } else if (auto* split = qobject_cast<QSplitter*>(node)) {
        out << quint8(SplitNode) << qint32(split->orientation());
        const QList<int> sizes = split->sizes();
        out << quint32(sizes.size());
        for (int size : sizes)
            out << qint32(size);
        out << quint32(split->count());
        for (int i = 0; i < split->count(); ++i)
            writeNode(out, split->widget(i));
    } else if (auto* tabs = qobject_cast<QTabWidget*>(node)) {
        out << quint8(TabNode) << qint32(tabs->currentIndex()) << quint32(tabs->count());
        // Tabs hold pages rather than items, so the item is fetched from directly below its page.
        for (int i = 0; i < tabs->count(); ++i)
            writeNode(out, tabs->widget(i)->findChild<VNLDockItem*>(QString(), Qt::FindDirectChildrenOnly));
    } else {
        out << quint8(EmptyNode);
    }
}

// Parses one subtree without changing the area. An unregistered key or one met before fails the
// whole read; the set of seen keys is shared with the floating and pinned lists, so an item can
// appear in just one place.
bool VNLDockArea::readNode(QDataStream& in, StateNode& node, int depth, QSet<QString>& seen) const
{
    in >> node.kind;
    if (in.status() != QDataStream::Ok || depth > kMaxDepth)
        return false;
    switch (node.kind) {
    case EmptyNode:
        return true;
    case ItemNode:
        if (!readString(in, node.key) || !m_items.contains(node.key) || seen.contains(node.key))
            return false;
        seen.insert(node.key);
        in >> node.visible;
        return in.status() == QDataStream::Ok;
    case SplitNode:
    case TabNode: {
        quint32 count = 0;
        if (node.kind == SplitNode) {
            in >> node.orientation >> count;
            if ((node.orientation != Qt::Horizontal && node.orientation != Qt::Vertical) || count > kMaxCount)
                return false;
            for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
                qint32 size = 0;
                in >> size;
                // Negative sizes are raised to zero before they can reach the splitter.
                node.sizes << qMax(0, size);
            }
        } else {
            in >> node.current;
        }
        in >> count;
        // The limit is checked before the resize, so a damaged count cannot demand a huge
        // allocation.
        if (in.status() != QDataStream::Ok || count > kMaxCount)
            return false;
        node.children.resize(count);
        for (StateNode& child : node.children) {
            if (!readNode(in, child, depth + 1, seen))
                return false;
            // Tab groups hold items only.
            if (node.kind == TabNode && child.kind != ItemNode)
                return false;
        }
        return true;
    }
    default:
        return false;
    }
}

// Returns false and leaves the layout as it was if the state does not fit. Otherwise the tree is
// rebuilt first, then the floating frames and the side bar. Registered items that the state does
// not mention end up parked.
bool VNLDockArea::restoreState(const QByteArray& state)
{
    Rearranging rearranging(this);
    QDataStream in(state);
    in.setVersion(QDataStream::Qt_5_15);
    quint32 magic = 0;
    quint16 version = 0;
    in >> magic >> version;
    if (in.status() != QDataStream::Ok || magic != kStateMagic || version != kStateVersion)
        return false;
    // The whole blob is read and checked before anything changes.
    StateNode root;
    QSet<QString> seen;
    if (!readNode(in, root, 0, seen))
        return false;
    struct Floating
    {
        QString key;
        QRect geometry;
        bool visible = true;
        bool frameVisible = true;
    };
    struct Pinned
    {
        QString key;
        bool visible = true;
        bool barVisible = true;
    };
    QList<Floating> floating;
    QList<Pinned> pinned;
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count > kMaxCount)
        return false;
    for (quint32 i = 0; i < count; ++i) {
        Floating f;
        qint32 x = 0, y = 0, w = 0, h = 0;
        if (!readString(in, f.key) || !m_items.contains(f.key) || seen.contains(f.key))
            return false;
        seen.insert(f.key);
        in >> x >> y >> w >> h >> f.visible >> f.frameVisible;
        f.geometry = QRect(x, y, w, h);
        floating << f;
    }
    in >> count;
    if (in.status() != QDataStream::Ok || count > kMaxCount)
        return false;
    for (quint32 i = 0; i < count; ++i) {
        Pinned p;
        if (!readString(in, p.key) || !m_items.contains(p.key) || seen.contains(p.key))
            return false;
        seen.insert(p.key);
        in >> p.visible >> p.barVisible;
        pinned << p;
    }
    // Catches a read that failed in the last records, and bytes left over after them.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return false;

    // Simple parking is enough for placed items, as the old tree is deleted as a whole below and
    // its groups need no collapsing.
    for (VNLDockItem* item : m_items.values()) {
        if (isFloating(item))
            unfloat(item);
        else if (isPinned(item))
            unpin(item);
        else if (isPlaced(item))
            park(item);
    }
    // The recorded origins refer to groups of the tree being replaced.
    m_origins.clear();
    m_refreshing = true;
    QWidget* old = m_root;
    setRoot(buildState(root));
    delete old;
    for (VNLDockItem* item : qAsConst(m_items))
        if (isPlaced(item))
            item->applyVisible();
    m_refreshing = false;
    refreshContainers();
    // These items are parked at this point, so floatItem records an empty origin, and docking one
    // later uses the fallback places of putBack.
    for (const Floating& f : qAsConst(floating)) {
        VNLDockItem* item = m_items.value(f.key);
        item->setVisibleWanted(f.visible);
        // The frame shows only if both the item and the frame were visible when saved.
        floatItem(item, f.geometry)->setVisible(f.visible && f.frameVisible);
    }
    for (const Pinned& p : qAsConst(pinned)) {
        VNLDockItem* item = m_items.value(p.key);
        item->setVisibleWanted(p.visible);
        setItemPinned(item, true);
        // Applied after pinning, since the bar item is created there.
        m_pinned.value(item)->setBarVisible(p.barVisible);
    }
    return true;
}

// Turns parsed nodes into widgets. Keys are looked up without a null check because readNode
// accepted only registered ones.
QWidget* VNLDockArea::buildState(const StateNode& node)
{
    switch (node.kind) {
    case ItemNode: {
        VNLDockItem* item = m_items.value(node.key);
        item->setVisibleWanted(node.visible);
        return item;
    }
    case SplitNode: {
        QSplitter* split = newSplitter(Qt::Orientation(node.orientation));
        // An empty node gives no widget and is left out of the splitter.
        for (const StateNode& child : node.children)
            if (QWidget* widget = buildState(child))
                split->addWidget(widget);
        // Visibility is applied once the items are in the splitter, so that adding them cannot
        // override it.
        for (const StateNode& child : node.children)
            if (child.kind == ItemNode)
                m_items.value(child.key)->applyVisible();
        split->setSizes(node.sizes);
        return split;
    }
    case TabNode: {
        auto* tabs = new QTabWidget;
        tabs->setDocumentMode(true);
        for (const StateNode& child : node.children) {
            VNLDockItem* item = m_items.value(child.key);
            item->setVisibleWanted(child.visible);
            addTab(tabs, item, tabs->count());
        }
        // The saved index is range-checked here because readNode accepts any number for it.
        if (node.current >= 0 && node.current < tabs->count())
            tabs->setCurrentIndex(node.current);
        return tabs;
    }
    default:
        return nullptr;
    }
}
