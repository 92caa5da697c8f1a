#include "CompareTestDrawing.h"

#include "compare/GDWGCompareOptions.h"
#include "compare/GDWGComparer.h"
#include "geometry/GBoxTree2d.h"
#include "results/GDifferItems.h"
#include "results/IDifferItem.h"

#include <QMutex>
#include <QRunnable>
#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Comparison
{
    GDifferItems items{0.0, 0.0, 1.0};
    QList<ICadEdo*> taken1;
    QList<ICadEdo*> taken2;

    void run(TestDrawing& d1, TestDrawing& d2, GDWGCompareOptions* options, Box2d selection = Box2d(),
             int workers = 0)
    {
        GDWGComparer comparer(&d1.model, &d2.model, &items, options, &selection);
        comparer.setWorkerCount(workers);
        comparer.compare(taken1, taken2);
    }
};

std::vector<int> states(TestDrawing& d)
{
    std::vector<int> out;
    for (ICadEdo* e : d.all())
        out.push_back(e->getState());
    return out;
}

} // namespace

TEST(GDWGComparer, IdenticalDrawingsOfEveryKindAreAllSameWithoutItems)
{
    TestDrawing d1, d2;
    addEveryKind(d1);
    addEveryKind(d2);
    GDWGCompareOptions options;
    Comparison c;
    c.run(d1, d2, &options);
    EXPECT_EQ(c.taken1.size(), d1.model.getEdoCount());
    EXPECT_EQ(c.taken2.size(), d2.model.getEdoCount());
    for (ICadEdo* e : d1.all())
        EXPECT_EQ(e->getState(), EdoSame) << "drawing 1 entity " << e->getId() << " type " << e->getType();
    for (ICadEdo* e : d2.all())
        EXPECT_EQ(e->getState(), EdoSame) << "drawing 2 entity " << e->getId() << " type " << e->getType();
    EXPECT_EQ(c.items.size(), 0);
}

TEST(GDWGComparer, DeletedAddedAndChangedEntities)
{
    TestDrawing d1, d2;
    ICadEdo* deleted = d1.circle(0, 0, 5);
    ICadEdo* added = d2.line(500, 500, 520, 530);
    ICadEdo* changed1 = d1.line(100, 100, 110, 100);
    ICadEdo* changed2 = d2.line(100, 100, 110, 103);
    ICadEdo* changedArc1 = d1.arc(200, 200, 10, 0, 90);
    ICadEdo* changedArc2 = d2.arc(200, 200, 10, 30, 90);
    GDWGCompareOptions options;
    Comparison c;
    c.run(d1, d2, &options);
    EXPECT_EQ(deleted->getState(), EdoDeleted);
    EXPECT_EQ(added->getState(), EdoAdded);
    EXPECT_EQ(changed1->getState(), EdoChanged);
    EXPECT_EQ(changed2->getState(), EdoChanged);
    EXPECT_EQ(changedArc1->getState(), EdoChanged);
    EXPECT_EQ(changedArc2->getState(), EdoChanged);
}

