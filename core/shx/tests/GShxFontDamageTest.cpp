// Damaged font files: whatever lands in the font folder, the reader answers false and stays within the file.

#include "ShxFixtures.h"
#include "shx/GShxFont.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using shxtest::codes;

namespace {

class ShxDamageTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;

    // Every call writes its bytes to a file and reads them with a new font object, so nothing
    // carries over from one damaged variant to the next.
    bool loads(const QByteArray& bytes)
    {
        GShxFont font(shxtest::writeBytes(dir.path(), "d.shx", bytes));
        return font.load();
    }

    // Loads a shape font whose shape "A" is the codes and draws it.
    bool draws(const QByteArray& shape, const std::function<void(ShxWriter&)>& more = {})
    {
        ShxWriter w(ShxWriter::Shapes);
        w.setInfo("d", 6, 2);
        w.addShape('A', shape);
        if (more)
            more(w);
        GShxFont font(shxtest::writeFont(dir.path(), "d.shx", w));
        // A font that does not load also counts as not drawn, so a false result does not tell at
        // which of the two steps the damage was found.
        if (!font.load())
            return false;
        GShxStrokeList out;
        double x1 = 0, y1 = 0;
        const bool ok = font.drawChar('A', false, false, false, 0, 0, x1, y1, out);
        // Success and output go together: a shape that fails halfway must leave no strokes behind,
        // even if some codes before the damage were good.
        EXPECT_EQ(ok, !out.empty());
        return ok;
    }
};

