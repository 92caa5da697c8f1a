/*
 * Turns calls made with page and group names into changes on the ribbon. Most methods go through
 * records: m_pageManager finds or makes a VNLPage, which finds or makes a VNLGroup, and that group
 * does the work. Three reserved page names lead to the system menu, the quick access bar and the
 * options instead, each with its own helper. A second family, built on kitPage and kitGroup, looks
 * up titles on the ribbon bar and changes its pages and groups directly. refresh empties the
 * helpers, but only while m_autoRefresh is set.
 */
#include "VNLRibbonBarBuilder.h"

#include "VNLFrameworkConsts.h"
#include "VNLGroup.h"
#include "VNLMenuPath.h"
#include "VNLPage.h"
#include "VNLPageManager.h"
#include "VNLQuickAccessOptionBar.h"
#include "VNLSystemButtonOptionBar.h"
#include "VNLSystemOptionBar.h"

#include "RibbonBackstageView.h"
#include "RibbonBar.h"
#include "RibbonGroup.h"
#include "RibbonPage.h"
#include "RibbonQuickAccessBar.h"
#include "RibbonSystemButton.h"

#include <QAction>
#include <QMenu>
#include <QtDebug>

using HarloRibbon::RibbonBar;
using HarloRibbon::RibbonGroup;
using HarloRibbon::RibbonPage;

namespace {

void warnStyleLost()
{
    qWarning("The toolButtonStyle and toolButtonPopupMode lose efficacy!");
}

void warnNamesLost()
{
    qWarning("The pageName and groupName lose efficacy!");
}

} // namespace

// Compares titles without regard to case, unlike kitPage, and takes the first match. Both outputs
// are reset before the search, so after a false result page is null and index is -1 even if the
// caller passed in old values.
bool findRibbonPage(RibbonBar* ribbonBar, const QString& title, RibbonPage*& page, int* index)
{
    page = nullptr;
    if (index)
        *index = -1;
    if (!ribbonBar)
        return false;
    for (int i = 0; i < ribbonBar->getPageCount(); ++i) {
        if (ribbonBar->getPage(i)->title().compare(title, Qt::CaseInsensitive) == 0) {
            page = ribbonBar->getPage(i);
            if (index)
                *index = i;
            return true;
        }
    }
    return false;
}

VNLRibbonBarBuilder::VNLRibbonBarBuilder(RibbonBar* ribbonBar) : m_ribbonBar(ribbonBar)
{
    // The four helpers are made even without a ribbon bar and then get null, so the other methods
    // can use them without a check. They belong to the builder; the bar does not.
    m_pageManager = new VNLPageManager(ribbonBar);
    m_optionBar = new VNLSystemOptionBar(ribbonBar);
    m_systemMenuBar = new VNLSystemButtonOptionBar(ribbonBar ? ribbonBar->getSystemButton() : nullptr);
    m_quickAccessBar = new VNLQuickAccessOptionBar(ribbonBar ? ribbonBar->getQuickAccessBar() : nullptr);
}

VNLRibbonBarBuilder::~VNLRibbonBarBuilder()
{
    delete m_pageManager;
    delete m_optionBar;
    delete m_systemMenuBar;
    delete m_quickAccessBar;
}

HarloRibbon::RibbonBar* VNLRibbonBarBuilder::ribbonBar() const
{
    return m_ribbonBar;
}

// Decides where an action goes. The reserved names match in any case, so a page cannot be told
// apart from them by capitals alone; every other name, the empty one included, means an ordinary
// page.
VNLRibbonBarBuilder::Place VNLRibbonBarBuilder::placeOf(const QString& pageName)
{
    if (pageName.compare(g_sMenuFilePage, Qt::CaseInsensitive) == 0)
        return Place::MenuFile;
    if (pageName.compare(g_sQuickAccessBarPage, Qt::CaseInsensitive) == 0)
        return Place::QuickAccessBar;
    if (pageName.compare(g_sOptionsPage, Qt::CaseInsensitive) == 0)
        return Place::Options;
    return Place::Page;
}

// Looks up only and makes nothing, so null means that the page or the group has no record.
// Queries, removals and changes of settings use this one.
VNLGroup* VNLRibbonBarBuilder::findGroupRecord(const QString& pageName, const QString& groupName) const
{
    VNLPage* page = m_pageManager->findPage(pageName);
    return page ? page->findGroup(groupName) : nullptr;
}

