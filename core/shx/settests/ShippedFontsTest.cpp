// The fonts the build makes from the Hershey glyphs, through the set, the text entity and a real import.

#include "ShxFixtures.h"
#include "io/GDwgFileImporter.h"
#include "model/GCadModel.h"
#include "model/GCadTextEdo.h"
#include "model/ICadEdoIterator.h"
#include "shx/DrawLineFunc.h"
#include "shx/GShxFont.h"
#include "shx/GShxFontCache.h"
#include "shx/GShxFontSet.h"
#include "shx/GShxFontSlot.h"
#include "shx/GShxGlyph.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

QString fontPath(const char* name)
{
    return shxtest::shippedFontDir() + QLatin1Char('/') + QLatin1String(name);
}

// The font set is one instance for the whole process, so each test here starts it on the shipped
// folder and shuts it down again. A test that needs the state before init() has to be a plain
// TEST, as the import test below is, and must then call shutdown() itself.
class ShippedFontsTest : public ::testing::Test
{
protected:
    void SetUp() override { GShxFontSet::init(shxtest::shippedFontDir()); }
    void TearDown() override { GShxFontSet::shutdown(); }
};

// Loads each font directly by path, without the set, so a failure here points at the font file or
// its reader and not at font selection.
TEST(ShippedFonts, EachLoadsAsItsKindWithTheLicenceBeside)
{
    const struct
    {
        const char* name;
        int kind;
        // A code the font must map, in that font's own coding: the capital Omega is 0x03A9 in the
        // Unicode font and 0xA6B8 in the big font.
        uint16_t sample;
    } fonts[] = {{"txt.shx", GShxFont::ShapeFont, 'A'},
                 {"gbcbig_uni.shx", GShxFont::UnicodeFont, 0x03A9},
                 {"hershey_gb.shx", GShxFont::BigFont, 0xA6B8}}; // Omega in GB2312
    for (const auto& f : fonts) {
        GShxFont font(fontPath(f.name));
        ASSERT_TRUE(font.load()) << f.name;
        EXPECT_EQ(font.kind(), f.kind) << f.name;
        EXPECT_FALSE(font.isExtendedBigFont());
        EXPECT_TRUE(font.hasShape(f.sample)) << f.name;
        EXPECT_GT(font.above(), 0);
    }
    GShxFont gb(fontPath("hershey_gb.shx"));
    ASSERT_TRUE(gb.load());
    // 0xA1 and 0xFE must both count as lead bytes while 0xA0, one below, must not, which pins the
    // lower edge of the range.
    EXPECT_TRUE(gb.isLeadByte(0xA1));
    EXPECT_TRUE(gb.isLeadByte(0xFE));
    EXPECT_FALSE(gb.isLeadByte(0xA0));
    QFile licence(fontPath("hershey-license.txt"));
    // Opened without the Text flag, so the bytes are compared as they are stored. With CRLF line
    // ends in the licence the search for "Dr.\n" would find nothing.
    ASSERT_TRUE(licence.open(QIODevice::ReadOnly));
    const QByteArray text = licence.readAll();
    EXPECT_TRUE(text.contains("Dr.\n\t\t\tA. V. Hershey"));
    EXPECT_TRUE(text.contains("James Hurt"));
}

TEST_F(ShippedFontsTest, CapitalsMeasureTheTextHeight)
{
    GCadTextEdo text;
    text.getText() = QStringLiteral("ABC 123");
    text.setHeight(2.5);
    text.layoutTextBox(-1, -1);
    const double height = text.getBox().maxy - text.getBox().miny;
    // Within five percent, so for a height of 2.5 the box may measure from 2.375 to 2.625.
    EXPECT_NEAR(height, 2.5, 0.05 * 2.5);
    // Seven characters, the space included, must advance by half to one text height each on
    // average, so the width lies between 8.75 and 17.5.
    EXPECT_GT(text.getTextWidth(), 0.5 * 2.5 * 7);
    EXPECT_LT(text.getTextWidth(), 2.5 * 7);
}