// Stores the low byte first, as the font files do. Both bytes must already lie within the array.
void put16(QByteArray& b, int at, int v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

TEST_F(ShxDamageTest, EveryTruncationFails)
{
    for (ShxWriter::Kind kind : {ShxWriter::Shapes, ShxWriter::BigFont, ShxWriter::UniFont}) {
        const QByteArray whole = shxtest::basicFont(kind).bytes();
        // The whole file must load first, or the failures of its cut versions would prove nothing.
        ASSERT_TRUE(loads(whole)) << kind;
        // Runs from the empty file to the one that lacks only its last byte.
        for (int n = 0; n < whole.size(); ++n)
            EXPECT_FALSE(loads(whole.left(n)))
                << "kind " << kind << ", " << n << " of " << whole.size() << " bytes";
    }
}

TEST_F(ShxDamageTest, HugeCountsFailWithoutAllocating)
{
    QByteArray shapes = shxtest::basicFont(ShxWriter::Shapes).bytes();
    // The shape count, directly before the records at byte 30. With four bytes to a record, 65535
    // of them would need 262140 bytes, far more than the file has.
    put16(shapes, 28, 0xFFFF);
    EXPECT_FALSE(loads(shapes));

    QByteArray big = shxtest::basicFont(ShxWriter::BigFont).bytes();
    // A copy, because the undamaged bytes are needed again for the record count below.
    QByteArray bigRanges = big;
    put16(bigRanges, 29, 0xFFFF);
    EXPECT_FALSE(loads(bigRanges));
    // A forged record count is bounded by the index the file really holds.
    put16(big, 27, 0xFFFF);
    GShxFont font(shxtest::writeBytes(dir.path(), "b.shx", big));
    // Unlike the other counts, this one does not stop the loading: the font keeps the four shapes
    // its index really lists.
    ASSERT_TRUE(font.load());
    EXPECT_EQ(font.shapeCount(), 4);

    QByteArray uni = shxtest::basicFont(ShxWriter::UniFont).bytes();
    put16(uni, 25, 0xFFFF);
    EXPECT_FALSE(loads(uni));
}

TEST_F(ShxDamageTest, OffsetsAndLengthsPastTheEndFail)
{
    QByteArray big = shxtest::basicFont(ShxWriter::BigFont).bytes();
    // 31 bytes of header, 4 for the range and 8 for the first record put the second record at byte
    // 43. Its length is at +2 and its offset at +4.
    const int secondRecord = 31 + 4 + 8; // after one range and the font information's record
    QByteArray offset = big;
    put16(offset, secondRecord + 4, 0xFFFF);
    // Together with the low half above this makes 0x7FFFFFFF, the largest signed 32-bit number, so
    // adding a length to it would overflow a 32-bit sum.
    put16(offset, secondRecord + 6, 0x7FFF);
    EXPECT_FALSE(loads(offset));
    QByteArray length = big;
    put16(length, secondRecord + 2, 0xFFFF);
    EXPECT_FALSE(loads(length));
    QByteArray indexEnd = big;
    put16(indexEnd, 31 + 4 + 4, 0xFFFF); // the first definition past the file's end
    EXPECT_FALSE(loads(indexEnd));

    QByteArray shapes = shxtest::basicFont(ShxWriter::Shapes).bytes();
    put16(shapes, 30 + 4 + 2, 0xFFFF); // the second record's length
    EXPECT_FALSE(loads(shapes));
}

TEST_F(ShxDamageTest, FontInformationWithoutItsZeroByteFails)
{
    ShxWriter w = shxtest::basicFont(ShxWriter::Shapes);
    // A font name this long already stops the loading, while a shape name of the same length,
    // tested further down, is noticed only when the shape is drawn.
    w.setInfo(QByteArray(200, 'x'), 6, 2);
    EXPECT_FALSE(loads(w.bytes()));
    ShxWriter u = shxtest::basicFont(ShxWriter::UniFont);
    u.setInfo(QByteArray(200, 'x'), 6, 2);
    EXPECT_FALSE(loads(u.bytes()));
}

TEST_F(ShxDamageTest, SubshapesThatReachThemselves)
{
    EXPECT_FALSE(draws(codes({7, 'A', 0})));
    // The loop goes from A over B back to A. B draws a vector before it calls A, so strokes
    // already made must be dropped as well.
    EXPECT_FALSE(draws(codes({7, 'B', 0}), [](ShxWriter& w) { w.addShape('B', codes({0x10, 7, 'A', 0})); }));
    // A chain deeper than the limit is damaged; a short one draws.
    auto chain = [](int length) {
        // Builds shapes from B onwards, each drawing a vector and calling the next, with the last
        // one only drawing. The length is captured by value because the inner function is used
        // after the outer one has returned.
        return [length](ShxWriter& w) {
            for (int i = 0; i < length; ++i)
                w.addShape(uint16_t('B' + i),
                           i + 1 < length ? codes({0x10, 7, 'B' + i + 1, 0}) : codes({0x10, 0}));
        };
    };
    EXPECT_TRUE(draws(codes({7, 'B', 0}), chain(4)));
    EXPECT_FALSE(draws(codes({7, 'B', 0}), chain(GShxFont::kMaxSubshapeDepth + 2)));
}

TEST_F(ShxDamageTest, OperandsPastTheDefinitionsEnd)
{
    // Each definition stops inside the operands of its last code: 8 has x but no y, 9 lacks half
    // of its second pair, 12 and 13 lack the bulge, and 7 has no shape number.
    for (const QByteArray& shape :
         {codes({8, 5}), codes({3}), codes({9, 1, 1, 2}), codes({10, 1}), codes({11, 0, 0, 0, 1}),
          codes({12, 1, 1}), codes({13, 1, 1}), codes({7})})
        EXPECT_FALSE(draws(shape)) << shape.toHex().constData();
    // Without an end code the definition simply ends.
    EXPECT_TRUE(draws(codes({0x10})));
}

TEST_F(ShxDamageTest, ShapeNameWithoutItsZeroByte)
{
    ShxWriter w(ShxWriter::Shapes);
    w.setInfo("d", 6, 2);
    w.addShape('A', codes({0x10, 0}), QByteArray(200, 'n'));
    GShxFont font(shxtest::writeFont(dir.path(), "d.shx", w));
    // The bad name does not hinder loading. It matters only when the shape is drawn, although the
    // codes themselves are sound.
    ASSERT_TRUE(font.load());
    GShxStrokeList out;
    double x1 = 0, y1 = 0;
    EXPECT_FALSE(font.drawChar('A', false, false, false, 0, 0, x1, y1, out));
    EXPECT_TRUE(out.empty());
}

TEST_F(ShxDamageTest, DefinitionUnreadableAtDrawingTime)
{
    const QString path = shxtest::writeFont(dir.path(), "gone.shx", shxtest::basicFont(ShxWriter::UniFont));
    GShxFont font(path);
    ASSERT_TRUE(font.load());
    // The definition is fetched from the file when it is drawn, so with the file removed a loaded
    // font still has its index but can draw nothing.
    ASSERT_TRUE(QFile::remove(path));
    GShxStrokeList out;
    double x1 = 0, y1 = 0;
    EXPECT_FALSE(font.drawChar('A', false, false, false, 0, 0, x1, y1, out));
    EXPECT_TRUE(out.empty());
}

} // namespace
