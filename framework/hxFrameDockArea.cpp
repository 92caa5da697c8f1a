/*
 * Builds the panel arrangement in two phases. The constructor creates one detached layout per
 * region and registers an empty root panel in each; panels registered without append add their
 * keys to those layouts until applyDockLayout() nests them into one tree and passes it to the
 * engine. From then on panels are inserted into the live layout, next to the root panel of their
 * region. m_titleMap ties the phases together: it finds each panel by its registered title and
 * remembers the visibility asked for, which is replayed once the tree is applied.
 */
#include "hxFrameDockArea.h"

#include "GDockBarItem.h"
#include "GDockFrame.h"
#include "GDockLayout.h"
#include "GDockManager.h"
#include "GHSplitLayout.h"
#include "GInsertTab.h"
#include "GRemoveItem.h"
#include "GTabLayout.h"
#include "GVSplitLayout.h"
#include "KVXAppInfo.h"
#include "KVXDockableWidget.h"
#include "KVXLog.h"
#include "KVXUIResource.h"
#include "hxDockTitleBar.h"
#include "hxDockWidget.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>

using namespace hxFrameDock;

namespace {
// Titles of the empty root panels, which serve as anchors for later inserts. They share m_titleMap
// with ordinary panels, so registering a panel under one of them would replace that root.
const QString kLeftRoot = QStringLiteral("LeftRoot");
const QString kLeftTabRoot = QStringLiteral("LeftTabRoot");
const QString kCentralTopRoot = QStringLiteral("CentralTopRoot");
const QString kCentralBottomRoot = QStringLiteral("CentralBottom");
const QString kRightRoot = QStringLiteral("RightRoot");
const QString kBottomRoot = QStringLiteral("BottomRoot");
const QString kWholeRightRoot = QStringLiteral("WholeRightRoot");
// The same value is given to each panel of a split region, so they ask for equal shares.
const int kRegionPanelSize = 265;

// Expects one size per child, in the order of the children, and returns the layout so that calls
// can be nested into a tree.
GSplitLayout* split(GSplitLayout* layout, std::initializer_list<GLayoutNode*> children, QList<int> sizes)
{
    for (GLayoutNode* child : children)
        layout->addNode(child);
    layout->setSizes(sizes);
    return layout;
}
} // namespace

hxFrameDockArea::hxFrameDockArea(QWidget* parent) : VNLDockArea(parent)
{
    // The region layouts must exist before initRoot(), which adds the key of each root panel to
    // them.
    initLayout();
    initRoot();
    loadStyleSheet();
    setCompassVisible(false);
}

hxFrameDockArea::~hxFrameDockArea()
{
    // Region layouts belong to the engine once the tree was applied.
    if (!m_layoutApplied) {
        delete m_leftLayout;
        delete m_leftTabLayout;
        delete m_centralTopLayout;
        delete m_centralBottomLayout;
        delete m_rightLayout;
        delete m_wholeRightLayout;
        delete m_bottomLayout;
    }
}

void hxFrameDockArea::initLayout()
{
    m_leftLayout = new GHSplitLayout(nullptr);
    m_leftTabLayout = new GTabLayout(0, 1, nullptr);
    m_centralTopLayout = new GVSplitLayout(nullptr);
    m_centralBottomLayout = new GTabLayout(0, 1, nullptr);
    m_rightLayout = new GVSplitLayout(nullptr);
    m_wholeRightLayout = new GVSplitLayout(nullptr);
    m_bottomLayout = new GTabLayout(0, 1, nullptr);
}

void hxFrameDockArea::initRoot()
{
    const QPair<QString, dockType> roots[] = {{kLeftRoot, Left},
                                              {kLeftTabRoot, LeftTab},
                                              {kCentralTopRoot, CentralTop},
                                              {kCentralBottomRoot, CentralBottom},
                                              {kRightRoot, Right},
                                              {kBottomRoot, Bottom},
                                              {kWholeRightRoot, WholeRight}};
    // Append is false because no tree is applied yet, so each root becomes the first entry of its
    // region layout. Three of them also enter m_tabList: the left tab root at index 0, central
    // bottom at 1 and bottom at 2.
    for (const auto& root : roots)
        registerDockWidget(root.first, new QWidget(this), root.second, false);
}

