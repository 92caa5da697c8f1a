// Texts: justification, Fit and mirroring, MTEXT lines with their formatting and columns, code pages and
// escapes.

#include "CorpusData.h"
#include "DxfTextCodec.h"
#include "MTextFormat.h"
#include "MTextMeasure.h"
#include "MTextPlainText.h"
#include "TestSupport.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <set>

namespace {

QByteArray text(const QByteArray& s, int h, int v, const QByteArray& extra = {})
{
    return G(0, "TEXT") + G(8, "0") + extra + G(10, 1.0) + G(20, 2.0) + G(30, 0.0) + G(40, 2.5) + G(1, s) +
           G(50, 30.0) + G(72, h) + G(11, 5.0) + G(21, 6.0) + G(31, 0.0) + G(100, "AcDbText") + G(73, v);
}

TEST(Text, JustificationPicksTheAnchorPoint)
{
    const auto recs = modelRecords(dxfEntities(text("left", 0, 0) + text("centre", 1, 2) +
                                               text("aligned", 3, 0) + G(0, "TEXT") + G(8, "0") + G(10, 7.0) +
                                               G(20, 8.0) + G(40, 1.0) + G(1, "plain") + G(7, "NOSTYLE")));
    ASSERT_EQ(recs.size(), 4u);
    EXPECT_EQ(recs[0].kind, WQ_KIND_TEXT);
    EXPECT_PT(recs[0].points[0], 1, 2);
    EXPECT_PT(recs[1].points[0], 5, 6);
    EXPECT_EQ(recs[1].hAlign, 1);
    EXPECT_EQ(recs[1].vAlign, 2);
    EXPECT_PT(recs[2].points[0], 1, 2); // aligned and fit texts start at the first point
    EXPECT_NEAR(recs[0].rotation, 30.0 * 3.14159265358979323846 / 180.0, 1e-6);
    EXPECT_DOUBLE_EQ(recs[0].radius, 2.5); // the height
    EXPECT_EQ(recs[3].font, QStringLiteral("NOSTYLE"));
}

TEST(Text, StyleGivesTheFontFile)
{
    DxfParts p;
    p.tables = G(0, "TABLE") + G(2, "STYLE") + G(0, "STYLE") + G(2, "Standard") + G(70, 0) + G(40, 0.0) +
               G(41, 1.0) + G(3, "txt.shx") + G(4, "gbcbig.shx") + G(0, "ENDTAB");
    p.entities = text("a", 0, 0, G(7, "STANDARD"));
    const auto recs = modelRecords(dxf(p));
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].font, QStringLiteral("txt.shx"));
}

TEST(Text, WidthFactorIsTheTextsElseItsStyles)
{
    DxfParts p;
    p.tables = G(0, "TABLE") + G(2, "STYLE") + G(0, "STYLE") + G(2, "NARROW") + G(70, 0) + G(40, 0.0) +
               G(41, 0.5) + G(3, "txt.shx") + G(0, "ENDTAB");
    const QByteArray plain = G(0, "TEXT") + G(8, "0") + G(10, 0.0) + G(20, 0.0) + G(40, 1.0) + G(1, "t");
    p.blocks = block("B", plain + G(41, 0.8));
    p.entities = plain + G(41, 2.0) + G(7, "NARROW") + plain + G(7, "NARROW") + plain + plain + G(41, 0.0) +
                 G(0, "INSERT") + G(8, "0") + G(2, "B") + G(10, 0.0) + G(20, 0.0) + G(41, 3.0) + G(42, 1.5);
    const auto recs = modelRecords(dxf(p));
    // Its own, the style's, none, a zero (none), and a reference's stretch along the text times its own.
    const float expected[] = {2.0f, 0.5f, 1.0f, 1.0f, 1.6f};
    ASSERT_EQ(recs.size(), std::size(expected));
    for (size_t i = 0; i < recs.size(); ++i)
        EXPECT_NEAR(recs[i].widthFactor, expected[i], 1e-6) << i;
    // Other records draw their characters as the font makes them.
    EXPECT_FLOAT_EQ(modelRecords(dxfEntities(line(0, 0, 1, 1)))[0].widthFactor, 1.0f);
}

TEST(Text, AttributesTakeTheirVerticalAlignmentFrom74)
{
    DxfParts p;
    p.blocks = block("B", line(0, 0, 1, 0));
    p.entities = insert("B", 0, 0) + G(66, 1) + G(0, "ATTRIB") + G(8, "0") + G(10, 1.0) + G(20, 1.0) +
                 G(40, 1.0) + G(1, "VALUE") + G(2, "TAG") + G(70, 0) + G(72, 1) + G(11, 3.0) + G(21, 3.0) +
                 G(73, 9) + G(74, 3) + G(0, "ATTRIB") + G(8, "0") + G(10, 1.0) + G(20, 1.0) + G(40, 1.0) +
                 G(1, "HIDDEN") + G(2, "T2") + G(70, 1) + G(0, "SEQEND") + G(8, "0");
    const auto recs = modelRecords(dxf(p));
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[1].text, QStringLiteral("VALUE"));
    EXPECT_EQ(recs[1].vAlign, 3);
    EXPECT_EQ(recs[1].hAlign, 1);
    EXPECT_PT(recs[1].points[0], 3, 3);
    EXPECT_EQ(recs[1].entityIndex, 0);
}

TEST(Text, ControlCodesAndUnicodeEscapes)
{
    const auto recs = modelRecords(dxfEntities(text("%%c50 %%d %%p1 %%% %%uX\\U+4E2D", 0, 0)));
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].text, QString::fromUtf8("\u230050 \u00B0 \u00B11 % X\u4E2D"));
}

