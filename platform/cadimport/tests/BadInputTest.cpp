// Bad input: open fails with a reason, or the enumeration ends cleanly; never a crash, a hang or an
// allocation the input asked for.

#include "BinaryDxfConverter.h"
#include "DxfEnumerator.h"
#include "DxfLoader.h"
#include "DxfReader.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// One input that must be refused. The bytes are opened under the given name, which also labels a
// failed check, and the drawing's error must contain the reason.
struct BadCase
{
    const char* name;
    QByteArray content;
    const char* reason; // part of the error text
};

TEST(BadInput, OpenFailsWithAReason)
{
    const QByteArray good = dxfEntities(line(0, 0, 1, 0) + line(1, 0, 2, 0));
    QByteArray garbage(4096, '\0');
    // A fixed formula instead of random bytes, so a failure repeats. 7919 % 251 is 138, so the
    // bytes start 0, 138, 25 and run through the values 0 to 250 before the pattern starts again.
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 7919) % 251);
    // Faults far into a large drawing, after the reader has taken many pieces of it.
    QByteArray many;
    // Grows to at least 512 KiB. The current size is the end x of the next line, so the lines
    // differ from each other.
    while (many.size() < (1 << 19))
        many += line(0, 0, many.size(), 1);
    // In the corrupt rows the bare "LINE" stands where a group code is due, because the pair
    // before it is complete. The binary row passes explicit lengths, since a QByteArray built from
    // a plain literal would stop at the first zero byte; 16 also takes in the second literal's own
    // ending zero.
    const BadCase cases[] = {
        {"late_corrupt.dxf", G(0, "SECTION") + G(2, "ENTITIES") + many + "LINE\n0\n" + G(0, "ENDSEC"),
         "corrupt group code at line"},
        {"late_truncated.dxf", G(0, "SECTION") + G(2, "ENTITIES") + many, "truncated"},
        {"empty.dxf", QByteArray(), "empty"},
        {"garbage.dxf", garbage, "not a DXF"},
        {"text.dxf", "This is a README, not a drawing.\n", "not a DXF"},
        {"numbers.dxf", "1\n2\n3\n4\n", "not a DXF"},
        {"truncated.dxf", good.left(good.size() / 2), "truncated"},
        {"cut_pair.dxf", G(0, "SECTION") + G(2, "ENTITIES") + "0\n", "truncated"},
        {"corrupt.dxf", G(0, "SECTION") + G(2, "ENTITIES") + line(0, 0, 1, 0) + "LINE\n0\n" + G(0, "ENDSEC"),
         "corrupt"},
        {"binary_cut.dxf",
         QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22) + QByteArray("\0\0SECTION\0\x02\0ENT", 16),
         "truncated"},
    };
    for (const BadCase& c : cases) {
        auto d = openFixture(c.content, c.name);
        EXPECT_FALSE(d->ok()) << c.name;
        EXPECT_TRUE(d->error().contains(QLatin1String(c.reason)))
            << c.name << ": " << d->error().toStdString();
    }
}

TEST(BadInput, MissingFileAndFolder)
{
    // Nothing in this test creates the path, so the open must report a file that is not there.
    const QString missing = QDir::tempPath() + QStringLiteral("/contrava-no-such-drawing.dxf");
    Drawing a(missing);
    EXPECT_FALSE(a.ok());
    EXPECT_TRUE(a.error().contains(QLatin1String("does not exist")));
    // This folder does exist while dir is in scope, so the error has to name the folder rather
    // than a missing path.
    QTemporaryDir dir;
    Drawing b(dir.path());
    EXPECT_FALSE(b.ok());
    EXPECT_TRUE(b.error().contains(QLatin1String("folder")));
    // A null path gives handle 0, the same value a failed open returns.
    EXPECT_EQ(WQDXFOpen(nullptr, nullptr), 0);
}

