/*
 * Checks how a text entity turns its string, height, position, angle and two alignment codes into
 * a width, an align point and a box. layoutTextBox does this work, and until it runs or a box is
 * set directly the box is null. Width and vertical reach come from an installed measure function
 * if it succeeds, otherwise from the character count and the text height. Tests on the fixture
 * install a fake measure with scripted results, while the plain tests count on none being
 * installed.
 */
#include "model/CadTextMeasure.h"
#include "model/GCadTextEdo.h"

#include <gtest/gtest.h>

#include <cmath>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

namespace {

// Records the last request to the fake and how many there were. It sits at namespace scope because
// the measure is installed as a plain function pointer, which can carry no state of its own.
struct MeasureCall
{
    QString text;
    double height = 0;
    double widthFactor = 0;
    int calls = 0;
};
MeasureCall g_call;
bool g_measureResult = true;
// SetUp does not reset these three, so a test that lets the measure succeed sets them itself. A
// low above the high stands for no stroke extent.
double g_advance = 0, g_low = 1, g_high = 0;

bool fakeMeasure(const QString& text, double height, double widthFactor, double* advance, double* lowY,
                 double* highY)
{
    g_call.text = text;
    g_call.height = height;
    g_call.widthFactor = widthFactor;
    ++g_call.calls;
    // The request is recorded before this point, so a refused measure still counts as a call. On
    // refusal the three outputs stay untouched.
    if (!g_measureResult)
        return false;
    *advance = g_advance;
    *lowY = g_low;
    *highY = g_high;
    return true;
}

// Installs the fake font measure for one test and removes it afterwards.
class CadTextEdoWithFont : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_call = MeasureCall();
        g_measureResult = true;
        setCadTextMeasureFunc(&fakeMeasure);
    }
    // Without this reset, tests outside the fixture would measure through the fake and their
    // widths would depend on the order of the tests.
    void TearDown() override { setCadTextMeasureFunc(nullptr); }
};

// The caller owns the returned text. The angle is in radians, unlike the degrees of arcs.
GCadTextEdo* makeText(const QString& s, double height, Point2d pos, double angle = 0)
{
    auto* t = new GCadTextEdo;
    t->getText() = s;
    t->setHeight(height);
    t->getPosition() = pos;
    t->setAngle(angle);
    return t;
}

void expectTextBoxNear(const Box2d& got, const Box2d& want)
{
    EXPECT_NEAR(got.minx, want.minx, 1e-9);
    EXPECT_NEAR(got.miny, want.miny, 1e-9);
    EXPECT_NEAR(got.maxx, want.maxx, 1e-9);
    EXPECT_NEAR(got.maxy, want.maxy, 1e-9);
}

} // namespace

TEST(CadTextEdo, NullBoxUntilLaidOut)
{
    GCadTextEdo t;
    EXPECT_TRUE(t.getBox().IsNull());
    EXPECT_EQ(t.getHeight(), 0.0);
    EXPECT_EQ(t.getTextWidth(), 0.0);
    t.setTextBox(Box2d(1, 2, 3, 4));
    EXPECT_EQ(t.getBox(), Box2d(1, 2, 3, 4));
    QList<Point2d> pts;
    t.getPosition() = Point2d(5, 6);
    // The position counts as a key point under KeyPointsAll but belongs to neither of these two
    // kinds.
    t.getKeyPoints(pts, 0, KeyPointsDefining | KeyPointsMiddle);
    EXPECT_TRUE(pts.isEmpty());
    t.getKeyPoints(pts, 0, KeyPointsAll);
    EXPECT_EQ(pts, QList<Point2d>{Point2d(5, 6)});
}

// Without a font set the width is height x character count and the box height is the text height;
// "ABCDEF" at height 5 thus measures 30 by 5.
TEST(CadTextEdo, AlignmentTable)
{
    struct Case
    {
        // For both codes -1 leaves the origin at the position, 0 moves it back by half the extent
        // and 1 by all of it. With 0, 0 that is 10 - 30/2 = -5 and 20 - 5/2 = 17.5.
        int h, v;
        Point2d origin;
    } cases[] =
        {
            {-1, -1, {10, 20}},  {0, -1, {-5, 20}},  {1, -1, {-20, 20}},
            {7, -1, {-20, 20}}, // other h: right
            {-1, 0, {10, 17.5}}, {0, 0, {-5, 17.5}}, {1, 0, {-20, 17.5}},
            {-1, 1, {10, 15}},   {0, 1, {-5, 15}},   {1, 1, {-20, 15}},
            {0, 2, {10, 20}},    {1, -2, {10, 20}}, // other v: the origin stays at the position
        };
    for (const Case& c : cases) {
        std::unique_ptr<GCadTextEdo> t(makeText("ABCDEF", 5, Point2d(10, 20)));
        t->layoutTextBox(c.h, c.v);
        SCOPED_TRACE(std::to_string(c.h) + "," + std::to_string(c.v));
        EXPECT_EQ(t->getTextWidth(), 30);
        EXPECT_NEAR(t->getAlignPoint().x, c.origin.x, 1e-9);
        EXPECT_NEAR(t->getAlignPoint().y, c.origin.y, 1e-9);
        expectTextBoxNear(t->getBox(), Box2d(c.origin.x, c.origin.y, c.origin.x + 30, c.origin.y + 5));
    }
}

