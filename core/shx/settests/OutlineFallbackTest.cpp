// Characters that no SHX font of the set holds, drawn from the installed outline fonts in a GUI
// application, and as "?" where no installed font has them either.

#include "ShxFixtures.h"
#include "shx/DrawLineFunc.h"
#include "shx/GShxFontSet.h"
#include "shx/GShxGlyph.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

// Compares characters missing from the SHX fonts with the SHX glyphs around them, for height,
// baseline, width and gaps, using whatever outline fonts the machine has. The suite shares one GUI
// application, and each test builds its own font set and measures or collects strokes through
// drawText. Tests that depend on an installed script ask installedFontHas first and skip when the
// answer does not suit them. The headless test belongs to a separate suite and needs the
// application to be gone, or not yet made, when it runs.
constexpr char16_t kZhong = 0x4E2D;   // "middle", a Chinese character
constexpr char16_t kPhagsPa = 0xA840; // a letter of a script no usual font covers

struct Line
{
    double x1, y1, x2, y2;
    // Exact comparison without a tolerance, because the same text has to give identical
    // coordinates, not merely close ones.
    bool operator==(const Line& o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2; }
};

class CollectLines : public DrawLineFunc
{
public:
    std::vector<Line> lines;
    void drawLine(double x1, double y1, double x2, double y2) override { lines.push_back({x1, y1, x2, y2}); }
};

struct Extent
{
    double advance = 0, minY = 0, maxY = 0;
};

// Height 96 at width factor 1 makes one drawing unit equal one glyph unit, so results compare
// directly with glyph widths and with the capital height of 90. The advance includes the gaps of
// 20.
Extent measure(GShxFontSet& set, const QString& text)
{
    Extent e;
    e.advance = set.drawText(text, nullptr, &e.minY, &e.maxY, 96, 1);
    return e;
}

// Call it only while the suite's QGuiApplication exists, as QFont and its metrics depend on it.
bool installedFontHas(char16_t c)
{
    return QFontMetricsF(QFont(QGuiApplication::font().family())).inFontUcs4(c);
}

class OutlineFallbackTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so
        // these have to be static rather than locals of this function.
        static int argc = 1;
        static char arg0[] = "HarlLib_shxset_tests";
        static char* argv[] = {arg0, nullptr};
        s_app = new QGuiApplication(argc, argv);
    }
    static void TearDownTestSuite()
    {
        // Deleting the application here, not at process exit, lets the headless suite run after
        // this one as well as before it.
        delete s_app;
        s_app = nullptr;
    }
    void SetUp() override
    {
        // The fixture's "txt.shx" holds only the space, "?" and "A", 6 font units high: 90 glyph units.
        shxtest::writeFont(dir.path(), "txt.shx", shxtest::basicFont(ShxWriter::Shapes));
    }

    static QGuiApplication* s_app;
    QTemporaryDir dir;
};

QGuiApplication* OutlineFallbackTest::s_app = nullptr;

TEST_F(OutlineFallbackTest, ChineseCharacterStandsOnTheBaselineAsTallAsACapital)
{
    if (!installedFontHas(kZhong))
        GTEST_SKIP() << "no installed font has Chinese characters (fonts-wqy-microhei)";
    GShxFontSet set(dir.path());
    const GShxGlyph* g = set.getOutlineGlyph(kZhong);
    ASSERT_NE(g, nullptr);
    // The "?" is a single stroke of two points, so more than 20 points rules it out as the source.
    EXPECT_GT(g->points.size(), 20u);
    const Extent zhong = measure(set, QString(QChar(kZhong)));
    // The tolerances are wide (13.5 units of height, 9 at the baseline) because the design of the
    // character depends on the installed font.
    EXPECT_NEAR(zhong.maxY - zhong.minY, 90.0, 0.15 * 90.0);
    EXPECT_NEAR(zhong.minY, 0.0, 0.1 * 90.0);
    EXPECT_GT(g->width, 0.6 * 90.0);
    EXPECT_LT(g->width, 1.4 * 90.0);
    EXPECT_DOUBLE_EQ(zhong.advance, 20.0 + g->width + 20.0);

    // Not the "?" of "txt.shx" (one upright stroke, no width), and drawn through the callback.
    const Extent question = measure(set, QStringLiteral("?"));
    // The "?" advances 20 + 0 + 20 = 40, so the character must advance more than 85.
    EXPECT_GT(zhong.advance, question.advance + 0.5 * 90.0);
    CollectLines lines;
    set.drawText(QString(QChar(kZhong)), &lines, nullptr, nullptr, 96, 1);
    EXPECT_EQ(lines.lines.size(), g->points.size() / 2);
}

