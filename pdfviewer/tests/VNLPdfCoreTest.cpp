/*
 * Tests the handle-based interface of the PDF core. A large part checks that operations given a
 * wrong handle return a neutral result and leave the caller's memory alone: one table of cases is
 * run with null, foreign, mixed-up and closed handles. The other tests use live documents to check
 * lifetimes, the init counter, page sizes and searching. The core is a single shared instance, so
 * its init count carries over between tests, and the tests close the handles they open.
 */
#include "VNLPdfCore.h"
#include "PdfCoreAccess.h"
#include "TestPdfs.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// One handle of every kind the operations take.
struct Handles
{
    // All null by default, so a value without initialisers is the null-handle case. Tests also
    // fill it by position, so the order of these fields matters.
    void* doc = nullptr;
    void* page = nullptr;
    void* text = nullptr;
    void* bitmap = nullptr;
    void* search = nullptr;
    void* link = nullptr;
    void* bookmark = nullptr;
    void* dest = nullptr;
    void* action = nullptr;
};

// One row of the table. The name appears in the failure message and is also searched for "Close"
// by the test with handles of another kind.
struct NeutralCase
{
    const char* operation;
    std::function<bool(const Handles&)> isNeutral;
};

// A UTF-16 needle ending in 0. The letter occurs in "zero", the text of the first outline test
// page.
const ushort kNeedle[] = {'o', 0};

// What a set of handles answers to the reading operations: an operation that must do nothing must leave
// these as they were.
struct HandleAnswers
{
    int pageCount;
    double pageWidth;
    int textChars;
    int bitmapWidth;
    // The widths are compared exactly: an untouched page has to return the very same number.
    bool operator==(const HandleAnswers& o) const
    {
        return pageCount == o.pageCount && pageWidth == o.pageWidth && textChars == o.textChars &&
               bitmapWidth == o.bitmapWidth;
    }
};

// Also works with wrong handles, for which it gives the neutral values -1, -1.0, -1 and 0.
HandleAnswers answersOf(const Handles& h)
{
    return {core()->fPDFGetPageCount(h.doc), core()->fPDFGetPageWidth(h.page),
            core()->fPDFTextCountChars(h.text), core()->fFPDFBitmapGetWidth(h.bitmap)};
}

bool untouched(const uchar* bytes, size_t size, uchar fill)
{
    return std::all_of(bytes, bytes + size, [fill](uchar b) { return b == fill; });
}

// The form-filling operations, which nothing here offers, each given the document as its form.
void formOperations(void* doc, void* page)
{
    core()->fPDFSetFormFieldHighlightColor(doc, 0, 0xFFE4DD);
    core()->fPDFSetFormFieldHighlightAlpha(doc, 100);
    core()->formDoDocumentJSAction(doc);
    core()->formDoDocumentOpenAction(doc);
    core()->formDoDocumentAAction(doc, 0x10);
    core()->formOnAfterLoadPage(page, doc);
    core()->formDoPageAAction(page, doc, 0);
    core()->formOnBeforeClosePage(page, doc);
    // Comes last and gets the document itself as the form, so a core that closed it here would
    // show in the answers read afterwards.
    core()->fPDFDOCExitFormFillEnvironment(doc);
}

// Rendering into a device context and the page-to-device mapping, neither offered: the context is memory
// that must stay as it was.
void deviceOperations(void* context, void* page)
{
    // The target area is 4 x 4, which at four bytes per pixel makes 64 bytes, the size of the
    // context that both callers pass.
    core()->fPDFRenderPage(context, page, 0, 0, 4, 4, 0, 0);
    core()->fPDFPageToDevice(page, 0, 0, 4, 4, 0, 1.0, 1.0, 0, 0);
}