TEST(BadInput, LyingCountsAllocateNothing)
{
    // dxflib sizes its buffers by these counts; they must not reach it unchecked.
    const QByteArray lw = G(0, "LWPOLYLINE") + G(8, "0") + G(90, 2000000000) + G(70, 0) + G(10, 0.0) +
                          G(20, 0.0) + G(10, 1.0) + G(20, 1.0);
    const QByteArray lw2 =
        G(0, "LWPOLYLINE") + G(8, "0") + G(90, 600000000) + G(10, 0.0) + G(20, 0.0) + G(10, 2.0) + G(20, 2.0);
    // The knot and fit point counts are far too high and the control point count is negative,
    // while only two control points follow and no knots at all.
    const QByteArray sp = G(0, "SPLINE") + G(8, "0") + G(71, 3) + G(72, 1999999999) + G(73, -7) +
                          G(74, 1000000000) + G(10, 0.0) + G(20, 0.0) + G(10, 1.0) + G(20, 1.0);
    const QByteArray ld =
        G(0, "LEADER") + G(8, "0") + G(76, 1500000000) + G(10, 0.0) + G(20, 0.0) + G(10, 3.0) + G(20, 0.0);
    // Both the number of loops (91) and the number of vertices in the loop (93) claim two billion;
    // the data holds one loop of three points.
    const QByteArray hatch = G(0, "HATCH") + G(8, "0") + G(2, "SOLID") + G(70, 1) + G(91, 2000000000) +
                             G(92, 2) + G(72, 0) + G(73, 1) + G(93, 2000000000) + G(10, 0.0) + G(20, 0.0) +
                             G(10, 1.0) + G(20, 0.0) + G(10, 1.0) + G(20, 1.0);
    const auto recs = modelRecords(dxfEntities(lw + lw2 + sp + ld + hatch));
    // Order of the records: the two polylines at 0 and 1, the spline at 2, the leader at 3, its
    // arrowhead at 4 and the hatch at 5. The counts checked below are those of the points present,
    // not the declared ones.
    ASSERT_EQ(recs.size(), 6u); // the leader comes with its arrowhead
    EXPECT_EQ(recs[0].count, 2);
    EXPECT_EQ(recs[1].count, 2);
    EXPECT_EQ(recs[3].count, 2);
    EXPECT_EQ(recs[5].loops.size(), 1u);
    EXPECT_EQ(recs[5].loops[0].size(), 3u);
}

TEST(BadInput, AbsurdArraysAndCoordinates)
{
    DxfParts p;
    p.blocks = block("DOT", G(0, "CIRCLE") + G(8, "0") + G(10, 0.0) + G(20, 0.0) + G(40, 1.0));
    // The array codes follow insert() directly so that they still belong to that reference.
    // 2000000000 columns by 2000000000 rows make 4e18 instances, far past 32 bits. The first
    // line's ends are finite, but their difference overflows to infinity.
    p.entities = insert("DOT", 0, 0) + G(70, 2000000000) + G(71, 2000000000) + G(44, 1.0) + G(45, 1.0) +
                 line(1e308, 0, -1e308, 0) + insert("DOT", 0, 0, 1e308, 0.0) + G(0, "CIRCLE") + G(8, "0") +
                 G(10, "nan") + G(20, 0.0) + G(40, 1.0) + line(0, 0, 1, 1);
    auto d = openFixture(dxf(p));
    ASSERT_TRUE(d->ok());
    int32_t rc = 0;
    const auto recs = d->records(QStringLiteral("Model"), &rc);
    EXPECT_EQ(rc, 100000 + 1) << "the array is cut to 100000 instances; absurd coordinates are dropped";
    // ASSERT rather than EXPECT, so one bad value ends the test instead of printing a failure for
    // up to 100001 records.
    for (const Rec& r : recs) {
        for (const Pt& q : r.points)
            ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
        ASSERT_TRUE(std::isfinite(r.radius));
    }
    EXPECT_EQ(recs.back().entityIndex, 4);
}