TEST(Text, MTextLinesWithoutFormatting)
{
    const QByteArray mt = G(0, "MTEXT") + G(8, "0") + G(10, 0.0) + G(20, 10.0) + G(30, 0.0) + G(40, 3.0) +
                          G(71, 5) + G(3, "{\\fArial|b1;First} line\\PSecond \\H2.0x;big\\Sx^y;") +
                          G(1, "\\P\\P{\\C1;Third}");
    const auto recs = modelRecords(dxfEntities(mt));
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0].kind, WQ_KIND_MTEXT);
    EXPECT_EQ(recs[0].text, QStringLiteral("First line"));
    EXPECT_EQ(recs[1].text, QStringLiteral("Second bigx/y"));
    EXPECT_EQ(recs[2].text, QStringLiteral("Third"));
    // Middle centre: lines 5 units apart, but from "big" on the letters are twice as high (\H2x holds to the
    // end), and so is the room of their lines; the block's middle on the insertion point. A line of high
    // letters stands one height lower, so that they end at its top.
    const double advance = 3.0 * 5.0 / 3.0, total = 5 * advance + 2 * 3.0;
    EXPECT_NEAR(recs[0].points[0].y, 10.0 + total / 2, 1e-9);
    EXPECT_NEAR(recs[1].points[0].y, 10.0 + total / 2 - advance - 3.0, 1e-9);
    EXPECT_NEAR(recs[2].points[0].y, 10.0 + total / 2 - 5 * advance - 3.0, 1e-9);
    for (const Rec& r : recs) {
        EXPECT_EQ(r.hAlign, 1);
        EXPECT_EQ(r.vAlign, 3);
        EXPECT_EQ(r.entityIndex, 0);
    }
}

TEST(Text, MTextPlainTextCases)
{
    struct Case
    {
        const char* in;
        QStringList out;
    };
    const Case cases[] = {
        {"plain", {"plain"}},
        {"a\\Pb", {"a", "b"}},
        {"\\A1;\\pxqc;centred", {"centred"}},
        {"\\\\back\\{brace\\}", {"\\back{brace}"}},
        {"1\\~2", {"1 2"}},
        {"\\LUnder\\l \\Oover\\o", {"Under over"}},
        {"\\U+00E9t\\U+00E9", {QString::fromUtf8("été")}},
        {"%%d deg", {QString::fromUtf8("° deg")}},
        {"col1\\Ncol2", {"col1", "col2"}},
        {"7\\S1/2;\" 38.3\\S+0.2^-0.1;", {"7 1/2\" 38.3 +0.2/-0.1"}},
        {"unterminated \\H2.5", {"unterminated "}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wqcad::MTextPlainText::lines(QString::fromUtf8(c.in)), c.out) << c.in;
}

TEST(Text, CodePagesBefore2007)
{
    struct Case
    {
        const char* codePage;
        QByteArray bytes;
        QString expected;
    };
    const Case cases[] = {
        {"ANSI_1252", QByteArray("caf\xE9"), QString::fromUtf8("café")},
        {"ANSI_936", QByteArray("\xD6\xD0\xCE\xC4"), QString::fromUtf8("中文")},
        {"ANSI_949", QByteArray("\xC7\xD1"), QString::fromUtf8("한")},
        {"ANSI_1251", QByteArray("\xC4\xE0"), QString::fromUtf8("Да")},
        {"MAC-ROMAN", QByteArray("\x8E"), QString::fromUtf8("é")},
    };
    for (const Case& c : cases) {
        DxfParts p;
        p.header = G(9, "$DWGCODEPAGE") + G(3, c.codePage);
        p.entities = G(0, "TEXT") + G(8, c.bytes) + G(10, 0.0) + G(20, 0.0) + G(40, 1.0) + G(1, c.bytes);
        const auto recs = modelRecords(dxf(p));
        ASSERT_EQ(recs.size(), 1u) << c.codePage;
        EXPECT_EQ(recs[0].text, c.expected) << c.codePage;
        EXPECT_EQ(recs[0].layer, c.expected) << c.codePage;
    }
}

TEST(Text, Utf8From2007WhateverTheHeaderSays)
{
    DxfParts p;
    p.version = "AC1021";
    p.header = G(9, "$DWGCODEPAGE") + G(3, "ANSI_936");
    p.entities = text(QString::fromUtf8("布局 é").toUtf8(), 0, 0);
    const auto recs = modelRecords(dxf(p));
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].text, QString::fromUtf8("布局 é"));
}

TEST(Text, MultiByteEscape)
{
    EXPECT_EQ(wqcad::DxfTextCodec::resolveEscapes(QStringLiteral("\\M+5D6D0!")), QString::fromUtf8("中!"));
    EXPECT_EQ(wqcad::DxfTextCodec::resolveEscapes(QStringLiteral("\\U+zzzz")), QStringLiteral("\\U+zzzz"));
}

} // namespace

TEST(Text, MTextWrapsAtItsReferenceWidth)
{
    // Width 10 at height 1: about fourteen average letters to a line; words are never split.
    const QByteArray mt = G(0, "MTEXT") + G(8, "0") + G(10, 0.0) + G(20, 0.0) + G(30, 0.0) + G(40, 1.0) +
                          G(41, 10.0) + G(71, 1) + G(1, "aaaa bbbb cccc dddd\\Pxxxxxxxxxxxxxxxxxxxx yy");
    const auto recs = modelRecords(dxfEntities(mt));
    QStringList texts;
    for (const Rec& r : recs)
        texts << r.text;
    EXPECT_EQ(texts, QStringList({"aaaa bbbb cccc", "dddd", "xxxxxxxxxxxxxxxxxxxx", "yy"}));
    ASSERT_EQ(recs.size(), 4u);
    EXPECT_NEAR(recs[1].points[0].y, -5.0 / 3.0, 1e-9); // wrapped lines take the line spacing
}

