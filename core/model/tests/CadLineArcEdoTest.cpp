/*
 * Checks the geometry that line and arc entities derive from their defining points and angles:
 * bounding box, key points, length or sweep, and the normal form. Each test sets up an entity
 * through setters or writable references and then compares what the getters compute from that
 * state. Arc angles are in degrees and run counter-clockwise from start to end, so an end angle
 * below the start angle means a sweep across 0. Coordinates that pass through sine and cosine are
 * compared within a tolerance.
 */
#include "model/GCadArcEdo.h"
#include "model/GCadLineEdo.h"

#include <gtest/gtest.h>

#include <cmath>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

namespace {

const double kDeg = 3.141592653589793 / 180.0;

// Gives the end points of the unit arcs in the box test, whose centre is left at the origin, so
// that the table can name an angle instead of a rounded decimal.
Point2d onUnit(double degrees)
{
    return Point2d(std::cos(degrees * kDeg), std::sin(degrees * kDeg));
}

void expectBoxNear(const Box2d& got, const Box2d& want)
{
    EXPECT_NEAR(got.minx, want.minx, 1e-12);
    EXPECT_NEAR(got.miny, want.miny, 1e-12);
    EXPECT_NEAR(got.maxx, want.maxx, 1e-12);
    EXPECT_NEAR(got.maxy, want.maxy, 1e-12);
}

} // namespace

TEST(CadLineEdo, DefaultsBoxKeyPointsAndLength)
{
    GCadLineEdo line;
    EXPECT_EQ(line.getStartPoint(), Point2d(0, 0));
    EXPECT_EQ(line.getEndPoint(), Point2d(0, 0));
    EXPECT_EQ(line.getLineWidth(), 1.0);
    EXPECT_EQ(line.getLength(), 0.0);
    line.setStartPoint(Point2d(4, 5));
    // The end lies to the left of and below the start, so the box has to order the coordinates
    // itself. The differences 3 and 4 give the length 5.
    line.setEndPoint(Point2d(1, 1));
    EXPECT_EQ(line.getBox(), Box2d(1, 1, 4, 5));
    EXPECT_DOUBLE_EQ(line.getLength(), 5.0);
    // A change through the writable reference shows in the next length.
    line.getEndPoint() = Point2d(4, -7);
    EXPECT_DOUBLE_EQ(line.getLength(), 12.0);

    // The order is start, end, middle: halfway between y 5 and y -7 is y -1.
    QList<Point2d> pts;
    line.getKeyPoints(pts, 0, KeyPointsAll);
    EXPECT_EQ(pts, (QList<Point2d>{Point2d(4, 5), Point2d(4, -7), Point2d(4, -1)}));
    // Emptied so that the exact comparison below sees just what the second call puts in.
    pts.clear();
    line.getKeyPoints(pts, 0, KeyPointsMiddle);
    EXPECT_EQ(pts, QList<Point2d>{Point2d(4, -1)});
}

TEST(CadLineEdo, NormalFormRunsLeftToRightAndUpwards)
{
    // The offsets 0.0005 and 0.002 lie on either side of the epsilon for x, and each is tried with
    // the ends given both ways round.
    struct Case
    {
        Point2d s, e, wantStart, wantEnd;
    } cases[] = {
        {{5, 0}, {1, 0}, {1, 0}, {5, 0}},
        {{1, 0}, {5, 0}, {1, 0}, {5, 0}},
        {{0, 5}, {0.0005, 1}, {0.0005, 1}, {0, 5}}, // x within epsilon: by y
        {{0, 1}, {0.0005, 5}, {0, 1}, {0.0005, 5}},
        {{0.002, 5}, {0, 1}, {0, 1}, {0.002, 5}}, // x apart by more than epsilon
        {{0, 5}, {0.002, 1}, {0, 5}, {0.002, 1}},
        {{2, 2}, {2, 2}, {2, 2}, {2, 2}},
    };
    for (const Case& c : cases) {
        GCadLineEdo line;
        line.setStartPoint(c.s);
        line.setEndPoint(c.e);
        // Taken before normalize, since exchanging the ends must leave the length exactly as it
        // was.
        const double len = line.getLength();
        line.normalize();
        EXPECT_EQ(line.getStartPoint(), c.wantStart) << c.s.toString().toStdString();
        EXPECT_EQ(line.getEndPoint(), c.wantEnd) << c.s.toString().toStdString();
        EXPECT_EQ(line.getLength(), len);
    }
}

