// Text faces: the bold and italic face of a text's style (its font file or its extended data), a TEXT's
// slant, and the frame a MULTILEADER draws around its text.

#include "FontFace.h"
#include "TestSupport.h"

#include <algorithm>
#include <iterator>

namespace {

// A STYLE entry, with the extended data of a TrueType style when flags is not negative.
QByteArray style(const QByteArray& name, const QByteArray& font, int flags = -1, double oblique = 0.0)
{
    QByteArray out =
        G(0, "STYLE") + G(2, name) + G(70, 0) + G(40, 0.0) + G(41, 1.0) + G(50, oblique) + G(3, font);
    if (flags >= 0)
        out += G(1001, "ACAD") + G(1000, "Arial") + G(1071, flags);
    return out;
}

QByteArray styleTable(const QByteArray& entries)
{
    return G(0, "TABLE") + G(2, "STYLE") + entries + G(0, "ENDTAB");
}

QByteArray text(const QByteArray& value, const QByteArray& extra = {})
{
    return G(0, "TEXT") + G(8, "0") + extra + G(10, 0.0) + G(20, 0.0) + G(30, 0.0) + G(40, 2.5) + G(1, value);
}

QByteArray mtext(const QByteArray& value, const QByteArray& extra = {})
{
    return G(0, "MTEXT") + G(8, "0") + extra + G(10, 0.0) + G(20, 0.0) + G(30, 0.0) + G(40, 2.5) + G(71, 1) +
           G(1, value);
}

// The face bits of the extended data's flags; the low bytes (0x22) are the font's pitch and family.
constexpr int kItalic = 0x01000000, kBold = 0x02000000;
constexpr uint8_t kBoth = WQ_RUN_BOLD | WQ_RUN_ITALIC;

} // namespace

