/*
 * Runs one node in a tree of nested frames. init registers the factories, builds navigator, layout
 * and tool bar, loads the state and opens the first item; changeItem later swaps the item in view,
 * taking it from m_children or from a factory. Activation, commands, refreshes and state saving
 * pass from a frame down to its children, while canClose asks the children first.
 * m_toolBarWithdrawn records whether the tool bar's items are off the ribbon, and the show, hide
 * and activation paths consult it.
 */
#include "VNLFrame.h"

#include "IVNLAction.h"
#include "IVNLFrameExtension.h"
#include "IVNLFrameFactory.h"
#include "IVNLFrameNavigator.h"
#include "IVNLToolBar.h"
#include "IVNLUIPlugin.h"
#include "IVNLUIService.h"
#include "VNLAction.h"
#include "VNLActionContainer.h"
#include "VNLBoxFrameLayout.h"
#include "VNLDefaultFrameLayout.h"
#include "VNLFrameworkConsts.h"
#include "VNLMasterSlaveFrameLayout.h"
#include "VNLMenuBar.h"
#include "VNLNormalFrameLayout.h"
#include "VNLStrings.h"
#include "VNLToolBarItems.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QMenu>

namespace {
const QString kCustomMainFormCommand = QStringLiteral("TXF_CustomMainForm");
} // namespace

VNLFrame::VNLFrame()
    : VNLBaseFrame(nullptr), m_factories(new std::vector<IVNLFrameFactory*>()),
      m_actionContainer(new VNLActionContainer())
{
    setFocusPolicy(Qt::ClickFocus);
}

VNLFrame::~VNLFrame()
{
    // The popup menu was built on the action container, so it goes before it. The factories belong
    // to the frame, including those its extension added.
    delete m_popupMenu;
    delete m_toolBar;
    delete m_actionContainer;
    for (IVNLFrameFactory* factory : *m_factories)
        delete factory;
    delete m_factories;
    delete m_layout;
    delete m_extension;
}

const QString& VNLFrame::getFrameName()
{
    return m_frameInfo.name;
}

// A frame without a parent URL is a root and its URL is just its name; below parent A, frame B
// gets A, the separator, then B.
QString VNLFrame::getFrameURL()
{
    if (m_parentURL.isEmpty())
        return m_frameInfo.name;
    return m_parentURL + g_sUrlSeparator + m_frameInfo.name;
}

IVNLFrame* VNLFrame::getOwner()
{
    return m_owner;
}

IVNLFrame* VNLFrame::getChildFrame(const QString& name)
{
    return m_children.value(name).data();
}

IVNLActionContainer* VNLFrame::getActionContainer()
{
    return m_actionContainer;
}

IVNLToolBar* VNLFrame::getToolBar()
{
    return m_toolBar;
}

// Built on the first request. doPopupMenu does not build it, so a frame for which nobody asked
// here shows no popup.
IVNLMenuBar* VNLFrame::getPopupMenu()
{
    if (!m_popupMenu) {
        m_popupMenu = new VNLMenuBar(m_actionContainer, this);
        m_popupMenu->menu()->setProperty("ContextMenu", true);
    }
    return m_popupMenu;
}

// One refusing child stops the close before this frame saves anything. Active children asked
// earlier have saved by then, so beforeClose can run on a frame that then stays open.
bool VNLFrame::canClose()
{
    for (int i = 0; i < childCount(); ++i) {
        VNLFrame* child = childAt(i);
        if (child && !child->canClose())
            return false;
    }
    if (m_active) {
        saveState();
        beforeClose();
    }
    return true;
}

void VNLFrame::execute(const QString& command, bool& handled, int a, int b)
{
    doExecute(command, handled, a, b);
    // An inactive frame still gets the command itself but does not pass it on to its children.
    if (handled || !m_active)
        return;
    for (int i = 0; i < childCount(); ++i) {
        VNLFrame* child = childAt(i);
        if (!child)
            continue;
        child->execute(command, handled, a, b);
        if (handled)
            return;
    }
}

