// The font cache and the layout of a text line over a main font and a big font.

#include "shx/GShxFontCache.h"
#include "ShxFixtures.h"
#include "shx/GShxFont.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using shxtest::codes;

namespace {

// Writes a main font and a big font whose characters nearly all have different advances, so the x
// where a line ends tells which shapes were used: Y gives 6, Z 7, 0x80 11 and 0xB0A1 13.
class ShxLayoutTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;

    void SetUp() override
    {
        ShxWriter main = shxtest::basicFont(ShxWriter::Shapes);
        // Two moves, up to (5, 5) and back down to (5, 0), so X adds two points after its start
        // and still ends on the baseline.
        main.addShape('X', codes({1, 8, 5, 5, 2, 8, 0, -5, 0}));
        main.addShape('Y', codes({1, 8, 6, 0, 0}));
        main.addShape('Z', codes({1, 8, 7, 0, 0}));
        main.addShape(0x80, codes({2, 8, 11, 0, 0}));
        shxtest::writeFont(dir.path(), "main.shx", main);
        ShxWriter big = shxtest::basicFont(ShxWriter::BigFont);
        // Twice the main font's height of 6, so a character borrowed from the main font at the big
        // font's size shows up with a doubled advance.
        big.setInfo("big", 12, 3);
        big.addShape(0xB0A1, codes({1, 8, 13, 0, 0}));
        shxtest::writeFont(dir.path(), "big.shx", big);
    }

    struct Line
    {
        GShxStrokeList strokes;
        double x = 0, y = 0;
        bool bigUsed = false;
    };

    // Lays out one line with a cache made for this call. The strokes and the end point are kept in
    // the result, no font pointer is, so the cache may go when the call returns.
    Line layout(const QByteArray& narrow, const QString& wide = QString(), bool withBig = true)
    {
        GShxFontCache cache(dir.path());
        Line l;
        GShxFontCache::layoutText(cache.getFont("main.shx"), withBig ? cache.getFont("big.shx") : nullptr,
                                  narrow, wide, false, l.strokes, l.x, l.y, l.bigUsed);
        return l;
    }
};

TEST_F(ShxLayoutTest, NamesHitWithoutCaseAndWithoutASecondRead)
{
    GShxFontCache cache(dir.path());
    GShxFont* font = cache.getFont("main.shx");
    ASSERT_NE(font, nullptr);
    // With the file gone, the second request can only succeed from memory, and it is spelt in
    // capitals to show that the lookup ignores case.
    ASSERT_TRUE(QFile::remove(dir.filePath("main.shx")));
    EXPECT_EQ(cache.getFont("MAIN.SHX"), font);
    EXPECT_EQ(cache.getFont("none.shx"), nullptr);
    // A font that failed is tried again.
    shxtest::writeFont(dir.path(), "none.shx", shxtest::basicFont(ShxWriter::UniFont));
    EXPECT_NE(cache.getFont("none.shx"), nullptr);
}