// The counterpart of findGroupRecord for adding: asks for the page and then the group to be added,
// and takes the records from the reference arguments. The bool results are ignored because callers
// need the record, not whether it is new. Null comes back when no page or group could be had.
VNLGroup* VNLRibbonBarBuilder::groupRecordFor(const QString& pageName, const QString& groupName)
{
    VNLPage* page = nullptr;
    m_pageManager->addPage(pageName, QString(), page);
    VNLGroup* group = nullptr;
    if (page)
        page->addGroup(group, groupName, QString());
    return group;
}

void VNLRibbonBarBuilder::applyGroupSettings(bool made, VNLGroup* group, bool centering, bool grouping)
{
    // An existing group keeps its settings.
    if (!made || !group)
        return;
    group->setControlsCentering(centering);
    group->setControlsGrouping(grouping);
}

RibbonPage* VNLRibbonBarBuilder::kitPage(const QString& title) const
{
    if (!m_ribbonBar)
        return nullptr;
    // The title must match exactly, case included, and the first page that has it wins. Any result
    // implies that m_ribbonBar is set, which callers rely on when they use the bar without another
    // check.
    for (int i = 0; i < m_ribbonBar->getPageCount(); ++i)
        if (m_ribbonBar->getPage(i)->title() == title)
            return m_ribbonBar->getPage(i);
    return nullptr;
}

RibbonGroup* VNLRibbonBarBuilder::kitGroup(RibbonPage* page, const QString& title) const
{
    // Preset to null, so that stays the result unless findGroupByTitle fills in a group.
    RibbonGroup* group = nullptr;
    int index = -1;
    VNLGroup::findGroupByTitle(page, title, group, index);
    return group;
}

bool VNLRibbonBarBuilder::spare1(void*, void*)
{
    return false;
}

bool VNLRibbonBarBuilder::addPage(const QString& pageName, const QString& afterPageName)
{
    VNLPage* page = nullptr;
    return m_pageManager->addPage(pageName, afterPageName, page);
}

void VNLRibbonBarBuilder::addGroup(const QString& pageName, const QString& groupName,
                                   const QString& afterGroupName, const QIcon& icon, bool centering,
                                   bool grouping)
{
    VNLPage* page = nullptr;
    // The page is asked for first with no position given, so adding a group to an unknown page can
    // create that page. insertGroup does not do this.
    m_pageManager->addPage(pageName, QString(), page);
    if (!page)
        return;
    VNLGroup* group = nullptr;
    const bool made = page->addGroup(group, groupName, afterGroupName, icon);
    applyGroupSettings(made, group, centering, grouping);
}

void VNLRibbonBarBuilder::addGroup(const QString& pageName, const QString& groupName,
                                   const QString& afterGroupName, bool centering, bool grouping)
{
    // An empty icon stands for no icon; the work is left to the overload above.
    addGroup(pageName, groupName, afterGroupName, QIcon(), centering, grouping);
}

bool VNLRibbonBarBuilder::insertPage(const QString& pageName, int index)
{
    VNLPage* page = nullptr;
    return m_pageManager->insertPage(pageName, index, page);
}

void VNLRibbonBarBuilder::insertGroup(const QString& pageName, const QString& groupName,
                                      const QString& beforeGroupName, const QIcon& icon, int index,
                                      bool centering, bool grouping)
{
    // Only looks the page up: for an unknown page name the call ends here and neither page nor
    // group is made.
    VNLPage* page = m_pageManager->findPage(pageName);
    if (!page)
        return;
    VNLGroup* group = nullptr;
    const bool made = page->insertGroup(group, groupName, beforeGroupName, index, icon);
    applyGroupSettings(made, group, centering, grouping);
}

void VNLRibbonBarBuilder::insertGroup(const QString& pageName, const QString& groupName,
                                      const QString& beforeGroupName, int index, bool centering,
                                      bool grouping)
{
    insertGroup(pageName, groupName, beforeGroupName, QIcon(), index, centering, grouping);
}

bool VNLRibbonBarBuilder::removePage(const QString& pageName)
{
    return m_pageManager->removePage(pageName);
}

