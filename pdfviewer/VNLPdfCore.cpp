/*
 * Gives callers a single object in front of the PDF engine: most calls pass their arguments
 * straight on and hand back the engine's result. Handles build on one another, a page from a
 * document, a text page from a page, a search from a text page, and each of these has its own
 * close call. Getting the instance starts the engine; the counted init and destroy calls then
 * decide when its caches are freed. One mutex guards the start flag and that count, and the
 * forwarding calls take no lock here. Form filling, device-context drawing and document building
 * do nothing or return null, false or -1.
 */
#include "VNLPdfCore.h"

#include "PdfEngine.h"

namespace engine = contrava::pdfengine;

// Set once while the instance is created; getInstance answers from its own static, not from this
// pointer.
VNLPdfCore* VNLPdfCore::m_pdfCoreInstance = nullptr;

VNLPdfCore::VNLPdfCore() = default;

VNLPdfCore* VNLPdfCore::getInstance()
{
    // A function-local static: created once, safely, whichever thread comes first.
    static VNLPdfCore* instance = [] {
        auto* core = new VNLPdfCore;
        // Runs inside the static's initialiser, so other threads wait here until the engine start
        // has been tried.
        core->init();
        m_pdfCoreInstance = core;
        return core;
    }();
    return instance;
}

// Starts the engine without counting as an acquisition, so initCount stays 0. If the start fails,
// the flag stays false and fPDFInitLibrary can try again.
void VNLPdfCore::init()
{
    std::lock_guard lock(m_initMutex);
    if (!m_engineStarted)
        m_engineStarted = engine::startEngine();
}

// ---- Documents ----

void* VNLPdfCore::fPDFLoadMemDocument(const void* data, int size, const QString& password)
{
    // The array must stay alive until the engine call returns, since constData points into it. A
    // null password arrives as an empty string, not as a null pointer.
    const QByteArray latin1 = password.toLatin1();
    return engine::loadMemDocument(data, size, latin1.constData());
}

// Unlike the in-memory variant, this one passes the password bytes on without converting them.
void* VNLPdfCore::fPDFLoadDocument(const char* path, const char* password)
{
    return engine::loadDocument(path, password);
}

long VNLPdfCore::fPDFGetLastError()
{
    return engine::lastError();
}

void VNLPdfCore::fPDFCloseDocument(void* document)
{
    engine::closeDocument(document);
}

int VNLPdfCore::fPDFGetPageCount(void* document)
{
    return engine::pageCount(document);
}

unsigned long VNLPdfCore::fPDFGetPermissions(void* document)
{
    return engine::permissions(document);
}

// The two doubles come in by value and are ignored, so no size travels back through them; the
// engine's int is the only result.
int VNLPdfCore::fPDFGetPageSizeByIndex(void* document, int index, double, double)
{
    return engine::pageSizeByIndex(document, index);
}

// ---- Form filling: not offered ----

void* VNLPdfCore::fPDFDOCInitFormFillEnvironment(void*, VNLPdfFormFillInfo)
{
    // Null tells the caller that there is no form environment.
    return nullptr;
}

// This and the form calls below ignore their arguments, so callers can keep their usual sequence
// even with a null environment.
void VNLPdfCore::fPDFSetFormFieldHighlightColor(void*, int, unsigned) {}
void VNLPdfCore::fPDFSetFormFieldHighlightAlpha(void*, unsigned char) {}
void VNLPdfCore::formDoDocumentJSAction(void*) {}
void VNLPdfCore::formDoDocumentOpenAction(void*) {}
void VNLPdfCore::fPDFDOCExitFormFillEnvironment(void*) {}
void VNLPdfCore::formDoDocumentAAction(void*, int) {}
void VNLPdfCore::formOnAfterLoadPage(void*, void*) {}
void VNLPdfCore::formDoPageAAction(void*, void*, int) {}
void VNLPdfCore::formOnBeforeClosePage(void*, void*) {}

// ---- Pages ----

void* VNLPdfCore::fPDFLoadPage(void* document, int index)
{
    return engine::loadPage(document, index);
}

void VNLPdfCore::fPDFClosePage(void* page)
{
    engine::closePage(page);
}

double VNLPdfCore::fPDFGetPageWidth(void* page)
{
    return engine::pageWidth(page);
}

double VNLPdfCore::fPDFGetPageHeight(void* page)
{
    return engine::pageHeight(page);
}

// ---- Rendering ----

// Drawing into a Windows device context has no counterpart here.
void VNLPdfCore::fPDFRenderPage(void*, void*, int, int, int, int, int, int) {}

