// End to end over real drawings: import through the CAD reader, align, compare and group,
// the way the compare workspace drives the core. A drawing against itself: no differences.
#include "TestDrawingFiles.h"
#include "compare/GDWGCompareOptions.h"
#include "compare/GDWGComparer.h"

#include "model/GCadModel.h"
#include "model/ICadEdo.h"
#include "model/ICadEdoIterator.h"
#include "results/GDifferItems.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <map>
#include <memory>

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
