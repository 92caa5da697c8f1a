/*
 * Compares small drawings, written as DXF and read back into databases, and checks the states and
 * colours their entities end with. The states expected are 1 for same (grey), 2 for added (green),
 * 3 for deleted (yellow), 4 for changed (red) and 0 for an entity that takes no part (grey). They
 * are read from the databases' entities after compare(), which therefore has to run first, while
 * entityEqual is also called without it. Two tests read corpus drawings instead and are skipped
 * when the corpus is absent.
 */
#include "DxfFixture.h"

#include "CorpusData.h"
#include "compare/CompareModel.h"
#include "compare/TCADComparer.h"
#include "compare/TCADEntityCache.h"

#include "OdDbDimension.h"
#include "OdDbHostAppServices.h"
#include "OdDbLine.h"
#include "OdDbMText.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

using namespace caddb;

namespace {

// Expected from color(), the colour after a comparison. The colour from the file is still given by
// ownColor().
constexpr uint32_t kRgbGrey = 0x424242, kRgbGreen = 0x00FF00, kRgbYellow = 0xFFFF00, kRgbRed = 0xFF0000;

OdDbDatabasePtr read(const QString& path)
{
    return OdDbHostAppServices().readFile(OdString(path.toStdWString()));
}

// Walks model space only, so entities inside block definitions are not listed. The tests index the
// result in the order in which they wrote the entities.
std::vector<OdDbEntityPtr> entities(const OdDbDatabasePtr& db)
{
    std::vector<OdDbEntityPtr> out;
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step())
        out.push_back(it->entity());
    return out;
}

QByteArray circle(double x, double y, double r)
{
    return G(0, "CIRCLE") + G(8, "0") + G(10, x) + G(20, y) + G(30, 0.0) + G(40, r);
}

QByteArray text(double x, double y, const char* s)
{
    return G(0, "TEXT") + G(8, "0") + G(10, x) + G(20, y) + G(30, 0.0) + G(40, 1.0) + G(1, s);
}

// Two drawings written from their entities and read back.
struct Pair
{
    // Declared before the databases so that it is destroyed after them: the files outlive both
    // drawings.
    QTemporaryDir dir;
    OdDbDatabasePtr db1, db2;
    Pair(const QByteArray& first, const QByteArray& second, const QByteArray& blocks = {})
    {
        // Both drawings get the same blocks, so only their entities can differ.
        db1 = read(write("1.dxf", first, blocks));
        db2 = read(write("2.dxf", second, blocks));
    }
    QString write(const QString& name, const QByteArray& ents, const QByteArray& blocks)
    {
        DxfParts p;
        p.entities = ents;
        p.blocks = blocks;
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        // The file is closed, and its buffer flushed, when f goes out of scope on return. The
        // constructor calls read() only after that.
        f.write(dxf(p));
        return f.fileName();
    }
    bool compare()
    {
        // The comparer is gone when this returns, yet the results stay readable through the static
        // entityState.
        TCADComparer comparer(db1, db2);
        return comparer.compare();
    }
};

} // namespace

TEST(TCADComparer, MovedLineIsChangedAndRed)
{
    // The shift of 0.01 is about ten times kEpsilon: too far to be the same, near enough to be one
    // changed line instead of a deleted and an added one.
    Pair pair(line(0, 0, 10, 0), line(0, 0.01, 10, 0.01));
    ASSERT_TRUE(pair.compare());
    const OdDbEntityPtr a = entities(pair.db1)[0], b = entities(pair.db2)[0];
    EXPECT_EQ(TCADComparer::entityState(a.get()), 4);
    EXPECT_EQ(TCADComparer::entityState(b.get()), 4);
    EXPECT_EQ(a->color().rgb(), kRgbRed);
    EXPECT_EQ(b->color().rgb(), kRgbRed);
}

