/*
 * Checks the PDF_ functions in two ways. Small PDFs written for a test, and a few damaged files,
 * are read back and compared with values known from their content; the corpus PDFs are compared
 * with mutool's trace of the same pages. In both, the collect callback copies entities into Record
 * values, which outlive the loaded page. For the corpus, the trace's device coordinates are taken
 * back to user space with the inverse of MuPDF's page transform, then paths and clips are matched
 * one to one and glyphs are dealt out to the text records.
 */
#include "PdfIngest.h"
#include "MuPdfTrace.h"
#include "PdfTestWriter.h"

#include "CorpusData.h"

#include "ContravaMuPDF.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace {

// A copy of one path piece. The points are x, y pairs, so a piece of n points holds 2n floats.
struct Piece
{
    int kind = 0;
    std::vector<float> points;
    bool closed = false;
    // The piece goes on with the subpath of the piece before it and starts at that piece's last
    // point.
    bool continues = false;
};

// A copy of one record, taken inside the callback.
struct Record
{
    int type = 0;
    int paint = 0;
    uint32_t color = 0;
    QString layer;
    std::vector<Piece> pieces;
    QString text;
    // Filled for text records; the others leave them at 0.
    float x = 0, y = 0, height = 0, angle = 0;
};

// The userData must point to a vector of Record. Points and strings are copied, so nothing in a
// Record refers to the entity after the callback returns.
bool collect(const PdfEntity* entity, void* userData)
{
    Record r;
    r.type = entity->type;
    r.paint = entity->paint;
    r.color = entity->color;
    // A null layer name becomes a marker text, so a test that expects an empty name fails on null.
    r.layer = entity->layerName ? QString::fromUtf16(entity->layerName) : QStringLiteral("<null>");
    // A clip without path data, such as one made from text, is kept with no pieces.
    if ((entity->type == PDF_ENTITY_PATH || entity->type == PDF_ENTITY_BEGIN_CLIP) && entity->data) {
        const auto* path = static_cast<const PdfPathData*>(entity->data);
        for (int i = 0; i < path->pieceCount; ++i) {
            const PdfPathPiece* p = path->pieces[i];
            r.pieces.push_back({p->kind, std::vector<float>(p->points, p->points + 2 * p->pointCount),
                                p->closed != 0, p->continues != 0});
        }
    }
    if (entity->type == PDF_ENTITY_TEXT) {
        const auto* text = static_cast<const PdfTextData*>(entity->data);
        r.text = QString::fromUtf16(text->text);
        r.x = text->x;
        r.y = text->y;
        r.height = text->height;
        r.angle = text->angle;
    }
    static_cast<std::vector<Record>*>(userData)->push_back(r);
    return true;
}

std::u16string wide(const QString& s)
{
    return s.toStdU16String();
}

// Opens, loads page `index` and returns its records; ok tells whether open and load succeeded.
std::vector<Record> readPage(const QString& path, int index, bool* ok = nullptr,
                             QByteArray* cadInfo = nullptr)
{
    std::vector<Record> records;
    const int32_t doc = PDF_OpenDocument(wide(path).c_str());
    // Handles are 0 on failure, and without a document no page load is tried. The page index
    // counts from 0.
    const int32_t page = doc ? PDF_LoadPage(doc, index) : 0;
    if (ok)
        *ok = page != 0;
    if (page) {
        // The enumeration returns how many entities it handed out, which has to agree with the
        // separate count.
        EXPECT_EQ(PDF_EnumEntity(page, collect, &records), PDF_CountEntity(page));
        if (cadInfo) {
            // The first call, without a buffer, asks for the size; the second fills a buffer of
            // that size and must report the same number.
            const int32_t n = PDF_GetPageCadInfo(doc, page, nullptr);
            cadInfo->resize(std::max(0, n));
            if (n > 0) {
                EXPECT_EQ(PDF_GetPageCadInfo(doc, page, cadInfo->data()), n);
            }
        }
        // The page goes before the document it was loaded from.
        PDF_UnLoadPage(page);
    }
    if (doc)
        PDF_CloseDocument(doc);
    return records;
}

