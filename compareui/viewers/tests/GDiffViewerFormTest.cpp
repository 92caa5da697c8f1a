/*
 * Checks that two drawing views stay in step: a move of either camera is carried to the other
 * through an offset and a scale, once per step and with one repaint per view. Pair builds the
 * common setting, two drawings with a service each and one form joined to both, and most tests
 * then move its cameras by code, wheel or drag. Camera moves are counted at once, but paints only
 * after the event loop has run. Listeners are removed before they go out of scope.
 */
#include "SceneTestSupport.h"
#include "viewers/tests/SceneViewerFixtures.h"
#include <QWidget>

#include "model/GCadModel.h"
#include "scene/GSceneCamera.h"
#include "scene/GSceneService.h"
#include "viewers/DWGViewer.h"
#include "viewers/GDiffViewerForm.h"
#include "viewers/tests/ViewerEvents.h"

#include <QTest>

#include <gtest/gtest.h>

using HarlDiffer::Point2d;

namespace {

// Counts how often a camera moves.
struct CameraCount : ISceneCameraListener
{
    int count = 0;
    void cameraChanged(ISceneCamera*) override { ++count; }
};

// The drawings are related by p2 = p1 * 2 + (10, 0): the line's end (100, 100) becomes (210, 200).
// Members are destroyed in reverse order, so the form goes before the services it follows, and
// these before their models.
struct Pair
{
    GCadModel model1, model2;
    GSceneService service1{true}, service2{true};
    GDiffViewerForm form;

