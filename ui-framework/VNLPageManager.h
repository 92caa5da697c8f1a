#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class QAction;
class VNLPage;
namespace HarloRibbon {
class RibbonBar;
class RibbonPage;
} // namespace HarloRibbon

// The page records of one ribbon bar, found by title.
class VNLPageManager
{
public:
    explicit VNLPageManager(HarloRibbon::RibbonBar* ribbonBar);
    ~VNLPageManager();
    VNLPageManager(const VNLPageManager&) = delete;
    VNLPageManager& operator=(const VNLPageManager&) = delete;

    VNLPage* findPage(const QString& title) const;
    // The record that wraps this kit page, or null.
    VNLPage* findPage(const HarloRibbon::RibbonPage* page) const;
    const QList<VNLPage*>& pages() const { return m_pages; }
    // True when a record was made; an existing record comes back in page with false.
    bool addPage(const QString& title, const QString& afterTitle, VNLPage*& page);
    bool insertPage(const QString& title, int index, VNLPage*& page);
    bool removePage(const QString& title);
    bool removePage(VNLPage* page);
    bool addSeparator(const QString& name);
    void clear();

private:
    // An existing record for the title, exactly or through the kit page it would adopt.
    bool findExisting(const QString& title, VNLPage*& page, HarloRibbon::RibbonPage*& kitPage) const;

    QPointer<HarloRibbon::RibbonBar> m_ribbonBar;
    QList<VNLPage*> m_pages;
    QList<QPointer<QAction>> m_separators;
};