namespace {

// Plain paragraphs wrapped at a width in heights, by the library's own estimate.
QStringList wrapped(const QStringList& paragraphs, double width)
{
    QList<wqcad::MTextFormat::Line> lines;
    for (const QString& text : paragraphs) {
        wqcad::MTextFormat::Line line;
        line.text = text;
        lines << line;
    }
    QStringList out;
    for (const wqcad::MTextFormat::Line& line : wqcad::MTextFormat::wrap(lines, width, wqcad::MTextMeasure()))
        out << line.text;
    return out;
}

} // namespace

TEST(Text, MTextWrapCases)
{
    // No width, or a line that fits: unchanged.
    EXPECT_EQ(wrapped({"a b c d e f g h"}, 0.0), QStringList({"a b c d e f g h"}));
    EXPECT_EQ(wrapped({"ab", ""}, 10.0), QStringList({"ab", ""}));
    // East Asian characters break anywhere; leading spaces of a paragraph stay.
    EXPECT_EQ(wrapped({QString::fromUtf8("图层颜色白色")}, 3.0),
              QStringList({QString::fromUtf8("图层颜"), QString::fromUtf8("色白色")}));
    EXPECT_EQ(wrapped({"  aaaa bbbb"}, 4.0), QStringList({"  aaaa", "bbbb"}));
}

namespace {

// Every character one height wide, times its run's height and width.
double wideMeasure(const WQChar* /*text*/, int32_t length, const WQDXFTextRun* runs, int32_t runCount,
                   const WQChar* /*font*/, void* calls)
{
    ++*static_cast<int*>(calls);
    if (!runs)
        return length;
    double a = 0.0;
    for (int32_t i = 0; i < runCount; ++i)
        a += runs[i].length * runs[i].scale * runs[i].widthFactor;
    return a;
}

QByteArray mtext(double width, const QByteArray& text, const QByteArray& more = {})
{
    return G(0, "MTEXT") + G(8, "0") + G(100, "AcDbMText") + G(10, 0.0) + G(20, 0.0) + G(30, 0.0) +
           G(40, 1.0) + G(41, width) + G(71, 1) + more + G(1, text);
}

QStringList textsOf(const std::vector<Rec>& recs)
{
    QStringList out;
    for (const Rec& r : recs)
        out << r.text;
    return out;
}

} // namespace

// A line breaks where the next word would take it past the width, measured run by run at each run's own
// height: a paragraph that begins twice as high is not wrapped at half its width. It never breaks at a
// non-breaking space (\~), which is drawn as a plain space and takes a plain space's room; words bound by
// them that are longer than the width overflow it.
TEST(Text, MTextWrapsAtItsWidthWhateverTheHeightsOfItsRuns)
{
    // By the estimate a W is 1 height wide (2 at twice the height), a word of four 2.8, a space 0.5.
    const struct
    {
        const char* formatted;
        double width;
        QStringList lines;
    } cases[] = {
        {"\\H2x;W\\H0.5x; aaaa bbbb cccc dddd eeee ffff gggg hhhh",
         12.0,
         {"W aaaa bbbb cccc", "dddd eeee ffff", "gggg hhhh"}},
        // Alpha 3.3, Bravo Charlie 8.5, Delta Echo 6.7, Foxtrot Golf 8.1.
        {"Alpha Bravo\\~Charlie Delta\\~Echo Foxtrot\\~Golf",
         9.0,
         {"Alpha", "Bravo Charlie", "Delta Echo", "Foxtrot Golf"}},
        {"aaaa\\~bbbb\\~cccc dd", 6.0, {"aaaa bbbb cccc", "dd"}},
        {"aa\\~aa bb", 5.25, {"aa aa bb"}}, // 5.2 wide
    };
    for (const auto& c : cases) {
        const auto recs = modelRecords(dxfEntities(mtext(c.width, c.formatted)));
        EXPECT_EQ(textsOf(recs), c.lines) << c.formatted;
    }
}

// Where the consumer says how its characters are drawn, lines break by its measure; without, by the
// library's estimate.
TEST(Text, MTextIsMeasuredAsTheConsumerDrawsIt)
{
    const QByteArray drawing = dxfEntities(mtext(10.0, "aaaa bbbb cccc {\\H2x;dd} ee"));
    int calls = 0;
    WQDXFSetTextMeasure(&wideMeasure, &calls);
    const auto measured = modelRecords(drawing);
    WQDXFSetTextMeasure(nullptr, nullptr);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(textsOf(measured), QStringList({"aaaa bbbb", "cccc dd", "ee"}));
    EXPECT_EQ(textsOf(modelRecords(drawing)), QStringList({"aaaa bbbb cccc", "dd ee"}));
}

TEST(Text, FitAlignedAndMirroredTextsCarryTheirSecondPointAndFlags)
{
    const auto recs = modelRecords(
        dxfEntities(text("fit", 5, 0) + text("aligned", 3, 0, G(71, 2)) + text("left", 0, 0, G(71, 6))));
    ASSERT_EQ(recs.size(), 3u);
    for (int i : {0, 1}) {
        ASSERT_EQ(recs[i].points.size(), 2u) << i;
        EXPECT_PT(recs[i].points[0], 1, 2);
        EXPECT_PT(recs[i].points[1], 5, 6);
    }
    EXPECT_EQ(recs[2].points.size(), 1u); // a left-aligned text has one point
    EXPECT_EQ(recs[0].textFlags, 0);
    EXPECT_EQ(recs[1].textFlags, WQ_TEXT_BACKWARDS);
    EXPECT_EQ(recs[2].textFlags, WQ_TEXT_BACKWARDS | WQ_TEXT_UPSIDE_DOWN);
}