void VNLFrame::activate()
{
    if (m_active)
        return;
    doActivate();
    // Set only after doActivate: an item switched in during that call is not activated by
    // changeItem but by the loop below. Children that are already active return at once.
    m_active = true;
    if (m_toolBarWithdrawn) {
        restoreToolBarItems(m_toolBar);
        m_toolBarWithdrawn = false;
    }
    afterActivate();
    m_extensionInitialized = true;
    for (int i = 0; i < childCount(); ++i) {
        if (VNLFrame* child = childAt(i))
            child->activate();
    }
}

void VNLFrame::deactivate()
{
    if (!m_active)
        return;
    doDeactivate();
    // hideToolBar may have withdrawn the items already, and then there is nothing left to do.
    if (!m_toolBarWithdrawn) {
        withdrawToolBarItems(m_toolBar);
        m_toolBarWithdrawn = true;
    }
    m_active = false;
    for (int i = 0; i < childCount(); ++i) {
        if (VNLFrame* child = childAt(i))
            child->deactivate();
    }
}

// Names that no factory had at init are ignored. The navigator learns of a change only at the next
// refreshNavigator.
void VNLFrame::setItemVisible(const QString& itemName, bool visible)
{
    auto it = m_itemVisibility.find(itemName);
    if (it != m_itemVisibility.end() && it.value() != visible)
        it.value() = visible;
}

void VNLFrame::refreshNavigator()
{
    if (m_navigator)
        m_navigator->refresh(visibleItemNames());
}

void VNLFrame::refreshActions()
{
    updateActions();
    m_actionContainer->refresh();
    if (m_toolBar)
        m_toolBar->updateActionWidgets();
    for (int i = 0; i < childCount(); ++i) {
        if (VNLFrame* child = childAt(i))
            child->refreshActions();
    }
}

// True means the item is in view, including when it already was. False means that the current
// child refused to close or the item could not be made.
bool VNLFrame::navigatorChanged(const QString& itemName, const QString&)
{
    if (itemName == m_currentItemName)
        return true;
    if (!canChangeItem())
        return false;
    return changeItem(itemName);
}

void VNLFrame::setParams(const QString&) {}

void VNLFrame::registerFrameFactory() {}

void VNLFrame::initialize() {}

void VNLFrame::doActivate()
{
    IVNLFrameExtension* extension = getFrameExtension();
    if (!extension)
        return;
    // The extension fills in its actions and bars once, at the first activation. The actions go
    // first because the popup menu is built on their container.
    if (!m_extensionInitialized) {
        extension->initActions(getActionContainer());
        if (IVNLToolBar* toolBar = getToolBar())
            extension->initToolBar(toolBar);
        extension->initPopupMenu(getPopupMenu());
    }
    extension->activate();
}

void VNLFrame::doDeactivate()
{
    if (m_extension)
        m_extension->deactivate();
}

QString VNLFrame::getDefaultItemName()
{
    if (m_factories->empty())
        return QString();
    return m_factories->front()->frameName();
}

bool VNLFrame::getInitialItem(QString& name)
{
    name = getDefaultItemName();
    // A null name means there is nothing to open, which is what a frame without factories reports.
    return !name.isNull();
}

bool VNLFrame::canChangeItem()
{
    auto* current = dynamic_cast<IVNLFrame*>(m_currentChild.data());
    // This is more than a question: an active child that agrees saves its state. An item that is
    // not a frame never blocks the switch.
    return !current || current->canClose();
}

