// The SHX reader and its interpreter on fonts made by the font tools' writer.

#include "shx/GShxFont.h"
#include "ShxFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

using shxtest::codes;

namespace {

// Both coordinates of the 45 degree point on a circle of radius 1. Starting an arc there puts its
// centre at the origin, which keeps the expected ends simple.
const double kCos45 = std::cos(3.14159265 / 4);

class ShxFontTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;

    // A test that works with two fonts at once has to name the second one differently, or it would
    // overwrite the file of the first.
    QString write(const ShxWriter& w, const QString& name = QStringLiteral("f.shx"))
    {
        return shxtest::writeFont(dir.path(), name, w);
    }
};

// ---- Kinds and headers -------------------------------------------------------------------------------

struct KindCase
{
    const char* name;
    ShxWriter::Kind kind;
    const char* header; // replaces the written header's text when given
    bool loads;
    int expectedKind;
};

// Found by the test framework through the argument's type. Without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShxFontKindTest : public ShxFontTest, public ::testing::WithParamInterface<KindCase>
{
};

TEST_P(ShxFontKindTest, LoadsEachKindAndRejectsOtherHeaders)
{
    const KindCase& c = GetParam();
    QByteArray bytes = shxtest::basicFont(c.kind).bytes();
    // Replaces just as many bytes as the new text has, so everything behind it keeps its position
    // and only the header differs.
    if (c.header)
        bytes.replace(0, int(qstrlen(c.header)), c.header);
    GShxFont font(shxtest::writeBytes(dir.path(), "f.shx", bytes));
    ASSERT_EQ(font.load(), c.loads);
    // A rejected file ends here, so the expected kind of 0 in those cases is never compared.
    if (!c.loads)
        return;
    EXPECT_TRUE(font.isLoaded());
    EXPECT_EQ(font.kind(), c.expectedKind);
    EXPECT_EQ(font.above(), 6);
    EXPECT_EQ(font.below(), 2);
    EXPECT_EQ(font.fontName(), QByteArray("basic"));
    EXPECT_EQ(font.shapeCount(), 4);
    // A shape is found at a position above 0, and -1 stands for a code the font does not have.
    EXPECT_GT(font.findShape('A'), 0);
    EXPECT_TRUE(font.hasShape('?'));
    EXPECT_FALSE(font.hasShape('B'));
    EXPECT_EQ(font.findShape(0), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ShxFontKindTest,
    ::testing::Values(KindCase{"shapes10", ShxWriter::Shapes, nullptr, true, GShxFont::ShapeFont},
                      KindCase{"shapes11", ShxWriter::Shapes, "AutoCAD-86 shapes 1.1", true,
                               GShxFont::ShapeFont},
                      KindCase{"bigfont", ShxWriter::BigFont, nullptr, true, GShxFont::BigFont},
                      KindCase{"unifont", ShxWriter::UniFont, nullptr, true, GShxFont::UnicodeFont},
                      KindCase{"wrongHeader", ShxWriter::Shapes, "AutoCAD-86 shapez 1.0", false, 0},
                      KindCase{"notAFont", ShxWriter::UniFont, "PK\x03\x04", false, 0}),
    [](const ::testing::TestParamInfo<KindCase>& i) { return std::string(i.param.name); });

TEST_F(ShxFontTest, MissingFileFailsToLoad)
{
    GShxFont font(dir.filePath("none.shx"));
    EXPECT_FALSE(font.load());
    EXPECT_FALSE(font.isLoaded());
}

TEST_F(ShxFontTest, BigFontRangesAndLeadBytes)
{
    GShxFont font(write(shxtest::basicFont(ShxWriter::BigFont)));
    ASSERT_TRUE(font.load());
    // The range includes both of its ends, and the values directly outside it, 0x80 and 0xFF, are
    // refused.
    EXPECT_TRUE(font.isLeadByte(0x81));
    EXPECT_TRUE(font.isLeadByte(0xFE));
    EXPECT_FALSE(font.isLeadByte(0x80));
    EXPECT_FALSE(font.isLeadByte(0xFF));
    // The whole code is passed here, not a byte: 0xB0A1 has the high byte 0xB0, which is in the
    // range, while 0x41 has the high byte 0.
    EXPECT_TRUE(font.isLeadCode(0xB0A1));
    EXPECT_FALSE(font.isLeadCode(0x41));
}

TEST_F(ShxFontTest, CodesAbove255OnlyInBigAndUnicodeFonts)
{
    ShxWriter shapes = shxtest::basicFont(ShxWriter::Shapes);
    GShxFont shapeFont(write(shapes));
    ASSERT_TRUE(shapeFont.load());
    EXPECT_EQ(shapeFont.findShape(0x141), -1); // the low byte is "A"

    ShxWriter uni = shxtest::basicFont(ShxWriter::UniFont);
    // The higher code is added first, so the lookup is tried with codes that were not added in
    // ascending order.
    uni.addShape(0x4E00, codes({1, 8, 9, 0, 0}));
    uni.addShape(0x3000, codes({1, 8, 3, 0, 0}));
    GShxFont uniFont(write(uni, "u.shx"));
    ASSERT_TRUE(uniFont.load());
    const int32_t p = uniFont.findShape(0x4E00);
    ASSERT_GT(p, 0);
    EXPECT_EQ(uniFont.shapes()[size_t(p)].code, 0x4E00);
    EXPECT_EQ(uniFont.findShape(0x4E01), -1);
    double x = 0, y = 0, s = 1;
    GShxStrokeList out;
    EXPECT_TRUE(uniFont.drawShape(0x4E00, x, y, s, false, out));
    // The advance of 9 belongs to 0x4E00, while the shape at 0x3000 would have given 3.
    EXPECT_DOUBLE_EQ(x, 9.0);
}

TEST_F(ShxFontTest, ExtendedBigFontDrawsNothing)
{
    ShxWriter w = shxtest::basicFont(ShxWriter::BigFont);
    w.setExtended(24, 24);
    GShxFont font(write(w));
    ASSERT_TRUE(font.load());
    EXPECT_TRUE(font.isExtendedBigFont());
    EXPECT_EQ(font.extendedHeight(), 24);
    EXPECT_EQ(font.extendedWidth(), 24);
    GShxStrokeList out;
    // Values no drawing would leave behind, so the check at the end shows that a refused character
    // does not move the end point.
    double x1 = -1, y1 = -1;
    EXPECT_FALSE(font.drawChar('A', false, false, false, 0, 0, x1, y1, out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(x1, -1.0);
}

// ---- The interpreter -------------------------------------------------------------------------------

struct Drawn
{
    bool ok = false;
    double x = 0, y = 0, scale = 1;
    GShxStrokeList strokes;
};

// Draws shape "A" made of the codes (and any further shapes) from the pen (x, y) at scale 1.
class InterpreterTest : public ShxFontTest
{
protected:
    Drawn draw(const QByteArray& shape, double x = 0, double y = 0, bool vertical = false,
               const std::function<void(ShxWriter&)>& more = {})
    {
        ShxWriter w(ShxWriter::Shapes);
        w.setInfo("t", 6, 2);
        w.addShape('A', shape);
        if (more)
            more(w);
        GShxFont font(write(w));
        Drawn r;
        if (!font.load())
            return r;
        // Pen state is kept in the font object, so it is reset before the shape is drawn.
        font.resetPen();
        r.x = x;
        r.y = y;
        // Position and scale go in and come back changed, so the result holds where the shape
        // ended and the scale it left in force.
        r.ok = font.drawShape('A', r.x, r.y, r.scale, vertical, r.strokes);
        return r;
    }
};

TEST_F(InterpreterTest, VectorBytes)
{
    // The high half of the byte is the length and the low half one of 16 directions. Direction 1
    // lies between level and diagonal, with the length measured on the longer side: 3 across and
    // 1.5 up. Direction 12 points straight down.
    Drawn r = draw(codes({0x31, 0}));
    ASSERT_TRUE(r.ok);
    EXPECT_DOUBLE_EQ(r.x, 3.0);
    EXPECT_DOUBLE_EQ(r.y, 1.5);
    r = draw(codes({0x3C, 0}));
    EXPECT_DOUBLE_EQ(r.x, 0.0);
    EXPECT_DOUBLE_EQ(r.y, -3.0);
    ASSERT_EQ(r.strokes.size(), 2u); // the start and the vector's end
    EXPECT_TRUE(r.strokes[1].penDown);
}

TEST_F(InterpreterTest, ScaleCodesWithZero)
{
    // Code 3 divides the scale by the next byte. A zero there is passed over, so the scale stays
    // 1.
    Drawn r = draw(codes({3, 0, 0x10, 0}));
    EXPECT_DOUBLE_EQ(r.scale, 1.0);
    EXPECT_DOUBLE_EQ(r.x, 1.0);
    // Code 4 multiplies, and here zero does count: the scale becomes 0 and the vector after it has
    // no length.
    r = draw(codes({4, 0, 0x10, 0}));
    EXPECT_DOUBLE_EQ(r.scale, 0.0);
    EXPECT_DOUBLE_EQ(r.x, 0.0);
    // Times 6, then divided by 4, is a scale of 1.5, so a vector of length 2 ends at 3.
    r = draw(codes({4, 6, 3, 4, 0x20, 0}));
    EXPECT_DOUBLE_EQ(r.x, 3.0);
}

TEST_F(InterpreterTest, OctantArc)
{
    // Radius 1, from octant 1 over two octants, so from 45 to 135 degrees. The bulge is the
    // tangent of a quarter of the angle, for 90 degrees tan(pi / 8).
    Drawn r = draw(codes({10, 1, 0x12, 0}), kCos45, kCos45);
    ASSERT_TRUE(r.ok);
    EXPECT_NEAR(r.x, -kCos45, 1e-7);
    EXPECT_NEAR(r.y, kCos45, 1e-7);
    ASSERT_EQ(r.strokes.size(), 2u);
    EXPECT_NEAR(r.strokes[1].bulge, std::tan(3.14159265 / 8), 1e-9);

    r = draw(codes({10, 1, 0x92, 0}), kCos45, kCos45); // clockwise: through octant 0 to octant 7
    EXPECT_NEAR(r.x, kCos45, 1e-7);
    EXPECT_NEAR(r.y, -kCos45, 1e-7);
    EXPECT_NEAR(r.strokes[1].bulge, -std::tan(3.14159265 / 8), 1e-9);
}

TEST_F(InterpreterTest, OctantFullCircle)
{
    // An octant count of 0 means the whole circle. One bulge cannot express 360 degrees, so it is
    // drawn as two halves over the opposite point, each with the size tan(45 degrees) = 1. The
    // minus sign makes them clockwise.
    Drawn r = draw(codes({10, 1, 0x10, 0}), kCos45, kCos45);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.strokes.size(), 3u);
    EXPECT_NEAR(r.strokes[1].x, -kCos45, 1e-7);
    EXPECT_NEAR(r.strokes[1].y, -kCos45, 1e-7);
    EXPECT_DOUBLE_EQ(r.strokes[1].bulge, -1.0);
    EXPECT_DOUBLE_EQ(r.strokes[2].x, kCos45);
    EXPECT_DOUBLE_EQ(r.strokes[2].y, kCos45);
    EXPECT_DOUBLE_EQ(r.strokes[2].bulge, -1.0);
}

TEST_F(InterpreterTest, FractionalArcAndBulges)
{
    // A whole octant pair from octant 0, radius 10, counter-clockwise: to (0, 10) from (10, 0).
    Drawn r = draw(codes({11, 0, 0, 0, 10, 0x02, 0}), 10, 0);
    ASSERT_TRUE(r.ok);
    EXPECT_NEAR(r.x, 0.0, 1e-6);
    EXPECT_NEAR(r.y, 10.0, 1e-6);
    EXPECT_NEAR(r.strokes.back().bulge, std::tan(3.14159265 / 8), 1e-9);
    // Two triples of x, y and bulge, then the pair 0, 0 that ends the list without a bulge. The
    // bulge byte counts in parts of 127, so 127 is 1.0, a half circle, and 0 is a straight line.
    r = draw(codes({13, 2, 0, 127, 0, 3, 0, 0, 0, 0}));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.strokes.size(), 3u);
    EXPECT_DOUBLE_EQ(r.strokes[1].bulge, 1.0);
    EXPECT_DOUBLE_EQ(r.strokes[2].bulge, 0.0);
    EXPECT_DOUBLE_EQ(r.y, 3.0);
}

TEST_F(InterpreterTest, VerticalOnlyCode)
{
    // Code 14 lets the code after it act in vertical text only. Horizontally only the vector of
    // length 1 remains, vertically 3 and 1 add up to 4.
    Drawn h = draw(codes({14, 0x31, 0x10, 0}));
    Drawn v = draw(codes({14, 0x31, 0x10, 0}), 0, 0, true);
    EXPECT_DOUBLE_EQ(h.x, 1.0);
    EXPECT_DOUBLE_EQ(h.y, 0.0);
    EXPECT_DOUBLE_EQ(v.x, 4.0);
    EXPECT_DOUBLE_EQ(v.y, 1.5);
    // Code 13 is read in full, with all its triples, and moves nothing.
    h = draw(codes({14, 13, 2, 0, 127, 0, 3, 0, 0, 0, 0x10, 0}));
    ASSERT_TRUE(h.ok);
    EXPECT_DOUBLE_EQ(h.x, 1.0);
    EXPECT_DOUBLE_EQ(h.y, 0.0);
    EXPECT_EQ(h.strokes.size(), 2u);
}

TEST_F(InterpreterTest, SubshapeScaleStaysInForce)
{
    // B doubles the scale and does not set it back, so the vector that follows the call in A is
    // doubled too.
    Drawn r = draw(codes({7, 'B', 0x10, 0}), 0, 0, false, [](ShxWriter& w) {
        w.addShape('B', codes({4, 2, 0x10, 0}));
    });
    ASSERT_TRUE(r.ok);
    EXPECT_DOUBLE_EQ(r.scale, 2.0);
    EXPECT_DOUBLE_EQ(r.x, 4.0); // 2 inside B, 2 after it
    // A missing subshape is passed over.
    r = draw(codes({7, 'Z', 0x10, 0}));
    ASSERT_TRUE(r.ok);
    EXPECT_DOUBLE_EQ(r.x, 1.0);
}

TEST_F(InterpreterTest, PositionStack)
{
    // Five pushes keep the first four; six pops restore them in turn and the extra pop does nothing.
    Drawn r = draw(codes({5, 0x10, 5, 0x10, 5, 0x10, 5, 0x10, 5, 0x10, 6, 6, 6, 6, 6, 6, 0}));
    ASSERT_TRUE(r.ok);
    EXPECT_DOUBLE_EQ(r.x, 0.0);
    // The pushes are made at x = 0, 1, 2, 3 and 4, and the fifth is dropped because the stack is
    // full. A single pop therefore returns to 3, where a stack of five would have given 4.
    r = draw(codes({5, 0x10, 5, 0x10, 5, 0x10, 5, 0x10, 5, 0x10, 6, 0}));
    EXPECT_DOUBLE_EQ(r.x, 3.0);
    // A pop with nothing on the stack leaves the pen at 2, and the vector after it ends at 3.
    r = draw(codes({0x20, 6, 0x10, 0}));
    ASSERT_TRUE(r.ok);
    EXPECT_DOUBLE_EQ(r.x, 3.0);
}

TEST_F(ShxFontTest, DrawCharWithUnderlineAndOverline)
{
    ShxWriter w(ShxWriter::Shapes);
    w.setInfo("t", 6, 2);
    w.addShape('A', codes({1, 8, 10, 0, 0}));
    GShxFont font(write(w));
    ASSERT_TRUE(font.load());
    GShxStrokeList out;
    double x1 = 0, y1 = 0;
    ASSERT_TRUE(font.drawChar('A', false, true, false, 0, 0, x1, y1, out));
    EXPECT_DOUBLE_EQ(x1, 10.0);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_FALSE(out[2].penDown);
    // The underline is as long as the advance of 10 but shifted left by 0.15 of it, so it runs
    // from -1.5 to 8.5. It lies 0.2 of the height of 6 below the baseline, at -1.2.
    EXPECT_DOUBLE_EQ(out[2].x, -1.5);
    EXPECT_DOUBLE_EQ(out[2].y, -1.2);
    EXPECT_TRUE(out[3].penDown);
    EXPECT_DOUBLE_EQ(out[3].x, 8.5);
    EXPECT_DOUBLE_EQ(out[3].y, -1.2);

    // Emptied so that the count of four covers the next call alone.
    out.clear();
    ASSERT_TRUE(font.drawChar('A', false, false, true, 0, 0, x1, y1, out));
    ASSERT_EQ(out.size(), 4u);
    // The overline lies as far above the capitals as the underline lies below the baseline: 6 +
    // 1.2.
    EXPECT_DOUBLE_EQ(out[3].y, 7.2);

    out.clear();
    double x = 0, y = 0;
    ASSERT_TRUE(font.drawCharScaled(false, false, 'A', false, x, y, 100, 50, 2, out));
    // The start at 100 is not scaled, the advance is: 100 + 2 * 10.
    EXPECT_DOUBLE_EQ(x, 120.0);
    EXPECT_DOUBLE_EQ(y, 50.0);
    EXPECT_DOUBLE_EQ(out.front().x, 100.0);
    // A character the font lacks must leave the position alone, so x still has the 120 from the
    // call before.
    EXPECT_FALSE(font.drawCharScaled(false, false, 'Q', false, x, y, 0, 0, 2, out));
    EXPECT_DOUBLE_EQ(x, 120.0);
}

} // namespace