void VNLPdfCore::fPDFRenderPageBitmap(void* bitmap, void* page, int destX, int destY, int destWidth,
                                      int destHeight, int windowLeft, int windowTop, int windowWidth,
                                      int windowHeight, int fullWidth, int fullHeight, int rotation,
                                      int flags)
{
    // The numbers fill the engine's struct by position. All twelve are ints, so a swapped pair
    // would still compile; keep the order in step with the struct.
    engine::renderPageBitmap(bitmap, page,
                             {destX, destY, destWidth, destHeight, windowLeft, windowTop, windowWidth,
                              windowHeight, fullWidth, fullHeight, rotation, flags});
}

void* VNLPdfCore::fPDFBitmapCreate(int width, int height, int alpha)
{
    return engine::createBitmap(width, height, alpha);
}

void* VNLPdfCore::fPDFBitmapCreateEx(int width, int height, int format, void* firstScan, int stride)
{
    return engine::createBitmapEx(width, height, format, firstScan, stride);
}

void VNLPdfCore::fPDFBitmapFillRect(void* bitmap, int left, int top, int width, int height, unsigned color)
{
    engine::fillBitmapRect(bitmap, left, top, width, height, color);
}

void* VNLPdfCore::fFPDFBitmapGetBuffer(void* bitmap)
{
    return engine::bitmapBuffer(bitmap);
}

int VNLPdfCore::fFPDFBitmapGetWidth(void* bitmap)
{
    return engine::bitmapWidth(bitmap);
}

int VNLPdfCore::fFPDFBitmapGetHeight(void* bitmap)
{
    return engine::bitmapHeight(bitmap);
}

int VNLPdfCore::fFPDFBitmapGetStride(void* bitmap)
{
    return engine::bitmapStride(bitmap);
}

// The result is always null, so a caller can assign it to its own handle variable and keep no
// stale value.
void* VNLPdfCore::fPDFBitmapDestroy(void* bitmap)
{
    engine::destroyBitmap(bitmap);
    return nullptr;
}

// Device mapping belongs to the device-context renderer, which is not offered.
void VNLPdfCore::fPDFPageToDevice(void*, int, int, int, int, int, double, double, int, int) {}

// ---- Text ----

void* VNLPdfCore::fPDFTextLoadPage(void* page)
{
    // The handle owns a copy of the page's text and must be given back through fPDFTextClosePage.
    // Only this step needs the document's lock; reading the text later does not.
    return engine::loadTextPage(page);
}

void VNLPdfCore::fPDFTextClosePage(void* textPage)
{
    engine::closeTextPage(textPage);
}

// Counts UTF-16 units, including the separators put between lines and blocks. A dead handle gives
// -1, so a loop from 0 up to the count simply does not run.
int VNLPdfCore::fPDFTextCountChars(void* textPage)
{
    return engine::countChars(textPage);
}

// Returns one UTF-16 unit, so a character above U+FFFF needs two calls. An index out of range
// gives 0 and a dead handle -1.
int VNLPdfCore::fPDFTextGetUnicode(void* textPage, int index)
{
    return engine::unicodeAt(textPage, index);
}

// Asking for 5 units can write 6 with the closing zero and then returns 6; a result of 1 means
// empty text.
int VNLPdfCore::fPDFTextGetText(void* textPage, int start, int count, ushort* buffer)
{
    return engine::textRange(textPage, start, count, buffer);
}

void VNLPdfCore::fPDFTextGetCharBox(void* textPage, int index, double* left, double* right, double* bottom,
                                    double* top)
{
    engine::charBox(textPage, index, left, right, bottom, top);
}

// Flags add up: 1 matches case, 2 whole words, 3 both. The new search stands before its first
// match, so fPDFTextFindNext has to come before the result is read.
void* VNLPdfCore::fPDFTextFindStart(void* textPage, const ushort* what, int flags, int startIndex)
{
    return engine::findStart(textPage, what, flags, startIndex);
}

// Meaningful once fPDFTextFindNext has returned true; the index counts units and suits
// fPDFTextGetText and fPDFTextGetCharBox directly.
int VNLPdfCore::fPDFTextGetSchResultIndex(void* search)
{
    return engine::searchResultIndex(search);
}

// With the index this gives the range of the match: for "cat" found at 5 the count is 3, covering
// units 5 to 7.
int VNLPdfCore::fPDFTextGetSchCount(void* search)
{
    return engine::searchCount(search);
}

