/*
 * Keeps an ordered record of what is put into one ribbon group, beside the kit group that shows
 * it. An entry without a path goes into the kit group itself; a path leads to a combo button's
 * container or to a menu. A request for the popup part passes to a second record, made on demand
 * and chained to this one. Items remember an action's former parent, so that removal and teardown
 * can give it back. Entries put into menus by path join the items without raising the count, so
 * the two numbers can differ.
 */
#include "VNLGroup.h"

#include "VNLAction.h"
#include "VNLActionCast.h"
#include "VNLBxocSetting.h"
#include "VNLComboButton.h"
#include "VNLComboButton2.h"
#include "VNLComboButton2Builder.h"
#include "VNLDropDownMenu.h"
#include "VNLDropDownMenuSeparatorAction.h"
#include "VNLGroupReduceMgr.h"
#include "VNLMenuPath.h"
#include "VNLPage.h"
#include "VNLPopupGroup.h"

#include "RibbonButton.h"
#include "RibbonGroup.h"
#include "RibbonMainWindow.h"
#include "RibbonPage.h"

#include <QLayout>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>
#include <QWindow>
#include <QtDebug>

using HarloRibbon::RibbonGroup;
using HarloRibbon::RibbonMainWindow;
using HarloRibbon::RibbonPage;

namespace {

// A path with this ending selects the container branch of addAction. The ending is cut off again
// for the button's text: "Paste_Container" shows as "Paste".
const QString kContainerSuffix = QStringLiteral("_Container");
// Container modes of 1000 and above may create the container; the rest of the mode is a popup mode.
constexpr int kContainerCreate = 1000;
// Container styles may carry this offset on top of the Qt style: 102 stands for style 2.
constexpr int kStyleOffset = 100;

// A popup mode the kit's buttons understand, or -1.
int validPopupMode(int mode)
{
    // Qt numbers these modes 0 to 2, so 2 passes unchanged while 3 or 1001 gives -1.
    return mode >= QToolButton::DelayedPopup && mode <= QToolButton::InstantPopup ? mode : -1;
}

// Takes the widget action off the kit group and deletes its default widget (the action lives on).
void deleteDefaultWidget(QWidgetAction* widgetAction, RibbonGroup* group)
{
    if (group && group->actions().contains(widgetAction))
        group->removeAction(widgetAction);
    if (QWidget* inner = widgetAction->defaultWidget()) {
        // QWidgetAction ignores a new default widget while the old one is in use, so the old one
        // has to be released first.
        widgetAction->releaseWidget(inner);
        widgetAction->setDefaultWidget(nullptr); // deletes the released widget
    }
}

// Does nothing for a null widget, a widget that is no tool button or a mode outside 0 to 2, so
// callers can pass the result of a lookup unchecked.
void applyPopupMode(QWidget* widget, int mode)
{
    auto* button = qobject_cast<QToolButton*>(widget);
    if (!button || validPopupMode(mode) < 0)
        return;
    const auto popupMode = static_cast<QToolButton::ToolButtonPopupMode>(mode);
    // A kit button is told the mode as its requested mode as well; a plain tool button gets just
    // the Qt setting below.
    if (auto* ribbonButton = qobject_cast<HarloRibbon::RibbonButton*>(button))
        ribbonButton->setRequestedPopupMode(popupMode);
    button->setPopupMode(popupMode);
}

// Finds the widget action whose inner widget is named like the last segment of the path:
// "Edit|Paste_Container" looks for "Paste_Container". The class is tested with inherits(), so
// derived classes match too. Just the widget's own actions are searched, not those of its
// children.
QWidgetAction* widgetActionFor(const QString& path, QWidget* widget, const char* className)
{
    if (path.isEmpty() || !widget)
        return nullptr;
    const QString name = path.split(QLatin1Char('|')).constLast();
    for (QAction* action : widget->actions()) {
        auto* widgetAction = qobject_cast<QWidgetAction*>(action);
        QWidget* inner = widgetAction ? widgetAction->defaultWidget() : nullptr;
        if (inner && inner->inherits(className) && inner->objectName() == name)
            return widgetAction;
    }
    return nullptr;
}

} // namespace

