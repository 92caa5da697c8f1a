/*
 * Reads outlines and page links through the core and checks their titles and the pages they lead
 * to. The helpers walk the outline by first child and next sibling and copy it into a tree of
 * bookmark objects, which is then compared with the entries the generated PDF is expected to hold.
 * Targets are page indexes counted from 0, and -1 stands for an entry that leads to no page. Entry
 * and link handles belong to a document, so each test keeps the document alive while it uses them.
 */
#include "PdfCoreAccess.h"
#include "TestPdfs.h"
#include "VNLPdfBookMark.h"
#include "VNLPdfCore.h"
#include "VNLPdfDocument.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

QString titleOf(void* bookmark)
{
    // The first call, without a buffer, only asks for the size. It is in bytes of UTF-16 with the
    // terminator: "Web link" has 8 characters, so 18 bytes, and 18 / 2 - 1 gives the 8 back.
    const unsigned size = core()->fPDFBookmarkGetTitle(bookmark, nullptr, 0);
    if (size == 0xFFFFFFFFu || size < 2)
        return QString();
    // Filled with a non-zero byte so that the terminator found below must have been written by the
    // core.
    QByteArray buffer(int(size), '\xEE');
    EXPECT_EQ(core()->fPDFBookmarkGetTitle(bookmark, buffer.data(), size), size);
    EXPECT_EQ(buffer.right(2), QByteArray(2, '\0')) << "NUL-terminated";
    return QString::fromUtf16(reinterpret_cast<const ushort*>(buffer.constData()), int(size / 2) - 1);
}

// The outline as bookmark objects, the way the viewer builds its tree.
void readOutline(const VNLPdfDocument& doc, void* parent, VNLPdfBookMark* into)
{
    // A null parent starts at the top level. Each mark is appended before its children are read,
    // so the tree keeps the outline's order and owns the marks from the start.
    for (void* entry = core()->fPDFBookmarkGetFirstChild(doc.handle(), parent); entry;
         entry = core()->fPDFBookmarkGetNextSibling(doc.handle(), entry)) {
        auto* mark = new VNLPdfBookMark(titleOf(entry), doc.resolveBookmark(entry));
        into->child().append(mark);
        readOutline(doc, entry, mark);
    }
}

} // namespace

// A copy would hold the same child pointers, and both destructors would delete them.
static_assert(!std::is_copy_constructible_v<VNLPdfBookMark>, "bookmarks own their children");
static_assert(!std::is_copy_assignable_v<VNLPdfBookMark>, "bookmarks own their children");

