// Rounding, formatting, price cleaning, rectangle geometry and the HTML label document.
#include "kvxmathutils.h"
#include "kvxhtmlutils.h"

#include <QColor>
#include <QFont>

#include <gtest/gtest.h>

using namespace kvxmathutils;

// Pairs a rounding function with its input and expected result. The pointer lets functions with
// the same (double, int) signature share one loop.
struct RoundCase
{
    double (*round)(double, int);
    double x;
    int digits;
    double expected;
};

TEST(KVXMathUtils, RoundingModesIncludingNegativeDigits)
{
    // Negative digits round left of the decimal point: -2 takes 1234.5 to 1200. With two digits,
    // fRoundUpEx and fRoundDownEx still go to a whole number, so 2.01 gives 3. fRound1Ex lifts 0.3
    // to 1 and -0.3 to -1 but leaves zero alone. fRoundKeepEx looks one place past the digits:
    // 1.231 moves away from zero to 1.24, while the 0 in that place leaves 1.2301 at 1.23.
    const RoundCase cases[] = {
        {fRoundEx, 1234.5, -2, 1200},     {fRoundEx, 56, -3, 0},           {fRoundUpEx, 1201, -2, 1300},
        {fRoundDownEx, 1299, -2, 1200},   {fRoundUpEx, 2.01, 2, 3},        {fRoundDownEx, 2.99, 2, 2},
        {fRound1Ex, 0.3, 2, 1},           {fRound1Ex, -0.3, 2, -1},        {fRound1Ex, 0, 2, 0},
        {fRound1Ex, 2.345, 2, 2.35},      {fRoundKeepEx, 1.2301, 2, 1.23}, {fRoundKeepEx, 1.231, 2, 1.24},
        {fRoundKeepEx, -1.231, 2, -1.24}, {fRoundKeepEx, 0, 2, 0},         {fRoundDigitEx, 1.239, 2, 1.23},
        {fRoundDigitEx, 5.9, 0, 5},       {fRoundEx, 1.235, 2, 1.24},
    };
    for (const RoundCase& c : cases)
        EXPECT_DOUBLE_EQ(c.round(c.x, c.digits), c.expected) << c.x << " digits " << c.digits;
}

TEST(KVXMathUtils, CalcFloatDispatchesByModeAndKeepsOtherModes)
{
    EXPECT_DOUBLE_EQ(calcFloat(2.01, fmRoundUp, 2), 3);
    EXPECT_DOUBLE_EQ(calcFloat(1.231, fmRoundKeep, 2), 1.24);
    // A mode value without a rounding rule returns the number as it came, even though two digits
    // are requested.
    EXPECT_DOUBLE_EQ(calcFloat(1.239, static_cast<KVXFormulaMode>(9), 2), 1.239);
}

TEST(KVXMathUtils, FormatFloatMasks)
{
    // With -1 as the digit count, the last argument sets the decimals: three of them round 1.23456
    // to 1.235.
    EXPECT_EQ(formatFloat(1.23456, -1, false, 3), QStringLiteral("1.235"));
    EXPECT_EQ(formatFloat(1234.5, 2, true, -1), QStringLiteral("1,234.50"));
    // Twelve decimals are requested but nine come out, so the count is capped.
    EXPECT_EQ(formatFloat(1.5, 12, false, -1), QStringLiteral("1.500000000"));
    // The mode argument picks another overload, which rounds before it formats: 1.231 becomes 1.24
    // and not 1.23.
    EXPECT_EQ(formatFloat(1.231, fmRoundKeep, 2, false), QStringLiteral("1.24"));
    EXPECT_EQ(getDecimalCount(QStringLiteral("12.345")), 3);
    EXPECT_EQ(getDecimalCount(QStringLiteral("12")), 0);
    EXPECT_EQ(getDecimalCount(QStringLiteral("abc")), 0);
    // EXPECT_DOUBLE_EQ allows four units in the last place, about 1e-15 here, so the added 1e-10
    // really is checked.
    EXPECT_DOUBLE_EQ(doubleAdjust(1.0), 1.0 + 1.000000013351432e-10);
}