TEST_F(ShippedFontsTest, GreekCyrillicAndDiameterFromTheUnicodeFont)
{
    GShxFontSet* set = GShxFontSet::instance();
    ASSERT_NE(set, nullptr);
    const QString greek = QString::fromUtf8("ΑΩαω");
    const QString cyrillic = QString::fromUtf8("ЖЯжя");
    const QString diameter = QString(QChar(0x2205)) + QStringLiteral("25");
    // selectFont() answers with a pointer to one of the set's pairs, so the comparison is by
    // address. The last string holds full-width forms of Latin letters and a digit, which must not
    // fall back to the first pair either.
    for (const QString& s : {greek, cyrillic, diameter, QString::fromUtf8("ＡＢ１")})
        EXPECT_EQ(set->selectFont(s), set->pair(2)) << qPrintable(s);
    // Degree, plus-minus, times and micro are outside ASCII too, yet a text with them has to stay
    // with the first pair.
    EXPECT_EQ(set->selectFont(QString::fromUtf8("25°±0.1×3µm")), set->pair(0));
    // Capital Phi is drawn as the diameter sign, an arc of 43 segments per half and a stroke.
    GShxFontSlot* gb = set->slot(GShxFontSet::GbcbigSlot);
    const GShxGlyph* phi = set->getGlyph(gb, 0x3A6);
    ASSERT_NE(phi, nullptr);
    // Equal addresses are wanted, not just equal shapes: both codes must lead to the same glyph
    // object.
    EXPECT_EQ(phi, set->getGlyph(gb, 0x2205));
    // Each segment takes two points of its own. With 43 steps per half that is 86 arc segments and
    // one stroke, 87 segments or 174 points.
    EXPECT_EQ(phi->points.size(), 2u * (2 * GShxFontSet::kArcSteps + 1));
}

// Imports a drawing and gives each text's box, in file order.
std::vector<HarlDiffer::Box2d> importTextBoxes(const QString& path, QStringList* texts = nullptr)
{
    GCadModel model;
    GDwgFileImporter importer(path);
    std::vector<HarlDiffer::Box2d> boxes;
    // A failed import gives an empty list, which the test below catches with its check that the
    // first result is not empty.
    if (!importer.importLayout(QString(), &model))
        return boxes;
    std::unique_ptr<ICadEdoIterator> it(model.createIterator());
    while (it->moveNext()) {
        // Entities that are no texts are passed over. Box and string are appended in the same
        // pass, so equal indexes in both lists belong to the same text.
        auto* text = dynamic_cast<ICadTextEdo*>(it->current());
        if (!text)
            continue;
        boxes.push_back(text->getBox());
        if (texts)
            texts->append(text->getText());
    }
    return boxes;
}

// Counts lines and ignores where they go. The counter is a plain integer, so one thread at a time
// may draw into it, and it is read only after that thread has been joined.
class SegmentCount : public DrawLineFunc
{
public:
    long long lines = 0;
    void drawLine(double, double, double, double) override { ++lines; }
};

// Runs the same import without the set, with it, and with it under load. It is no fixture test
// because the first import must happen before init().
TEST(ShippedFontsImport, TextBoxesComeFromTheFontsAlsoUnderConcurrentUse)
{
    const QString path = QStringLiteral(CONTRAVA_DATA_DIR "/dxf/dxfvuer_electric_r12.dxf");
    if (!QFileInfo::exists(path))
        GTEST_SKIP() << "sample drawing " << qPrintable(path) << " is not here";
    QStringList texts;
    const std::vector<HarlDiffer::Box2d> plain = importTextBoxes(path, &texts);
    ASSERT_FALSE(plain.empty());

    GShxFontSet::init(shxtest::shippedFontDir());
    const std::vector<HarlDiffer::Box2d> measured = importTextBoxes(path);
    // Has to stop the test on a mismatch, since the loop below uses one index for both lists.
    ASSERT_EQ(measured.size(), plain.size());
    int changed = 0;
    for (size_t i = 0; i < plain.size(); ++i)
        changed += measured[i] != plain[i];
    // The limit is rounded down by the integer division: of 200 texts at least 181 must change, of
    // 15 at least 14.
    EXPECT_GT(changed, int(plain.size()) * 9 / 10) << "of " << plain.size() << " texts";

    // Two imports at once while a third thread draws every text: the same boxes.
    std::vector<HarlDiffer::Box2d> first, second;
    SegmentCount segments;
    // The two importing threads write to vectors of their own and the third alone touches the
    // counter, so what the threads share is the font set.
    std::thread a([&] { first = importTextBoxes(path); });
    std::thread b([&] { second = importTextBoxes(path); });
    std::thread c([&] {
        for (const QString& t : texts)
            GShxFontSet::instance()->drawText(t, &segments, nullptr, nullptr, 1.0, 1.0);
    });
    // All three must have ended before the results are read and before shutdown() takes away the
    // set they use.
    a.join();
    b.join();
    c.join();
    // Boxes are compared exactly, with no tolerance, so the work of the other threads must not
    // change even the last bit of a measurement.
    EXPECT_EQ(first, measured);
    EXPECT_EQ(second, measured);
    EXPECT_GT(segments.lines, 0);
    GShxFontSet::shutdown();
}

