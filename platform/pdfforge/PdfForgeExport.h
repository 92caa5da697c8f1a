/*
 * Exports the interface's symbols when the library itself is built.
 */
#pragma once

#if defined(PDFFORGE_BUILD)
#define PDFFORGE_EXPORT __attribute__((visibility("default")))
#else
#define PDFFORGE_EXPORT
#endif