void hxFrameDockArea::loadStyleSheet()
{
    QFile file(KVXAppInfo::getInstance()->appInfoData(AppPath) + QStringLiteral("res/dockArea.qss"));
    // Without a readable style file the area keeps the style it has.
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString sheet = QString::fromUtf8(file.readAll());
    sheet.replace(QStringLiteral("$StyleName$"),
                  KVXUIResource::getAppAbsPath() + QStringLiteral("/images/dock/"));
    // Runs after the path was filled in, so backslashes in that path are turned as well; style
    // sheet URLs need forward slashes. It changes every backslash in the sheet, so the file cannot
    // use backslash escapes.
    sheet.replace(QLatin1Char('\\'), QLatin1Char('/'));
    dockArea()->setStyleSheet(sheet);
}

// Creates the panel and makes it known to the engine and to m_titleMap, but does not place it; the
// caller adds its key to a layout or inserts it. The panel starts out recorded as hidden, and
// closable unless the caller changes that.
hxDockWidget* hxFrameDockArea::createDockWidget(const QString& title, QWidget* widget, dockType type)
{
    auto it = m_titleMap.constFind(title);
    if (it != m_titleMap.constEnd()) {
        // A second panel under one title would leave the first one unreachable in the layout.
        KVXLog::logError(
            QStringLiteral("Dock panel \"%1\" registered twice; the earlier panel is removed.").arg(title));
        // Has to come before the new panel is created and recorded, since both would share one key
        // and one map entry.
        removeDockWidget(title);
    }
    auto* dock = new hxDockWidget(title, widget, type, this);
    dock->setClosable(true);
    addDockItem(dock);
    m_titleMap.insert(title, qMakePair(dock, false));
    // The signal carries the registered title, so the slot finds the map entry even after the
    // panel was retitled.
    connect(dock, &hxDockWidget::closeWidgetButtonClicked, this,
            &hxFrameDockArea::onWidgetCloseButtonClicked);
    return dock;
}

void hxFrameDockArea::addWidgetLayout(GSplitLayout* layout, const QString& key)
{
    layout->addItem(key);
    QList<int> sizes;
    // The count includes the key just added, and all sizes are set anew: the third panel of a
    // region gives 265, 265, 265.
    for (int i = 0; i < layout->count(); ++i)
        sizes << kRegionPanelSize;
    layout->setSizes(sizes);
}

// The placement codes match those in registerCustomDockWidget(): 2 puts the panel to the right of
// the root, 3 below it. An unknown root title gives an empty anchor key.
void hxFrameDockArea::insertNextTo(hxDockWidget* widget, const QString& rootTitle, int placement)
{
    hxDockWidget* root = m_titleMap.value(rootTitle).first;
    updateLayout({new GInsertItem(widget, widget->key(), root ? root->key() : QString(), placement)});
}

void hxFrameDockArea::insertTabAt(hxDockWidget* widget, const QString& rootTitle, int index)
{
    hxDockWidget* root = m_titleMap.value(rootTitle).first;
    // Joins the tab group of the root at the given index instead of splitting the space beside it.
    updateLayout({new GInsertTab(widget, widget->key(), root ? root->key() : QString(), 1, index)});
}

// Sends the panel to its region. With append false it only extends the region layout, so such
// calls belong before applyDockLayout(); with append true it goes through updateLayout() into the
// live layout. A Top request registers nothing.
void hxFrameDockArea::registerDockWidget(const QString& title, QWidget* widget, dockType type, bool append)
{
    switch (type) {
    case Left:
        registerLeftWidget(title, widget, append);
        break;
    case LeftTab:
        registerLeftTabWidget(title, widget, append);
        break;
    case CentralTop:
        registerCentralTopWidget(title, widget, append);
        break;
    case CentralBottom:
        registerCentralBottomWidget(title, widget, append);
        break;
    case Right:
        registerRightWidget(title, widget, append);
        break;
    case Bottom:
        registerBottomWidget(title, widget, append);
        break;
    case WholeRight:
        registerWholeRightWidget(title, widget, append);
        break;
    default:
        break; // Top is for custom placement only
    }
}

