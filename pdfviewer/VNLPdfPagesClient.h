#pragma once

#include "KVXPdfViewerExport.h"

#include <QPixmap>

#include <map>

// The pixmaps of the continuous layout by page index.
class KVXPDFVIEWER_EXPORT VNLPdfPagesClient
{
public:
    std::map<int, QPixmap>& pages() { return m_pages; }
    const std::map<int, QPixmap>& pages() const { return m_pages; }
    void clear() { m_pages.clear(); }

private:
    std::map<int, QPixmap> m_pages;
};
