// The PDF writer library on its own: handles, release, what a saved file holds (read back with MuPDF and
// the PDF reader library), failures and documents written side by side.

#include "PdfForge.h"
#include "ContravaMuPDF.h"
#include "PdfIngest.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Gives the path as char16_t text, the type the PDF reader calls take.
std::u16string wide(const QString& s)
{
    return s.toStdU16String();
}

// Reads one document information entry ("info:Title") with MuPDF; empty when absent.
std::string metadata(const QString& path, const char* key)
{
    fz_context* ctx = contrava::mupdf::threadContext();
    fz_document* doc = fz_open_document(ctx, path.toUtf8().constData());
    char buffer[512] = "";
    // MuPDF returns a negative value for an entry that does not exist.
    if (fz_lookup_metadata(ctx, doc, key, buffer, sizeof buffer) < 0)
        buffer[0] = 0;
    fz_drop_document(ctx, doc);
    return buffer;
}

// A document with one 600 by 400 page, released at the end of the scope. The order of the members
// matters: the page's initializer uses the document handle, so that one has to be declared first.
struct Page
{
    int32_t document = PDF_CreateDocument();
    int32_t page = PDF_AddPage(document, 600, 400);
    ~Page() { PDF_ReleaseDocument(document); }
};

// Goes through the refusals one by one: unknown handles, bad sizes, handles of the wrong kind,
// values out of range and objects of another document. Each must return 0.
TEST(PdfForge, BadHandlesAndArgumentsAreRefused)
{
    EXPECT_EQ(PDF_AddPage(0, 100, 100), 0);
    EXPECT_EQ(PDF_NewPath(0, u"x"), 0);
    EXPECT_EQ(PDF_MoveTo(12345678, 1, 1), 0);
    Page p;
    ASSERT_NE(p.page, 0);
    EXPECT_EQ(PDF_AddPage(p.document, 0, 100), 0);
    EXPECT_EQ(PDF_AddPage(p.document, 100, -1), 0);
    EXPECT_EQ(PDF_AddPage(p.page, 100, 100), 0) << "a page is not a document";
    const int32_t path = PDF_NewPath(p.page, u"");
    // The negative length alone makes the array invalid.
    const float dash[] = {-1, 2};
    EXPECT_EQ(PDF_SetDashArray(path, 2, dash), 0);
    // The count is refused before the values are read, so the two-element array is not overrun.
    EXPECT_EQ(PDF_SetDashArray(path, 1000, dash), 0);
    EXPECT_EQ(PDF_SetFillStroke(path, 7), 0);
    EXPECT_EQ(PDF_ClosePath(path, 0, 0), 0) << "no subpath to close";
    EXPECT_EQ(PDF_SetFont(p.document, path, u"Helvetica", 10, 0), 0) << "a path is not a text";
    // Both documents are alive here, so the path's handle is valid, yet it is not among the
    // objects of the other page's document.
    Page other;
    EXPECT_EQ(PDF_Insert2Page(other.page, path), 0) << "an object of another document";
    EXPECT_EQ(PDF_SaveDocument(0, u"/tmp/x.pdf"), 0);
}

// The page and path handles are never released by themselves; releasing the document has to take
// them along.
TEST(PdfForge, ReleaseInvalidatesEveryHandle)
{
    const int32_t document = PDF_CreateDocument();
    const int32_t page = PDF_AddPage(document, 100, 100);
    const int32_t path = PDF_NewPath(page, u"a");
    ASSERT_NE(path, 0);
    PDF_ReleaseDocument(document);
    EXPECT_EQ(PDF_MoveTo(path, 0, 0), 0);
    EXPECT_EQ(PDF_NewPath(page, u"a"), 0);
    // An unknown document is refused before the path is used, so no file may appear.
    EXPECT_EQ(PDF_SaveDocument(document, u"/tmp/released.pdf"), 0);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/released.pdf")));
    PDF_ReleaseDocument(document); // twice is harmless
}