// Every operation that takes a handle, with the check that it gave its neutral result.
const std::vector<NeutralCase>& neutralCases()
{
    // Built once, on the first call. The lambdas capture nothing, so the same table serves each
    // set of handles. The order counts, because the closing operations have to run after the cases
    // that read.
    static const std::vector<NeutralCase> cases = {
        {"fPDFGetPageCount", [](const Handles& h) { return core()->fPDFGetPageCount(h.doc) == -1; }},
        {"fPDFGetPermissions",
         [](const Handles& h) { return core()->fPDFGetPermissions(h.doc) == 0xFFFFFFFFul; }},
        {"fPDFGetPageSizeByIndex",
         [](const Handles& h) { return core()->fPDFGetPageSizeByIndex(h.doc, 0, 0, 0) == -1; }},
        {"fPDFLoadPage", [](const Handles& h) { return core()->fPDFLoadPage(h.doc, 0) == nullptr; }},
        {"fPDFGetPageWidth", [](const Handles& h) { return core()->fPDFGetPageWidth(h.page) == -1.0; }},
        {"fPDFGetPageHeight", [](const Handles& h) { return core()->fPDFGetPageHeight(h.page) == -1.0; }},
        {"fPDFTextLoadPage", [](const Handles& h) { return core()->fPDFTextLoadPage(h.page) == nullptr; }},
        {"fPDFRenderPageBitmap",
         [](const Handles& h) {
             // The bitmap is a live one over local memory, so the page is the only wrong handle.
             // The stride is 4 pixels of 4 bytes, which is 16.
             uchar pixels[16 * 4];
             std::memset(pixels, 0x11, sizeof pixels);
             void* bitmap = core()->fPDFBitmapCreateEx(4, 4, 4, pixels, 16);
             core()->fPDFRenderPageBitmap(bitmap, h.page, 0, 0, 4, 4, 0, 0, 4, 4, 4, 4, 0, 1);
             core()->fPDFBitmapDestroy(bitmap);
             // Looks at the first and the last of the 64 bytes; a page painted over the whole
             // bitmap would have changed them.
             return pixels[0] == 0x11 && pixels[63] == 0x11;
         }},
        {"fFPDFBitmapGetBuffer",
         [](const Handles& h) { return core()->fFPDFBitmapGetBuffer(h.bitmap) == nullptr; }},
        {"fFPDFBitmapGetWidth", [](const Handles& h) { return core()->fFPDFBitmapGetWidth(h.bitmap) == 0; }},
        {"fFPDFBitmapGetHeight",
         [](const Handles& h) { return core()->fFPDFBitmapGetHeight(h.bitmap) == 0; }},
        {"fFPDFBitmapGetStride",
         [](const Handles& h) { return core()->fFPDFBitmapGetStride(h.bitmap) == 0; }},
        {"fPDFBitmapFillRect",
         [](const Handles& h) {
             // Returns nothing to compare, so the case passes when the call comes back.
             core()->fPDFBitmapFillRect(h.bitmap, 0, 0, 10, 10, 0xFF000000);
             return true;
         }},
        {"fPDFBitmapDestroy",
         [](const Handles& h) { return core()->fPDFBitmapDestroy(h.bitmap) == nullptr; }},
        {"fPDFTextCountChars", [](const Handles& h) { return core()->fPDFTextCountChars(h.text) == -1; }},
        {"fPDFTextGetUnicode", [](const Handles& h) { return core()->fPDFTextGetUnicode(h.text, 0) == -1; }},
        {"fPDFTextGetText",
         [](const Handles& h) {
             // Filled with 7 to show that a refused call writes neither text nor a terminator to
             // the start of the buffer.
             ushort buffer[4] = {7, 7, 7, 7};
             return core()->fPDFTextGetText(h.text, 0, 2, buffer) == -1 && buffer[0] == 7;
         }},
        {"fPDFTextGetCharBox",
         [](const Handles& h) {
             // The four outputs start at 9, a value that must survive because the call has no
             // result to report failure with.
             double l = 9, r = 9, b = 9, t = 9;
             core()->fPDFTextGetCharBox(h.text, 0, &l, &r, &b, &t);
             return l == 9 && r == 9 && b == 9 && t == 9;
         }},
        {"fPDFTextFindStart",
         [](const Handles& h) { return core()->fPDFTextFindStart(h.text, kNeedle, 0, 0) == nullptr; }},
        {"fPDFTextGetSchResultIndex",
         [](const Handles& h) { return core()->fPDFTextGetSchResultIndex(h.search) == -1; }},
        {"fPDFTextGetSchCount", [](const Handles& h) { return core()->fPDFTextGetSchCount(h.search) == -1; }},
        {"fPDFTextFindNext", [](const Handles& h) { return !core()->fPDFTextFindNext(h.search); }},
        {"fPDFLinkEnumerate",
         [](const Handles& h) {
             // Besides returning false, the call must leave the position at 0 and the link null,
             // or a caller's loop would go on from a wrong state.
             int position = 0;
             void* link = nullptr;
             return !core()->fPDFLinkEnumerate(h.page, &position, &link) && position == 0 && !link;
         }},
        {"fPDFLinkGetDest",
         [](const Handles& h) { return core()->fPDFLinkGetDest(h.doc, h.link) == nullptr; }},
        {"fPDFDestGetPageIndex",
         [](const Handles& h) { return core()->fPDFDestGetPageIndex(h.doc, h.dest) == 0xFFFFFFFFu; }},
        {"fPDFLinkGetAnnotRect",
         [](const Handles& h) {
             VNLPdfRect rect;
             return !core()->fPDFLinkGetAnnotRect(h.link, &rect);
         }},
        {"fPDFLinkGetAction", [](const Handles& h) { return core()->fPDFLinkGetAction(h.link) == nullptr; }},
        {"fPDFActionGetURIPath",
         [](const Handles& h) {
             // The buffer must still begin with 0, so that a caller who ignores the result reads
             // an empty string.
             char buffer[64] = {};
             return core()->fPDFActionGetURIPath(h.doc, h.action, buffer, sizeof buffer) == 0xFFFFFFFFu &&
                    buffer[0] == 0;
         }},
        {"fPDFBookmarkGetFirstChild",
         [](const Handles& h) { return core()->fPDFBookmarkGetFirstChild(h.doc, h.bookmark) == nullptr; }},
        {"fPDFBookmarkGetNextSibling",
         [](const Handles& h) { return core()->fPDFBookmarkGetNextSibling(h.doc, h.bookmark) == nullptr; }},
        {"fPDFBookmarkGetTitle",
         [](const Handles& h) {
             return core()->fPDFBookmarkGetTitle(h.bookmark, nullptr, 0) == 0xFFFFFFFFu;
         }},
        {"fPDFBookmarkGetAction",
         [](const Handles& h) { return core()->fPDFBookmarkGetAction(h.bookmark) == nullptr; }},
        {"fPDFBookmarkGetDest",
         [](const Handles& h) { return core()->fPDFBookmarkGetDest(h.doc, h.bookmark) == nullptr; }},
        {"fPDFActionGetType",
         [](const Handles& h) { return core()->fPDFActionGetType(h.action) == 0xFFFFFFFFu; }},
        {"fPDFActionGetDest",
         [](const Handles& h) { return core()->fPDFActionGetDest(h.doc, h.action) == nullptr; }},
        // Not offered: the neutral result whatever the handles.
        {"fPDFDOCInitFormFillEnvironment",
         [](const Handles& h) { return core()->fPDFDOCInitFormFillEnvironment(h.doc, {}) == nullptr; }},
        {"form operations",
         [](const Handles& h) {
             // With wrong handles both answers consist of neutral values, so this mainly shows
             // that the calls return. The effect on a live document is checked in
             // FormAndDeviceOperationsLeaveALiveDocumentAsItWas.
             const HandleAnswers before = answersOf(h);
             formOperations(h.doc, h.page);
             return answersOf(h) == before;
         }},
        {"fPDFRenderPage and fPDFPageToDevice",
         [](const Handles& h) {
             // Here the context is real memory, so a write to it shows even though the page handle
             // is wrong.
             const HandleAnswers before = answersOf(h);
             uchar context[64];
             std::memset(context, 0x5A, sizeof context);
             deviceOperations(context, h.page);
             return answersOf(h) == before && untouched(context, sizeof context, 0x5A);
         }},
        {"document building",
         [](const Handles& h) {
             // The chain stops at the first result that is not neutral, and the failure message
             // names only the group.
             return core()->fPDFCreateNewDocument() == nullptr &&
                    core()->fPDFPageNew(h.doc, 0, 10, 10) == nullptr &&
                    core()->fPDFPageObjNewImgeObj(h.doc) == nullptr &&
                    !core()->fPDFImageObjLoadJpegFile(nullptr, 0, nullptr, nullptr) &&
                    !core()->fPDFSaveAsCopy(h.doc, nullptr, 0) && core()->fPDFPageCountObject(h.page) == -1 &&
                    core()->fPDFPageGetObject(h.page, 0) == nullptr;
         }},
        // Closing operations last: they must ignore what they do not know.
        {"fPDFTextFindClose",
         [](const Handles& h) {
             // The closing cases have no result to check; they pass by returning normally.
             core()->fPDFTextFindClose(h.search);
             return true;
         }},
        {"fPDFTextClosePage",
         [](const Handles& h) {
             core()->fPDFTextClosePage(h.text);
             return true;
         }},
        {"fPDFClosePage",
         [](const Handles& h) {
             core()->fPDFClosePage(h.page);
             return true;
         }},
        {"fPDFCloseDocument",
         [](const Handles& h) {
             core()->fPDFCloseDocument(h.doc);
             return true;
         }},
    };
    return cases;
}