bool VNLRibbonBarBuilder::removeGroup(const QString& pageName, const QString& groupName)
{
    VNLPage* page = m_pageManager->findPage(pageName);
    return page && page->removeGroup(groupName);
}

void VNLRibbonBarBuilder::addAction(const QString& pageName, const QString& groupName, QAction* action,
                                    const QString& menuPath, int style, int popupMode,
                                    const QString& beforeName, bool inPopup)
{
    if (!action)
        return;
    // Each place takes a different part of the arguments. The system menu and the quick access bar
    // use only the path and the name to go before, hence the warning; the options also take the
    // style; only a group on a page gets the popup mode and inPopup.
    switch (placeOf(pageName)) {
    case Place::MenuFile:
        warnStyleLost();
        m_systemMenuBar->insertAction(action, menuPath, beforeName);
        return;
    case Place::QuickAccessBar:
        warnStyleLost();
        m_quickAccessBar->insertAction(action, menuPath, beforeName);
        return;
    case Place::Options:
        m_optionBar->insertAction(action, menuPath, style, beforeName);
        return;
    case Place::Page:
        // Page and group are made on demand, so an action can be added without calling addPage or
        // addGroup first.
        if (VNLGroup* group = groupRecordFor(pageName, groupName))
            group->addAction(action, menuPath, style, popupMode, beforeName, inPopup);
        return;
    }
}

bool VNLRibbonBarBuilder::addAction2Widget(const QString& pageName, const QString& groupName, const QString&,
                                           const QString& userDataCode, IVNLAction* action, void* data, int)
{
    qWarning("The actionName and userDataCode lose efficacy!");
    // The group is asked for before the action is tried, so a false result can still leave a new
    // group behind.
    VNLGroup* group = groupRecordFor(pageName, groupName);
    return group && group->insertAction(action, userDataCode, data);
}

QAction* VNLRibbonBarBuilder::addWidget(const QString& pageName, const QString& groupName, QWidget* widget)
{
    if (!widget)
        return nullptr;
    // An options widget goes straight to the ribbon bar without passing through m_optionBar. Only
    // this reserved name is checked here; any other leads to a group record.
    if (placeOf(pageName) == Place::Options)
        return m_ribbonBar ? m_ribbonBar->addWidget(widget) : nullptr;
    VNLGroup* group = groupRecordFor(pageName, groupName);
    return group ? group->addWidget(widget) : nullptr;
}

QAction* VNLRibbonBarBuilder::addSeparator(const QString& pageName, const QString& groupName,
                                           const QString& menuPath, bool separatorFlag, bool inPopup)
{
    if (placeOf(pageName) == Place::Options)
        return m_optionBar->addSeparator(menuPath);
    // A separator does not bring a group into being: without a record the result is null.
    // addMenuSeparator, in contrast, makes the group if needed.
    VNLGroup* group = findGroupRecord(pageName, groupName);
    return group ? group->addSeparator(menuPath, separatorFlag, inPopup) : nullptr;
}

QAction* VNLRibbonBarBuilder::addMenuSeparator(const QString& pageName, const QString& groupName,
                                               const QString& menuPath)
{
    VNLGroup* group = groupRecordFor(pageName, groupName);
    return group ? group->addMenuSeparator(menuPath) : nullptr;
}

void VNLRibbonBarBuilder::setPageVisible(const QString& pageName, bool visible)
{
    // Works through the page's record, so an empty or unknown name changes nothing and gives no
    // sign of it.
    if (RibbonPage* page = getRibbonPage(pageName))
        page->setVisible(visible);
}

bool VNLRibbonBarBuilder::setGroupVisible(const QString& pageName, const QString& groupName, bool visible)
{
    VNLGroup* group = findGroupRecord(pageName, groupName);
    if (!group)
        return false;
    group->setVisible(visible);
    return true;
}

bool VNLRibbonBarBuilder::hasPage(const QString& pageName)
{
    return m_pageManager->findPage(pageName) != nullptr;
}

bool VNLRibbonBarBuilder::hasGroup(const QString& pageName, const QString& groupName)
{
    return findGroupRecord(pageName, groupName) != nullptr;
}