// The created flag says whether the kit group was made for this record; the destructor removes it
// from the ribbon only then.
VNLGroup::VNLGroup(bool created, RibbonGroup* group, VNLPage* page)
    : m_group(group), m_page(page), m_created(created)
{
    if (group) {
        m_reduceMgr = new VNLGroupReduceMgr(this, group->isReduced());
        // Under this policy Qt reports a right click as a signal instead of handling it. The
        // signal is passed on as the page's own, with the position still in the group's
        // coordinates.
        group->setContextMenuPolicy(Qt::CustomContextMenu);
        if (page && page->page())
            m_contextMenuForward = QObject::connect(group, &QWidget::customContextMenuRequested, page->page(),
                                                    &QWidget::customContextMenuRequested);
    }
    m_addSeparator = bxocSettingBool(QStringLiteral("add_separator"), true);
}

VNLGroup::~VNLGroup()
{
    // The popup part goes first, while the reduce manager it listens to still exists. The items
    // follow while the kit group can still be asked to let go of their actions.
    deletePopupGroup();
    clearItems();
    delete m_reduceMgr;
    m_reduceMgr = nullptr;
    // An adopted group outlives this record and would otherwise keep passing its context-menu
    // requests to the page.
    QObject::disconnect(m_contextMenuForward);
    // An adopted kit group was there before the record and stays.
    if (m_page && m_created && m_group) {
        m_group->hide();
        // A group that sits in a page is taken out through that page; one without a page is
        // deleted directly.
        if (RibbonPage* page = m_group->ribbonPage())
            page->removeGroup(m_group);
        else
            delete m_group.data();
    }
}

QString VNLGroup::title() const
{
    return m_group ? m_group->title() : QString();
}

void VNLGroup::setTitle(const QString& title)
{
    if (m_group)
        m_group->setTitle(title);
}

bool VNLGroup::isVisible() const
{
    return m_group && m_group->isVisible();
}

void VNLGroup::setIcon(const QIcon& icon)
{
    if (m_group)
        m_group->setIcon(icon);
}

bool VNLGroup::isReduced() const
{
    return m_group && m_group->isReduced();
}

VNLGroup* VNLGroup::popupGroup() const
{
    return m_popupGroup;
}

RibbonGroup* VNLGroup::ribbonGroup() const
{
    return m_group.data();
}

bool VNLGroup::isRibbonGroup(RibbonGroup* group) const
{
    return m_group.data() == group;
}

int VNLGroup::count() const
{
    return m_count;
}

void VNLGroup::setRibbonGroup(RibbonGroup* group)
{
    // Swaps the pointer and nothing else: the recorded items, the reduce manager and the
    // context-menu connection are not moved to the new group.
    m_group = group;
}

void VNLGroup::setVisible(bool visible)
{
    if (m_group)
        m_group->setVisible(visible);
    // Hiding reaches down the whole chain of popup parts. Showing stops at this group, so a popup
    // part is not opened just because its owner appears.
    if (visible)
        return;
    for (VNLGroup* popup = m_popupGroup; popup; popup = popup->m_popupGroup)
        if (popup->m_group)
            popup->m_group->setVisible(false);
}

void VNLGroup::setControlsGrouping(bool grouping)
{
    // The loop starts with this record and follows the popup links, so the group and its popup
    // parts get the same setting.
    for (VNLGroup* g = this; g; g = g->m_popupGroup)
        if (g->m_group)
            g->m_group->setControlsGrouping(grouping);
}

void VNLGroup::setControlsCentering(bool centering)
{
    for (VNLGroup* g = this; g; g = g->m_popupGroup)
        if (g->m_group)
            g->m_group->setControlsCentering(centering);
}

void VNLGroup::setReduceState(bool pinned)
{
    if (m_popupGroup)
        m_popupGroup->setReduceState(pinned);
    if (m_reduceMgr)
        m_reduceMgr->setReduceState(pinned);
}

// Makes the popup part on the first request and returns the same one afterwards. Callers must
// treat null as a failed addition: it is the answer when there is no kit group to attach to.
VNLGroup* VNLGroup::ensurePopupGroup()
{
    if (m_popupGroup)
        return m_popupGroup;
    if (!m_group) {
        qWarning("VNLGroup: a popup part needs a ribbon group; the item was not added");
        return nullptr;
    }
    m_popupGroup = new VNLPopupGroup(this);
    // From here on the popup part follows the reduce manager by signals: a changed reduced state,
    // a request to show the reduced group and a request to hide it.
    if (m_reduceMgr) {
        QObject::connect(m_reduceMgr, &VNLGroupReduceMgr::reducedChanged, m_popupGroup,
                         &VNLPopupGroup::onReducedChanged);
        QObject::connect(m_reduceMgr, &VNLGroupReduceMgr::reducedGroupShow, m_popupGroup,
                         &VNLPopupGroup::popupGroup);
        QObject::connect(m_reduceMgr, &VNLGroupReduceMgr::reducedGroupHide, m_popupGroup,
                         &VNLPopupGroup::timeOut);
    }
    return m_popupGroup;
}