// Uses EXPECT, so one failing operation does not hide the others; which names the set of handles
// in the message.
void expectAllNeutral(const Handles& handles, const char* which)
{
    for (const NeutralCase& c : neutralCases())
        EXPECT_TRUE(c.isNeutral(handles)) << c.operation << " with " << which << " handles";
}

// Live handles of every kind from the outline test PDF.
struct LiveSet
{
    // Declared before the handles and kept as a member, so the file's bytes exist while the
    // document loaded from them is in use.
    QByteArray bytes = testpdf::makeOutlinePdf();
    Handles h;
    // 8 rows of 8 pixels with 4 bytes each; the stride passed below is 8 * 4 = 32.
    uchar pixels[8 * 8 * 4] = {};

    // Each handle is obtained from an earlier one, so the order can't be changed freely. There is
    // no destructor: the tests close the handles themselves, because closing is part of what they
    // examine.
    LiveSet()
    {
        h.doc = core()->fPDFLoadMemDocument(bytes.constData(), bytes.size(), QString());
        h.page = core()->fPDFLoadPage(h.doc, 0);
        h.text = core()->fPDFTextLoadPage(h.page);
        h.bitmap = core()->fPDFBitmapCreateEx(8, 8, 4, pixels, 32);
        h.search = core()->fPDFTextFindStart(h.text, kNeedle, 0, 0);
        // Starting at 0 yields the first link of page 0.
        int position = 0;
        core()->fPDFLinkEnumerate(h.page, &position, &h.link);
        // A null bookmark asks for the first top-level entry. That entry has a destination, while
        // its next sibling has an action, so the two handles below come from different entries.
        h.bookmark = core()->fPDFBookmarkGetFirstChild(h.doc, nullptr);
        h.dest = core()->fPDFBookmarkGetDest(h.doc, h.bookmark);
        h.action = core()->fPDFBookmarkGetAction(core()->fPDFBookmarkGetNextSibling(h.doc, h.bookmark));
    }
    // Tests assert this first: a slot that stayed null would repeat the null-handle case and prove
    // nothing about live handles.
    bool complete() const
    {
        return h.doc && h.page && h.text && h.bitmap && h.search && h.link && h.bookmark && h.dest &&
               h.action;
    }
};

