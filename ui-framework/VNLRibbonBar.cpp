/*
 * Holds back page layout by a nested update count. Only the outermost beginUpdate and endUpdate
 * reach the pages, so each page carries one hold however deep the nesting is.
 */
#include "VNLRibbonBar.h"

#include "RibbonPage.h"

using HarloRibbon::RibbonPage;

VNLRibbonBar::VNLRibbonBar(QWidget* parent) : HarloRibbon::RibbonBar(parent), m_updateCount(new QAtomicInt(0))
{
}

VNLRibbonBar::~VNLRibbonBar()
{
    delete m_updateCount;
}

int VNLRibbonBar::beginUpdate()
{
    if (m_updateCount->loadAcquire() == 0) {
        for (int i = 0; i < getPageCount(); ++i)
            getPage(i)->beginUpdate();
    }
    return m_updateCount->fetchAndAddOrdered(1);
}

void VNLRibbonBar::endUpdate()
{
    if (m_updateCount->loadAcquire() <= 0)
        return;
    // fetchAndAddOrdered returns the old value: after two beginUpdate calls the first endUpdate
    // gets 2 and leaves, the second gets 1 and releases the pages.
    if (m_updateCount->fetchAndAddOrdered(-1) != 1)
        return;
    for (int i = 0; i < getPageCount(); ++i)
        getPage(i)->endUpdate();
}

bool VNLRibbonBar::isUpdating() const
{
    return m_updateCount->loadAcquire() > 0;
}

RibbonPage* VNLRibbonBar::insertPage(int index, const QString& text)
{
    RibbonPage* page = HarloRibbon::RibbonBar::insertPage(index, text);
    // One hold is enough at any depth, since the last endUpdate releases each page once.
    if (page && isUpdating())
        page->beginUpdate();
    return page;
}

void VNLRibbonBar::insertPage(int index, RibbonPage* page)
{
    // A page already on the bar is not inserted again, so it must not be held twice either.
    const bool isNew = page && pageIndex(page) < 0;
    HarloRibbon::RibbonBar::insertPage(index, page);
    if (isNew && pageIndex(page) >= 0 && isUpdating())
        page->beginUpdate();
}

void VNLRibbonBar::detachPage(int index)
{
    if (isUpdating()) {
        // Released while the index still finds it; endUpdate no longer reaches a detached page.
        if (RibbonPage* page = getPage(index))
            page->endUpdate();
    }
    HarloRibbon::RibbonBar::detachPage(index);
}