void VNLGroup::deletePopupGroup()
{
    delete m_popupGroup;
    m_popupGroup = nullptr;
}

// Writes the separator straight into the popup record, subject to this record's setting and not
// the popup's. With the setting on, one action added to an empty popup part brings its count to 2.
void VNLGroup::followWithPopupSeparator(VNLGroup* popup)
{
    if (m_addSeparator && popup->m_group) {
        popup->m_items.append(new VNLGroupItem(gikSeparator, popup->m_group->addSeparator()));
        ++popup->m_count;
    }
}

// Separators are passed over and the first item of that name wins. Null tells the caller to append
// instead of insert.
VNLGroupItem* VNLGroup::findPositionItem(const QString& positionName) const
{
    for (VNLGroupItem* item : m_items)
        if (item->kind != gikSeparator && item->itemName() == positionName)
            return item;
    return nullptr;
}

// Routes an action by its arguments: to the popup part, into a container, into a menu, or directly
// into the kit group. False means that it was not placed.
bool VNLGroup::addAction(QAction* action, const QString& path, int style, int popupMode,
                         const QString& positionName, bool popup)
{
    if (!action)
        return false;
    if (popup) {
        VNLGroup* popupRecord = ensurePopupGroup();
        if (!popupRecord)
            return false;
        // The last argument is false so that the popup record takes the action itself instead of
        // opening a popup part of its own.
        const bool added = popupRecord->addAction(action, path, style, popupMode, positionName, false);
        followWithPopupSeparator(popupRecord);
        return added;
    }
    // An action has to be removed before it can be added again. The check covers this record's
    // items, not those of the popup part.
    if (findItem(action))
        return false;
    if (!path.isEmpty()) {
        return path.endsWith(kContainerSuffix) ? addContainerAction(action, path, style, popupMode)
                                               : addMenuPathAction(action, path, positionName);
    }
    if (!m_group)
        return false;
    // Read before the kit group gets the action, since that may change the parent. removeAction
    // and clearItems restore this value.
    QObject* previousParent = action->parent();
    auto* item = new VNLGroupItem(gikAction, action, previousParent);
    VNLGroupItem* before = findPositionItem(positionName);
    const auto toolStyle = static_cast<Qt::ToolButtonStyle>(style);
    // The kit needs a valid mode at creation, so anything outside 0 to 2 becomes MenuButtonPopup:
    // both -1 and 1001 end up as 1.
    const auto kitMode = static_cast<QToolButton::ToolButtonPopupMode>(
        validPopupMode(popupMode) < 0 ? QToolButton::MenuButtonPopup : popupMode);
    // The action goes in at the same place in the kit group and in the item list, which keeps
    // their order alike. If the position item's own action is gone, there is nothing to insert
    // before and the new one is appended.
    if (before && before->object) {
        m_group->insertAction(before->object, action, toolStyle, nullptr, kitMode);
        m_items.insert(m_items.indexOf(before), item);
    } else {
        m_group->addAction(action, toolStyle, nullptr, kitMode);
        m_items.append(item);
    }
    // Mode 0 leaves the button as the kit made it.
    if (popupMode != 0)
        applyPopupMode(m_group->widgetByAction(action), popupMode);
    ++m_count;
    return true;
}

// Takes the last entry of the group's layout to be the button, whatever put it there. An entry
// without a tool button is passed over by applyPopupMode, and mode 0 changes nothing.
void VNLGroup::setLastButtonPopupMode(int mode)
{
    if (!m_group || mode == 0 || !m_group->layout() || m_group->layout()->count() == 0)
        return;
    QLayout* layout = m_group->layout();
    applyPopupMode(layout->itemAt(layout->count() - 1)->widget(), mode);
}