// One page of a document, its text and a bitmap the size of a 40 x 56 rendering.
struct LivePage
{
    void* doc = nullptr;
    void* page = nullptr;
    void* text = nullptr;
    // 40 * 56 * 4 = 8960 bytes, nearly in the proportions of a 595 x 842 page. The bitmap draws
    // straight into this array.
    uchar pixels[40 * 56 * 4] = {};
    void* bitmap = nullptr;

    // Keeps no copy of the bytes, so the caller's array should outlive this object.
    explicit LivePage(const QByteArray& bytes)
    {
        doc = core()->fPDFLoadMemDocument(bytes.constData(), bytes.size(), QString());
        page = core()->fPDFLoadPage(doc, 0);
        text = core()->fPDFTextLoadPage(page);
        bitmap = core()->fPDFBitmapCreateEx(40, 56, 4, pixels, 40 * 4);
    }
    // Closes in the reverse order of opening, with the document last, since closing it ends the
    // pages that belong to it.
    ~LivePage()
    {
        core()->fPDFBitmapDestroy(bitmap);
        core()->fPDFTextClosePage(text);
        core()->fPDFClosePage(page);
        core()->fPDFCloseDocument(doc);
    }
    // A copy would close the same handles a second time, and its bitmap would still point into the
    // pixels of the original.
    LivePage(const LivePage&) = delete;
    LivePage& operator=(const LivePage&) = delete;
    Handles handles() const
    {
        // The kinds this object does not have stay null; answersOf reads only the four set here.
        Handles h;
        h.doc = doc;
        h.page = page;
        h.text = text;
        h.bitmap = bitmap;
        return h;
    }
    // The whole page on white, as BGRA bytes.
    std::vector<uchar> render()
    {
        // Repainting the ground first makes two renderings comparable, because nothing of the
        // earlier one shows through.
        core()->fPDFBitmapFillRect(bitmap, 0, 0, 40, 56, 0xFFFFFFFF);
        core()->fPDFRenderPageBitmap(bitmap, page, 0, 0, 40, 56, 0, 0, 40, 56, 40, 56, 0, 0);
        return std::vector<uchar>(pixels, pixels + sizeof pixels);
    }
};

} // namespace

