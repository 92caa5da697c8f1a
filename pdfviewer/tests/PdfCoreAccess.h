#pragma once
// The reader core and an open page, as the PDF reader tests reach them.

#include "VNLPdfCore.h"
#include "VNLPdfDocument.h"
#include "VNLPdfPage.h"

inline VNLPdfCore* core()
{
    return VNLPdfCore::getInstance();
}

// A document and one of its pages, closed in the order the core expects.
struct OpenPage
{
    VNLPdfDocument doc;
    VNLPdfPage page;
    ~OpenPage()
    {
        VNLPdfCore::getInstance()->fPDFClosePage(page.handle());
        page.clear();
        doc.clear();
    }
};
