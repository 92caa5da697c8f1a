/*
 * Checks the arithmetic and the notification rules of a camera whose state is a centre, a scale in
 * world units per pixel and a view size. The tests bring a camera to a known position, apply an
 * operation and compare the outcome with values worked out by hand. A listener that counts its
 * calls shows when a change is announced, and its hook lets a test act on a camera from inside a
 * notification. Unchanged values and unusable input must stay silent, since cameras that follow
 * each other rely on that to come to rest.
 */
#include "scene/GSceneCamera.h"
#include "scene/ISceneCameraListener.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

namespace {

class CountingListener : public ISceneCameraListener
{
public:
    void cameraChanged(ISceneCamera* camera) override
    {
        ++calls;
        last = camera;
        if (onChange)
            onChange(camera);
    }
    int calls = 0;
    ISceneCamera* last = nullptr;
    std::function<void(ISceneCamera*)> onChange;
};

// A camera showing centre (cx, cy) at scale s in a w x h view.
void place(GSceneCamera& cam, int w, int h, double s, double cx, double cy)
{
    cam.setViewSize(w, h);
    cam.blockNotify(true);
    // The box is centred on (cx, cy), so fitting it sets the centre, with whatever scale the view
    // gives. Zooming about that same point multiplies the scale by s / getScale(), which leaves
    // exactly the wanted scale and does not move the centre. The fit has to come first because it
    // replaces the scale.
    cam.zoomToBox(Box2d(cx - 1.0, cy - 1.0, cx + 1.0, cy + 1.0));
    cam.zoomAt(s / cam.getScale(), cx, cy);
    cam.blockNotify(false);
}

} // namespace

TEST(GSceneCameraTest, StartsAtUnitScaleAndOneByOneView)
{
    GSceneCamera cam;
    EXPECT_EQ(cam.getScale(), 1.0);
    EXPECT_EQ(cam.getViewWidth(), 1);
    EXPECT_EQ(cam.getViewHeight(), 1);
    EXPECT_EQ(cam.getCenter(), Point2d(0.0, 0.0));
    EXPECT_EQ(cam.clone(), nullptr);
}

struct MappingCase
{
    int width, height;
    Point2d screen, world;
};

TEST(GSceneCameraTest, MapsWithTruncatedHalfSizes)
{
    // Centre (10, 20), scale 2. W/2 and H/2 are truncated: 1 -> 0, 5 -> 2.
    const MappingCase cases[] = {
        {1, 1, {0, 0}, {10, 20}},
        {5, 5, {0, 0}, {10 - 4, 20 + 4}},
        {5, 5, {2, 2}, {10, 20}},
        {800, 600, {400, 300}, {10, 20}},
        {800, 600, {0, 600}, {10 - 800, 20 - 600}},
    };
    // With world.x = cx + (sx - W/2) * scale and world.y = cy - (sy - H/2) * scale, pixel (0, 0)
    // of the 5 x 5 view gives 10 + (0 - 2) * 2 = 6 and 20 - (0 - 2) * 2 = 24. A half size of 2.5
    // would shift both by one world unit.
    for (const MappingCase& c : cases) {
        GSceneCamera cam;
        place(cam, c.width, c.height, 2.0, 10.0, 20.0);
        const Point2d w = cam.screenToWorld(c.screen);
        EXPECT_DOUBLE_EQ(w.x, c.world.x) << c.width;
        EXPECT_DOUBLE_EQ(w.y, c.world.y) << c.width;
        const Point2d s = cam.worldToScreen(c.world);
        EXPECT_DOUBLE_EQ(s.x, c.screen.x) << c.width;
        EXPECT_DOUBLE_EQ(s.y, c.screen.y) << c.width;
    }
}

TEST(GSceneCameraTest, PainterPutsWorldPointAtNegatedY)
{
    GSceneCamera cam;
    place(cam, 200, 100, 0.5, 10.0, 20.0);
    QImage image(200, 100, QImage::Format_RGB32);
    QPainter p(&image);
    cam.applyToPainter(&p);
    // Painted geometry carries the world y negated, so world (12, 25) reaches the painter as (12,
    // -25). Both routes must give pixel (104, 40): (12 - 10) / 0.5 + 100 and 50 - (25 - 20) / 0.5.
    const QPointF mapped = p.transform().map(QPointF(12.0, -25.0));
    const Point2d expected = cam.worldToScreen(Point2d(12.0, 25.0));
    EXPECT_DOUBLE_EQ(mapped.x(), expected.x);
    EXPECT_DOUBLE_EQ(mapped.y(), expected.y);
    cam.applyToPainter(nullptr);
}

