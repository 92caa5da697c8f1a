/*
 * Passes each call straight to the matching function of the PDF reader library, with arguments and
 * results unchanged. It keeps no state and checks nothing, so handles, counts and error values
 * mean exactly what the library says they mean.
 */
#include "io/GPdfIngestLibrary.h"

GPdfIngestLibrary::~GPdfIngestLibrary() = default;

GPdfIngestLibrary* GPdfIngestLibrary::real()
{
    // Built on the first call and kept until the program ends; callers share it and must not
    // delete it.
    static GPdfIngestLibrary instance;
    return &instance;
}

int32_t GPdfIngestLibrary::openDocument(const PdfWChar* path)
{
    return PDF_OpenDocument(path);
}

void GPdfIngestLibrary::closeDocument(int32_t document)
{
    PDF_CloseDocument(document);
}

int32_t GPdfIngestLibrary::countPage(int32_t document)
{
    return PDF_CountPage(document);
}

void GPdfIngestLibrary::setTextMode(int32_t mode)
{
    PDF_SetTextMode(mode);
}

void GPdfIngestLibrary::setImportFill(int32_t importFill)
{
    PDF_SetImportFill(importFill);
}

int32_t GPdfIngestLibrary::loadPage(int32_t document, int32_t pageIndex)
{
    return PDF_LoadPage(document, pageIndex);
}

void GPdfIngestLibrary::unLoadPage(int32_t page)
{
    PDF_UnLoadPage(page);
}

int32_t GPdfIngestLibrary::getPageCadInfo(int32_t document, int32_t page, char* buffer)
{
    return PDF_GetPageCadInfo(document, page, buffer);
}

int32_t GPdfIngestLibrary::countEntity(int32_t page)
{
    return PDF_CountEntity(page);
}

int32_t GPdfIngestLibrary::countLayer(int32_t page)
{
    return PDF_CountLayer(page);
}

const PdfWChar* GPdfIngestLibrary::getLayerName(int32_t page, int32_t index)
{
    // The library's own pointer is passed on without a copy, so a caller that needs the name for
    // longer should copy it.
    return PDF_GetLayerName(page, index);
}

int32_t GPdfIngestLibrary::enumEntity(int32_t page, PdfEntityCallback callback, void* userData)
{
    return PDF_EnumEntity(page, callback, userData);
}