TEST(Text, MTextInlineCodesMakeRuns)
{
    using wqcad::MTextFormat;
    const QList<MTextFormat::Line> lines = MTextFormat::lines(
        QStringLiteral("\\C3;green\\C256; red\\P\\pxqc;{\\H2x;big} {\\H1.5;abs}\\P\\pxqr;7\\S1/2;\\Pplain"),
        3.0);
    ASSERT_EQ(lines.size(), 4);
    // The spaces around the codes stay; the codes are not shown.
    EXPECT_EQ(lines[0].text, QStringLiteral("green red"));
    ASSERT_EQ(lines[0].runs.size(), 2);
    EXPECT_EQ(lines[0].runs[0].length, 5);
    EXPECT_TRUE(lines[0].runs[0].hasColor);
    EXPECT_EQ(lines[0].runs[0].color, 0x00FF00u); // ACI 3
    EXPECT_FALSE(lines[0].runs[1].hasColor);
    EXPECT_EQ(lines[0].alignment, MTextFormat::AlignDefault);

    EXPECT_EQ(lines[1].text, QStringLiteral("big abs"));
    EXPECT_EQ(lines[1].alignment, MTextFormat::AlignCentre);
    ASSERT_EQ(lines[1].runs.size(), 3);
    EXPECT_FLOAT_EQ(lines[1].runs[0].scale, 2.0f);
    EXPECT_FLOAT_EQ(lines[1].runs[1].scale, 1.0f); // the braces end the height
    EXPECT_FLOAT_EQ(lines[1].runs[2].scale, 0.5f); // 1.5 of an MTEXT 3 high
    EXPECT_DOUBLE_EQ(lines[1].scale, 2.0);

    EXPECT_EQ(lines[2].text, QStringLiteral("7 1/2"));
    EXPECT_EQ(lines[2].alignment, MTextFormat::AlignRight);
    ASSERT_EQ(lines[2].runs.size(), 4);
    EXPECT_EQ(lines[2].runs[1].stack, WQ_STACK_UPPER);
    EXPECT_EQ(lines[2].runs[2].stack, WQ_STACK_BAR);
    EXPECT_EQ(lines[2].runs[3].stack, WQ_STACK_LOWER);

    EXPECT_EQ(lines[3].text, QStringLiteral("plain"));
    EXPECT_TRUE(lines[3].runs.isEmpty());
    EXPECT_EQ(lines[3].alignment, MTextFormat::AlignRight); // paragraph properties carry on
}

TEST(Text, MTextLinesWidthSlantAndFaceMakeRuns)
{
    using wqcad::MTextFormat;
    const double q15 = 15.0 * 3.14159265358979323846 / 180.0;
    const struct
    {
        const char* formatted;
        uint8_t format;
        float width;
        float oblique;
    } cases[] = {
        {"a\\Lx\\l b", WQ_RUN_UNDERLINE, 1.0f, 0.0f},
        {"a{\\Ox}b", WQ_RUN_OVERLINE, 1.0f, 0.0f},
        {"a\\K\\Lx\\k\\l b", WQ_RUN_STRIKE | WQ_RUN_UNDERLINE, 1.0f, 0.0f},
        {"a{\\W2;x}b", 0, 2.0f, 0.0f},
        {"\\W0.5;a{\\W2x;x}b", 0, 1.0f, 0.0f},
        {"a{\\Q15;x}b", 0, 1.0f, static_cast<float>(q15)},
        {"a{\\fArial|b1|i0|c0|p34;x}b", WQ_RUN_BOLD, 1.0f, 0.0f},
        {"a{\\fArial|b1|i1;x\\fArial|b0|i1;}b", WQ_RUN_BOLD | WQ_RUN_ITALIC, 1.0f, 0.0f},
        {"a{\\fArial|i1;x}b", WQ_RUN_ITALIC, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const QList<MTextFormat::Line> lines = MTextFormat::lines(QString::fromLatin1(c.formatted), 1.0);
        ASSERT_EQ(lines.size(), 1) << c.formatted;
        EXPECT_EQ(QString(lines[0].text).remove(QLatin1Char(' ')), QStringLiteral("axb")) << c.formatted;
        const int x = lines[0].text.indexOf(QLatin1Char('x'));
        const auto run = std::find_if(lines[0].runs.begin(), lines[0].runs.end(), [&](const WQDXFTextRun& r) {
            return r.start <= x && x < r.start + r.length;
        });
        ASSERT_NE(run, lines[0].runs.end()) << c.formatted;
        // "x" is a run of its own.
        EXPECT_EQ(run->length, 1) << c.formatted;
        EXPECT_EQ(run->format, c.format) << c.formatted;
        EXPECT_FLOAT_EQ(run->widthFactor, c.width) << c.formatted;
        EXPECT_NEAR(run->oblique, c.oblique, 1e-6) << c.formatted;
    }
}

TEST(Text, MTextParagraphsAlignInTheReferenceWidth)
{
    // Top left, 10 wide: a centred paragraph centres on x 5, a right one ends at x 10.
    const QByteArray mt = G(0, "MTEXT") + G(8, "0") + G(10, 0.0) + G(20, 0.0) + G(30, 0.0) + G(40, 1.0) +
                          G(41, 10.0) + G(71, 1) + G(1, "left\\P\\pxqc;centre\\P\\pxqr;right");
    const auto recs = modelRecords(dxfEntities(mt));
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0].hAlign, 0);
    EXPECT_NEAR(recs[0].points[0].x, 0.0, 1e-9);
    EXPECT_EQ(recs[1].hAlign, 1);
    EXPECT_NEAR(recs[1].points[0].x, 5.0, 1e-9);
    EXPECT_EQ(recs[2].hAlign, 2);
    EXPECT_NEAR(recs[2].points[0].x, 10.0, 1e-9);
    EXPECT_TRUE(recs[0].runs.empty());
}

