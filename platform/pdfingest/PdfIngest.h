#pragma once

// PdfIngest: reads the vector content of PDF pages as flat records (paths, texts, clips) for the drawing
// import. Plain C calls with int32 handles; strings are zero-terminated UTF-16.
//
// A page is run once, when it is loaded, into a record list; PDF_EnumEntity hands the records out later,
// so the caller's callback never runs inside MuPDF. Coordinates are PDF user space, y up.

#include "PdfCadInfoKey.h"
#include "PdfIngestExport.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef char16_t PdfWChar;

enum PdfEntityType
{
    PDF_ENTITY_PATH = 1,
    PDF_ENTITY_IMAGE = 2,
    PDF_ENTITY_TEXT = 3,
    PDF_ENTITY_BEGIN_CLIP = 4,
    PDF_ENTITY_END_CLIP = 5
};
enum PdfPaint
{
    PDF_PAINT_STROKE = 1,
    PDF_PAINT_FILL = 2
};
enum PdfPieceKind
{
    PDF_PIECE_STRAIGHT = 0,
    PDF_PIECE_CURVE = 1
};

// One piece of a subpath: a polyline (kind 0) or cubic Bézier groups of four points each (kind 1).
typedef struct PdfPathPiece
{
    int32_t kind;
    float* points; // x, y pairs
    int32_t pointCount;
    int32_t closed;
    int32_t continues;
} PdfPathPiece;

typedef struct PdfPathData
{
    PdfPathPiece** pieces;
    int32_t pieceCount;
} PdfPathData;

typedef struct PdfTextData
{
    const PdfWChar* text;
    float x;
    float y;
    float height;
    float angle; // radians
} PdfTextData;

typedef struct PdfEntity
{
    int32_t type;
    int32_t paint;
    void* data;     // PdfPathData (types 1 and 4), PdfTextData (type 3) or null
    uint32_t color; // 0x00BBGGRR
    const PdfWChar* layerName;
} PdfEntity;

typedef bool (*PdfEntityCallback)(const PdfEntity* entity, void* userData);


PDFINGEST_EXPORT int32_t PDF_OpenDocument(const PdfWChar* path);
PDFINGEST_EXPORT void PDF_CloseDocument(int32_t document);
PDFINGEST_EXPORT int32_t PDF_CountPage(int32_t document);
PDFINGEST_EXPORT void PDF_SetTextMode(int32_t mode);
PDFINGEST_EXPORT void PDF_SetImportFill(int32_t importFill);
PDFINGEST_EXPORT int32_t PDF_LoadPage(int32_t document, int32_t pageIndex);
PDFINGEST_EXPORT void PDF_UnLoadPage(int32_t page);
// With a null buffer: the byte length of the page's CAD information (0 when there is none); with a buffer
// of that length: fills it (no terminator) and returns the length.
PDFINGEST_EXPORT int32_t PDF_GetPageCadInfo(int32_t document, int32_t page, char* buffer);
PDFINGEST_EXPORT int32_t PDF_CountEntity(int32_t page);
PDFINGEST_EXPORT int32_t PDF_CountLayer(int32_t page);
// Owned by the library, valid until the page is unloaded; null for a bad page or index.
PDFINGEST_EXPORT const PdfWChar* PDF_GetLayerName(int32_t page, int32_t index);
// Calls the callback once per record in content order; stops early when it returns false. Returns the
// number of records handed out, -1 for a bad page.
PDFINGEST_EXPORT int32_t PDF_EnumEntity(int32_t page, PdfEntityCallback callback, void* userData);

#ifdef __cplusplus
}
#endif