// GoogleTest builds a new fixture for each test, so a test has its own folder, which is deleted
// with it.
class PdfIngestTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString write(const PdfTestPage& page, const char* password = nullptr)
    {
        // The running number lets one test write several files (page1.pdf, page2.pdf) without
        // overwriting the first.
        const QString path = dir.filePath(QStringLiteral("page%1.pdf").arg(++m_count));
        EXPECT_TRUE(writeTestPdf(path, {page}, password));
        return path;
    }

private:
    int m_count = 0;
};

void expectPoints(const Piece& piece, const std::vector<float>& expected)
{
    // The size is settled before the loop indexes both lists. A failure leaves this helper, while
    // the calling test goes on.
    ASSERT_EQ(piece.points.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(piece.points[i], expected[i], 1e-3) << "coordinate " << i;
}

// One page with six results in drawing order: a stroked line, a stroked circle, the start of a
// clip, a fill inside it, the end of the clip and a line of text.
TEST_F(PdfIngestTest, StrokesFillsClipsAndTextComeBackInUserSpace)
{
    PdfTestPage page;
    page.content = "1 0 0 RG 10 10 m 110 10 l 110 60 l S\n"
                   // a circle of radius 50 about (300, 400) from four Béziers
                   "0 0 1 RG 350 400 m 350 427.614 327.614 450 300 450 c 272.386 450 250 427.614 250 400 c "
                   "250 372.386 272.386 350 300 350 c 327.614 350 350 372.386 350 400 c h S\n"
                   "q 0 0 50 50 re W n 0 1 0 rg 200 200 m 300 200 l 300 300 l 200 300 l h 220 220 m 220 280 "
                   "l 280 280 l 280 220 l h f Q\n"
                   "BT /F1 12 Tf 100 500 Td (Hello World) Tj ET\n";
    bool ok = false;
    const std::vector<Record> r = readPage(write(page), 0, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(r.size(), 6u);

    EXPECT_EQ(r[0].type, PDF_ENTITY_PATH);
    EXPECT_EQ(r[0].paint, PDF_PAINT_STROKE);
    // Red sits in the low byte: 1 0 0 RG gives 0x0000FF, and the blue of the circle below gives
    // 0xFF0000.
    EXPECT_EQ(r[0].color, 0x0000FFu);
    EXPECT_EQ(r[0].layer, QString());
    ASSERT_EQ(r[0].pieces.size(), 1u);
    EXPECT_EQ(r[0].pieces[0].kind, PDF_PIECE_STRAIGHT);
    expectPoints(r[0].pieces[0], {10, 10, 110, 10, 110, 60});

    EXPECT_EQ(r[1].color, 0xFF0000u);
    ASSERT_EQ(r[1].pieces.size(), 1u);
    EXPECT_EQ(r[1].pieces[0].kind, PDF_PIECE_CURVE);
    EXPECT_TRUE(r[1].pieces[0].closed);
    // Four curves of four points of two numbers make 32. Neighbouring groups repeat their shared
    // point, so numbers 6 and 7 equal 8 and 9.
    ASSERT_EQ(r[1].pieces[0].points.size(), 32u); // four groups of four points
    EXPECT_NEAR(r[1].pieces[0].points[6], 300, 1e-3);
    EXPECT_NEAR(r[1].pieces[0].points[7], 450, 1e-3);
    EXPECT_NEAR(r[1].pieces[0].points[8], 300, 1e-3); // the next group starts where the first ended
    EXPECT_NEAR(r[1].pieces[0].points[9], 450, 1e-3);

    // The clip comes from "W n", which paints nothing, so there is no path record besides it.
    EXPECT_EQ(r[2].type, PDF_ENTITY_BEGIN_CLIP);
    ASSERT_EQ(r[2].pieces.size(), 1u);
    EXPECT_TRUE(r[2].pieces[0].closed);

    EXPECT_EQ(r[3].type, PDF_ENTITY_PATH);
    EXPECT_EQ(r[3].paint, PDF_PAINT_FILL);
    EXPECT_EQ(r[3].color, 0x00FF00u);
    ASSERT_EQ(r[3].pieces.size(), 2u);
    EXPECT_TRUE(r[3].pieces[0].closed);
    // The inner square is a subpath of its own, not a continuation of the outer one.
    EXPECT_FALSE(r[3].pieces[1].continues);
    // Closing is told by the flag alone: the square has four points, and its first is not repeated
    // at the end.
    expectPoints(r[3].pieces[1], {220, 220, 220, 280, 280, 280, 280, 220});

    // The Q operator restores the state from before the clip, which ends it.
    EXPECT_EQ(r[4].type, PDF_ENTITY_END_CLIP);

    EXPECT_EQ(r[5].type, PDF_ENTITY_TEXT);
    EXPECT_EQ(r[5].text, QStringLiteral("Hello World"));
    EXPECT_NEAR(r[5].x, 100, 1e-3);
    EXPECT_NEAR(r[5].y, 500, 1e-3);
    EXPECT_NEAR(r[5].height, 12, 1e-3);
    EXPECT_NEAR(r[5].angle, 0, 1e-5);
}

// One subpath of line, curve and line becomes three pieces, since a piece is either straight or
// curved. They meet at (50, 10) and (70, 30), and both sides hold the shared point.
TEST_F(PdfIngestTest, MixedSubpathContinuesAcrossPieces)
{
    PdfTestPage page;
    page.content = "10 10 m 50 10 l 60 10 70 20 70 30 c 70 60 l S\n";
    const std::vector<Record> r = readPage(write(page), 0);
    ASSERT_EQ(r.size(), 1u);
    ASSERT_EQ(r[0].pieces.size(), 3u);
    EXPECT_FALSE(r[0].pieces[0].continues);
    EXPECT_EQ(r[0].pieces[1].kind, PDF_PIECE_CURVE);
    EXPECT_TRUE(r[0].pieces[1].continues);
    expectPoints(r[0].pieces[1], {50, 10, 60, 10, 70, 20, 70, 30});
    EXPECT_TRUE(r[0].pieces[2].continues);
    expectPoints(r[0].pieces[2], {70, 30, 70, 60});
}

// Neither the page's rotation nor a media box that starts at (100, 200) may show in the records:
// they carry the numbers written in the content.
TEST_F(PdfIngestTest, RotatedPageOffTheOriginKeepsUserSpace)
{
    PdfTestPage page;
    page.mediaBox[0] = 100;
    page.mediaBox[1] = 200;
    page.mediaBox[2] = 500;
    page.mediaBox[3] = 600;
    page.rotate = 90;
    page.content = "150 250 m 250 350 l S BT /F1 10 Tf 0 1 -1 0 300 300 Tm (Up) Tj ET\n";
    const std::vector<Record> r = readPage(write(page), 0);
    ASSERT_EQ(r.size(), 2u);
    expectPoints(r[0].pieces[0], {150, 250, 250, 350});
    EXPECT_EQ(r[1].text, QStringLiteral("Up"));
    EXPECT_NEAR(r[1].x, 300, 1e-3);
    EXPECT_NEAR(r[1].y, 300, 1e-3);
    EXPECT_NEAR(r[1].height, 10, 1e-3);
    // The text matrix 0 1 -1 0 points the baseline along (0, 1), a quarter turn. The page's own 90
    // degrees are not added.
    EXPECT_NEAR(r[1].angle, M_PI / 2, 1e-5);
}

// Td moves from the start of the current line, so CD begins at 100 + 200 = 300 and EF at y = 100 -
// 20 = 80. The gap before CD is many times the font size of 10, and EF lies on another baseline.
TEST_F(PdfIngestTest, TextRunsSplitAtWideGapsAndNewBaselines)
{
    PdfTestPage page;
    page.content = "BT /F1 10 Tf 100 100 Td (AB) Tj 200 0 Td (CD) Tj 0 -20 Td (EF) Tj ET\n";
    const std::vector<Record> r = readPage(write(page), 0);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].text, QStringLiteral("AB"));
    EXPECT_EQ(r[1].text, QStringLiteral("CD"));
    EXPECT_NEAR(r[1].x, 300, 1e-3);
    EXPECT_EQ(r[2].text, QStringLiteral("EF"));
    EXPECT_NEAR(r[2].y, 80, 1e-3);
}