TEST(BadInput, RunawayExpansionStopsAtTheLimit)
{
    // Ten levels of ten references each: 10^10 lines if nothing stopped it.
    DxfParts p;
    p.blocks = block("L0", line(0, 0, 1, 0));
    // Each level refers only to the one below it, so there is no cycle to detect; only the limits
    // can stop the expansion.
    for (int level = 1; level <= 10; ++level) {
        QByteArray refs;
        for (int i = 0; i < 10; ++i)
            refs += insert("L" + QByteArray::number(level - 1), i, level);
        p.blocks += block("L" + QByteArray::number(level), refs);
    }
    p.entities = insert("L10", 0, 0);
    std::string error;
    const QByteArray bytes = dxf(p);
    // Loaded and enumerated directly, without a Drawing, so that the test can pass its own small
    // limits.
    const auto doc =
        wqcad::DxfLoader::loadBytes(bytes.constData(), static_cast<size_t>(bytes.size()), nullptr, error);
    ASSERT_TRUE(doc);
    wqcad::DxfEnumerator::Options options;
    options.maxRecords = 5000;
    options.maxVisits = 20000;
    RecordCollector c;
    WQDXFRecord buffer;
    wqcad::DxfEnumerator e(*doc, &buffer, &RecordCollector::callback, &c, options);
    // Hitting a limit is reported as an error code, yet records delivered before it may remain, so
    // their number is checked against maxRecords.
    EXPECT_EQ(e.enumerate(doc->layouts[0]), WQ_ERR_LIMIT);
    EXPECT_LE(c.records.size(), 5000u);
}

TEST(BadInput, ToleratedOddities)
{
    // Decimal commas, Mac line ends, a byte order mark, over-long values, trash after EOF, no EOF at all.
    const QByteArray comma =
        "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1,5\n20\n0\n11\n2,5\n21\n0\n0\nENDSEC\n0\nEOF\n";
    const QByteArray mac = QByteArray(comma).replace('\n', '\r');
    const QByteArray bom = "\xEF\xBB\xBF" + comma;
    const QByteArray longText = dxfEntities(G(0, "TEXT") + G(8, "0") + G(10, 0.0) + G(20, 0.0) + G(40, 1.0) +
                                            G(1, QByteArray(5000, 'x')) + line(0, 0, 1, 0));
    const QByteArray longMText = dxfEntities(G(0, "MTEXT") + G(8, "0") + G(10, 0.0) + G(20, 0.0) +
                                             G(40, 1.0) + G(1, QByteArray(3000, 'y')));
    const QByteArray trash = comma + "garbage\nafter\nthe end\n";
    // This one has neither a section nor an EOF, just the entity.
    const QByteArray noEof = G(0, "LINE") + G(8, "0") + G(10, 0.0) + G(20, 0.0) + G(11, 1.0) + G(21, 0.0);
    for (const QByteArray& content : {comma, mac, bom, trash}) {
        const auto recs = modelRecords(content);
        ASSERT_EQ(recs.size(), 1u);
        EXPECT_PT(recs[0].points[0], 1.5, 0);
    }
    const auto t = modelRecords(longText);
    // The short line after the long text must arrive too, which shows that the reader is still in
    // step with the code and value pairs.
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].text.size(), 1000) << "a value is cut to what the reader's lines hold";
    const auto mt = modelRecords(longMText);
    ASSERT_EQ(mt.size(), 1u);
    EXPECT_EQ(mt[0].text.size(), 3000) << "MTEXT goes on in further chunks instead";
    EXPECT_EQ(modelRecords(noEof).size(), 1u);
}