void VNLRibbonBarBuilder::refresh()
{
    // With auto refresh off the call does nothing. Otherwise the helpers are emptied and nothing
    // is put back here, so callers have to add their pages and actions again.
    if (!m_autoRefresh)
        return;
    m_pageManager->clear();
    m_systemMenuBar->clear();
    m_quickAccessBar->clear();
    m_optionBar->clear();
}

void VNLRibbonBarBuilder::setAutoRefresh(bool autoRefresh)
{
    m_autoRefresh = autoRefresh;
}

bool VNLRibbonBarBuilder::isAutoRefresh()
{
    return m_autoRefresh;
}

void VNLRibbonBarBuilder::removeAction(const QString& pageName, const QString& groupName, QAction* action,
                                       const QString& menuPath)
{
    if (!action)
        return;
    // For the reserved places the names have done their job once the place is known, so the group
    // name is ignored and a warning says so.
    switch (placeOf(pageName)) {
    case Place::MenuFile:
        warnNamesLost();
        m_systemMenuBar->removeAction(action, menuPath);
        return;
    case Place::QuickAccessBar:
        warnNamesLost();
        m_quickAccessBar->removeAction(action, menuPath);
        return;
    case Place::Options:
        warnNamesLost();
        m_optionBar->removeAction(action, menuPath);
        return;
    case Place::Page:
        break;
    }
    VNLPage* page = m_pageManager->findPage(pageName);
    VNLGroup* group = page ? page->findGroup(groupName) : nullptr;
    if (!group)
        return;
    group->removeAction(action, menuPath);
    // The last action takes its group along: with two actions, removing the first leaves a count
    // of 1 and the group stays, removing the second gives 0 and the group goes. The page stays
    // even when its last group is gone. group must not be used after this.
    if (group->count() == 0)
        page->removeGroup(group);
}

bool VNLRibbonBarBuilder::removeWidgetAction(const QString& pageName, const QString& groupName,
                                             QAction* action, const QString& menuPath, int)
{
    // The number is ignored; both overloads do the same.
    return removeWidgetAction(pageName, groupName, action, menuPath);
}

bool VNLRibbonBarBuilder::removeWidgetAction(const QString& pageName, const QString& groupName,
                                             QAction* action, const QString& menuPath)
{
    // Unlike removeAction, this leaves a group in place when it becomes empty, and it tells the
    // caller whether the action was removed.
    VNLGroup* group = findGroupRecord(pageName, groupName);
    return group && group->removeAction(action, menuPath);
}

QWidget* VNLRibbonBarBuilder::getActionWidget(const QString& pageName, const QString& groupName,
                                              QAction* action)
{
    VNLGroup* group = findGroupRecord(pageName, groupName);
    return group ? group->getActionWidget(action) : nullptr;
}

void VNLRibbonBarBuilder::setGroupControlsGrouping(const QString& pageName, const QString& groupName,
                                                   bool grouping)
{
    if (VNLGroup* group = findGroupRecord(pageName, groupName))
        group->setControlsGrouping(grouping);
}

void VNLRibbonBarBuilder::setGroupControlsCentering(const QString& pageName, const QString& groupName,
                                                    bool centering)
{
    if (VNLGroup* group = findGroupRecord(pageName, groupName))
        group->setControlsCentering(centering);
}

void VNLRibbonBarBuilder::setCurrentPage(int index)
{
    // Choosing the page that is already current is left out, so the bar is not asked to switch to
    // it again.
    if (m_ribbonBar && index != m_ribbonBar->currentIndexPage())
        m_ribbonBar->setCurrentPage(index);
}

int VNLRibbonBarBuilder::pageIndex(const QString& pageName)
{
    RibbonPage* page = kitPage(pageName);
    // The position on the ribbon bar, found by exact title, not a position among the records. A
    // found page means the bar exists; -1 stands for no bar or no such page.
    return page ? m_ribbonBar->pageIndex(page) : -1;
}

IVNLDropDownMenu* VNLRibbonBarBuilder::addDropDownMenu(const QString& pageName, const QString& groupName,
                                                       const QString& name, int style, int popupMode,
                                                       const QString& text, int number, QAction*, bool option)
{
    // text names the item to go before, number the position when it is empty.
    VNLGroup* group = name.isEmpty() ? nullptr : groupRecordFor(pageName, groupName);
    // The group takes option before text and number, in another order than this method; the
    // QAction argument is not used.
    return group ? group->addDropDownMenu(name, style, popupMode, option, text, number, false) : nullptr;
}