TEST(KVXMathUtils, FormatPriceAndTextTests)
{
    EXPECT_EQ(formatPrice(QStringLiteral("HK$ 1,234"), false), QStringLiteral("1234"));
    EXPECT_EQ(formatPrice(QStringLiteral("\u20AC12,5l0"), false), QStringLiteral("125l0"));
    EXPECT_EQ(formatPrice(QStringLiteral("L2I,5l0"), true), QStringLiteral("121510"));
    EXPECT_EQ(formatPrice(QStringLiteral("J\uFFE5100d"), true), QStringLiteral("100"));
    EXPECT_TRUE(isHorLine(QStringLiteral("-")));
    EXPECT_TRUE(isHorLine(QStringLiteral("_")));
    EXPECT_TRUE(isHorLine(QStringLiteral("\u2014")));
    EXPECT_FALSE(isHorLine(QStringLiteral("--")));
    EXPECT_TRUE(containsVar(QStringLiteral("a+(b*c)"), QStringLiteral("b")));
    EXPECT_TRUE(containsVar(QStringLiteral("x[1],qty"), QStringLiteral("qty")));
    // Names are compared as whole tokens between operators, brackets and commas, so a is not found
    // inside ab.
    EXPECT_FALSE(containsVar(QStringLiteral("ab+c"), QStringLiteral("a")));
    // The left value is smaller by 1e-13, which lies within the 1e-12 tolerance. In the next check
    // the excess of 1e-9 lies outside it.
    EXPECT_TRUE(greaterThanOrEqualValue(1.0, 1.0 + 1e-13, 1e-12));
    EXPECT_FALSE(lessThanOrEqualValue(1.0 + 1e-9, 1.0, 1e-12));
}

TEST(KVXMathUtils, RectPositionTypeRules)
{
    // The result tells where r1 lies relative to r2. Rectangles that overlap equally in both
    // directions count as left, as in the 5, 5 row. With a shared corner the far edges decide: a
    // right edge at 10 against 12 gives left, a bottom edge at 8 against 10 gives top. In the last
    // row r1 ends at y 10 and r2 starts at 15, so top wins although r1 starts further right.
    const struct
    {
        QRectF r1, r2;
        KVXRectPositionType expected;
    } cases[] = {
        {{0, 0, 10, 10}, {0, 0, 10, 10}, rptSame},    {{0, 0, 10, 10}, {10, 0, 10, 10}, rptLeft},
        {{20, 0, 10, 10}, {0, 0, 10, 10}, rptRight},  {{0, 0, 10, 10}, {0, 10, 10, 10}, rptTop},
        {{0, 20, 10, 10}, {0, 0, 10, 10}, rptBottom}, {{0, 0, 10, 10}, {5, 5, 10, 10}, rptLeft},
        {{0, 0, 10, 10}, {0, 0, 12, 10}, rptLeft},    {{0, 2, 10, 10}, {0, 0, 10, 10}, rptBottom},
        {{0, 0, 10, 8}, {0, 0, 10, 10}, rptTop},      {{0, 0, 10, 10}, {-5, 15, 10, 10}, rptTop},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getRectPositionType(c.r1, c.r2), c.expected) << c.r1.x() << "," << c.r1.y();
}

TEST(KVXMathUtils, RotationTurnsAndTurnsBack)
{
    const QRectF block(100, 50, 200, 100);
    const QRectF upright = rotateOcr2IdentCoords(rt90, 1000, 800, block);
    // On a 1000 by 800 page the new x is 800 - 50 - 100 = 650, the new y is the old x, and width
    // and height change places.
    EXPECT_EQ(upright, QRectF(650, 100, 100, 200));
    // The way back takes the size of the turned page, hence 800 by 1000.
    EXPECT_EQ(rotateIdent2OcrCoords(rt90, 800, 1000, upright), block);
    for (KVXRotationType r : {rt180, rt270}) {
        const QRectF turned = rotateOcr2IdentCoords(r, 1000, 800, block);
        // A half turn keeps the page size; a quarter turn swaps it.
        const bool swap = r == rt270;
        EXPECT_EQ(rotateIdent2OcrCoords(r, swap ? 800 : 1000, swap ? 1000 : 800, turned), block) << r;
    }
    // Both offsets are measured from the opposite edges: 1000 - 100 - 200 = 700 and 800 - 50 - 100
    // = 650.
    EXPECT_EQ(rotateOcr2IdentCoords(rt180, 1000, 800, block), QRectF(700, 650, 200, 100));
    EXPECT_EQ(rotateOcr2IdentCoords(rt270, 1000, 800, block), QRectF(50, 700, 100, 200));
    // A null rectangle stays null; plain turning would have moved its x to 800.
    EXPECT_EQ(rotateOcr2IdentCoords(rt90, 1000, 800, QRectF()), QRectF());
    EXPECT_EQ(rotateOcr2IdentCoords(static_cast<KVXRotationType>(45), 1000, 800, block), block);
}

