#pragma once

#include "HarlLibExport.h"

#include "PdfIngest.h"

// The calls into the PDF reader library that the page import makes, one virtual method per library call.
// The default forwards to the library; tests put a recording fake in its place.
class HARLLIB_EXPORT GPdfIngestLibrary
{
public:
    GPdfIngestLibrary() = default;
    virtual ~GPdfIngestLibrary();
    GPdfIngestLibrary(const GPdfIngestLibrary&) = delete;
    GPdfIngestLibrary& operator=(const GPdfIngestLibrary&) = delete;

    // The process-wide instance that calls the library itself.
    static GPdfIngestLibrary* real();

    virtual int32_t openDocument(const PdfWChar* path);
    virtual void closeDocument(int32_t document);
    virtual int32_t countPage(int32_t document);
    virtual void setTextMode(int32_t mode);
    virtual void setImportFill(int32_t importFill);
    virtual int32_t loadPage(int32_t document, int32_t pageIndex);
    virtual void unLoadPage(int32_t page);
    virtual int32_t getPageCadInfo(int32_t document, int32_t page, char* buffer);
    virtual int32_t countEntity(int32_t page);
    virtual int32_t countLayer(int32_t page);
    virtual const PdfWChar* getLayerName(int32_t page, int32_t index);
    virtual int32_t enumEntity(int32_t page, PdfEntityCallback callback, void* userData);
};
