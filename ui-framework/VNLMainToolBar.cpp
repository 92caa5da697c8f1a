/*
 * Keeps records of a tool bar's pages, groups, actions, widgets and menu entries and puts them
 * onto the ribbon through the builder. The add and insert methods record an item and hand it to
 * the builder, so showItems can later rebuild the ribbon from the records and hideItems can clear
 * it without forgetting them. QActions come from the container by name, while addWidget makes its
 * own. apply passes the recorded names through the translate methods and belongs between hiding
 * and showing. The builder has to outlive the tool bar, whose destructor still takes its items off
 * the ribbon.
 */
#include "VNLMainToolBar.h"

#include "IVNLDropDownMenu.h"
#include "IVNLToolBarBuilder.h"
#include "QWidgetActionTest.h"
#include "VNLAction.h"
#include "VNLActionCast.h"
#include "VNLActionContainer.h"
#include "VNLComboButton.h"

namespace {

const QString kContainerSuffix = QStringLiteral("_Container");
// A combo button reaches the group as a container of mode 1000 with its change flags in the top 8 bits.
constexpr int kComboPopupMode = 1000;

int combinedPopupMode(int popupMode, int extra)
{
    // The low 24 bits hold the mode, the top 8 the extra value: mode 1000 with extra 3 gives 1000
    // + 3 * 16777216 = 50332648. Masking the mode first keeps its own high bits out of the flags.
    return (popupMode & 0xFFFFFF) ^ (extra << 24);
}

template <typename Record> void deleteAll(QList<Record*>& records)
{
    qDeleteAll(records);
    records.clear();
}

} // namespace

VNLMainToolBar::VNLMainToolBar(VNLActionContainer* container, IVNLToolBarBuilder* builder)
    : m_container(container), m_builder(builder), m_actionParent(new QObject)
{
}

VNLMainToolBar::~VNLMainToolBar()
{
    // The order matters: clear still needs the widget actions and the group and page records to
    // take the items off the ribbon. Only then may m_actionParent go, which deletes the actions
    // addWidget made.
    clear();
    delete m_actionParent;
    deleteAll(m_actions);
    deleteAll(m_widgets);
    deleteAll(m_groups);
    deleteAll(m_pages);
    deleteAll(m_menuActions);
}

// Deletes the newest record that matches and stops there: with the same item recorded twice, at
// positions 2 and 5, position 5 goes and 2 stays for the next removal. Without a match nothing
// changes.
template <typename Record>
void VNLMainToolBar::forgetLast(QList<Record*>& records, const std::function<bool(const Record*)>& matches)
{
    for (int i = records.size() - 1; i >= 0; --i) {
        if (matches(records.at(i))) {
            delete records.takeAt(i);
            return;
        }
    }
}

QAction* VNLMainToolBar::containerQAction(const QString& name) const
{
    return m_container ? m_container->qAction(m_container->indexOf(name)) : nullptr;
}

void VNLMainToolBar::updateActionWidgets()
{
    for (const VNLActionRecord* record : qAsConst(m_actions)) {
        if (record->kind != arkDropDownMenu)
            continue;
        if (IVNLDropDownMenu* menu =
                m_builder->getActionMenu(record->pageName, record->groupName, record->name))
            menu->updateMainAction();
    }
}

int VNLMainToolBar::indexOfAction(const QString&, const QString& name)
{
    return m_container ? m_container->indexOf(name) : -1;
}

void VNLMainToolBar::addPage(const QString& name, const QString& afterName)
{
    m_pages.append(new VNLPageRecord{name, afterName, -1});
    m_builder->addPage(name, afterName);
}

void VNLMainToolBar::insertPage(const QString& name, int index)
{
    m_pages.append(new VNLPageRecord{name, QString(), index});
    // Index -1 means no position: the page goes in through addPage without a neighbour. The record
    // keeps the -1, so showItems takes the same way.
    if (index == -1)
        m_builder->addPage(name, QString());
    else
        m_builder->insertPage(name, index);
}

void VNLMainToolBar::addGroup(const QString& page, const QString& group, const QString& afterName,
                              const QIcon& icon, bool centering, bool grouping)
{
    // The last two fields, -1 and false, mark a group put after a neighbour; insertGroup records
    // its index and true, and showItems picks the builder call by that flag.
    m_groups.append(new VNLGroupRecord{page, group, afterName, icon, centering, grouping, -1, false});
    m_builder->addGroup(page, group, afterName, icon, centering, grouping);
}

