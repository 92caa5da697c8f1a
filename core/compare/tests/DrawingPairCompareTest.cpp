// End to end over real drawings: import through the CAD reader, align, compare and group,
// the way the compare workspace drives the core. A drawing against itself: no differences.
#include "DxfFixture.h"
#include "ModelEntities.h"
#include "TestDrawingFiles.h"
#include "compare/GDWGCompareOptions.h"
#include "compare/GDWGComparer.h"

#include "model/GCadModel.h"
#include "model/ICadEdo.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadLayer.h"
#include "model/ICadLayers.h"
#include "results/GDifferItems.h"
#include "results/IDifferItem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace HarlDiffer;

namespace {

std::map<int, int> statesOf(ICadModel* model)
{
    std::map<int, int> counts;
    std::unique_ptr<ICadEdoIterator> it(model->createIterator());
    while (it->moveNext())
        ++counts[it->current()->getState()];
    return counts;
}

struct CompareRun
{
    std::unique_ptr<GDifferItems> items;
    GDWGCompareOptions options;
    bool ok = false;
};

// Alignment first, then the comparison with the options it found.
CompareRun alignAndCompare(ICadModel* m1, ICadModel* m2)
{
    CompareRun run;
    {
        GDWGComparer aligner(m1, m2, nullptr, nullptr, nullptr);
        aligner.calcParams();
        run.options.setOffset(aligner.getOffset());
        run.options.setScale(aligner.getScale());
        run.options.setDistTolerance(aligner.getLineTolerance());
    }
    const Point2d offset = run.options.getOffset();
    run.items = std::make_unique<GDifferItems>(offset.x, offset.y, run.options.getScale());
    const Box2d whole;
    GDWGComparer comparer(m1, m2, run.items.get(), &run.options, &whole);
    QList<ICadEdo*> taken1, taken2;
    comparer.compare(taken1, taken2); // its result carries nothing
    run.ok = !comparer.isRefused() && !taken1.isEmpty() && !taken2.isEmpty();
    return run;
}

} // namespace

class SameDrawingCompare : public ::testing::TestWithParam<const char*>
{
};