bool VNLGroup::addContainerAction(QAction* action, const QString& path, int style, int popupMode)
{
    // The low 24 bits hold the mode and the high 8 bits the change flags of the combo button.
    // 0x020003E9 splits into mode 1001, which is "create" plus popup mode 1, and flags 2.
    int mode = popupMode & 0xFFFFFF;
    const int option = int((unsigned(popupMode) >> 24) & 0xFF);
    QWidget* existing = nullptr;
    findWidgetItem(path, existing);
    auto nameCombo = [](VNLComboButton* combo) {
        if (combo)
            combo->setText(combo->objectName().left(combo->objectName().size() - kContainerSuffix.size()));
    };
    // The container is already there, so no second one is made. The action is recorded without
    // being put into the combo's menu; insertAction is the method that fills that menu.
    if (existing) {
        auto* combo = qobject_cast<VNLComboButton*>(existing);
        if (combo || qobject_cast<VNLComboButton2Builder*>(existing)) {
            ++m_count;
            setLastButtonPopupMode(mode >= kContainerCreate ? mode - kContainerCreate : mode);
            nameCombo(combo);
        }
        m_items.append(new VNLGroupItem(gikAction, action, action->parent()));
        return true;
    }
    // A mode below 1000 may join a container but not create one: with no container of that name,
    // mode 1 fails here and leaves no item, while 1001 goes on.
    if (mode < kContainerCreate)
        return false;
    QObject* previousParent = action->parent();
    auto* widgetAction = qobject_cast<QWidgetAction*>(action);
    QWidget* inner = widgetAction ? widgetAction->defaultWidget() : nullptr;
    // A widget action that brings no widget gets a combo button named after the action. Later
    // lookups compare that object name with the path, so the action must carry its name before it
    // is added.
    if (widgetAction && !inner) {
        auto* combo = new VNLComboButton;
        combo->setToolButtonStyle(static_cast<Qt::ToolButtonStyle>(style % kStyleOffset));
        combo->setObjectName(action->objectName());
        combo->setChangeFlags(option);
        widgetAction->setDefaultWidget(combo);
        inner = combo;
    }
    auto* combo = qobject_cast<VNLComboButton*>(inner);
    auto* builder = qobject_cast<VNLComboButton2Builder*>(inner);
    if ((combo || builder) && m_group) {
        // The offsets come off before the kit sees the values: style 102 becomes 2 and mode 1001
        // becomes 1.
        if (style > 99)
            style -= kStyleOffset;
        if (mode > 999)
            mode -= kContainerCreate;
        action->setCheckable(true);
        if (combo) {
            m_group->addAction(
                action, static_cast<Qt::ToolButtonStyle>(style), nullptr,
                static_cast<QToolButton::ToolButtonPopupMode>(validPopupMode(mode) < 0 ? 1 : mode));
        } else {
            // Here the builder supplies the visible button. The action still joins the group's
            // action list, because widgetActionFor finds the builder through that list, and is
            // hidden so that it does not show beside the button.
            builder->comboButton(m_group);
            m_group->QWidget::addAction(action);
            action->setVisible(false);
        }
        ++m_count;
        setLastButtonPopupMode(mode);
        nameCombo(combo);
    }
    m_items.append(new VNLGroupItem(gikAction, action, previousParent));
    return true;
}

bool VNLGroup::addMenuPathAction(QAction* action, const QString& path, const QString& positionName)
{
    QMenu* menu = findMenuByPath(path, m_group, true);
    if (menu) {
        // A position counts only if its action sits in this very menu. Otherwise the null action
        // makes insertAction append at the end.
        VNLGroupItem* before = positionName.isEmpty() ? nullptr : findPositionItem(positionName);
        QAction* beforeAction = before && before->object && menu->actions().contains(before->object)
                                    ? before->object.data()
                                    : nullptr;
        menu->insertAction(beforeAction, action);
    }
    m_items.append(new VNLGroupItem(gikAction, action, action->parent()));
    return menu != nullptr;
}