// An entity whose only candidates are the same as entities of their own drawing has nothing there to be a
// change of: it is added or deleted. Two overlapping entities that both lack an equal are changed.
TEST(GDWGComparer, CandidatesThatAreTheSameElsewhereMakeNoChange)
{
    struct Case
    {
        const char* name;
        std::function<void(TestDrawing&, TestDrawing&, std::vector<std::pair<ICadEdo*, int>>&)> build;
    };
    const Case cases[] = {
        {"extension line from an unchanged outline's end",
         [](TestDrawing& d1, TestDrawing& d2, std::vector<std::pair<ICadEdo*, int>>& expect) {
             expect.push_back({d1.line(0, 0, 10, 0), EdoSame});
             d2.line(0, 0, 10, 0);
             expect.push_back({d2.line(10, -0.5, 10, -8), EdoAdded});
         }},
        {"dimension line across an unchanged line",
         [](TestDrawing& d1, TestDrawing& d2, std::vector<std::pair<ICadEdo*, int>>& expect) {
             expect.push_back({d1.line(0, 0, 0, 20), EdoSame});
             d2.line(0, 0, 0, 20);
             expect.push_back({d2.line(-5, 10, 5, 10), EdoAdded});
         }},
        {"deleted line drawn over part of an unchanged one",
         [](TestDrawing& d1, TestDrawing& d2, std::vector<std::pair<ICadEdo*, int>>& expect) {
             d1.line(0, 0, 20, 0);
             expect.push_back({d2.line(0, 0, 20, 0), EdoSame});
             expect.push_back({d1.line(5, 0, 8, 0), EdoDeleted});
         }},
        {"deleted circle within an unchanged circle's box",
         [](TestDrawing& d1, TestDrawing& d2, std::vector<std::pair<ICadEdo*, int>>& expect) {
             d1.circle(0, 0, 10);
             d2.circle(0, 0, 10);
             expect.push_back({d1.circle(8, 8, 1), EdoDeleted});
         }},
        {"changed line beside an unchanged one",
         [](TestDrawing& d1, TestDrawing& d2, std::vector<std::pair<ICadEdo*, int>>& expect) {
             d1.line(0, 0, 0, 20);
             d2.line(0, 0, 0, 20);
             expect.push_back({d1.line(0, 0, 10, 0), EdoChanged});
             expect.push_back({d2.line(0, 0, 10, 3), EdoChanged});
         }},
        {"changed line over an unchanged one",
         [](TestDrawing& d1, TestDrawing& d2, std::vector<std::pair<ICadEdo*, int>>& expect) {
             d1.line(0, 0, 20, 0);
             d2.line(0, 0, 20, 0);
             expect.push_back({d1.line(5, 0, 8, 0), EdoChanged});
             expect.push_back({d2.line(5, 0, 12, 0), EdoChanged});
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestDrawing d1, d2;
        std::vector<std::pair<ICadEdo*, int>> expect;
        k.build(d1, d2, expect);
        GDWGCompareOptions options;
        Comparison c;
        c.run(d1, d2, &options);
        for (const auto& [edo, state] : expect)
            EXPECT_EQ(edo->getState(), state) << "entity " << edo->getId();
        c.items.forEach(nullptr, [&](IDifferItem* item) {
            const bool changed =
                std::any_of(expect.begin(), expect.end(),
                            [](const std::pair<ICadEdo*, int>& e) { return e.second == EdoChanged; });
            EXPECT_EQ(item->getEdo1Count() > 0 && item->getEdo2Count() > 0, changed);
            return true;
        });
    }
}

TEST(GDWGComparer, TwoEqualLinesOverOneAreAllSame)
{
    TestDrawing d1, d2;
    ICadEdo* a = d1.line(0, 0, 10, 10);
    ICadEdo* b = d1.line(0.2, 0, 10.2, 10);
    ICadEdo* c2 = d2.line(0, 0, 10, 10);
    GDWGCompareOptions options;
    Comparison c;
    c.run(d1, d2, &options);
    EXPECT_EQ(a->getState(), EdoSame);
    EXPECT_EQ(b->getState(), EdoSame);
    EXPECT_EQ(c2->getState(), EdoSame);
    EXPECT_EQ(c.items.size(), 0);
}

TEST(GDWGComparer, PointsAreTakenKeepTheirStartStateAndAreGrouped)
{
    TestDrawing d1, d2;
    ICadEdo* p1 = d1.point(5, 5);
    ICadEdo* p2 = d2.point(5, 5);
    ICadEdo* checked = d1.point(50, 50);
    checked->setChecked(true);
    p1->setState(EdoSame); // left over from an earlier comparison
    GDWGCompareOptions options;
    Comparison c;
    c.run(d1, d2, &options);
    EXPECT_TRUE(c.taken1.contains(p1));
    EXPECT_TRUE(c.taken2.contains(p2));
    EXPECT_EQ(p1->getState(), EdoNotCompared);
    EXPECT_EQ(p2->getState(), EdoNotCompared);
    EXPECT_EQ(checked->getState(), EdoChanged);
    // Not the same, so grouped: the two points share one item, the checked one has its own.
    ASSERT_EQ(c.items.size(), 2);
    EXPECT_EQ(c.items.findItemOfEdo(p1), c.items.findItemOfEdo(p2));
    EXPECT_NE(c.items.findItemOfEdo(checked), nullptr);
    EXPECT_NE(c.items.findItemOfEdo(checked), c.items.findItemOfEdo(p1));
}

TEST(GDWGComparer, ShortLinesAreTakenButNeitherComparedNorGrouped)
{
    TestDrawing d1, d2;
    ICadEdo* shortLine = d1.line(0, 0, 0.3, 0.2); // shorter than half the tolerance 1.0
    ICadEdo* other = d2.line(0, 0, 0.3, 0.2);
    GDWGCompareOptions options;
    Comparison c;
    c.run(d1, d2, &options);
    EXPECT_TRUE(c.taken1.contains(shortLine));
    EXPECT_TRUE(c.taken2.contains(other));
    EXPECT_EQ(shortLine->getState(), EdoNotCompared);
    EXPECT_EQ(other->getState(), EdoNotCompared);
    EXPECT_EQ(c.items.size(), 0);
}

// A checked entity stays in the list on every comparison, at any tolerance: it ends changed and in an item,
// also where an entity of the other drawing is its equal or the tolerance makes it a short line; the other
// entities end as the comparison finds them.
TEST(GDWGComparer, CheckedEntityEndsChangedAndGroupedWhateverTheComparisonFinds)
{
    struct Case
    {
        double tolerance;
        int moved2End; // the line of drawing 2 half a unit off the checked one of drawing 1
    };
    for (const Case& k : {Case{0.272, EdoAdded}, Case{1.0, EdoSame}}) {
        TestDrawing d1, d2;
        ICadEdo* checkedMatched = d1.line(0, 0, 10, 0);
        ICadEdo* partner = d2.line(0, 0, 10, 0);
        ICadEdo* checkedNearly = d1.line(0, 20, 10, 20);
        ICadEdo* moved2 = d2.line(0, 20.5, 10, 20.5);
        ICadEdo* checkedAlone = d1.circle(100, 100, 3);
        ICadEdo* checked2 = d2.circle(300, 300, 3);
        ICadEdo* matcher1 = d1.circle(300, 300, 3);
        ICadEdo* checkedShort = d1.line(50, 50, 50.4, 50); // short at tolerance 1 only
        d2.line(50, 50, 50.4, 50);
        for (ICadEdo* e : {checkedMatched, checkedNearly, checkedAlone, checked2, checkedShort})
            e->setChecked(true);
        GDWGCompareOptions options;
        options.setDistTolerance(k.tolerance);
        Comparison c;
        c.run(d1, d2, &options);
        const std::string at = "at tolerance " + std::to_string(k.tolerance);
        for (ICadEdo* e : {checkedMatched, checkedNearly, checkedAlone, checked2, checkedShort}) {
            EXPECT_EQ(e->getState(), EdoChanged) << "checked entity " << e->getId() << " " << at;
            EXPECT_NE(c.items.findItemOfEdo(e), nullptr) << "checked entity " << e->getId() << " " << at;
        }
        EXPECT_EQ(partner->getState(), EdoSame) << at;
        EXPECT_EQ(matcher1->getState(), EdoSame) << at;
        EXPECT_EQ(moved2->getState(), k.moved2End) << at;
    }
}

// A drawing-2 entity that a drawing-1 entity has already taken as its partner is not looked at
// again: its own first equal candidate stays as it was, whichever of the equal entities of
// drawing 1 comes first, and on any number of workers.
TEST(GDWGComparer, APartnerAlreadyTakenDoesNotMatchAgain)
{
    struct Case
    {
        const char* what;
        double scale;
        bool checked;     // the bystander is checked
        double dy;        // the bystander lies this far from the partner, in drawing 1
        int bystanderEnd; // its state at the end
    };
    // Checked: skipped by its own pass, so it would change only by a match of its own.
    // With scale 4 the drawing-2 line lies 3.2 away from the bystander there, and the search
    // margin is the tolerance as drawing 2 measures it (4.0): the bystander, 0.8 away in
    // drawing 1, sees the partner and is equal to it too, from either side.
    for (const Case& k : {Case{"checked twin", 1.0, true, 0.0, EdoChanged},
                          Case{"neighbour within the tolerance", 4.0, false, -0.8, EdoSame}}) {
        for (bool bystanderFirst : {true, false}) {
            for (int workers : {1, 3}) {
                TestDrawing d1;
                TestDrawing d2(TestMapping{k.scale, Point2d(0, 0)});
                ICadEdo* bystander = nullptr;
                if (bystanderFirst)
                    bystander = d1.line(0, 0.8 + k.dy, 10, 0.8 + k.dy);
                ICadEdo* taker = d1.line(0, 0.8, 10, 0.8);
                if (!bystanderFirst)
                    bystander = d1.line(0, 0.8 + k.dy, 10, 0.8 + k.dy);
                bystander->setChecked(k.checked);
                ICadEdo* partner = d2.line(0, 0.8, 10, 0.8);
                GDWGCompareOptions options;
                options.setScale(k.scale);
                Comparison c;
                c.run(d1, d2, &options, Box2d(), workers);
                const std::string where = std::string(k.what) + (bystanderFirst ? ", first" : ", second") +
                                          ", " + std::to_string(workers) + " workers";
                EXPECT_EQ(taker->getState(), EdoSame) << where;
                EXPECT_EQ(partner->getState(), EdoSame) << where;
                EXPECT_EQ(bystander->getState(), k.bystanderEnd) << where;
            }
        }
    }
}

TEST(GDWGComparer, ToleranceWithoutOptionsComesFromDrawingOneExtents)
{
    struct Case
    {
        double w, h, expected;
    };
    for (const Case& k : {Case{100, 50, 0.1}, Case{2000, 1000, 1.0}, Case{1000, 250, 0.5}}) {
        TestDrawing d1, d2;
        d1.line(0, 0, k.w, k.h);
        GDWGComparer comparer(&d1.model, &d2.model, nullptr, nullptr, nullptr);
        EXPECT_DOUBLE_EQ(comparer.getLineTolerance(), k.expected) << k.w << " x " << k.h;
        EXPECT_DOUBLE_EQ(comparer.getCircleTolerance(), k.expected);
        EXPECT_DOUBLE_EQ(comparer.getHatchTolerance(), k.expected);
        EXPECT_DOUBLE_EQ(comparer.getTextTolerance(), k.expected);
        EXPECT_DOUBLE_EQ(comparer.getAngleTolerance(), 5.0);
        EXPECT_DOUBLE_EQ(comparer.getScale(), 1.0);
    }
    TestDrawing empty, d2;
    d2.line(0, 0, 10, 10);
    GDWGComparer comparer(&empty.model, &d2.model, nullptr, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(comparer.getLineTolerance(), 0.0);
}

TEST(GDWGComparer, SelectionRectangleFiltersAndImproperRectanglesCompareWholeDrawings)
{
    for (const Box2d& whole : {Box2d(), Box2d(0, 0, 0, 100), Box2d(0, 5, 100, 5)}) {
        TestDrawing d1, d2;
        addEveryKind(d1);
        addEveryKind(d2);
        GDWGCompareOptions options;
        Comparison c;
        c.run(d1, d2, &options, whole);
        EXPECT_EQ(c.taken1.size(), d1.model.getEdoCount());
        EXPECT_EQ(c.taken2.size(), d2.model.getEdoCount());
    }

    TestDrawing d1, d2;
    ICadEdo* inside1 = d1.line(10, 10, 20, 20);
    ICadEdo* outside1 = d1.line(200, 200, 220, 230);
    ICadEdo* inside2 = d2.line(10, 10, 20, 25);
    ICadEdo* outside2 = d2.circle(300, 300, 4);
    outside1->setState(EdoSame);
    GDWGCompareOptions options;
    Comparison c;
    c.run(d1, d2, &options, Box2d(0, 0, 100, 100));
    EXPECT_EQ(c.taken1, QList<ICadEdo*>{inside1});
    EXPECT_EQ(c.taken2, QList<ICadEdo*>{inside2});
    // States are reset for every entity, taken or not.
    EXPECT_EQ(outside1->getState(), EdoNotCompared);
    EXPECT_EQ(outside2->getState(), EdoNotCompared);
    EXPECT_EQ(inside1->getState(), EdoChanged);
}

TEST(GDWGComparer, SelectionOfDrawingTwoFollowsTheTransform)
{
    TestDrawing d1;
    TestDrawing d2(TestMapping{2.0, Point2d(1000, 0)});
    ICadEdo* a1 = d1.line(10, 10, 20, 20);
    ICadEdo* a2 = d2.line(10, 10, 20, 20);
    GDWGCompareOptions options;
    options.setScale(2.0);
    options.setOffset(Point2d(1000, 0));
    Comparison c;
    c.run(d1, d2, &options, Box2d(0, 0, 100, 100));
    EXPECT_EQ(c.taken2, QList<ICadEdo*>{a2});
    EXPECT_EQ(a1->getState(), EdoSame);
    EXPECT_EQ(a2->getState(), EdoSame);
}

// Progress goes to a window through queued events: a report per entity would flood it on large
// drawings. The first (0, total) and the last (total, total) are always sent; in between at
// most one per whole per cent, in rising order of the count.
TEST(GDWGComparer, ProgressIsThrottledKeepingTheFirstAndLastReports)
{
    struct Case
    {
        int extraLines;
        int workers;
    };
    for (const Case& k : {Case{0, 1}, Case{3000, 3}}) {
        TestDrawing d1, d2;
        addEveryKind(d1);
        addEveryKind(d2);
        for (int i = 0; i < k.extraLines; ++i)
            d1.line(i, 700, i + 0.5, 710); // many batches of lines
        d1.point(1, 1);                    // taken, but not in a compared list
        GDWGCompareOptions options;
        GDifferItems items(0, 0, 1);
        Box2d none;
        GDWGComparer comparer(&d1.model, &d2.model, &items, &options, &none);
        comparer.setWorkerCount(k.workers);
        QMutex lock;
        std::vector<std::pair<int, int>> seen;
        QObject::connect(
            &comparer, &GDWGComparer::progress, &comparer,
            [&](int done, int total) {
                QMutexLocker l(&lock);
                seen.emplace_back(done, total);
            },
            Qt::DirectConnection);
        QList<ICadEdo*> t1, t2;
        comparer.compare(t1, t2);
        const int total = 2 * (36 + 8 + 7 + 4 + 3) + k.extraLines;
        ASSERT_GE(seen.size(), 2u);
        EXPECT_LE(seen.size(), 101u) << total << " entities";
        EXPECT_EQ(seen.front(), std::make_pair(0, total));
        EXPECT_EQ(seen.back(), std::make_pair(total, total));
        std::vector<int> percents;
        for (size_t i = 1; i + 1 < seen.size(); ++i) {
            EXPECT_EQ(seen[i].second, total);
            EXPECT_GT(seen[i].first, 0);
            EXPECT_LT(seen[i].first, total);
            percents.push_back(static_cast<int>(100LL * seen[i].first / total));
        }
        // Each whole per cent is reported once at most.
        std::sort(percents.begin(), percents.end());
        EXPECT_EQ(std::adjacent_find(percents.begin(), percents.end()), percents.end());
        if (k.workers == 1) {
            EXPECT_EQ(percents.size(), 99u); // one worker passes every per cent in turn
        }
    }
}

// The transform drawing 2 = scale * drawing 1 + offset is found by the alignment and then
// applied to every search and test: both drawings compare as the same.
TEST(GDWGComparer, ShiftedAndScaledDrawingsAreAllSameAfterTheAlignment)
{
    for (const TestMapping& m : {TestMapping{1.0, Point2d(100, 50)}, TestMapping{2.0, Point2d(0, 0)},
                                 TestMapping{2.0, Point2d(-300, 125)}}) {
        TestDrawing d1;
        TestDrawing d2(m);
        addEveryKind(d1);
        addEveryKind(d2);

        // As the alignment thread does it.
        GDWGComparer aligner(&d1.model, &d2.model, nullptr, nullptr, nullptr);
        aligner.calcParams();
        EXPECT_NEAR(aligner.getScale(), m.scale, 1e-9);
        EXPECT_NEAR(aligner.getOffset().x, m.offset.x, 1e-9);
        EXPECT_NEAR(aligner.getOffset().y, m.offset.y, 1e-9);
        GDWGCompareOptions options;
        options.setOffset(aligner.getOffset());
        options.setScale(aligner.getScale());
        options.setDistTolerance(aligner.getLineTolerance());

        Comparison c;
        c.run(d1, d2, &options);
        for (ICadEdo* e : d1.all())
            EXPECT_EQ(e->getState(), EdoSame) << "scale " << m.scale << " drawing 1 type " << e->getType();
        for (ICadEdo* e : d2.all())
            EXPECT_EQ(e->getState(), EdoSame) << "scale " << m.scale << " drawing 2 type " << e->getType();
        EXPECT_EQ(c.items.size(), 0);
    }
}

TEST(GDWGComparer, CompareWithoutOptionsAlignsAndStillComparesEveryEntity)
{
    // More than the 100 lines the alignment keeps: every line must still be compared.
    TestDrawing d1;
    TestDrawing d2(TestMapping{1.0, Point2d(100, 50)});
    for (TestDrawing* d : {&d1, &d2}) {
        for (int i = 0; i < 300; ++i)
            d->line(5.0 * i, 0, 5.0 * i + 1.0 + 0.01 * i, 600.0 - i);
    }
    Comparison c;
    c.run(d1, d2, nullptr);
    for (ICadEdo* e : d1.all())
        ASSERT_EQ(e->getState(), EdoSame) << "drawing 1 line " << e->getId();
    for (ICadEdo* e : d2.all())
        ASSERT_EQ(e->getState(), EdoSame) << "drawing 2 line " << e->getId();
}

TEST(GDWGComparer, EqualityIsAskedDrawingOneFirstFromBothSides)
{
    // With scale 2 a tolerance of 1.0 in drawing 1 is 2.0 in drawing 2. A line of drawing 2 that
    // is off by 1.5 (0.75 in drawing 1) matches from both sides; one off by 3 (1.5) from neither.
    TestDrawing d1;
    TestDrawing d2(TestMapping{2.0, Point2d(0, 0)});
    ICadEdo* a1 = d1.line(200, 0, 210, 10);
    ICadEdo* a2 = d2.line(200.75, 0, 210.75, 10);
    ICadEdo* b1 = d1.line(50, 0, 60, 10);
    ICadEdo* b2 = d2.line(51.5, 0, 61.5, 10);
    // Drawing 2's line lies at (0, 0)-(5, 5), a quarter of drawing 1's: mapping the drawing-1
    // line the wrong way, as if it were of drawing 2, would make the two look equal.
    ICadEdo* c1 = d1.line(0, 0, 10, 10);
    ICadEdo* c2 = d2.line(0, 0, 2.5, 2.5);
    GDWGCompareOptions options;
    options.setScale(2.0);
    Comparison c;
    c.run(d1, d2, &options);
    EXPECT_EQ(a1->getState(), EdoSame);
    EXPECT_EQ(a2->getState(), EdoSame);
    EXPECT_EQ(b1->getState(), EdoChanged);
    EXPECT_EQ(b2->getState(), EdoChanged);
    EXPECT_EQ(c1->getState(), EdoChanged);
    EXPECT_EQ(c2->getState(), EdoChanged);
}

TEST(GDWGComparer, RefusesUnusableOptionsAndLeavesEverythingAsItWas)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double scale, tolerance, offsetX;
    };
    for (const Case& k : {Case{0.0, 1.0, 0.0}, Case{nan, 1.0, 0.0}, Case{inf, 1.0, 0.0}, Case{1.0, -0.5, 0.0},
                          Case{1.0, nan, 0.0}, Case{1.0, 1.0, nan}}) {
        TestDrawing d1, d2;
        addEveryKind(d1);
        d2.line(0, 0, 1, 1);
        for (ICadEdo* e : d1.all())
            e->setState(EdoSame);
        GDifferItems items(0, 0, 1);
        IDifferItem* earlier = items.createItem();
        items.addItem(earlier);
        GDWGCompareOptions options;
        options.setScale(k.scale);
        options.setDistTolerance(k.tolerance);
        options.setOffset(Point2d(k.offsetX, 0));
        Box2d none;
        GDWGComparer comparer(&d1.model, &d2.model, &items, &options, &none);
        int emitted = 0;
        QObject::connect(
            &comparer, &GDWGComparer::progress, &comparer, [&](int, int) { ++emitted; },
            Qt::DirectConnection);
        QList<ICadEdo*> t1, t2;
        comparer.compare(t1, t2);
        EXPECT_TRUE(comparer.isRefused());
        EXPECT_FALSE(comparer.errorString().isEmpty());
        EXPECT_EQ(emitted, 0);
        EXPECT_TRUE(t1.isEmpty());
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items.get(0), earlier);
        for (ICadEdo* e : d1.all())
            EXPECT_EQ(e->getState(), EdoSame);
        EXPECT_EQ(d2.all().front()->getState(), EdoNotCompared);
    }
}