// A missing separator is added and one of either style is kept. An empty folder has to stay empty,
// since adding a slash would turn it into the root.
TEST(ShxFontCacheFolder, SeparatorRule)
{
    const struct
    {
        const char* folder;
        const char* expected;
    } cases[] = {{"/fonts", "/fonts/"}, {"/fonts/", "/fonts/"}, {"C:\\fonts\\", "C:\\fonts\\"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(GShxFontCache(QString::fromLatin1(c.folder)).folder(), QString::fromLatin1(c.expected))
            << c.folder;
}

TEST_F(ShxLayoutTest, ControlCodesUnderlineOnlyBetweenThem)
{
    // The codes 1 and 2 switch the underline on and off and draw nothing themselves. A hex escape
    // takes in every hex digit that follows, so a letter from A to F could not stand directly
    // behind them.
    const Line l = layout(QByteArray("X\x01Y\x02Z"));
    // X: start, two points; Y: start, one point, two for the underline; Z: start, one point.
    ASSERT_EQ(l.strokes.size(), 3u + 4u + 2u);
    EXPECT_DOUBLE_EQ(l.x, 5.0 + 6.0 + 7.0);
    // Entries 0 to 2 belong to X, 3 and 4 to Y, 5 starts the underline and 6 ends it.
    const GShxStroke& under = l.strokes[6];
    EXPECT_TRUE(under.penDown);
    EXPECT_DOUBLE_EQ(under.y, -0.2 * 6);
    // Y ends at 5 + 6 = 11, and its underline is shifted left by 0.15 of Y's advance, here 0.9, so
    // it ends at 10.1.
    EXPECT_DOUBLE_EQ(under.x, 11.0 - 0.15 * 6.0);
    EXPECT_FALSE(l.bigUsed);
}

TEST_F(ShxLayoutTest, LeadByteStartsABigFontCode)
{
    const Line l = layout(QByteArray("\xB0\xA1"));
    EXPECT_TRUE(l.bigUsed);
    EXPECT_DOUBLE_EQ(l.x, 13.0);
    // A code the big font lacks is drawn as "?" of the main font, at the big font's size.
    const Line q = layout(QByteArray("\xB0\xA2"));
    EXPECT_TRUE(q.bigUsed);
    // The main font's "?" advances by 3 and is scaled by the ratio of the heights, 12 / 6, which
    // gives 6.
    EXPECT_DOUBLE_EQ(q.x, 3.0 * 12 / 6);
    // A lead byte at the text's end.
    EXPECT_TRUE(layout(QByteArray("\xB0")).bigUsed);
}

TEST_F(ShxLayoutTest, HighByteThatIsNoLeadByteUsesTheMainFont)
{
    const Line l = layout(QByteArray("\x80"));
    // 0x80 lies just below the big font's lead bytes, so it is looked up as a single character of
    // the main font, where its advance is 11.
    EXPECT_FALSE(l.bigUsed);
    EXPECT_DOUBLE_EQ(l.x, 11.0);
    // A character the main font lacks becomes "?".
    EXPECT_DOUBLE_EQ(layout(QByteArray("q")).x, 3.0);
}

TEST_F(ShxLayoutTest, EmptyNarrowTextLaysOutTheWideText)
{
    // With no narrow text the wide one is used, and A and X advance by 5 each.
    Line l = layout(QByteArray(), QStringLiteral("AX"));
    EXPECT_DOUBLE_EQ(l.x, 10.0);
    // A wide character is taken as a big font code as it is, without being split into bytes.
    l = layout(QByteArray(), QString(QChar(0xB0A1)));
    EXPECT_TRUE(l.bigUsed);
    EXPECT_DOUBLE_EQ(l.x, 13.0);
}

TEST_F(ShxLayoutTest, BoxOfAnEmptyTextAndOfABigFontText)
{
    GShxFontCache cache(dir.path());
    GShxStrokeList out;
    int32_t above = 0, below = 0;
    // Left and right start at -1 so that the zeros expected below prove they were written.
    double left = -1, bottom = 0, right = -1, top = 0;
    GShxFontCache::drawTextByNames(cache, "main.shx", "big.shx", QByteArray(), QString(), false, out, above,
                                   below, left, bottom, right, top);
    // An empty text has no width but keeps the main font's height, so its box runs from -2 to 6.
    EXPECT_EQ(above, 6);
    EXPECT_EQ(below, 2);
    EXPECT_DOUBLE_EQ(left, 0.0);
    EXPECT_DOUBLE_EQ(bottom, -2.0);
    EXPECT_DOUBLE_EQ(right, 0.0);
    EXPECT_DOUBLE_EQ(top, 6.0);
    GShxFontCache::drawTextByNames(cache, "main.shx", "big.shx", QByteArray("A\xB0\xA1"), QString(), false,
                                   out, above, below, left, bottom, right, top);
    // As soon as a big font character is in the text, the big font's 12 and 3 replace the main
    // font's 6 and 2. The width is 5 for A plus 13.
    EXPECT_EQ(above, 12);
    EXPECT_DOUBLE_EQ(bottom, -3.0);
    EXPECT_DOUBLE_EQ(right, 18.0);
}

TEST_F(ShxLayoutTest, MissingMainFontDrawsOnlyBigFontCharacters)
{
    GShxFontCache cache(dir.path());
    GShxStrokeList out;
    int32_t above = -1, below = -1;
    double left = 0, bottom = 0, right = 0, top = 0;
    GShxFontCache::drawTextByNames(cache, "none.shx", "big.shx", QByteArray("A\xB0\xA1\xB0\xA2"), QString(),
                                   false, out, above, below, left, bottom, right, top);
    // Only 0xB0A1 adds to the width. A has no font, and 0xB0A2 would need the "?" of the missing
    // main font.
    EXPECT_DOUBLE_EQ(right, 13.0);
    EXPECT_EQ(above, 12);
    GShxFontCache::drawTextByNames(cache, "none.shx", "none.shx", QByteArray("AB"), QString(), false, out,
                                   above, below, left, bottom, right, top);
    // With neither font found the call still sets the heights, replacing the values from the call
    // before with 0.
    EXPECT_EQ(above, 0);
    EXPECT_EQ(below, 0);
    EXPECT_DOUBLE_EQ(right, 0.0);
}

TEST_F(ShxLayoutTest, MainFontOfHeightZeroScalesTheFallbackByOne)
{
    ShxWriter flat = shxtest::basicFont(ShxWriter::Shapes);
    // The fallback's scale is the big font's height divided by this one, which cannot be formed
    // for 0. The scale is then 1, and "?" keeps its advance of 3.
    flat.setInfo("flat", 0, 0);
    shxtest::writeFont(dir.path(), "flat.shx", flat);
    GShxFontCache cache(dir.path());
    GShxStrokeList out;
    double x = 0, y = 0;
    bool bigUsed = false;
    GShxFontCache::layoutText(cache.getFont("flat.shx"), cache.getFont("big.shx"), QByteArray("\xB0\xA2"),
                              QString(), false, out, x, y, bigUsed);
    EXPECT_DOUBLE_EQ(x, 3.0);
}

TEST(ShxAnsiText, CodePageFromTheSetting)
{
    QTemporaryDir config;
    // Has to come first, because a new path applies only to settings objects made after it.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    QSettings(QStringLiteral("Harlo"), QStringLiteral("Contrava")).remove(QStringLiteral("Shx"));
    // GBK by default, whatever the locale: "中" is 0xD6 0xD0.
    EXPECT_EQ(GShxFontCache::toAnsiText(QString::fromUtf8("A中")), QByteArray("A\xD6\xD0"));
    // The temporary object is destroyed at the end of the statement, which writes the value out
    // before the conversion below looks for it.
    QSettings(QStringLiteral("Harlo"), QStringLiteral("Contrava"))
        .setValue(QStringLiteral("Shx/AnsiCodePage"), QStringLiteral("ISO-8859-1"));
    // One byte shows that the new setting is in force within the same process, as GBK would need
    // two bytes for this letter.
    EXPECT_EQ(GShxFontCache::toAnsiText(QString::fromUtf8("é")), QByteArray("\xE9"));
    QSettings(QStringLiteral("Harlo"), QStringLiteral("Contrava"))
        .setValue(QStringLiteral("Shx/AnsiCodePage"), QStringLiteral("no-such-codec"));
    // A codec name that is not known leads back to GBK and not to an empty text.
    EXPECT_EQ(GShxFontCache::toAnsiText(QString::fromUtf8("中")), QByteArray("\xD6\xD0"));
}

} // namespace