TEST(VNLPdfCore, GetInstanceIsOneInstance)
{
    VNLPdfCore* first = VNLPdfCore::getInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, VNLPdfCore::getInstance());
    // The public static member and the accessor must lead to the same object.
    EXPECT_EQ(first, VNLPdfCore::m_pdfCoreInstance);
}

TEST(VNLPdfCore, NullHandlesGiveNeutralResults)
{
    expectAllNeutral(Handles(), "null");
}

TEST(VNLPdfCore, ForeignHandlesGiveNeutralResults)
{
    // Nine valid addresses that the core did not hand out, one for each field of Handles in
    // declared order.
    int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, i = 0, j = 0;
    const Handles foreign{&a, &b, &c, &d, &e, &f, &g, &i, &j};
    expectAllNeutral(foreign, "foreign");
}

TEST(VNLPdfCore, HandlesOfAnotherKindGiveNeutralResults)
{
    LiveSet live;
    ASSERT_TRUE(live.complete());
    // Every slot holds a live handle of a different kind.
    const Handles crossed{live.h.page,     live.h.text, live.h.bitmap, live.h.search, live.h.link,
                          live.h.bookmark, live.h.dest, live.h.doc,    live.h.page};
    // The three cases with "Close" in their name are left out, so no live handle is offered to
    // them. fPDFBitmapDestroy does run: it gets the search handle and has to refuse it.
    for (const NeutralCase& c : neutralCases()) {
        if (std::string(c.operation).find("Close") == std::string::npos) {
            EXPECT_TRUE(c.isNeutral(crossed)) << c.operation << " with crossed handles";
        }
    }
    // The handles are closed through their proper slots in live.h, with what depends on the
    // document going before it.
    core()->fPDFTextFindClose(live.h.search);
    core()->fPDFTextClosePage(live.h.text);
    core()->fPDFBitmapDestroy(live.h.bitmap);
    core()->fPDFClosePage(live.h.page);
    core()->fPDFCloseDocument(live.h.doc);
}

TEST(VNLPdfCore, ClosedHandlesGiveNeutralResults)
{
    LiveSet live;
    ASSERT_TRUE(live.complete());
    // Only the closing calls change anything: live.h keeps the old addresses, which are now the
    // handles under test.
    core()->fPDFTextFindClose(live.h.search);
    core()->fPDFTextClosePage(live.h.text);
    core()->fPDFBitmapDestroy(live.h.bitmap);
    core()->fPDFClosePage(live.h.page);
    // Closing the document also ends its links, outline entries, destinations and actions.
    core()->fPDFCloseDocument(live.h.doc);
    // Includes the closing operations, so this also checks closing the same handle twice.
    expectAllNeutral(live.h, "closed");
}

