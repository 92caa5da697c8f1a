/*
 * Exercises the model that owns drawing entities, from creation to destruction, and the container
 * that owns models. Entities come from the model's creator or are constructed directly, and addEdo
 * hands them over. From then on they count for extents, iteration and box queries, whose hits land
 * in the model's one selection set, keyed by entity id. Notifications reach the listeners with a
 * code; the loaded code first brings lines and arcs into normal form, and destroying the model
 * tells the listeners before entities go. The large-model tests cover the work that is split over
 * threads.
 */
#include "model/GCadModel.h"
#include "geometry/LoopSet.h"
#include "model/GCadModelContainer.h"
#include "model/GCadPointEdo.h"
#include "model/ICadArcEdo.h"
#include "model/ICadCircleEdo.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadHatchEdo.h"
#include "model/ICadLineEdo.h"
#include "model/ICadModelListener.h"
#include "model/ICadPointEdo.h"
#include "model/ICadSelSet.h"
#include "model/ICadTextEdo.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>

#include <memory>
#include <thread>
#include <vector>

using namespace HarlDiffer;

namespace {

// Builds entities of one model and adds them.
class ModelBuilder
{
public:
    // Keeps a reference, so the model has to outlive the builder.
    explicit ModelBuilder(ICadModel& m) : model(m) {}

    ICadEdo* line(double x1, double y1, double x2, double y2)
    {
        auto* e = dynamic_cast<ICadLineEdo*>(make(EdoLine));
        e->setStartPoint(Point2d(x1, y1));
        e->setEndPoint(Point2d(x2, y2));
        return add(e);
    }
    ICadEdo* arc(double cx, double cy, double r, double a0, double a1)
    {
        auto* e = dynamic_cast<ICadArcEdo*>(make(EdoArc));
        e->getCenter() = Point2d(cx, cy);
        e->setRadius(r);
        e->setStartAngle(a0);
        e->setEndAngle(a1);
        return add(e);
    }
    ICadEdo* circle(double cx, double cy, double r)
    {
        auto* e = dynamic_cast<ICadCircleEdo*>(make(EdoCircle));
        e->getCenter() = Point2d(cx, cy);
        e->setRadius(r);
        return add(e);
    }
    // The box is set directly instead of laid out, so these tests do not depend on any font
    // measure.
    ICadEdo* text(const Box2d& box)
    {
        auto* e = dynamic_cast<ICadTextEdo*>(make(EdoText));
        e->getText() = QStringLiteral("A");
        e->setTextBox(box);
        return add(e);
    }
    ICadEdo* hatch(const Box2d& b)
    {
        auto* e = dynamic_cast<ICadHatchEdo*>(make(EdoHatch));
        // The set and its loop are handed to the hatch, and nothing here frees them. The corners
        // run counter-clockwise from the lower left.
        e->setLoops(new LoopSet{new Loop{Point2d(b.minx, b.miny), Point2d(b.maxx, b.miny),
                                         Point2d(b.maxx, b.maxy), Point2d(b.minx, b.maxy)}});
        return add(e);
    }
    // Loops as given: outer counter-clockwise and holes clockwise, as the readers make them.
    ICadEdo* hatchLoops(const std::vector<Loop>& loops)
    {
        auto* e = dynamic_cast<ICadHatchEdo*>(make(EdoHatch));
        auto* set = new LoopSet;
        // The set holds pointers, so each loop is copied to the heap and the caller's vector stays
        // independent.
        for (const Loop& l : loops)
            set->push_back(new Loop(l));
        e->setLoops(set);
        return add(e);
    }
    ICadEdo* point(double x, double y)
    {
        auto* e = dynamic_cast<ICadPointEdo*>(make(EdoPoint));
        e->getPosition() = Point2d(x, y);
        return add(e);
    }

private:
    ICadEdo* make(int type)
    {
        ICadEdo* e = model.getCreator()->createEdo(type);
        // An EXPECT because the ASSERT macros return without a value and so work just in void
        // functions.
        EXPECT_NE(e, nullptr);
        return e;
    }
    ICadEdo* add(ICadEdo* e)
    {
        // The model owns the entity from here on. The pointer returned to the test is borrowed and
        // ends with the model.
        model.addEdo(e);
        return e;
    }
    ICadModel& model;
};

// Lists the ids in the order in which the set iterates, which the tests expect to be ascending.
// Along the way it checks that each key is the id of the entity stored under it.
std::vector<int> selectedIds(ICadModel& model)
{
    std::vector<int> ids;
    for (auto it = model.getSelSet()->getItems().cbegin(); it != model.getSelSet()->getItems().cend(); ++it) {
        EXPECT_EQ(it.key(), it.value()->getId());
        ids.push_back(it.key());
    }
    return ids;
}

// Uses a fresh model with a single entity, so a hit can only be that one. The size is tested
// first, which keeps first() from being called on an empty set.
bool selects(const Box2d& query, const std::function<ICadEdo*(ModelBuilder&)>& make)
{
    GCadModel model;
    ModelBuilder b(model);
    ICadEdo* e = make(b);
    model.queryEdos(query);
    const auto& items = model.getSelSet()->getItems();
    return items.size() == 1 && items.first() == e;
}

class RecordingListener : public ICadModelListener
{
public:
    std::function<void(int)> onChange;
    std::vector<int> codes;
    void onModelChanged(int code) override
    {
        // Recorded before the callback runs, so the code is kept even if the callback removes this
        // listener.
        codes.push_back(code);
        if (onChange)
            onChange(code);
    }
};

} // namespace

