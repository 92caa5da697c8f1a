/*
 * Checks the text helpers with tables of inputs and expected results: number parsing, letter and
 * word tests, spreadsheet column names, substring searches, trimming, page numbers and edit
 * distance. Most of the helpers work on their arguments alone, so the order of the tests does not
 * matter. Where results come back through reference arguments, the tests also check what a failed
 * call leaves in them. The many empty and one-character rows fix the behaviour at the edges, which
 * callers may rely on.
 */
#include "KVXTextUtils.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// Bijective base 26, written independently of the helper.
QString columnLetters(int column)
{
    QString s;
    // Letters stand for 1 to 26 with no zero, hence the - 1 before both division and remainder.
    // For 28, 27 % 26 = 1 gives B, then 27 / 26 = 1 gives A, which makes AB. Zero and below skip
    // the loop and give empty text.
    for (; column > 0; column = (column - 1) / 26)
        s.prepend(QChar('A' + (column - 1) % 26));
    return s;
}

} // namespace

TEST(KVXTextUtilsTest, NumberParsing)
{
    double d = -1;
    EXPECT_TRUE(tryStrToFloat("2.5", d));
    EXPECT_DOUBLE_EQ(d, 2.5);
    EXPECT_FALSE(tryStrToFloat("2,5x", d));
    EXPECT_DOUBLE_EQ(d, 2.5); // untouched on failure
    int i = -1;
    EXPECT_TRUE(tryStrToInt("42", i));
    EXPECT_EQ(i, 42);
    // Only decimal digits are accepted; the 0x prefix is not understood, and i keeps its 42.
    EXPECT_FALSE(tryStrToInt("0x10", i));
    EXPECT_FALSE(tryStrToInt("", i));
    EXPECT_EQ(i, 42);
    EXPECT_TRUE(isFloat("1e3"));
    EXPECT_FALSE(isFloat("abc"));
    EXPECT_FALSE(isFloat(""));
}

TEST(KVXTextUtilsTest, LetterTests)
{
    // isUpperCase means that no lower-case letter occurs, so empty text and plain dashes pass.
    // isOnlyHasLetter is likewise true for empty text, as nothing contradicts it. Letters outside
    // ASCII count as letters.
    const std::vector<std::tuple<QString, bool, bool, bool, bool>> cases = {
        // text, isUpperCase, hasLetterOrNumber, hasLetter, isOnlyHasLetter
        {"", true, false, false, true},    {"ABC-1", true, true, true, false},
        {"AbC", false, true, true, true},  {"12 3", true, true, false, false},
        {"--", true, false, false, false}, {QString::fromUtf8("ÄÖ"), true, true, true, true},
    };
    for (const auto& [text, upper, letterOrNumber, letter, onlyLetters] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(isUpperCase(text), upper);
        EXPECT_EQ(hasLetterOrNumber(text), letterOrNumber);
        EXPECT_EQ(hasLetter(text), letter);
        EXPECT_EQ(isOnlyHasLetter(text), onlyLetters);
    }
}

TEST(KVXTextUtilsTest, WordsAndFindWord)
{
    // Two spaces in a row yield an empty word between them, which is why findWord below can find
    // an empty word.
    EXPECT_EQ(splitToWords("a  b"), QStringList({"a", "", "b"}));
    EXPECT_EQ(splitToWords(""), QStringList({""}));
    EXPECT_TRUE(findWord("a  b", "", Qt::CaseSensitive));
    EXPECT_TRUE(findWord("Top Rev b", "rev", Qt::CaseInsensitive));
    EXPECT_FALSE(findWord("Top Rev b", "rev", Qt::CaseSensitive));
    // Only whole words match, not the beginning of a longer one.
    EXPECT_FALSE(findWord("Topical", "Top", Qt::CaseSensitive));
    // One word of the list is enough; an empty list finds nothing.
    EXPECT_TRUE(findWord("x y z", QStringList({"q", "y"}), Qt::CaseSensitive));
    EXPECT_FALSE(findWord("x y z", QStringList(), Qt::CaseSensitive));
}

