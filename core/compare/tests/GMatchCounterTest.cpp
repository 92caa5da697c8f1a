#include "CompareTestDrawing.h"
#include "TestDrawingFiles.h"

#include "compare/GDWGCompareOptions.h"
#include "compare/GDWGComparer.h"
#include "compare/GMatchCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

GEdoMatcher under(const GDWGComparer& comparer, const TestMapping& map)
{
    GEdoMatcher tests = comparer.matcher();
    tests.offset = map.offset;
    tests.scale = map.scale;
    return tests;
}

// The entities of drawing 1 that find an equal one when the comparer's workers look them up in the whole of
// drawing 2 under tests.
int matchedInTheWholeDrawing(GDWGComparer& comparer, const GEdoMatcher& tests)
{
    int matched = 0;
    for (int kind = EdoLine; kind <= EdoHatch; ++kind)
        for (ICadEdo* e : comparer.getEdoList(kind, true))
            if (comparer.equalCandidate(e, true, comparer.getBoxTree(kind, false), tests))
                ++matched;
    return matched;
}

} // namespace

// Every kind of entity twice, drawing 2's second copy nudged by less than, just the tolerance and more: the
// count finds what the comparer's lookups in the whole of drawing 2 find, under the true transform and
// under no move.
TEST(GMatchCounter, CountsWhatTheComparersLookupsFind)
{
    for (const TestMapping& map : {TestMapping{1.0, Point2d(0, 0)}, TestMapping{2.5, Point2d(-300, 40)}}) {
        for (double nudge : {0.5, 1.0, 1.5}) {
            SCOPED_TRACE(testing::Message() << "scale " << map.scale << ", nudge " << nudge);
            TestDrawing d1;
            TestDrawing d2(map);
            addEveryKind(d1);
            addEveryKind(d2);
            d1.map.offset = Point2d(0, 1000);
            addEveryKind(d1);
            d2.map.offset = map(Point2d(nudge, 1000 + nudge));
            addEveryKind(d2);
            GDWGCompareOptions options;
            options.setDistTolerance(1.0);
            const HarlDiffer::Box2d whole;
            GDWGComparer comparer(&d1.model, &d2.model, nullptr, &options, &whole);
            const std::vector<GEdoMatcher> transforms{under(comparer, map), under(comparer, TestMapping{})};
            const std::vector<int> counts = GMatchCounter(comparer).count(transforms);
            ASSERT_EQ(counts.size(), 2u);
            EXPECT_EQ(counts[0], matchedInTheWholeDrawing(comparer, transforms[0]));
            EXPECT_EQ(counts[1], matchedInTheWholeDrawing(comparer, transforms[1]));
            EXPECT_GE(counts[0], 58); // at least the first copy
        }
    }
}

// The pair whose circles drawing 2 replaced by others 150 units to their left (tests/data/repro): under the
// move the circles give, 4 of drawing 1's 84 entities find their equal; unmoved, 52 do.
TEST(GMatchCounter, CountsTheReplacedCirclesPair)
{
    const QString repro = QStringLiteral(CONTRAVA_SOURCE_DIR "/tests/data/repro/align_circles_replaced.");
    const std::unique_ptr<GCadModel> model1 = importDrawing(repro + "1.dxf");
    const std::unique_ptr<GCadModel> model2 = importDrawing(repro + "2.dxf");
    ASSERT_TRUE(model1 && model2);
    GDWGComparer comparer(model1.get(), model2.get(), nullptr, nullptr, nullptr);
    const GMatchCounter counter(comparer);
    EXPECT_EQ(counter.sampleSize(), 84u);
    EXPECT_EQ(counter.count({under(comparer, TestMapping{1.0, Point2d(-150, 0)}), comparer.matcher()}),
              std::vector<int>({4, 52}));
}

// A drawing of more entities than the sample: 7 of every 10 lines moved by (5000, 0) in drawing 2. The counts
// are of a sample in which the moved and the unmoved lines have their shares of the whole, however the
// drawing's order repeats.
TEST(GMatchCounter, ASampleStandsForALargeDrawing)
{
    constexpr int kLines = 10 * static_cast<int>(GMatchCounter::kSampleSize);
    TestDrawing d1;
    TestDrawing d2;
    for (int i = 0; i < kLines; ++i) {
        const double x = 10.0 * (i % 200), y = 10.0 * (i / 200);
        d1.line(x, y, x + 5, y);
        if (i % 10 < 7)
            d2.line(x + 5000, y, x + 5005, y);
        else
            d2.line(x, y, x + 5, y);
    }
    GDWGComparer comparer(&d1.model, &d2.model, nullptr, nullptr, nullptr);
    const GMatchCounter counter(comparer);
    ASSERT_EQ(counter.sampleSize(), GMatchCounter::kSampleSize);
    const std::vector<int> counts =
        counter.count({under(comparer, TestMapping{1.0, Point2d(5000, 0)}), comparer.matcher()});
    const double size = static_cast<double>(counter.sampleSize());
    EXPECT_NEAR(counts[0] / size, 0.7, 0.03);
    EXPECT_NEAR(counts[1] / size, 0.3, 0.03);
    EXPECT_EQ(counts[0] + counts[1], counter.sampleSize());
}