TEST(GCadModel, CreateEdoForEveryTypeCode)
{
    GCadModel model;
    ICadEdoCreator* creator = model.getCreator();
    // Ids count up over the types; refused codes use none.
    const int types[] = {EdoPoint, EdoLine, 6, EdoArc, EdoCircle, 7, -1, EdoText, EdoHatch};
    int expectedId = 0;
    for (int type : types) {
        std::unique_ptr<ICadEdo> e(creator->createEdo(type));
        // The valid codes run from 0 to EdoPoint; anything outside must give null.
        if (type < 0 || type > EdoPoint) {
            EXPECT_EQ(e, nullptr) << type;
            continue;
        }
        ASSERT_NE(e, nullptr) << type;
        EXPECT_EQ(e->getType(), type);
        // The counter moves on just for accepted codes. EdoPoint gets 0, EdoLine 1 and EdoArc 2,
        // although the refused 6 is tried between the last two.
        EXPECT_EQ(e->getId(), expectedId++);
        EXPECT_EQ(e->getModel(), &model);
        EXPECT_FALSE(e->isHighlighted());
        EXPECT_FALSE(e->isChecked());
    }
    // Created, not added.
    EXPECT_EQ(model.getEdoCount(), 0);
}

TEST(GCadModel, ExtentsFollowAddedEntities)
{
    GCadModel model;
    // A model without entities reports a zero box at the origin. Once it holds an entity that has
    // no box, the answer is the null box instead.
    EXPECT_EQ(model.getExtents(), Box2d(0, 0, 0, 0));

    ModelBuilder b(model);
    // A text not laid out has the null box: it adds nothing, even as the first entity.
    b.text(Box2d());
    EXPECT_TRUE(model.getExtents().IsNull());
    b.point(3, 4);
    EXPECT_EQ(model.getExtents(), Box2d(3, 4, 3, 4));
    b.line(-1, 10, 2, 5);
    // The line's box is (-1, 5) to (2, 10). Merged with the point (3, 4) it gives (-1, 4) to (3,
    // 10).
    EXPECT_EQ(model.getExtents(), Box2d(-1, 4, 3, 10));

    // Moving an entity later does not refresh the cached box.
    ICadEdoIterator* it = model.createIterator();
    // An iterator starts before the first entity: the first step reaches the text, the second the
    // point.
    it->moveNext();
    it->moveNext();
    dynamic_cast<ICadPointEdo*>(it->current())->getPosition() = Point2d(100, 100);
    delete it;
    EXPECT_EQ(model.getExtents(), Box2d(-1, 4, 3, 10));
}

