// The exact-match pass over the corpus pairs ends every entity in the state that the pass gave when
// every lookup went through the match trees: the fingerprints below were taken from that version.
// A pair is compared as it lies and with drawing 2 moved by scale 2 and an offset that rounds, so
// that the mapped boxes differ from the stored ones in their last bits; a generated pair crowds
// its boxes around the band edges, where the trees' one-path lookups miss.
#include "CompareTestDrawing.h"
#include "ModelEntities.h"
#include "TestDrawingFiles.h"

#include "compare/GDWGCompareOptions.h"
#include "compare/GDWGComparer.h"
#include "compare/GEdoTransform.h"
#include "model/GCadModel.h"
#include "model/ICadEdo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

using HarlDiffer::Point2d;

namespace {

// The states of both drawings in their order: how many end in each state, and an FNV-1a hash of the
// whole sequence (which entity ended how).
std::string fingerprint(GCadModel* m1, GCadModel* m2)
{
    std::array<int, 5> counts{};
    std::uint64_t hash = 14695981039346656037ull;
    for (GCadModel* m : {m1, m2}) {
        for (ICadEdo* e : modelEntities(m)) {
            const int state = e->getState();
            if (state >= 0 && state < 5)
                ++counts[static_cast<size_t>(state)];
            hash = (hash ^ static_cast<std::uint64_t>(state + 1)) * 1099511628211ull;
        }
        hash = (hash ^ 0xffu) * 1099511628211ull;
    }
    char text[96];
    std::snprintf(text, sizeof text, "%d/%d/%d/%d/%d %016llx", counts[0], counts[1], counts[2], counts[3],
                  counts[4], static_cast<unsigned long long>(hash));
    return text;
}

struct StoredStates
{
    const char* pair;
    bool moved;
    const char* states; // fingerprint: counts of states 0..4, hash
};

const StoredStates kStored[] = {
    {"ezdxf_image_viewports", false, "0/44/16/784/0 ba07a816569639cf"},
    {"ezdxf_image_viewports", true, "0/44/16/784/0 ba07a816569639cf"},
    {"ezdxf_text_alignments", false, "0/70/23/15/0 e04e7458854f6358"},
    {"ezdxf_text_alignments", true, "0/70/23/15/0 e04e7458854f6358"},
    {"netdxf_sample_binary_leader", false, "0/694/12/0/0 79186f295dbb3091"},
    {"netdxf_sample_binary_leader", true, "0/694/12/0/0 79186f295dbb3091"},
    {"netdxf_sample_dims", false, "0/106/363/306/0 9150ddf491c6777e"},
    {"netdxf_sample_dims", true, "0/106/363/306/0 9150ddf491c6777e"},
    {"qcad_flange_lines", false, "0/858/0/11/0 8b243158b3d2e04f"},
    {"qcad_flange_lines", true, "0/858/0/11/0 8b243158b3d2e04f"},
    {"qcad_rendering_spline", false, "0/920/36/0/0 3b78c89389ec0ea7"},
    {"qcad_rendering_spline", true, "0/920/36/0/0 3b78c89389ec0ea7"},
    {"skymakerolof_issue29_r12", false, "0/0/344/74/0 d9d379a03573ed5b"},
    {"skymakerolof_issue29_r12", true, "0/0/344/74/0 d9d379a03573ed5b"},
    {"qcad_window900_explode", false, "0/34/0/0/0 734fa89ecb98d5c1"},
    {"qcad_window900_explode", true, "0/34/0/0/0 734fa89ecb98d5c1"},
};

class ExactPassStates : public ::testing::TestWithParam<StoredStates>
{
};

TEST_P(ExactPassStates, SameStatesAsTheTreeLookups)
{
    const StoredStates& stored = GetParam();
    const QString base = QString::fromUtf8(stored.pair);
    std::unique_ptr<GCadModel> m1, m2;
    if (!importCorpusPair(base, m1, m2))
        GTEST_SKIP() << "corpus pair not present: " << base.toStdString();
    ASSERT_TRUE(m1 && m2);
    const double scale = stored.moved ? 2.0 : 1.0;
    const Point2d offset = stored.moved ? Point2d(100.3, -50.7) : Point2d();
    if (stored.moved) {
        for (ICadEdo* e : modelEntities(m2.get()))
            ASSERT_TRUE(GEdoTransform::apply(e, scale, offset));
    }

    GDWGCompareOptions options;
    options.setScale(scale);
    options.setOffset(offset);
    GDWGComparer comparer(m1.get(), m2.get(), nullptr, &options, nullptr);
    comparer.exactMatchPass();
    EXPECT_EQ(fingerprint(m1.get(), m2.get()), stored.states);
}

INSTANTIATE_TEST_SUITE_P(Pairs, ExactPassStates, ::testing::ValuesIn(kStored),
                         [](const ::testing::TestParamInfo<StoredStates>& info) {
                             std::string name = info.param.pair;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name + (info.param.moved ? "_Moved" : "_AsTheyLie");
                         });

// Lines on a coarse grid whose ends lie within one and a half band widths of the grid points, one
// in seven exactly on them: many boxes of each drawing equal several of the other's, some only
// across an ancestor's band edge. The drawings share the grid and differ in the jitter.
void addCrowdedLines(TestDrawing& d, std::uint32_t jitterSeed)
{
    std::mt19937 grid(5);
    std::mt19937 jitter(jitterSeed);
    // Whole steps of a millionth, so that the drawing is the same with any standard library.
    const auto off = [&jitter]() { return (static_cast<int>(jitter() % 3001) - 1500) * 1e-6; };
    for (int i = 0; i < 9000; ++i) {
        const double x = static_cast<double>(grid() % 30);
        const double y = static_cast<double>(grid() % 30);
        const double length = 1.0 + static_cast<double>(grid() % 3);
        if (i % 7 == 0)
            d.line(x, y, x + length, y + 1.0);
        else
            d.line(x + off(), y + off(), x + length + off(), y + 1.0 + off());
    }
}

// Enough lines that the lookups run on several workers, which then share the trees they fill.
TEST(ExactPassStates, CrowdedBandEdgesAsTheTreeLookups)
{
    TestDrawing d1;
    TestDrawing d2;
    addCrowdedLines(d1, 1);
    addCrowdedLines(d2, 2);
    GDWGCompareOptions options;
    for (int workers : {1, 9}) {
        GDWGComparer comparer(&d1.model, &d2.model, nullptr, &options, nullptr);
        comparer.setWorkerCount(workers);
        comparer.exactMatchPass();
        EXPECT_EQ(fingerprint(&d1.model, &d2.model), "0/6782/5609/5609/0 e28a2a77bb0120b0") << workers;
    }
}

} // namespace
