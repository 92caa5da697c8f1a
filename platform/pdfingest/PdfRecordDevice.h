#pragma once

#include "ContravaMuPDF.h"
#include "PdfPageRecords.h"

namespace contrava::pdfingest {

// What the device writes into while a page runs: the page's records and the reading options.
struct PdfRecordSink
{
    PdfPageRecords* records = nullptr;
    int32_t textMode = 2;
    bool importFill = true;
    bool failed = false; // a record could not be stored (out of memory)
};

// A MuPDF device that turns the page's drawing calls into records. Its callbacks never let an error
// or exception pass back into MuPDF.
fz_device* newRecordDevice(fz_context* ctx, PdfRecordSink* sink);

} // namespace contrava::pdfingest
