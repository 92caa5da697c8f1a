#include "CompareTestDrawing.h"

#include "compare/GDWGCompareOptions.h"
#include "compare/GEdoMatcher.h"

#include <gtest/gtest.h>

namespace {

GEdoMatcher matcherWith(double tolerance, double scale = 1.0, Point2d offset = Point2d())
{
    GEdoMatcher m;
    m.lineTolerance = m.circleTolerance = m.hatchTolerance = m.textTolerance = tolerance;
    m.scale = scale;
    m.offset = offset;
    return m;
}

} // namespace

TEST(GEdoMatcher, LinesEqualWithinTheToleranceOnEachCoordinate)
{
    TestDrawing d;
    ICadEdo* a = d.line(0, 0, 10, 0);
    struct Case
    {
        double x1, y1, x2, y2;
        bool equal;
        double deviation;
    };
    const GEdoMatcher m = matcherWith(1.0);
    for (const Case& k : {Case{0.5, 0.9, 10.9, -1.0, true, 0.5 + 0.9 + 1.0 + 0.9},
                          Case{0, 0, 10, 1.5, false, 0}, Case{0, 0, 10, 0, true, 0.0}}) {
        ICadEdo* b = d.line(k.x1, k.y1, k.x2, k.y2);
        double deviation = -1;
        EXPECT_EQ(m.isEqual(a, b, &deviation), k.equal) << k.x1 << "," << k.y1 << " " << k.x2 << "," << k.y2;
        if (k.equal) {
            EXPECT_NEAR(deviation, k.deviation, 1e-12);
        }
    }
}

TEST(GEdoMatcher, OnlyAxisParallelLinesMatchReversed)
{
    TestDrawing d;
    const GEdoMatcher m = matcherWith(1.0);
    // Stored right to left, as another drawing's normal form may leave a nearly vertical line.
    ICadEdo* horizontal = d.line(0, 0, 10, 0.5);
    auto* reversed = dynamic_cast<ICadLineEdo*>(d.line(0, 0, 1, 1));
    reversed->setStartPoint(Point2d(10.2, 0));
    reversed->setEndPoint(Point2d(0, 0.3));
    double deviation = -1;
    EXPECT_TRUE(m.isEqual(horizontal, reversed, &deviation));
    EXPECT_NEAR(deviation, 0.2 + 0.5 + 0.3 + 0.0, 1e-12);

    ICadEdo* oblique = d.line(0, 0, 10, 10);
    auto* obliqueReversed = dynamic_cast<ICadLineEdo*>(d.line(0, 0, 1, 1));
    obliqueReversed->setStartPoint(Point2d(10, 10));
    obliqueReversed->setEndPoint(Point2d(0, 0));
    EXPECT_FALSE(m.isEqual(oblique, obliqueReversed));
}