TEST(TextFace, FontFilesTellTheirFace)
{
    using wqcad::FontFace;
    const struct
    {
        const char* file;
        uint8_t face;
    } cases[] = {
        {"arial.ttf", 0},
        {"arialbd.ttf", WQ_RUN_BOLD},
        {"ariali.ttf", WQ_RUN_ITALIC},
        {"ARIALBI.TTF", kBoth},
        {"C:\\Windows\\Fonts\\timesbd.ttf", WQ_RUN_BOLD},
        {"verdanaz.ttf", kBoth},
        {"calibrii.ttf", WQ_RUN_ITALIC},
        {"trebucit.ttf", WQ_RUN_ITALIC},
        {"DejaVuSans-BoldOblique.ttf", kBoth},
        {"LiberationSerif-Italic.ttf", WQ_RUN_ITALIC},
        // Regular faces whose names end in the letters of another family's bold or italic file.
        {"simhei.ttf", 0},
        {"simkai.ttf", 0},
        {"simsunb.ttf", 0},
        {"calibril.ttf", 0},
        {"txt.shx", 0},
        {"bold.shx", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FontFace::ofFile(c.file), c.face) << c.file;
    EXPECT_EQ(FontFace::ofFlags(0x22), 0);
    // As drawings carry them: arialbd.ttf and ariblk.ttf styles 0x2000022, an italic one 0x1000022.
    EXPECT_EQ(FontFace::ofFlags(0x2000022), WQ_RUN_BOLD);
    EXPECT_EQ(FontFace::ofFlags(0x1000022), WQ_RUN_ITALIC);
    EXPECT_EQ(FontFace::ofFlags(0x3000022), kBoth);
}

// A TEXT in a bold or italic style is one run of that face; an MTEXT's lines are in it until a \f code
// names a font of its own.
TEST(TextFace, StylesFaceComesFromItsFontFileOrItsExtendedData)
{
    const struct
    {
        const char* what;
        QByteArray entry;
        uint8_t face;
    } cases[] = {
        {"regular file", style("S", "arial.ttf"), 0},
        {"bold file", style("S", "arialbd.ttf"), WQ_RUN_BOLD},
        {"italic file", style("S", "ariali.ttf"), WQ_RUN_ITALIC},
        {"bold italic file", style("S", "arialbi.ttf"), kBoth},
        {"bold by extended data", style("S", "arial.ttf", kBold | 0x22), WQ_RUN_BOLD},
        {"italic by extended data", style("S", "arial.ttf", kItalic | 0x22), WQ_RUN_ITALIC},
        {"family by extended data", style("S", "", kBold | kItalic | 0x22), kBoth},
        {"regular by extended data", style("S", "arial.ttf", 0x22), 0},
        {"shape font", style("S", "txt.shx", kBold | 0x22), 0},
        // As drawings write them: the bold file says bold again; Arial Black's file tells nothing itself.
        {"bold file, bold data", style("S", "arialbd.ttf", 0x2000022), WQ_RUN_BOLD},
        {"black file, bold data", style("S", "ariblk.ttf", 0x2000022), WQ_RUN_BOLD},
        {"italic file, italic data", style("S", "ariali.ttf", 0x1000022), WQ_RUN_ITALIC},
    };
    for (const auto& c : cases) {
        DxfParts p;
        p.tables = styleTable(c.entry);
        p.entities = text("Face", G(7, "S")) + mtext("Face {\\fArial|b0|i0;plain}", G(7, "S"));
        const auto recs = modelRecords(dxf(p));
        ASSERT_EQ(recs.size(), 2u) << c.what;
        const Rec& t = recs[0];
        if (c.face == 0) {
            EXPECT_TRUE(t.runs.empty()) << c.what;
        } else {
            ASSERT_EQ(t.runs.size(), 1u) << c.what;
            EXPECT_EQ(t.runs[0].start, 0) << c.what;
            EXPECT_EQ(t.runs[0].length, 4) << c.what;
            EXPECT_EQ(t.runs[0].format, c.face) << c.what;
            EXPECT_FLOAT_EQ(t.runs[0].scale, 1.0f) << c.what;
            EXPECT_FLOAT_EQ(t.runs[0].widthFactor, 1.0f) << c.what;
            EXPECT_FLOAT_EQ(t.runs[0].oblique, 0.0f) << c.what;
        }
        const Rec& m = recs[1];
        const auto formatAt = [&](int at) {
            for (const WQDXFTextRun& r : m.runs)
                if (r.start <= at && at < r.start + r.length)
                    return static_cast<int>(r.format);
            return 0;
        };
        EXPECT_EQ(formatAt(0), c.face) << c.what;
        EXPECT_EQ(formatAt(m.text.indexOf(QStringLiteral("plain"))), 0) << c.what << ": \\f sets the face";
    }
}

// A TEXT is slanted by its own oblique angle (code 51), else by its style's; an upright TEXT in a regular
// style has no run.
TEST(TextFace, TextSlantIsItsOwnElseItsStyles)
{
    DxfParts p;
    p.tables = styleTable(style("UPRIGHT", "arial.ttf") + style("SLANTED", "arial.ttf", -1, 20.0) +
                          style("BOLDSLANTED", "arialbd.ttf", -1, 10.0));
    p.entities = text("a", G(7, "UPRIGHT")) + text("b", G(7, "UPRIGHT") + G(51, 30.0)) +
                 text("c", G(7, "SLANTED")) + text("d", G(7, "SLANTED") + G(51, 0.0)) +
                 text("e", G(7, "SLANTED") + G(51, -15.0)) + text("f", G(7, "BOLDSLANTED"));
    const auto recs = modelRecords(dxf(p));
    const struct
    {
        double degrees; // NaN: no run
        uint8_t face;
    } want[] = {{std::nan(""), 0}, {30.0, 0}, {20.0, 0}, {std::nan(""), 0}, {-15.0, 0}, {10.0, WQ_RUN_BOLD}};
    ASSERT_EQ(recs.size(), std::size(want));
    for (size_t i = 0; i < recs.size(); ++i) {
        if (std::isnan(want[i].degrees)) {
            EXPECT_TRUE(recs[i].runs.empty()) << i;
            continue;
        }
        ASSERT_EQ(recs[i].runs.size(), 1u) << i;
        EXPECT_NEAR(recs[i].runs[0].oblique, want[i].degrees * kPi / 180.0, 1e-6) << i;
        EXPECT_EQ(recs[i].runs[0].format, want[i].face) << i;
    }
}

namespace {

// A MULTILEADER whose text "Framed" (height 2.5) stands with its top left corner at (50, 40), with a
// landing gap of 2 and its text frame flag as given; its leader runs from (40, 30) to (48, 40).
QByteArray mleader(int frame)
{
    return G(0, "MULTILEADER") + G(8, "0") + G(100, "AcDbMLeader") + G(300, "CONTEXT_DATA{") + G(40, 1.0) +
           G(10, 48.0) + G(20, 38.75) + G(30, 0.0) + G(41, 2.5) + G(140, 4.0) + G(145, 2.0) + G(290, 1) +
           G(304, "Framed") + G(11, 0.0) + G(21, 0.0) + G(31, 1.0) + G(12, 50.0) + G(22, 40.0) + G(32, 0.0) +
           G(13, 1.0) + G(23, 0.0) + G(33, 0.0) + G(42, 0.0) + G(43, 0.0) + G(171, 1) + G(302, "LEADER{") +
           G(290, 1) + G(291, 1) + G(10, 48.0) + G(20, 40.0) + G(30, 0.0) + G(11, 1.0) + G(21, 0.0) +
           G(31, 0.0) + G(304, "LEADER_LINE{") + G(10, 40.0) + G(20, 30.0) + G(30, 0.0) + G(305, "}") +
           G(303, "}") + G(301, "}") + G(170, 1) + G(291, 0) + G(172, 2) + G(292, frame);
}

} // namespace

// A MULTILEADER whose text frame flag is set draws a rectangle around its text, as far from it as its
// landing gap: from the landing point on the left to past the text's end, from the gap above its top to the
// gap below its foot.
TEST(TextFace, MLeaderTextFrameSurroundsItsText)
{
    const auto framed = modelRecords(dxfEntities(mleader(1)));
    const auto plain = modelRecords(dxfEntities(mleader(0)));
    ASSERT_EQ(plain.size() + 1, framed.size());
    EXPECT_TRUE(ofKind(plain, WQ_KIND_POLYLINE).empty());
    const auto frames = ofKind(framed, WQ_KIND_POLYLINE);
    ASSERT_EQ(frames.size(), 1u);
    const Rec& f = frames[0];
    EXPECT_EQ(f.sourceType, "MULTILEADER");
    EXPECT_TRUE(f.closed);
    ASSERT_EQ(f.vertices.size(), 4u);
    double left = 1e300, right = -1e300, foot = 1e300, top = -1e300;
    for (const Pt& v : f.vertices) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        foot = std::min(foot, v.y);
        top = std::max(top, v.y);
    }
    EXPECT_NEAR(left, 48.0, 1e-9);
    EXPECT_NEAR(top, 42.0, 1e-9);
    EXPECT_NEAR(foot, 40.0 - 2.5 - 2.0, 1e-9);
    // Six characters of height 2.5 reach some 10 to 15 units.
    EXPECT_GT(right, 50.0 + 10.0 + 2.0);
    EXPECT_LT(right, 50.0 + 15.0 + 2.0);
    const auto texts = ofKind(framed, WQ_KIND_MTEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, QStringLiteral("Framed"));
}