TEST(Text, MTextColumnsFlowIntoTheirColumns)
{
    // Static columns (2018 form): three of width 4, gutter 1 and height 3 (two lines each at height 1).
    const QByteArray mt = G(0, "MTEXT") + G(8, "0") + G(10, 0.0) + G(20, 0.0) + G(30, 0.0) + G(40, 1.0) +
                          G(41, 4.0) + G(46, 3.0) + G(71, 1) + G(1, "a\\Pb\\Pc\\Pd\\Pe") +
                          G(101, "Embedded Object") + G(70, 1) + G(10, 1.0) + G(20, 0.0) + G(11, 0.0) +
                          G(21, 0.0) + G(40, 4.0) + G(41, 3.0) + G(71, 1) + G(72, 3) + G(44, 4.0) +
                          G(45, 1.0) + G(73, 0) + G(74, 0);
    const auto recs = modelRecords(dxfEntities(mt));
    ASSERT_EQ(recs.size(), 5u);
    const double xs[] = {0, 0, 5, 5, 10};
    const double ys[] = {0, -5.0 / 3, 0, -5.0 / 3, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(recs[i].points[0].x, xs[i], 1e-9) << i;
        EXPECT_NEAR(recs[i].points[0].y, ys[i], 1e-9) << i;
        EXPECT_NEAR(recs[i].radius, 1.0, 1e-9) << i; // the height, not the embedded object's width
    }
}

// An MTEXT of height 1 with two static columns 4 wide, a gutter of 1 and a height of 3 (two lines each).
QByteArray columnMText(const QByteArray& handle, double x, double width, const QByteArray& text,
                       const QByteArray& tail)
{
    return G(0, "MTEXT") + G(5, handle) + G(8, "0") + G(100, "AcDbMText") + G(10, x) + G(20, 0.0) +
           G(30, 0.0) + G(40, 1.0) + G(41, width) + G(71, 1) + G(1, text) + tail;
}

QByteArray columnInfoXData()
{
    return G(1000, "ACAD_MTEXT_COLUMN_INFO_BEGIN") + G(1070, 75) + G(1070, 1) + G(1070, 79) + G(1070, 0) +
           G(1070, 76) + G(1070, 2) + G(1070, 78) + G(1070, 0) + G(1070, 48) + G(1040, 4.0) + G(1070, 49) +
           G(1040, 1.0) + G(1000, "ACAD_MTEXT_COLUMN_INFO_END");
}

QByteArray definedHeightXData()
{
    return G(1000, "ACAD_MTEXT_DEFINED_HEIGHT_BEGIN") + G(1070, 46) + G(1040, 3.0) +
           G(1000, "ACAD_MTEXT_DEFINED_HEIGHT_END");
}

TEST(Text, MTextColumnsOf2000FlowAsThoseOf2018)
{
    const QByteArray words = "aa bb cc dd ee ff gg";
    const QByteArray embedded = G(101, "Embedded Object") + G(70, 1) + G(10, 1.0) + G(20, 0.0) + G(11, 0.0) +
                                G(21, 0.0) + G(40, 4.0) + G(41, 3.0) + G(71, 1) + G(72, 2) + G(44, 4.0) +
                                G(45, 1.0) + G(73, 0) + G(74, 0);
    DxfParts r2018;
    r2018.version = "AC1032";
    r2018.entities = columnMText("A0", 0.0, 4.0, words, G(46, 3.0) + embedded);
    const auto want = modelRecords(dxf(r2018));
    // Wrapped at the column width: "aa bb" and "cc dd" in the first column, "ee ff" and "gg" in the second.
    ASSERT_EQ(want.size(), 4u);
    EXPECT_EQ(want[2].text, QStringLiteral("ee ff"));
    EXPECT_PT(want[2].points[0], 5.0, 0.0);

    const struct
    {
        const char* name;
        QByteArray entities;
    } cases[] = {
        // As AutoCAD keeps them: each column an MTEXT with its part of the text, the first listing the
        // others;
        // their own reference widths are not the column's (the further ones' that of both columns).
        {"linked columns",
         columnMText("A0", 0.0, 6.0, "aa bb cc dd",
                     G(1001, "ACAD") + columnInfoXData() + G(1000, "ACAD_MTEXT_COLUMNS_BEGIN") + G(1070, 47) +
                         G(1070, 2) + G(1005, "A1") + G(1000, "ACAD_MTEXT_COLUMNS_END") +
                         definedHeightXData()) +
             line(20, 20, 21, 21) +
             columnMText("A1", 5.0, 9.0, "ee ff gg", G(1001, "ACAD") + definedHeightXData())},
        // The whole text in one MTEXT that has the column values only.
        {"one MTEXT",
         columnMText("A0", 0.0, 9.0, words, G(1001, "ACAD") + columnInfoXData() + definedHeightXData())},
    };
    for (const auto& c : cases) {
        const auto recs = ofKind(modelRecords(dxfEntities(c.entities)), WQ_KIND_MTEXT);
        ASSERT_EQ(recs.size(), want.size()) << c.name;
        for (size_t i = 0; i < recs.size(); ++i) {
            EXPECT_EQ(recs[i].text, want[i].text) << c.name << " " << i;
            EXPECT_PT(recs[i].points[0], want[i].points[0].x, want[i].points[0].y);
        }
    }
}

namespace {

QByteArray dynamicColumnInfo(bool autoHeight, const QByteArray& heights)
{
    return G(1000, "ACAD_MTEXT_COLUMN_INFO_BEGIN") + G(1070, 75) + G(1070, 2) + G(1070, 79) +
           G(1070, autoHeight ? 1 : 0) + G(1070, 76) + G(1070, 3) + G(1070, 78) + G(1070, 0) + G(1070, 48) +
           G(1040, 4.0) + G(1070, 49) + G(1040, 1.0) + heights + G(1000, "ACAD_MTEXT_COLUMN_INFO_END");
}

} // namespace