// With a path the separator goes into an existing menu; a missing menu is not created for it and
// the result is null.
QAction* VNLGroup::addSeparator(const QString& path, bool suppress, bool popup)
{
    if (popup) {
        VNLGroup* popupRecord = ensurePopupGroup();
        return popupRecord ? popupRecord->addSeparator(path, suppress, false) : nullptr;
    }
    if (!path.isEmpty()) {
        QMenu* menu = findMenuByPath(path, m_group, false);
        if (!menu)
            return nullptr;
        QAction* separator = menu->addSeparator();
        m_items.append(new VNLGroupItem(gikSeparator, separator));
        return separator;
    }
    // A suppressed separator still gets an item and is counted, but its action is null. It holds a
    // place in the record without showing in the ribbon.
    QAction* separator = !suppress && m_group ? m_group->addSeparator() : nullptr;
    ++m_count;
    m_items.append(new VNLGroupItem(gikSeparator, separator));
    return separator;
}

// The kit wraps the widget in an action. That action is the caller's handle to the entry, for
// instance for removeAction.
QAction* VNLGroup::addWidget(QWidget* widget)
{
    if (!widget || !m_group)
        return nullptr;
    QAction* action = m_group->addWidget(widget);
    m_items.append(new VNLGroupItem(gikWidget, action));
    ++m_count;
    return action;
}

IVNLDropDownMenu* VNLGroup::addDropDownMenu(const QString& name, int style, int popupMode, bool option,
                                            const QString& positionName, int index, bool popup)
{
    if (name.isEmpty() || !m_group)
        return nullptr;
    if (popup) {
        VNLGroup* popupRecord = ensurePopupGroup();
        if (!popupRecord)
            return nullptr;
        IVNLDropDownMenu* menu =
            popupRecord->addDropDownMenu(name, style, popupMode, option, positionName, index, false);
        followWithPopupSeparator(popupRecord);
        return menu;
    }
    // The name is the key: asking again for a known one returns its menu as it stands, and the
    // style, mode and position of the new request are ignored.
    if (VNLGroupItem* item = findItemByName(name))
        return item->menu.data();
    VNLGroupItem* before = nullptr;
    // A position name takes precedence, and the index is looked at only without one. The index
    // counts all recorded items, including separators and menu entries; one out of range means
    // append.
    if (!positionName.isEmpty()) {
        for (VNLGroupItem* item : qAsConst(m_items)) {
            if (item->itemName() == positionName) {
                before = item;
                break;
            }
        }
    } else if (index >= 0 && index < m_items.size())
        before = m_items.at(index);

    auto* menu = new VNLDropDownMenu(m_group);
    menu->setOption1(option);
    auto* action = new QAction(m_group);
    menu->setMainAction(action);
    action->setProperty("ACTION_ONLYNAME", name);
    // Kept for readers of the property; the record itself resolves the menu through its guarded pointer.
    action->setProperty("ACTION_MENU", QVariant::fromValue<quint64>(quint64(quintptr(menu))));
    const auto toolStyle = static_cast<Qt::ToolButtonStyle>(style);
    const auto kitMode = static_cast<QToolButton::ToolButtonPopupMode>(
        validPopupMode(popupMode) < 0 ? QToolButton::MenuButtonPopup : popupMode);
    auto* item = new VNLGroupItem(gikDropDownMenu, action);
    item->name = name;
    item->menu = menu;
    if (before && before->object) {
        m_group->insertAction(before->object, action, toolStyle, menu, kitMode);
        m_items.insert(m_items.indexOf(before), item);
    } else {
        m_group->addAction(action, toolStyle, menu, kitMode);
        m_items.append(item);
    }
    ++m_count;
    return menu;
}

// Differs from addDropDownMenu in adding at the end without looking the name up first. Callers
// should pass a new name, since dropDownOf stops at the first item that bears it.
bool VNLGroup::appendDropDownMenu(const QString& name, int style, int popupMode, bool option)
{
    if (name.isEmpty() || !m_group)
        return false;
    auto* menu = new VNLDropDownMenu(m_group);
    menu->setOption1(option);
    const auto kitMode = static_cast<QToolButton::ToolButtonPopupMode>(
        validPopupMode(popupMode) < 0 ? QToolButton::MenuButtonPopup : popupMode);
    QAction* action =
        m_group->addAction(QIcon(), QString(), static_cast<Qt::ToolButtonStyle>(style), menu, kitMode);
    menu->setMainAction(action);
    action->setProperty("ACTION_ONLYNAME", name);
    action->setProperty("ACTION_MENU", QVariant::fromValue<quint64>(quint64(quintptr(menu))));
    auto* item = new VNLGroupItem(gikDropDownMenu, action);
    item->name = name;
    item->menu = menu;
    m_items.append(item);
    ++m_count;
    return true;
}

