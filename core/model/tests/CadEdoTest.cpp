/*
 * Checks the concrete entity classes through the interfaces that the rest of the core uses. The
 * first tests run the same checks over one entity of each kind: type code, default values, clone
 * and assign. The later ones look at what differs by kind, namely copied geometry, boxes, key
 * points and normal form. The last one lets several threads read and write entity states at the
 * same time. Each test builds its own entities, so the tests share no state and can run in any
 * order.
 */
#include "model/GCadArcEdo.h"
#include "model/GCadCircleEdo.h"
#include "model/GCadHatchEdo.h"
#include "model/GCadLineEdo.h"
#include "model/GCadPointEdo.h"
#include "model/GCadPolygonEdo.h"
#include "model/GCadTextEdo.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using HarlDiffer::Box2d;
using HarlDiffer::Loop;
using HarlDiffer::LoopSet;
using HarlDiffer::Point2d;
using HarlDiffer::PointList;

namespace {

// The order follows the type codes of CadEdoType, 0 for the line up to 6 for the polygon.
// TypeCodesAndKindInterfaces uses the index as the expected code, so a new kind has to go in at
// the position of its code.
std::vector<std::unique_ptr<ICadEdo>> oneOfEachKind()
{
    std::vector<std::unique_ptr<ICadEdo>> v;
    v.emplace_back(new GCadLineEdo);
    v.emplace_back(new GCadArcEdo);
    v.emplace_back(new GCadCircleEdo);
    v.emplace_back(new GCadTextEdo);
    v.emplace_back(new GCadHatchEdo);
    v.emplace_back(new GCadPointEdo);
    v.emplace_back(new GCadPolygonEdo);
    return v;
}

// Builds a loop set on the heap from nested point lists. The caller owns the result; the tests
// hand it straight to setLoops, which takes over the set and its loops.
LoopSet* makeLoops(std::initializer_list<std::initializer_list<Point2d>> loops)
{
    auto* set = new LoopSet;
    for (const auto& l : loops)
        set->push_back(new Loop(l));
    return set;
}

} // namespace

TEST(CadEdo, TypeCodesAndKindInterfaces)
{
    const auto edos = oneOfEachKind();
    for (int i = 0; i < 7; ++i) {
        // A plain observer: the vector keeps ownership until the test ends.
        ICadEdo* e = edos[i].get();
        EXPECT_EQ(e->getType(), i);
        // Entry k tells whether the entity can be reached as the kind with type code k. A
        // dynamic_cast is needed because ICadEdo is a virtual base, from which static_cast cannot
        // go down.
        const bool kinds[] = {
            dynamic_cast<ICadLineEdo*>(e) != nullptr,   dynamic_cast<ICadArcEdo*>(e) != nullptr,
            dynamic_cast<ICadCircleEdo*>(e) != nullptr, dynamic_cast<ICadTextEdo*>(e) != nullptr,
            dynamic_cast<ICadHatchEdo*>(e) != nullptr,  dynamic_cast<ICadPointEdo*>(e) != nullptr,
            dynamic_cast<ICadPolygonEdo*>(e) != nullptr};
        // Just one entry may be true. For the circle, i = 2, only kinds[2] is expected to hold, so
        // a class that also inherited a second kind interface would fail here.
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(kinds[k], k == i) << i << " as " << k;
    }
}

TEST(CadEdo, CommonDefaults)
{
    // The range-for keeps the returned temporary vector alive until the loop ends, so the
    // references stay valid.
    for (const auto& e : oneOfEachKind()) {
        EXPECT_EQ(e->getLayer(), -1);
        EXPECT_EQ(e->getColor(), -1);
        EXPECT_EQ(e->getLineType(), 0);
        EXPECT_EQ(e->getState(), 0);
        EXPECT_EQ(e->getSpare1(), -1);
        EXPECT_EQ(e->getSpare2(), -1);
        EXPECT_FALSE(e->isChecked());
        EXPECT_TRUE(e->getCheckUser().isEmpty());
        EXPECT_TRUE(e->getCheckDate().isEmpty());
        EXPECT_TRUE(e->getRemark().isEmpty());
        EXPECT_FALSE(e->isHighlighted());
        EXPECT_EQ(e->getGroup(), 0);
    }
}

