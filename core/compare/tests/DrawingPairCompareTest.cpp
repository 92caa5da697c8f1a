// End to end over real drawings: import through the CAD reader, align, compare and group,
// the way the compare workspace drives the core. A drawing against itself: no differences.
#include "DxfFixture.h"
#include "TestDrawingFiles.h"
#include "compare/GDWGCompareOptions.h"
#include "compare/GDWGComparer.h"

#include "model/GCadModel.h"
#include "model/ICadEdo.h"
#include "model/ICadEdoIterator.h"
#include "results/GDifferItems.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>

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