TEST(BadInput, ParsersAreLocaleFreeAndTolerant)
{
    EXPECT_DOUBLE_EQ(wqcad::DxfReader::toReal(" 1.25 "), 1.25);
    EXPECT_DOUBLE_EQ(wqcad::DxfReader::toReal("1,25"), 1.25);
    EXPECT_DOUBLE_EQ(wqcad::DxfReader::toReal("+3e2"), 300.0);
    EXPECT_DOUBLE_EQ(wqcad::DxfReader::toReal("junk"), 0.0);
    // An overflowing number is not turned into 0 or a large finite value, so a later finiteness
    // check can still catch it.
    EXPECT_FALSE(std::isfinite(wqcad::DxfReader::toReal("1e999")));
    EXPECT_EQ(wqcad::DxfReader::toInt("  42"), 42);
    EXPECT_EQ(wqcad::DxfReader::toInt("1.0"), 1);
    // 99999999999 is above 2147483647 and is clamped to it rather than wrapped.
    EXPECT_EQ(wqcad::DxfReader::toInt("99999999999"), INT32_MAX);
    EXPECT_EQ(wqcad::DxfReader::toHandle("1F"), 0x1Fu);
}

} // namespace

namespace {

// The progress callback is a plain function that receives only the percentage, so what it needs is
// kept in globals. openWhileCut sets them before each open.
QString g_shrinkPath;
int g_cutAtPercent = 0; // the file is cut at the first progress report at or above this
bool g_cut = false;

// Another program cuts the drawing short while it is being opened.
int32_t cutWhileOpening(int32_t percent)
{
    // g_cut takes the result of the resize: a failed cut is tried again at the next report, and
    // the tests check the flag to be sure that the file really shrank. Returning 0 lets the
    // opening go on.
    if (!g_cut && percent >= g_cutAtPercent) {
        g_cut = QFile::resize(g_shrinkPath, 100);
    }
    return 0;
}

int32_t openWhileCut(int cutAtPercent, bool onThreads)
{
    // Larger than one read and with many pairs, so both the reading and the parsing report progress.
    QByteArray entities;
    while (entities.size() < 3 * (1 << 20))
        entities += line(0, 0, entities.size(), 1);
    // The path stays in the global during the open because WQDXFOpen is given a pointer into its
    // UTF-16 data.
    g_shrinkPath = writeTempFile(QStringLiteral("shrinking.dxf"), dxfEntities(entities));
    g_cutAtPercent = cutAtPercent;
    g_cut = false;
    // Read and parsed serially, or both on every core.
    WQDXFSetParallelImport(onThreads ? 1 : -1);
    const int32_t h = WQDXFOpen(reinterpret_cast<const WQChar*>(g_shrinkPath.utf16()), cutWhileOpening);
    // The setting outlives this call, so it is put back to 0 before later tests run.
    WQDXFSetParallelImport(0);
    return h;
}

} // namespace

class ShrinkingFile : public ::testing::TestWithParam<bool>
{
};

TEST_P(ShrinkingFile, ThatShrinksWhileItIsReadIsTruncated)
{
    // A threshold of 0 cuts the file at the first report, while data is still to be read.
    const int32_t h = openWhileCut(0, GetParam());
    EXPECT_TRUE(g_cut);
    EXPECT_EQ(h, 0);
    const QString error = QString::fromUtf8(WQDXFLastError());
    EXPECT_TRUE(error.contains(QLatin1String("truncated or corrupt"))) << error.toStdString();
}

TEST_P(ShrinkingFile, CutWhileItIsParsedStillOpensWhole)
{
    // Once read, the drawing no longer depends on the file (a mapped file cut here killed the process).
    const int32_t h = openWhileCut(11, GetParam());
    EXPECT_TRUE(g_cut);
    // Only a positive handle is closed; the assertion leaves the test before WQDXFClose otherwise.
    ASSERT_GT(h, 0) << WQDXFLastError();
    WQDXFClose(h);
}

INSTANTIATE_TEST_SUITE_P(BadInput, ShrinkingFile, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "OnThreads" : "Serially";
                         });
