/*
 * Opens PDFs from memory and answers questions about them: page count, loaded pages, words, and
 * the page that an outline entry or link leads to. The engine handle and the bytes live in one
 * block shared by all copies. Page indexes start at 0 and are checked against pageCount() before a
 * page is loaded. An empty document gives neutral results, such as -1 or an empty list, without
 * reaching the engine.
 */
#include "VNLPdfDocument.h"

#include "PdfWordExtractor.h"
#include "VNLPdfCore.h"

namespace {

// Action type of a go-to action within the document.
constexpr unsigned ActionGoTo = 1;

// The words of one page loaded straight from the engine (no page object), or -1 when it does not load.
VNLPdfTextPage readTextPage(void* document, int index)
{
    VNLPdfCore* core = VNLPdfCore::getInstance();
    VNLPdfTextPage result;
    void* page = core->fPDFLoadPage(document, index);
    if (!page)
        return result;
    result.pageIndex = index;
    result.words = contrava::pdf::extractWords(page, contrava::pdf::pageFlip(core->fPDFGetPageHeight(page)));
    core->fPDFClosePage(page);
    return result;
}

// The page a destination leads to; without one, the destination of a go-to action.
int pageOfTarget(void* document, void* dest, void* action)
{
    VNLPdfCore* core = VNLPdfCore::getInstance();
    if (!dest) {
        // Only go-to actions are followed; an entry with another kind, such as opening a web
        // address, leads to no page here and gives -1.
        if (!action || core->fPDFActionGetType(action) != ActionGoTo)
            return -1;
        dest = core->fPDFActionGetDest(document, action);
        if (!dest)
            return -1;
    }
    return int(core->fPDFDestGetPageIndex(document, dest));
}

} // namespace

VNLPdfDocument::VNLPdfDocument() = default;

// Takes ownership of a block made with new. Give each block to one document only and copy that
// document afterwards: a second one built from the same pointer would count separately and delete
// the block twice.
VNLPdfDocument::VNLPdfDocument(VNLPdfDocumentImpl* impl) : d(impl) {}

VNLPdfDocument VNLPdfDocument::openMemory(const QString& fileName, const QByteArray& bytes,
                                          const QString& password)
{
    auto* impl = new VNLPdfDocumentImpl;
    impl->fileName = fileName;
    impl->bytes = bytes;
    impl->document = VNLPdfCore::getInstance()->fPDFLoadMemDocument(
        impl->bytes.constData(), int(qMin<qint64>(impl->bytes.size(), INT_MAX)), password);
    if (!impl->document) {
        delete impl;
        return VNLPdfDocument();
    }
    return VNLPdfDocument(impl);
}

bool VNLPdfDocument::isEmpty() const
{
    return !d;
}

bool VNLPdfDocument::isMemory() const
{
    return d && !d->bytes.isEmpty();
}

void VNLPdfDocument::clear()
{
    if (!d)
        return;
    // Wait for a holder of the mutex (a closing owner) to finish before letting go.
    d->mutex.lock();
    d->mutex.unlock();
    d.reset();
}

QString VNLPdfDocument::fileName() const
{
    return d ? d->fileName : QString();
}

VNLPdfDocumentImpl* VNLPdfDocument::impl() const
{
    return d.get();
}

void* VNLPdfDocument::handle() const
{
    return d ? d->document : nullptr;
}

int VNLPdfDocument::pageCount() const
{
    return d ? VNLPdfCore::getInstance()->fPDFGetPageCount(d->document) : -1;
}

VNLPdfPage VNLPdfDocument::page(int index) const
{
    VNLPdfPage result;
    if (!d || index < 0 || index >= pageCount())
        return result;
    VNLPdfCore* core = VNLPdfCore::getInstance();
    void* page = core->fPDFLoadPage(d->document, index);
    if (!page)
        return result;
    // The engine page stays open and belongs to the caller, whereas textPage() closes the page it
    // reads.
    return VNLPdfPage::loaded(index, page, contrava::pdf::pageFlip(core->fPDFGetPageHeight(page)));
}

VNLPdfTextPage VNLPdfDocument::textPage(int index) const
{
    if (!d || index < 0 || index >= pageCount())
        return VNLPdfTextPage();
    return readTextPage(d->document, index);
}

QList<VNLPdfTextPage> VNLPdfDocument::textPages(int start, int count) const
{
    QList<VNLPdfTextPage> result;
    const int n = pageCount();
    if (!d || start < 0 || start >= n)
        return result;
    // A count of 0 or less means up to the last page. With 10 pages, start 2 and count 3 give last
    // 4, so pages 2, 3 and 4 are read.
    const int last = count > 0 ? qMin(n - 1, start + count - 1) : n - 1;
    for (int index = start; index <= last; ++index) {
        VNLPdfTextPage page = readTextPage(d->document, index);
        // Pages that fail to load are left out, so use pageIndex, not the position in the list, to
        // tell pages apart.
        if (page.pageIndex >= 0)
            result.append(page);
    }
    return result;
}

int VNLPdfDocument::resolveBookmark(void* bookmark) const
{
    if (!d || !bookmark)
        return -1;
    VNLPdfCore* core = VNLPdfCore::getInstance();
    void* dest = core->fPDFBookmarkGetDest(d->document, bookmark);
    // A destination takes precedence; the action is fetched only when there is none.
    return pageOfTarget(d->document, dest, dest ? nullptr : core->fPDFBookmarkGetAction(bookmark));
}

int VNLPdfDocument::resolveLink(void* link) const
{
    if (!d || !link)
        return -1;
    VNLPdfCore* core = VNLPdfCore::getInstance();
    void* dest = core->fPDFLinkGetDest(d->document, link);
    return pageOfTarget(d->document, dest, dest ? nullptr : core->fPDFLinkGetAction(link));
}