TEST(PdfOutline, TitlesAndTargetsOfEveryEntry)
{
    const VNLPdfDocument doc = VNLPdfDocument::openMemory("outline.pdf", testpdf::makeOutlinePdf());
    ASSERT_FALSE(doc.isEmpty());
    VNLPdfBookMark root;
    readOutline(doc, nullptr, &root);
    // Stops the test on a wrong count, since the loop below indexes four entries.
    ASSERT_EQ(root.child().size(), 4);
    struct Row
    {
        QString title;
        int page;
    };
    const Row rows[] = {
        {"Plan by destination", 1},
        {"Section by action", 2},
        {"Web link", -1},
        {QString::fromUtf8("Grundri\xc3\x9f \xe2\x80\x93 \xe5\xb9\xb3\xe9\x9d\xa2\xe5\x9b\xbe"), 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(root.child()[i]->title(), rows[i].title);
        EXPECT_EQ(root.child()[i]->pageIndex(), rows[i].page) << qPrintable(rows[i].title);
    }
    ASSERT_EQ(root.child()[1]->child().size(), 1);
    EXPECT_EQ(root.child()[1]->child()[0]->title(), "Nested detail");
    EXPECT_EQ(root.child()[1]->child()[0]->pageIndex(), 0) << "named destination";
    // root's destructor deletes the whole tree (checked under ASan).
}

TEST(PdfOutline, DestinationAndGoToActionAreToldApart)
{
    const VNLPdfDocument doc = VNLPdfDocument::openMemory("outline.pdf", testpdf::makeOutlinePdf());
    void* h = doc.handle();
    void* byDest = core()->fPDFBookmarkGetFirstChild(h, nullptr);
    void* byAction = core()->fPDFBookmarkGetNextSibling(h, byDest);
    void* byUri = core()->fPDFBookmarkGetNextSibling(h, byAction);
    // Asking twice must give the same pointer, so handles can be compared to tell entries apart.
    EXPECT_EQ(byDest, core()->fPDFBookmarkGetFirstChild(h, nullptr)) << "one handle per entry";
    EXPECT_NE(core()->fPDFBookmarkGetDest(h, byDest), nullptr);
    EXPECT_EQ(core()->fPDFBookmarkGetAction(byDest), nullptr);
    EXPECT_EQ(core()->fPDFBookmarkGetDest(h, byAction), nullptr);
    void* goTo = core()->fPDFBookmarkGetAction(byAction);
    EXPECT_EQ(core()->fPDFActionGetType(goTo), 1u);
    EXPECT_EQ(core()->fPDFDestGetPageIndex(h, core()->fPDFActionGetDest(h, goTo)), 2u);
    void* uri = core()->fPDFBookmarkGetAction(byUri);
    EXPECT_EQ(core()->fPDFActionGetType(uri), 3u);
    EXPECT_EQ(core()->fPDFActionGetDest(h, uri), nullptr);
    const unsigned size = core()->fPDFActionGetURIPath(h, uri, nullptr, 0);
    // sizeof counts the terminating NUL, as the core's size does.
    ASSERT_EQ(size, unsigned(sizeof("https://example.com/plan")));
    QByteArray path(int(size), 'x');
    EXPECT_EQ(core()->fPDFActionGetURIPath(h, uri, path.data(), size), size);
    // Built with the full size, so the NUL takes part in the comparison.
    EXPECT_EQ(path, QByteArray("https://example.com/plan", int(size)));
    EXPECT_EQ(core()->fPDFActionGetURIPath(h, goTo, nullptr, 0), 0u);
    // A title buffer too small is left alone.
    char small[4] = {'a', 'b', 'c', 'd'};
    // The 19 characters of this title need 40 bytes. The call reports that size though the buffer
    // has 4.
    EXPECT_GT(core()->fPDFBookmarkGetTitle(byDest, small, sizeof small), 4u);
    EXPECT_EQ(small[0], 'a');
}

TEST(PdfOutline, LinksHaveFlippedRectanglesAndTargets)
{
    const VNLPdfDocument doc = VNLPdfDocument::openMemory("outline.pdf", testpdf::makeOutlinePdf());
    VNLPdfPage page = doc.page(0);
    const QList<VNLPdfLink> links = page.links();
    ASSERT_EQ(links.size(), 3);
    EXPECT_EQ(links[0].rect, QRectF(100, 92, 100, 50));
    EXPECT_EQ(links[1].rect, QRectF(100, 222, 200, 20));
    EXPECT_EQ(links[2].rect, QRectF(50, 762, 100, 30));
    EXPECT_EQ(doc.resolveLink(links[0].link), 2) << "/Dest";
    EXPECT_EQ(doc.resolveLink(links[1].link), 1) << "go-to action";
    EXPECT_EQ(doc.resolveLink(links[2].link), -1) << "URI";
    // This link has no destination of its own, so the page 1 found above came through its action.
    EXPECT_EQ(core()->fPDFLinkGetDest(doc.handle(), links[1].link), nullptr);
    EXPECT_EQ(doc.resolveLink(nullptr), -1);
    EXPECT_EQ(VNLPdfDocument().resolveLink(links[0].link), -1);
    EXPECT_TRUE(doc.page(1).links().isEmpty());
    // The link handles were read from this page, so it stays open until the last of them has been
    // used.
    core()->fPDFClosePage(page.handle());
}

TEST(PdfOutline, ADocumentWithoutOutlineHasNoEntries)
{
    const VNLPdfDocument doc =
        VNLPdfDocument::openMemory("plain.pdf", testpdf::makePdf({testpdf::textPage("x")}));
    EXPECT_EQ(core()->fPDFBookmarkGetFirstChild(doc.handle(), nullptr), nullptr);
    EXPECT_EQ(doc.resolveBookmark(nullptr), -1);
}

// Both documents come from the same generator, so the entry has a twin in the second one. The -1
// therefore shows that the handle's owner is checked, not its content.
TEST(PdfOutline, HandlesOfAnotherDocumentAreRefused)
{
    const VNLPdfDocument a = VNLPdfDocument::openMemory("a.pdf", testpdf::makeOutlinePdf());
    const VNLPdfDocument b = VNLPdfDocument::openMemory("b.pdf", testpdf::makeOutlinePdf());
    void* entryOfA = core()->fPDFBookmarkGetFirstChild(a.handle(), nullptr);
    EXPECT_EQ(a.resolveBookmark(entryOfA), 1);
    EXPECT_EQ(b.resolveBookmark(entryOfA), -1);
}

// Builds 13 objects, a root with three children of three leaves each, and frees them with a single
// delete.
TEST(PdfOutline, DeletingABookmarkDeletesItsSubtree)
{
    auto* root = new VNLPdfBookMark("root", 0);
    for (int i = 0; i < 3; ++i) {
        auto* child = new VNLPdfBookMark(QString("child %1").arg(i), i);
        for (int j = 0; j < 3; ++j)
            child->child().append(new VNLPdfBookMark(QString("leaf %1.%2").arg(i).arg(j), j));
        root->child().append(child);
    }
    EXPECT_EQ(root->child()[2]->child()[1]->title(), "leaf 2.1");
    root->child()[0]->setTitle("renamed");
    root->child()[0]->setPageIndex(7);
    EXPECT_EQ(root->child()[0]->title(), "renamed");
    EXPECT_EQ(root->child()[0]->pageIndex(), 7);
    delete root; // ASan reports any child left behind or deleted twice
}
