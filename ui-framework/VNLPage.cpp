/*
 * Keeps records for the groups on a kit page and creates, adopts, finds and removes them by title.
 * The add and insert calls all end in makeGroup, which returns a known record, wraps a kit group
 * already on the page, or has the page create one. Positions are indices on the kit page, while
 * neighbours are looked up among the records. The destructor removes the group records before an
 * owned page is deleted.
 */
#include "VNLPage.h"

#include "VNLGroup.h"

#include "RibbonBar.h"
#include "RibbonGroup.h"
#include "RibbonPage.h"

using HarloRibbon::RibbonBar;
using HarloRibbon::RibbonGroup;
using HarloRibbon::RibbonPage;

VNLPage::VNLPage(RibbonPage* page, bool owned) : m_page(page), m_owned(owned)
{
    if (!page)
        return;
    page->setContextMenuPolicy(Qt::CustomContextMenu);
    // The connection is kept because an adopted page outlives this record; the destructor uses it
    // to cut the forwarding.
    if (auto* bar = qobject_cast<RibbonBar*>(page->parentWidget()))
        m_contextMenuForward = QObject::connect(page, &QWidget::customContextMenuRequested, bar,
                                                &QWidget::customContextMenuRequested);
}

VNLPage::~VNLPage()
{
    QObject::disconnect(m_contextMenuForward);
    clear();
    if (m_owned)
        delete m_page.data();
}

QString VNLPage::title() const
{
    return m_page ? m_page->title() : QString();
}

VNLGroup* VNLPage::findGroup(const QString& title) const
{
    if (title.isEmpty())
        return nullptr;
    // Records without a kit group are passed over; of several equal titles the first wins.
    for (VNLGroup* group : m_groups)
        if (group->ribbonGroup() && group->title() == title)
            return group;
    return nullptr;
}

VNLGroup* VNLPage::findGroupOf(const RibbonGroup* ribbonGroup) const
{
    for (VNLGroup* group : m_groups)
        if (ribbonGroup && group->ribbonGroup() == ribbonGroup)
            return group;
    return nullptr;
}

int VNLPage::indexOfGroup(const QString& title) const
{
    return indexOfGroup(findGroup(title));
}

int VNLPage::indexOfGroup(const VNLGroup* group) const
{
    if (!group || !m_page || !group->ribbonGroup())
        return -1;
    return m_page->groupIndex(group->ribbonGroup());
}

bool VNLPage::addGroup(VNLGroup*& group, const QString& groupName, const QString& afterGroupName)
{
    return makeGroup(group, groupName, afterGroupName, -1, Placement::After);
}

bool VNLPage::addGroup(VNLGroup*& group, const QString& groupName, const QString& afterGroupName,
                       const QIcon& icon)
{
    const bool made = addGroup(group, groupName, afterGroupName);
    if (!group || icon.isNull())
        return made;
    group->setIcon(icon);
    return true;
}

bool VNLPage::insertGroup(VNLGroup*& group, const QString& groupName, const QString& beforeGroupName,
                          int index)
{
    return makeGroup(group, groupName, beforeGroupName, index, Placement::Before);
}

bool VNLPage::insertGroup(VNLGroup*& group, const QString& groupName, const QString& beforeGroupName,
                          int index, const QIcon& icon)
{
    const bool made = insertGroup(group, groupName, beforeGroupName, index);
    if (!group || icon.isNull())
        return made;
    group->setIcon(icon);
    return true;
}

bool VNLPage::makeGroup(VNLGroup*& group, const QString& groupName, const QString& neighbour, int index,
                        Placement placement)
{
    group = nullptr;
    if (groupName.isEmpty() || !m_page)
        return false;
    // An assignment, not a comparison: the known record goes out to the caller, while false says
    // that nothing was made.
    if ((group = findGroup(groupName)))
        return false;
    RibbonGroup* kitGroup = nullptr;
    for (int i = 0; i < m_page->groupCount() && !kitGroup; ++i)
        if (m_page->getGroup(i)->title() == groupName)
            kitGroup = m_page->getGroup(i);
    bool created = false;
    if (!kitGroup) {
        // With a neighbour at index 2, After inserts at 3 and Before at 2. Without a known
        // neighbour After appends, and Before uses the given index, where -1 appends.
        const int at = indexOfGroup(neighbour);
        if (placement == Placement::After)
            kitGroup = at < 0 ? m_page->addGroup(groupName) : m_page->insertGroup(at + 1, groupName);
        else if (at >= 0)
            kitGroup = m_page->insertGroup(at, groupName);
        else
            kitGroup = index == -1 ? m_page->addGroup(groupName) : m_page->insertGroup(index, groupName);
        created = true;
    }
    // From here on the group's signals no longer pass through the page, for a created and an
    // adopted group alike.
    QObject::disconnect(kitGroup, &RibbonGroup::actionTriggered, m_page, &RibbonPage::actionTriggered);
    QObject::disconnect(kitGroup, &RibbonGroup::released, m_page, &RibbonPage::released);
    group = new VNLGroup(created, kitGroup, this);
    m_groups.append(group);
    return true;
}

bool VNLPage::removeGroup(const QString& groupName)
{
    VNLGroup* group = findGroup(groupName);
    return group && removeGroup(group);
}

bool VNLPage::removeGroup(VNLGroup*& group)
{
    // A pointer that is not in this page's list is refused before anything is deleted.
    const int index = m_groups.indexOf(group);
    if (!group || index < 0)
        return false;
    m_groups.removeAt(index);
    delete group;
    group = nullptr;
    return true;
}

void VNLPage::clear()
{
    // The member list is emptied before the deletes, so a lookup during a group's destruction
    // finds no half-deleted record.
    const QList<VNLGroup*> groups = std::move(m_groups);
    m_groups.clear();
    qDeleteAll(groups);
}