bool VNLFrame::changeItem(const QString& name)
{
    // A master-slave layout shows its items together: there is no current item to switch.
    if (name == m_currentItemName || dynamic_cast<VNLMasterSlaveFrameLayout*>(m_layout))
        return true;
    // Made before the old item is touched, so a failure leaves the current view as it was.
    QWidget* item = createItem(name);
    if (!item)
        return false;
    QWidget* old = m_currentChild;
    if (item == old)
        return true;
    if (old) {
        old->hide();
        if (auto* oldFrame = dynamic_cast<IVNLFrame*>(old))
            oldFrame->deactivate();
    }
    if (auto* normal = dynamic_cast<VNLNormalFrameLayout*>(m_layout))
        normal->prepareSwitch();
    auto* oldFrame = dynamic_cast<VNLFrame*>(old);
    // The old frame decides whether it is destroyed or kept hidden for reuse. A plain widget is
    // not in m_children, so freeItem returns false for it and it is disposed of directly.
    const bool free = oldFrame ? oldFrame->getFreeOnChange() : true;
    if (!freeItem(m_currentItemName, free) && old)
        disposeItem(old);

    m_currentChild = item;
    m_currentItemName = name;
    auto* itemFrame = dynamic_cast<VNLFrame*>(item);
    if (itemFrame && !m_children.contains(name))
        m_children.insert(name, itemFrame);
    // In an inactive frame the new child waits until activate reaches it.
    if (m_active) {
        if (auto* ipItem = dynamic_cast<IVNLFrame*>(item))
            ipItem->activate();
    }
    if (m_layout)
        m_layout->setWidgets(QList<QWidget*>{item});
    // The current name is already set, so a navigatorChanged call for it returns at once.
    if (m_navigator)
        m_navigator->setCurrent(name, QString());
    return true;
}

// A VNLFrame is made once and then reused from m_children. Other widgets are not stored, so each
// call has the factory make a new one. The first factory with the name wins, and a frame that is
// not a widget gives null.
QWidget* VNLFrame::createItem(const QString& name)
{
    if (VNLFrame* child = m_children.value(name)) {
        child->setVisible(true);
        return child;
    }
    if (name.isNull())
        return nullptr;
    for (IVNLFrameFactory* factory : *m_factories) {
        if (factory->frameName() != name)
            continue;
        IVNLFrame* frame = factory->createFrame();
        if (auto* vnlFrame = dynamic_cast<VNLFrame*>(frame)) {
            m_children.insert(name, vnlFrame);
            return vnlFrame;
        }
        return dynamic_cast<QWidget*>(frame);
    }
    return nullptr;
}

// Returning null makes buildLayout fall back to the default vertical box.
IVNLFrameLayout* VNLFrame::createFrameLayout()
{
    return nullptr;
}

IVNLFrameNavigator* VNLFrame::createFrameNavigator()
{
    return nullptr;
}

IVNLToolBar* VNLFrame::createToolBar()
{
    return nullptr;
}

void VNLFrame::loadState()
{
    if (m_layout)
        m_layout->loadState();
    if (m_navigator)
        m_navigator->loadState();
}

void VNLFrame::saveState()
{
    if (m_layout)
        m_layout->saveState();
    if (m_navigator)
        m_navigator->saveState();
}

void VNLFrame::afterActivate() {}

void VNLFrame::beforeClose() {}

void VNLFrame::doExecute(const QString& command, bool& handled, int, int)
{
    // It stays false for the main form command too, so execute carries the command on into the
    // children.
    handled = false;
    if (command == kCustomMainFormCommand) {
        // The document became active: its tool bars go back onto the ribbon, in every active frame.
        restoreToolBarItems(m_toolBar);
        m_toolBarWithdrawn = false;
    }
}

bool VNLFrame::getFreeOnChange()
{
    return m_service ? m_service->getFreeOnChange() : false;
}

// True means the name was a known child, not that it was destroyed: with destroy false it stays in
// m_children, and createItem shows it again.
bool VNLFrame::freeItem(const QString& itemName, bool destroy)
{
    // A copy: the caller may pass the current item name, which is cleared below.
    const QString name = itemName;
    if (name.isEmpty() || !m_children.contains(name))
        return false;
    if (name == m_currentItemName) {
        m_currentChild = nullptr;
        m_currentItemName.clear();
    }
    if (destroy)
        disposeItem(m_children.take(name));
    return true;
}

void VNLFrame::disposeItem(QWidget* item)
{
    if (!item)
        return;
    item->hide();
    // Deletion waits for the event loop, so an item whose own signal caused the switch outlives
    // that handler.
    item->deleteLater();
}

void VNLFrame::updateActions() {}

QSize VNLFrame::sizeHint() const
{
    return QSize(800, 600);
}