// The page has a fill, a stroke and a text. With fills off and text mode 0 the stroke alone is
// left; with the settings back, the same file gives all three.
TEST_F(PdfIngestTest, ImportFillAndTextModeAreTakenAtLoad)
{
    PdfTestPage page;
    page.content = "0 0 10 10 re f 0 0 m 5 5 l S BT /F1 10 Tf 1 1 Td (A) Tj ET\n";
    const QString path = write(page);
    PDF_SetImportFill(0);
    PDF_SetTextMode(0);
    const std::vector<Record> without = readPage(path, 0);
    // The settings are not tied to a document, so they are put back before the first ASSERT, which
    // could leave the test and pass them on to later ones.
    PDF_SetImportFill(1);
    PDF_SetTextMode(2);
    ASSERT_EQ(without.size(), 1u);
    EXPECT_EQ(without[0].paint, PDF_PAINT_STROKE);
    EXPECT_EQ(readPage(path, 0).size(), 3u);
}

TEST_F(PdfIngestTest, CadInformationIsReturnedExactly)
{
    PdfTestPage page;
    page.content = "0 0 m 1 1 l S\n";
    page.cadInfo = "ScaleFactor=0.5;LineWidthScale=1";
    QByteArray info;
    readPage(write(page), 0, nullptr, &info);
    EXPECT_EQ(info, page.cadInfo);

    PdfTestPage plain;
    plain.content = page.content;
    // The array still holds the first page's bytes here, so this also shows that a page without
    // the information empties it.
    readPage(write(plain), 0, nullptr, &info);
    EXPECT_TRUE(info.isEmpty());
}

