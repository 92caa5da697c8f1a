#include "CompareTestDrawing.h"
#include "TestDrawingFiles.h"

#include "compare/GDWGComparer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

namespace {

struct Aligned
{
    Point2d offset;
    double scale;
};

Aligned align(TestDrawing& d1, TestDrawing& d2)
{
    GDWGComparer comparer(&d1.model, &d2.model, nullptr, nullptr, nullptr);
    comparer.calcParams();
    return {comparer.getOffset(), comparer.getScale()};
}

void expectTransform(const Aligned& a, double scale, Point2d offset)
{
    EXPECT_NEAR(a.scale, scale, 1e-9);
    EXPECT_NEAR(a.offset.x, offset.x, 1e-9);
    EXPECT_NEAR(a.offset.y, offset.y, 1e-9);
}

// Lines of distinct lengths and directions spread over 1000 x 1000, so that only the
// true transform maps many of them onto each other.
void addLines(TestDrawing& d, int count, int from = 0)
{
    for (int i = from; i < from + count; ++i) {
        const double a = 0.1 + 0.05 * i;
        const double len = 30.0 + 3.0 * i;
        const double x = 37.0 * i;
        const double y = 1000.0 - 29.0 * i;
        d.line(x, y, x + len * std::cos(a), y + len * std::sin(a));
    }
}

} // namespace

TEST(GDWGAlignment, ShiftedCirclesGiveTheOffset)
{
    TestDrawing d1;
    TestDrawing d2(TestMapping{1.0, Point2d(100, 50)});
    for (TestDrawing* d : {&d1, &d2})
        for (int i = 0; i < 6; ++i)
            d->circle(100.0 * i, 1000.0 - 50.0 * i, 3.0 + i);
    expectTransform(align(d1, d2), 1.0, Point2d(100, 50));
}

TEST(GDWGAlignment, ScaledCirclesGiveTheScale)
{
    TestDrawing d1;
    TestDrawing d2(TestMapping{2.0, Point2d(0, 0)});
    for (TestDrawing* d : {&d1, &d2})
        for (int i = 0; i < 6; ++i)
            d->circle(100.0 * i, 1000.0 - 50.0 * i, 3.0 + i);
    expectTransform(align(d1, d2), 2.0, Point2d(0, 0));
}

TEST(GDWGAlignment, FirstCorrespondingPairWinsWhenTheFirstCirclesDiffer)
{
    // Drawing 2 lacks drawing 1's left-most circle and has an extra one: the pair of first
    // circles does not correspond, a later pair does.
    TestDrawing d1;
    TestDrawing d2(TestMapping{1.0, Point2d(-20, 30)});
    d1.circle(-500, 0, 9);
    d2.circle(-700, 0, 2);
    for (TestDrawing* d : {&d1, &d2})
        for (int i = 0; i < 8; ++i)
            d->circle(100.0 * i, 1000.0 - 50.0 * i, 3.0 + i);
    expectTransform(align(d1, d2), 1.0, Point2d(-20, 30));
}

TEST(GDWGAlignment, FiveCirclesNeverDecideTheLinesDo)
{
    TestDrawing d1;
    TestDrawing d2(TestMapping{1.0, Point2d(100, 50)});
    for (TestDrawing* d : {&d1, &d2}) {
        for (int i = 0; i < 5; ++i)
            d->circle(100.0 * i, 0, 4);
        addLines(*d, 10);
    }
    expectTransform(align(d1, d2), 1.0, Point2d(100, 50));
}

TEST(GDWGAlignment, PartialLineMatchesGoToTheVote)
{
    // 4 of drawing 1's 10 lines are in drawing 2, shifted: 40 percent, more than 0.1.
    TestDrawing d1;
    TestDrawing d2(TestMapping{1.0, Point2d(100, 50)});
    addLines(d1, 10);
    addLines(d2, 4);
    addLines(d2, 6, 40); // other lengths and directions
    expectTransform(align(d1, d2), 1.0, Point2d(100, 50));

    // 1 of 20: 5 percent is too little; the transform stays as it was.
    TestDrawing e1;
    TestDrawing e2(TestMapping{1.0, Point2d(100, 50)});
    addLines(e1, 20);
    addLines(e2, 1);
    expectTransform(align(e1, e2), 1.0, Point2d(0, 0));
}