// ---- Glyph sheets: every mapped character drawn into a picture ---------------------------------------

class PainterLines : public DrawLineFunc
{
public:
    // Keeps a reference, so the painter has to outlive this object.
    explicit PainterLines(QPainter& p) : m_p(p) {}
    void drawLine(double x1, double y1, double x2, double y2) override
    {
        // Glyph coordinates grow upwards and picture rows downwards, so y is subtracted from the
        // origin. With the origin at row 50, a point 30 above the baseline lands in row 20.
        m_p.drawLine(QPointF(m_ox + x1, m_oy - y1), QPointF(m_ox + x2, m_oy - y2));
    }
    void moveTo(double ox, double oy)
    {
        m_ox = ox;
        m_oy = oy;
    }

private:
    QPainter& m_p;
    double m_ox = 0, m_oy = 0;
};

// A sheet of cells, 16 a row, each with its code above the glyph, written with "txt.shx" itself.
class GlyphSheet
{
public:
    static constexpr int kCell = 64;
    // The row count is rounded up: 17 glyphs give (17 + 15) / 16 = 2 rows, a picture of 1024 by
    // 128 pixels.
    explicit GlyphSheet(int count)
        : m_image(16 * kCell, ((count + 15) / 16) * kCell, QImage::Format_RGB32), m_painter(&m_image),
          m_lines(m_painter)
    {
        // A new QImage of a given size has undefined pixels until it is filled.
        m_image.fill(Qt::white);
        m_painter.setRenderHint(QPainter::Antialiasing);
    }
    // Origin of the cell's baseline; the cell's label written.
    PainterLines& cell(int i, uint16_t code)
    {
        // Cells run from left to right, then down: index 17 is column 1 of row 1, with its corner
        // at (64, 64).
        const int cx = (i % 16) * kCell, cy = (i / 16) * kCell;
        m_painter.setPen(QColor(200, 0, 0));
        m_lines.moveTo(cx, cy + 12);
        // The label is drawn through the set's instance, so the set must be running whenever a
        // cell is begun.
        GShxFontSet::instance()->drawText(QString::number(code, 16).toUpper(), &m_lines, nullptr, nullptr,
                                          0.75 * 9, 1.0);
        m_painter.setPen(QColor(220, 220, 220));
        m_painter.drawLine(cx + 4, cy + 50, cx + kCell - 4, cy + 50);
        // Pen and origin for the glyph are set last because the caller draws right after this. The
        // returned object is the same for every cell, and the next call moves it on.
        m_painter.setPen(QPen(Qt::black, 1.2));
        m_lines.moveTo(cx + 8, cy + 50);
        return m_lines;
    }
    void save(const QString& name)
    {
        // The painter has to let go of the picture before it is saved, so no cell can be drawn
        // after this call.
        m_painter.end();
        const QByteArray dir = qgetenv("CONTRAVA_SHX_SHEET_DIR");
        // Without the environment variable no picture is written, but all the drawing and its
        // checks have still run.
        if (!dir.isEmpty())
            m_image.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name);
    }

private:
    // The order of these members matters: the painter is built on the picture and the line drawer
    // on the painter, and they are destroyed in reverse, so the picture goes last.
    QImage m_image;
    QPainter m_painter;
    PainterLines m_lines;
};