void VNLMainToolBar::addGroup(const QString& page, const QString& group, const QString& afterName,
                              bool centering, bool grouping)
{
    addGroup(page, group, afterName, QIcon(), centering, grouping);
}

void VNLMainToolBar::insertGroup(const QString& page, const QString& group, const QString& beforeName,
                                 const QIcon& icon, int index, bool centering, bool grouping)
{
    m_groups.append(new VNLGroupRecord{page, group, beforeName, icon, centering, grouping, index, true});
    m_builder->insertGroup(page, group, beforeName, icon, index, centering, grouping);
}

void VNLMainToolBar::insertGroup(const QString& page, const QString& group, const QString& beforeName,
                                 int index, bool centering, bool grouping)
{
    insertGroup(page, group, beforeName, QIcon(), index, centering, grouping);
}

bool VNLMainToolBar::hasGroup(const QString& page, const QString& group)
{
    return m_builder->hasGroup(page, group);
}

void VNLMainToolBar::forgetGroupRecords(const QString& page, const QString& group)
{
    // Page and group both: a group of the same title on another page keeps its records.
    auto ofGroup = [&](const auto* record) { return record->pageName == page && record->groupName == group; };
    // Backwards, because takeAt moves the later records down: taking index 3 shifts those from 4
    // on, which have been checked already.
    for (int i = m_actions.size() - 1; i >= 0; --i)
        if (ofGroup(m_actions.at(i)))
            delete m_actions.takeAt(i);
    for (int i = m_widgets.size() - 1; i >= 0; --i)
        if (ofGroup(m_widgets.at(i)))
            delete m_widgets.takeAt(i);
    for (int i = m_menuActions.size() - 1; i >= 0; --i)
        if (ofGroup(m_menuActions.at(i)))
            delete m_menuActions.takeAt(i);
}

// Unlike hideItems this also drops the records of the page, its groups and their contents, so
// showItems does not bring them back. The result is the builder's.
bool VNLMainToolBar::removePage(const QString& name)
{
    for (int i = m_groups.size() - 1; i >= 0; --i) {
        if (m_groups.at(i)->pageName != name)
            continue;
        // The group name is passed by reference out of the group record, so that record may be
        // deleted only after its contents are forgotten.
        forgetGroupRecords(name, m_groups.at(i)->groupName);
        delete m_groups.takeAt(i);
    }
    forgetLast<VNLPageRecord>(m_pages, [&](const VNLPageRecord* r) { return r->name == name; });
    return m_builder->removePage(name);
}

bool VNLMainToolBar::removeGroup(const QString& page, const QString& group)
{
    forgetGroupRecords(page, group);
    forgetLast<VNLGroupRecord>(
        m_groups, [&](const VNLGroupRecord* r) { return r->pageName == page && r->groupName == group; });
    return m_builder->removeGroup(page, group);
}

void VNLMainToolBar::addAction(const QString& page, const QString& group, const QString& actionName,
                               const QString& menuPath, int style, int popupMode, const QString& beforeName,
                               bool inPopup)
{
    QAction* action = containerQAction(actionName);
    if (!action)
        return;
    auto* record = new VNLActionRecord;
    record->kind = arkAction;
    record->pageName = page;
    record->groupName = group;
    record->name = actionName;
    record->menuPath = menuPath;
    record->action = action;
    record->style = style;
    record->popupMode = popupMode;
    record->extra = 1;
    // For an action the text field carries the name to stand before; for a drop-down menu the same
    // field holds its text.
    record->text = beforeName;
    record->flag = inPopup;
    m_actions.append(record);
    putAction(record);
}