    Pair()
    {
        scenetest::ModelBuilder(model1).line(0, 0, 100, 100);
        scenetest::ModelBuilder(model2).line(10, 0, 210, 200);
        service1.setModel(&model1);
        service2.setModel(&model2);
        form.resize(600, 300);
        form.setSceneServices(&service1, &service2);
        form.setTransform(Point2d(10, 0), 2.0);
        form.show();
        exposed = QTest::qWaitForWindowExposed(&form);
    }
    bool exposed = false;
    ISceneCamera* camera1() { return service1.getCamera(); }
    ISceneCamera* camera2() { return service2.getCamera(); }
};

Point2d centreOf(ISceneCamera* camera)
{
    return camera->screenToWorld(Point2d(camera->getViewWidth() / 2.0, camera->getViewHeight() / 2.0));
}

TEST(DiffViewerForm, CamerasFollowThroughOffsetAndScaleBothWays)
{
    Pair pair;
    auto* c1 = static_cast<GSceneCamera*>(pair.camera1());
    c1->zoomToBox(HarlDiffer::Box2d(-100, -50, 100, 50));
    const double s1 = c1->getScale();
    EXPECT_NEAR(pair.camera2()->getScale(), s1 * 2.0, 1e-9);
    const Point2d centre1 = centreOf(c1);
    const Point2d centre2 = centreOf(pair.camera2());
    EXPECT_NEAR(centre2.x, centre1.x * 2 + 10, 1e-6 * s1 * 100);
    EXPECT_NEAR(centre2.y, centre1.y * 2, 1e-6 * s1 * 100);

    // The centre moves against the arguments of pan, hence the minus signs: from (10, 0) the call
    // is pan(-20, 0). Back through the transform, (30 - 10) / 2 is the 10 expected of camera 1.
    pair.camera2()->pan(-(30 - centre2.x), -(0 - centre2.y)); // camera 2 to centre (30, 0)
    const Point2d back = centreOf(c1);
    EXPECT_NEAR(back.x, 10.0, 1e-6 * s1 * 100);
    EXPECT_NEAR(back.y, 0.0, 1e-6 * s1 * 100);
}

TEST(DiffViewerForm, SetTransformAloneMovesNoCamera)
{
    Pair pair;
    CameraCount count;
    pair.camera2()->addListener(&count);
    pair.form.setTransform(Point2d(50, 50), 3.0);
    EXPECT_EQ(count.count, 0);
    pair.camera2()->removeListener(&count);
}

TEST(DiffViewerForm, OneWheelStepMovesEachCameraOnceAndPaintsEachViewerOnce)
{
    Pair pair;
    pair.form.dwgViewer1()->zoomAll();
    CameraCount count1, count2;
    pair.camera1()->addListener(&count1);
    pair.camera2()->addListener(&count2);
    // A window that is not exposed gets no paint events, so the paint counts below would mean
    // nothing.
    ASSERT_TRUE(pair.exposed);
    QCoreApplication::processEvents(); // the paints zoomAll scheduled
    viewertest::watchPaints(pair.form.dwgViewer1());
    viewertest::watchPaints(pair.form.dwgViewer2());
    viewerevents::wheel(pair.form.dwgViewer1(), QPointF(100, 100), 120);
    // Read before the event loop runs, because the cameras follow within the wheel event itself. A
    // count of 2 would mean that the second camera's move came back to the first.
    EXPECT_EQ(count1.count, 1);
    EXPECT_EQ(count2.count, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(viewertest::paintCount(pair.form.dwgViewer2()), 1);
    EXPECT_EQ(viewertest::paintCount(pair.form.dwgViewer1()), 1);
    // One pan step of the second view: each camera moves and each viewer paints once more.
    viewerevents::drag(pair.form.dwgViewer2(), Qt::LeftButton, QPointF(50, 50), QPointF(60, 55));
    QCoreApplication::processEvents();
    EXPECT_EQ(count1.count, 2);
    EXPECT_EQ(count2.count, 2);
    EXPECT_EQ(viewertest::paintCount(pair.form.dwgViewer1()), 2);
    EXPECT_EQ(viewertest::paintCount(pair.form.dwgViewer2()), 2);
    // A camera moved by code repaints its own viewer too, at the next turn of the event loop.
    pair.camera2()->pan(3, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(viewertest::paintCount(pair.form.dwgViewer1()), 3);
    EXPECT_EQ(viewertest::paintCount(pair.form.dwgViewer2()), 3);
    pair.camera1()->removeListener(&count1);
    pair.camera2()->removeListener(&count2);
}

TEST(DiffViewerForm, TwoFormsFollowAtTheSameTime)
{
    Pair a, b;
    // A listener of form a's camera 1 moves form b's camera 1 while form a is following.
    struct Relay : ISceneCameraListener
    {
        ISceneCamera* target;
        void cameraChanged(ISceneCamera* camera) override
        {
            target->zoomToBox(HarlDiffer::Box2d(0, 0, camera->getScale() * 100, 50));
        }
    } relay;
    relay.target = b.camera1();
    a.camera1()->addListener(&relay);
    // Form b has to follow in the middle of form a's own update. A guard against echoes shared by
    // all forms would stop b here, and its two scales would no longer differ by the factor 2.
    static_cast<GSceneCamera*>(a.camera1())->zoomToBox(HarlDiffer::Box2d(-10, -10, 10, 10));
    EXPECT_NEAR(b.camera2()->getScale(), b.camera1()->getScale() * 2.0, 1e-9);
    EXPECT_NEAR(a.camera2()->getScale(), a.camera1()->getScale() * 2.0, 1e-9);
    a.camera1()->removeListener(&relay);
}

TEST(DiffViewerForm, FormDestroyedBeforeItsServicesAndReplacedServicesAreLeft)
{
    GCadModel model;
    GSceneService s1{true}, s2{true}, s3{true}, s4{true};
    s1.setModel(&model);
    {
        GDiffViewerForm form;
        form.setSceneServices(&s1, &s2);
        // Replacing the services must take the form off the first two cameras, or the pan of s1
        // below would still move s2.
        form.setSceneServices(&s3, &s4);
        CameraCount count;
        s2.getCamera()->addListener(&count);
        s1.getCamera()->pan(5, 5); // the form no longer follows service 1
        EXPECT_EQ(count.count, 0);
        s2.getCamera()->removeListener(&count);
        form.setAerialViewVisible(true);
        EXPECT_TRUE(form.isAerialViewVisible());
    }
    // The form is gone while its services live on. Had it stayed on their listener lists, these
    // pans would call a destroyed object.
    s3.getCamera()->pan(1, 1);
    s4.getCamera()->pan(1, 1);
    QObject* object = nullptr;
    GDiffViewerForm form;
    object = &form;
    EXPECT_NE(qobject_cast<IDiffSceneViewer*>(object), nullptr);
}

} // namespace