void VNLFrame::init(IVNLFrame* owner, IVNLUIService* service, const QString& parentURL)
{
    // Owner, service and URL come first because looking up the extension needs the service and the
    // full URL. The factories must all be registered before the visibility map and the layout are
    // made from them.
    m_owner = owner;
    m_service = service;
    m_parentURL = parentURL;
    registerFrameFactory();
    registerExtensionFactories();
    m_itemVisibility.clear();
    for (IVNLFrameFactory* factory : *m_factories)
        m_itemVisibility.insert(factory->frameName(), true);
    buildLayout();
    initialize();
    loadState();
    QString name;
    // initialize or loadState may already have opened this item, in which case nothing is left to
    // do.
    if (getInitialItem(name) && name != m_currentItemName && canChangeItem())
        changeItem(name);
}

void VNLFrame::registerExtensionFactories()
{
    if (IVNLFrameExtension* extension = getFrameExtension())
        extension->registerFrameFactory(*m_factories);
}

void VNLFrame::buildLayout()
{
    // The navigator is made first because the default layout takes it as an argument.
    m_navigator = createFrameNavigator();
    m_layout = createFrameLayout();
    m_toolBar = createToolBar();
    if (!m_layout)
        m_layout = new VNLDefaultFrameLayout(this, m_navigator);
    m_layout->initLayout();
    // A box layout gets all its items at once, unless it says that it creates them on demand.
    auto* box = dynamic_cast<VNLBoxFrameLayout*>(m_layout);
    if (box && !box->createsItemsOnDemand())
        box->setAllItems(createAllItems());
}

void VNLFrame::setFrameInfo(const VNLFrameInfo& info)
{
    m_frameInfo = info;
}

VNLAction* VNLFrame::addAction(const QString& name, const QString& caption, const QString& iconName,
                               const QString& hint)
{
    auto* action = new VNLAction(name, caption, iconName);
    action->setHint(hint);
    m_actionContainer->addAction(action);
    action->setIcon(QIcon(iconName));
    // On the frame widget too, so that the shortcut works.
    if (QAction* qAction = action->qAction())
        QWidget::addAction(qAction);
    return action;
}

void VNLFrame::connectPopupMenu(QWidget* widget)
{
    if (!widget)
        return;
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    // Unique, so connecting the same widget twice still opens one popup per request.
    connect(widget, &QWidget::customContextMenuRequested, this, &VNLFrame::doPopupMenu, Qt::UniqueConnection);
}

void VNLFrame::disconnectPopupMenu(QWidget* widget)
{
    if (!widget)
        return;
    widget->setContextMenuPolicy(Qt::DefaultContextMenu);
    disconnect(widget, &QWidget::customContextMenuRequested, this, &VNLFrame::doPopupMenu);
}

void VNLFrame::doPopupMenu(QPoint)
{
    if (m_popupMenu && m_popupMenu->menu())
        m_popupMenu->menu()->popup(QCursor::pos());
}

void VNLFrame::doAfterExecute(IVNLAction*) {}

IVNLFrameExtension* VNLFrame::getFrameExtension()
{
    // Once found, the extension is kept and the destructor deletes it. Until then each call asks
    // the plugin again.
    if (m_extension || !m_service)
        return m_extension;
    IVNLUIPlugin* plugin = m_service->getUIPlugin();
    if (plugin)
        m_extension = plugin->getFrameExtension(getFrameURL());
    return m_extension;
}

QStringList VNLFrame::visibleItemNames() const
{
    QStringList names;
    for (IVNLFrameFactory* factory : *m_factories) {
        const QString& name = factory->frameName();
        if (m_itemVisibility.value(name, false))
            names.append(name);
    }
    return names;
}

QList<QWidget*> VNLFrame::createAllItems()
{
    QList<QWidget*> items;
    // A copy: creating an item may let an extension register more factories.
    const std::vector<IVNLFrameFactory*> factories = *m_factories;
    for (IVNLFrameFactory* factory : factories) {
        if (QWidget* item = createItem(factory->frameName()))
            items.append(item);
    }
    return items;
}

// Null for an index out of range, an empty name or a child that is gone, so callers test each
// result. Looking up by index each time lets their loops survive a child being removed on the way.
VNLFrame* VNLFrame::childAt(int i) const
{
    if (i < 0 || i >= m_children.size())
        return nullptr;
    auto it = m_children.constBegin() + i;
    return it.key().isEmpty() ? nullptr : it.value().data();
}

