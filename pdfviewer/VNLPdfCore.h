/*
 * Declares the single shared object that VNLPdfDocument and VNLPdfPage call to open, measure, draw
 * and read PDFs. Handles form a chain: a load call gives a document, the document gives pages, and
 * a page gives text, links and drawings. Documents, pages, text pages, searches and bitmaps each
 * have a release call of their own. Failure comes back as a value, such as null or false, which
 * those callers test before going on.
 */
#pragma once

#include "KVXPdfViewerExport.h"
#include "VNLPdfFormFillInfo.h"
#include "VNLPdfRect.h"

#include <QString>

#include <mutex>

// The one gate to the PDF engine. Engine objects pass through as untyped handles; every operation checks
// its handles and gives a fixed neutral result for a null, closed or foreign one. Safe to call from any
// thread; one document is worked on by one thread at a time (the engine serialises per document).
class KVXPDFVIEWER_EXPORT VNLPdfCore
{
public:
    static VNLPdfCore* getInstance();
    static VNLPdfCore* m_pdfCoreInstance;

    // Documents
    void* fPDFLoadMemDocument(const void* data, int size, const QString& password);
    void* fPDFLoadDocument(const char* path, const char* password);
    long fPDFGetLastError();
    void fPDFCloseDocument(void* document);
    int fPDFGetPageCount(void* document);
    unsigned long fPDFGetPermissions(void* document);
    int fPDFGetPageSizeByIndex(void* document, int index, double width, double height);

    // Form filling (not offered: nothing here fills forms)
    void* fPDFDOCInitFormFillEnvironment(void* document, VNLPdfFormFillInfo info);
    void fPDFSetFormFieldHighlightColor(void* form, int fieldType, unsigned color);
    void fPDFSetFormFieldHighlightAlpha(void* form, unsigned char alpha);
    void formDoDocumentJSAction(void* form);
    void formDoDocumentOpenAction(void* form);
    void fPDFDOCExitFormFillEnvironment(void* form);
    void formDoDocumentAAction(void* form, int actionType);
    // The page comes first and the form second, while the calls above put the form first. Both are
    // void*, so the compiler does not notice swapped arguments.
    void formOnAfterLoadPage(void* page, void* form);
    void formDoPageAAction(void* page, void* form, int actionType);
    void formOnBeforeClosePage(void* page, void* form);

    // Pages
    void* fPDFLoadPage(void* document, int index);
    void fPDFClosePage(void* page);
    // Width and height are in points, and VNLPdfPage multiplies them by its scale to get pixels:
    // 595 by 842 at scale 2 becomes an image of 1190 by 1684.
    double fPDFGetPageWidth(void* page);
    double fPDFGetPageHeight(void* page);

    // Rendering
    void fPDFRenderPage(void* deviceContext, void* page, int startX, int startY, int width, int height,
                        int rotation, int flags);
    // For a whole page VNLPdfPage passes one size three times: at 1190 by 1684 the destination,
    // the window and the full size are all that size, with offsets 0.
    void fPDFRenderPageBitmap(void* bitmap, void* page, int destX, int destY, int destWidth, int destHeight,
                              int windowLeft, int windowTop, int windowWidth, int windowHeight, int fullWidth,
                              int fullHeight, int rotation, int flags);
    void* fPDFBitmapCreate(int width, int height, int alpha);
    // Draws into the caller's memory: VNLPdfPage passes the pixels of a QImage, so that image has
    // to live until fPDFBitmapDestroy. The stride is in bytes per line, not pixels.
    void* fPDFBitmapCreateEx(int width, int height, int format, void* firstScan, int stride);
    void fPDFBitmapFillRect(void* bitmap, int left, int top, int width, int height, unsigned color);
    void* fFPDFBitmapGetBuffer(void* bitmap);
    int fFPDFBitmapGetWidth(void* bitmap);
    int fFPDFBitmapGetHeight(void* bitmap);
    int fFPDFBitmapGetStride(void* bitmap);
    void* fPDFBitmapDestroy(void* bitmap);
    void fPDFPageToDevice(void* page, int startX, int startY, int width, int height, int rotation,
                          double pageX, double pageY, int deviceX, int deviceY);

    // Text
    void* fPDFTextLoadPage(void* page);
    void fPDFTextClosePage(void* textPage);
    int fPDFTextCountChars(void* textPage);
    int fPDFTextGetUnicode(void* textPage, int index);
    int fPDFTextGetText(void* textPage, int start, int count, ushort* buffer);
    void fPDFTextGetCharBox(void* textPage, int index, double* left, double* right, double* bottom,
                            double* top);
    void* fPDFTextFindStart(void* textPage, const ushort* what, int flags, int startIndex);
    int fPDFTextGetSchResultIndex(void* search);
    int fPDFTextGetSchCount(void* search);
    bool fPDFTextFindNext(void* search);
    void fPDFTextFindClose(void* search);

    // Links, outline, destinations, actions
    bool fPDFLinkEnumerate(void* page, int* startPos, void** link);
    void* fPDFLinkGetDest(void* document, void* link);
    // The result is unsigned, and VNLPdfDocument casts it to int, so 4294967295 turns into -1, its
    // value for no page.
    unsigned fPDFDestGetPageIndex(void* document, void* dest);
    // The rectangle is in page space with the origin at the bottom left, so VNLPdfPage maps it
    // through its flip. On false it skips that link and goes on with the next.
    bool fPDFLinkGetAnnotRect(void* link, VNLPdfRect* rect);
    void* fPDFLinkGetAction(void* link);
    unsigned fPDFActionGetURIPath(void* document, void* action, void* buffer, unsigned long length);
    void* fPDFBookmarkGetFirstChild(void* document, void* bookmark);
    void* fPDFBookmarkGetNextSibling(void* document, void* bookmark);
    unsigned fPDFBookmarkGetTitle(void* bookmark, void* buffer, unsigned long length);
    void* fPDFBookmarkGetAction(void* bookmark);
    void* fPDFBookmarkGetDest(void* document, void* bookmark);
    unsigned fPDFActionGetType(void* action);
    void* fPDFActionGetDest(void* document, void* action);

    // Engine start and stop, counted across every user in the process
    void fPDFInitLibrary(void* config);
    void fPDFDestroyLibrary();
    int initCount() const;

    // Building documents (not offered here: PDF writing has its own library)
    void* fPDFCreateNewDocument();
    void* fPDFPageNew(void* document, int index, double width, double height);
    void* fPDFPageObjNewImgeObj(void* document);
    bool fPDFImageObjLoadJpegFile(void** pages, int count, void* imageObject, void* fileAccess);
    void fPDFPageInsertObject(void* page, void* pageObject);
    bool fPDFSaveAsCopy(void* document, void* fileWrite, long flags);
    int fPDFPageCountObject(void* page);
    void* fPDFPageGetObject(void* page, int index);

private:
    // Private, and copies are deleted below, so other code gets the object only from getInstance()
    // and shares one start count.
    VNLPdfCore();
    VNLPdfCore(const VNLPdfCore&) = delete;
    VNLPdfCore& operator=(const VNLPdfCore&) = delete;
    void init();

    bool m_engineStarted = false;
    int m_initCount = 0;
    // Mutable so that the const initCount() can lock it too.
    mutable std::mutex m_initMutex;
};