// Writes one page with a filled path, a dashed curve and a CJK text, then checks the file through
// MuPDF and the PDF reader library.
TEST(PdfForge, SavedFileHoldsLayersCadInformationTextsAndInfo)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("forge.pdf"));
    {
        // The scope releases the writer's document before reading starts, so the checks below
        // depend on the file alone.
        Page p;
        const int32_t path = PDF_NewPath(p.page, u"Walls");
        PDF_MoveTo(path, 10, 10);
        PDF_LineTo(path, 100, 10);
        PDF_LineTo(path, 100, 50);
        // Ends at the starting point, so the close adds no extra line.
        PDF_ClosePath(path, 10, 10);
        PDF_SetFillStroke(path, PDF_FORGE_FILL);
        PDF_SetColor(path, 255, 0, 0);
        PDF_Insert2Page(p.page, path);
        // Gets no paint mode, which is why a stroke is expected for the second entity below.
        const int32_t dashed = PDF_NewPath(p.page, u"Axes");
        const float dash[] = {3, 3};
        PDF_SetDashArray(dashed, 2, dash);
        PDF_MoveTo(dashed, 0, 200);
        PDF_BezierTo(dashed, 50, 250, 100, 250, 150, 200);
        PDF_Insert2Page(p.page, dashed);
        PDF_Insert2Page(p.page, dashed); // once only
        const int32_t text = PDF_NewText(p.page, u"标注");
        // The characters of the name lie above U+00FF, so the CJK font is chosen.
        PDF_SetFont(p.document, text, u"宋体", 12, 0);
        PDF_SetMatrix(text, 1, 0, 0, 1, 20, 300);
        PDF_SetText(p.document, text, u"门 A");
        PDF_Insert2Page(p.page, text);
        // Never inserted, so neither the path nor its layer "Never" may show up in the lists read
        // back.
        const int32_t unplaced = PDF_NewPath(p.page, u"Never");
        PDF_MoveTo(unplaced, 0, 0);
        PDF_LineTo(unplaced, 1, 1);
        PDF_SetCADInfo(p.page, u"ScaleFactor=2.5;LineWidthScale=0.35375");
        PDF_SetDocumentInfo(p.document, "Title", u"Grundriss – 门窗");
        // Set twice to show that the second value replaces the first.
        PDF_SetDocumentInfo(p.document, "Creator", u"first");
        PDF_SetDocumentInfo(p.document, "Creator", u"HarlPDF");
        // The cast is sound because QString stores UTF-16 units of the same size; the file string
        // outlives the call.
        ASSERT_NE(PDF_SaveDocument(p.document, reinterpret_cast<const PdfWChar*>(file.utf16())), 0);
    }
    EXPECT_EQ(metadata(file, "info:Title"), "Grundriss – 门窗");
    EXPECT_EQ(metadata(file, "info:Creator"), "HarlPDF");

    const std::u16string path = wide(file);
    const int32_t doc = PDF_OpenDocument(path.c_str());
    ASSERT_NE(doc, 0);
    const int32_t page = PDF_LoadPage(doc, 0);
    ASSERT_NE(page, 0);
    // The first call, with no buffer, asks for the length and the second fills the string. The
    // comparison below would fail if that length counted a terminator.
    std::string info(size_t(PDF_GetPageCadInfo(doc, page, nullptr)), '\0');
    PDF_GetPageCadInfo(doc, page, info.data());
    EXPECT_EQ(info, "ScaleFactor=2.5;LineWidthScale=0.35375");
    std::vector<QString> layers;
    for (int32_t i = 0; i < PDF_CountLayer(page); ++i)
        layers.push_back(QString::fromUtf16(PDF_GetLayerName(page, i)));
    EXPECT_EQ(layers, (std::vector<QString>{QStringLiteral("Walls"), QStringLiteral("Axes"),
                                            QStringLiteral("标注")}));
    // The callback captures nothing, so what it collects travels through the user pointer.
    struct Seen
    {
        std::vector<int32_t> types, paints;
        std::vector<uint32_t> colors;
        QString text;
    } seen;
    PDF_EnumEntity(
        page,
        [](const PdfEntity* e, void* user) {
            auto* s = static_cast<Seen*>(user);
            s->types.push_back(e->type);
            s->paints.push_back(e->paint);
            s->colors.push_back(e->color);
            if (e->type == PDF_ENTITY_TEXT)
                s->text = QString::fromUtf16(static_cast<const PdfTextData*>(e->data)->text);
            return true;
        },
        &seen);
    // Two paths and one text: the double insertion of the dashed path must not yield a third path.
    EXPECT_EQ(seen.types, (std::vector<int32_t>{PDF_ENTITY_PATH, PDF_ENTITY_PATH, PDF_ENTITY_TEXT}));
    EXPECT_EQ(seen.paints[0], PDF_PAINT_FILL);
    EXPECT_EQ(seen.paints[1], PDF_PAINT_STROKE);
    // Red 255 sits in the lowest byte, hence 0x0000FF.
    EXPECT_EQ(seen.colors[0], 0x0000FFu) << "red as 0x00BBGGRR";
    EXPECT_EQ(seen.text, QStringLiteral("门 A"));
    PDF_UnLoadPage(page);
    PDF_CloseDocument(doc);
}