// Six circles moved by (-150, 0) beside texts that stay where they are: the move that the circles give is
// taken only when it matches more of drawing 1 than no move, that is when the circles outnumber the texts.
TEST(GDWGAlignment, AMoveIsKeptOnlyWhenItMatchesMoreThanNoMove)
{
    struct Case
    {
        int textsInPlace;
        Point2d offset;
    };
    for (const Case& c : {Case{5, Point2d(-150, 0)}, Case{6, Point2d(0, 0)}}) {
        SCOPED_TRACE(testing::Message() << c.textsInPlace << " texts in place");
        TestDrawing d1;
        TestDrawing d2;
        for (int i = 0; i < 6; ++i) {
            d1.circle(130, 5.0 + 15.0 * i, 4);
            d2.circle(-20, 5.0 + 15.0 * i, 4);
        }
        for (TestDrawing* d : {&d1, &d2})
            for (int i = 0; i < c.textsInPlace; ++i)
                d->text(QStringLiteral("T%1").arg(i), 20.0 * i, 200, 6, 3);
        expectTransform(align(d1, d2), 1.0, c.offset);
    }
}

// A table of texts on grid lines whose six circles drawing 2 replaced by four others 150 units to their
// left: the circles alone would move drawing 2 by (-150, 0), under which 4 of drawing 1's 84 entities match;
// no move matches 52. Both orders stay unmoved, and the comparison then finds those 52.
TEST(GDWGAlignment, CirclesReplacedBesideATableLeaveItUnmoved)
{
    const QString repro = QStringLiteral(CONTRAVA_SOURCE_DIR "/tests/data/repro/align_circles_replaced.");
    const std::unique_ptr<GCadModel> first = importDrawing(repro + "1.dxf");
    const std::unique_ptr<GCadModel> second = importDrawing(repro + "2.dxf");
    ASSERT_TRUE(first && second);
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? ".2 against .1" : ".1 against .2");
        GCadModel* model1 = swapped ? second.get() : first.get();
        GCadModel* model2 = swapped ? first.get() : second.get();
        GDWGComparer aligner(model1, model2, nullptr, nullptr, nullptr);
        aligner.calcParams();
        expectTransform({aligner.getOffset(), aligner.getScale()}, 1.0, Point2d(0, 0));

        // Without options the comparison aligns the drawings itself.
        GDWGComparer comparer(model1, model2, nullptr, nullptr, nullptr);
        QList<ICadEdo*> taken1, taken2;
        comparer.compare(taken1, taken2);
        EXPECT_EQ(taken1.size(), swapped ? 82 : 84);
        EXPECT_EQ(
            std::count_if(taken1.begin(), taken1.end(), [](ICadEdo* e) { return e->getState() == EdoSame; }),
            52);
    }
}

TEST(GDWGAlignment, ArcsDecideWhenCirclesAndLinesCannot)
{
    TestDrawing d1;
    TestDrawing d2(TestMapping{1.0, Point2d(-30, 70)});
    for (TestDrawing* d : {&d1, &d2})
        for (int i = 0; i < 6; ++i)
            d->arc(100.0 * i, 1000.0 - 90.0 * i, 5.0 + i, 10.0 * i, 100.0 + 10.0 * i);
    expectTransform(align(d1, d2), 1.0, Point2d(-30, 70));
}

TEST(GDWGAlignment, NothingToAlignByLeavesTheIdentity)
{
    TestDrawing d1;
    TestDrawing d2(TestMapping{1.0, Point2d(100, 50)});
    for (TestDrawing* d : {&d1, &d2}) {
        for (int i = 0; i < 10; ++i)
            d->text(QStringLiteral("T%1").arg(i), 50.0 * i, 1000.0 - 40.0 * i, 10, 2);
        d->rectHatch(0, 0, 900, 900);
    }
    expectTransform(align(d1, d2), 1.0, Point2d(0, 0));
}

TEST(GDWGAlignment, ZeroRadiusCirclesAreSkipped)
{
    // The left-most circle has radius 0: its pairs give no transform, the next circle's do.
    TestDrawing d1;
    TestDrawing d2(TestMapping{1.0, Point2d(100, 50)});
    for (TestDrawing* d : {&d1, &d2}) {
        d->circle(-100, 0, 0);
        for (int i = 0; i < 7; ++i)
            d->circle(100.0 * i, 1000.0 - 50.0 * i, 3.0 + i);
    }
    expectTransform(align(d1, d2), 1.0, Point2d(100, 50));
}

TEST(GDWGAlignment, LeavesTheComparersListsAsTheyWere)
{
    TestDrawing d1;
    TestDrawing d2(TestMapping{1.0, Point2d(100, 50)});
    addLines(d1, 150);
    addLines(d2, 150);
    GDWGComparer comparer(&d1.model, &d2.model, nullptr, nullptr, nullptr);
    const std::vector<ICadEdo*> before = comparer.getEdoList(EdoLine, true);
    comparer.calcParams();
    expectTransform({comparer.getOffset(), comparer.getScale()}, 1.0, Point2d(100, 50));
    EXPECT_EQ(comparer.getEdoList(EdoLine, true), before);
    EXPECT_EQ(comparer.getEdoList(EdoLine, false).size(), 150u);
}

