// The process-wide font set on fixture fonts in all four slots.

#include "shx/GShxFontSet.h"
#include "ShxFixtures.h"
#include "model/CadTextMeasure.h"
#include "model/GCadTextEdo.h"
#include "shx/DrawLineFunc.h"
#include "shx/GShxFont.h"
#include "shx/GShxFontSlot.h"
#include "shx/GShxGlyph.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using shxtest::codes;

namespace {

// Checks the process-wide font set, counted by init, hold and shutdown, and sets built directly on
// a folder of small generated fonts. SetUp writes four font files with known stroke codes, a test
// may remove some before it builds its set, and the slots, pairs, glyphs and advances are then
// compared with numbers worked out from those codes. One font unit is 15 glyph units here, because
// the text font's capitals of 6 units become 90. The text entity tests need the process-wide set,
// since the entity is not handed one, and the last of them measures in threads while that set
// comes and goes.
ShxWriter uniFont(uint8_t above, std::initializer_list<uint16_t> chars)
{
    ShxWriter w(ShxWriter::UniFont);
    w.setInfo("u", above, 2);
    for (uint16_t c : chars)
        w.addShape(c, codes({1, 8, 4, 4, 0}));
    return w;
}

// Counts the segments a text is drawn with; a count of 0 shows that nothing reached the callback.
class CountingLines : public DrawLineFunc
{
public:
    int lines = 0;
    void drawLine(double, double, double, double) override { ++lines; }
};

class ShxFontSetTest : public ::testing::Test
{
protected:
    // Outlives the sets of a test: gtest destroys the fixture, and with it the folder, after the
    // test body and TearDown have finished.
    QTemporaryDir dir;