TEST(GEdoMatcher, CirclesArcsTextsAndHatches)
{
    TestDrawing d;
    const GEdoMatcher m = matcherWith(1.0);
    double deviation = -1;
    EXPECT_TRUE(m.isEqual(d.circle(0, 0, 5), d.circle(0, 0, 5.9), &deviation));
    EXPECT_EQ(deviation, 0.0);
    EXPECT_FALSE(m.isEqual(d.circle(0, 0, 5), d.circle(0, 0, 6.2)));

    EXPECT_TRUE(m.isEqual(d.arc(0, 0, 5, 359, 90), d.arc(0, 0, 5, 2, 90)));
    EXPECT_FALSE(m.isEqual(d.arc(0, 0, 5, 10, 90), d.arc(0, 0, 5, 16, 90)));
    EXPECT_TRUE(m.isEqual(d.arc(0, 0, 5, 10, 90), d.arc(0.5, -0.5, 5.5, 14, 86), &deviation));
    EXPECT_DOUBLE_EQ(deviation, 1.0);

    EXPECT_TRUE(m.isEqual(d.text("A-1", 0, 0, 10, 2), d.text("A-1", 0.5, 0.5, 10.5, 2)));
    EXPECT_FALSE(m.isEqual(d.text("A-1", 0, 0, 10, 2), d.text("A-1 ", 0, 0, 10, 2)));

    // Equal point by point: LoopsEqual, deviation 1.0.
    EXPECT_TRUE(m.isEqual(d.rectHatch(0, 0, 10, 10), d.rectHatch(0.5, 0, 10, 10), &deviation));
    EXPECT_EQ(deviation, 1.0);
    // Five points each: never equal by the fuzzy test, however close.
    auto five = [&](double dx) {
        return d.hatch(
            {{Point2d(0 + dx, 0), Point2d(10, 0), Point2d(12, 5), Point2d(10, 10), Point2d(0, 10)}});
    };
    auto fiveShifted = [&]() {
        return d.hatch({{Point2d(10, 0), Point2d(12, 5), Point2d(10, 10), Point2d(0, 10), Point2d(0, 0)}});
    };
    EXPECT_TRUE(m.isEqual(five(0), five(0.1)));
    EXPECT_FALSE(m.isEqual(five(0), fiveShifted()));
    // Six points in another order: equal by the fuzzy test.
    auto six = [&](int start) {
        std::vector<Point2d> pts{Point2d(0, 0),   Point2d(10, 0), Point2d(12, 5),
                                 Point2d(10, 10), Point2d(0, 10), Point2d(-2, 5)};
        std::rotate(pts.begin(), pts.begin() + start, pts.end());
        return d.hatch({pts});
    };
    EXPECT_TRUE(m.isEqual(six(0), six(2), &deviation));
    EXPECT_EQ(deviation, 1.0);
    // Kinds the workers do not compare are never equal.
    EXPECT_FALSE(m.isEqual(d.point(0, 0), d.point(0, 0)));
}

TEST(GEdoMatcher, SecondEntityIsMappedFromDrawingTwo)
{
    // drawing 2 = 2 * drawing 1 + (100, 50)
    TestDrawing d1;
    TestDrawing d2(TestMapping{2.0, Point2d(100, 50)});
    const GEdoMatcher m = matcherWith(1.0, 2.0, Point2d(100, 50));
    struct Pair
    {
        ICadEdo* a;
        ICadEdo* b;
    };
    for (const Pair& p :
         {Pair{d1.line(0, 0, 10, 5), d2.line(0, 0, 10, 5)}, Pair{d1.circle(3, 4, 5), d2.circle(3, 4, 5)},
          Pair{d1.arc(3, 4, 5, 30, 60), d2.arc(3, 4, 5, 30, 60)},
          Pair{d1.text("x", 3, 4, 5, 1), d2.text("x", 3, 4, 5, 1)},
          Pair{d1.rectHatch(3, 4, 5, 6), d2.rectHatch(3, 4, 5, 6)}}) {
        double deviation = -1;
        EXPECT_TRUE(m.isEqual(p.a, p.b, &deviation)) << "type " << p.a->getType();
        // The other way round the drawing-1 entity would be mapped as if it were of drawing 2.
        EXPECT_FALSE(m.isEqual(p.b, p.a)) << "type " << p.a->getType();
    }
    // A radius of drawing 2 counts halved.
    EXPECT_FALSE(m.isEqual(d1.circle(0, 0, 5), d2.circle(0, 0, 6.01)));
    EXPECT_TRUE(m.isEqual(d1.circle(0, 0, 5), d2.circle(0, 0, 5.99)));
}