void hxFrameDockArea::registerLeftWidget(const QString& title, QWidget* widget, bool append)
{
    hxDockWidget* dock = createDockWidget(title, widget, Left);
    // Left panels are switched through displayNavWidget() rather than closed by the user, so they
    // lose their close option and are entered in m_naviContainer.
    dock->setClosable(false);
    dock->setNestable(false);
    if (append)
        insertNextTo(dock, kLeftRoot, 2);
    else
        addWidgetLayout(m_leftLayout, dock->key());
    m_naviContainer.insert(title, dock);
}

void hxFrameDockArea::registerLeftTabWidget(const QString& title, QWidget* widget, bool append)
{
    // Read before the panel joins the list. The list spans the left tab, central bottom and bottom
    // regions, so this is a position among all tab panels: with just the three roots present, the
    // first appended panel gets index 3.
    const int index = m_tabList.size();
    hxDockWidget* dock = createDockWidget(title, widget, LeftTab);
    dock->setClosable(false);
    if (append) {
        insertTabAt(dock, kLeftTabRoot, index);
        // Hides the empty root now that a real panel shares its tab group. The root stays
        // registered, as later inserts still need its key as anchor.
        setDockWidgetVisible(kLeftTabRoot, false, false);
    } else {
        m_leftTabLayout->addItem(dock->key());
    }
    m_tabList.append(dock);
    // Makes the panel switchable by displayNavWidget() like those of the left region.
    m_naviContainer.insert(title, dock);
}

void hxFrameDockArea::registerCentralTopWidget(const QString& title, QWidget* widget, bool append)
{
    hxDockWidget* dock = createDockWidget(title, widget, CentralTop);
    // Central top panels show no title bar and so offer no buttons; setDockWidgetTitleVisible()
    // can bring it back.
    dock->setTitleBarVisible(false);
    dock->setNestable(false);
    if (append)
        insertNextTo(dock, kCentralTopRoot, 2);
    else
        addWidgetLayout(m_centralTopLayout, dock->key());
}

void hxFrameDockArea::registerCentralBottomWidget(const QString& title, QWidget* widget, bool append)
{
    registerTabDockWidget(title, widget, CentralBottom, append);
}

void hxFrameDockArea::registerTabDockWidget(const QString& title, QWidget* widget, dockType type, bool append)
{
    const int index = m_tabList.size();
    hxDockWidget* dock = createDockWidget(title, widget, type);
    if (append) {
        // The anchor is the central bottom root whatever type was passed; the type is only stored
        // in the panel.
        insertTabAt(dock, kCentralBottomRoot, index);
        setDockWidgetVisible(kCentralBottomRoot, false, false);
    } else {
        m_centralBottomLayout->addItem(dock->key());
    }
    m_tabList.append(dock);
}

void hxFrameDockArea::registerRightWidget(const QString& title, QWidget* widget, bool append)
{
    hxDockWidget* dock = createDockWidget(title, widget, Right);
    dock->setTitleBarVisible(false);
    // Appended panels stack below the root, in line with the vertical split this region uses.
    if (append)
        insertNextTo(dock, kRightRoot, 3);
    else
        addWidgetLayout(m_rightLayout, dock->key());
}

void hxFrameDockArea::registerBottomWidget(const QString& title, QWidget* widget, bool append)
{
    hxDockWidget* dock = createDockWidget(title, widget, Bottom);
    if (append) {
        // The index is fixed here, unlike in the other tab regions, where it comes from the length
        // of m_tabList.
        insertTabAt(dock, kBottomRoot, 1);
        setDockWidgetVisible(kBottomRoot, false, false);
    } else {
        m_bottomLayout->addItem(dock->key());
    }
    m_tabList.append(dock);
}

void hxFrameDockArea::registerWholeRightWidget(const QString& title, QWidget* widget, bool append)
{
    hxDockWidget* dock = createDockWidget(title, widget, WholeRight);
    dock->setTitleBarVisible(false);
    // Works like the right region, but the split lies outside the bottom region, so these panels
    // span the full height of the area.
    if (append)
        insertNextTo(dock, kWholeRightRoot, 3);
    else
        addWidgetLayout(m_wholeRightLayout, dock->key());
}

// The title doubles as the lookup key. Untitled widgets fall back to their class name, so two
// untitled widgets of one class collide and the later one replaces the earlier; give such widgets
// distinct window titles first.
QString hxFrameDockArea::titleOf(QWidget* widget)
{
    const QString title = widget->windowTitle();
    return title.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : title;
}

