#include "PdfIngest.h"
#include "PdfTestWriter.h"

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

struct Piece
{
    int kind = 0;
    std::vector<float> points;
    bool closed = false;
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
    float x = 0, y = 0, height = 0, angle = 0;
};

bool collect(const PdfEntity* entity, void* userData)
{
    Record r;
    r.type = entity->type;
    r.paint = entity->paint;
    r.color = entity->color;
    r.layer = entity->layerName ? QString::fromUtf16(entity->layerName) : QStringLiteral("<null>");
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
    const int32_t page = doc ? PDF_LoadPage(doc, index) : 0;
    if (ok)
        *ok = page != 0;
    if (page) {
        EXPECT_EQ(PDF_EnumEntity(page, collect, &records), PDF_CountEntity(page));
        if (cadInfo) {
            const int32_t n = PDF_GetPageCadInfo(doc, page, nullptr);
            cadInfo->resize(std::max(0, n));
            if (n > 0) {
                EXPECT_EQ(PDF_GetPageCadInfo(doc, page, cadInfo->data()), n);
            }
        }
        PDF_UnLoadPage(page);
    }
    if (doc)
        PDF_CloseDocument(doc);
    return records;
}

class PdfIngestTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString write(const PdfTestPage& page, const char* password = nullptr)
    {
        const QString path = dir.filePath(QStringLiteral("page%1.pdf").arg(++m_count));
        EXPECT_TRUE(writeTestPdf(path, {page}, password));
        return path;
    }

private:
    int m_count = 0;
};

void expectPoints(const Piece& piece, const std::vector<float>& expected)
{
    ASSERT_EQ(piece.points.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(piece.points[i], expected[i], 1e-3) << "coordinate " << i;
}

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
    EXPECT_EQ(r[0].color, 0x0000FFu);
    EXPECT_EQ(r[0].layer, QString());
    ASSERT_EQ(r[0].pieces.size(), 1u);
    EXPECT_EQ(r[0].pieces[0].kind, PDF_PIECE_STRAIGHT);
    expectPoints(r[0].pieces[0], {10, 10, 110, 10, 110, 60});

    EXPECT_EQ(r[1].color, 0xFF0000u);
    ASSERT_EQ(r[1].pieces.size(), 1u);
    EXPECT_EQ(r[1].pieces[0].kind, PDF_PIECE_CURVE);
    EXPECT_TRUE(r[1].pieces[0].closed);
    ASSERT_EQ(r[1].pieces[0].points.size(), 32u); // four groups of four points
    EXPECT_NEAR(r[1].pieces[0].points[6], 300, 1e-3);
    EXPECT_NEAR(r[1].pieces[0].points[7], 450, 1e-3);
    EXPECT_NEAR(r[1].pieces[0].points[8], 300, 1e-3); // the next group starts where the first ended
    EXPECT_NEAR(r[1].pieces[0].points[9], 450, 1e-3);

    EXPECT_EQ(r[2].type, PDF_ENTITY_BEGIN_CLIP);
    ASSERT_EQ(r[2].pieces.size(), 1u);
    EXPECT_TRUE(r[2].pieces[0].closed);

    EXPECT_EQ(r[3].type, PDF_ENTITY_PATH);
    EXPECT_EQ(r[3].paint, PDF_PAINT_FILL);
    EXPECT_EQ(r[3].color, 0x00FF00u);
    ASSERT_EQ(r[3].pieces.size(), 2u);
    EXPECT_TRUE(r[3].pieces[0].closed);
    EXPECT_FALSE(r[3].pieces[1].continues);
    expectPoints(r[3].pieces[1], {220, 220, 220, 280, 280, 280, 280, 220});

    EXPECT_EQ(r[4].type, PDF_ENTITY_END_CLIP);

    EXPECT_EQ(r[5].type, PDF_ENTITY_TEXT);
    EXPECT_EQ(r[5].text, QStringLiteral("Hello World"));
    EXPECT_NEAR(r[5].x, 100, 1e-3);
    EXPECT_NEAR(r[5].y, 500, 1e-3);
    EXPECT_NEAR(r[5].height, 12, 1e-3);
    EXPECT_NEAR(r[5].angle, 0, 1e-5);
}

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
    EXPECT_NEAR(r[1].angle, M_PI / 2, 1e-5);
}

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