namespace {

// Holds one thread of the global pool until released.
// Holds a thread of the global pool until released (a minute at most), and tells when it ended.
class BlockingTask : public QRunnable
{
public:
    BlockingTask(QSemaphore* release, std::atomic<bool>* ended) : m_release(release), m_ended(ended) {}
    void run() override
    {
        m_release->tryAcquire(1, 60000);
        *m_ended = true;
    }

private:
    QSemaphore* m_release;
    std::atomic<bool>* m_ended;
};

} // namespace

TEST(GDWGComparer, WaitsForItsOwnWorkersOnly)
{
    QSemaphore release;
    std::atomic<bool> blockerEnded{false};
    QThreadPool::globalInstance()->start(new BlockingTask(&release, &blockerEnded));
    TestDrawing d1, d2;
    addEveryKind(d1);
    addEveryKind(d2);
    GDWGCompareOptions options;
    Comparison c;
    c.run(d1, d2, &options);
    // Done while the other task still holds its thread: the comparison did not wait for it.
    const bool doneFirst = !blockerEnded;
    release.release();
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(doneFirst);
    EXPECT_EQ(d1.all().front()->getState(), EdoSame);
}

namespace {

// A drawing pair full of near misses: shifted copies, entities at the edge of the tolerance,
// duplicates, checked entities, additions and deletions, so that the order in which workers
// decide would show if it mattered.
void buildBusyPair(TestDrawing& d1, TestDrawing& d2)
{
    // Checked lines early in drawing 1 and unchecked twins late in it, all over lines of
    // drawing 2: whether a checked line becomes the same must not depend on whether its
    // drawing-2 twin or its unchecked twin was looked at first.
    std::vector<ICadEdo*> checkedTwins;
    for (int i = 0; i < 600; ++i)
        checkedTwins.push_back(d1.line(3000.0 + 3.0 * i, 0, 3000.0 + 3.0 * i + 2.0, 40));
    for (int i = 0; i < 600; ++i)
        d2.line(3000.0 + 3.0 * i, 0, 3000.0 + 3.0 * i + 2.0, 40);
    unsigned seed = 12345;
    auto rnd = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) & 0xFFFF) / 65536.0;
    };
    for (int i = 0; i < 1500; ++i) {
        const double x = 2000.0 * rnd();
        const double y = 2000.0 * rnd();
        const double dx = 5.0 + 20.0 * rnd();
        const double dy = -10.0 + 20.0 * rnd();
        const double jitter = 2.2 * rnd() - 1.1; // sometimes within the tolerance, sometimes not
        const int kind = i % 10;
        if (kind < 6) {
            d1.line(x, y, x + dx, y + dy);
            if (i % 7 != 0)
                d2.line(x + jitter, y, x + dx + jitter, y + dy);
            if (i % 13 == 0)
                d1.line(x + 0.4, y, x + dx + 0.4, y + dy); // a second partner candidate
        } else if (kind < 8) {
            d1.circle(x, y, 2.0 + dx / 4.0);
            d2.circle(x, y + jitter, 2.0 + dx / 4.0);
        } else if (kind == 8) {
            d1.arc(x, y, 3.0 + dx / 3.0, 20.0 * rnd(), 120.0 + 90 * rnd());
            d2.arc(x + jitter, y, 3.0 + dx / 3.0, 20.0, 180.0);
        } else {
            d1.text(QStringLiteral("T%1").arg(i % 17), x, y, 10.0, 2.0);
            d2.text(QStringLiteral("T%1").arg(i % 19), x, y + jitter, 10.0, 2.0);
        }
        if (i % 11 == 0)
            d2.line(x + 3, y + 3, x + 30, y + 5); // added
    }
    for (int i = 0; i < 600; ++i)
        d1.line(3000.0 + 3.0 * i, 0, 3000.0 + 3.0 * i + 2.0, 40);
    int n = 0;
    for (ICadEdo* e : d1.all())
        e->setChecked(++n % 23 == 0);
    for (ICadEdo* e : checkedTwins)
        e->setChecked(true);
    for (ICadEdo* e : d2.all())
        e->setChecked(++n % 29 == 0);
}

} // namespace