TEST(GEdoMatcher, AttributeTest)
{
    TestDrawing d;
    ICadEdo* a = d.line(0, 0, 1, 1);
    ICadEdo* b = d.line(0, 0, 1, 1);
    a->setColor((16 << 16) | (32 << 8) | 48);
    b->setColor((23 << 16) | (39 << 8) | 55);
    a->setLayer(1);
    b->setLayer(2);
    a->setLineType(3);
    b->setLineType(4);

    GEdoMatcher m;
    EXPECT_TRUE(m.attributesMatch(a, b)); // without options nothing is compared

    GDWGCompareOptions options;
    m.options = &options;
    EXPECT_TRUE(m.attributesMatch(a, b)); // no flag set
    options.setCompareColor(true);
    EXPECT_TRUE(m.attributesMatch(a, b)); // every channel within 7
    b->setColor((24 << 16) | (32 << 8) | 48);
    EXPECT_FALSE(m.attributesMatch(a, b)); // red differs by 8
    b->setColor(a->getColor());
    options.setCompareLayer(true);
    EXPECT_FALSE(m.attributesMatch(a, b));
    b->setLayer(1);
    EXPECT_TRUE(m.attributesMatch(a, b));
    options.setCompareLineType(true);
    EXPECT_FALSE(m.attributesMatch(a, b));
    b->setLineType(3);
    EXPECT_TRUE(m.attributesMatch(a, b));
}

TEST(GEdoMatcher, NearestMatchSearch)
{
    TestDrawing d1, d2;
    const GEdoMatcher m = matcherWith(1.0);
    ICadEdo* e = d1.circle(10, 0, 5);
    EXPECT_EQ(m.findNearest(e, {}, 10, 1), nullptr);

    // Sorted by centre x; the scan skips entries left of the window, stops right of it.
    ICadEdo* far = d2.circle(5, 0, 5);
    ICadEdo* first = d2.circle(10.5, 0, 5);
    ICadEdo* twin = d2.circle(10.5, 0, 5);
    ICadEdo* better = d2.circle(10.8, 0, 5);
    std::vector<ICadEdo*> list{far, first, twin, better};
    EXPECT_EQ(m.findNearest(e, list, 10, 1), first); // equal deviations: the first wins
    first->setState(EdoSame);                        // taken partners are skipped
    EXPECT_EQ(m.findNearest(e, list, 10, 1), twin);
    twin->setState(EdoChanged);
    EXPECT_EQ(m.findNearest(e, list, 10, 1), better);
    EXPECT_EQ(m.findNearest(e, list, 20, 1), nullptr); // window beyond every key

    // The smallest deviation wins, not the first partner found.
    ICadEdo* near = d2.circle(10, 0.4, 5);
    ICadEdo* after = d2.circle(10.2, 0, 5);
    std::vector<ICadEdo*> list2{near, after};
    double deviation = -1;
    EXPECT_TRUE(m.isEqual(e, after, &deviation));
    EXPECT_EQ(m.findNearest(e, list2, 10, 1), after);
    ICadEdo* zero = d2.circle(10, 0, 5);
    std::vector<ICadEdo*> list3{zero, after};
    EXPECT_EQ(m.findNearest(e, list3, 10, 1), zero);
}

TEST(GEdoMatcher, SweepSearchKeepsItsStartAndTestsDrawingOneFirst)
{
    TestDrawing d1;
    TestDrawing d2(TestMapping{2.0, Point2d(0, 0)});
    const GEdoMatcher m = matcherWith(1.0, 2.0);
    std::vector<ICadEdo*> list1{d1.line(0, 0, 5, 5), d1.line(10, 0, 15, 5), d1.line(20, 0, 25, 5)};
    ICadEdo* e2 = d2.line(10, 0, 15, 5); // stored at (20, 0)-(30, 10)
    int start = 0;
    // Towards drawing 1: e belongs to drawing 2; the key is its start x mapped into drawing 1.
    EXPECT_EQ(m.findNearestSweep(e2, list1, 10, 1, start, false), list1[1]);
    EXPECT_EQ(start, 1);
    // The start index only moves forward.
    EXPECT_EQ(m.findNearestSweep(e2, list1, 10, 1, start, false), list1[1]);
    EXPECT_EQ(m.findNearestSweep(e2, list1, 25, 1, start, false), nullptr);
    EXPECT_EQ(start, 3);
}