TEST_F(PdfIngestTest, BadInputFailsWithoutRecords)
{
    PdfTestPage page;
    page.content = "0 0 m 1 1 l S\n";
    const QString encrypted = write(page, "secret");
    const QString empty = dir.filePath("empty.pdf");
    const QString garbage = dir.filePath("garbage.pdf");
    // Opening for writing is enough to create a file of 0 bytes.
    QFile(empty).open(QIODevice::WriteOnly);
    QFile g(garbage);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(QByteArray(4096, 'x'));
    g.close();
    // Each of these must give handle 0: a file that needs a password, an empty one, one that is no
    // PDF, one that does not exist and an empty path.
    for (const QString& path : {encrypted, empty, garbage, dir.filePath("missing.pdf"), QString()})
        EXPECT_EQ(PDF_OpenDocument(wide(path).c_str()), 0) << path.toStdString();

    const int32_t doc = PDF_OpenDocument(wide(write(page)).c_str());
    ASSERT_NE(doc, 0);
    EXPECT_EQ(PDF_CountPage(doc), 1);
    // The single page has index 0, so 1 is already past the end.
    EXPECT_EQ(PDF_LoadPage(doc, 1), 0);
    EXPECT_EQ(PDF_LoadPage(doc, -1), 0);
    EXPECT_EQ(PDF_LoadPage(doc + 1000, 0), 0);
    // An unknown page gives -1 from the enumeration but 0 from the count. The null userData would
    // crash collect, so the callback must not be reached.
    EXPECT_EQ(PDF_EnumEntity(12345, collect, nullptr), -1);
    EXPECT_EQ(PDF_CountEntity(12345), 0);
    EXPECT_EQ(PDF_GetLayerName(12345, 0), nullptr);
    PDF_CloseDocument(doc);
    // A closed handle behaves like an unknown one.
    EXPECT_EQ(PDF_CountPage(doc), 0);
}

TEST_F(PdfIngestTest, TruncatedFilesAreDamagedNotEmpty)
{
    // Hand-made PDFs cut to 3 % of their length: MuPDF repairs them into a document without pages, or a page
    // without its content. Neither is an empty drawing.
    const QString repro = QStringLiteral(CONTRAVA_SOURCE_DIR "/tests/data/repro/");
    const QString noPages = repro + QStringLiteral("pdf_truncated_without_pages.pdf");
    ASSERT_TRUE(QFile::exists(noPages));
    EXPECT_EQ(PDF_OpenDocument(wide(noPages).c_str()), 0);

    const QString noContent = repro + QStringLiteral("pdf_truncated_page_without_content.pdf");
    const int32_t doc = PDF_OpenDocument(wide(noContent).c_str());
    ASSERT_NE(doc, 0);
    EXPECT_EQ(PDF_CountPage(doc), 1);
    // The document opens and reports its page; the damage shows when that page is loaded.
    EXPECT_EQ(PDF_LoadPage(doc, 0), 0);
    PDF_CloseDocument(doc);

    // A whole page that draws nothing still loads.
    PdfTestPage blank;
    // The content stream exists and holds just a line break. No records together with ok set is
    // what tells a blank page from a damaged one.
    blank.content = "\n";
    bool ok = false;
    EXPECT_TRUE(readPage(write(blank), 0, &ok).empty());
    EXPECT_TRUE(ok);
}

