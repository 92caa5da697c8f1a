// Every tolerance and threshold of a comparison is a distance of drawing 1; drawing 2 measures
// it through the transform (drawing 2 = scale * drawing 1 + offset). These cases put drawing 2
// far away and at another scale and check that nothing depends on where it lies.
#include "CompareTestDrawing.h"

#include "compare/GDWGCompareOptions.h"
#include "compare/GDWGComparer.h"
#include "results/GDifferItems.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Lines around the short-line limit of tolerance 1.0 (0.5): under scale 2 or 0.5 a rule measured
// in drawing 2's own units would compare some of them on one side only.
void addShortLines(TestDrawing& d)
{
    for (int i = 0; i < 20; ++i) {
        const double length = 0.21 + 0.05 * i; // 0.21 .. 1.16, none right at the limit
        const double x = 30.0 + 40.0 * i;
        d.line(x, 200, x + length, 200);
        d.line(x, 220, x + length * 0.6, 220 + length * 0.8);
    }
}

std::string where(const TestMapping& m, bool withOptions)
{
    return "scale " + std::to_string(m.scale) + " offset " + std::to_string(m.offset.x) +
           (withOptions ? ", options" : ", aligned");
}

} // namespace

TEST(GDWGComparerTransform, ScaledAndShiftedCopyWithShortLinesGivesNoItems)
{
    for (const TestMapping& m :
         {TestMapping{2.0, Point2d(5000, -300)}, TestMapping{0.5, Point2d(-7000, 2500)},
          TestMapping{1.0, Point2d(5000, 0)}}) {
        for (bool withOptions : {true, false}) {
            TestDrawing d1;
            TestDrawing d2(m);
            for (TestDrawing* d : {&d1, &d2}) {
                addEveryKind(*d);
                addShortLines(*d);
            }
            GDWGCompareOptions options;
            options.setScale(m.scale);
            options.setOffset(m.offset);
            GDifferItems items(m.offset.x, m.offset.y, m.scale);
            const Box2d whole;
            GDWGComparer comparer(&d1.model, &d2.model, &items, withOptions ? &options : nullptr, &whole);
            QList<ICadEdo*> taken1, taken2;
            comparer.compare(taken1, taken2);
            EXPECT_NEAR(comparer.getScale(), m.scale, 1e-9) << where(m, withOptions);
            EXPECT_EQ(items.size(), 0) << where(m, withOptions);
            for (TestDrawing* d : {&d1, &d2})
                for (ICadEdo* e : d->all())
                    EXPECT_TRUE(e->getState() == EdoSame || e->getState() == EdoNotCompared)
                        << where(m, withOptions) << ": entity " << e->getId() << " of type " << e->getType()
                        << " in state " << e->getState();
            // The short lines are the same ones on both sides.
            for (bool ofDrawing1 : {true, false})
                EXPECT_EQ(comparer.getEdoList(EdoLine, ofDrawing1).size(), 36u + 2u * 14u)
                    << where(m, withOptions);
        }
    }
}

// Whatever the equality test takes must be a candidate: the search margin is the tolerance, as
// the searched drawing measures it, not a fixed distance.
TEST(GDWGComparerTransform, SearchMarginIsTheToleranceInUse)
{
    struct Case
    {
        double tolerance, scale, dy;
        int state1, state2;
    };
    for (const Case& k :
         {Case{5.0, 1.0, 3.0, EdoSame, EdoSame}, Case{5.0, 2.0, 3.0, EdoSame, EdoSame},
          Case{5.0, 0.5, 4.5, EdoSame, EdoSame}, Case{5.0, 1.0, 12.0, EdoDeleted, EdoAdded},
          Case{0.1, 1.0, 0.5, EdoDeleted, EdoAdded}, Case{0.1, 4.0, 0.08, EdoSame, EdoSame}}) {
        const TestMapping m{k.scale, Point2d(800, 40)};
        TestDrawing d1;
        TestDrawing d2(m);
        ICadEdo* a = d1.line(0, 0, 100, 0);
        ICadEdo* b = d2.line(0, k.dy, 100, k.dy);
        GDWGCompareOptions options;
        options.setScale(m.scale);
        options.setOffset(m.offset);
        options.setDistTolerance(k.tolerance);
        GDifferItems items(m.offset.x, m.offset.y, m.scale);
        const Box2d whole;
        GDWGComparer comparer(&d1.model, &d2.model, &items, &options, &whole);
        QList<ICadEdo*> t1, t2;
        comparer.compare(t1, t2);
        const std::string what = "tolerance " + std::to_string(k.tolerance) + " scale " +
                                 std::to_string(k.scale) + " apart " + std::to_string(k.dy);
        EXPECT_EQ(a->getState(), k.state1) << what;
        EXPECT_EQ(b->getState(), k.state2) << what;
        if (k.state1 == EdoSame)
            EXPECT_EQ(items.size(), 0) << what;
        else
            EXPECT_GT(items.size(), 0) << what;
    }
}

// The selection is a rectangle of drawing 1: drawing 2 is filtered by the part of it that the
// transform in use maps the rectangle to, also when the alignment finds the transform.
TEST(GDWGComparerTransform, SelectionOfDrawingTwoIsMappedWithTheTransformInUse)
{
    for (const TestMapping& m : {TestMapping{1.0, Point2d(5000, 0)}, TestMapping{2.0, Point2d(5000, -800)}}) {
        for (bool withOptions : {true, false}) {
            TestDrawing d1;
            TestDrawing d2(m);
            for (TestDrawing* d : {&d1, &d2})
                addEveryKind(*d);
            // Outside the selection on both sides, and different: not taken, so no difference.
            d1.line(2000, 2000, 2100, 2000);
            d2.circle(2000, 2000, 30);
            GDWGCompareOptions options;
            options.setScale(m.scale);
            options.setOffset(m.offset);
            GDifferItems items(m.offset.x, m.offset.y, m.scale);
            const Box2d selection(0, 0, 1000, 700);
            GDWGComparer comparer(&d1.model, &d2.model, &items, withOptions ? &options : nullptr, &selection);
            QList<ICadEdo*> taken1, taken2;
            comparer.compare(taken1, taken2);
            EXPECT_EQ(taken1.size(), d1.model.getEdoCount() - 1) << where(m, withOptions);
            EXPECT_EQ(taken2.size(), d2.model.getEdoCount() - 1) << where(m, withOptions);
            EXPECT_EQ(comparer.getTaken2(), taken2) << where(m, withOptions);
            EXPECT_EQ(items.size(), 0) << where(m, withOptions);
            for (ICadEdo* e : taken1)
                EXPECT_EQ(e->getState(), EdoSame) << where(m, withOptions);
            for (ICadEdo* e : taken2)
                EXPECT_EQ(e->getState(), EdoSame) << where(m, withOptions);
        }
    }
}
