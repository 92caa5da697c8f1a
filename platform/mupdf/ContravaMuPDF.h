#pragma once

// The one way our code reaches MuPDF. MuPDF itself lives (statically linked, whole) in the ContravaMuPDF
// shared object; include this header instead of <mupdf/...> so every user sees the same version.
//
// Rules for callers:
// - Take the context of the calling thread with threadContext(); never share one context between threads.
// - One MuPDF document is used by one thread at a time (callers keep a mutex per document).
// - fz_try/fz_catch are setjmp/longjmp: keep C++ objects with destructors out of the frames between them
//   (put the MuPDF calls in a small function of plain values), and let no C++ exception escape into MuPDF.

#include "ContravaMuPDFExport.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#if FZ_VERSION_MAJOR != 1 || FZ_VERSION_MINOR < 21
#error "Contrava needs MuPDF 1.21 or a later 1.x"
#endif

namespace contrava::mupdf {

// The MuPDF version the object was built with (FZ_VERSION).
CONTRAVAMUPDF_EXPORT const char* version();

// The context of the calling thread: a clone of the process's base context (shared store, locks and
// fonts), made on first use and dropped when the thread ends. Null only when MuPDF cannot allocate.
CONTRAVAMUPDF_EXPORT fz_context* threadContext();

// Frees what MuPDF keeps in its shared store (decoded images, fonts, glyphs). Open documents keep what
// they hold; only cached, re-creatable data goes.
CONTRAVAMUPDF_EXPORT void emptyCaches();

} // namespace contrava::mupdf
