/*
 * Owns the pages of a document; newPage creates each with this object as parent and appends it, so
 * indexes follow creation order.
 */
#include "KVXFRXMLETender.h"

#include "KVXFRXMLPage.h"

KVXFRXMLETender::KVXFRXMLETender() = default;

KVXFRXMLETender::~KVXFRXMLETender()
{
    qDeleteAll(m_pages);
}

KVXFRXMLPage* KVXFRXMLETender::pages(int index) const
{
    return index >= 0 && index < m_pages.count() ? m_pages.at(index) : nullptr;
}

KVXFRXMLPage* KVXFRXMLETender::newPage()
{
    auto* page = new KVXFRXMLPage(this);
    m_pages.append(page);
    return page;
}