// Reads every text of the first page with the PDF reader library, in page order.
std::vector<QString> textsOf(const QString& file)
{
    std::vector<QString> texts;
    const std::u16string path = wide(file);
    const int32_t doc = PDF_OpenDocument(path.c_str());
    const int32_t page = PDF_LoadPage(doc, 0);
    PDF_EnumEntity(
        page,
        [](const PdfEntity* e, void* user) {
            if (e->type == PDF_ENTITY_TEXT)
                static_cast<std::vector<QString>*>(user)->push_back(
                    QString::fromUtf16(static_cast<const PdfTextData*>(e->data)->text));
            return true;
        },
        &texts);
    PDF_UnLoadPage(page);
    PDF_CloseDocument(doc);
    return texts;
}

// What a program printed, with its complaints: poppler names a missing CMap or font on its error output.
struct Output
{
    bool ran = false;
    QString text;
    QString errors;
};

// Counts as run only if the program ended by itself within 30 seconds with exit code 0; a program
// that cannot be started gives false as well. Both outputs are read in any case, so a failed check
// can show them.
Output run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    Output out;
    out.ran = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
              process.exitCode() == 0;
    out.text = QString::fromUtf8(process.readAllStandardOutput());
    out.errors = QString::fromUtf8(process.readAllStandardError());
    return out;
}

// Characters a text's own font cannot encode (outside the GB1 collection for the CJK font, outside
// Windows-1252 for Helvetica) are shown with an embedded font cut down to them, and read back.
TEST(PdfForge, CharactersOutsideTheTextsFontReadBack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("symbols.pdf"));
    // Pairs of font name and text. The first and third mix characters of the text's own font with
    // others, the second needs the fallback font alone, and the last ends in a private-use
    // character stored as the surrogate pair DBFF DFFD.
    const std::vector<std::pair<const char16_t*, const char16_t*>> texts = {{u"宋体", u"管径⌀100 ∅ 门"},
                                                                            {u"宋体", u"⌀"},
                                                                            {u"Helvetica", u"Ø 20 → ⌀25"},
                                                                            {u"宋体", u"标高\U0010FFFD"}};
    {
        Page p;
        // Baselines at 350, 290, 230 and 170 keep the four texts apart on the 400-point page.
        float y = 350;
        for (const auto& entry : texts) {
            const int32_t text = PDF_NewText(p.page, u"Text");
            PDF_SetFont(p.document, text, entry.first, 14, 0);
            PDF_SetMatrix(text, 1, 0, 0, 1, 30, y);
            PDF_SetText(p.document, text, entry.second);
            PDF_Insert2Page(p.page, text);
            y -= 60;
        }
        ASSERT_NE(PDF_SaveDocument(p.document, reinterpret_cast<const PdfWChar*>(file.utf16())), 0);
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // A subset font's name in a PDF is a six-letter tag, a plus sign and the font's name.
    EXPECT_TRUE(bytes.contains("+DejaVuSans")) << "a subset is tagged as one";
    EXPECT_TRUE(bytes.contains("/Identity-H"));
    EXPECT_LT(bytes.size(), 40000) << "the fallback font is cut down to the characters shown";

    const std::vector<QString> read = textsOf(file);
    QStringList all;
    for (const QString& t : read)
        all << t;
    // Has to stop the test on a mismatch, since the checks below index the list. It also shows
    // that a text cut into several runs comes back as one.
    ASSERT_EQ(read.size(), texts.size()) << "one text each: " << all.join(QLatin1Char('|')).toStdString();
    // Stops before the last entry, whose final character cannot be expected back; only its
    // beginning is checked.
    for (size_t i = 0; i + 1 < texts.size(); ++i)
        EXPECT_EQ(read[i], QString::fromUtf16(texts[i].second));
    EXPECT_TRUE(read[3].startsWith(QStringLiteral("标高"))) << "a character no font has leaves the rest";

    // Reading the CJK font's codes takes poppler's copy of its CMap (poppler-data, from
    // scripts/install-deps).
    const Output plain = run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    ASSERT_TRUE(plain.ran) << "pdftotext (poppler-utils) did not run: " << plain.errors.toStdString();
    // A second, independent reader has to find the same three texts, again without the last.
    for (size_t i = 0; i + 1 < texts.size(); ++i)
        EXPECT_TRUE(plain.text.contains(QString::fromUtf16(texts[i].second)))
            << plain.text.toStdString() << "pdftotext said: " << plain.errors.toStdString();
    const Output fonts = run(QStringLiteral("pdffonts"), {file});
    EXPECT_TRUE(fonts.text.contains(QStringLiteral("+DejaVuSans"))) << fonts.text.toStdString();
}