namespace {

// A crowded pair: drawing 2 lacks every tenth entity of drawing 1 and its left-most ones, and has
// extras of its own left of everything, so the first pairs tried do not correspond and the searches
// run through hundreds of candidates with few radii and lengths among them.
void addCrowd(TestDrawing& d, bool isDrawing2, int kind)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int i = 0; i < 600; ++i) {
        const double x = 2000.0 * u(rng), y = 2000.0 * u(rng);
        const double r = 1.0 + static_cast<double>(i % 4);
        const bool dropped = i % 10 == 0 || x < 10.0;
        if (isDrawing2 && dropped)
            continue;
        if (kind == 0)
            d.circle(x, y, r);
        else if (kind == 1)
            d.arc(x, y, r, 15.0 * (i % 7), 200.0 + 15.0 * (i % 5));
        else
            d.line(x, y, x + 2.0 * r, y + (i % 3 == 0 ? 0.0 : r));
    }
    if (isDrawing2)
        for (int i = 0; i < 10; ++i)
            (kind == 0   ? d.circle(-50.0 - i, 7.0 * i, 1.0 + i % 4)
             : kind == 1 ? d.arc(-50.0 - i, 7.0 * i, 1.0 + i % 4, 0.0, 90.0)
                         : d.line(-50.0 - i, 7.0 * i, -40.0 - i, 7.0 * i));
}

} // namespace

TEST(GDWGAlignment, CrowdedPairsGiveThePlantedTransform)
{
    struct Case
    {
        const char* name;
        int kind; // 0 circles, 1 arcs, 2 lines
        TestMapping map;
    };
    const Case cases[] = {
        {"circles, shifted", 0, {1.0, Point2d(5000, -3000)}},
        {"circles, shifted and scaled", 0, {2.5, Point2d(-1234.5, 4321.25)}},
        {"circles, scaled down", 0, {0.4, Point2d(17, 3)}},
        {"arcs, shifted and scaled", 1, {1.5, Point2d(300, 700)}},
        {"lines, shifted", 2, {1.0, Point2d(-250, 125)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDrawing d1;
        TestDrawing d2(c.map);
        addCrowd(d1, false, c.kind);
        addCrowd(d2, true, c.kind);
        const Aligned a = align(d1, d2);
        EXPECT_NEAR(a.scale, c.map.scale, 1e-9);
        EXPECT_NEAR(a.offset.x, c.map.offset.x, 1e-6);
        EXPECT_NEAR(a.offset.y, c.map.offset.y, 1e-6);
    }
}

// Large enough for the workers to share the reads and the lookups: the circles decide exactly when more than
// half of drawing 1's find a free partner, whatever the number of workers. Drawing 1's left-most circles have
// radius 0 and no partner, so that only the pairs of the next one are tried, the first of them the true one.
TEST(GDWGAlignment, ManyCirclesDecideAtMoreThanHalfWithAnyWorkers)
{
    struct Case
    {
        int partners;
        int checked; // partners whose entity in drawing 2 is checked
        bool found;
    };
    const Case cases[] = {{1401, 0, true}, {1400, 0, false}, {1402, 1, true}, {1401, 1, false}};
    const TestMapping map{2.5, Point2d(-1234.5, 4321.25)};
    constexpr int kZero = 99;
    constexpr int kRegular = 2701; // with the zero ones 2800 circles: 1400 are half
    for (const Case& c : cases) {
        for (int workers : {1, 9}) {
            SCOPED_TRACE(testing::Message() << c.partners << " partners, " << c.checked << " checked, "
                                            << workers << " workers");
            TestDrawing d1;
            TestDrawing d2(map);
            for (int i = 0; i < kZero; ++i)
                d1.circle(-1000.0 - i, 0, 0);
            for (int i = 0; i < kRegular; ++i) {
                const double x = 10.0 * (i % 60), y = 10.0 * (i / 60);
                d1.circle(x, y, 1.0 + i % 4);
                if (i < c.partners)
                    d2.circle(x, y, 1.0 + i % 4)->setChecked(i >= c.partners - c.checked);
            }
            GDWGComparer comparer(&d1.model, &d2.model, nullptr, nullptr, nullptr);
            comparer.setWorkerCount(workers);
            comparer.calcParams();
            const Aligned a{comparer.getOffset(), comparer.getScale()};
            if (c.found)
                expectTransform(a, map.scale, map.offset);
            else
                expectTransform(a, 1.0, Point2d(0, 0));
        }
    }
}