// A large model's extents are merged in ranges side by side: still the box that merging every entity's box in
// turn gives, with the extremes anywhere and with NaN coordinates, whose comparisons depend on the order (a
// NaN merged into a box changes nothing; a box starting from NaN takes nothing in).
TEST(GCadModel, LargeModelExtentsAreTheBoxesMergedInTurn)
{
    for (bool withNaN : {false, true}) {
        SCOPED_TRACE(withNaN ? "with NaN" : "without NaN");
        GCadModel model;
        ModelBuilder b(model);
        b.text(Box2d());
        // Ordinary points stay within 0 to 99 on both axes, so the left side -7 and the top 250
        // each depend on a single entity and a lost range would show. Entity 0 is the text with
        // the null box. In the NaN round one NaN point is number 16384, directly before the
        // extreme at 16385.
        for (int i = 1; i < 100000; ++i) {
            if (i == 16385)
                b.point(-7, 50);
            else if (i == 40001)
                b.point(50, 250);
            else if (withNaN && i % 1024 == 0)
                b.point(std::nan(""), 5);
            else
                b.point(i % 100, (i / 100) % 100);
        }
        EXPECT_EQ(model.getExtents(), Box2d(-7, 0, 99, 250));
    }
}

TEST(GCadModel, IteratorWalksTheLiveList)
{
    GCadModel model;
    // With nothing to walk, current is null both before and after the failed step.
    std::unique_ptr<ICadEdoIterator> empty(model.createIterator());
    EXPECT_EQ(empty->current(), nullptr);
    EXPECT_FALSE(empty->moveNext());
    EXPECT_EQ(empty->current(), nullptr);

    ModelBuilder b(model);
    ICadEdo* p = b.point(0, 0);
    std::unique_ptr<ICadEdoIterator> it(model.createIterator());
    // Added after the iterator was made, and still reached by it.
    ICadEdo* l = b.line(0, 0, 1, 1);
    ASSERT_TRUE(it->moveNext());
    EXPECT_EQ(it->current(), p);
    ASSERT_TRUE(it->moveNext());
    EXPECT_EQ(it->current(), l);
    EXPECT_FALSE(it->moveNext());
    // Past the end, current goes back to null and further steps keep failing.
    EXPECT_EQ(it->current(), nullptr);
    EXPECT_FALSE(it->moveNext());

    EXPECT_TRUE(model.containsEdo(l));
    // Comes from the same model's creator but is never added, so the model does not contain it and
    // the test has to free it.
    std::unique_ptr<ICadEdo> stray(model.getCreator()->createEdo(EdoLine));
    EXPECT_FALSE(model.containsEdo(stray.get()));
    EXPECT_EQ(model.getEdoCount(), 2);
}

TEST(GCadModel, NotifyLoadedNormalisesBeforeListenersRun)
{
    // Listeners outlive the model: it tells them when it goes.
    RecordingListener first, second;
    GCadModel model;
    ModelBuilder b(model);
    // Both start out of normal form: the line runs right to left, and the arc's start of 370 has
    // to become 10.
    auto* line = dynamic_cast<ICadLineEdo*>(b.line(5, 0, 1, 0));
    auto* arc = dynamic_cast<ICadArcEdo*>(b.arc(0, 0, 1, 370, 20));

    std::vector<Point2d> seenStart;
    // The checks sit inside the callback because the entities must already be normal when the
    // listener is told, not just when notifyListeners returns.
    first.onChange = [&](int) {
        seenStart.push_back(line->getStartPoint());
        EXPECT_DOUBLE_EQ(arc->getStartAngle(), 10.0);
    };
    model.addListener(&first);
    model.addListener(&second);
    model.addListener(&first); // already there
    model.notifyListeners(ModelLoaded);
    // One entry, although the listener was added twice; a second registration would have left two.
    ASSERT_EQ(seenStart.size(), 1u);
    EXPECT_EQ(seenStart[0], Point2d(1, 0));
    EXPECT_EQ(first.codes, std::vector<int>{4});
    EXPECT_EQ(second.codes, std::vector<int>{4});

    // Other codes only pass through.
    line->setStartPoint(Point2d(9, 0));
    model.notifyListeners(ModelVisibilityChanged);
    // The end is at x 5, so a start at x 9 is out of normal form again, and this code must leave
    // it so.
    EXPECT_EQ(line->getStartPoint(), Point2d(9, 0));
    EXPECT_EQ(second.codes, (std::vector<int>{4, 1}));

    model.removeListener(&first);
    model.notifyListeners(0);
    // Still the two codes from before the removal, while the other listener also gets the third.
    EXPECT_EQ(first.codes.size(), 2u);
    EXPECT_EQ(second.codes, (std::vector<int>{4, 1, 0}));
}