// A page whose left half is black renders the same before and after the operations that must do nothing; the
// document keeps its page and text, and the device context its bytes.
TEST(VNLPdfCore, FormAndDeviceOperationsLeaveALiveDocumentAsItWas)
{
    testpdf::Page page = testpdf::textPage("kept");
    // Sets black as the fill colour and fills a rectangle from the lower left corner, 297.5 wide,
    // which is half of 595, and as high as the page.
    page.content += "\n0 g 0 0 297.5 842 re f";
    const QByteArray bytes = testpdf::makePdf({page});
    LivePage live(bytes);
    ASSERT_NE(live.page, nullptr);
    const HandleAnswers before = answersOf(live.handles());
    const std::vector<uchar> rendered = live.render();
    // Row 20, column 5 of 40 is byte (20 * 40 + 5) * 4 = 3220, the blue channel; column 35 lies in
    // the right half. The text is no obstacle: its baseline, 142 of 842 from the top, falls in
    // about row 9 of 56.
    ASSERT_EQ(rendered[(20 * 40 + 5) * 4], 0) << "the left half is black";
    ASSERT_EQ(rendered[(20 * 40 + 35) * 4], 255) << "the right half is white";

    formOperations(live.doc, live.page);
    uchar context[64];
    std::memset(context, 0x5A, sizeof context);
    deviceOperations(context, live.page);

    EXPECT_TRUE(untouched(context, sizeof context, 0x5A));
    EXPECT_TRUE(answersOf(live.handles()) == before);
    // Shows that the answers came from live handles. If they were the neutral values, the
    // comparison above would hold without proving anything.
    EXPECT_EQ(before.pageCount, 1);
    EXPECT_EQ(before.textChars, 4);
    EXPECT_TRUE(live.render() == rendered) << "the page renders otherwise than before";
}

TEST(VNLPdfCore, ClosingTheDocumentEndsPagesStillOpen)
{
    const QByteArray bytes = testpdf::makePdf({testpdf::textPage("open page")});
    void* doc = core()->fPDFLoadMemDocument(bytes.constData(), bytes.size(), QString());
    void* page = core()->fPDFLoadPage(doc, 0);
    ASSERT_NE(page, nullptr);
    // The page is left open on purpose. Its handle has to become invalid together with the
    // document, so the calls below answer as for a closed page.
    core()->fPDFCloseDocument(doc);
    EXPECT_EQ(core()->fPDFGetPageWidth(page), -1.0);
    EXPECT_EQ(core()->fPDFTextLoadPage(page), nullptr);
    core()->fPDFClosePage(page); // the owner's late close is harmless
}

TEST(VNLPdfCore, InitCountKeepsTheEngineUntilTheLastRelease)
{
    VNLPdfCore* c = core();
    // The counter belongs to the shared instance and may be above 0 from earlier use, so it is
    // brought to a known start.
    while (c->initCount() > 0)
        c->fPDFDestroyLibrary();
    // Opened while the count is 0, so loading does not depend on fPDFInitLibrary, and kept open
    // through the changes below.
    const QByteArray bytes = testpdf::makePdf({testpdf::textPage("kept")});
    void* doc = c->fPDFLoadMemDocument(bytes.constData(), bytes.size(), QString());
    ASSERT_NE(doc, nullptr);

    // Two inits need two releases: the count goes 2, 1, 0.
    c->fPDFInitLibrary(nullptr);
    c->fPDFInitLibrary(nullptr);
    c->fPDFDestroyLibrary();
    EXPECT_EQ(c->initCount(), 1);
    c->fPDFDestroyLibrary();
    EXPECT_EQ(c->initCount(), 0);
    // A release at 0 changes nothing.
    c->fPDFDestroyLibrary();
    EXPECT_EQ(c->initCount(), 0);
    // Had the extra release taken the count to -1, this init would give 0 instead of 1.
    c->fPDFInitLibrary(nullptr);
    EXPECT_EQ(c->initCount(), 1);
    c->fPDFDestroyLibrary();

    // Freeing the caches at 0 leaves open documents whole.
    void* page = c->fPDFLoadPage(doc, 0);
    ASSERT_NE(page, nullptr);
    void* text = c->fPDFTextLoadPage(page);
    // Loading the page and reading the 4 characters of "kept" needs a document that is still
    // usable.
    EXPECT_EQ(c->fPDFTextCountChars(text), 4);
    c->fPDFTextClosePage(text);
    c->fPDFClosePage(page);
    c->fPDFCloseDocument(doc);
}