TEST_F(PdfIngestTest, ImportFillAndTextModeAreTakenAtLoad)
{
    PdfTestPage page;
    page.content = "0 0 10 10 re f 0 0 m 5 5 l S BT /F1 10 Tf 1 1 Td (A) Tj ET\n";
    const QString path = write(page);
    PDF_SetImportFill(0);
    PDF_SetTextMode(0);
    const std::vector<Record> without = readPage(path, 0);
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
    QFile(empty).open(QIODevice::WriteOnly);
    QFile g(garbage);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(QByteArray(4096, 'x'));
    g.close();
    for (const QString& path : {encrypted, empty, garbage, dir.filePath("missing.pdf"), QString()})
        EXPECT_EQ(PDF_OpenDocument(wide(path).c_str()), 0) << path.toStdString();

    const int32_t doc = PDF_OpenDocument(wide(write(page)).c_str());
    ASSERT_NE(doc, 0);
    EXPECT_EQ(PDF_CountPage(doc), 1);
    EXPECT_EQ(PDF_LoadPage(doc, 1), 0);
    EXPECT_EQ(PDF_LoadPage(doc, -1), 0);
    EXPECT_EQ(PDF_LoadPage(doc + 1000, 0), 0);
    EXPECT_EQ(PDF_EnumEntity(12345, collect, nullptr), -1);
    EXPECT_EQ(PDF_CountEntity(12345), 0);
    EXPECT_EQ(PDF_GetLayerName(12345, 0), nullptr);
    PDF_CloseDocument(doc);
    EXPECT_EQ(PDF_CountPage(doc), 0);
}

// ---- the corpus against MuPDF's own trace ----

QString corpusDir()
{
    return QStringLiteral(CONTRAVA_DATA_DIR "/pdf");
}

struct TraceCounts
{
    std::map<QString, int> elements;
    int glyphs = 0;
    QStringList layers;
};

// Without the display list (-D) MuPDF hands every element to the trace, also those outside the page.
TraceCounts traceOf(const QString& path, int pageNumber)
{
    TraceCounts counts;
    QProcess mutool;
    mutool.start(QStringLiteral("mutool"),
                 {"draw", "-D", "-F", "trace", "-o", "-", path, QString::number(pageNumber)});
    if (!mutool.waitForFinished(60000))
        return counts;
    const QString trace = QString::fromUtf8(mutool.readAllStandardOutput());
    static const QRegularExpression element(QStringLiteral("<([a-z_]+)"));
    static const QRegularExpression layer(QStringLiteral("<layer name=\"([^\"]*)\""));
    bool inText = false;
    for (const QString& line : trace.split('\n')) {
        const QRegularExpressionMatch m = element.match(line);
        if (!m.hasMatch())
            continue;
        const QString name = m.captured(1);
        ++counts.elements[name];
        if (name == QLatin1String("fill_text") || name == QLatin1String("stroke_text"))
            inText = true;
        else if (name.endsWith(QLatin1String("_text")) || name == QLatin1String("span"))
            ; // a span belongs to the text element around it
        else if (name != QLatin1String("g"))
            inText = false;
        if (name == QLatin1String("g") && inText && line.contains(QLatin1String("unicode=")) &&
            !line.contains(QLatin1String("unicode=\"-1\"")))
            ++counts.glyphs;
        const QRegularExpressionMatch l = layer.match(line);
        if (l.hasMatch() && !counts.layers.contains(l.captured(1)))
            counts.layers << l.captured(1);
    }
    return counts;
}

TEST(PdfIngestCorpus, RecordsMatchMuPdfTrace)
{
    const QStringList files = QDir(corpusDir()).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        GTEST_SKIP() << "corpus folder " << corpusDir().toStdString() << " is absent";
    if (QProcess::execute(QStringLiteral("mutool"), {"-v"}) < 0)
        GTEST_SKIP() << "mutool is not installed";
    for (const QString& name : files) {
        const QString path = corpusDir() + '/' + name;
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
                ++kinds[r.type * 10 + r.paint];
                characters += r.text.toUcs4().size();
            }
            TraceCounts trace = traceOf(path, index + 1);
            EXPECT_EQ(kinds[11], trace.elements["stroke_path"]);
            EXPECT_EQ(kinds[12], trace.elements["fill_path"]);
            EXPECT_EQ(kinds[40], trace.elements["clip_path"] + trace.elements["clip_stroke_path"] +
                                     trace.elements["clip_text"] + trace.elements["clip_stroke_text"] +
                                     trace.elements["clip_image_mask"] + trace.elements["end_mask"]);
            EXPECT_EQ(kinds[50], trace.elements["pop_clip"]);
            EXPECT_EQ(characters, trace.glyphs);
            QStringList layers;
            for (int i = 0; i < PDF_CountLayer(page); ++i)
                layers << QString::fromUtf16(PDF_GetLayerName(page, i));
            EXPECT_EQ(layers, trace.layers);
            PDF_UnLoadPage(page);
        }
        PDF_CloseDocument(doc);
    }
}

} // namespace
