#pragma once

// The PDF engine behind VNLPdfCore: MuPDF with checked handles. Every function gives the neutral result
// of its operation for a null, closed or foreign handle.

#include <QLoggingCategory>

#include <cstdint>

Q_DECLARE_LOGGING_CATEGORY(lcPdfEngine)

struct VNLPdfRect;

namespace contrava::pdfengine {

// Codes of the last failed open on this thread.
enum ErrorCode : long
{
    ErrorSuccess = 0,
    ErrorUnknown = 1,
    ErrorFile = 2,
    ErrorFormat = 3,
    ErrorPassword = 4,
    ErrorSecurity = 5,
};

bool startEngine();
void freeEngineCaches();

// Documents and pages
void* loadMemDocument(const void* data, int size, const char* password);
void* loadDocument(const char* path, const char* password);
long lastError();
void closeDocument(void* document);
int pageCount(void* document);
unsigned long permissions(void* document);
int pageSizeByIndex(void* document, int index);
void* loadPage(void* document, int index);
void closePage(void* page);
double pageWidth(void* page);
double pageHeight(void* page);

// Bitmaps and rendering
void* createBitmap(int width, int height, int alpha);
void* createBitmapEx(int width, int height, int format, void* firstScan, int stride);
void fillBitmapRect(void* bitmap, int left, int top, int width, int height, unsigned color);
void* bitmapBuffer(void* bitmap);
int bitmapWidth(void* bitmap);
int bitmapHeight(void* bitmap);
int bitmapStride(void* bitmap);
void destroyBitmap(void* bitmap);
// The narrowest a stroke is drawn, in device pixels. A PDF stroke of width 0 is the thinnest line the device
// can draw; plans exported from CAD programs draw every line so, and the engine would draw it a fifth of a
// pixel wide, in light grey. One pixel is the width other PDF viewers give such a line, and the thinnest at
// which an anti-aliased line still covers half a pixel or more at every step wherever it falls (at worst its
// width is split between two pixels): clearly dark for the eye, sure ink for the comparison. Measured on
// strokes across, down and slanting at many places within the pixels (the thin-stroke render test): 0.9
// leaves steps at grey 138, 1 none above 123. Wider, every thin line is drawn heavier than the page has it,
// tables at Fit turn to blocks, and a picture of the page made by another renderer is marked along each line.
constexpr float MinStrokePixels = 1.0f;

// Render flag of ours beside the usual ones (1: annotations): the destination rectangle is whitened first,
// on the threads that draw it, instead of by the caller beforehand.
constexpr int RenderOnWhite = 0x40000000;
struct RenderWindow
{
    int destX, destY, destWidth, destHeight;
    int windowLeft, windowTop, windowWidth, windowHeight;
    int fullWidth, fullHeight, rotation, flags;
};
void renderPageBitmap(void* bitmap, void* page, const RenderWindow& window);

// Text
void* loadTextPage(void* page);
void closeTextPage(void* textPage);
int countChars(void* textPage);
int unicodeAt(void* textPage, int index);
int textRange(void* textPage, int start, int count, ushort* buffer);
void charBox(void* textPage, int index, double* left, double* right, double* bottom, double* top);
void* findStart(void* textPage, const ushort* pattern, int flags, int startIndex);
bool findNext(void* search);
int searchResultIndex(void* search);
int searchCount(void* search);
void findClose(void* search);

// Links, outline, destinations and actions
bool enumerateLinks(void* page, int* startPos, void** link);
bool linkRect(void* link, VNLPdfRect* rect);
void* linkDest(void* document, void* link);
void* linkAction(void* link);
void* bookmarkFirstChild(void* document, void* bookmark);
void* bookmarkNextSibling(void* document, void* bookmark);
unsigned bookmarkTitle(void* bookmark, void* buffer, unsigned long length);
void* bookmarkDest(void* document, void* bookmark);
void* bookmarkAction(void* bookmark);
unsigned actionType(void* action);
void* actionDest(void* document, void* action);
unsigned actionUriPath(void* document, void* action, void* buffer, unsigned long length);
unsigned destPageIndex(void* document, void* dest);

} // namespace contrava::pdfengine
