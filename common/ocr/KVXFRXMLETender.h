#pragma once

#include "KVXCommonExport.h"
#include "KVXFRXMLTypes.h"

#include <QList>

// An OCR result document: its pages in order. Deleting it deletes the whole tree.
class KVXCOMMON_EXPORT KVXFRXMLETender
{
public:
    KVXFRXMLETender();
    ~KVXFRXMLETender();
    KVXFRXMLETender(const KVXFRXMLETender&) = delete;
    KVXFRXMLETender& operator=(const KVXFRXMLETender&) = delete;

    int count() const { return m_pages.count(); }
    // Null for an index outside the document.
    KVXFRXMLPage* pages(int index) const;
    KVXFRXMLPage* newPage();

private:
    QList<KVXFRXMLPage*> m_pages;
};
