#pragma once

// PdfForge: writes vector PDF documents (paths, texts, JPEG images, page CAD information and document
// information) for the drawing export. Plain C calls with int32 handles (0 is never a handle); strings
// are zero-terminated UTF-16 unless said otherwise; coordinates are PDF user space (points, y up).
//
// Objects are collected per page and the document is made when it is saved, in memory, then written in
// one step: a failed save leaves an existing file as it was. Handles of one document may be used from
// one thread at a time; separate documents may be written side by side.

#include "PdfCadInfoKey.h"
#include "PdfForgeExport.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef char16_t PdfWChar;

// How a path is painted (PDF_SetFillStroke); a path never given a mode is stroked.
enum PdfForgePaint
{
    PDF_FORGE_FILL = 0,
    PDF_FORGE_FILL_STROKE = 1,
    PDF_FORGE_STROKE = 2
};

// ---- documents and pages ----
PDFFORGE_EXPORT int32_t PDF_CreateDocument(void);
// Frees a document with its pages and objects; their handles become invalid.
PDFFORGE_EXPORT void PDF_ReleaseDocument(int32_t document);
// Appends a page of the given size (points); 0 for a bad document or size.
PDFFORGE_EXPORT int32_t PDF_AddPage(int32_t document, float width, float height);
// The page's CAD information (stored as 8-bit text under /PieceInfo/PDF_CAD_INFO_KEY/Private).
PDFFORGE_EXPORT int32_t PDF_SetCADInfo(int32_t page, const PdfWChar* info);
// One entry of the document information dictionary (key: 8-bit name, e.g. "Title"); an entry set again
// is replaced.
PDFFORGE_EXPORT int32_t PDF_SetDocumentInfo(int32_t document, const char* key, const PdfWChar* value);
// Writes the document; non-zero when the file was written. On failure the reason goes to the log and an
// existing file of that name is left as it was.
PDFFORGE_EXPORT int32_t PDF_SaveDocument(int32_t document, const PdfWChar* path);

// ---- paths ----
// A new path of the page; name: its layer, an optional content group of that name (empty: none).
PDFFORGE_EXPORT int32_t PDF_NewPath(int32_t page, const PdfWChar* name);
PDFFORGE_EXPORT int32_t PDF_MoveTo(int32_t path, float x, float y);
PDFFORGE_EXPORT int32_t PDF_LineTo(int32_t path, float x, float y);
PDFFORGE_EXPORT int32_t PDF_BezierTo(int32_t path, float x1, float y1, float x2, float y2, float x3,
                                     float y3);
// Closes the current subpath, first drawing a line to (x, y) when the subpath did not start there.
PDFFORGE_EXPORT int32_t PDF_ClosePath(int32_t path, float x, float y);
PDFFORGE_EXPORT int32_t PDF_SetFillStroke(int32_t path, int32_t mode);
// Stroke and fill colour of a path, fill colour of a text; each component 0..255.
PDFFORGE_EXPORT int32_t PDF_SetColor(int32_t object, int32_t red, int32_t green, int32_t blue);
// Dash lengths in points; a count of 0, or lengths that are all zero, make the line solid.
PDFFORGE_EXPORT int32_t PDF_SetDashArray(int32_t path, int32_t count, const float* values);
PDFFORGE_EXPORT int32_t PDF_SetLineWidth(int32_t path, float width);
// Puts a path, text or loaded image on the page (once; later calls for the same object do nothing).
PDFFORGE_EXPORT int32_t PDF_Insert2Page(int32_t page, int32_t object);

// ---- texts ----
PDFFORGE_EXPORT int32_t PDF_NewText(int32_t page, const PdfWChar* name);
// font: a base-14 name ("Helvetica", "Times-Roman", ...) or a CJK name (any name holding a character
// above U+00FF, or "SimSun"), which selects the built-in CJK font; any other name gives Helvetica. size:
// points. flags: reserved, 0.
PDFFORGE_EXPORT int32_t PDF_SetFont(int32_t document, int32_t text, const PdfWChar* font, float size,
                                    int32_t flags);
// The text matrix of a text, or the image matrix (unit square to page) of an image.
PDFFORGE_EXPORT int32_t PDF_SetMatrix(int32_t object, float a, float b, float c, float d, float e, float f);
PDFFORGE_EXPORT int32_t PDF_SetText(int32_t document, int32_t text, const PdfWChar* string);

// ---- images ----
PDFFORGE_EXPORT int32_t PDF_NewImage(int32_t document);
// Reads a JPEG file into the image (kept compressed). On failure (missing, unreadable or not a JPEG) the
// reason goes to the log, the result is 0 and the document will not save.
PDFFORGE_EXPORT int32_t PDF_LoadJpegFile(int32_t page, int32_t image, const PdfWChar* path);

#ifdef __cplusplus
}
#endif