IVNLDropDownMenu* VNLRibbonBarBuilder::getActionMenu(const QString& pageName, const QString& groupName,
                                                     const QString& name)
{
    VNLGroup* group = findGroupRecord(pageName, groupName);
    return group ? group->getActionMenu(name) : nullptr;
}

bool VNLRibbonBarBuilder::removeActionMenu(const QString& pageName, const QString& groupName,
                                           const QString& name)
{
    VNLGroup* group = findGroupRecord(pageName, groupName);
    return group && group->removeActionMenu(name);
}

bool VNLRibbonBarBuilder::addMenuAction(const QString& pageName, const QString& groupName,
                                        const QString& menuName, IVNLAction* action, int number)
{
    // The group must already exist here, whereas addDropDownMenu makes it if needed. Without a
    // record the result is false.
    VNLGroup* group = findGroupRecord(pageName, groupName);
    return group && group->addMenuAction(menuName, action, number);
}

bool VNLRibbonBarBuilder::insertMenuAction(const QString& pageName, const QString& groupName,
                                           const QString& menuName, int number)
{
    VNLGroup* group = findGroupRecord(pageName, groupName);
    // Despite its name, this puts a separator into the menu at the given position; true means that
    // one was made.
    return group && group->insertMenuSeparator(menuName, number) != nullptr;
}

bool VNLRibbonBarBuilder::removeMenuAction(const QString& pageName, const QString& groupName,
                                           const QString& menuName, IVNLAction* action)
{
    VNLGroup* group = findGroupRecord(pageName, groupName);
    return group && group->removeMenuAction(menuName, action);
}

// Works on the ribbon bar itself and does not tell m_pageManager. With the other page at index 2
// the new one is inserted at 3; when no page has afterTitle it is added with addPage. An empty
// title or a missing bar gives null.
QWidget* VNLRibbonBarBuilder::addPageAfter(const QString& title, const QString& afterTitle)
{
    if (!m_ribbonBar || title.isEmpty())
        return nullptr;
    RibbonPage* after = kitPage(afterTitle);
    return after ? m_ribbonBar->insertPage(m_ribbonBar->pageIndex(after) + 1, title)
                 : m_ribbonBar->addPage(title);
}

void VNLRibbonBarBuilder::addGroupAfter(const QString& pageTitle, const QString& groupTitle,
                                        const QString& afterGroupTitle, bool centering, bool grouping)
{
    RibbonPage* page = kitPage(pageTitle);
    if (!page || groupTitle.isEmpty())
        return;
    // Same rule as in addPageAfter: one position behind the named group, or added with addGroup
    // when that group is not found. The page itself must exist.
    RibbonGroup* after = kitGroup(page, afterGroupTitle);
    RibbonGroup* group =
        after ? page->insertGroup(page->groupIndex(after) + 1, groupTitle) : page->addGroup(groupTitle);
    // Set without a check for an existing group, because this path inserts or adds a group in
    // every call that gets here.
    group->setControlsGrouping(grouping);
    group->setControlsCentering(centering);
}

void VNLRibbonBarBuilder::deletePage(const QString& title)
{
    // Held in a QPointer because removing the record may already delete the page. The pointer is
    // then null, and deleting null does nothing.
    QPointer<RibbonPage> page = kitPage(title);
    if (!page)
        return;
    // A record that wraps the page goes first, so that none is left pointing at a deleted page.
    if (VNLPage* record = m_pageManager->findPage(page.data()))
        m_pageManager->removePage(record);
    delete page.data();
}

void VNLRibbonBarBuilder::deleteGroup(const QString& pageTitle, const QString& groupTitle)
{
    RibbonPage* page = kitPage(pageTitle);
    QPointer<RibbonGroup> group = kitGroup(page, groupTitle);
    if (!group)
        return;
    // The record goes first, as in deletePage, so that it does not outlive the group it wraps.
    if (VNLPage* pageRecord = m_pageManager->findPage(page)) {
        if (VNLGroup* record = pageRecord->findGroupOf(group.data()))
            pageRecord->removeGroup(record);
    }
    // Checked again because removing the record may have destroyed the group; the QPointer shows
    // this.
    if (group)
        page->removeGroup(group);
}

