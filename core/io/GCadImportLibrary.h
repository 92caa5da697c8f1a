#pragma once

#include "HarlLibExport.h"

#include "WQCADImporter.h"

// The calls into the CAD importer library that the drawing import makes, one virtual method per library
// call. The default forwards to the library; tests put a recording fake in its place.
class HARLLIB_EXPORT GCadImportLibrary
{
public:
    GCadImportLibrary() = default;
    virtual ~GCadImportLibrary();
    GCadImportLibrary(const GCadImportLibrary&) = delete;
    GCadImportLibrary& operator=(const GCadImportLibrary&) = delete;

    // The process-wide instance that calls the library itself.
    static GCadImportLibrary* real();

    virtual int32_t initTeigha();
    virtual void unInitTeigha();
    virtual void setImportHatch(int32_t enable);
    virtual int32_t open(const WQChar* fileName, WQDXFProgressProc progress);
    virtual int32_t close(int32_t handle);
    virtual int32_t enumLayouts(int32_t handle, WQDXFLayoutProc proc, void* userData);
    virtual int32_t layer(int32_t handle, WQDXFRecord* buffer, WQDXFEntityProc proc, void* userData);
    virtual int32_t initProtocolExtensions();
    virtual void unInitProtocolExtensions();
    virtual int32_t enumerate(int32_t handle, int32_t flags, WQDXFRecord* buffer, WQDXFEntityProc proc,
                              void* userData, const WQChar* layoutName, int32_t filterCount,
                              const int32_t* filter);
    // 1 when the drawing shows its line weights, 0 when not, negative on error.
    virtual int32_t lineWeightDisplay(int32_t handle);
    virtual int32_t exportPdf(int32_t handle, const WQChar* pdfPath, const WQChar* layoutName,
                              int32_t reserved1, int32_t reserved2);
    // Why the last call of the calling thread failed (UTF-8), empty when none did.
    virtual const char* lastError();
};