// Points are shown, not compared: whatever points either drawing has, they stay grey in state 0 and the lines
// beside them compare as they would alone.
TEST(TCADComparer, PointsAreNotCompared)
{
    const auto point = [](double x, double y) {
        return G(0, "POINT") + G(8, "0") + G(10, x) + G(20, y) + G(30, 0.0);
    };
    // The point at (3, 3) has a neighbour half a unit away in the second drawing and (50, 50) has
    // none near it, so both a close and a missing counterpart are covered.
    Pair pair(line(0, 0, 10, 0) + point(3, 3), line(0, 0, 10, 0) + point(50, 50) + point(3, 3.5));
    ASSERT_TRUE(pair.compare());
    const auto first = entities(pair.db1), second = entities(pair.db2);
    // The counts guard the indexing below and show that points are still listed as entities.
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(TCADComparer::entityState(first[0].get()), 1);
    EXPECT_EQ(TCADComparer::entityState(second[0].get()), 1);
    for (const OdDbEntityPtr& p : {first[1], second[1], second[2]}) {
        EXPECT_EQ(TCADComparer::entityState(p.get()), 0);
        EXPECT_EQ(p->color().rgb(), kRgbGrey);
    }
}

// Candidates that are the same as entities of their own drawing make no change: a line added from an
// unchanged line's end is added, one removed from over part of an unchanged line deleted.
TEST(TCADComparer, CandidatesThatAreTheSameElsewhereMakeNoChange)
{
    const QByteArray outline = line(0, 0, 20, 0);
    // The removed line lies on the outline from x = 5 to 8. The added one starts half a unit above
    // the outline's end at (20, 0). Neither may turn the outline, or itself, into a changed
    // entity.
    Pair pair(outline + line(5, 0, 8, 0), outline + line(20, 0.5, 20, 8));
    ASSERT_TRUE(pair.compare());
    const auto first = entities(pair.db1), second = entities(pair.db2);
    EXPECT_EQ(TCADComparer::entityState(first[0].get()), 1);
    EXPECT_EQ(TCADComparer::entityState(second[0].get()), 1);
    EXPECT_EQ(TCADComparer::entityState(first[1].get()), 3);
    EXPECT_EQ(TCADComparer::entityState(second[1].get()), 2);
    EXPECT_EQ(first[1]->color().rgb(), kRgbYellow);
    EXPECT_EQ(second[1]->color().rgb(), kRgbGreen);
}

TEST(TCADComparer, CircleRadiusDiffersBeforeTheCurveTest)
{
    // The radii differ by 0.002, just under twice kEpsilon, while the centres agree. The result 1
    // means comparable but different, unlike the -1 that changed text gives.
    Pair pair(circle(5, 5, 2.0), circle(5, 5, 2.002));
    EXPECT_EQ(TCADComparer::entityEqual(entities(pair.db1)[0].get(), entities(pair.db2)[0].get()), 1);
    ASSERT_TRUE(pair.compare());
    EXPECT_EQ(TCADComparer::entityState(entities(pair.db1)[0].get()), 4);
}

TEST(TCADComparer, ChangedTextIsNotComparable)
{
    struct Case
    {
        // The x at which the second drawing's text is placed; the first one's stays at 0.
        double x2;
        int state1, state2;
    };
    // Overlapping boxes: both changed; far apart: deleted and added.
    for (const Case& c : {Case{0.0, 4, 4}, Case{500.0, 3, 2}}) {
        Pair pair(text(0, 0, "DOOR"), text(c.x2, 0, "WINDOW"));
        // The result is -1 at either distance: it depends on the texts, and only the states below
        // depend on the position.
        EXPECT_EQ(TCADComparer::entityEqual(entities(pair.db1)[0].get(), entities(pair.db2)[0].get()), -1);
        ASSERT_TRUE(pair.compare());
        EXPECT_EQ(TCADComparer::entityState(entities(pair.db1)[0].get()), c.state1) << c.x2;
        EXPECT_EQ(TCADComparer::entityState(entities(pair.db2)[0].get()), c.state2) << c.x2;
        // Changed entities are red in both drawings; otherwise the first drawing shows yellow and
        // the second green.
        EXPECT_EQ(entities(pair.db1)[0]->color().rgb(), c.state1 == 4 ? kRgbRed : kRgbYellow);
        EXPECT_EQ(entities(pair.db2)[0]->color().rgb(), c.state2 == 4 ? kRgbRed : kRgbGreen);
    }
}