TEST(CadEdo, CloneCopiesCommonRecordAndAssignDoesNothing)
{
    // A made-up address that serves only as a value to compare. Nothing may dereference it, so
    // setModel, clone and the destructors must all leave the model untouched.
    auto* model = reinterpret_cast<ICadModel*>(std::uintptr_t(0x1000));
    for (const auto& e : oneOfEachKind()) {
        // The values set from here on differ from those in CommonDefaults, so a field that clone
        // forgets shows up as its default.
        e->setId(17);
        e->setLayer(3);
        e->setColor(0xFF00FF);
        e->setLineType(2);
        e->setState(4);
        e->setSpare1(8);
        e->setSpare2(9);
        e->setChecked(true);
        e->setCheckUser("wang");
        e->setCheckDate("2024-05-01 10:00:00");
        e->setRemark("moved");
        e->setModel(model);
        e->setHighlighted(true);
        e->setGroup(1);
        // clone hands ownership to the caller, hence the unique_ptr.
        std::unique_ptr<ICadEdo> c(e->clone());
        ASSERT_TRUE(c);
        EXPECT_EQ(c->getType(), e->getType());
        EXPECT_EQ(c->getId(), 17);
        EXPECT_EQ(c->getLayer(), 3);
        EXPECT_EQ(c->getColor(), 0xFF00FF);
        EXPECT_EQ(c->getLineType(), 2);
        EXPECT_EQ(c->getState(), 4);
        EXPECT_EQ(c->getSpare1(), 8);
        EXPECT_EQ(c->getSpare2(), 9);
        EXPECT_TRUE(c->isChecked());
        EXPECT_EQ(c->getCheckUser(), "wang");
        EXPECT_EQ(c->getCheckDate(), "2024-05-01 10:00:00");
        EXPECT_EQ(c->getRemark(), "moved");
        EXPECT_EQ(c->getModel(), model);
        EXPECT_TRUE(c->isHighlighted());
        EXPECT_EQ(c->getGroup(), 1);

        // A second clone is made to differ in id and remark. If assign copied anything from it,
        // the 17 or the "moved" expected below would be lost.
        std::unique_ptr<ICadEdo> other(e->clone());
        other->setId(99);
        other->setRemark("x");
        e->assign(other.get());
        EXPECT_EQ(e->getId(), 17);
        EXPECT_EQ(e->getRemark(), "moved");
    }
}

TEST(CadEdo, CloneCopiesKindData)
{
    GCadLineEdo line;
    line.setStartPoint(Point2d(1, 2));
    line.setEndPoint(Point2d(4, 6));
    line.setLineWidth(0.5);
    // clone on the concrete class returns the concrete type, so the kind's getters are at hand
    // without a cast.
    std::unique_ptr<GCadLineEdo> l(line.clone());
    EXPECT_EQ(l->getStartPoint(), Point2d(1, 2));
    EXPECT_EQ(l->getEndPoint(), Point2d(4, 6));
    EXPECT_EQ(l->getLineWidth(), 0.5);
    // The length follows from the end points: (4 - 1, 6 - 2) = (3, 4), and the root of 9 + 16 is
    // 5.
    EXPECT_DOUBLE_EQ(l->getLength(), 5.0);

    GCadArcEdo arc;
    arc.getCenter() = Point2d(1, 1);
    arc.setRadius(2);
    arc.setStartAngle(10);
    arc.setEndAngle(50);
    arc.setLineWidth(3);
    std::unique_ptr<GCadArcEdo> a(arc.clone());
    EXPECT_EQ(a->getCenter(), Point2d(1, 1));
    EXPECT_EQ(a->getRadius(), 2);
    EXPECT_EQ(a->getStartAngle(), 10);
    EXPECT_EQ(a->getEndAngle(), 50);
    EXPECT_EQ(a->getLineWidth(), 3);

    GCadTextEdo text;
    text.getText() = "A-1";
    text.getFontName() = "txt";
    text.getPosition() = Point2d(3, 4);
    text.setAngle(0.5);
    text.setHeight(2.5);
    // Has to come after the text, font, position, angle and height are set, because it measures
    // with them. The arguments 0, 0 ask for centre and middle alignment.
    text.layoutTextBox(0, 0);
    std::unique_ptr<GCadTextEdo> t(text.clone());
    EXPECT_EQ(t->getText(), "A-1");
    EXPECT_EQ(t->getFontName(), "txt");
    EXPECT_EQ(t->getPosition(), Point2d(3, 4));
    EXPECT_EQ(t->getAngle(), 0.5);
    EXPECT_EQ(t->getHeight(), 2.5);
    // Width, align point and box are compared with the source instead of fixed numbers, since
    // measured text depends on the fonts of the machine.
    EXPECT_EQ(t->getTextWidth(), text.getTextWidth());
    EXPECT_EQ(t->getAlignPoint(), text.getAlignPoint());
    EXPECT_EQ(t->getBox(), text.getBox());
    // getText returns a writable reference, so this changes the clone's string in place; the
    // source must keep its own.
    t->getText() = "B";
    EXPECT_EQ(text.getText(), "A-1");

    GCadPointEdo point;
    point.getPosition() = Point2d(7, 8);
    point.setWidth(4);
    std::unique_ptr<GCadPointEdo> p(point.clone());
    EXPECT_EQ(p->getPosition(), Point2d(7, 8));
    EXPECT_EQ(p->getWidth(), 4);
}

