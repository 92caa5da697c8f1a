// The exact-match and sweep passes over real drawings: a drawing against itself, against a copy
// moved by scale 2 and offset (100, 50), and the revisions of the corpus pairs with any number
// of workers.
#include "ModelEntities.h"
#include "TestDrawingFiles.h"

#include "compare/GDWGCompareOptions.h"
#include "compare/GDWGComparer.h"
#include "compare/GEdoTransform.h"
#include "io/GDwgFileImporter.h"
#include "model/GCadModel.h"
#include "model/ICadEdo.h"
#include "model/ICadEdoIterator.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <cctype>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using HarlDiffer::Point2d;

namespace {

// Chooses which single pass runPass drives.
enum class CorpusPass
{
    Exact,
    Sweep
};

// A fresh comparer for every run: it starts every entity undecided.
std::vector<int> runPass(CorpusPass pass, GCadModel* m1, GCadModel* m2, double scale, const Point2d& offset,
                         int workers = 0)
{
    // The scale and offset tell the comparer how drawing 1 maps onto drawing 2. They must match
    // the way drawing 2 was made, since nothing here calculates an alignment.
    GDWGCompareOptions options;
    options.setScale(scale);
    options.setOffset(offset);
    GDWGComparer comparer(m1, m2, nullptr, &options, nullptr);
    comparer.setWorkerCount(workers);
    // The pass is called directly instead of through compare(), so the states read below are those
    // this pass leaves.
    if (pass == CorpusPass::Exact)
        comparer.exactMatchPass();
    else
        comparer.sweepPass();
    // The states are kept in the entities, so they are collected after the pass: those of m1
    // first, then those of m2. Two results can be compared position by position only when they
    // come from the same two models.
    std::vector<int> states;
    for (GCadModel* m : {m1, m2})
        for (ICadEdo* e : modelEntities(m))
            states.push_back(e->getState());
    return states;
}

// Base names below the corpus folder's dxf directory; the test adds the extension. They also
// become test names, so two entries must not differ only in punctuation.
const char* const kDrawings[] = {"cadquery_spline",
                                 "cadviewer_block-color_zh-layouts",
                                 "ceco_architecture_tm53",
                                 "dxfjson_A_000217_plan_section",
                                 "dxfvuer_electric_r12",
                                 "ezdxf_acad_table_simple",
                                 "ezdxf_clockwise_arcs_hatch",
                                 "ezdxf_dimension_in_nested_blocks",
                                 "ezdxf_edgeminer_1_polylines",
                                 "ezdxf_hatches_1",
                                 "ezdxf_houses_of_parliament_georef",
                                 "ezdxf_mtext_columns_R2018",
                                 "ezdxf_multi_insert_with_attribs",
                                 "ezdxf_text_oblique_rotate",
                                 "ezdxf_transform_hatch_pattern",
                                 "ezdxf_valid_lineweights",
                                 "ezdxf_viewport_frozen_layers",
                                 "gds_api-cw750-details",
                                 "libdxf_qcad-example_R12",
                                 "libdxf_qcad-example_R2000",
                                 "librecad_dim_sample",
                                 "librecad_door_d2",
                                 "libredwg_helix_2007",
                                 "libredwg_sample_2010",
                                 "openscad_multiple-layers",
                                 "qcad_bath_plan",
                                 "qcad_example00",
                                 "qcad_example01",
                                 "qcad_sink",
                                 "skymakerolof_arrayed-holes",
                                 "skymakerolof_polylines"};

// The parameter is a drawing's base name and whether its copy is moved.
class CorpusPasses : public ::testing::TestWithParam<std::tuple<const char*, bool>>
{
};

// Against itself, or against a copy moved by scale 2 and offset (100, 50): both passes find
// every compared entity's copy.
TEST_P(CorpusPasses, EveryComparedEntityFindsItsCopy)
{
    const auto [name, isMoved] = GetParam();
    const QString path =
        QDir(corpusDir()).filePath(QStringLiteral("dxf/%1.dxf").arg(QString::fromUtf8(name)));
    // An absent file skips the test, while a file that is there but cannot be imported fails it
    // below.
    if (!QFileInfo::exists(path))
        GTEST_SKIP() << "corpus drawing not present: " << path.toStdString();
    auto m1 = importDrawing(path);
    ASSERT_TRUE(m1) << path.toStdString();
    // Drawing 2 is a copy of every entity, moved or not (one import keeps the test quick).
    const double scale = isMoved ? 2.0 : 1.0;
    // When moved, the point (10, 20) of drawing 1 lies at (2 * 10 + 100, 2 * 20 + 50) = (120, 90)
    // in drawing 2.
    const Point2d offset = isMoved ? Point2d(100.0, 50.0) : Point2d();
    auto m2 = std::make_unique<GCadModel>();
    // The scale and offset applied here are the ones runPass receives, so a pass should find each
    // copy where this loop put it. An entity that cannot be cloned or transformed ends the test,
    // because drawing 2 would then lack a counterpart.
    for (ICadEdo* e : modelEntities(m1.get())) {
        ICadEdo* copy = e->clone();
        ASSERT_TRUE(copy && GEdoTransform::apply(copy, scale, offset));
        copy->setModel(m2.get());
        m2->addEdo(copy);
    }

    // Both passes run on the same two models. That works because each run's new comparer sets the
    // states back first, so the sweep does not inherit the exact pass's matches.
    for (CorpusPass pass : {CorpusPass::Exact, CorpusPass::Sweep}) {
        runPass(pass, m1.get(), m2.get(), scale, offset);
        // Counts the entities of types up to EdoHatch that are not EdoSame, so one left undecided
        // counts as well. The increment comes last in the condition: with 7 mismatches the first 5
        // are described one by one, and the check after the loop still reports 7.
        int bad = 0;
        for (GCadModel* m : {m1.get(), m2.get()})
            for (ICadEdo* e : modelEntities(m))
                if (e->getType() <= EdoHatch && e->getState() != EdoSame && ++bad <= 5)
                    ADD_FAILURE() << (pass == CorpusPass::Exact ? "exact" : "sweep") << ": entity "
                                  << e->getId() << " of type " << e->getType() << " ends in "
                                  << e->getState();
        EXPECT_EQ(bad, 0);
    }
}

// Combines 31 drawings with both values of the flag, which makes 62 tests.
INSTANTIATE_TEST_SUITE_P(Drawings, CorpusPasses,
                         ::testing::Combine(::testing::ValuesIn(kDrawings), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, bool>>& info) {
                             std::string name = std::get<0>(info.param);
                             // Test names may hold only letters, digits and underscores, so
                             // gds_api-cw750-details becomes gds_api_cw750_details_Moved or
                             // gds_api_cw750_details_Itself.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name + (std::get<1>(info.param) ? "_Moved" : "_Itself");
                         });

// The parameter is the base name that importCorpusPair turns into the two models of a pair.
class CorpusPairPasses : public ::testing::TestWithParam<const char*>
{
};

// The workers only look up; the decisions follow the drawings' order, whatever their number.
TEST_P(CorpusPairPasses, SameStatesForAnyWorkerCount)
{
    const QString base = QString::fromUtf8(GetParam());
    std::unique_ptr<GCadModel> m1, m2;
    // A false result skips the test; a true one with a missing model fails it on the next check.
    if (!importCorpusPair(base, m1, m2))
        GTEST_SKIP() << "corpus pair not present: " << base.toStdString();
    ASSERT_TRUE(m1 && m2);
    for (CorpusPass pass : {CorpusPass::Exact, CorpusPass::Sweep}) {
        // The run with one worker is the reference for those with 2 and 9. All three use the same
        // models, so equal vectors mean that each entity got the same state. This shows that the
        // result does not depend on the worker count, not that the states are the right ones.
        const std::vector<int> one = runPass(pass, m1.get(), m2.get(), 1.0, Point2d(), 1);
        EXPECT_EQ(runPass(pass, m1.get(), m2.get(), 1.0, Point2d(), 2), one);
        EXPECT_EQ(runPass(pass, m1.get(), m2.get(), 1.0, Point2d(), 9), one);
        // Checking the reference run is enough for the range, as the other two are expected to
        // equal it.
        for (int s : one)
            EXPECT_TRUE(s >= EdoNotCompared && s <= EdoDeleted) << s;
    }
}

// These pairs are compared in place, with scale 1 and no offset, so unmatched entities are
// allowed; the test asks only for stable states within the range.
INSTANTIATE_TEST_SUITE_P(Pairs, CorpusPairPasses,
                         ::testing::Values("ezdxf_image_viewports", "ezdxf_text_alignments",
                                           "netdxf_sample_binary_leader", "netdxf_sample_dims",
                                           "qcad_flange_lines", "qcad_rendering_spline",
                                           "skymakerolof_issue29_r12", "qcad_window900_explode"));

} // namespace
