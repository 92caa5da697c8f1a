// End to end over real drawings: import through the CAD reader, align, compare and group,
// the way the compare workspace drives the core.
#include "CorpusModel.h"

#include "compare/GDWGCompareOptions.h"
#include "compare/GDWGComparer.h"
#include "io/GDwgFileImporter.h"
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
    const QString path = corpusPath(QString::fromUtf8(GetParam()));
    ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    auto m1 = importCorpusModel(path);
    auto m2 = importCorpusModel(path);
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
                         ::testing::Values("dxf/qcad_example01.dxf", "dxf/librecad_dim_sample.dxf",
                                           "dxf/ceco_architecture_tm53.dxf", "dxf/ezdxf_hatches_1.dxf",
                                           "dxf/ezdxf_text_oblique_rotate.dxf"));

class DrawingPairCompare : public ::testing::TestWithParam<const char*>
{
};

// Two revisions of one drawing: the comparison finds differences on both sides, and every
// compared entity ends in a defined state.
TEST_P(DrawingPairCompare, FindsTheRevisionsDifferences)
{
    const QString base = QString::fromUtf8(GetParam());
    auto m1 = importCorpusModel(corpusPath(QStringLiteral("dxf-pairs/%1.a.dxf").arg(base)));
    auto m2 = importCorpusModel(corpusPath(QStringLiteral("dxf-pairs/%1.b.dxf").arg(base)));
    ASSERT_TRUE(m1 && m2);

    CompareRun run = alignAndCompare(m1.get(), m2.get());
    ASSERT_TRUE(run.ok);
    EXPECT_GT(run.items->size(), 0);
    const auto states1 = statesOf(m1.get());
    const auto states2 = statesOf(m2.get());
    for (const auto* states : {&states1, &states2})
        for (const auto& [state, count] : *states)
            EXPECT_TRUE(state >= 0 && state <= 4) << state;
    // Something is unchanged, and something is not.
    EXPECT_GT(states1.count(1) ? states1.at(1) : 0, 0);
    const int changed = (states1.count(3) ? states1.at(3) : 0) + (states1.count(4) ? states1.at(4) : 0) +
                        (states2.count(2) ? states2.at(2) : 0) + (states2.count(4) ? states2.at(4) : 0);
    EXPECT_GT(changed, 0);
}

INSTANTIATE_TEST_SUITE_P(Pairs, DrawingPairCompare,
                         ::testing::Values("qcad_flange_lines", "netdxf_sample_dims", "ezdxf_text_alignments",
                                           "qcad_rendering_spline"));
