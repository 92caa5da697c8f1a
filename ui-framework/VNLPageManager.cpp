/*
 * Keeps the page records of a ribbon bar and adds, finds and removes pages by title. Both ways of
 * adding ask findExisting first, then adopt the kit page it found or have the bar create one; the
 * owned flag passed to the record decides whether the kit page dies with it. Without a bar nothing
 * can be added, but records can still be found and removed.
 */
#include "VNLPageManager.h"

#include "VNLPage.h"
#include "VNLRibbonBarBuilder.h"

#include "RibbonBar.h"
#include "RibbonPage.h"

#include <QAction>

using HarloRibbon::RibbonBar;
using HarloRibbon::RibbonPage;

VNLPageManager::VNLPageManager(RibbonBar* ribbonBar) : m_ribbonBar(ribbonBar) {}

VNLPageManager::~VNLPageManager()
{
    clear();
}

VNLPage* VNLPageManager::findPage(const QString& title) const
{
    if (title.isEmpty())
        return nullptr;
    for (VNLPage* page : m_pages)
        if (page->page() && page->title() == title)
            return page;
    return nullptr;
}

VNLPage* VNLPageManager::findPage(const RibbonPage* kitPage) const
{
    for (VNLPage* page : m_pages)
        if (kitPage && page->page() == kitPage)
            return page;
    return nullptr;
}

bool VNLPageManager::findExisting(const QString& title, VNLPage*& page, RibbonPage*& kitPage) const
{
    kitPage = nullptr;
    page = findPage(title);
    if (page)
        return true;
    // A kit page whose title differs only in case is adopted; when a record wraps it already, that record
    // is the answer, so that one kit page never has two records.
    if (m_ribbonBar && findRibbonPage(m_ribbonBar, title, kitPage, nullptr))
        page = findPage(kitPage);
    return page != nullptr;
}

bool VNLPageManager::addPage(const QString& title, const QString& afterTitle, VNLPage*& page)
{
    page = nullptr;
    if (title.isEmpty() || !m_ribbonBar)
        return false;
    RibbonPage* kitPage = nullptr;
    if (findExisting(title, page, kitPage))
        return false;
    // No kit page was found, so the one created below belongs to the record. An adopted page keeps
    // its place, and afterTitle has no effect on it.
    const bool owned = kitPage == nullptr;
    if (owned) {
        RibbonPage* after = nullptr;
        // The search runs over the bar's kit pages, with or without a record. A match at index 1
        // puts the new page at 2; without one it goes to the end.
        for (int i = 0; i < m_ribbonBar->getPageCount() && !after; ++i)
            if (!afterTitle.isEmpty() && m_ribbonBar->getPage(i)->title() == afterTitle)
                after = m_ribbonBar->getPage(i);
        kitPage = after ? m_ribbonBar->insertPage(m_ribbonBar->pageIndex(after) + 1, title)
                        : m_ribbonBar->addPage(title);
    }
    page = new VNLPage(kitPage, owned);
    m_pages.append(page);
    return true;
}

bool VNLPageManager::insertPage(const QString& title, int index, VNLPage*& page)
{
    page = nullptr;
    if (title.isEmpty() || !m_ribbonBar)
        return false;
    RibbonPage* kitPage = nullptr;
    if (findExisting(title, page, kitPage))
        return false;
    const bool owned = kitPage == nullptr;
    // The index counts only for a page created here.
    if (owned)
        kitPage = m_ribbonBar->insertPage(index, title);
    page = new VNLPage(kitPage, owned);
    m_pages.append(page);
    return true;
}

bool VNLPageManager::removePage(const QString& title)
{
    return removePage(findPage(title));
}

bool VNLPageManager::removePage(VNLPage* page)
{
    // A record that is not in this list is refused and not deleted.
    if (!page || !m_pages.removeOne(page))
        return false;
    delete page;
    return true;
}

bool VNLPageManager::addSeparator(const QString& name)
{
    QAction* separator = m_ribbonBar ? m_ribbonBar->addSeparator() : nullptr;
    if (!separator)
        return false;
    separator->setProperty("VNLPAGEMANGER_SEPARATOR", name);
    m_separators.append(separator);
    return true;
}

void VNLPageManager::clear()
{
    // The bar stays silent while its pages go and then gets back its earlier state, so a block set
    // by the caller survives.
    const bool blocked = m_ribbonBar ? m_ribbonBar->blockSignals(true) : false;
    const QList<VNLPage*> pages = std::move(m_pages);
    m_pages.clear();
    qDeleteAll(pages);
    const QList<QPointer<QAction>> separators = std::move(m_separators);
    m_separators.clear();
    // The guard is null for a separator that died earlier, and deleting null does nothing.
    for (const QPointer<QAction>& separator : separators)
        delete separator.data();
    if (m_ribbonBar)
        m_ribbonBar->blockSignals(blocked);
}