// Puts one record onto the ribbon. The add methods use it the first time and showItems again
// later, so everything the builder needs has to be in the record. Only a drop-down menu gives a
// result; null there means that the builder made none.
IVNLDropDownMenu* VNLMainToolBar::putAction(VNLActionRecord* record)
{
    switch (record->kind) {
    case arkAction: {
        // The container's QAction also for a combo container: the group finds the container by the path,
        // and the action is what the combo's menu holds.
        QAction* action = containerQAction(record->name);
        if (!action)
            return nullptr;
        record->action = action;
        m_builder->addAction(record->pageName, record->groupName, action, record->menuPath, record->style,
                             record->popupMode, record->text, record->flag);
        return nullptr;
    }
    case arkWidget:
        if (record->action)
            m_builder->addAction(record->pageName, record->groupName, record->action, record->menuPath,
                                 record->style, combinedPopupMode(record->popupMode, record->extra),
                                 QString(), false);
        return nullptr;
    case arkSeparator:
        // The builder returns the separator's action; it is stored because hideItems removes the
        // separator through it.
        record->action = m_builder->addSeparator(record->pageName, record->groupName, record->menuPath,
                                                 record->separatorFlag, record->flag);
        return nullptr;
    case arkDropDownMenu: {
        IVNLDropDownMenu* menu = m_builder->addDropDownMenu(record->pageName, record->groupName, record->name,
                                                            record->style, record->popupMode, record->text,
                                                            record->number, nullptr, record->flag);
        if (!menu)
            return nullptr;
        // These settings are no arguments of the builder call, so they are set on the menu each
        // time it is made, showItems included. A menu that clears its text when empty gets no
        // default text.
        menu->setOption2(record->option2);
        menu->setClearTextWhenEmpty(record->clearTextWhenEmpty);
        if (!record->clearTextWhenEmpty)
            menu->setText(record->defaultText);
        return menu;
    }
    }
    return nullptr;
}

void VNLMainToolBar::removeAction(const QString& page, const QString& group, const QString& actionName,
                                  const QString& menuPath)
{
    QAction* action = containerQAction(actionName);
    // Without the QAction the builder cannot be told what to remove, so the record stays as well.
    if (!action)
        return;
    forgetLast<VNLActionRecord>(m_actions, [&](const VNLActionRecord* r) {
        return r->kind == arkAction && r->name == actionName && r->pageName == page && r->groupName == group;
    });
    m_builder->removeAction(page, group, action, menuPath);
}

// Takes the items off the ribbon and forgets the contents, but keeps the page and group records: a
// later showItems brings back the pages and groups empty.
void VNLMainToolBar::clear()
{
    hideItems(true);
    deleteAll(m_actions);
    deleteAll(m_widgets);
    deleteAll(m_menuActions);
}

QWidgetAction* VNLMainToolBar::addWidget(const QString& page, const QString& group, QWidget* widget)
{
    if (!widget)
        return nullptr;
    // The action takes ownership of the widget and belongs to m_actionParent, so hiding the items
    // does not cost the tool bar its widgets.
    auto* action = new QWidgetActionTest(m_actionParent);
    action->setDefaultWidget(widget);
    action->setObjectName(widget->objectName());
    auto* record = new VNLActionRecord;
    record->kind = arkWidget;
    record->pageName = page;
    record->groupName = group;
    record->name = widget->objectName();
    record->action = action;
    record->widget = widget;
    // A combo button gets mode 1000 and its change flags as extra value; putAction packs both into
    // one number. Any other widget keeps the record's defaults.
    if (auto* combo = qobject_cast<VNLComboButton*>(widget)) {
        record->style = combo->toolButtonStyle();
        record->popupMode = kComboPopupMode;
        record->extra = combo->changeFlags();
        action->setText(combo->text());
    }
    putAction(record);
    m_actions.append(record);
    return action;
}

void VNLMainToolBar::addAction2Widget(const QString& page, const QString& group, const QString& actionName,
                                      const QString& userDataCode, void* data, int number)
{
    VNLAction* action = m_container ? asVNLAction(m_container->findAction(actionName)) : nullptr;
    if (!action)
        return;
    auto* record = new VNLWidgetRecord{page, group, actionName, userDataCode, action, data, number, false};
    m_widgets.append(record);
    putWidgetRecord(record);
}

// A record with isContainer set is a menu separator and keeps its menu path in userDataCode; for
// the others that field is the code passed along with the action.
void VNLMainToolBar::putWidgetRecord(const VNLWidgetRecord* record)
{
    if (record->isContainer) {
        m_builder->addMenuSeparator(record->pageName, record->groupName, record->userDataCode);
        return;
    }
    if (!record->action)
        return;
    m_builder->addAction2Widget(record->pageName, record->groupName, record->actionName, record->userDataCode,
                                record->action.data(), record->data, record->number);
}