// A drawing compared with a fresh import of itself has no differences at all.
TEST_P(SameDrawingCompare, GivesNoDifferences)
{
    const QString path = carriedDrawing(QString::fromUtf8(GetParam()));
    if (path.isEmpty())
        GTEST_SKIP() << GetParam() << " is neither in tests/data nor in the drawing corpus ("
                     << corpusDir().toStdString() << ")";
    auto m1 = importDrawing(path);
    auto m2 = importDrawing(path);
    ASSERT_TRUE(m1 && m2);
    ASSERT_GT(m1->getEdoCount(), 0);

    CompareRun run = alignAndCompare(m1.get(), m2.get());
    ASSERT_TRUE(run.ok);
    EXPECT_NEAR(run.options.getOffset().x, 0.0, 1e-9);
    EXPECT_NEAR(run.options.getOffset().y, 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(run.options.getScale(), 1.0);
    EXPECT_EQ(run.items->size(), 0);
    for (ICadModel* m : {static_cast<ICadModel*>(m1.get()), static_cast<ICadModel*>(m2.get())}) {
        const auto states = statesOf(m);
        for (const auto& [state, count] : states)
            EXPECT_TRUE(state == 0 || state == 1) << "state " << state << " on " << count << " entities";
        EXPECT_GT(states.count(1) ? states.at(1) : 0, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Drawings, SameDrawingCompare,
                         ::testing::Values("qcad_example01.dxf", "librecad_dim_sample.dxf",
                                           "ceco_architecture_tm53.dxf", "ezdxf_hatches_1.dxf",
                                           "ezdxf_text_oblique_rotate.dxf", "dxfvuer_electric_r12.dxf"));

// Infinite lines have no end of their own: a drawing saved scaled and shifted, construction lines and all,
// gives no differences (ends taken from each drawing's extents would differ with them).
TEST(ScaledCopyCompare, ConstructionLinesOfAScaledDrawingGiveNoDifferences)
{
    struct Move
    {
        double scale;
        Point2d offset;
    };
    auto drawing = [](const Move& m) {
        auto p = [&](double x, double y) {
            return Point2d(x * m.scale + m.offset.x, y * m.scale + m.offset.y);
        };
        auto seg = [&](double x1, double y1, double x2, double y2) {
            const Point2d a = p(x1, y1), b = p(x2, y2);
            return line(a.x, a.y, b.x, b.y);
        };
        auto infinite = [&](const char* type, double x, double y, double dx, double dy) {
            const Point2d a = p(x, y);
            return G(0, type) + G(8, "0") + G(10, a.x) + G(20, a.y) + G(30, 0.0) + G(11, dx) + G(21, dy) +
                   G(31, 0.0);
        };
        QByteArray rungs; // enough lines of different lengths for the alignment to find the scale
        for (int i = 0; i < 8; ++i)
            rungs += seg(10 + 10 * i, 5, 14 + 11 * i, 8 + 2 * i);
        return dxfEntities(rungs + seg(0, 0, 100, 0) + seg(100, 0, 100, 50) + seg(100, 50, 0, 50) +
                           seg(0, 50, 0, 0) + infinite("XLINE", 50, 25, 0.6, 0.8) +
                           infinite("RAY", 10, 40, 1.0, 0.0) + infinite("XLINE", 0, 0, 0.0, 1.0));
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path1 = dir.filePath(QStringLiteral("a.dxf"));
    const QString path2 = dir.filePath(QStringLiteral("b.dxf"));
    for (const Move& move : {Move{2.0, Point2d(1000.5, -250.25)}, Move{0.5, Point2d(-73.25, 41.5)}}) {
        SCOPED_TRACE("scaled by " + std::to_string(move.scale));
        for (const auto& [path, bytes] :
             {std::make_pair(path1, drawing(Move{1.0, Point2d()})), std::make_pair(path2, drawing(move))}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(bytes), bytes.size());
        }
        auto m1 = importDrawing(path1);
        auto m2 = importDrawing(path2);
        ASSERT_TRUE(m1 && m2);
        CompareRun run = alignAndCompare(m1.get(), m2.get());
        ASSERT_TRUE(run.ok);
        EXPECT_NEAR(run.options.getScale(), move.scale, 1e-9);
        EXPECT_NEAR(run.options.getOffset().x, move.offset.x, 1e-6 * (1.0 + std::abs(move.offset.x)));
        EXPECT_NEAR(run.options.getOffset().y, move.offset.y, 1e-6 * (1.0 + std::abs(move.offset.y)));
        EXPECT_EQ(run.items->size(), 0);
    }
}

namespace {

// The DXF of a drawing as (group code, value) lines, with its ENTITIES section rewritten: an entity
// is the run of lines from its "0" code to the next one.
class DxfLines
{
public:
    explicit DxfLines(const QByteArray& bytes)
    {
        for (QByteArray l : bytes.split('\n')) {
            if (l.endsWith('\r'))
                l.chop(1);
            m_lines.append(l);
        }
    }

    // Keeps the entities for which keep(type, handle) holds and appends added before the section's end.
    QByteArray withEntities(const std::function<bool(const QByteArray&, const QByteArray&)>& keep,
                            const QByteArray& added = {}) const
    {
        QByteArray out;
        bool inEntities = false;
        int i = 0;
        while (i + 1 < m_lines.size()) {
            const QByteArray code = m_lines[i].trimmed();
            const QByteArray value = m_lines[i + 1].trimmed();
            if (code == "2" && value == "ENTITIES")
                inEntities = true;
            if (!inEntities || code != "0") {
                out += m_lines[i] + '\n' + m_lines[i + 1] + '\n';
                i += 2;
                continue;
            }
            int end = i + 2;
            QByteArray handle;
            while (end + 1 < m_lines.size() && m_lines[end].trimmed() != "0") {
                if (m_lines[end].trimmed() == "5" && handle.isEmpty())
                    handle = m_lines[end + 1].trimmed();
                end += 2;
            }
            if (value == "ENDSEC") {
                inEntities = false;
                out += added;
            }
            if (value == "ENDSEC" || keep(value, handle))
                for (int k = i; k < end; ++k)
                    out += m_lines[k] + '\n';
            i = end;
        }
        return out;
    }

private:
    QList<QByteArray> m_lines;
};

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// An entity is known by its kind and its box, as one import of the same record gives them.
std::pair<int, std::vector<double>> identity(ICadEdo* e)
{
    const Box2d b = e->getBox();
    return {e->getType(), {b.minx, b.miny, b.maxx, b.maxy}};
}

} // namespace

// A revision of a real drawing that removes one linear dimension (4.10 below a wall) and adds one
// where there was none (6.55 below the next wall, its extension lines starting at the wall's ends, its
// dimension line crossing an unchanged projection line). Nothing in drawing 1 is a change of the added
// dimension: every entity of it is added, every entity of the removed one deleted, everything else the
// same, and each difference item holds the entities of one drawing only.
TEST(DimensionRevisionCompare, AddedAndRemovedDimensionsAreAddedAndDeletedWhole)
{
    const QString path = carriedDrawing(QStringLiteral("ceco_architecture_tm53.dxf"));
    ASSERT_FALSE(path.isEmpty());
    QFile source(path);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const DxfLines drawing(source.readAll());
    const QByteArray removedHandle = "CEE";
    const QByteArray added = G(0, "DIMENSION") + G(5, "FFF0") + G(100, "AcDbEntity") +
                             G(8, "ADDED_DIMENSION") + G(100, "AcDbDimension") + G(10, 28.608) +
                             G(20, 7.758) + G(30, 0.0) + G(11, 25.333) + G(21, 7.758) + G(31, 0.0) +
                             G(70, 32) + G(71, 5) + G(3, "Ceco.NET") + G(100, "AcDbAlignedDimension") +
                             G(13, 22.058) + G(23, 8.313) + G(33, 0.0) + G(14, 28.608) + G(24, 8.313) +
                             G(34, 0.0) + G(100, "AcDbRotatedDimension") + G(50, 0.0);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString revision = dir.filePath(QStringLiteral("revision.dxf"));
    const QString removedAlone = dir.filePath(QStringLiteral("removed.dxf"));
    ASSERT_TRUE(writeFile(
        revision, drawing.withEntities(
                      [&](const QByteArray&, const QByteArray& h) { return h != removedHandle; }, added)));
    ASSERT_TRUE(
        writeFile(removedAlone, drawing.withEntities([&](const QByteArray& type, const QByteArray& h) {
            return type == "DIMENSION" && h == removedHandle;
        })));

    auto m1 = importDrawing(path);
    auto m2 = importDrawing(revision);
    auto removed = importDrawing(removedAlone);
    ASSERT_TRUE(m1 && m2 && removed);
    std::multiset<std::pair<int, std::vector<double>>> removedEdos;
    for (ICadEdo* e : modelEntities(removed.get()))
        removedEdos.insert(identity(e));
    ASSERT_GE(removedEdos.size(), 7u);
    const ICadLayer* addedLayer = m2->getLayers()->findByName(QStringLiteral("ADDED_DIMENSION"));
    ASSERT_NE(addedLayer, nullptr);

    CompareRun run = alignAndCompare(m1.get(), m2.get());
    ASSERT_TRUE(run.ok);
    EXPECT_DOUBLE_EQ(run.options.getScale(), 1.0);

    std::set<ICadEdo*> dimension1, dimension2;
    for (ICadEdo* e : modelEntities(m1.get())) {
        const auto found = removedEdos.find(identity(e));
        if (found != removedEdos.end()) {
            removedEdos.erase(found);
            dimension1.insert(e);
        }
    }
    EXPECT_TRUE(removedEdos.empty()) << "drawing 1 lacks part of the removed dimension";
    for (ICadEdo* e : modelEntities(m2.get()))
        if (e->getLayer() == addedLayer->getId())
            dimension2.insert(e);
    ASSERT_GE(dimension2.size(), 5u);

    // Points and lines too short to compare are not compared (state 0) wherever they are.
    int deleted = 0;
    int addedCount = 0;
    for (ICadModel* m : {static_cast<ICadModel*>(m1.get()), static_cast<ICadModel*>(m2.get())}) {
        const bool first = m == m1.get();
        for (ICadEdo* e : modelEntities(m)) {
            const bool ofDimension = first ? dimension1.count(e) > 0 : dimension2.count(e) > 0;
            const int expected = !ofDimension ? EdoSame : first ? EdoDeleted : EdoAdded;
            const Box2d b = e->getBox();
            if (e->getState() != EdoNotCompared)
                EXPECT_EQ(e->getState(), expected)
                    << "drawing " << (first ? 1 : 2) << " entity " << e->getId() << " of type "
                    << e->getType() << " at (" << b.minx << ", " << b.miny << ")-(" << b.maxx << ", "
                    << b.maxy << ")";
            deleted += e->getState() == EdoDeleted;
            addedCount += e->getState() == EdoAdded;
        }
    }
    EXPECT_GE(deleted, 7);
    EXPECT_GE(addedCount, 5);

    // The items hold exactly the dimensions' compared entities, each item those of one drawing.
    std::set<ICadEdo*> inItems1, inItems2;
    run.items->forEach(nullptr, [&](IDifferItem* item) {
        EXPECT_TRUE(item->getEdo1Count() == 0 || item->getEdo2Count() == 0)
            << "an item holds " << item->getEdo1Count() << " entities of drawing 1 and "
            << item->getEdo2Count() << " of drawing 2";
        for (int i = 0; i < item->getEdo1Count(); ++i)
            inItems1.insert(item->getEdo1(i));
        for (int i = 0; i < item->getEdo2Count(); ++i)
            inItems2.insert(item->getEdo2(i));
        return true;
    });
    for (ICadEdo* e : inItems1)
        EXPECT_EQ(dimension1.count(e), 1u) << "drawing 1 entity " << e->getId() << " is in an item";
    for (ICadEdo* e : inItems2)
        EXPECT_EQ(dimension2.count(e), 1u) << "drawing 2 entity " << e->getId() << " is in an item";
    EXPECT_EQ(static_cast<int>(inItems1.size()), deleted);
    EXPECT_EQ(static_cast<int>(inItems2.size()), addedCount);
}

namespace {

// What a comparison found: its items and, per drawing, how many entities ended in each state.
struct CompareOutcome
{
    int items = 0;
    std::map<int, int> states1, states2;
    int entities1 = 0, entities2 = 0;
    bool operator==(const CompareOutcome& o) const
    {
        return items == o.items && states1 == o.states1 && states2 == o.states2 && entities1 == o.entities1 &&
               entities2 == o.entities2;
    }
};

CompareOutcome compareFiles(const QString& path1, const QString& path2)
{
    auto m1 = importDrawing(path1);
    auto m2 = importDrawing(path2);
    if (!m1 || !m2)
        return {};
    const CompareRun run = alignAndCompare(m1.get(), m2.get());
    if (!run.ok)
        return {};
    return {run.items->size(), statesOf(m1.get()), statesOf(m2.get()), m1->getEdoCount(), m2->getEdoCount()};
}

} // namespace

// Points and construction lines are the viewer's, not the comparison's: a pair given points, XLINEs and
// RAYs (different ones in either drawing, also inside a block) compares as it did without them.
TEST(MarksCompare, PointsAndConstructionLinesLeaveTheComparisonAsItWas)
{
    auto construction = [](const char* type, double x, double y, double dx, double dy) {
        return G(0, type) + G(8, "0") + G(10, x) + G(20, y) + G(30, 0.0) + G(11, dx) + G(21, dy) + G(31, 0.0);
    };
    auto point = [](double x, double y) {
        return G(0, "POINT") + G(8, "0") + G(10, x) + G(20, y) + G(30, 0.0);
    };
    auto drawing = [&](bool revised, bool marks) {
        QByteArray lines;
        for (int i = 0; i < 8; ++i)
            lines += line(10 + 10 * i, 5, 14 + 11 * i, 8 + 2 * i);
        lines += line(0, 0, 100, 0) + line(100, 0, 100, 50) + line(0, 50, 0, 0);
        lines += revised ? line(100, 50, 10, 60) : line(100, 50, 0, 50);
        DxfParts p;
        p.blocks = block("MARKS", point(1, 1) + construction("RAY", 0, 0, 1, 1));
        p.entities = lines;
        if (marks)
            p.entities += revised ? point(500, 500) + point(50, 25) + construction("XLINE", 0, 0, 0, 1) +
                                        insert("MARKS", -300, 40)
                                  : point(-20, -20) + construction("RAY", 20, 20, -1, 0.5) +
                                        construction("XLINE", 1e6, 1e6, 1, 0) + insert("MARKS", 50, 50);
        return dxf(p);
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString paths[2][2]; // [marks][revised]
    for (int marks = 0; marks < 2; ++marks)
        for (int revised = 0; revised < 2; ++revised) {
            paths[marks][revised] = dir.filePath(QStringLiteral("d%1%2.dxf").arg(marks).arg(revised));
            ASSERT_TRUE(writeFile(paths[marks][revised], drawing(revised, marks)));
        }
    const CompareOutcome plain = compareFiles(paths[0][0], paths[0][1]);
    ASSERT_GT(plain.items, 0) << "the revision differs";
    EXPECT_TRUE(compareFiles(paths[1][0], paths[1][1]) == plain);

    // The corpus pair whose dimensions carry points and which has an XLINE and a RAY, against itself
    // without its own (model space) ones.
    const QString a = corpusDrawing(QStringLiteral("dxf-pairs/netdxf_sample_dims.a.dxf"));
    const QString b = corpusDrawing(QStringLiteral("dxf-pairs/netdxf_sample_dims.b.dxf"));
    if (a.isEmpty() || b.isEmpty())
        GTEST_SKIP() << "the drawing corpus is absent (" << corpusDir().toStdString() << ")";
    QString bare[2];
    for (int k = 0; k < 2; ++k) {
        QFile source(k == 0 ? a : b);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        bare[k] = dir.filePath(QStringLiteral("bare%1.dxf").arg(k));
        ASSERT_TRUE(writeFile(
            bare[k], DxfLines(source.readAll()).withEntities([](const QByteArray& type, const QByteArray&) {
                return type != "POINT" && type != "XLINE" && type != "RAY";
            })));
    }
    EXPECT_TRUE(compareFiles(a, b) == compareFiles(bare[0], bare[1]));
}