TEST(GSceneCameraTest, ZoomToBoxFitsTheTighterDirection)
{
    GSceneCamera cam;
    CountingListener l;
    cam.addListener(&l);
    cam.setViewSize(800, 600);
    cam.zoomToBox(Box2d(0.0, 0.0, 100.0, 50.0));
    // The width asks for 100 / 800 = 0.125 units per pixel, the height for 50 / 600, about 0.083.
    // The larger one wins so that the whole box fits, and a margin factor of 1.2 makes it 0.15.
    EXPECT_DOUBLE_EQ(cam.getScale(), 0.15);
    EXPECT_EQ(cam.getCenter(), Point2d(50.0, 25.0));
    EXPECT_EQ(l.calls, 1);
    EXPECT_EQ(l.last, &cam);
}

TEST(GSceneCameraTest, DegenerateBoxesChangeNothingAndStaySilent)
{
    const Box2d boxes[] = {Box2d(),
                           Box2d(0, 0, 0, 10),
                           Box2d(0, 0, 10, 0),
                           Box2d(5, 5, 5, 5),
                           Box2d(0, 0, std::nan(""), 10),
                           Box2d(0, 0, HUGE_VAL, 10)};
    for (const Box2d& b : boxes) {
        GSceneCamera cam;
        CountingListener l;
        cam.addListener(&l);
        cam.setViewSize(800, 600);
        cam.zoomToBox(b);
        EXPECT_EQ(cam.getScale(), 1.0) << b.toString().toStdString();
        EXPECT_EQ(cam.getCenter(), Point2d(0.0, 0.0));
        EXPECT_EQ(l.calls, 0);
    }
}

TEST(GSceneCameraTest, HiddenViewCountsAsOnePixel)
{
    GSceneCamera cam;
    cam.setViewSize(0, -5);
    EXPECT_EQ(cam.getViewWidth(), 1);
    EXPECT_EQ(cam.getViewHeight(), 1);
    cam.zoomToBox(Box2d(0.0, 0.0, 10.0, 10.0));
    EXPECT_DOUBLE_EQ(cam.getScale(), 12.0);
}

TEST(GSceneCameraTest, ZoomRoundTripKeepsPointUnderPixel)
{
    GSceneCamera cam;
    place(cam, 640, 480, 3.0, 100.0, -50.0);
    const Point2d anchor(130.0, -20.0);
    const Point2d before = cam.worldToScreen(anchor);
    cam.zoomAt(0.618, anchor.x, anchor.y);
    const Point2d mid = cam.worldToScreen(anchor);
    EXPECT_NEAR(mid.x, before.x, 1e-9);
    EXPECT_NEAR(mid.y, before.y, 1e-9);
    cam.zoomAt(1.6181229773462784, anchor.x, anchor.y);
    EXPECT_NEAR(cam.getScale(), 3.0, 1e-12);
    const Point2d after = cam.worldToScreen(anchor);
    EXPECT_NEAR(after.x, before.x, 1e-9);
    EXPECT_NEAR(after.y, before.y, 1e-9);
}

TEST(GSceneCameraTest, PanMovesTheCentreAgainstTheDrag)
{
    GSceneCamera cam;
    CountingListener l;
    cam.addListener(&l);
    cam.pan(3.0, -4.0);
    EXPECT_EQ(cam.getCenter(), Point2d(-3.0, 4.0));
    EXPECT_EQ(l.calls, 1);
    cam.pan(std::nan(""), 0.0);
    EXPECT_EQ(cam.getCenter(), Point2d(-3.0, 4.0));
    EXPECT_EQ(l.calls, 1);
}

struct FollowCase
{
    int direction;
    double scale, cx, cy;
};

