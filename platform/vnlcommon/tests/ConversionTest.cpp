/*
 * Checks the text conversions, tolerant comparison, rounding, hexadecimal output and float masks.
 * Round-trip tests feed a writer's output to its reader, and bad-text tests pass a default that
 * the text could not produce by itself. Most of the tests are tables or loops, with the failing
 * input added to the message where the values alone would not show it. The tests share no state
 * and can run in any order.
 */
#include "VNLFloatFormating.h"
#include "VNLStrings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(ConversionTest, IntegersRoundTripAndBadTextGivesDefault)
{
    for (int v : {0, 1, -1, 42, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})
        EXPECT_EQ(strToIntDef(intToStr(v), 7), v);
    // Conversion is all or nothing: "12x" must not read as 12, and 99999999999 does not fit an
    // int.
    for (const char* bad : {"", "abc", "12x", "1.5", "99999999999"})
        EXPECT_EQ(strToIntDef(QString::fromLatin1(bad), 7), 7) << bad;
    EXPECT_EQ(strToIntDef(QStringLiteral(" 12 "), 7), 12);
}

TEST(ConversionTest, FloatsRoundTripAndBadTextGivesDefault)
{
    // Compared exactly, not nearly: 1.0 / 3.0 has no finite decimal form, so the written text must
    // carry enough digits to restore the same double.
    for (double v : {0.0, -0.5, 0.1, 1.0 / 3.0, 1e300, -2.5e-300, 123456789.125})
        EXPECT_EQ(strToFloatDef(floatToStr(v), 7.0), v) << floatToStr(v).toStdString();
    for (const char* bad : {"", "x", "1,5", "1.2.3"})
        EXPECT_EQ(strToFloatDef(QString::fromLatin1(bad), 7.0), 7.0) << bad;
}

TEST(ConversionTest, BooleansRoundTripAndBadTextGivesDefault)
{
    for (bool flag : {false, true})
        for (bool v : {false, true}) {
            // The default is the opposite of the expected value, so a reader that failed and fell
            // back would be noticed.
            EXPECT_EQ(strToBoolDef(boolToStr(v, flag), !v), v);
        }
    EXPECT_TRUE(strToBoolDef(QStringLiteral("TRUE"), false));
    EXPECT_FALSE(strToBoolDef(QStringLiteral("no"), true));
    EXPECT_TRUE(strToBoolDef(QStringLiteral("-1"), false));
    // Neither a known word nor a number, so the default decides; the null text below does the same
    // with false.
    EXPECT_TRUE(strToBoolDef(QStringLiteral("maybe"), true));
    EXPECT_FALSE(strToBoolDef(QString(), false));
}

TEST(ConversionTest, CompareValueAtEpsilon)
{
    const double eps = 0.5; // exact binary fractions: the borders are exact
    EXPECT_EQ(compareValue(1.0, 1.5, eps), vrEqualsValue);
    EXPECT_EQ(compareValue(1.5, 1.0, eps), vrEqualsValue);
    // The difference is 0.625, just beyond the tolerance of 0.5, so the order shows again.
    EXPECT_EQ(compareValue(1.0, 1.625, eps), vrLessThan);
    EXPECT_EQ(compareValue(1.625, 1.0, eps), vrGreaterThan);
    EXPECT_EQ(compareValue(2.0, 2.0, 0.0), vrEqualsValue);
    EXPECT_EQ(int(compareValue(-1.0, 1.0, 0.0)), -1);
}

TEST(ConversionTest, RoundsToDigits)
{
    // Covers ties on both sides of zero, a value below a tie, and negative digits, which round to
    // hundreds in the 1234.5 row.
    struct Case
    {
        double value;
        int digits;
        double expected;
    } cases[] = {{1.25, 1, 1.3}, {-1.25, 1, -1.3},     {1.24, 1, 1.2},
                 {2.5, 0, 3.0},  {1234.5, -2, 1200.0}, {0.0, 3, 0.0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(fRound(c.value, c.digits, 1e-9), c.expected) << c.value << " " << c.digits;
    // NaN never equals itself, so the result is tested with isnan instead of being compared.
    EXPECT_TRUE(std::isnan(fRound(std::nan(""), 2, 0.0)));
}

TEST(ConversionTest, StringOfCharAndBytes)
{
    EXPECT_EQ(stringOfChar(QLatin1Char('-'), 3), QStringLiteral("---"));
    EXPECT_TRUE(stringOfChar(QLatin1Char('-'), 0).isEmpty());
    EXPECT_TRUE(stringOfChar(QLatin1Char('-'), -2).isEmpty());
    // The literal is split because a hex escape takes every hex digit that follows: "\x841" would
    // be read as one escape.
    EXPECT_EQ(strToByteArray(QStringLiteral("Ä1")), QByteArray("\xc3\x84"
                                                               "1"));
}

TEST(ConversionTest, IntToHexGivesTwoLowerCaseCharactersPerByte)
{
    for (int b = 0; b < 256; ++b) {
        const QString hex = intToHex(b, 2);
        ASSERT_EQ(hex.size(), 2) << b;
        EXPECT_EQ(hex, hex.toLower());
        // Reading the digits back proves the value; the checks above cover only length and case.
        EXPECT_EQ(hex.toInt(nullptr, 16), b);
    }
    EXPECT_EQ(intToHex(0xabc, 6), QStringLiteral("000abc"));
}

TEST(ConversionTest, FormatFloatMasks)
{
    // Grouping is expected after rounding, so 999.996 becomes 1,000.00. A negative value that
    // rounds to zero loses its sign, and an unknown mask gives the plain number.
    struct Case
    {
        double value;
        const char* mask;
        const char* expected;
    } cases[] = {
        {3.14159, "0.", "3"},
        {3.14159, "0.00", "3.14"},
        {1234567.891, "###,0.00", "1,234,567.89"},
        {-1234.5, "###,0.0", "-1,234.5"},
        {999.996, "###,0.00", "1,000.00"},
        {12.0, "###,0.", "12"},
        {0.1234567891, "0.000000000", "0.123456789"},
        {-0.001, "0.00", "0.00"},
        {2.5, "bogus", "2.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VNLFloatFormating::formatFloat(c.value, QString::fromLatin1(c.mask)),
                  QString::fromLatin1(c.expected))
            << c.mask;
}