TEST(VNLPdfCore, PageSizesAreTheDisplayedSize)
{
    testpdf::Page turned = testpdf::textPage("turned");
    // A quarter turn swaps the sides: the stored 595 x 842 is reported as 842 x 595.
    turned.rotate = 90;
    const QByteArray bytes = testpdf::makePdf({testpdf::textPage("upright"), turned});
    void* doc = core()->fPDFLoadMemDocument(bytes.constData(), bytes.size(), QString());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(core()->fPDFGetPageCount(doc), 2);
    // The result is 1 for an existing page and 0 for an index past the end, which differs from the
    // -1 for an unknown document.
    EXPECT_EQ(core()->fPDFGetPageSizeByIndex(doc, 1, 0, 0), 1);
    EXPECT_EQ(core()->fPDFGetPageSizeByIndex(doc, 2, 0, 0), 0);
    void* upright = core()->fPDFLoadPage(doc, 0);
    void* rotated = core()->fPDFLoadPage(doc, 1);
    EXPECT_DOUBLE_EQ(core()->fPDFGetPageWidth(upright), 595);
    EXPECT_DOUBLE_EQ(core()->fPDFGetPageHeight(upright), 842);
    EXPECT_DOUBLE_EQ(core()->fPDFGetPageWidth(rotated), 842);
    EXPECT_DOUBLE_EQ(core()->fPDFGetPageHeight(rotated), 595);
    // Valid indexes are 0 and 1; the positions just outside both ends give null.
    EXPECT_EQ(core()->fPDFLoadPage(doc, 2), nullptr);
    EXPECT_EQ(core()->fPDFLoadPage(doc, -1), nullptr);
    core()->fPDFClosePage(upright);
    core()->fPDFClosePage(rotated);
    core()->fPDFCloseDocument(doc);
}

TEST(VNLPdfCore, SearchFindsWithCaseAndWholeWordFlags)
{
    const QByteArray bytes = testpdf::makePdf({testpdf::textPage("Plan plans PLAN")});
    void* doc = core()->fPDFLoadMemDocument(bytes.constData(), bytes.size(), QString());
    void* page = core()->fPDFLoadPage(doc, 0);
    void* text = core()->fPDFTextLoadPage(page);
    ASSERT_NE(text, nullptr);
    // Held in a variable because utf16() returns a pointer into the string, which has to stay
    // valid for the calls.
    const QString needle = QStringLiteral("plan");
    struct Row
    {
        int flags;
        std::vector<int> hits;
    };
    // Flag 1 matches case and flag 2 whole words. In "Plan plans PLAN" the candidates start at 0,
    // 5 and 11. Matching case leaves only 5; whole words leave 0 and 11, since "plans" goes on
    // after the needle. Both together leave none.
    for (const Row& row : {Row{0, {0, 5, 11}}, Row{1, {5}}, Row{2, {0, 11}}, Row{3, {}}}) {
        void* search = core()->fPDFTextFindStart(text, needle.utf16(), row.flags, 0);
        // A search without hits still gets a handle, as the last row needs, and that handle must
        // be closed too.
        ASSERT_NE(search, nullptr);
        std::vector<int> hits;
        while (core()->fPDFTextFindNext(search)) {
            // The index refers to the current hit, so it is read after fPDFTextFindNext has
            // returned true.
            hits.push_back(core()->fPDFTextGetSchResultIndex(search));
            // This is the length of the hit in characters, 4 for "plan", not the number of hits.
            EXPECT_EQ(core()->fPDFTextGetSchCount(search), 4);
        }
        EXPECT_EQ(hits, row.hits) << "flags " << row.flags;
        core()->fPDFTextFindClose(search);
    }
    ushort buffer[16] = {};
    // Five characters from index 5 are "plans"; the result is 6 because it counts the terminating
    // 0.
    EXPECT_EQ(core()->fPDFTextGetText(text, 5, 5, buffer), 6);
    // Given no length, fromUtf16 reads up to the terminating 0, so this also depends on the text
    // being ended properly.
    EXPECT_EQ(QString::fromUtf16(buffer), QStringLiteral("plans"));
    core()->fPDFTextClosePage(text);
    core()->fPDFClosePage(page);
    core()->fPDFCloseDocument(doc);
}