TEST(TCADComparer, BlockReferenceNeverMatches)
{
    const QByteArray blocks = block("B", line(0, 0, 1, 1));
    // The inserts are identical in both drawings and still end as changed. The equal line, well
    // away from them, shows that this does not spread to other entities.
    Pair pair(insert("B", 3, 3) + line(20, 20, 30, 20), insert("B", 3, 3) + line(20, 20, 30, 20), blocks);
    ASSERT_TRUE(pair.compare());
    EXPECT_EQ(TCADComparer::entityState(entities(pair.db1)[0].get()), 4);
    EXPECT_EQ(TCADComparer::entityState(entities(pair.db2)[0].get()), 4);
    EXPECT_EQ(TCADComparer::entityState(entities(pair.db1)[1].get()), 1);
    EXPECT_EQ(entities(pair.db1)[1]->color().rgb(), kRgbGrey);
}

TEST(TCADComparer, ProgressComesTotalPlusOneTimes)
{
    QByteArray ents;
    for (int i = 0; i < 450; ++i)
        ents += line(i * 20.0, 0, i * 20.0 + 5, 0);
    Pair pair(ents, ents + circle(-50, -50, 3));
    TCADComparer comparer(pair.db1, pair.db2);
    // Atomic because a direct connection runs the lambda in whichever thread emits the signal. The
    // -1 start values make the checks fail if no call ever comes.
    std::atomic<int> calls{0}, lastTotal{-1}, first{-1};
    // The connection is direct because the test runs no event loop: queued calls would not arrive
    // before the checks.
    QObject::connect(
        &comparer, &TCADComparer::progress, &comparer,
        [&](int done, int total) {
            if (calls.fetch_add(1) == 0)
                first = done;
            lastTotal = total;
        },
        Qt::DirectConnection);
    ASSERT_TRUE(comparer.compare());
    // The total counts the entities of both drawings, 450 + 451 = 901. One more call, the first
    // with done = 0, makes 902.
    EXPECT_EQ(lastTotal.load(), 901);
    EXPECT_EQ(first.load(), 0);
    EXPECT_EQ(calls.load(), 902);
}

TEST(TCADComparer, FailingModelSpaceReturnsFalse)
{
    Pair pair(line(0, 0, 1, 0), line(0, 0, 1, 0));
    OdDbBlockTableRecordPtr ms = pair.db2->getModelSpaceId().safeOpenObject();
    // Erased only after both drawings were read, so the failure arises in compare() and not in
    // loading.
    ms->erase();
    TCADComparer comparer(pair.db1, pair.db2);
    EXPECT_FALSE(comparer.compare());
    EXPECT_FALSE(comparer.errorString().isEmpty());
}

TEST(TCADComparer, DestroyedDatabaseDropsItsRecords)
{
    // Held by pointer so that the test can destroy both databases before its last check.
    auto pair = std::make_unique<Pair>(line(0, 0, 1, 0), line(0, 0, 1, 0));
    ASSERT_TRUE(pair->compare());
    // Kept only as a key for the cache; the test does not dereference it after the reset.
    const OdDbDatabase* gone = pair->db1.get();
    // Without this check the last one would also pass if nothing had ever been cached.
    ASSERT_TRUE(TCADEntityCache::instance().holds(gone));
    pair.reset();
    EXPECT_FALSE(TCADEntityCache::instance().holds(gone));
}