// Dynamic columns 4 wide with a gutter of 1: of a height of 3 each (two lines at height 1), or of their own
// heights 3, 5 and the rest. The text flows into them whether 2018's embedded object or the extended data of
// 2000 to 2013 keeps them; there the further columns are MTEXTs listed by the first, which may hold the whole
// text (as ezdxf writes them) or each its part.
TEST(Text, MTextDynamicColumnsFlowInBothStorages)
{
    const QByteArray words = "aa bb cc dd ee ff gg hh uu vv xx yy";
    const QByteArray firstPart = "aa bb cc dd", rest = "ee ff gg hh uu vv xx yy";
    const auto embedded = [](bool autoHeight) {
        QByteArray o = G(101, "Embedded Object") + G(70, 1) + G(10, 1.0) + G(20, 0.0) + G(11, 0.0) +
                       G(21, 0.0) + G(40, 4.0) + G(41, autoHeight ? 3.0 : 0.0) + G(71, 2) +
                       G(72, autoHeight ? 0 : 3) + G(44, 4.0) + G(45, 1.0) + G(73, autoHeight ? 1 : 0) +
                       G(74, 0);
        if (!autoHeight)
            o += G(46, 3.0) + G(46, 5.0) + G(46, 0.0);
        return o;
    };
    const auto linked = [&](bool autoHeight, const QByteArray& first, const QByteArray& second) {
        const QByteArray heights =
            autoHeight ? QByteArray() : G(1070, 50) + G(1070, 3) + G(1040, 3.0) + G(1040, 5.0) + G(1040, 0.0);
        const QByteArray defined = autoHeight ? definedHeightXData() : QByteArray();
        return columnMText("A0", 0.0, 4.0, first,
                           G(1001, "ACAD") + dynamicColumnInfo(autoHeight, heights) +
                               G(1000, "ACAD_MTEXT_COLUMNS_BEGIN") + G(1070, 47) + G(1070, 3) +
                               G(1005, "A1") + G(1005, "A2") + G(1000, "ACAD_MTEXT_COLUMNS_END") + defined) +
               columnMText("A1", 5.0, 14.0, second, G(1001, "ACAD") + defined) +
               columnMText("A2", 10.0, 14.0, "", G(1001, "ACAD") + defined);
    };
    const double step = 5.0 / 3.0;
    const struct
    {
        const char* name;
        QByteArray version;
        QByteArray entities;
        std::vector<std::pair<double, double>> points; // of the six lines, two words each
    } cases[] = {
        {"auto height, 2018",
         "AC1032",
         columnMText("A0", 0.0, 14.0, words, G(46, 3.0) + embedded(true)),
         {{0, 0}, {0, -step}, {5, 0}, {5, -step}, {10, 0}, {10, -step}}},
        {"auto height, 2000, the whole text in the first",
         "AC1015",
         linked(true, words, ""),
         {{0, 0}, {0, -step}, {5, 0}, {5, -step}, {10, 0}, {10, -step}}},
        {"auto height, 2000, each its part",
         "AC1015",
         linked(true, firstPart, rest),
         {{0, 0}, {0, -step}, {5, 0}, {5, -step}, {10, 0}, {10, -step}}},
        {"own heights, 2018",
         "AC1032",
         columnMText("A0", 0.0, 14.0, words, embedded(false)),
         {{0, 0}, {0, -step}, {5, 0}, {5, -step}, {5, -2 * step}, {10, 0}}},
        {"own heights, 2000, the whole text in the first",
         "AC1015",
         linked(false, words, ""),
         {{0, 0}, {0, -step}, {5, 0}, {5, -step}, {5, -2 * step}, {10, 0}}},
    };
    for (const auto& c : cases) {
        DxfParts p;
        p.version = c.version;
        p.entities = c.entities;
        const auto recs = ofKind(modelRecords(dxf(p)), WQ_KIND_MTEXT);
        EXPECT_EQ(textsOf(recs), QStringList({"aa bb", "cc dd", "ee ff", "gg hh", "uu vv", "xx yy"}))
            << c.name;
        ASSERT_EQ(recs.size(), c.points.size()) << c.name;
        for (size_t i = 0; i < recs.size(); ++i) {
            EXPECT_NEAR(recs[i].points[0].x, c.points[i].first, 1e-9) << c.name << " " << i;
            EXPECT_NEAR(recs[i].points[0].y, c.points[i].second, 1e-9) << c.name << " " << i;
        }
    }
}

// A paragraph's indents (\pi first line, l the others, r the right) and tab stops (t, each left, c centred
// or r right; without them one every four heights), in heights of the MTEXT: a bullet stands at the first
// line's indent and its text at the tab stop, where the lines it wraps into begin too.
TEST(Text, MTextParagraphIndentsAndTabStops)
{
    const struct
    {
        const char* formatted;
        std::vector<std::pair<const char*, double>> pieces; // the records' texts and their x
        std::vector<double> ys;
    } cases[] = {
        {"\\pxi-3,l4,t4;\\U+2022^Iaaaa bbbb cccc dddd\\P\\U+2022^Iee",
         {{"•", 1.0}, {"aaaa bbbb", 4.0}, {"cccc dddd", 4.0}, {"•", 1.0}, {"ee", 4.0}},
         {0.0, 0.0, -5.0 / 3.0, -10.0 / 3.0, -10.0 / 3.0}},
        // As some programs write it, without a comma before the tab stops.
        {"\\pxi-3,l4t4;\\U+2022^Iaaaa bbbb cccc dddd\\P\\U+2022^Iee",
         {{"•", 1.0}, {"aaaa bbbb", 4.0}, {"cccc dddd", 4.0}, {"•", 1.0}, {"ee", 4.0}},
         {0.0, 0.0, -5.0 / 3.0, -10.0 / 3.0, -10.0 / 3.0}},
        {"a^Ib", {{"a", 0.0}, {"b", 4.0}}, {0.0, 0.0}},
        {"\\pxtr10;a^Ibb", {{"a", 0.0}, {"bb", 10.0 - 1.4}}, {0.0, 0.0}},
        {"\\pxtc10;a^Ibb", {{"a", 0.0}, {"bb", 10.0 - 0.7}}, {0.0, 0.0}},
        {"\\pxl1,r2,qr;aaaa bbbb cccc", {{"aaaa bbbb", 10.0}, {"cccc", 10.0}}, {0.0, -5.0 / 3.0}},
    };
    for (const auto& c : cases) {
        const auto recs = modelRecords(dxfEntities(mtext(12.0, c.formatted)));
        ASSERT_EQ(recs.size(), c.pieces.size()) << c.formatted;
        for (size_t i = 0; i < recs.size(); ++i) {
            EXPECT_EQ(recs[i].text, QString::fromUtf8(c.pieces[i].first)) << c.formatted << " " << i;
            EXPECT_NEAR(recs[i].points[0].x, c.pieces[i].second, 1e-9) << c.formatted << " " << i;
            EXPECT_NEAR(recs[i].points[0].y, c.ys[i], 1e-9) << c.formatted << " " << i;
        }
    }
}