std::vector<uint16_t> shapeCodes(const QString& path)
{
    GShxFont font(path);
    std::vector<uint16_t> codes;
    // Entry 0 is left out of the codes. A font that does not load gives an empty list, which the
    // callers' checks on the size turn into a failure.
    if (font.load())
        for (size_t i = 1; i < font.shapes().size(); ++i)
            codes.push_back(font.shapes()[i].code);
    return codes;
}

TEST(ShippedFontSheets, EveryMappedCharacterDraws)
{
    GShxFontSet::init(shxtest::shippedFontDir());
    GShxFontSet* set = GShxFontSet::instance();
    ASSERT_NE(set, nullptr);

    // Fonts of the set, through their glyphs: 40 pixels for the text height.
    const struct
    {
        const char* file;
        int slot;
    } setFonts[] = {{"txt.shx", GShxFontSet::TxtSlot}, {"gbcbig_uni.shx", GShxFontSet::GbcbigSlot}};
    for (const auto& f : setFonts) {
        const std::vector<uint16_t> codes = shapeCodes(fontPath(f.file));
        ASSERT_GT(codes.size(), 90u) << f.file;
        GlyphSheet sheet(int(codes.size()));
        // Both places of the pair hold the same slot, so the character comes from the font under
        // test whichever place is used.
        GShxFontPair pair{set->slot(f.slot), set->slot(f.slot)};
        for (size_t i = 0; i < codes.size(); ++i) {
            const GShxGlyph* g = set->getGlyph(set->slot(f.slot), codes[i]);
            ASSERT_NE(g, nullptr) << f.file << " " << std::hex << codes[i];
            // Only the space may have a glyph without points.
            EXPECT_TRUE(codes[i] == 0x20 || !g->points.empty()) << f.file << " " << std::hex << codes[i];
            // The call to cell() is an argument, so label, baseline and pen are finished before
            // drawText() sends its first line.
            set->drawText(&pair, QString(QChar(codes[i])), &sheet.cell(int(i), codes[i]), nullptr, nullptr,
                          0.75 * 40, 1.0);
        }
        sheet.save(QString::fromLatin1(f.file) + QStringLiteral(".png"));
    }

    // The big font through the line layout, each code as its two bytes.
    const std::vector<uint16_t> codes = shapeCodes(fontPath("hershey_gb.shx"));
    ASSERT_GT(codes.size(), 150u);
    GShxFontCache cache(shxtest::shippedFontDir());
    GShxFont* txt = cache.getFont("txt.shx");
    GShxFont* gb = cache.getFont("hershey_gb.shx");
    ASSERT_TRUE(txt && gb);
    GlyphSheet sheet(int(codes.size()));
    // 40 * 15 / 128 gives 4.6875 pixels per unit.
    const double unit = 40.0 * 15 / 128; // pixels per font unit at a 40 pixel text height
    for (size_t i = 0; i < codes.size(); ++i) {
        GShxStrokeList strokes;
        double x = 0, y = 0;
        bool bigUsed = false;
        // High byte first, so 0xA6B8 becomes 0xA6, 0xB8. The array has no closing zero, which is
        // why the length is passed along with it.
        const char bytes[] = {char(codes[i] >> 8), char(codes[i] & 0xFF)};
        GShxFontCache::layoutText(txt, gb, QByteArray(bytes, 2), QString(), false, strokes, x, y, bigUsed);
        EXPECT_TRUE(bigUsed);
        PainterLines& lines = sheet.cell(int(i), codes[i]);
        int drawn = 0;
        // A stroke entry holds the end of a move, and its start is the entry before it. The loop
        // therefore begins at 1, and an entry with the pen up only moves the start on.
        for (size_t k = 1; k < strokes.size(); ++k) {
            if (!strokes[k].penDown)
                continue;
            lines.drawLine(strokes[k - 1].x * unit, strokes[k - 1].y * unit, strokes[k].x * unit,
                           strokes[k].y * unit);
            ++drawn;
        }
        EXPECT_GT(drawn, 0) << std::hex << codes[i];
    }
    sheet.save(QStringLiteral("hershey_gb.shx.png"));
    GShxFontSet::shutdown();
}

} // namespace