TEST(CadEdo, HatchCloneIsIndependent)
{
    GCadHatchEdo hatch;
    // Two loops, a square of 4 points and a triangle of 3 inside it. The hatch owns the set from
    // here on.
    hatch.setLoops(makeLoops({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{2, 2}, {3, 2}, {3, 3}}}));
    hatch.setSolid(false);
    hatch.getAuxList().push_back(HarlDiffer::CurveSegment(Point2d(0, 1), Point2d(10, 1)));
    std::unique_ptr<GCadHatchEdo> copy(hatch.clone());
    ASSERT_EQ(copy->getLoops()->size(), 2u);
    // Both levels must be new: the set itself and the loops it points to. Copying only the set
    // would leave two hatches freeing the same loops.
    EXPECT_NE(copy->getLoops(), hatch.getLoops());
    EXPECT_NE((*copy->getLoops())[0], (*hatch.getLoops())[0]);
    EXPECT_FALSE(copy->isSolid());
    ASSERT_EQ(copy->getAuxList().size(), 1u);

    (*(*copy->getLoops())[0])[0] = Point2d(-5, -5);
    (*copy->getLoops())[1]->push_back(Point2d(9, 9));
    copy->getAuxList()[0].end = Point2d(20, 1);
    // Frees the clone's previous set with its loops. If those were shared with the source, the
    // reads below would touch freed memory.
    copy->setLoops(makeLoops({{{1, 1}}}));
    EXPECT_EQ((*(*hatch.getLoops())[0])[0], Point2d(0, 0));
    EXPECT_EQ((*hatch.getLoops())[1]->size(), 3u);
    EXPECT_EQ(hatch.getAuxList()[0].end, Point2d(10, 1));
    // The clone's first corner was moved to (-5, -5); a shared loop would have stretched this box
    // beyond (0, 0).
    EXPECT_EQ(hatch.getBox(), Box2d(0, 0, 10, 10));
}

TEST(CadEdo, HatchBoxKeyPointsAndNormalForm)
{
    GCadHatchEdo hatch;
    EXPECT_TRUE(hatch.isSolid());
    // A new hatch already has a set, though an empty one, so callers need no null check before
    // adding loops.
    ASSERT_NE(hatch.getLoops(), nullptr);
    EXPECT_TRUE(hatch.getBox().IsNull());
    QList<Point2d> pts;
    hatch.getKeyPoints(pts, 0, KeyPointsAll);
    EXPECT_TRUE(pts.isEmpty());

    // An outer square with a hole, the outer one starting at a corner other than its lowest left.
    hatch.setLoops(makeLoops({{{10, 0}, {10, 10}, {0, 10}, {0, 0}}, {{6, 6}, {4, 6}, {4, 4}, {6, 4}}}));
    hatch.setLoops(hatch.getLoops()); // handing back the held set keeps it
    EXPECT_EQ(hatch.getBox(), Box2d(0, 0, 10, 10));
    // Bits 2 and 4 without bit 1: a hatch offers only defining points, so nothing is appended and
    // the list is still empty for the next call.
    hatch.getKeyPoints(pts, 0, KeyPointsMiddle | KeyPointsCenter);
    EXPECT_TRUE(pts.isEmpty());
    hatch.getKeyPoints(pts, 0, KeyPointsAll);
    // All 4 + 4 loop points come out in stored order, so index 4 is the first point of the hole.
    ASSERT_EQ(pts.size(), 8);
    EXPECT_EQ(pts[0], Point2d(10, 0));
    EXPECT_EQ(pts[4], Point2d(6, 6));

    hatch.normalize();
    // The hole is folded into the outer loop: n + m + 3 points, starting at the lowest left point.
    ASSERT_EQ(hatch.getLoops()->size(), 1u);
    const Loop& merged = *(*hatch.getLoops())[0];
    // With n = 4 and m = 4 that makes 4 + 4 + 3 = 11.
    EXPECT_EQ(merged.size(), 11u);
    // The hole lies inside the square, so folding it in cannot change the box.
    EXPECT_EQ(hatch.getBox(), Box2d(0, 0, 10, 10));
}