void hxFrameDockArea::registerDockWidget(QWidget* widget, dockType type, bool visible)
{
    if (!widget)
        return;
    const QString title = titleOf(widget);
    registerDockWidget(title, widget, type, false);
    // Records the wish in m_titleMap as well, from where applyDockLayout() shows the panel again
    // after it has built the tree.
    setDockWidgetVisible(title, visible, false);
}

void hxFrameDockArea::appendDockWidget(QWidget* widget, dockType type, bool visible)
{
    if (!widget)
        return;
    const QString title = titleOf(widget);
    // Differs from the overload above only in append, so the panel is inserted beside its region's
    // root.
    registerDockWidget(title, widget, type, true);
    setDockWidgetVisible(title, visible, false);
}

void hxFrameDockArea::registerCustomDockWidget(QWidget* widget, QWidget* target, dockType type)
{
    if (!widget || !target)
        return;
    // The title is worked out anew from the target, so the target must still carry the window
    // title it was registered with. The check comes before the new panel is created, so a failed
    // call leaves nothing half registered.
    hxDockWidget* anchor = m_titleMap.value(titleOf(target)).first;
    if (!anchor) {
        KVXLog::logError(QStringLiteral("Dock panel \"%1\" not placed: no panel \"%2\" to place it next to.")
                             .arg(titleOf(widget), titleOf(target)));
        return;
    }
    int placement = 0;
    switch (type) {
    case Top:
        placement = 1;
        break;
    case Right:
        placement = 2;
        break;
    case Bottom:
        placement = 3;
        break;
    // Left and all types without a side of their own end up at 0, to the left of the anchor.
    default:
        placement = 0;
        break;
    }
    // The panel starts recorded as hidden and joins neither m_tabList nor m_naviContainer, so
    // setTabFrameVisible() and displayNavWidget() pass it by.
    hxDockWidget* dock = createDockWidget(titleOf(widget), widget, type);
    updateLayout({new GInsertItem(dock, dock->key(), anchor->key(), placement)});
}

// Nests the region layouts from the inside out: the two left regions side by side, central top
// above central bottom with the right region beside them, the bottom region below all of these,
// and the whole right region beside everything.
void hxFrameDockArea::applyDockLayout()
{
    if (m_layoutApplied) {
        KVXLog::logError(QStringLiteral("The dock layout is applied once; a second call is ignored."));
        return;
    }
    // From here on the destructor leaves the region layouts alone, as the engine owns them.
    m_layoutApplied = true;
    auto* lefts = split(new GHSplitLayout, {m_leftTabLayout, m_leftLayout}, {265, 265});
    auto* centre = split(new GVSplitLayout, {m_centralTopLayout, m_centralBottomLayout}, {645, 645});
    // The two widths add up to 1300, the share this part gets in the next split up.
    auto* centreRight = split(new GHSplitLayout, {centre, m_rightLayout}, {1050, 250});
    auto* upper = split(new GHSplitLayout, {lefts, centreRight}, {265, 1300});
    auto* main = split(new GVSplitLayout, {upper, m_bottomLayout}, {650, 650});
    auto* whole = split(new GHSplitLayout, {main, m_wholeRightLayout}, {1280, 640});
    auto* area = new GAreaLayout;
    area->setChild(whole);
    auto* root = new GDockLayout;
    root->setArea(area);
    applyLayout(root);

    // The roots were needed so that no region was empty in the tree; now they are hidden. This
    // also records them as hidden, so the loop below skips them.
    for (const QString& title : {kLeftRoot, kLeftTabRoot, kCentralTopRoot, kCentralBottomRoot, kRightRoot,
                                 kBottomRoot, kWholeRightRoot})
        setDockWidgetVisible(title, false, false);
    // Replays the visibility asked for before the tree existed. setDockWidgetVisible() only
    // rewrites the flag of an existing entry, so the map keeps its structure during the loop.
    for (auto it = m_titleMap.cbegin(); it != m_titleMap.cend(); ++it)
        if (it.value().second)
            setDockWidgetVisible(it.key(), true, false);
}