TEST(KVXMathUtils, RectMatchAndOverlaps)
{
    const QRectF r(0, 0, 10, 10);
    EXPECT_TRUE(isRectMatch(r, r));
    EXPECT_FALSE(isRectMatch(r, QRectF(0, 0, 8, 10)));  // exactly 80 %
    EXPECT_TRUE(isRectMatch(r, QRectF(0, 0, 8.5, 10))); // 85 %
    // Identical rectangles of half a unit do not match, so a full overlap is not enough at this
    // size.
    EXPECT_FALSE(isRectMatch(QRectF(0, 0, 0.5, 0.5), QRectF(0, 0, 0.5, 0.5)));
    EXPECT_FALSE(isRectMatch(r, QRectF(20, 20, 5, 5)));
    // Only the x ranges count: 0 to 10 and 5 to 25 share 5, however far apart the rectangles are
    // vertically.
    EXPECT_DOUBLE_EQ(getVerticalIntersectedWidth(r, QRectF(5, 100, 20, 3)), 5);
    EXPECT_DOUBLE_EQ(getVerticalIntersectedWidth(r, QRectF(15, 0, 20, 3)), 0);
    EXPECT_TRUE(isVertAcross(r, QRectF(9, 50, 5, 5)));
    // Ranges that merely touch at 10 are not across each other.
    EXPECT_FALSE(isVertAcross(r, QRectF(10, 0, 5, 5)));
    EXPECT_TRUE(isHorzAcross(r, QRectF(50, 9, 5, 5)));
    EXPECT_FALSE(isHorzAcross(r, QRectF(0, 10, 5, 5)));
}

TEST(KVXMathUtils, TextMetricsAndFontSizes)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    // Pixel counts depend on the fonts installed, so the checks compare sizes with each other and
    // not with fixed numbers.
    const int oneLine = getTextCharacterHeight(1000, font, QStringLiteral("word word"));
    EXPECT_GT(oneLine, 0);
    EXPECT_GT(getTextCharacterHeight(10, font, QStringLiteral("word word word")), oneLine);
    EXPECT_GT(getTextCharacterWidth(font, QStringLiteral("wide text")),
              getTextCharacterWidth(font, QStringLiteral("w")));
    // 72 points are one inch, so this is the number of pixels per inch, and converting it back
    // must give 72.
    const int pixels = pointSizeToPixelSize(72);
    EXPECT_GT(pixels, 0);
    EXPECT_DOUBLE_EQ(pixelSizeToPointSize(pixels), 72.0);
}

namespace {

QString bodyOf(const QString& html)
{
    // The 6 is the length of the opening tag. Both tags must be present, because indexOf returns
    // -1 for a missing one.
    const int from = html.indexOf(QStringLiteral("<font>")) + 6;
    return html.mid(from, html.indexOf(QStringLiteral("</font>")) - from);
}

} // namespace

TEST(KVXHtmlUtils, TemplateAndStyles)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10.5);
    font.setBold(true);
    font.setItalic(true);
    font.setStrikeOut(true);
    // generateHtml takes the text by reference and leaves the escaped form in it, so it cannot be
    // a constant.
    QString text = QStringLiteral("a b");
    const QString html = kvxhtmlutils::generateHtml(text, font, QColor(Qt::red));
    EXPECT_EQ(text, QStringLiteral("a&nbsp;b"));
    EXPECT_TRUE(html.startsWith(QStringLiteral("<html>") + QString(19, ' ') + QStringLiteral("<head>")));
    EXPECT_TRUE(html.contains(QStringLiteral("font{font-size:10.5pt; color: #ff0000; font-family: Arial;"
                                             "font-style:italic;}")));
    EXPECT_TRUE(html.contains(QString(20, ' ') + QStringLiteral("<body>")));
    EXPECT_TRUE(html.contains(QStringLiteral("body {text-decoration:line-through}")));
    // Bold appears as a tag in the body, whereas italic and strikeout go into the style rules.
    EXPECT_EQ(bodyOf(html), QStringLiteral("<strong>a&nbsp;b"));
}

TEST(KVXHtmlUtils, EscapesAndFillbackPairsWithoutCorruptingUserText)
{
    const QString tri(QChar(0x25B3));
    // Marks work in pairs: x between the first two is underlined, while the third has no partner
    // and leaves y plain. Text such as %7 must not be taken for a QString::arg placeholder. The
    // ampersand has to be escaped before the angle bracket, or the & of a new &lt; would be
    // escaped again.
    const struct
    {
        QString in, body;
    } cases[] = {
        {tri + "x" + tri + "y" + tri,
         tri + QStringLiteral("<u class = \"underline\">x</u>") + tri + "y" + tri},
        {QStringLiteral("50%6 %7 %8"), QStringLiteral("50%6&nbsp;%7&nbsp;%8")},
        {QStringLiteral("&lt;<"), QStringLiteral("&amp;lt;&lt;")},
        {QStringLiteral("#1 @home\n"), QStringLiteral("#1&nbsp;@home<br>")},
        {tri + "#" + tri, tri + QStringLiteral("<u class = \"underline\">#</u>") + tri},
    };
    for (const auto& c : cases) {
        // The call changes its argument, so each case works on a copy.
        QString text = c.in;
        EXPECT_EQ(bodyOf(kvxhtmlutils::generateHtml(text, QFont(), QColor(Qt::black))), c.body)
            << c.in.toStdString();
    }
    EXPECT_FALSE(kvxhtmlutils::hasFillbackChar(tri));
    EXPECT_TRUE(kvxhtmlutils::hasFillbackChar("a" + tri + "b" + tri));
}