// The matched flag separates "no such item" from "item found, but it has no menu to offer".
// Callers go on to the popup part only in the first case, so a name known here hides the same name
// further down the chain.
VNLDropDownMenu* VNLGroup::dropDownOf(const QString& name, bool& matched) const
{
    matched = false;
    if (name.isEmpty())
        return nullptr;
    for (VNLGroupItem* item : m_items) {
        if (item->name == name) {
            matched = true;
            return item->kind == gikDropDownMenu ? item->menu.data() : nullptr;
        }
    }
    return nullptr;
}

IVNLDropDownMenu* VNLGroup::getActionMenu(const QString& name)
{
    bool matched = false;
    VNLDropDownMenu* menu = dropDownOf(name, matched);
    if (!matched && m_popupGroup)
        return m_popupGroup->getActionMenu(name);
    return menu;
}

bool VNLGroup::addMenuAction(const QString& name, IVNLAction* action, int index)
{
    bool matched = false;
    VNLDropDownMenu* menu = dropDownOf(name, matched);
    if (!matched && m_popupGroup)
        return m_popupGroup->addMenuAction(name, action, index);
    return menu && menu->insertAction(action, index);
}

IVNLAction* VNLGroup::insertMenuSeparator(const QString& name, int index)
{
    bool matched = false;
    VNLDropDownMenu* menu = dropDownOf(name, matched);
    if (!matched && m_popupGroup)
        return m_popupGroup->insertMenuSeparator(name, index);
    return menu ? menu->addSeparator(index) : nullptr;
}

bool VNLGroup::removeMenuAction(const QString& name, IVNLAction* action)
{
    bool matched = false;
    VNLDropDownMenu* menu = dropDownOf(name, matched);
    if (!matched && m_popupGroup)
        return m_popupGroup->removeMenuAction(name, action);
    return menu && menu->removeAction(action);
}

bool VNLGroup::removeActionMenu(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (int i = 0; i < m_items.size(); ++i) {
        VNLGroupItem* item = m_items.at(i);
        if (item->name != name)
            continue;
        // A name that belongs to another kind of item ends the search; the popup part is not
        // asked.
        if (item->kind != gikDropDownMenu)
            return false;
        // The item leaves the list and the kit group lets go of the action before anything is
        // deleted, so neither is left holding a deleted object.
        m_items.removeAt(i);
        if (m_group && item->object)
            m_group->removeAction(item->object);
        delete item->menu.data();
        delete item->object.data();
        delete item;
        --m_count;
        return true;
    }
    return m_popupGroup && m_popupGroup->removeActionMenu(name);
}

// Puts an action into the menu of an existing combo button, either a direct one or one supplied by
// a builder. With an empty path the action is just recorded.
bool VNLGroup::insertAction(IVNLAction* action, const QString& path, void* flag)
{
    VNLAction* vnlAction = asVNLAction(action);
    QAction* qAction = vnlAction ? vnlAction->qAction() : nullptr;
    if (!qAction)
        return false;
    // The combo's menu takes the action as a child: the item gives it back to its action on removal.
    QObject* previousParent = qAction->parent();
    // Only whether the pointer is null matters; what it points to is not read.
    const bool mapped = flag != nullptr;
    if (!path.isEmpty()) {
        if (VNLComboButton* combo = findComboButton(path, m_group)) {
            combo->addAction(qAction, action->getIcon(IVNLAction::SmallIcon), mapped);
        } else if (VNLComboButton2Builder* builder = findComboButton2Builder(path, m_group)) {
            if (VNLComboButton2* combo2 = builder->comboButton(m_group))
                combo2->addAction(qAction, action->getIcon(IVNLAction::SmallIcon), action->getCaption(),
                                  mapped);
        } else {
            qDebug() << "VNLRibbonBarBuilder::addAction2Widget::if :: else"
                     << " shouldn`t be here";
        }
    }
    m_items.append(new VNLGroupItem(gikAction, qAction, previousParent));
    return true;
}

// The separator gets no item in this record, so the returned action is the caller's only result to
// keep. Null means that the path names no VNLComboButton here.
QAction* VNLGroup::addMenuSeparator(const QString& path)
{
    VNLComboButton* combo = path.isEmpty() ? nullptr : findComboButton(path, m_group);
    return combo ? combo->addSeparator() : nullptr;
}