// The paragraph code in each form its writers use: the items with or without commas between them, tab stops
// of each kind, several of them, and the alignments.
TEST(Text, MTextParagraphCodeInEveryForm)
{
    using F = wqcad::MTextFormat;
    constexpr int kDefault = F::AlignDefault;
    const std::vector<std::pair<double, F::TabKind>> none,
        bullet = {{4.0, F::TabLeft}}, mixed = {{4.0, F::TabLeft}, {8.0, F::TabCentre}, {12.0, F::TabRight}};
    const struct
    {
        const char* code;
        double first, left, right;
        std::vector<std::pair<double, F::TabKind>> tabs;
        int alignment;
    } cases[] = {
        {"xi-3,l4,t4", -3.0, 4.0, 0.0, bullet, kDefault},
        {"xi-3,l4t4", -3.0, 4.0, 0.0, bullet, kDefault},
        {"xi-3l4t4", -3.0, 4.0, 0.0, bullet, kDefault},
        {"i-3,l4,t4,8,12",
         -3.0,
         4.0,
         0.0,
         {{4.0, F::TabLeft}, {8.0, F::TabLeft}, {12.0, F::TabLeft}},
         kDefault},
        {"xt4,c8,r12", 0.0, 0.0, 0.0, mixed, kDefault},
        {"xt4c8r12", 0.0, 0.0, 0.0, mixed, kDefault},
        {"xtl4,c8,r12", 0.0, 0.0, 0.0, mixed, kDefault},
        {"xi1,l2,r1,qr,t4,c8,r12", 1.0, 2.0, 1.0, mixed, F::AlignRight},
        {"xi1l2r1qrt4c8r12", 1.0, 2.0, 1.0, mixed, F::AlignRight},
        {"xqj,i-3,l4t4", -3.0, 4.0, 0.0, bullet, F::AlignJustified},
        {"xt4,qc", 0.0, 0.0, 0.0, bullet, F::AlignCentre},
        {"qj", 0.0, 0.0, 0.0, none, F::AlignJustified},
        {"xqc", 0.0, 0.0, 0.0, none, F::AlignCentre},
        {"xqr", 0.0, 0.0, 0.0, none, F::AlignRight},
        {"xql", 0.0, 0.0, 0.0, none, F::AlignLeft},
        {"xi*,l*,r0.5,t4.5", 0.0, 0.0, 0.5, {{4.5, F::TabLeft}}, kDefault},
        {"xl1.5,r-2", 0.0, 1.5, -2.0, none, kDefault},
        {"xi -3, l 4, t 4, c 8", -3.0, 4.0, 0.0, {{4.0, F::TabLeft}, {8.0, F::TabCentre}}, kDefault},
        // What is not known is passed over.
        {"xz9,l4", 0.0, 4.0, 0.0, none, kDefault},
        {"xi,l2", 0.0, 2.0, 0.0, none, kDefault},
    };
    for (const auto& c : cases) {
        const QList<F::Line> lines = F::lines(QStringLiteral("\\p%1;text").arg(QLatin1String(c.code)), 1.0);
        ASSERT_EQ(lines.size(), 1) << c.code;
        const F::Line& l = lines[0];
        EXPECT_EQ(l.text, QStringLiteral("text")) << c.code;
        EXPECT_DOUBLE_EQ(l.paragraph.first, c.first) << c.code;
        EXPECT_DOUBLE_EQ(l.paragraph.left, c.left) << c.code;
        EXPECT_DOUBLE_EQ(l.paragraph.right, c.right) << c.code;
        EXPECT_DOUBLE_EQ(l.indent, c.first + c.left) << c.code;
        ASSERT_EQ(l.paragraph.tabs.size(), static_cast<int>(c.tabs.size())) << c.code;
        for (size_t i = 0; i < c.tabs.size(); ++i) {
            EXPECT_DOUBLE_EQ(l.paragraph.tabs[static_cast<int>(i)].at, c.tabs[i].first) << c.code << " " << i;
            EXPECT_EQ(l.paragraph.tabs[static_cast<int>(i)].kind, c.tabs[i].second) << c.code << " " << i;
        }
        EXPECT_EQ(l.alignment, c.alignment) << c.code;
    }
}