TEST(KVXTextUtilsTest, ColumnRefsFrom0To703)
{
    const std::vector<std::pair<int, QString>> known = {{0, ""},     {1, "A"},     {26, "Z"},
                                                        {27, "AA"},  {28, "AB"},   {52, "AZ"},
                                                        {702, "ZZ"}, {703, "AAA"}, {-5, ""}};
    for (const auto& [column, ref] : known)
        EXPECT_EQ(getXLSColumnRef(column), ref) << column;
    // The known values pin the turning points, and this loop compares the whole range with the
    // second algorithm. ASSERT stops at the first mismatch instead of reporting hundreds.
    for (int column = 0; column <= 703; ++column)
        ASSERT_EQ(getXLSColumnRef(column), columnLetters(column)) << column;
}

TEST(KVXTextUtilsTest, ContainsSubStr)
{
    // The question is whether some piece of the part with the given length occurs in the text. For
    // xcdx and length 2 the pieces are xc, cd and dx, and cd occurs in abcdef. For length 3
    // neither xcd nor cdx does.
    const std::vector<std::tuple<QString, QString, int, bool>> cases = {
        {"abcdef", "xcdx", 2, true},                           // "cd"
        {"abcdef", "xcdx", 3, false}, {"abc", "ab", 3, false}, // longer than the part
        {"abc", "ab", 2, true},                                // the whole part
        {"abc", "AB", 2, false},                               // case-sensitive
        {"abc", "ab", 0, false},                               // no length: no substring to look for
        {"abc", "", 0, false},        {"abc", "ab", -1, false},
    };
    for (const auto& [text, part, length, expected] : cases)
        EXPECT_EQ(containsSubStr(text, part, length), expected)
            << text.toStdString() << " " << part.toStdString() << " " << length;
}

TEST(KVXTextUtilsTest, OneWord)
{
    // A single word needs letters and may have a hyphen at either end, while a space or a digit
    // rules it out.
    const std::vector<std::pair<QString, bool>> single = {{"abc", true}, {"ab cd", false}, {"ab-", true},
                                                          {"a", true},   {"-ab", true},    {"a b", false},
                                                          {"12", false}, {"", false},      {"x1y", false}};
    for (const auto& [text, expected] : single)
        EXPECT_EQ(isOneWord(text), expected) << text.toStdString();
    // With a word given, each word of the text must equal it, ignoring case. In the next check
    // only differs from rate and fails.
    EXPECT_TRUE(isOneWord("Rate rate", QString("RATE")));
    EXPECT_FALSE(isOneWord("Rate only", QString("rate")));
    EXPECT_TRUE(isOneWord("abc", QString())); // the single-text form
    QStringList words({"only", "rate"});
    // One listed word in the text is enough here, and the 12 beside it does no harm.
    EXPECT_TRUE(isOneWord("Rate 12", words));
    QStringList none({"x"});
    EXPECT_FALSE(isOneWord("Rate 12", none));
}

TEST(KVXTextUtilsTest, RateOnlyAndCounts)
{
    // The search is for a substring and ignores case: Separate contains rate.
    EXPECT_TRUE(hasRateOrOnlyString("Separate"));
    EXPECT_TRUE(hasRateOrOnlyString("ONLY"));
    EXPECT_FALSE(hasRateOrOnlyString("Sum"));
    EXPECT_FALSE(hasRateOrOnlyString(""));
    // Matches do not overlap: aaaa holds aa at 0 and 2, and aaa holds it once.
    EXPECT_EQ(containsSubStrCount("aaaa", "aa"), 2);
    EXPECT_EQ(containsSubStrCount("aaa", "aa"), 1);
    EXPECT_EQ(containsSubStrCount("aAa", "a"), 2);
    EXPECT_EQ(containsSubStrCount("", "a"), 0);
    // An empty search text counts as zero matches, not as one at every position.
    EXPECT_EQ(containsSubStrCount("abc", ""), 0);
}