// False tells removeAction that the path is no container path. An action named like the whole path
// is the container itself and loses its widget; any other action is an entry to be taken out of
// the combo's menu.
bool VNLGroup::removeContainerAction(QAction* action, const QString& path)
{
    if (!path.endsWith(kContainerSuffix))
        return false;
    if (action->objectName() != path) {
        if (VNLComboButton* combo = findComboButton(path, m_group))
            combo->comboMenu()->removeAction(action);
        return true;
    }
    if (auto* widgetAction = qobject_cast<QWidgetAction*>(action))
        deleteDefaultWidget(widgetAction, m_group);
    return true;
}

bool VNLGroup::removeAction(QAction* action, const QString& path)
{
    VNLGroupItem* item = findItem(action);
    if (!action || !item) {
        // An action unknown here may sit in the popup part, which is dropped as soon as its count
        // reaches 0. The next popup request makes a new one.
        if (!action || !m_popupGroup)
            return false;
        const bool removed = m_popupGroup->removeAction(action, path);
        if (m_popupGroup->count() == 0)
            deletePopupGroup();
        return removed;
    }
    if (path.isEmpty()) {
        if (item->parent)
            action->setParent(item->parent);
        if (m_group)
            m_group->removeAction(action);
        --m_count;
        // A separator the kit made for this item goes with it.
        if (item->kind == gikSeparator && m_group && action->parent() == m_group) {
            deleteItemAt(m_items.indexOf(item));
            delete action;
            return true;
        }
    } else if (QMenu* menu = findMenuByPath(path, m_group, false)) {
        menu->removeAction(action);
    } else if (!removeContainerAction(action, path)) {
        // The path led to neither a menu nor a container, so the item stays recorded.
        return false;
    }
    // Deletes just the record's item; the action itself lives on with its owner.
    deleteItemAt(m_items.indexOf(item));
    return true;
}

void VNLGroup::deleteItemAt(int index)
{
    if (index >= 0 && index < m_items.size())
        delete m_items.takeAt(index);
}

// Matches tool buttons in the layout by their default action. Null therefore also comes back for
// an entry that is shown by another kind of widget.
QWidget* VNLGroup::getActionWidget(QAction* action) const
{
    if (!m_group || !action || !m_group->layout())
        return nullptr;
    QLayout* layout = m_group->layout();
    for (int i = 0; i < layout->count(); ++i) {
        auto* button = qobject_cast<QToolButton*>(layout->itemAt(i)->widget());
        if (button && button->defaultAction() == action)
            return button;
    }
    return nullptr;
}

VNLGroupItem* VNLGroup::findItem(QObject* object) const
{
    // Without this test a null argument would match a suppressed separator, whose item holds a
    // null object.
    if (!object)
        return nullptr;
    for (VNLGroupItem* item : m_items)
        if (item->object == object)
            return item;
    return nullptr;
}

VNLGroupItem* VNLGroup::findItemByName(const QString& name) const
{
    for (VNLGroupItem* item : m_items)
        if (item->name == name)
            return item;
    return nullptr;
}

bool VNLGroup::containsAction(QObject* object) const
{
    return findItem(object) != nullptr;
}

VNLGroupItem* VNLGroup::findWidgetItem(const QString& objectName, QWidget*& widget) const
{
    // Reset first, so that the caller can test the widget alone; it is set only together with a
    // found item.
    widget = nullptr;
    for (VNLGroupItem* item : m_items) {
        auto* widgetAction = qobject_cast<QWidgetAction*>(item->object.data());
        QWidget* inner = widgetAction ? widgetAction->defaultWidget() : nullptr;
        if (inner && inner->objectName() == objectName) {
            widget = inner;
            return item;
        }
    }
    return nullptr;
}