TEST(TCADComparer, TwoOpensOfOneDrawingAreAllSameAndGrey)
{
    if (!corpusPresent())
        GTEST_SKIP() << corpusAbsentMessage();
    const QString path = corpusDir() + "/dxf/ceco_architecture_tm53.dxf";
    // Two separate databases from one file, so entities are matched by content and not by
    // identity.
    OdDbDatabasePtr db1 = read(path), db2 = read(path);
    TCADComparer comparer(db1, db2);
    ASSERT_TRUE(comparer.compare());
    int same = 0, ownColoured = 0;
    for (const OdDbDatabasePtr& db : {db1, db2})
        for (const OdDbEntityPtr& e : entities(db)) {
            // Entities without an extent take no part: they must be grey, and they are left out of
            // the counts.
            if (TCADComparer::entityBox(e.get()).IsNull()) {
                EXPECT_EQ(e->color().rgb(), kRgbGrey);
                continue;
            }
            // Block references and dimensions are never equal: over their twins they end changed.
            const bool neverEqual =
                CompareModel::kindOf(e.get()) == CompareModel::Other && !OdDbMText::cast(e.get());
            EXPECT_EQ(TCADComparer::entityState(e.get()), neverEqual ? 4 : 1) << e->isA()->name();
            EXPECT_EQ(e->color().rgb(), neverEqual ? kRgbRed : kRgbGrey) << e->isA()->name();
            same += !neverEqual;
            // Counts entities whose own colour is not grey, to show that the comparison's grey
            // does not overwrite it.
            ownColoured += e->ownColor().rgb() != kRgbGrey;
        }
    // Keeps the test from passing on a drawing that yielded few or no entities.
    EXPECT_GT(same, 1000);
    EXPECT_GT(ownColoured, same / 2); // the file's colours are still there
}

TEST(TCADComparer, FlangePairRemovedLinesAreMarkedTheRestGrey)
{
    if (!corpusPresent())
        GTEST_SKIP() << corpusAbsentMessage();
    const QString base = corpusDir() + "/dxf-pairs/qcad_flange_lines.";
    OdDbDatabasePtr db1 = read(base + "a.dxf"), db2 = read(base + "b.dxf");
    TCADComparer comparer(db1, db2);
    ASSERT_TRUE(comparer.compare());
    // A line of the first drawing that no line of the second repeats was removed.
    const auto lines2 = entities(db2);
    int removed = 0, removedMarked = 0, grey = 0, all = 0;
    for (const OdDbEntityPtr& e : entities(db1)) {
        ++all;
        grey += e->color().rgb() == kRgbGrey;
        if (e->isA() != OdDbLine::desc())
            continue;
        // Twins are searched for by brute force with entityEqual, independently of the states that
        // compare() set. The class check comes first, so only lines are compared with lines.
        bool twin = false;
        for (const OdDbEntityPtr& c : lines2)
            twin = twin || (c->isA() == e->isA() && TCADComparer::entityEqual(e.get(), c.get()) == 0);
        if (!twin) {
            ++removed;
            // Deleted (yellow), or changed (red) where lines that stay touch it.
            const uint32_t c = e->color().rgb();
            // Colour and state have to agree: yellow with 4 or red with 3 is not counted and fails
            // the test.
            removedMarked += (c == kRgbYellow && TCADComparer::entityState(e.get()) == 3) ||
                             (c == kRgbRed && TCADComparer::entityState(e.get()) == 4);
        }
    }
    EXPECT_GT(removed, 0);
    EXPECT_EQ(removedMarked, removed);
    // Integer arithmetic: with 10 entities the limit is 30 / 4 = 7, so at least 8 must be grey.
    EXPECT_GT(grey, all * 3 / 4);
}

// An arc-length and a jogged radius dimension are entities of the comparison as DIMENSIONs are: left out of
// the second drawing, both are deleted and yellow.
TEST(TCADComparer, ArcLengthAndJoggedRadiusDimensionsAreCompared)
{
    const DxfParts dims = newerDimensions();
    // The dimensions come first, so they are entities 0 and 1 and the shared line is entity 2.
    Pair pair(dims.entities + line(0, -20, 10, -20), line(0, -20, 10, -20), dims.blocks);
    ASSERT_TRUE(pair.compare());
    const auto first = entities(pair.db1);
    ASSERT_EQ(first.size(), 3u);
    for (size_t i : {0u, 1u}) {
        EXPECT_TRUE(OdDbDimension::cast(first[i].get())) << i;
        EXPECT_EQ(TCADComparer::entityState(first[i].get()), 3) << i;
        EXPECT_EQ(first[i]->color().rgb(), kRgbYellow) << i;
    }
    EXPECT_EQ(TCADComparer::entityState(first[2].get()), 1);
}
