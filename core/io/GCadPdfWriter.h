#pragma once

#include "HarlLibExport.h"

#include "WQCADImporter.h"

// The PDF writer that the CAD importer's PDF export hands its work to: it reads the layout through the
// same record conversion as the import into a temporary model and writes that model as a PDF.
class HARLLIB_EXPORT GCadPdfWriter
{
public:
    // Installs the writer with the CAD importer; once per process, safe from any thread.
    static void install();
    // The writer itself (WQDXFPdfWriterProc): 0 when the file was written, a negative error otherwise.
    static int32_t write(int32_t handle, const WQChar* pdfPath, const WQChar* layoutName, void* userData);
};
