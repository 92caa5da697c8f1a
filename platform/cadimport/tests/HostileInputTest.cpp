// Hostile and damaged drawings found by fuzzing (hand-made inputs in tests/data/repro, minimised fault inputs
// in tests/data/fuzz), read through the public calls: each is refused or read with a note of what was left
// out, quickly and without undefined behaviour.

#include "HatchPatternFiller.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>

#include <cmath>

namespace {

QString repro(const char* name)
{
    return QStringLiteral(CONTRAVA_SOURCE_DIR "/tests/data/repro/") + QLatin1String(name);
}

TEST(HostileInput, PolyfaceFaceIndexOfIntMinIsDropped)
{
    // The face's first index is INT_MIN: negating it was undefined (the sanitizer stops the test on it).
    Drawing d(repro("dxf_polyface_index_INT_MIN.dxf"));
    ASSERT_TRUE(d.ok()) << d.error().toStdString();
    int32_t rc = 0;
    const auto recs = d.records(QStringLiteral("Model"), &rc);
    ASSERT_EQ(rc, 1);
    expectVertices(recs[0], {{1, 0}, {1, 1}});
}

TEST(HostileInput, BlockFanOutIsRefusedBeforeItIsExpanded)
{
    // Ten references to the next block on each of 7 or 8 levels: 10^7 or 10^8 entities from 3 KB.
    for (const char* name : {"dxf_nested_insert_fanout_10x7.dxf", "dxf_nested_insert_fanout_10x8.dxf"}) {
        Drawing d(repro(name));
        ASSERT_TRUE(d.ok()) << name << ": " << d.error().toStdString();
        QElapsedTimer timer;
        timer.start();
        int32_t rc = 0;
        const auto recs = d.records(QStringLiteral("Model"), &rc);
        // A hang check only, generous for a loaded machine; the refusal before the expansion shows in the
        // message, which gives the estimate.
        EXPECT_LT(timer.elapsed(), 30000) << name;
        EXPECT_EQ(rc, WQ_ERR_LIMIT) << name;
        EXPECT_TRUE(recs.empty()) << name;
        const QString error = QString::fromUtf8(WQDXFLastError());
        EXPECT_TRUE(error.contains(QLatin1String("more than the limit of 5000000 entities")))
            << name << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String("block references would expand to about")))
            << name << ": " << error.toStdString();
    }
}

TEST(HostileInput, ArrayReferencesCountInTheEstimate)
{
    // One reference, but an array of 3000 x 3000 (cut to 3000 x 33) of a block of 100 lines: 9.9 million.
    QByteArray lines;
    for (int i = 0; i < 100; ++i)
        lines += line(0, i, 1, i);
    DxfParts p;
    p.blocks = block("ROW", lines);
    p.entities = insert("ROW", 0, 0) + G(70, 3000) + G(71, 3000) + G(44, 2.0) + G(45, 2.0);
    auto d = openFixture(dxf(p));
    ASSERT_TRUE(d->ok());
    int32_t rc = 0;
    d->records(QStringLiteral("Model"), &rc);
    EXPECT_EQ(rc, WQ_ERR_LIMIT);
    EXPECT_TRUE(QString::fromUtf8(WQDXFLastError()).contains(QLatin1String("about 9900000 entities")))
        << WQDXFLastError();
}

TEST(HostileInput, NestingCutAtTheDepthLimitIsNoted)
{
    // 100 blocks, each a line and a reference to the next: 16 levels are drawn, the rest is cut.
    Drawing d(repro("dxf_block_chain_100_levels.dxf"));
    ASSERT_TRUE(d.ok()) << d.error().toStdString();
    int32_t rc = 0;
    d.records(QStringLiteral("Model"), &rc);
    EXPECT_EQ(rc, 16);
    const QString warning = QString::fromUtf8(WQDXFLastWarning());
    EXPECT_TRUE(
        warning.contains(QLatin1String("1 block reference nested deeper than 16 levels was left out")))
        << warning.toStdString();

    // A drawing read whole leaves no note behind.
    auto whole = openFixture(dxfEntities(line(0, 0, 1, 1)));
    whole->records();
    EXPECT_STREQ(WQDXFLastWarning(), "");
}