void VNLMainToolBar::addSeparator(const QString& page, const QString& group, const QString& menuPath,
                                  bool separatorFlag, bool inPopup)
{
    auto* record = new VNLActionRecord;
    record->kind = arkSeparator;
    record->pageName = page;
    record->groupName = group;
    record->menuPath = menuPath;
    record->separatorFlag = separatorFlag;
    record->flag = inPopup;
    m_actions.append(record);
    putAction(record);
}

void VNLMainToolBar::addMenuSeparator(const QString& page, const QString& group, const QString& menuPath)
{
    // Such a separator has no action of its own; the mark for a path ending in _Container, such as
    // "Tools_Container", is what lets putWidgetRecord add it again in showItems.
    auto* record = new VNLWidgetRecord{page,    group,   QString(), menuPath,
                                       nullptr, nullptr, 0,         menuPath.endsWith(kContainerSuffix)};
    m_widgets.append(record);
    m_builder->addMenuSeparator(page, group, menuPath);
}

IVNLDropDownMenu* VNLMainToolBar::addDropDownMenu(const QString& page, const QString& group,
                                                  const QString& name, int style, int popupMode,
                                                  const QString& text, int number, void* data, bool option2,
                                                  bool clearTextWhenEmpty, const QString& defaultText,
                                                  bool flag)
{
    auto* record = new VNLActionRecord;
    record->kind = arkDropDownMenu;
    record->pageName = page;
    record->groupName = group;
    record->name = name;
    record->style = style;
    record->popupMode = popupMode;
    record->text = text;
    record->number = number;
    record->data = data;
    record->option2 = option2;
    record->clearTextWhenEmpty = clearTextWhenEmpty;
    record->defaultText = defaultText;
    record->flag = flag;
    IVNLDropDownMenu* menu = putAction(record);
    // Recorded only when the builder made the menu, so a failed one does not come back with
    // showItems.
    if (!menu) {
        delete record;
        return nullptr;
    }
    m_actions.append(record);
    return menu;
}

bool VNLMainToolBar::removeDropDownMenu(const QString& page, const QString& group, const QString& name)
{
    forgetLast<VNLActionRecord>(m_actions, [&](const VNLActionRecord* r) {
        return r->kind == arkDropDownMenu && r->pageName == page && r->groupName == group && r->name == name;
    });
    return m_builder->removeActionMenu(page, group, name);
}

bool VNLMainToolBar::addMenuAction(const QString& page, const QString& group, const QString& menuName,
                                   const QString& actionName, int number)
{
    IVNLAction* action = m_container ? m_container->findAction(actionName) : nullptr;
    // The builder goes first here, so an entry it refuses leaves no record.
    if (!action || !m_builder->addMenuAction(page, group, menuName, action, number))
        return false;
    m_menuActions.append(new VNLMenuActionRecord{page, group, menuName, actionName, number, false});
    return true;
}

bool VNLMainToolBar::insertMenuAction(const QString& page, const QString& group, const QString& menuName,
                                      int number)
{
    if (!m_builder->insertMenuAction(page, group, menuName, number))
        return false;
    // An inserted entry has no action name; the true flag sends showItems to insertMenuAction
    // instead of a lookup in the container.
    m_menuActions.append(new VNLMenuActionRecord{page, group, menuName, QString(), number, true});
    return true;
}

bool VNLMainToolBar::removeMenuAction(const QString& page, const QString& group, const QString& menuName,
                                      const QString& actionName)
{
    forgetLast<VNLMenuActionRecord>(m_menuActions, [&](const VNLMenuActionRecord* r) {
        return r->pageName == page && r->groupName == group && r->menuName == menuName &&
               r->actionName == actionName;
    });
    IVNLAction* action = m_container ? m_container->findAction(actionName) : nullptr;
    return action && m_builder->removeMenuAction(page, group, menuName, action);
}

void VNLMainToolBar::movePage(const QString& title, const QString& toTitle)
{
    // The records keep their order, so a later showItems places the pages as they were added,
    // without this move. The same holds for moveGroup.
    m_builder->movePage(title, toTitle);
}

void VNLMainToolBar::moveGroup(const QString& pageTitle, const QString& groupTitle,
                               const QString& toGroupTitle)
{
    m_builder->moveGroup(pageTitle, groupTitle, toGroupTitle);
}