    // 0x4E00 is put in two fonts on purpose, so that pair selection has a choice, and their
    // heights of 12 and 6 against the text font's 6 give different slot scales.
    void SetUp() override
    {
        ShxWriter txt = shxtest::basicFont(ShxWriter::Shapes);
        txt.addShape('C', codes({1, 12, 2, 0, 127, 0})); // a half circle of diameter 2
        shxtest::writeFont(dir.path(), "txt.shx", txt);
        shxtest::writeFont(dir.path(), "chineset_uni.shx", uniFont(12, {0x4E00}));
        shxtest::writeFont(dir.path(), "gbcbig_uni.shx", uniFont(6, {0x4E00, 0x2205}));
        shxtest::writeFont(dir.path(), "ANGSANA.shx", uniFont(6, {0x0E01}));
    }
    // Some tests call init without a matching shutdown, and a failed ASSERT can skip one.
    // Releasing until no set is left keeps such a count out of the next test, which may expect to
    // start with no instance.
    void TearDown() override
    {
        while (GShxFontSet::instance())
            GShxFontSet::shutdown();
    }
};

// The second init names another folder but only raises the count, so two shutdowns are needed
// before the set and the text measuring function disappear together.
TEST_F(ShxFontSetTest, InitIsCountedAndKeepsTheFirstFolder)
{
    QTemporaryDir other;
    EXPECT_EQ(GShxFontSet::instance(), nullptr);
    EXPECT_TRUE(GShxFontSet::init(dir.path()));
    GShxFontSet* set = GShxFontSet::instance();
    ASSERT_NE(set, nullptr);
    EXPECT_NE(cadTextMeasureFunc(), nullptr);
    EXPECT_TRUE(GShxFontSet::init(other.path()));
    EXPECT_EQ(GShxFontSet::instance(), set);
    EXPECT_EQ(set->folder(), dir.path());
    GShxFontSet::shutdown();
    EXPECT_EQ(GShxFontSet::instance(), set);
    GShxFontSet::shutdown();
    EXPECT_EQ(GShxFontSet::instance(), nullptr);
    EXPECT_EQ(cadTextMeasureFunc(), nullptr);
    GShxFontSet::shutdown(); // one too many: nothing happens
    EXPECT_EQ(GShxFontSet::instance(), nullptr);
}

// A thread drawing away from the window holds the set: the window's last shutdown leaves it to that thread.
TEST_F(ShxFontSetTest, HoldKeepsTheSetOnlyWhenThereIsOne)
{
    // With no set there is nothing to hold: the call fails and must not create one, so it needs no
    // matching shutdown.
    EXPECT_FALSE(GShxFontSet::hold());
    EXPECT_EQ(GShxFontSet::instance(), nullptr);
    EXPECT_TRUE(GShxFontSet::init(dir.path()));
    GShxFontSet* set = GShxFontSet::instance();
    EXPECT_TRUE(GShxFontSet::hold());
    GShxFontSet::shutdown(); // the window's
    EXPECT_EQ(GShxFontSet::instance(), set);
    double low = 0.0;
    double high = 0.0;
    EXPECT_GT(set->drawText(QStringLiteral("C"), nullptr, &low, &high, 1.0, 1.0), 0.0);
    GShxFontSet::shutdown(); // the thread's
    EXPECT_EQ(GShxFontSet::instance(), nullptr);
}

// A slot's scale is the text font's height over its own: 6 / 12 = 0.5 for chineset_uni.shx and 6 /
// 6 = 1 for gbcbig_uni.shx. Pair 0 has no first font, and all four pairs share the text font as
// their second.
TEST_F(ShxFontSetTest, SlotsScaleToTheTextFont)
{
    GShxFontSet set(dir.path());
    EXPECT_DOUBLE_EQ(set.slot(GShxFontSet::TxtSlot)->scale(), 1.0);
    EXPECT_DOUBLE_EQ(set.slot(GShxFontSet::ChinesetSlot)->scale(), 0.5);
    EXPECT_DOUBLE_EQ(set.slot(GShxFontSet::GbcbigSlot)->scale(), 1.0);
    EXPECT_EQ(set.pair(0)->first, nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(set.pair(i)->second, set.slot(GShxFontSet::TxtSlot));
}

TEST_F(ShxFontSetTest, PairSelection)
{
    GShxFontSet set(dir.path());
    EXPECT_EQ(set.selectFont(QStringLiteral("A A")), set.pair(0));
    EXPECT_EQ(set.selectFont(QString()), set.pair(0));
    EXPECT_EQ(set.selectFont(QString(QChar(0x4E00))), set.pair(1));
    // No fixture font holds 0x4E01, yet adding it moves the choice from pair 1 to pair 2, although
    // 0x4E00 alone gives pair 1.
    EXPECT_EQ(set.selectFont(QString(QChar(0x4E00)) + QChar(0x4E01)), set.pair(2));
    EXPECT_EQ(set.selectFont(QString(QChar(0x0E01)) + QChar('A')), set.pair(3));
}

// The gbcbig fixture has no 0x3A6, so the lookup must hand out the very glyph of 0x2205; the
// pointers are compared, not the shapes. Pair selection has to count the character as covered as
// well.
TEST_F(ShxFontSetTest, CapitalPhiIsDrawnWithTheEmptySetSign)
{
    GShxFontSet set(dir.path());
    GShxFontSlot* gb = set.slot(GShxFontSet::GbcbigSlot);
    const GShxGlyph* phi = set.getGlyph(gb, 0x3A6);
    ASSERT_NE(phi, nullptr);
    EXPECT_EQ(phi, set.getGlyph(gb, 0x2205));
    EXPECT_EQ(set.selectFont(QString(QChar(0x3A6))), set.pair(2));
}

TEST_F(ShxFontSetTest, AdvancesOfSpaceAndEmptyText)
{
    GShxFontSet set(dir.path());
    double minY = 0, maxY = 0;
    // 96 units high at width factor 1: one glyph unit each way. The space draws nothing and moves the pen
    // by its advance, 4 font units.
    EXPECT_DOUBLE_EQ(set.drawText(QStringLiteral(" "), nullptr, &minY, &maxY, 96, 1), 20.0 + 4 * 15);
    // A minimum above the maximum means that nothing was drawn; callers have to test for this
    // before they use the two as an extent. The empty text below shows the exact start values, 1
    // and 0.
    EXPECT_GT(minY, maxY);
    EXPECT_DOUBLE_EQ(set.drawText(QString(), nullptr, &minY, &maxY, 96, 1), 20.0);
    EXPECT_DOUBLE_EQ(minY, 1.0);
    EXPECT_DOUBLE_EQ(maxY, 0.0);
    // "A": 0..6 font units high, 5 wide.
    EXPECT_DOUBLE_EQ(set.drawText(QStringLiteral("A"), nullptr, &minY, &maxY, 96, 2),
                     2 * (20.0 + 4 * 15 + 20.0));
    EXPECT_DOUBLE_EQ(minY, 0.0);
    EXPECT_DOUBLE_EQ(maxY, 90.0);
    // Drawing through a callback measures nothing.
    CountingLines lines;
    // Each "A" has two strokes, hence 4 calls for two letters. The extents are reset to the empty
    // values 1 and 0 even though strokes are drawn.
    set.drawText(QStringLiteral("AA"), &lines, &minY, &maxY, 96, 1);
    EXPECT_EQ(lines.lines, 4);
    EXPECT_DOUBLE_EQ(minY, 1.0);
    EXPECT_DOUBLE_EQ(maxY, 0.0);
    // A character no font holds is drawn as "?".
    EXPECT_DOUBLE_EQ(set.drawText(QStringLiteral("~"), nullptr, &minY, &maxY, 96, 1), 20.0 + 0.0 + 20.0);
}

TEST_F(ShxFontSetTest, ArcsBecome43Segments)
{
    GShxFontSet set(dir.path());
    const GShxGlyph* c = set.getGlyph(set.slot(GShxFontSet::TxtSlot), 'C');
    ASSERT_NE(c, nullptr);
    // Points are stored two per segment, a start and an end, so the count is twice the number of
    // arc steps.
    ASSERT_EQ(c->points.size(), 2u * GShxFontSet::kArcSteps);
    EXPECT_NEAR(c->points.back().x, 30.0, 1e-9);
    EXPECT_NEAR(c->points.back().y, 0.0, 1e-9);
    EXPECT_NEAR(c->width, 30.0, 1e-9);
    // A half circle of positive bulge from (0, 0) to (2, 0) passes below its chord.
    double lowest = 0;
    for (const auto& p : c->points)
        lowest = std::min(lowest, p.y);
    // The radius is 1 font unit, or 15 glyph units. The tolerance is needed because the arc is a
    // polyline, whose corners need not fall exactly on the lowest point.
    EXPECT_NEAR(lowest, -15.0, 0.1);
}

// The files go before the set is built. A slot without its file still exists but has a null font,
// gives null glyphs and is passed over in selection, so 0x4E00 moves to pair 2, whose font also
// holds it.
TEST_F(ShxFontSetTest, FolderMissingSomeFonts)
{
    QFile::remove(dir.filePath("chineset_uni.shx"));
    QFile::remove(dir.filePath("ANGSANA.shx"));
    GShxFontSet set(dir.path());
    EXPECT_EQ(set.slot(GShxFontSet::ChinesetSlot)->font(), nullptr);
    EXPECT_EQ(set.getGlyph(set.slot(GShxFontSet::ChinesetSlot), 0x4E00), nullptr);
    EXPECT_EQ(set.selectFont(QString(QChar(0x4E00))), set.pair(2));
    EXPECT_EQ(set.selectFont(QString(QChar(0x0E01))), set.pair(3)); // nothing covers it: the last pair
    double minY = 0, maxY = 0;
    EXPECT_DOUBLE_EQ(set.drawText(QString(QChar(0x0E01)), nullptr, &minY, &maxY, 96, 1), 20.0 + 0.0 + 20.0);
}

TEST_F(ShxFontSetTest, FolderWithoutFontsMeasuresNothing)
{
    QTemporaryDir empty;
    // Uses init rather than a local set, because the text entity further down measures through the
    // process-wide one.
    GShxFontSet::init(empty.path());
    GShxFontSet* set = GShxFontSet::instance();
    ASSERT_NE(set, nullptr);
    EXPECT_FALSE(set->hasTextFont());
    CountingLines lines;
    double minY = 0, maxY = 0;
    // Without a text font even the leading gap of 20 is dropped; the result 0 is what lets the
    // entity fall back to 2.0 x 2 characters = 4.
    EXPECT_DOUBLE_EQ(set->drawText(QStringLiteral("AB"), &lines, &minY, &maxY, 10, 1), 0.0);
    EXPECT_EQ(lines.lines, 0);
    EXPECT_EQ(set->getGlyph(set->slot(GShxFontSet::TxtSlot), 'A'), nullptr);
    // The text entity keeps its fallback: height times the number of characters.
    GCadTextEdo text;
    text.getText() = QStringLiteral("AB");
    text.setHeight(2.0);
    text.layoutTextBox(-1, -1);
    EXPECT_DOUBLE_EQ(text.getTextWidth(), 4.0);
}

TEST_F(ShxFontSetTest, TextEntityMeasuresWithTheSet)
{
    GShxFontSet::init(dir.path());
    GCadTextEdo text;
    text.getText() = QStringLiteral("A");
    text.setHeight(128.0); // 0.75 x 128 = 96: one glyph unit each way
    text.layoutTextBox(-1, -1);
    EXPECT_DOUBLE_EQ(text.getTextWidth(), 20.0 + 60.0 + 20.0);
    EXPECT_DOUBLE_EQ(text.getBox().maxy - text.getBox().miny, 90.0);
}

// Each round takes the count to zero, so the set is destroyed while workers may be inside a
// measurement. Their widths are not checked, since a worker can meet either a set or none; the
// test is about surviving and ending without an instance.
TEST_F(ShxFontSetTest, ShutdownWhileOtherThreadsMeasure)
{
    std::atomic<bool> stop{false};
    std::atomic<int> measured{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 3; ++t)
        workers.emplace_back([&] {
            while (!stop) {
                GCadTextEdo text;
                // Mixes a straight-stroked letter, an arc, a space, the "?" and an ideograph, so
                // that more than one font of the set is in use when it goes away.
                text.getText() = QStringLiteral("AC ?") + QChar(0x4E00);
                text.setHeight(1.0);
                text.layoutTextBox(-1, -1);
                ++measured;
            }
        });
    for (int i = 0; i < 100; ++i) {
        GShxFontSet::init(dir.path());
        std::this_thread::yield();
        GShxFontSet::shutdown();
    }
    stop = true;
    for (auto& w : workers)
        w.join();
    EXPECT_GT(measured.load(), 0);
    EXPECT_EQ(GShxFontSet::instance(), nullptr);
}

} // namespace