// ---- the corpus against MuPDF's own trace ----

QString corpusPdfDir()
{
    return corpusPath(QStringLiteral("pdf"));
}

using mupdftrace::Affine;

// The page transform MuPDF runs the page with: PDF user space to the trace's device space.
Affine pageTransform(const QString& path, int index)
{
    // The file is opened here a second time through MuPDF itself, apart from any handle of the
    // PDF_ functions.
    fz_context* ctx = contrava::mupdf::threadContext();
    const QByteArray file = QFile::encodeName(path);
    // MuPDF reports errors by longjmp. Volatile and fz_var keep the values assigned inside fz_try
    // intact for the cleanup in fz_always.
    pdf_document* volatile doc = nullptr;
    pdf_page* volatile page = nullptr;
    fz_matrix ctm = fz_identity;
    fz_var(doc);
    fz_var(page);
    fz_try(ctx)
    {
        doc = pdf_open_document(ctx, file.constData());
        page = pdf_load_page(ctx, doc, index);
        fz_rect mediabox;
        pdf_page_transform(ctx, page, &mediabox, &ctm);
    }
    fz_always(ctx)
    {
        // The page is dropped before its document. After an early error either pointer may still
        // be null.
        if (page)
            fz_drop_page(ctx, &page->super);
        pdf_drop_document(ctx, doc);
    }
    // The error ends here; if the open or the page load failed, the result is the identity.
    fz_catch(ctx) {}
    return {ctm.a, ctm.b, ctm.c, ctm.d, ctm.e, ctm.f};
}

// Coordinates agree to a hundredth of a point, or to float precision for large ones.
bool near(double a, double b)
{
    // The allowance grows with the values: about 0.011 at 100, but 0.11 at 10000.
    return std::fabs(a - b) <= 1e-2 + 1e-5 * std::max(std::fabs(a), std::fabs(b));
}

// What a trace element should look like as a record. The path flag is set where the outline can be
// compared; clips made from text, images or masks match by type alone.
struct Kind
{
    int type = 0, paint = 0;
    bool path = false;
};

// The record a trace element stands for; type 0 for elements without one (text runs are checked apart).
Kind kindOf(const QString& name)
{
    // A soft mask starts to clip where its definition ends, so end_mask stands for the start of a
    // clip and a later pop_clip for its end.
    static const std::map<QString, Kind> kinds = {
        {"stroke_path", {PDF_ENTITY_PATH, PDF_PAINT_STROKE, true}},
        {"fill_path", {PDF_ENTITY_PATH, PDF_PAINT_FILL, true}},
        {"clip_path", {PDF_ENTITY_BEGIN_CLIP, 0, true}},
        {"clip_stroke_path", {PDF_ENTITY_BEGIN_CLIP, 0, true}},
        {"clip_text", {PDF_ENTITY_BEGIN_CLIP, 0, false}},
        {"clip_stroke_text", {PDF_ENTITY_BEGIN_CLIP, 0, false}},
        {"clip_image_mask", {PDF_ENTITY_BEGIN_CLIP, 0, false}},
        {"end_mask", {PDF_ENTITY_BEGIN_CLIP, 0, false}},
        {"pop_clip", {PDF_ENTITY_END_CLIP, 0, false}},
        {"fill_image", {PDF_ENTITY_IMAGE, 0, false}},
        {"fill_image_mask", {PDF_ENTITY_IMAGE, 0, false}},
        {"fill_shade", {PDF_ENTITY_IMAGE, 0, false}},
    };
    const auto it = kinds.find(name);
    return it == kinds.end() ? Kind() : it->second;
}