TEST(CadEdo, PolygonBoxKeyPointsNormalFormAndClone)
{
    GCadPolygonEdo poly;
    EXPECT_TRUE(poly.getBox().IsNull());
    // The list repeats (0, 0) and ends on its own first point (2, 0). The polygon takes ownership
    // of it.
    poly.setPoints(new PointList{{2, 0}, {0, 0}, {0, 0}, {1, 1}, {2, 0}});
    EXPECT_EQ(poly.getBox(), Box2d(0, 0, 2, 1));
    poly.normalize();
    // normalize drops the repeated (0, 0) and the closing (2, 0), then rotates the list to start
    // at (0, 0). Five points become three, still in the same cyclic order.
    EXPECT_EQ(*poly.getPoints(), (PointList{{0, 0}, {1, 1}, {2, 0}}));
    QList<Point2d> pts;
    poly.getKeyPoints(pts, 0, KeyPointsAll);
    EXPECT_EQ(pts.size(), 3);
    std::unique_ptr<GCadPolygonEdo> copy(poly.clone());
    // Growing the clone's list must leave the source at three points, which proves the list was
    // copied deep.
    copy->getPoints()->push_back(Point2d(5, 5));
    EXPECT_EQ(poly.getPoints()->size(), 3u);
}

TEST(CadEdo, CircleAndPointBoxesAndKeyPoints)
{
    GCadCircleEdo circle;
    circle.getCenter() = Point2d(3, 4);
    EXPECT_EQ(circle.getRadius(), -1.0);
    EXPECT_EQ(circle.getBox(), Box2d(2, 3, 4, 5)); // a negative radius boxes its absolute value
    circle.setRadius(2);
    // Centre (3, 4) with radius 2 gives x from 1 to 5 and y from 2 to 6.
    EXPECT_EQ(circle.getBox(), Box2d(1, 2, 5, 6));
    QList<Point2d> pts;
    // A circle answers only to the centre bit, 4, which is missing from 1 | 2, so the list stays
    // empty.
    circle.getKeyPoints(pts, 0, KeyPointsDefining | KeyPointsMiddle);
    EXPECT_TRUE(pts.isEmpty());
    circle.getKeyPoints(pts, 0, KeyPointsAll);
    EXPECT_EQ(pts, QList<Point2d>{Point2d(3, 4)});

    GCadPointEdo point;
    EXPECT_EQ(point.getWidth(), 1.0);
    point.getPosition() = Point2d(-2, 5);
    // The box has no extent: the width of 1 does not enlarge it.
    EXPECT_EQ(point.getBox(), Box2d(-2, 5, -2, 5));
    // getKeyPoints appends, so the circle's centre has to be removed first.
    pts.clear();
    point.getKeyPoints(pts, 0, KeyPointsAll);
    EXPECT_EQ(pts, QList<Point2d>{Point2d(-2, 5)});

    // Circles, points and texts have no normal form.
    circle.normalize();
    point.normalize();
    EXPECT_EQ(circle.getBox(), Box2d(1, 2, 5, 6));
    EXPECT_EQ(point.getPosition(), Point2d(-2, 5));
}

// The comparers' workers write and read the states of shared entities at once.
TEST(CadEdo, StateIsSharedSafelyBetweenThreads)
{
    // Kept outside the threads, which use it by reference; it must outlive them and not change in
    // size while they run.
    std::vector<std::unique_ptr<ICadEdo>> edos;
    for (int i = 0; i < 64; ++i)
        edos.emplace_back(new GCadLineEdo);
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        // w is captured by value, because the loop changes it while earlier threads are already
        // running.
        workers.emplace_back([&edos, w] {
            for (int round = 0; round < 2000; ++round) {
                for (auto& e : edos) {
                    // Round 0 satisfies the second condition, so every thread writes each entity
                    // at least once. The value stays within 1 to 4: worker 3 in round 3 writes 1 +
                    // 6 % 4 = 3.
                    if (e->getState() == 0 || round % 3 == 0)
                        e->setState(1 + (w + round) % 4);
                }
            }
        });
    }
    // Joining comes before the final reads, and a std::thread destroyed while still joinable would
    // end the program.
    for (auto& t : workers)
        t.join();
    for (const auto& e : edos) {
        // Which thread wrote last is open, so only the range can be checked. A 0 would mean that a
        // write was lost.
        EXPECT_GE(e->getState(), 1);
        EXPECT_LE(e->getState(), 4);
    }
}