// The lines of a justified paragraph start at its indent and reach to its right indent, where the consumer
// spreads them; its last line, and a paragraph of one line, stand left as they are.
TEST(Text, MTextJustifiedLinesReachToTheirParagraphsEnd)
{
    // By the estimate a word of four is 2.8 wide, a space 0.5: three words fit in the 11 left of the right
    // indent. A line with a tab is never spread. Whatever the anchor, only the lines a paragraph wraps into
    // reach to its end.
    const QByteArray text = "\\pxqj,l1,r1;aaaa bbbb cccc dddd eeee ffff gggg\\Phhhh\\Pii^Ijj";
    for (int attachment = 1; attachment <= 9; ++attachment) {
        SCOPED_TRACE(attachment);
        const QByteArray entity = G(0, "MTEXT") + G(8, "0") + G(100, "AcDbMText") + G(10, 0.0) + G(20, 0.0) +
                                  G(30, 0.0) + G(40, 1.0) + G(41, 12.0) + G(71, attachment) + G(1, text);
        const auto recs = modelRecords(dxfEntities(entity));
        ASSERT_EQ(textsOf(recs),
                  QStringList({"aaaa bbbb cccc", "dddd eeee ffff", "gggg", "hhhh", "ii", "jj"}));
        // The box's left side: the anchor at its left, centre or right.
        const double left = -6.0 * ((attachment - 1) % 3);
        for (size_t i = 0; i < recs.size(); ++i) {
            const bool spread = i < 2;
            EXPECT_EQ(recs[i].hAlign, 0) << i;
            if (i < 5)
                EXPECT_NEAR(recs[i].points[0].x, left + 1.0, 1e-9) << i;
            EXPECT_EQ((recs[i].textFlags & WQ_TEXT_JUSTIFIED) != 0, spread) << i;
            ASSERT_EQ(recs[i].points.size(), spread ? 2u : 1u) << i;
            if (spread) {
                EXPECT_NEAR(recs[i].points[1].x, left + 11.0, 1e-9) << i;
                EXPECT_NEAR(recs[i].points[1].y, recs[i].points[0].y, 1e-9) << i;
            }
        }
    }
}

TEST(Text, MTextDiagonalFractionIsSlashed)
{
    const QList<wqcad::MTextFormat::Line> lines = wqcad::MTextFormat::lines(QStringLiteral("\\S1#2;"), 1.0);
    ASSERT_EQ(lines.size(), 1);
    ASSERT_EQ(lines[0].runs.size(), 3);
    EXPECT_EQ(lines[0].runs[1].stack, WQ_STACK_SLASH);
}

TEST(Text, TextsSeenFromBehindAreMirrored)
{
    // Extrusion -z: the object x axis is the world's -x, the letters' tops point along the extrusion crossed
    // with the direction.
    const QByteArray behind = G(210, 0.0) + G(220, 0.0) + G(230, -1.0);
    const auto mtext = [&](const QByteArray& more) {
        return G(0, "MTEXT") + G(8, "0") + G(100, "AcDbMText") + G(10, 10.0) + G(20, 5.0) + G(30, 0.0) +
               G(40, 2.0) + G(71, 1) + G(1, "AB\\PCD") + more;
    };
    const struct
    {
        const char* name;
        QByteArray entity;
        double x, y, rotation, nextY; // first line's point and rotation, second line's y
        int flags;
    } cases[] = {
        {"upright", mtext({}), 10, 5, 0, 5 - 10.0 / 3, 0},
        // No direction: the world x axis stays; the tops point to -y, the lines follow upwards.
        {"from behind", mtext(behind), 10, 5, 0, 5 + 10.0 / 3, WQ_TEXT_UPSIDE_DOWN},
        {"from behind along -x", mtext(behind + G(11, -1.0) + G(21, 0.0) + G(31, 0.0)), 10, 5, kPi,
         5 - 10.0 / 3, WQ_TEXT_UPSIDE_DOWN},
        // A rotation turns in the object coordinates.
        {"from behind, turned", mtext(behind + G(50, 90.0)), 10, 5, kPi / 2, 5, WQ_TEXT_UPSIDE_DOWN},
        // A TEXT's point is in its object coordinates; it reads along the object x axis, right to left.
        {"TEXT from behind",
         G(0, "TEXT") + G(8, "0") + G(10, 10.0) + G(20, 5.0) + G(30, 0.0) + G(40, 2.0) + G(1, "AB") + behind,
         -10, 5, kPi, 5, WQ_TEXT_UPSIDE_DOWN},
    };
    for (const auto& c : cases) {
        const auto recs = modelRecords(dxfEntities(c.entity));
        ASSERT_FALSE(recs.empty()) << c.name;
        const Rec& r = recs[0];
        EXPECT_NEAR(r.points[0].x, c.x, 1e-9) << c.name;
        EXPECT_NEAR(r.points[0].y, c.y, 1e-9) << c.name;
        EXPECT_NEAR(std::remainder(r.rotation - c.rotation, 2 * kPi), 0.0, 1e-6) << c.name;
        EXPECT_EQ(r.textFlags, c.flags) << c.name;
        if (recs.size() > 1) {
            EXPECT_NEAR(recs[1].points[0].y, c.nextY, 1e-9) << c.name;
        }
    }
}

TEST(Text, MTextColumnsOfTheCorpusDrawing)
{
    const QString path = corpusFileIfPresent(QStringLiteral("dxf/ezdxf_mtext_columns_R2018.dxf"));
    if (path.isEmpty())
        GTEST_SKIP() << corpusAbsentMessage();
    Drawing drawing(path);
    ASSERT_TRUE(drawing.ok());
    const auto recs = drawing.records();
    // Each of the three MTEXTs flows into columns 20 wide with a gutter of 1.
    std::map<int, std::set<long>> columns;
    for (const Rec& r : recs) {
        if (r.kind == WQ_KIND_MTEXT) {
            columns[r.entityIndex].insert(std::lround(r.points[0].x));
            EXPECT_NEAR(r.radius, 1.0, 1e-9);
        }
    }
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0], (std::set<long>{0, 21, 42}));
    EXPECT_GE(columns[1].size(), 2u);
    EXPECT_EQ(columns[2], (std::set<long>{134, 155, 176}));
}