// The drawn segments of a record's pieces: two points per straight segment, four per curve.
std::vector<std::vector<double>> segmentsOf(const Record& r, int* closed)
{
    std::vector<std::vector<double>> out;
    *closed = 0;
    for (const Piece& p : r.pieces) {
        *closed += p.closed ? 1 : 0;
        const size_t n = p.points.size() / 2;
        if (p.kind == PDF_PIECE_STRAIGHT) {
            // Neighbouring points form a segment, so the three points 10 10, 110 10, 110 60 give
            // two.
            for (size_t i = 0; i + 1 < n; ++i)
                out.push_back(
                    {p.points[2 * i], p.points[2 * i + 1], p.points[2 * i + 2], p.points[2 * i + 3]});
        } else {
            // Curve pieces repeat the shared points, so the groups do not overlap: 16 points give
            // 4 curves.
            for (size_t i = 0; i + 3 < n; i += 4)
                out.emplace_back(p.points.begin() + 2 * i, p.points.begin() + 2 * i + 8);
        }
    }
    return out;
}

// Paths, clips and images: the same records in the same order, each path with the trace's coordinates.
void expectPathsMatch(const std::vector<Record>& records, const mupdftrace::Page& trace, const Affine& toUser)
{
    // Text is left out on both sides, as one text element of the trace may become several records
    // or share one with its neighbour.
    std::vector<const Record*> ours;
    for (const Record& r : records) {
        if (r.type != PDF_ENTITY_TEXT)
            ours.push_back(&r);
    }
    std::vector<const mupdftrace::Element*> theirs;
    for (const mupdftrace::Element& e : trace.elements) {
        if (kindOf(e.name).type != 0)
            theirs.push_back(&e);
    }
    // Equal counts make the pairing by index below valid.
    ASSERT_EQ(ours.size(), theirs.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        const Record& r = *ours[i];
        const mupdftrace::Element& e = *theirs[i];
        const Kind k = kindOf(e.name);
        ASSERT_EQ(r.type, k.type) << "record " << i << " is " << e.name.toStdString() << " in the trace";
        if (k.type == PDF_ENTITY_PATH) {
            ASSERT_EQ(r.paint, k.paint) << "record " << i;
        }
        if (!k.path)
            continue;
        int closed = 0;
        const auto segments = segmentsOf(r, &closed);
        ASSERT_EQ(segments.size(), e.segments.size())
            << "record " << i << " (" << e.name.toStdString() << ")";
        // Closing lines are segments on neither side, so closed subpaths are compared by their
        // number.
        EXPECT_EQ(closed, e.closed) << "record " << i;
        for (size_t s = 0; s < segments.size(); ++s) {
            const std::vector<double>& want = e.segments[s].points;
            ASSERT_EQ(segments[s].size(), want.size()) << "record " << i << " segment " << s;
            for (size_t p = 0; p + 1 < want.size(); p += 2) {
                // The trace is in device space with y down; the record is in user space.
                const double x = toUser.x(want[p], want[p + 1]), y = toUser.y(want[p], want[p + 1]);
                ASSERT_TRUE(near(segments[s][p], x) && near(segments[s][p + 1], y))
                    << "record " << i << " segment " << s << " point " << p / 2 << ": (" << segments[s][p]
                    << ", " << segments[s][p + 1] << ") against the trace's (" << x << ", " << y << ")";
            }
        }
    }
}

// A glyph in user space: its origin, and the text's size along x and y and its angle.
struct UserGlyph
{
    // Points into the trace, which must outlive this value.
    const mupdftrace::Glyph* glyph;
    double x, y, size, height, angle;
};

UserGlyph toUserGlyph(const mupdftrace::Glyph& g, const Affine& toUser)
{
    Affine linear = toUser;
    // The translation would not change sizes or angles; the origin is mapped separately from x and
    // y.
    linear.e = linear.f = 0;
    // The first row is the image of the x unit and gives size and angle, the second gives the
    // height. For 10 point text turned a quarter, (0, 10, -10, 0) yields size 10, height 10 and an
    // angle of pi / 2.
    const Affine trm = g.trm.then(linear);
    return {&g,
            toUser.x(g.x, g.y),
            toUser.y(g.x, g.y),
            std::hypot(trm.a, trm.b),
            std::hypot(trm.c, trm.d),
            std::atan2(trm.b, trm.a)};
}

double angleBetween(double a, double b)
{
    // The remainder brings the difference into -pi to pi, so 3.14 and -3.14 are about 0.003 apart
    // rather than 6.28.
    const double d = std::remainder(a - b, 2 * M_PI);
    return std::fabs(d);
}