TEST(HostileInput, HatchPatternBeyondTheLimitsIsLeftOutWithANote)
{
    // Found by fuzzing: an ANSI31 hatch whose pattern line starts 1e265 units away. Its lines could not be
    // told apart there and the filler stepped from one to the same one again, for ever.
    Drawing d(QStringLiteral(CONTRAVA_SOURCE_DIR
                             "/tests/data/fuzz/dxf_binary/fault-hatch-pattern-base-far-away.dxf"));
    ASSERT_TRUE(d.ok()) << d.error().toStdString();
    int32_t rc = 0;
    const auto recs = d.records(QStringLiteral("Model"), &rc);
    ASSERT_GT(rc, 0);
    int hatches = 0;
    for (const auto& r : recs) {
        if (r.kind == WQ_KIND_HATCH) {
            ++hatches;
            EXPECT_TRUE(r.pattern.empty());
        }
    }
    EXPECT_EQ(hatches, 1);
    const QString warning = QString::fromUtf8(WQDXFLastWarning());
    EXPECT_TRUE(warning.contains(QLatin1String(
        "1 hatch pattern was left out: drawing it would take more than the limit of 200000 pattern lines")))
        << warning.toStdString();
}

TEST(HostileInput, HatchPatternFillerStopsAtItsLimits)
{
    using wqcad::HatchPatternFiller;
    using wqcad::HatchPatternLine;
    using wqcad::Vec2;
    const std::vector<std::vector<Vec2>> square{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
    // A boundary of a million points: every pattern line meets each of its edges.
    std::vector<std::vector<Vec2>> fine(1);
    for (int i = 0; i < 1000000; ++i)
        fine[0].push_back({10.0 * std::cos(i * 2e-6 * M_PI), 10.0 * std::sin(i * 2e-6 * M_PI)});
    struct Case
    {
        const char* name;
        const std::vector<std::vector<Vec2>>& loops;
        HatchPatternLine line;
    } cases[] = {
        {"base far across the lines", square, {45.0, -1e265, 0.0, -0.0889, 0.0889, {}}},
        {"base far along dashed lines", square, {0.0, 1e14, 0.0, 0.0, 1.0, {1e-3, -1e-3}}},
        {"lines times boundary edges", fine, {0.0, 0.0, 0.0, 0.0, 0.01, {}}},
    };
    for (const Case& c : cases) {
        QElapsedTimer clock;
        clock.start();
        std::vector<Vec2> starts, ends;
        EXPECT_FALSE(HatchPatternFiller::fill(c.loops, {c.line}, starts, ends)) << c.name;
        EXPECT_TRUE(starts.empty() && ends.empty()) << c.name;
        EXPECT_LT(clock.elapsed(), 30000) << c.name;
    }
}

struct DamagedCase
{
    const char* name;
    QByteArray content;
    bool opens;
    const char* note; // in the error when it does not open, else in the warning
};

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(HostileInput, DamagedFilesSayHowMuchWasRead)
{
    const QByteArray strayLine = G(0, "LINE") + G(8, "0") + G(10, 0.0) + G(20, 0.0) + G(11, 1.0) + G(21, 1.0);
    const DamagedCase cases[] = {
        {"entities_in_header.dxf", fileBytes(repro("dxf_entities_in_header.dxf")), false,
         "the file is damaged; 0 entities read (2 entity records"},
        {"binary_section_name_flipped.dxf", fileBytes(repro("dxf_binary_section_name_flipped.dxf")), false,
         "the file is damaged; 0 entities read"},
        {"partly_damaged.dxf",
         G(0, "SECTION") + G(2, "HEADER") + strayLine + G(0, "ENDSEC") + dxfEntities(line(0, 0, 2, 2)), true,
         "the file is damaged; 1 entities read"},
        // An empty drawing is not a damaged one.
        {"empty_drawing.dxf", G(0, "SECTION") + G(2, "ENTITIES") + G(0, "ENDSEC") + G(0, "EOF"), true, ""},
    };
    for (const DamagedCase& c : cases) {
        ASSERT_FALSE(c.content.isEmpty()) << c.name;
        auto d = openFixture(c.content, c.name);
        EXPECT_EQ(d->ok(), c.opens) << c.name << ": " << d->error().toStdString();
        const QString said = c.opens ? QString::fromUtf8(WQDXFLastWarning()) : d->error();
        if (*c.note)
            EXPECT_TRUE(said.contains(QLatin1String(c.note))) << c.name << ": " << said.toStdString();
        else
            EXPECT_TRUE(said.isEmpty()) << c.name << ": " << said.toStdString();
    }
}

} // namespace