bool VNLFrame::selectItem(const QString& name)
{
    return navigatorChanged(name, QString());
}

// The search starts at this frame's own name. In frame B, the segments A, B, C give start 1 and
// lead to child C; a URL ending in B returns this frame, and a missing child gives null.
VNLFrame* VNLFrame::findFrameByURL(const QString& url)
{
    const QStringList segments = split(url, g_sUrlSeparator);
    const int start = segments.indexOf(m_frameInfo.name);
    if (start < 0)
        return nullptr;
    VNLFrame* frame = this;
    for (int i = start + 1; i < segments.size() && frame; ++i)
        frame = dynamic_cast<VNLFrame*>(frame->getChildFrame(segments.at(i)));
    return frame;
}

void VNLFrame::hideToolBar()
{
    if (m_toolBarWithdrawn)
        return;
    withdrawToolBarItems(m_toolBar);
    m_toolBarWithdrawn = true;
}

void VNLFrame::showToolBar()
{
    if (!m_toolBarWithdrawn)
        return;
    restoreToolBarItems(m_toolBar);
    m_toolBarWithdrawn = false;
}

void VNLFrame::updateActionStates()
{
    m_actionContainer->refreshIcons();
    for (int i = 0; i < childCount(); ++i) {
        if (VNLFrame* child = childAt(i))
            child->updateActionStates();
    }
}

// The items come off the ribbon before the extension refills the bar, then go back on. Afterwards
// the bar counts as shown, even if it was hidden before the call.
void VNLFrame::rebuildToolBars()
{
    if (!m_toolBarWithdrawn) {
        withdrawToolBarItems(m_toolBar);
        m_toolBarWithdrawn = true;
    }
    if (m_extension)
        m_extension->initToolBar(getToolBar());
    restoreToolBarItems(m_toolBar);
    m_toolBarWithdrawn = false;
    for (int i = 0; i < childCount(); ++i) {
        if (VNLFrame* child = childAt(i))
            child->rebuildToolBars();
    }
}

IVNLStatusBar* VNLFrame::getStatusBar()
{
    return m_service ? m_service->getStatusBar() : nullptr;
}

void VNLFrame::showAsModalWindow(QWidget* parent)
{
    // Changing the parent or the window flags hides a widget, so show has to come after them;
    // modality also takes effect only when set before showing.
    setParent(parent, Qt::Window);
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint);
    setWindowModality(Qt::ApplicationModal);
    show();
    activateWindow();
}

void VNLFrame::showAsTopWindow(QWidget* parent)
{
    setParent(parent, Qt::Window);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    show();
}

// Unlike activate, this ignores m_active, so afterActivate also runs in inactive frames.
void VNLFrame::loadStateAll()
{
    loadState();
    afterActivate();
    for (int i = 0; i < childCount(); ++i) {
        if (VNLFrame* child = childAt(i))
            child->loadStateAll();
    }
}

void VNLFrame::saveStateAll()
{
    saveState();
    beforeClose();
    for (int i = 0; i < childCount(); ++i) {
        if (VNLFrame* child = childAt(i))
            child->saveStateAll();
    }
}

// With sub key S and frame name N the key is root, S, N joined by the separator; without a sub key
// it is root, N.
QString VNLFrame::getExtensionKey() const
{
    QString key = g_sExtensionUrlRoot + g_sUrlSeparator;
    if (!m_extensionSubKey.isEmpty())
        key += m_extensionSubKey + g_sUrlSeparator;
    return key + m_frameInfo.name;
}

void VNLFrame::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateActions();
    VNLBaseFrame::changeEvent(event);
}

void VNLFrame::retranslateActions()
{
    if (m_toolBar)
        m_toolBar->apply();
    for (int i = 0; i < m_actionContainer->count(); ++i) {
        IVNLAction* action = m_actionContainer->action(i);
        QAction* qAction = m_actionContainer->qAction(i);
        if (action && qAction) {
            // The QAction holds a copy of the texts, so after a language change they are fetched
            // from the framework action again.
            qAction->setText(action->getCaption());
            qAction->setToolTip(action->getHint());
        }
    }
}