// Every glyph of the trace's text belongs to exactly one text record: the records, in order, take the glyphs
// in order, each its own characters; a record starts at its first glyph's origin, with that glyph's size and
// angle, and all its glyphs lie on its baseline with no gap wider than an em between them.
void expectGlyphsInRecords(const std::vector<Record>& records, const mupdftrace::Page& trace,
                           const Affine& toUser)
{
    // All glyphs of the page in trace order, regardless of which text element they came from. The
    // list does not grow after this, so pointers into it stay valid.
    std::vector<UserGlyph> glyphs;
    for (const mupdftrace::Element& e : trace.elements) {
        for (const mupdftrace::Glyph& g : e.glyphs)
            glyphs.push_back(toUserGlyph(g, toUser));
    }
    // The first glyph no record has taken yet.
    size_t next = 0;
    // The last glyph with a position in the record before, used to find needless splits.
    const UserGlyph* previousEnd = nullptr;
    for (const Record& r : records) {
        if (r.type != PDF_ENTITY_TEXT)
            continue;
        // Counted in code points, so a character that takes two UTF-16 units still pairs with one
        // glyph of the trace.
        const QVector<uint> chars = r.text.toUcs4();
        ASSERT_LE(next + size_t(chars.size()), glyphs.size()) << "text \"" << r.text.toStdString() << "\"";
        const UserGlyph& first = glyphs[next];
        // A record must not begin with the further characters of a ligature, which have no place
        // of their own.
        ASSERT_TRUE(first.glyph->positioned) << r.text.toStdString();
        EXPECT_TRUE(near(r.x, first.x) && near(r.y, first.y))
            << "text \"" << r.text.toStdString() << "\" at (" << r.x << ", " << r.y
            << "), its first glyph at (" << first.x << ", " << first.y << ")";
        EXPECT_NEAR(r.height, first.height, 1e-3 * first.height) << r.text.toStdString();
        EXPECT_LT(angleBetween(r.angle, first.angle), 1e-3) << r.text.toStdString();
        // Unit vector along the baseline of the first glyph.
        const double ux = std::cos(first.angle), uy = std::sin(first.angle);
        // Where the last positioned glyph ended, measured along the baseline from the record's
        // origin.
        double end = 0;
        for (int k = 0; k < chars.size(); ++k) {
            const UserGlyph& g = glyphs[next + size_t(k)];
            EXPECT_EQ(QString::fromUcs4(&chars[k], 1),
                      g.glyph->unicode.left(QString::fromUcs4(&chars[k], 1).size()))
                << "character " << k << " of \"" << r.text.toStdString() << "\"";
            // The rest of a ligature has no glyph, so the end stays where the ligature's glyph put
            // it.
            if (!g.glyph->positioned)
                continue;
            // Splits the offset from the first glyph into a part along the baseline and one across
            // it. On a baseline pointing up, a glyph 5 above the first has along 5 and across 0.
            const double along = (g.x - first.x) * ux + (g.y - first.y) * uy;
            const double across = -(g.x - first.x) * uy + (g.y - first.y) * ux;
            EXPECT_LE(std::fabs(across), 0.05 * first.height + 1e-2)
                << "character " << k << " of \"" << r.text.toStdString() << "\" is off the baseline";
            if (k > 0) {
                // The limit holds backwards too, so a glyph may overlap the one before by up to an
                // em; at size 10 either way allows 10.01.
                EXPECT_LE(std::fabs(along - end), first.size + 1e-2)
                    << "gap before character " << k << " of \"" << r.text.toStdString() << "\"";
            }
            // The advance is in units of the font size: 0.5 at size 10 moves the end by 5.
            end = along + g.glyph->advance * g.size;
        }
        // A record that only continues the one before it (same font, size, angle and baseline, no gap) should
        // have been one with it.
        if (previousEnd && previousEnd->glyph->font == first.glyph->font &&
            near(previousEnd->size, first.size) && near(previousEnd->height, first.height) &&
            angleBetween(previousEnd->angle, first.angle) < 1e-3) {
            const double px = std::cos(previousEnd->angle), py = std::sin(previousEnd->angle);
            // The distance from the end of the last record's final glyph to the start of this one,
            // along the earlier baseline; near 0 in both directions means the text was split for
            // no reason.
            const double along = (first.x - previousEnd->x) * px + (first.y - previousEnd->y) * py -
                                 previousEnd->glyph->advance * previousEnd->size;
            const double across = -(first.x - previousEnd->x) * py + (first.y - previousEnd->y) * px;
            EXPECT_FALSE(std::fabs(across) < 1e-3 && std::fabs(along) < 1e-3)
                << "\"" << r.text.toStdString() << "\" goes straight on from the text before it";
        }
        next += size_t(chars.size());
        previousEnd = nullptr;
        // Walks back over this record's glyphs, from next - 1 down to its first, past any ligature
        // remainders at the end.
        for (size_t k = next; k-- > next - size_t(chars.size());) {
            if (glyphs[k].glyph->positioned) {
                previousEnd = &glyphs[k];
                break;
            }
        }
    }
    // The loop proves that records have no glyph too many; this proves that none was left over.
    EXPECT_EQ(next, glyphs.size()) << "glyphs of the trace that no text record has";
}