KVXDockableWidget* hxFrameDockArea::createDockableWidget(QWidget* content, QWidget* parent)
{
    if (!content || !parent)
        return nullptr;
    // Replaces any style sheet the content had. As the rule has no selector, it applies to child
    // widgets too.
    content->setStyleSheet(QStringLiteral("border: 0px solid #000000;"));
    auto* dockable = new KVXDockableWidget(parent);
    dockable->addCenterContent(content);
    return dockable;
}

hxDockWidget* hxFrameDockArea::dockWidget(const QString& title) const
{
    return m_titleMap.value(title).first;
}

hxDockWidget* hxFrameDockArea::findAnywhere(const QString& title) const
{
    if (hxDockWidget* dock = m_naviContainer.value(title))
        return dock;
    return m_titleMap.value(title).first;
}

// Central switch for showing and hiding by registered title; an unknown title does nothing. The
// flag it stores is the state asked for, which setTabFrameVisible() and applyDockLayout() read
// later.
void hxFrameDockArea::setDockWidgetVisible(const QString& title, bool visible, bool isCustomWidget)
{
    auto it = m_titleMap.find(title);
    if (it == m_titleMap.end())
        return;
    hxDockWidget* dock = it.value().first;
    if (!visible && !isCustomWidget) {
        // A panel whose container sits in a bar item needs that bar hidden as well. Custom panels
        // skip this step.
        if (auto* bar = qobject_cast<GDockBarItem*>(dock->getDockContainer()->parentWidget()))
            bar->setBarVisible(false);
    }
    dock->setVisible(visible);
    it.value().second = visible;
}

bool hxFrameDockArea::isDockWidgetVisible(const QString& title) const
{
    // An unknown title yields a default pair, so the answer is false.
    return m_titleMap.value(title).second;
}

void hxFrameDockArea::setDockWidgetTitle(const QString& title, const QString& text)
{
    if (hxDockWidget* dock = findAnywhere(title))
        dock->setTitle(text);
}

void hxFrameDockArea::setDockWidgetTitleVisible(const QString& title, bool visible)
{
    if (hxDockWidget* dock = findAnywhere(title))
        dock->setTitleBarVisible(visible);
}

void hxFrameDockArea::setDockWidgetTitleButtons(const QString& title, int mask)
{
    if (hxDockWidget* dock = findAnywhere(title))
        dock->dockTitleBar()->setButtons(mask);
}

void hxFrameDockArea::setDockWidgetTitleBarDragable(const QString& title, bool dragable)
{
    if (hxDockWidget* dock = findAnywhere(title))
        dock->dockTitleBar()->setDragable(dragable);
}

void hxFrameDockArea::setTitleHeight(const QString& title, int height)
{
    if (hxDockWidget* dock = dockWidget(title))
        dock->dockTitleBar()->setFixedHeight(height);
}

void hxFrameDockArea::setTitleTextVisible(const QString& title, bool visible)
{
    if (hxDockWidget* dock = dockWidget(title))
        dock->dockTitleBar()->titleLabel()->setVisible(visible);
}

void hxFrameDockArea::setDragEnable(const QString& title, bool enable)
{
    if (hxDockWidget* dock = dockWidget(title))
        dock->setDragEnable(enable);
}

void hxFrameDockArea::setPinEnable(const QString& title, bool enable)
{
    if (hxDockWidget* dock = dockWidget(title))
        dock->setPinEnable(enable);
}

void hxFrameDockArea::setHandlClose(const QString& title, bool handle)
{
    if (hxDockWidget* dock = dockWidget(title))
        dock->setHandlClose(handle);
}

bool hxFrameDockArea::isHandleClose(const QString& title) const
{
    hxDockWidget* dock = dockWidget(title);
    // False for an unknown title too, so it does not tell whether the panel exists.
    return dock && dock->isHandleClose();
}

QTabWidget* hxFrameDockArea::getContainerParentTabWidget(const QString& title) const
{
    hxDockWidget* dock = dockWidget(title);
    return dock ? dock->getContainerParentTabWidget() : nullptr;
}

void hxFrameDockArea::setDockTabCurrentTitle(const QString& title)
{
    if (hxDockWidget* dock = dockWidget(title))
        dock->setCurrentTabTitle(title);
}

QString hxFrameDockArea::getDockTabCurrentTitle() const
{
    return m_tabList.isEmpty() ? QString() : m_tabList.first()->currentTabTitle();
}