TEST(GSceneCameraTest, FollowMapsThroughOffsetAndFactor)
{
    // The other camera: scale 4, centre (30, 40); offset (10, 0), factor 2.
    const FollowCase cases[] = {{0, 8.0, 70.0, 80.0}, {1, 2.0, 10.0, 20.0}};
    // Direction 0 maps forward: centre (10 + 30 * 2, 0 + 40 * 2) = (70, 80), scale 4 * 2 = 8.
    // Direction 1 is the inverse: centre ((30 - 10) / 2, (40 - 0) / 2) = (10, 20), scale 4 / 2 =
    // 2.
    for (const FollowCase& c : cases) {
        GSceneCamera other, cam;
        place(other, 100, 100, 4.0, 30.0, 40.0);
        CountingListener l;
        cam.addListener(&l);
        cam.followCamera(&other, Point2d(10.0, 0.0), 2.0, c.direction);
        EXPECT_DOUBLE_EQ(cam.getScale(), c.scale) << c.direction;
        EXPECT_DOUBLE_EQ(cam.getCenter().x, c.cx) << c.direction;
        EXPECT_DOUBLE_EQ(cam.getCenter().y, c.cy) << c.direction;
        EXPECT_EQ(l.calls, 1);
        cam.followCamera(&other, Point2d(10.0, 0.0), 2.0, c.direction);
        EXPECT_EQ(l.calls, 1) << "unchanged values are not announced";
        cam.followCamera(&other, Point2d(10.0, 0.0), 2.0, 7);
        cam.followCamera(nullptr, Point2d(10.0, 0.0), 2.0, 0);
        EXPECT_EQ(l.calls, 1);
    }
}

TEST(GSceneCameraTest, TwoFollowingCamerasDoNotEcho)
{
    GSceneCamera a, b;
    a.setViewSize(100, 100);
    b.setViewSize(100, 100);
    const Point2d offset(10.0, 0.0);
    CountingListener la, lb;
    la.onChange = [&](ISceneCamera*) { b.followCamera(&a, offset, 2.0, 0); };
    lb.onChange = [&](ISceneCamera*) { a.followCamera(&b, offset, 2.0, 1); };
    a.addListener(&la);
    b.addListener(&lb);
    // The pan puts a at (-5, -5), and its listener sends b to (10 - 10, -10) = (0, -10) with scale
    // 2. That makes a follow back to ((0 - 10) / 2, -10 / 2) with scale 1, the values it already
    // has, so a stays silent and the exchange ends. If equal values were announced, the two would
    // call each other without end.
    a.pan(5.0, 5.0);
    EXPECT_EQ(la.calls, 1);
    EXPECT_EQ(lb.calls, 1);
    EXPECT_DOUBLE_EQ(b.getCenter().x, -10.0 + 10.0);
    b.zoomAt(0.5, 0.0, 0.0);
    EXPECT_EQ(la.calls, 2);
    EXPECT_EQ(lb.calls, 2);
}

TEST(GSceneCameraTest, ListenersOnceInOrderAndBlockable)
{
    GSceneCamera cam;
    CountingListener a, b;
    cam.addListener(&a);
    cam.addListener(&a);
    cam.addListener(&b);
    cam.notifyListeners();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);
    cam.blockNotify(true);
    // A change made while blocked is not delivered later: b ends at 2, one for each explicit
    // notifyListeners call.
    cam.pan(1.0, 1.0);
    EXPECT_EQ(a.calls, 1);
    cam.blockNotify(false);
    cam.removeListener(&a);
    cam.removeListener(&a);
    cam.notifyListeners();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 2);
}

TEST(GSceneCameraTest, ListenerMayRemoveItselfWhileTold)
{
    GSceneCamera cam;
    CountingListener a, b;
    a.onChange = [&](ISceneCamera* c) { c->removeListener(&a); };
    cam.addListener(&a);
    cam.addListener(&b);
    cam.notifyListeners();
    cam.notifyListeners();
    EXPECT_EQ(a.calls, 1);
    EXPECT_GE(b.calls, 1);
}

TEST(GSceneCameraTest, SaveRestoreAndRestoreWithoutSave)
{
    GSceneCamera cam;
    CountingListener l;
    cam.addListener(&l);
    cam.restoreState();
    EXPECT_EQ(cam.getScale(), 1.0);
    EXPECT_EQ(cam.getViewWidth(), 1);
    EXPECT_EQ(l.calls, 0);

    place(cam, 300, 200, 2.5, 7.0, 8.0);
    cam.saveState();
    EXPECT_TRUE(cam.hasSavedState());
    place(cam, 50, 40, 9.0, -1.0, -2.0);
    l.calls = 0;
    // The saved state covers the view size as well as scale and centre, and a restore uses it up.
    // place() blocks notifications, so the one call counted here comes from the restore.
    cam.restoreState();
    EXPECT_DOUBLE_EQ(cam.getScale(), 2.5);
    EXPECT_DOUBLE_EQ(cam.getCenter().x, 7.0);
    EXPECT_EQ(cam.getViewWidth(), 300);
    EXPECT_EQ(cam.getViewHeight(), 200);
    EXPECT_EQ(l.calls, 1);
    EXPECT_FALSE(cam.hasSavedState());
    cam.restoreState();
    EXPECT_EQ(l.calls, 1) << "a second restore has nothing to restore";
}