// Compares all pages of the corpus with mutool's trace. Totals come first, because they show what
// kind of record is missing or extra before the detailed checks compare positions. Without the
// corpus or mutool the test is skipped.
TEST(PdfIngestCorpus, RecordsMatchMuPdfTrace)
{
    const QStringList files = QDir(corpusPdfDir()).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        GTEST_SKIP() << "corpus folder " << corpusPdfDir().toStdString() << " is absent";
    // QProcess::execute gives a negative result when the program cannot be started.
    if (QProcess::execute(QStringLiteral("mutool"), {"-v"}) < 0)
        GTEST_SKIP() << "mutool is not installed";
    for (const QString& name : files) {
        const QString path = corpusPdfDir() + '/' + name;
        const int32_t doc = PDF_OpenDocument(wide(path).c_str());
        ASSERT_NE(doc, 0) << name.toStdString();
        for (int index = 0; index < PDF_CountPage(doc); ++index) {
            SCOPED_TRACE(QStringLiteral("%1 page %2").arg(name).arg(index + 1).toStdString());
            const int32_t page = PDF_LoadPage(doc, index);
            ASSERT_NE(page, 0);
            std::vector<Record> records;
            PDF_EnumEntity(page, collect, &records);
            std::map<int, int> kinds;
            int characters = 0;
            for (const Record& r : records) {
                // Type and paint share one key: the type is the tens digit and the paint the units
                // digit, so 11 and 12 are stroked and filled paths, while clips, with paint 0,
                // land on 40 and 50.
                ++kinds[r.type * 10 + r.paint];
                // Records other than text have an empty string and add nothing.
                characters += r.text.toUcs4().size();
            }
            // The trace counts pages from 1. It is not const because looking up a name in counts
            // adds a 0 for one that did not occur.
            mupdftrace::Page trace = mupdftrace::trace(path, index + 1);
            ASSERT_TRUE(trace.ok);
            EXPECT_EQ(kinds[11], trace.counts["stroke_path"]);
            EXPECT_EQ(kinds[12], trace.counts["fill_path"]);
            EXPECT_EQ(kinds[40], trace.counts["clip_path"] + trace.counts["clip_stroke_path"] +
                                     trace.counts["clip_text"] + trace.counts["clip_stroke_text"] +
                                     trace.counts["clip_image_mask"] + trace.counts["end_mask"]);
            EXPECT_EQ(kinds[50], trace.counts["pop_clip"]);
            size_t glyphs = 0;
            for (const mupdftrace::Element& e : trace.elements)
                glyphs += e.glyphs.size();
            EXPECT_EQ(size_t(characters), glyphs);
            QStringList layers;
            for (int i = 0; i < PDF_CountLayer(page); ++i)
                layers << QString::fromUtf16(PDF_GetLayerName(page, i));
            // The order counts as well: layers are listed as the page first uses them.
            EXPECT_EQ(layers, trace.layers);

            // Inverted, MuPDF's page transform leads from the trace's device space back to user
            // space.
            const Affine toUser = pageTransform(path, index).inverted();
            expectPathsMatch(records, trace, toUser);
            expectGlyphsInRecords(records, trace, toUser);
            PDF_UnLoadPage(page);
        }
        PDF_CloseDocument(doc);
    }
}

} // namespace
