/*
 * Passes the virtual library calls straight to the C functions of the CAD importer, with arguments
 * and results unchanged. The class keeps no state of its own, so the handle from open() has to be
 * carried by the caller into the later calls and finally into close(). Error codes are neither
 * checked nor turned into exceptions here; that is up to the caller.
 */
#include "io/GCadImportLibrary.h"

GCadImportLibrary::~GCadImportLibrary() = default;

GCadImportLibrary* GCadImportLibrary::real()
{
    // Built on the first call, which C++ makes safe between threads. The pointer stays owned here
    // and must not be deleted.
    static GCadImportLibrary s_library;
    return &s_library;
}

int32_t GCadImportLibrary::initTeigha()
{
    return ::WQInitTeigha();
}

void GCadImportLibrary::unInitTeigha()
{
    ::WQUnInitTeigha();
}

void GCadImportLibrary::setImportHatch(int32_t enable)
{
    ::WQDXFSetImportHatch(enable);
}

int32_t GCadImportLibrary::open(const WQChar* fileName, WQDXFProgressProc progress)
{
    return ::WQDXFOpen(fileName, progress);
}

int32_t GCadImportLibrary::close(int32_t handle)
{
    return ::WQDXFClose(handle);
}

int32_t GCadImportLibrary::enumLayouts(int32_t handle, WQDXFLayoutProc proc, void* userData)
{
    return ::WQDXFEnumLayouts(handle, proc, userData);
}

int32_t GCadImportLibrary::layer(int32_t handle, WQDXFRecord* buffer, WQDXFEntityProc proc, void* userData)
{
    return ::WQDXFLayer(handle, buffer, proc, userData);
}

int32_t GCadImportLibrary::initProtocolExtensions()
{
    return ::WQInitProtocolExtensions();
}

void GCadImportLibrary::unInitProtocolExtensions()
{
    ::WQUnInitProtocolExtensions();
}

int32_t GCadImportLibrary::enumerate(int32_t handle, int32_t flags, WQDXFRecord* buffer, WQDXFEntityProc proc,
                                     void* userData, const WQChar* layoutName, int32_t filterCount,
                                     const int32_t* filter)
{
    // GCadLayoutReader passes a count of 0 with a null filter for model space, and 100 entries for
    // other layouts.
    return ::WQDXFEnum(handle, flags, buffer, proc, userData, layoutName, filterCount, filter);
}

int32_t GCadImportLibrary::lineWeightDisplay(int32_t handle)
{
    return ::WQDXFLineWeightDisplay(handle);
}

int32_t GCadImportLibrary::exportPdf(int32_t handle, const WQChar* pdfPath, const WQChar* layoutName,
                                     int32_t reserved1, int32_t reserved2)
{
    return ::WQDXFExportPdf(handle, pdfPath, layoutName, reserved1, reserved2);
}

const char* GCadImportLibrary::lastError()
{
    return WQDXFLastError();
}