TEST(GCadModel, ListenerMayRemoveListenersWhileTold)
{
    RecordingListener a, b, c;
    GCadModel model;
    // Removes itself and the next listener in the middle of the round. The second must then not be
    // called at all, and the third must not be skipped because the list became shorter.
    a.onChange = [&](int) {
        model.removeListener(&a);
        model.removeListener(&b);
    };
    model.addListener(&a);
    model.addListener(&b);
    model.addListener(&c);
    model.notifyListeners(2);
    EXPECT_EQ(a.codes.size(), 1u);
    EXPECT_TRUE(b.codes.empty());
    EXPECT_EQ(c.codes.size(), 1u);
}

TEST(GCadModel, OffsetScaleAndNames)
{
    GCadModel model;
    EXPECT_EQ(model.getOffset(), Point2d(0, 0));
    EXPECT_EQ(model.getScale(), 1.0);
    model.setOffsetScale(Point2d(2, -3), 0.5);
    EXPECT_EQ(model.getOffset(), Point2d(2, -3));
    EXPECT_EQ(model.getScale(), 0.5);
    model.getFileName() = QStringLiteral("/tmp/a.dxf");
    model.getLayoutName() = QStringLiteral("Model");
    EXPECT_EQ(model.getFileName(), QStringLiteral("/tmp/a.dxf"));
    EXPECT_EQ(model.getLayoutName(), QStringLiteral("Model"));
    // selectedIds relies on this, as it takes the begin and end iterators from separate calls.
    EXPECT_EQ(model.getSelSet(), model.getSelSet());
    EXPECT_EQ(model.clone(), nullptr);
}