// Changes only the records, not the ribbon, so it has to run while the items are hidden: hideItems
// looks items up by the recorded names and would not find those shown under the old ones.
void VNLMainToolBar::apply()
{
    for (VNLPageRecord* record : qAsConst(m_pages)) {
        record->name = translatePageName(record->name);
        record->afterName = translatePageName(record->afterName);
    }
    for (VNLGroupRecord* record : qAsConst(m_groups)) {
        // The page name is translated first, because translateText receives the new name as its
        // context: with page Home turned into Start, the group is translated under Start.
        record->pageName = translatePageName(record->pageName);
        record->groupName = translateText(record->pageName, record->groupName);
        record->neighbourName = translateText(record->pageName, record->neighbourName);
    }
    for (VNLWidgetRecord* record : qAsConst(m_widgets)) {
        record->pageName = translatePageName(record->pageName);
        record->groupName = translateText(record->pageName, record->groupName);
    }
    for (VNLMenuActionRecord* record : qAsConst(m_menuActions)) {
        record->pageName = translatePageName(record->pageName);
        record->groupName = translateText(record->pageName, record->groupName);
    }
    for (VNLActionRecord* record : qAsConst(m_actions)) {
        record->pageName = translatePageName(record->pageName);
        record->groupName = translateText(record->pageName, record->groupName);
        // A menu's default text is translated under the fixed key MenuBaseText instead of its
        // page. Action names stay as they are, as the container is searched by them.
        record->defaultText = translateText(QStringLiteral("MenuBaseText"), record->defaultText);
    }
}

// Returns the name as it is, and translateText does the same with its text, so with these versions
// apply leaves the records as they were.
QString VNLMainToolBar::translatePageName(const QString& name)
{
    return name;
}

QString VNLMainToolBar::translateText(const QString&, const QString& text)
{
    return text;
}

// Works from the outside in: groups need their page, items need their group, and menu entries need
// the drop-down menus that the action loop makes. Nothing is recorded again, so showing and hiding
// can alternate without the lists growing.
void VNLMainToolBar::showItems()
{
    for (const VNLPageRecord* record : qAsConst(m_pages)) {
        if (record->index == -1)
            m_builder->addPage(record->name, record->afterName);
        else
            m_builder->insertPage(record->name, record->index);
    }
    for (const VNLGroupRecord* r : qAsConst(m_groups)) {
        if (r->inserted)
            m_builder->insertGroup(r->pageName, r->groupName, r->neighbourName, r->icon, r->index,
                                   r->centering, r->grouping);
        else
            m_builder->addGroup(r->pageName, r->groupName, r->neighbourName, r->icon, r->centering,
                                r->grouping);
    }
    for (VNLActionRecord* record : qAsConst(m_actions))
        putAction(record);
    for (const VNLWidgetRecord* record : qAsConst(m_widgets))
        putWidgetRecord(record);
    for (const VNLMenuActionRecord* r : qAsConst(m_menuActions)) {
        if (r->inserted) {
            m_builder->insertMenuAction(r->pageName, r->groupName, r->menuName, r->number);
        } else if (IVNLAction* action = m_container ? m_container->findAction(r->actionName) : nullptr) {
            m_builder->addMenuAction(r->pageName, r->groupName, r->menuName, action, r->number);
        }
    }
}

// The reverse of showItems: contents first, then groups, then pages. Menu entries have no loop, as
// they go with their drop-down menu. The records stay, and the argument makes no difference.
void VNLMainToolBar::hideItems(bool)
{
    for (const VNLWidgetRecord* record : qAsConst(m_widgets))
        if (record->action && record->action->qAction())
            m_builder->removeAction(record->pageName, record->groupName, record->action->qAction(),
                                    record->userDataCode);
    for (const VNLActionRecord* record : qAsConst(m_actions)) {
        switch (record->kind) {
        case arkAction:
            if (QAction* action = containerQAction(record->name))
                m_builder->removeAction(record->pageName, record->groupName, action, record->menuPath);
            break;
        case arkWidget:
        case arkSeparator:
            if (record->action)
                m_builder->removeWidgetAction(record->pageName, record->groupName, record->action,
                                              record->menuPath);
            break;
        case arkDropDownMenu:
            m_builder->removeActionMenu(record->pageName, record->groupName, record->name);
            break;
        }
    }
    for (const VNLGroupRecord* record : qAsConst(m_groups))
        m_builder->removeGroup(record->pageName, record->groupName);
    for (const VNLPageRecord* record : qAsConst(m_pages))
        m_builder->removePage(record->name);
}