TEST(CadArcEdo, SweepAndEndPoints)
{
    GCadArcEdo arc;
    EXPECT_EQ(arc.getLineWidth(), 1.0);
    arc.getCenter() = Point2d(10, 20);
    arc.setRadius(2);
    arc.setStartAngle(300);
    arc.setEndAngle(60);
    EXPECT_DOUBLE_EQ(arc.getSweepAngle(), 120);
    // 420 is 60 plus a full turn. Both forms must give 120: 60 - 300 = -240, plus 360, and 420 -
    // 300 directly.
    arc.setEndAngle(420);
    EXPECT_DOUBLE_EQ(arc.getSweepAngle(), 120);
    EXPECT_NEAR(arc.getStartPoint().x, 11, 1e-12);
    EXPECT_NEAR(arc.getStartPoint().y, 20 - std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(arc.getEndPoint().x, 11, 1e-12);
    EXPECT_NEAR(arc.getEndPoint().y, 20 + std::sqrt(3.0), 1e-12);
}

TEST(CadArcEdo, BoxAddsTheAxisExtremesItPasses)
{
    struct Case
    {
        // The box spans the two end points plus the axis extremes inside the sweep. For 45 to 315
        // those are 90, 180 and 270, so three sides reach the full radius while the right side
        // stops at cos 45.
        double start, end;
        Box2d want;
    } cases[] = {
        // Across the 0/360 seam, as normalised and as given.
        {300, 420, Box2d(onUnit(300).x, onUnit(300).y, 1, onUnit(60).y)},
        {-60, 60, Box2d(onUnit(300).x, onUnit(300).y, 1, onUnit(60).y)},
        {10, 80, Box2d(onUnit(80).x, onUnit(10).y, onUnit(10).x, onUnit(80).y)},
        {80, 100, Box2d(onUnit(100).x, onUnit(80).y, onUnit(80).x, 1)},
        {45, 315, Box2d(-1, -1, onUnit(45).x, 1)},
        {170, 280, Box2d(-1, -1, onUnit(280).x, onUnit(170).y)},
        // Extremes on the end angles are added by the end points, not by the strict test.
        {0, 90, Box2d(0, 0, 1, 1)},
        {90, 450, Box2d(-1, -1, 1, 1)},
        {0, 359, Box2d(-1, -1, 1, 1)},
    };
    for (const Case& c : cases) {
        GCadArcEdo arc;
        arc.setRadius(1);
        arc.setStartAngle(c.start);
        arc.setEndAngle(c.end);
        SCOPED_TRACE(std::to_string(c.start) + " .. " + std::to_string(c.end));
        expectBoxNear(arc.getBox(), c.want);
    }
    GCadArcEdo moved;
    moved.getCenter() = Point2d(5, 5);
    moved.setRadius(2);
    // 90 lies between 80 and 100, so the top is the centre's y plus the radius: 5 + 2 = 7.
    moved.setStartAngle(80);
    moved.setEndAngle(100);
    EXPECT_NEAR(moved.getBox().maxy, 7, 1e-12);
}

TEST(CadArcEdo, KeyPoints)
{
    GCadArcEdo arc;
    arc.getCenter() = Point2d(1, 1);
    arc.setRadius(2);
    arc.setStartAngle(90);
    arc.setEndAngle(180);
    QList<Point2d> pts;
    arc.getKeyPoints(pts, 0, KeyPointsAll);
    // The order is start, end, middle of the sweep, centre.
    ASSERT_EQ(pts.size(), 4);
    EXPECT_NEAR(pts[0].x, 1, 1e-12);
    EXPECT_NEAR(pts[0].y, 3, 1e-12);
    EXPECT_NEAR(pts[1].x, -1, 1e-12);
    EXPECT_NEAR(pts[1].y, 1, 1e-12);
    EXPECT_NEAR(pts[2].x, 1 - std::sqrt(2.0), 1e-12); // 135 degrees
    EXPECT_NEAR(pts[2].y, 1 + std::sqrt(2.0), 1e-12);
    EXPECT_EQ(pts[3], Point2d(1, 1));

    // The middle of a sweep across the seam.
    arc.setStartAngle(350);
    // Averaging 350 and 10 would give 180, the opposite side. Half the sweep of 20 added to the
    // start gives 360, which is the point (3, 1).
    arc.setEndAngle(10);
    pts.clear();
    arc.getKeyPoints(pts, 0, KeyPointsMiddle);
    ASSERT_EQ(pts.size(), 1);
    EXPECT_NEAR(pts[0].x, 3, 1e-12);
    EXPECT_NEAR(pts[0].y, 1, 1e-12);
}

TEST(CadArcEdo, NormalForm)
{
    struct Case
    {
        // The end is moved by whole turns until it lies less than one turn above the start: 20 to
        // 10 becomes 20 to 370. A given sweep of exactly 360 therefore shrinks to zero.
        double start, end, wantStart, wantEnd;
    } cases[] = {
        {370, 20, 10, 20},
        {20, 10, 20, 370},
        {-90, 0, 270, 360},
        {0, 360, 0, 0},
        {720, 90, 0, 90},
        {359.9995, 10, -0.0005, 10}, // within epsilon below 360 folds to a small
                                     // negative start
        {-0.0005, 90, -0.0005, 90},
    };
    for (const Case& c : cases) {
        GCadArcEdo arc;
        arc.setRadius(1);
        arc.setStartAngle(c.start);
        arc.setEndAngle(c.end);
        arc.normalize();
        EXPECT_NEAR(arc.getStartAngle(), c.wantStart, 1e-9) << c.start << " " << c.end;
        EXPECT_NEAR(arc.getEndAngle(), c.wantEnd, 1e-9) << c.start << " " << c.end;
        EXPECT_GE(arc.getSweepAngle(), 0);
        EXPECT_LT(arc.getSweepAngle(), 360);
    }
}