// Measures against the real text font's own capitals, so the limits are fractions of their height
// and not the fixture's 90.
TEST_F(OutlineFallbackTest, ShippedFontsChineseTextAsTallAsItsCapitals)
{
    if (!installedFontHas(kZhong))
        GTEST_SKIP() << "no installed font has Chinese characters (fonts-wqy-microhei)";
    GShxFontSet set(shxtest::shippedFontDir());
    const Extent capitals = measure(set, QStringLiteral("HE"));
    const Extent chinese = measure(set, QString::fromUtf8("中国"));
    const double cap = capitals.maxY - capitals.minY;
    EXPECT_NEAR(chinese.maxY - chinese.minY, cap, 0.15 * cap);
    // Two characters about as wide as they are tall, with the gaps.
    EXPECT_GT(chinese.advance, 2 * 0.8 * cap);
    EXPECT_LT(chinese.advance, 2 * 1.6 * cap);
}

// Has no skip, so it relies on an installed font with a "B". Only the outline can supply it, as
// the fixture's text font lacks the letter.
TEST_F(OutlineFallbackTest, LatinCapitalTheTextFontLacksMatchesItsCapitals)
{
    GShxFontSet set(dir.path());
    const Extent b = measure(set, QStringLiteral("B"));
    EXPECT_NEAR(b.minY, 0.0, 0.02 * 90.0);
    EXPECT_NEAR(b.maxY, 90.0, 0.03 * 90.0);
    // Mixed with a character of "txt.shx": both keep their own glyphs.
    const Extent ab = measure(set, QStringLiteral("AB"));
    // The leading gap counts once and each drawn glyph adds its width and 20: "B" gives 20 + w +
    // 20, and "AB" gives 20 + 60 + 20 + w + 20, which is 80 more.
    EXPECT_DOUBLE_EQ(ab.advance, b.advance + 60.0 + 20.0);
}

TEST_F(OutlineFallbackTest, CharacterNoInstalledFontHasStaysQuestionMark)
{
    if (installedFontHas(kPhagsPa))
        GTEST_SKIP() << "an installed font has U+A840";
    GShxFontSet set(dir.path());
    EXPECT_EQ(set.getOutlineGlyph(kPhagsPa), nullptr);
    EXPECT_EQ(set.getOutlineGlyph(0x0007), nullptr); // a control character never draws
    const Extent e = measure(set, QString(QChar(kPhagsPa)));
    const Extent question = measure(set, QStringLiteral("?"));
    EXPECT_DOUBLE_EQ(e.advance, question.advance);
    EXPECT_DOUBLE_EQ(e.minY, question.minY);
    EXPECT_DOUBLE_EQ(e.maxY, question.maxY);
}

// Glyphs must not depend on which thread makes them, in what order, or at what height the text is
// first used: the threads measure at 96 while the strokes are drawn at 3.5.
TEST_F(OutlineFallbackTest, SameTextSameStrokesInEverySetAndThread)
{
    if (!installedFontHas(kZhong))
        GTEST_SKIP() << "no installed font has Chinese characters (fonts-wqy-microhei)";
    const QString text = QString::fromUtf8("图纸比较：中文ABC 标高±0.000");
    std::vector<Line> first;
    {
        GShxFontSet set(dir.path());
        CollectLines lines;
        set.drawText(text, &lines, nullptr, nullptr, 3.5, 1);
        first = lines.lines;
    }
    ASSERT_GT(first.size(), 100u);
    // A fresh set whose glyphs are made by measuring threads while another thread draws.
    GShxFontSet set(dir.path());
    // Sized before the threads start, so each writes its own element without a lock and nothing is
    // reallocated. The results are read only after the joins.
    std::vector<Extent> extents(3);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < extents.size(); ++t)
        threads.emplace_back([&, t] { extents[t] = measure(set, text); });
    CollectLines lines;
    set.drawText(text, &lines, nullptr, nullptr, 3.5, 1);
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(lines.lines, first);
    for (const Extent& e : extents) {
        EXPECT_DOUBLE_EQ(e.advance, extents.front().advance);
        EXPECT_DOUBLE_EQ(e.maxY, extents.front().maxY);
    }
}

// A plain TEST under another suite name, so the fixture's SetUpTestSuite does not create an
// application for it.
TEST(OutlineFallbackHeadless, WithoutAGuiApplicationTheCharacterIsAQuestionMark)
{
    // Stops at once if an application is alive, since outline fonts could then be used and the "?"
    // checks would mean nothing.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    QTemporaryDir dir;
    shxtest::writeFont(dir.path(), "txt.shx", shxtest::basicFont(ShxWriter::Shapes));
    GShxFontSet set(dir.path());
    EXPECT_EQ(set.getOutlineGlyph(kZhong), nullptr);
    const Extent zhong = measure(set, QString(QChar(kZhong)));
    const Extent question = measure(set, QStringLiteral("?"));
    EXPECT_DOUBLE_EQ(zhong.advance, question.advance);
    EXPECT_DOUBLE_EQ(zhong.maxY, question.maxY);
}

} // namespace