TEST(KVXTextUtilsTest, TrimAndSpaces)
{
    EXPECT_EQ(trimString("--a--", "-"), "a");
    // The trim text is removed as a unit and repeatedly from both ends, so the inner spaces stay.
    EXPECT_EQ(trimString("abab x ab", "ab"), " x ");
    EXPECT_EQ(trimString("--", "-"), "");
    EXPECT_EQ(trimString(" any ", ""), " any ");
    EXPECT_EQ(trimString("Xa", "x"), "Xa");
    // Tabs and line breaks count as spaces too: here a space, a tab and a space.
    EXPECT_EQ(leftSpaceCount(" \t a "), 3);
    EXPECT_EQ(rightSpaceCount(" a \n"), 2);
    EXPECT_EQ(leftSpaceCount("   "), 3);
    EXPECT_EQ(rightSpaceCount(""), 0);
}

TEST(KVXTextUtilsTest, PageNumbers)
{
    // Slashes at the ends go first, then the text is cut at a bracket, an asterisk or a word such
    // as add, rev or tender, in any case. If such a word opens the text, as in Rev 3, the text is
    // kept whole, because the cut would leave nothing.
    const std::vector<std::pair<QString, QString>> cases = {
        {"tender", "tender"},
        {"12 (Add 1)", "12"},
        {"A-101 REV 2", "A-101"},
        {"/12/", "12"},
        {"  7 add", "7"},
        {"A1 * x", "A1"},
        {"Rev 3", "Rev 3"},
        {"", ""},
        {"\\A-2 tender", "A-2"},
        {"P3 Tender Rev", "P3"},
        {"/", ""},
    };
    for (const auto& [text, page] : cases)
        EXPECT_EQ(getReallyPageNo(text), page) << text.toStdString();
}

TEST(KVXTextUtilsTest, LastNumber)
{
    QString number = "n", before = "b", after = "a";
    EXPECT_FALSE(extractLastNumber("abc", number, before, after));
    // Without a digit the three outputs keep their old values.
    EXPECT_EQ(number + before + after, "nba");
    // The last run of digits is taken, and the text on both sides of it is returned, including the
    // earlier 12.
    EXPECT_TRUE(extractLastNumber("A12B34C", number, before, after));
    EXPECT_EQ(number, "34");
    EXPECT_EQ(before, "A12B");
    EXPECT_EQ(after, "C");
    EXPECT_TRUE(extractLastNumber("007", number, before, after));
    // The number stays text, so leading zeros survive.
    EXPECT_EQ(number, "007");
    EXPECT_EQ(before, "");
    EXPECT_EQ(after, "");
}

TEST(KVXTextUtilsTest, NextNumberTurnsAtZero)
{
    int number = 2;
    bool turned = false;
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        // The direction argument stays false throughout. The turned flag carries the change
        // between calls: 2 falls to 1 and 0, then the count rises to 1, 2 and 3.
        getNextNumber(false, 1, number, turned);
        seen.push_back(number);
    }
    EXPECT_EQ(seen, std::vector<int>({1, 0, 1, 2, 3}));
    EXPECT_TRUE(turned);
    int up = 5;
    bool upTurned = false;
    getNextNumber(true, 2, up, upTurned);
    EXPECT_EQ(up, 7);
    EXPECT_FALSE(upTurned);
}

TEST(KVXTextUtilsTest, EditDistance)
{
    // Insertions, deletions and replacements cost 1 each. From flaw to lawn, dropping f and adding
    // n makes 2. A change of case counts as a replacement.
    const std::vector<std::tuple<QString, QString, int>> cases = {
        {"flaw", "lawn", 2},      {"", "abc", 3},  {"abc", "", 3},
        {"kitten", "sitting", 3}, {"Ab", "ab", 1}, {"same", "same", 0}};
    for (const auto& [a, b, d] : cases)
        EXPECT_EQ(minDistance(a, b), d) << a.toStdString() << "/" << b.toStdString();
    EXPECT_DOUBLE_EQ(minDistancePercent("", "abc"), 0.0);
    // Two of four characters remain after a distance of 2, which is 50 percent.
    EXPECT_DOUBLE_EQ(minDistancePercent("flaw", "lawn"), 50.0);
    // The distance is 3, yet the result is 100, because the whole shorter text is found in the
    // longer one.
    EXPECT_DOUBLE_EQ(minDistancePercent("abc", "abcdef"), 100.0);
}