// Moves to the next match and overwrites the last one, so index and count must be read before
// calling it again.
bool VNLPdfCore::fPDFTextFindNext(void* search)
{
    return engine::findNext(search);
}

// Each search needs its own close; closing the text page does not end it, and the search keeps the
// text in memory until then.
void VNLPdfCore::fPDFTextFindClose(void* search)
{
    engine::findClose(search);
}

// ---- Links, outline, destinations, actions ----

bool VNLPdfCore::fPDFLinkEnumerate(void* page, int* startPos, void** link)
{
    return engine::enumerateLinks(page, startPos, link);
}

void* VNLPdfCore::fPDFLinkGetDest(void* document, void* link)
{
    return engine::linkDest(document, link);
}

unsigned VNLPdfCore::fPDFDestGetPageIndex(void* document, void* dest)
{
    return engine::destPageIndex(document, dest);
}

bool VNLPdfCore::fPDFLinkGetAnnotRect(void* link, VNLPdfRect* rect)
{
    return engine::linkRect(link, rect);
}

void* VNLPdfCore::fPDFLinkGetAction(void* link)
{
    return engine::linkAction(link);
}

unsigned VNLPdfCore::fPDFActionGetURIPath(void* document, void* action, void* buffer, unsigned long length)
{
    return engine::actionUriPath(document, action, buffer, length);
}

void* VNLPdfCore::fPDFBookmarkGetFirstChild(void* document, void* bookmark)
{
    return engine::bookmarkFirstChild(document, bookmark);
}

void* VNLPdfCore::fPDFBookmarkGetNextSibling(void* document, void* bookmark)
{
    return engine::bookmarkNextSibling(document, bookmark);
}

unsigned VNLPdfCore::fPDFBookmarkGetTitle(void* bookmark, void* buffer, unsigned long length)
{
    return engine::bookmarkTitle(bookmark, buffer, length);
}

void* VNLPdfCore::fPDFBookmarkGetAction(void* bookmark)
{
    return engine::bookmarkAction(bookmark);
}

void* VNLPdfCore::fPDFBookmarkGetDest(void* document, void* bookmark)
{
    return engine::bookmarkDest(document, bookmark);
}

unsigned VNLPdfCore::fPDFActionGetType(void* action)
{
    return engine::actionType(action);
}

void* VNLPdfCore::fPDFActionGetDest(void* document, void* action)
{
    return engine::actionDest(document, action);
}

// ---- Engine start and stop ----

void VNLPdfCore::fPDFInitLibrary(void*)
{
    // Start flag and count change under one lock, so two threads cannot both start the engine.
    std::lock_guard lock(m_initMutex);
    if (m_initCount == 0 && !m_engineStarted)
        m_engineStarted = engine::startEngine();
    // Rises even when the start failed, so each call still has to be paired with
    // fPDFDestroyLibrary.
    ++m_initCount;
}

void VNLPdfCore::fPDFDestroyLibrary()
{
    std::lock_guard lock(m_initMutex);
    // A release without an acquisition changes nothing; the last release frees only the engine's caches,
    // so documents still open keep working.
    if (m_initCount <= 0)
        return;
    // Two inits and two destroys take the count 1, 2, 1, 0, and the caches go at the last step.
    // The start flag stays set, so a later init only counts.
    if (--m_initCount == 0)
        engine::freeEngineCaches();
}

// Tells only the counted acquisitions: after getInstance alone the engine may be running while
// this is still 0.
int VNLPdfCore::initCount() const
{
    std::lock_guard lock(m_initMutex);
    return m_initCount;
}

// ---- Building documents: not offered ----

void* VNLPdfCore::fPDFCreateNewDocument()
{
    return nullptr;
}

void* VNLPdfCore::fPDFPageNew(void*, int, double, double)
{
    return nullptr;
}

void* VNLPdfCore::fPDFPageObjNewImgeObj(void*)
{
    return nullptr;
}

bool VNLPdfCore::fPDFImageObjLoadJpegFile(void**, int, void*, void*)
{
    return false;
}

void VNLPdfCore::fPDFPageInsertObject(void*, void*) {}

bool VNLPdfCore::fPDFSaveAsCopy(void*, void*, long)
{
    // False means that nothing was written.
    return false;
}

int VNLPdfCore::fPDFPageCountObject(void*)
{
    // -1 sets the refusal apart from a page with 0 objects, and a loop up to this count does not
    // run.
    return -1;
}

void* VNLPdfCore::fPDFPageGetObject(void*, int)
{
    return nullptr;
}