void VNLGroup::clearItems()
{
    // The list is emptied before the teardown starts, so a lookup made during it finds no
    // half-deleted item.
    const QList<VNLGroupItem*> items = std::move(m_items);
    m_items.clear();
    // Every object goes back to its recorded parent before any combo button is deleted: a frame's action
    // that sits in a combo's menu must not die with that menu.
    for (VNLGroupItem* item : items)
        if (item->parent && item->object)
            item->object->setParent(item->parent);
    for (VNLGroupItem* item : items) {
        QAction* object = item->object.data();
        if (auto* widgetAction = qobject_cast<QWidgetAction*>(object)) {
            QWidget* inner = widgetAction->defaultWidget();
            // With a builder only the combo button it supplied is deleted; the builder stays as
            // the action's widget. A direct combo button is deleted itself.
            if (auto* builder = qobject_cast<VNLComboButton2Builder*>(inner)) {
                builder->deleteComboButton();
            } else if (qobject_cast<VNLComboButton*>(inner)) {
                deleteDefaultWidget(widgetAction, m_group);
            }
        }
        // Tested again because deleteDefaultWidget may already have taken the action off, and
        // entries of menus need not be in the group at all.
        if (object && m_group && m_group->actions().contains(object))
            m_group->removeAction(object);
        if (item->kind == gikDropDownMenu) {
            delete item->menu.data();
            delete object; // the main action, made with the menu
        }
        delete item;
    }
    m_count = 0;
}

QMenu* VNLGroup::findMenuByPath(const QString& path, QWidget* widget, bool create)
{
    // The leading colons pick the free function of the same name; without them the method would
    // call itself.
    return ::findMenuByPath(path, widget, create);
}

VNLComboButton* VNLGroup::findComboButton(const QString& path, QWidget* widget)
{
    // The class is given as text and compared with Qt's class names, so renaming the class means
    // changing this string too.
    QWidgetAction* action = widgetActionFor(path, widget, "VNLComboButton");
    return action ? qobject_cast<VNLComboButton*>(action->defaultWidget()) : nullptr;
}

VNLComboButton2Builder* VNLGroup::findComboButton2Builder(const QString& path, QWidget* widget)
{
    QWidgetAction* action = widgetActionFor(path, widget, "VNLComboButton2Builder");
    return action ? qobject_cast<VNLComboButton2Builder*>(action->defaultWidget()) : nullptr;
}

// Gives the menus behind the group's buttons new native windows. The menus themselves, with their
// actions, are kept.
void VNLGroup::recreateMenuWindows(QWidget* widget)
{
    if (!widget || !widget->layout())
        return;
    QLayout* layout = widget->layout();
    const QList<QAction*> actions = widget->actions();
    for (int i = 0; i < layout->count(); ++i) {
        auto* button = qobject_cast<QToolButton*>(layout->itemAt(i)->widget());
        if (!button)
            continue;
        QMenu* menu = button->menu();
        // A button without a menu of its own is paired with the action at the same index, which
        // relies on layout and action list having the same order.
        if (!menu && i < actions.size())
            menu = actions.at(i)->menu();
        // A menu that has no native window yet is left alone.
        if (menu && menu->windowHandle()) {
            menu->windowHandle()->destroy();
            menu->windowHandle()->create();
        }
    }
}

bool VNLGroup::findGroupByTitle(RibbonPage* page, const QString& title, RibbonGroup*& group, int& index)
{
    // Both results are reset first, so a failed search leaves null and -1. Among equal titles the
    // first group on the page wins.
    group = nullptr;
    index = -1;
    if (!page)
        return false;
    for (int i = 0; i < page->groupCount(); ++i) {
        if (page->getGroup(i)->title() == title) {
            group = page->getGroup(i);
            index = i;
            return true;
        }
    }
    return false;
}

QToolButton* VNLGroup::findOptionButton(RibbonGroup* group)
{
    if (!group)
        return nullptr;
    // The button is recognised by its default action, the group's option action, and must be a
    // direct child of the group.
    for (QToolButton* button : group->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (button->defaultAction() == group->optionButtonAction())
            return button;
    return nullptr;
}

// The button is looked for on the page, among its direct children, and is recognised only by a
// text equal to the group's title. A group whose parent is not a ribbon page gives null.
QToolButton* VNLGroup::findReducedGroupButton(RibbonGroup* group)
{
    RibbonPage* page = group ? qobject_cast<RibbonPage*>(group->parentWidget()) : nullptr;
    if (!page)
        return nullptr;
    for (QToolButton* button : page->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (button->text() == group->title())
            return button;
    return nullptr;
}

RibbonMainWindow* VNLGroup::findMainWindow(QWidget* widget)
{
    // The climb starts at the widget itself, so a main window passed in is its own result.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* window = qobject_cast<RibbonMainWindow*>(w))
            return window;
    return nullptr;
}