TEST(GCadModel, QueryEdosPerKind)
{
    // The rule differs by kind. A line is hit when part of it runs through the box. Arcs and
    // circles are hit when they cross one of the box's diagonals, so one that lies inside can be
    // passed over. Texts go by overlap of their box, where a shared edge is not enough, hatches by
    // their filled area, and points are not selected.
    const Box2d q(0, 0, 10, 10);
    struct Case
    {
        // Worked rows: the line past the corner has x + y = 20.5 along its length while the corner
        // has 20, so it runs outside although its bounding box overlaps. The arc from 60 to 80
        // passes neither 45 nor 135 degrees, where the diagonals leave the shared centre. The
        // circle around (5, -2) enters through the lower edge, but both diagonals are about 4.95
        // from its centre and its radius is 2.5.
        const char* what;
        std::function<ICadEdo*(ModelBuilder&)> make;
        bool selected;
    } cases[] = {
        {"line inside", [](ModelBuilder& b) { return b.line(2, 2, 3, 8); }, true},
        {"line crossing one edge", [](ModelBuilder& b) { return b.line(5, 5, 15, 6); }, true},
        {"line crossing the box", [](ModelBuilder& b) { return b.line(-5, 5, 15, 6); }, true},
        {"line past the corner", [](ModelBuilder& b) { return b.line(9, 11.5, 11.5, 9); }, false},
        {"line beside the box", [](ModelBuilder& b) { return b.line(10.5, 2, 10.5, 8); }, false},
        {"arc through a diagonal", [](ModelBuilder& b) { return b.arc(5, 5, 3, 0, 90); }, true},
        {"arc through the other diagonal", [](ModelBuilder& b) { return b.arc(5, 5, 3, 100, 170); }, true},
        {"arc inside, off the diagonals", [](ModelBuilder& b) { return b.arc(5, 5, 3, 60, 80); }, false},
        {"arc given clockwise", [](ModelBuilder& b) { return b.arc(5, 5, 3, 90, 0); }, true},
        {"arc beside the box", [](ModelBuilder& b) { return b.arc(12, 5, 1.5, 90, 270); }, false},
        {"circle inside", [](ModelBuilder& b) { return b.circle(5, 5, 3); }, true},
        {"circle around the box", [](ModelBuilder& b) { return b.circle(5, 5, 20); }, false},
        {"circle over an edge, off the diagonals", [](ModelBuilder& b) { return b.circle(5, -2, 2.5); },
         false},
        {"circle of default radius", [](ModelBuilder& b) { return b.circle(5, 5, -1); }, false},
        {"text overlapping", [](ModelBuilder& b) { return b.text(Box2d(8, 8, 12, 9)); }, true},
        {"text around the box", [](ModelBuilder& b) { return b.text(Box2d(-5, -5, 15, 15)); }, true},
        {"text sharing an edge only", [](ModelBuilder& b) { return b.text(Box2d(10, 2, 12, 4)); }, false},
        {"text beside", [](ModelBuilder& b) { return b.text(Box2d(10.5, 2, 12, 4)); }, false},
        {"hatch overlapping", [](ModelBuilder& b) { return b.hatch(Box2d(-2, -2, 1, 1)); }, true},
        {"hatch inside", [](ModelBuilder& b) { return b.hatch(Box2d(4, 4, 6, 6)); }, true},
        {"hatch around the box", [](ModelBuilder& b) { return b.hatch(Box2d(-4, -4, 16, 16)); }, true},
        {"clockwise hatch overlapping",
         [](ModelBuilder& b) {
             // Runs clockwise, against the usual direction of an outer loop. The overlap from 8 to
             // 10 must count all the same.
             return b.hatchLoops({{Point2d(8, 8), Point2d(8, 12), Point2d(12, 12), Point2d(12, 8)}});
         },
         true},
        {"hatch ring over the box edge",
         [](ModelBuilder& b) {
             // The box corner (0, 0) lies in the hole, which ends at 3. The hit comes from the
             // filled strip between 3 and 5.
             return b.hatchLoops({{Point2d(-10, -10), Point2d(5, -10), Point2d(5, 5), Point2d(-10, 5)},
                                  {Point2d(-8, -8), Point2d(-8, 3), Point2d(3, 3), Point2d(3, -8)}});
         },
         true},
        {"box within a hatch's hole",
         [](ModelBuilder& b) {
             // The hole from -5 to 15 holds the whole box, so no filled area reaches it, although
             // the outer loop surrounds it.
             return b.hatchLoops({{Point2d(-10, -10), Point2d(20, -10), Point2d(20, 20), Point2d(-10, 20)},
                                  {Point2d(-5, -5), Point2d(-5, 15), Point2d(15, 15), Point2d(15, -5)}});
         },
         false},
        {"hatch beside", [](ModelBuilder& b) { return b.hatch(Box2d(10.5, 0, 11, 10)); }, false},
        {"point inside", [](ModelBuilder& b) { return b.point(5, 5); }, false},
        {"far away", [](ModelBuilder& b) { return b.line(100, 100, 101, 101); }, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(selects(q, c.make), c.selected) << c.what;
}

TEST(GCadModel, QueryEdosFillsTheSelectionSet)
{
    GCadModel model;
    ModelBuilder b(model);
    b.line(1, 1, 2, 2);     // 0
    b.point(1, 1);          // 1
    b.circle(50, 50, 3);    // 2
    b.line(48, 48, 52, 52); // 3

    model.queryEdos(Box2d(0, 0, 10, 10));
    // Entity 1 is a point inside the query box and stays out of the result.
    EXPECT_EQ(selectedIds(model), std::vector<int>{0});

    // A null box leaves the set as it was; any real box empties it first.
    model.queryEdos(Box2d());
    // With minx 5 above maxx 4 the box counts as null, just like the default one, so the earlier
    // result has to survive both queries.
    Box2d inverted;
    inverted.minx = 5;
    inverted.miny = 0;
    inverted.maxx = 4;
    inverted.maxy = 10;
    model.queryEdos(inverted);
    EXPECT_EQ(selectedIds(model), std::vector<int>{0});
    model.queryEdos(Box2d(45, 45, 55, 55));
    // The circle crosses both diagonals of this box and the line runs along one of them.
    EXPECT_EQ(selectedIds(model), (std::vector<int>{2, 3}));
    model.queryEdos(Box2d(200, 200, 210, 210));
    EXPECT_TRUE(selectedIds(model).empty());
    // A zero-size box is a real box.
    model.queryEdos(Box2d(1.5, 1.5, 1.5, 1.5));
    // The point (1.5, 1.5) lies on the line from (1, 1) to (2, 2).
    EXPECT_EQ(selectedIds(model), std::vector<int>{0});
}

TEST(GCadModel, EntitiesAddedAfterAQueryAreFound)
{
    GCadModel model;
    ModelBuilder b(model);
    b.line(1, 1, 2, 2);
    // Queries once before more entities arrive, so anything the model keeps from this query knows
    // just the first line and would hide the later ones if it were reused unchanged.
    model.queryEdos(Box2d(0, 0, 10, 10));
    ASSERT_EQ(selectedIds(model), std::vector<int>{0});

    b.line(3, 3, 4, 4);
    b.hatch(Box2d(20, 20, 30, 30));
    EXPECT_EQ(model.getExtents(), Box2d(1, 1, 30, 30));
    model.queryEdos(Box2d(0, 0, 10, 10));
    EXPECT_EQ(selectedIds(model), (std::vector<int>{0, 1}));
    // This box lies wholly inside the hatch and touches none of its edges, so the fill itself has
    // to count.
    model.queryEdos(Box2d(25, 25, 26, 26));
    EXPECT_EQ(selectedIds(model), std::vector<int>{2});
}

TEST(GCadModel, ConcurrentQueriesShareOneIndex)
{
    GCadModel model;
    ModelBuilder b(model);
    // Line i leans from x = i at the bottom to i + 0.5 at the top, so neighbours do not overlap in
    // x.
    for (int i = 0; i < 200; ++i)
        b.line(i, 0, i + 0.5, 1);
    std::vector<std::thread> threads;
    // No query runs beforehand, so the threads meet a model that has not been queried yet. They
    // ask for the same box, so the final selection is the same whichever thread finishes last.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&model] {
            for (int k = 0; k < 20; ++k)
                model.queryEdos(Box2d(10.2, 0.2, 20.2, 0.8));
        });
    for (auto& th : threads)
        th.join();
    // Lines 10 .. 20 reach into x 10.2 .. 20.2.
    std::vector<int> expected;
    for (int i = 10; i <= 20; ++i)
        expected.push_back(i);
    EXPECT_EQ(selectedIds(model), expected);
}