// Covers two ways a save can fail: a document with a failed image and a target folder that does
// not exist.
TEST(PdfForge, FailedSavesKeepTheOldFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kept.pdf"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The same file serves as the bad JPEG and as the save target: its text does not begin
        // with FF D8, so the load fails, and its content shows whether the save touched it.
        f.write("old content");
    }
    Page p;
    const int32_t image = PDF_NewImage(p.document);
    EXPECT_EQ(PDF_LoadJpegFile(p.page, image, reinterpret_cast<const PdfWChar*>(file.utf16())), 0)
        << "not a JPEG";
    // The image still exists after the failed load and may be inserted; it is the recorded failure
    // that stops the save.
    PDF_Insert2Page(p.page, image);
    EXPECT_EQ(PDF_SaveDocument(p.document, reinterpret_cast<const PdfWChar*>(file.utf16())), 0);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old content"));
    const QString missing = dir.filePath(QStringLiteral("no/such/folder.pdf"));
    // A fresh document, as the first one would be refused for its image before the folder is
    // looked at.
    Page q;
    EXPECT_EQ(PDF_SaveDocument(q.document, reinterpret_cast<const PdfWChar*>(missing.utf16())), 0);
}

// Four threads each build and save a document of their own, sharing only the registry of handles.
TEST(PdfForge, DocumentsWrittenSideBySide)
{
    QTemporaryDir dir;
    std::vector<std::thread> threads;
    // Each thread writes its own int, so no lock is needed; the packed bits of a vector<bool>
    // would not allow that.
    std::vector<int> saved(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // Created and released inside the thread, so handles are added and erased while the
            // other threads look theirs up.
            Page p;
            for (int i = 0; i < 500; ++i) {
                // Every path is new but only two layer names alternate, so layers are reused 250
                // times each.
                const int32_t path = PDF_NewPath(p.page, i % 2 ? u"odd" : u"even");
                PDF_MoveTo(path, float(i), 0);
                PDF_LineTo(path, float(i), 100);
                PDF_Insert2Page(p.page, path);
            }
            const QString file = dir.filePath(QStringLiteral("t%1.pdf").arg(t));
            saved[size_t(t)] = PDF_SaveDocument(p.document, reinterpret_cast<const PdfWChar*>(file.utf16()));
        });
    // The results and files are read only after all threads have ended.
    for (std::thread& t : threads)
        t.join();
    for (int t = 0; t < 4; ++t) {
        EXPECT_NE(saved[size_t(t)], 0);
        const std::u16string path = wide(dir.filePath(QStringLiteral("t%1.pdf").arg(t)));
        const int32_t doc = PDF_OpenDocument(path.c_str());
        const int32_t page = PDF_LoadPage(doc, 0);
        // Exactly 500 in each file means that no path was lost or ended up in another thread's
        // document.
        EXPECT_EQ(PDF_CountEntity(page), 500);
        PDF_UnLoadPage(page);
        PDF_CloseDocument(doc);
    }
}

} // namespace
