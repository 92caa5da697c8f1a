#pragma once

#include <QIcon>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>

class VNLGroup;
namespace HarloRibbon {
class RibbonGroup;
class RibbonPage;
} // namespace HarloRibbon

// The record of one ribbon page and of the group records on it. A page the record created is deleted
// with it; a page it adopted stays.
class VNLPage
{
public:
    VNLPage(HarloRibbon::RibbonPage* page, bool owned);
    ~VNLPage();
    VNLPage(const VNLPage&) = delete;
    VNLPage& operator=(const VNLPage&) = delete;

    HarloRibbon::RibbonPage* page() const { return m_page.data(); }
    bool isOwned() const { return m_owned; }
    QString title() const;
    const QList<VNLGroup*>& groups() const { return m_groups; }

    VNLGroup* findGroup(const QString& title) const;
    // The record that wraps this kit group, or null.
    VNLGroup* findGroupOf(const HarloRibbon::RibbonGroup* ribbonGroup) const;
    int indexOfGroup(const QString& title) const;
    int indexOfGroup(const VNLGroup* group) const;
    // True when a record was made; an existing record comes back with false.
    bool addGroup(VNLGroup*& group, const QString& groupName, const QString& afterGroupName);
    bool addGroup(VNLGroup*& group, const QString& groupName, const QString& afterGroupName,
                  const QIcon& icon);
    bool insertGroup(VNLGroup*& group, const QString& groupName, const QString& beforeGroupName, int index);
    bool insertGroup(VNLGroup*& group, const QString& groupName, const QString& beforeGroupName, int index,
                     const QIcon& icon);
    bool removeGroup(const QString& groupName);
    // Clears the caller's pointer.
    bool removeGroup(VNLGroup*& group);
    void clear();

private:
    enum class Placement
    {
        After,
        Before,
    };
    bool makeGroup(VNLGroup*& group, const QString& groupName, const QString& neighbour, int index,
                   Placement placement);

    QPointer<HarloRibbon::RibbonPage> m_page;
    bool m_owned;
    QList<VNLGroup*> m_groups;
    QMetaObject::Connection m_contextMenuForward;
};