namespace {
class TrackedModel : public GCadModel
{
public:
    explicit TrackedModel(int* deaths) : m_deaths(deaths) {}
    // Counts destructions through a pointer to the test's own counter, which has to outlive the
    // model.
    ~TrackedModel() override { ++*m_deaths; }

private:
    int* m_deaths;
};
} // namespace

// A point that counts its destruction, so that a test sees every entity freed exactly once.
class CountedPoint : public GCadPointEdo
{
public:
    explicit CountedPoint(std::atomic<int>& freed) : m_freed(freed) {}
    ~CountedPoint() override { ++m_freed; }

private:
    // Atomic because a large model runs these destructors on several threads at once.
    std::atomic<int>& m_freed;
};

// A large model frees its entities on several threads: each exactly once, and the listeners are told
// before any goes.
TEST(GCadModel, LargeModelFreesEveryEntityOnce)
{
    for (int count : {10, 200001}) {
        std::atomic<int> freed{0};
        auto* model = new GCadModel();
        for (int i = 0; i < count; ++i)
            model->addEdo(new CountedPoint(freed));
        // Neither 0 nor a possible count, so the check for 0 also fails if the listener was never
        // told.
        int freedWhenTold = -1;
        RecordingListener listener;
        listener.onChange = [&](int code) {
            if (code == ModelDestroyed)
                freedWhenTold = freed.load();
        };
        // The listener outlives the model, which is deleted within this pass of the loop while the
        // listener still exists.
        model->addListener(&listener);
        delete model;
        EXPECT_EQ(freedWhenTold, 0) << count;
        EXPECT_EQ(freed.load(), count);
    }
}