TEST(GDWGComparer, WorkerCountDoesNotChangeTheResult)
{
    TestDrawing d1;
    TestDrawing d2(TestMapping{1.0, Point2d(7, -3)});
    buildBusyPair(d1, d2);
    GDWGCompareOptions options;
    options.setOffset(Point2d(7, -3));

    std::vector<int> states1, states2;
    std::vector<std::vector<int>> signature;
    for (int workers : {1, 2, 9}) {
        Comparison c;
        c.run(d1, d2, &options, Box2d(), workers);
        if (workers == 1) {
            states1 = states(d1);
            states2 = states(d2);
            signature = itemSignature(c.items);
            // The pair must really hold every outcome.
            std::map<int, int> seen;
            for (int s : states1)
                ++seen[s];
            for (int s : states2)
                ++seen[s];
            for (int s : {1, 2, 3, 4})
                EXPECT_GT(seen[s], 0) << "no entity ended in state " << s;
            EXPECT_GT(signature.size(), 10u);
            continue;
        }
        EXPECT_EQ(states(d1), states1) << workers << " workers";
        EXPECT_EQ(states(d2), states2) << workers << " workers";
        EXPECT_EQ(itemSignature(c.items), signature) << workers << " workers";
    }
}

namespace {

// The states as one worker gives them, handling the ten lists one after another in queue
// order and writing every state at once. An entity left changed whose candidates all turned out
// the same as entities of their own drawing is then added or deleted; a checked entity ends changed.
void compareInQueueOrder(GDWGComparer& comparer)
{
    const GEdoMatcher& m = comparer.matcher();
    struct Unequal
    {
        ICadEdo* edo;
        std::vector<void*> candidates;
        bool ofDrawing1;
    };
    std::vector<Unequal> unequal;
    for (int kind = EdoLine; kind <= EdoHatch; ++kind) {
        for (bool ofDrawing1 : {true, false}) {
            const GBoxTree2d* tree = comparer.getBoxTree(kind, !ofDrawing1);
            for (ICadEdo* e : comparer.getEdoList(kind, ofDrawing1)) {
                if (e->getState() != EdoNotCompared)
                    continue;
                const Box2d box = ofDrawing1 ? m.boxToDrawing2(e->getBox()) : m.boxToDrawing1(e->getBox());
                const double margin = ofDrawing1 ? m.toleranceInDrawing2(kind) : m.toleranceOf(kind);
                const std::vector<void*> candidates = tree->search(box, margin);
                bool matched = false;
                for (void* item : candidates) {
                    auto* c = static_cast<ICadEdo*>(item);
                    ICadEdo* edo1 = ofDrawing1 ? e : c;
                    ICadEdo* edo2 = ofDrawing1 ? c : e;
                    if (m.attributesMatch(edo1, edo2) && m.isEqual(edo1, edo2)) {
                        e->setState(EdoSame);
                        c->setState(EdoSame);
                        matched = true;
                        break;
                    }
                }
                if (!matched)
                    e->setState(!candidates.empty() ? EdoChanged : ofDrawing1 ? EdoDeleted : EdoAdded);
                if (!matched && !candidates.empty())
                    unequal.push_back({e, candidates, ofDrawing1});
            }
        }
    }
    for (const Unequal& u : unequal) {
        const bool alone = std::all_of(u.candidates.begin(), u.candidates.end(), [](void* c) {
            return static_cast<ICadEdo*>(c)->getState() == EdoSame;
        });
        if (u.edo->getState() == EdoChanged && alone)
            u.edo->setState(u.ofDrawing1 ? EdoDeleted : EdoAdded);
    }
    for (int kind = EdoLine; kind <= EdoHatch; ++kind) {
        for (bool ofDrawing1 : {true, false}) {
            for (ICadEdo* e : comparer.getEdoList(kind, ofDrawing1)) {
                if (e->isChecked())
                    e->setState(EdoChanged);
            }
        }
    }
}

} // namespace

TEST(GDWGComparer, StatesAreThoseOfOneWorkerHandlingTheListsInQueueOrder)
{
    for (const TestMapping& map : {TestMapping{1.0, Point2d(7, -3)}, TestMapping{1.5, Point2d(7, -3)}}) {
        TestDrawing d1;
        TestDrawing d2(map);
        buildBusyPair(d1, d2);
        GDWGCompareOptions options;
        options.setOffset(map.offset);
        options.setScale(map.scale);

        Box2d none;
        GDWGComparer reference(&d1.model, &d2.model, nullptr, &options, &none);
        compareInQueueOrder(reference);
        const std::vector<int> expected1 = states(d1);
        const std::vector<int> expected2 = states(d2);

        Comparison c;
        c.run(d1, d2, &options, Box2d(), 4);
        EXPECT_EQ(states(d1), expected1) << "scale " << map.scale;
        EXPECT_EQ(states(d2), expected2) << "scale " << map.scale;
    }
}
