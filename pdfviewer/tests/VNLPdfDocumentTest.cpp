/*
 * Checks how document and page objects share and release what they stand for, using small PDFs
 * built in memory. Document objects hold shares in one block, and the engine document closes when
 * the last share goes. The tests prove it by asking the engine for the page count of the raw
 * handle, where -1 means closed. Engine pages are closed by hand through core().
 */
#include "VNLPdfDocument.h"
#include "PdfCoreAccess.h"
#include "TestPdfs.h"
#include "VNLPdfCore.h"

#include <gtest/gtest.h>

namespace {

QByteArray onePage()
{
    return testpdf::makePdf({testpdf::textPage("copy")});
}

} // namespace

TEST(VNLPdfDocument, EmptyDocumentGivesEmptyValues)
{
    VNLPdfDocument doc;
    EXPECT_TRUE(doc.isEmpty());
    EXPECT_FALSE(doc.isMemory());
    EXPECT_EQ(doc.pageCount(), -1);
    EXPECT_EQ(doc.fileName(), QString());
    // With no document even index 0 is out of range, so all three must give an empty page.
    for (int index : {-1, 0, 1}) {
        const VNLPdfPage page = doc.page(index);
        EXPECT_TRUE(page.isEmpty());
        EXPECT_EQ(page.number(), -1);
        EXPECT_EQ(page.rect(), QRectF(0, 0, 0, 0));
        EXPECT_EQ(page.size(), QSizeF(-1, -1));
        EXPECT_TRUE(page.texts().isEmpty());
        EXPECT_TRUE(page.links().isEmpty());
    }
    doc.clear();
    EXPECT_TRUE(doc.isEmpty());
}

TEST(VNLPdfDocument, OpenedFromMemory)
{
    const VNLPdfDocument doc = VNLPdfDocument::openMemory("/plans/a.pdf", onePage());
    ASSERT_FALSE(doc.isEmpty());
    EXPECT_TRUE(doc.isMemory());
    EXPECT_EQ(doc.fileName(), "/plans/a.pdf");
    EXPECT_EQ(doc.pageCount(), 1);
    const VNLPdfPage page = doc.page(0);
    EXPECT_EQ(page.number(), 0);
    EXPECT_EQ(page.rect(), QRectF(0, 0, 595, 842));
    EXPECT_TRUE(doc.page(1).isEmpty());
    // Done while doc still holds the document that the page belongs to.
    core()->fPDFClosePage(page.handle());
}

TEST(VNLPdfDocument, CopiesShareTheBlockUntilTheLastClear)
{
    VNLPdfDocument first = VNLPdfDocument::openMemory("shared.pdf", onePage());
    void* handle = first.handle();
    VNLPdfDocument second;
    second = first;
    VNLPdfDocument third(second);
    first.clear();
    EXPECT_TRUE(first.isEmpty());
    EXPECT_EQ(second.pageCount(), 1) << "a clear drops only its own share";
    EXPECT_EQ(second.fileName(), "shared.pdf");
    second.clear();
    EXPECT_EQ(third.pageCount(), 1);
    third.clear();
    // The last share closed the engine document.
    EXPECT_EQ(core()->fPDFGetPageCount(handle), -1);
}

TEST(VNLPdfDocument, OwnerClosesThenClears)
{
    VNLPdfDocument doc = VNLPdfDocument::openMemory("owned.pdf", onePage());
    VNLPdfDocument copy = doc;
    // Closes the engine document under both shares; doc.clear() then drops one, and copy is left
    // with a block whose handle is dead.
    core()->fPDFCloseDocument(doc.handle());
    doc.clear();
    // The other copy sees a closed handle: neutral results, no crash.
    EXPECT_EQ(copy.pageCount(), -1);
    EXPECT_TRUE(copy.page(0).isEmpty());
    EXPECT_EQ(copy.textPage(0).pageIndex, -1);
    copy.clear(); // closing again in the block's destructor is harmless
}

TEST(VNLPdfDocument, ImplFilledByAnOwnerClosesItsHandle)
{
    auto* impl = new VNLPdfDocumentImpl;
    impl->fileName = "filled.pdf";
    // The bytes live in the block because the engine gets a pointer into them and needs them for
    // as long as the document is open.
    impl->bytes = onePage();
    impl->document = core()->fPDFLoadMemDocument(impl->bytes.constData(), impl->bytes.size(), QString());
    void* handle = impl->document;
    ASSERT_NE(handle, nullptr);
    {
        // doc takes over the raw pointer, so the end of this scope deletes the block and impl must
        // not be used after it.
        VNLPdfDocument doc(impl);
        EXPECT_EQ(doc.pageCount(), 1);
        EXPECT_EQ(doc.impl(), impl);
    }
    EXPECT_EQ(core()->fPDFGetPageCount(handle), -1) << "the block's destructor closed the document";

    auto* refused = new VNLPdfDocumentImpl;
    VNLPdfDocument empty(refused);
    EXPECT_FALSE(empty.isEmpty()) << "a block without a handle is still a block";
    EXPECT_EQ(empty.pageCount(), -1);
}

TEST(VNLPdfDocument, PageCopiesShareTheWordCache)
{
    const VNLPdfDocument doc =
        VNLPdfDocument::openMemory("words.pdf", testpdf::makePdf({testpdf::textPage("a b")}));
    VNLPdfPage page = doc.page(0);
    VNLPdfPage copy = page;
    // This read must come before fPDFClosePage: it fills the cache that the later reads are
    // answered from.
    EXPECT_EQ(page.texts().size(), 2);
    copy.clear();
    EXPECT_FALSE(page.isEmpty());
    EXPECT_EQ(page.texts().size(), 2);
    core()->fPDFClosePage(page.handle());
    // The cache outlives the engine page.
    EXPECT_EQ(page.texts().size(), 2);
    page.clear();
    EXPECT_TRUE(page.isEmpty());
}