namespace {
// Initialised at compile time and trivially destroyed, so it can still be counted up and read
// while other statics are being torn down.
std::atomic<int> g_freedAtExit{0};

// Ends the way a program holding a large model in a static ends: the model made before the pool's first
// use, the application made and gone, then exit frees the model and reports how many entities went.
[[noreturn]] void exitWithLargeStaticModel()
{
    struct Report
    {
        // Writes to stderr because that is the stream the death test matches its pattern against.
        ~Report() { std::fprintf(stderr, "freed %d\n", g_freedAtExit.load()); }
    };
    static Report report; // made first, so it reports after the model is gone
    // Static objects are destroyed in reverse order of construction, so this model goes before the
    // report but after whatever is first created later in this function.
    static std::unique_ptr<GCadModel> model(new GCadModel());
    for (int i = 0; i < 200001; ++i)
        model->addEdo(new CountedPoint(g_freedAtExit));
    // The empty job brings the global pool into being after the model, so at exit the pool is gone
    // by the time the model frees its entities.
    QThreadPool::globalInstance()->start([] {});
    {
        // The inner block ends the application object's life here, before the exit begins.
        int argc = 1;
        char arg0[] = "LargeModelFreedAtExit";
        char* argv[] = {arg0, nullptr};
        QCoreApplication app(argc, argv);
    }
    // Runs the destructors of static objects, which is where the model is freed.
    std::exit(0);
}
} // namespace

// A large model freed at exit, after the application object and the pool are gone: every entity is
// freed and the program ends cleanly.
TEST(GCadModelDeathTest, LargeModelFreedAtExitAfterTheApplication)
{
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    // Runs in a child process, so the exit does not end the test run. The child must return 0, and
    // its output must show the same count as was added, 200001.
    EXPECT_EXIT(exitWithLargeStaticModel(), ::testing::ExitedWithCode(0), "freed 200001");
}

TEST(GCadModelContainer, OwnsItsModels)
{
    // Declared outside the block because the container's destructor, which runs at the end of the
    // block, still counts into it.
    int deaths = 0;
    {
        GCadModelContainer container;
        ICadModel* made = container.createModel();
        ASSERT_NE(made, nullptr);
        // Creating a model does not put it into the container; addModel does that and hands over
        // ownership.
        EXPECT_EQ(container.size(), 0);
        auto* a = new TrackedModel(&deaths);
        auto* b = new TrackedModel(&deaths);
        container.addModel(made);
        container.addModel(a);
        container.addModel(b);
        a->getFileName() = QStringLiteral("a.dwg");
        a->getLayoutName() = QStringLiteral("Model");
        EXPECT_EQ(container.findModel(QStringLiteral("a.dwg"), QStringLiteral("Model")), nullptr);
        EXPECT_EQ(container.size(), 3);
        EXPECT_EQ(container.get(1), a);
        EXPECT_EQ(container.get(3), nullptr);

        container.removeModel(a);
        // Removing a held model destroys it at once, so the pointer must not be used afterwards.
        // The models behind it move up, which brings b from index 2 to 1.
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(container.size(), 2);
        EXPECT_EQ(container.get(1), b);

        // A model the container does not hold is left to its owner.
        TrackedModel outside(&deaths);
        // This model lives on the stack, so the container must not delete it. It dies at the end
        // of the block, before the container does, and brings the count to 2; b then makes it 3,
        // while the first model is not tracked.
        container.removeModel(&outside);
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(container.size(), 2);
    }
    // b and the stack model; the container freed the rest too (the leak checker watches).
    EXPECT_EQ(deaths, 3);
}