// Puts an action straight on the ribbon's own widgets, without records and without making pages or
// groups. style and popupMode are cast to the Qt enums unchecked, so callers must pass valid
// values of those. Only the system menu and the quick access bar reach the end, where beforeText
// counts; the options and a page's group add the action without a position.
void VNLRibbonBarBuilder::insertAction(const QString& pageName, const QString& groupName, QAction* action,
                                       int style, int popupMode, const QString& beforeText)
{
    if (!action || !m_ribbonBar)
        return;
    QWidget* target = nullptr;
    switch (placeOf(pageName)) {
    case Place::MenuFile:
        if (HarloRibbon::RibbonSystemButton* button = m_ribbonBar->getSystemButton()) {
            // The backstage view has precedence; the menu of the button's default action is used
            // only without one. If neither is there, target stays null and the action is not
            // inserted.
            if (button->backstage())
                target = button->backstage();
            else if (button->defaultAction())
                target = button->defaultAction()->menu();
        }
        break;
    case Place::QuickAccessBar:
        target = m_ribbonBar->getQuickAccessBar();
        break;
    case Place::Options:
        m_ribbonBar->addAction(action, static_cast<Qt::ToolButtonStyle>(style));
        return;
    case Place::Page:
        if (RibbonGroup* group = kitGroup(kitPage(pageName), groupName))
            group->addAction(action, static_cast<Qt::ToolButtonStyle>(style), nullptr,
                             static_cast<QToolButton::ToolButtonPopupMode>(popupMode));
        return;
    }
    if (target)
        target->insertAction(beforeText.isEmpty() ? nullptr : findActionByText(target, beforeText), action);
}

void VNLRibbonBarBuilder::movePage(const QString& title, const QString& toTitle)
{
    RibbonPage* page = kitPage(title);
    RibbonPage* to = kitPage(toTitle);
    // Both positions are read before the move. With title at 4 and toTitle at 1 the bar is asked
    // to move 4 to 1; if either page is missing nothing happens.
    if (page && to)
        m_ribbonBar->movePage(m_ribbonBar->pageIndex(page), m_ribbonBar->pageIndex(to));
}

void VNLRibbonBarBuilder::moveGroup(const QString& pageTitle, const QString& groupTitle,
                                    const QString& toGroupTitle)
{
    RibbonPage* page = kitPage(pageTitle);
    RibbonGroup* group = kitGroup(page, groupTitle);
    RibbonGroup* to = kitGroup(page, toGroupTitle);
    // Both groups are looked up on the same page, so a group cannot be moved to another page this
    // way.
    if (group && to)
        page->moveGroup(group, to);
}

bool VNLRibbonBarBuilder::hasRibbonPage(const QString& title)
{
    return kitPage(title) != nullptr;
}

bool VNLRibbonBarBuilder::hasRibbonGroup(const QString& title)
{
    return kitGroup(kitPage(title), title) != nullptr;
}

int VNLRibbonBarBuilder::pageCount()
{
    // Counts the pages on the ribbon bar, whether or not they have a record; without a bar there
    // are 0.
    return m_ribbonBar ? m_ribbonBar->getPageCount() : 0;
}

int VNLRibbonBarBuilder::groupCount(const QString& pageTitle)
{
    RibbonPage* page = kitPage(pageTitle);
    return page ? page->groupCount() : 0;
}

bool VNLRibbonBarBuilder::setOptionFlag(bool flag)
{
    // The result is the value just stored, not the previous one.
    m_optionFlag = flag;
    return m_optionFlag;
}

bool VNLRibbonBarBuilder::optionFlag()
{
    return m_optionFlag;
}

void VNLRibbonBarBuilder::setGroupReduceState(const QString& pageName, const QString& groupName, int state)
{
    if (VNLGroup* group = findGroupRecord(pageName, groupName))
        group->setReduceState(state != 0);
}

RibbonPage* VNLRibbonBarBuilder::getRibbonPage(const QString& pageName)
{
    // Looks among the records, not by title as kitPage does. An empty name gives null without a
    // search.
    VNLPage* page = pageName.isEmpty() ? nullptr : m_pageManager->findPage(pageName);
    return page ? page->page() : nullptr;
}