TEST(CadTextEdo, RotatedLayoutBoxesAllFourCorners)
{
    // Reading upwards: the width runs along +y, the height along -x.
    std::unique_ptr<GCadTextEdo> t(makeText("AB", 2, Point2d(0, 0), 3.141592653589793 / 2));
    t->layoutTextBox(-1, -1);
    expectTextBoxNear(t->getBox(), Box2d(-2, 0, 0, 4));
    // W is the width vector (0, 4) and B the height vector (-2, 0), as the text is turned by a
    // quarter.
    t->layoutTextBox(1, 1); // O = P - W - B = (0, -4) + (2, 0)
    EXPECT_NEAR(t->getAlignPoint().x, 2, 1e-9);
    EXPECT_NEAR(t->getAlignPoint().y, -4, 1e-9);
    expectTextBoxNear(t->getBox(), Box2d(0, -4, 2, 0));
    // 45 degrees: a diamond's box.
    std::unique_ptr<GCadTextEdo> d(makeText("A", 1, Point2d(0, 0), 3.141592653589793 / 4));
    d->layoutTextBox(-1, -1);
    // Width and height are both 1, so the corners are (0, 0), (r, r), (0, 2r) and (-r, r).
    const double r = std::sqrt(0.5);
    expectTextBoxNear(d->getBox(), Box2d(-r, 0, r, 2 * r));
}

TEST(CadTextEdo, EmptyTextWithoutFontGetsZeroWidth)
{
    std::unique_ptr<GCadTextEdo> t(makeText("", 2.5, Point2d(10, 20)));
    // A leftover width that the layout has to overwrite even when there are no characters.
    t->setTextWidth(99);
    t->layoutTextBox(0, 0);
    EXPECT_EQ(t->getTextWidth(), 0);
    expectTextBoxNear(t->getBox(), Box2d(10, 18.75, 10, 21.25));
    EXPECT_EQ(t->getBox().width(), 0);
}

TEST_F(CadTextEdoWithFont, FontMeasureGivesWidthAndBoxHeight)
{
    // The box height is 4 - (-1) = 5 and not the text height 8, so centring moves the origin down
    // by 2.5 to 17.5.
    g_advance = 30;
    g_low = -1;
    g_high = 4;
    std::unique_ptr<GCadTextEdo> t(makeText("AB", 8, Point2d(10, 20)));
    t->layoutTextBox(0, 0);
    EXPECT_EQ(g_call.calls, 1);
    EXPECT_EQ(g_call.text, "AB");
    EXPECT_DOUBLE_EQ(g_call.height, 6); // 0.75 of the text height
    EXPECT_DOUBLE_EQ(g_call.widthFactor, 1.0);
    EXPECT_EQ(t->getTextWidth(), 30);
    EXPECT_NEAR(t->getAlignPoint().x, -5, 1e-9);
    EXPECT_NEAR(t->getAlignPoint().y, 17.5, 1e-9);
    // The glyphs drawn from the align point's baseline reach from 1 below it to 4 above.
    expectTextBoxNear(t->getBox(), Box2d(-5, 16.5, 25, 21.5));
}

TEST_F(CadTextEdoWithFont, NoStrokeExtentFallsBackToTextHeight)
{
    // A blank text: the font reports lowest above highest.
    g_advance = 7;
    g_low = 1;
    g_high = 0;
    std::unique_ptr<GCadTextEdo> t(makeText("  ", 4, Point2d(0, 0)));
    t->layoutTextBox(-1, -1);
    // The reported advance is still used; just the height falls back, to the text height 4.
    EXPECT_EQ(t->getTextWidth(), 7);
    expectTextBoxNear(t->getBox(), Box2d(0, 0, 7, 4));
}

TEST_F(CadTextEdoWithFont, NoUsableFontFallsBackToCharacterCount)
{
    g_measureResult = false;
    std::unique_ptr<GCadTextEdo> t(makeText("ABC", 2, Point2d(0, 0)));
    t->layoutTextBox(-1, -1);
    // The measure was asked once and refused, so the width is 3 characters times height 2.
    EXPECT_EQ(g_call.calls, 1);
    EXPECT_EQ(t->getTextWidth(), 6);
    expectTextBoxNear(t->getBox(), Box2d(0, 0, 6, 2));
}