// Shows the matching panel and hides the others, so an unknown name hides them all. It acts on the
// panels directly and leaves the flags in m_titleMap as they were.
void hxFrameDockArea::displayNavWidget(const QString& name)
{
    for (auto it = m_naviContainer.cbegin(); it != m_naviContainer.cend(); ++it)
        it.value()->setVisible(it.key().compare(name, Qt::CaseInsensitive) == 0);
}

void hxFrameDockArea::setTabFrameVisible(bool visible, bool force)
{
    for (hxDockWidget* dock : qAsConst(m_tabList)) {
        const QString title = dock->title();
        // The central bottom and bottom roots are placeholders and the left tabs are switched by
        // displayNavWidget(), so neither takes part.
        if (title.compare(kCentralBottomRoot, Qt::CaseInsensitive) == 0 ||
            title.compare(kBottomRoot, Qt::CaseInsensitive) == 0 || dock->dockType() == LeftTab)
            continue;
        // Without force, a panel changes only if its recorded flag agrees with the request: with
        // visible true, a panel recorded as shown but currently off screen comes back, while one
        // recorded as hidden stays hidden. Force ignores the flag. Panels already in the requested
        // state are skipped.
        if ((visible == m_titleMap.value(title).second || force) && dock->isVisible() != visible)
            dock->setContainerParentTabWidgetVisible(visible);
    }
}

void hxFrameDockArea::setFloatFrameVisible(bool visible)
{
    for (GDockFrame* frame : dockManager()->floating_frames())
        frame->setVisible(visible);
}

// Remembers the visibility of each floating frame and hides it. A second call before restoreUI()
// would record the frames as hidden, so the two calls must alternate.
void hxFrameDockArea::backupUI()
{
    m_floatBackup.clear();
    for (GDockFrame* frame : dockManager()->floating_frames()) {
        m_floatBackup.insert(frame, frame->isVisible());
        frame->hide();
    }
}

void hxFrameDockArea::restoreUI()
{
    // Walks the manager's current frames rather than the saved ones, so a stored pointer is only
    // compared, never followed, and a frame that has gone in between is left out. Frames created
    // since the backup keep their state.
    for (GDockFrame* frame : dockManager()->floating_frames())
        if (m_floatBackup.contains(frame))
            frame->setVisible(m_floatBackup.value(frame));
    m_floatBackup.clear();
}

// Takes the panel out of the layout and the engine while it still exists, then out of the area's
// containers, and deletes it last. The deletion is immediate, so do not call this from a slot run
// by one of the panel's own signals, such as a handler of dockWidgetClosed; defer the call there.
void hxFrameDockArea::removeDockWidget(const QString& title)
{
    auto it = m_titleMap.find(title);
    if (it == m_titleMap.end())
        return;
    hxDockWidget* dock = it.value().first;
    updateLayout({new GRemoveItem(dock, dock->key())});
    removeDockItem(dock);
    m_titleMap.erase(it);
    // The panel also leaves the navigation container and the tab list, which would hold it dangling.
    for (auto nav = m_naviContainer.begin(); nav != m_naviContainer.end();)
        nav = nav.value() == dock ? m_naviContainer.erase(nav) : std::next(nav);
    m_tabList.removeAll(dock);
    delete dock;
}

bool hxFrameDockArea::serialize(serializeType type)
{
    // Kept in memory only, one state per type; saving again replaces the earlier one.
    m_savedStates.insert(type, saveState());
    return true;
}

bool hxFrameDockArea::deserialize(serializeType type)
{
    // Without a saved state the current layout stays untouched.
    if (!m_savedStates.contains(type))
        return false;
    const bool restored = restoreState(m_savedStates.value(type));
    // Repeats the constructor's setting, so the compass is off whatever the restore did.
    setCompassVisible(false);
    return restored;
}

void hxFrameDockArea::onWidgetCloseButtonClicked(const QString& strTitle, bool isCustomWidget)
{
    // Closing only hides the panel; it stays registered and can be shown again. The flag is
    // updated before the signal, so receivers already read the panel as hidden.
    setDockWidgetVisible(strTitle, false, isCustomWidget);
    emit dockWidgetClosed(strTitle, isCustomWidget);
}
