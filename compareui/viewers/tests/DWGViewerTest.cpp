/*
 * Drives a DWGViewer with synthetic mouse and wheel events and checks the camera, the service's
 * temporary entity, the emitted signals and the painted pixels. Each fixture builds a model, gives
 * it to a service, attaches the service to the viewer and then sets the view, so world points can
 * be turned into pixels through the service's camera. RealDrawing covers painting, zooming and
 * panning, DrawTemp the rectangle drawn by dragging, and SelectCombined the picking of points over
 * two models. The last test runs a viewer that has no service.
 */
#include "CorpusData.h"
#include "SceneTestSupport.h"
#include "viewers/tests/SceneViewerFixtures.h"
#include <QWidget>

#include "model/GCadModel.h"
#include "model/ICadCircleEdo.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadLineEdo.h"
#include "model/ICadPolygonEdo.h"
#include "scene/GCombineSceneService.h"
#include "scene/GSceneService.h"
#include "scene/ISceneCamera.h"
#include "viewers/DWGViewer.h"
#include "viewers/tests/ViewerEvents.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using HarlDiffer::Point2d;
using namespace viewerevents;

namespace {

const QRgb kBackground = qRgb(25, 30, 36);

QPoint screenOf(ISceneService& service, const Point2d& world)
{
    const Point2d s = service.getCamera()->worldToScreen(world);
    return QPoint(int(s.x), int(s.y));
}

// True when a pixel within one of p is not the background.
bool drawnNear(const QImage& image, const QPoint& p)
{
    // Looks at the neighbours too, because screenOf drops fractions and a thin line may fall on
    // the next pixel. Any colour that is not exactly the background counts as drawn.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.valid(p.x() + dx, p.y() + dy) && image.pixel(p.x() + dx, p.y() + dy) != kBackground)
                return true;
    return false;
}

struct RealDrawing : ::testing::Test
{
    // Declared before the service and the viewer so that it outlives both; line and circle point
    // into it and are not owned.
    std::unique_ptr<GCadModel> model;
    GSceneService service{false};
    DWGViewer viewer;
    ICadLineEdo* line = nullptr;
    ICadCircleEdo* circle = nullptr;

    void SetUp() override
    {
        const QString path = viewertest::corpusFile(QStringLiteral("dxf/libdxf_qcad-example_R12.dxf"));
        if (path.isEmpty())
            GTEST_SKIP() << corpusAbsentMessage();
        model = viewertest::importDrawing(path);
        ASSERT_TRUE(model);
        std::unique_ptr<ICadEdoIterator> it(model->createIterator());
        while (it->moveNext()) {
            // Keeps the first entity of each kind; the walk goes on to the end even when both are
            // found.
            if (!line)
                line = dynamic_cast<ICadLineEdo*>(it->current());
            if (!circle)
                circle = dynamic_cast<ICadCircleEdo*>(it->current());
        }
        ASSERT_TRUE(line && circle);
        service.setModel(model.get());
        viewer.resize(640, 480);
        viewer.setSceneService(&service);
        viewer.show();
        viewer.zoomAll();
    }
};

TEST_F(RealDrawing, PaintsTheLineAndCircleOnTheBackground)
{
    const QImage image = viewertest::grabImage(&viewer);
    const Point2d a = line->getStartPoint(), b = line->getEndPoint();
    // The middle of the line and, below, the rightmost point of the circle must carry paint, while
    // two pixels near opposite corners must not.
    EXPECT_TRUE(drawnNear(image, screenOf(service, Point2d((a.x + b.x) / 2, (a.y + b.y) / 2))));
    const Point2d c = circle->getCenter();
    EXPECT_TRUE(drawnNear(image, screenOf(service, Point2d(c.x + circle->getRadius(), c.y))));
    EXPECT_EQ(image.pixel(2, 2), kBackground);
    EXPECT_EQ(image.pixel(637, 477), kBackground);
}

TEST_F(RealDrawing, WheelForwardAndBackKeepsScaleAndThePointUnderTheCursor)
{
    ISceneCamera* camera = service.getCamera();
    const double scale = camera->getScale();
    // Chosen away from the view's centre at 320, 240; a zoom that held the centre still would
    // otherwise pass as well.
    const QPointF cursor(123, 321);
    const Point2d before = camera->screenToWorld(Point2d(cursor.x(), cursor.y()));
    // 120 is Qt's value for one notch of an ordinary wheel.
    wheel(&viewer, cursor, 120);
    EXPECT_NEAR(camera->getScale(), scale * DWGViewer::kZoomIn, scale * 1e-9);
    const Point2d during = camera->screenToWorld(Point2d(cursor.x(), cursor.y()));
    // The tolerance grows with the scale, so the check is equally strict for small and large
    // drawings.
    EXPECT_NEAR(during.x, before.x, scale * 1e-6);
    EXPECT_NEAR(during.y, before.y, scale * 1e-6);
    wheel(&viewer, cursor, -120);
    // The step back must be the exact inverse of the step in, or repeated zooming would let the
    // scale drift.
    EXPECT_NEAR(camera->getScale(), scale, scale * 1e-9);
}

TEST_F(RealDrawing, DragMovesAKnownPixelByTheDrag)
{
    const Point2d c = circle->getCenter();
    const QPoint before = screenOf(service, c);
    drag(&viewer, Qt::LeftButton, QPointF(300, 200), QPointF(340, 180));
    const QPoint after = screenOf(service, c);
    // The drag goes from 300, 200 to 340, 180, that is 40 right and 20 up. One pixel of slack
    // covers the fractions that screenOf drops.
    EXPECT_NEAR(after.x() - before.x(), 40, 1);
    EXPECT_NEAR(after.y() - before.y(), -20, 1);
    const QImage image = viewertest::grabImage(&viewer);
    EXPECT_TRUE(drawnNear(image, screenOf(service, Point2d(c.x + circle->getRadius(), c.y))));
}

struct DrawTemp : ::testing::Test
{
    GCadModel model;
    GSceneService service{false};
    DWGViewer viewer;

    void SetUp() override
    {
        scenetest::ModelBuilder(model).line(0, 0, 100, 100);
        service.setModel(&model);
        viewer.resize(200, 200);
        viewer.setSceneService(&service);
        viewer.show();
        viewer.zoomAll();
        // With panning off and temporary drawing on, a left drag draws a rectangle instead of
        // moving the view.
        viewer.setPanEnable(false);
        viewer.setDrawTempEnable(true);
    }
};

TEST_F(DrawTemp, DragMakesAClosedBlueRectangleAndAClickClearsIt)
{
    // syncTempEdo also exists with a single argument, so the two-argument signal has to be picked
    // by its types.
    QSignalSpy spy(&viewer, qOverload<DWGViewer*, ICadEdo*>(&DWGViewer::syncTempEdo));
    drag(&viewer, Qt::LeftButton, QPointF(20, 30), QPointF(120, 150));
    auto* polygon = dynamic_cast<ICadPolygonEdo*>(service.getTempEdo());
    ASSERT_TRUE(polygon);
    EXPECT_EQ(service.getTempEdo()->getColor(), 0x0000FF);
    // Four corners and the first one again, which closes the outline.
    ASSERT_EQ(polygon->getPoints()->size(), 5u);
    EXPECT_EQ(polygon->getPoints()->front().x, polygon->getPoints()->back().x);
    EXPECT_EQ(polygon->getPoints()->front().y, polygon->getPoints()->back().y);
    // One signal for the whole drag, not one for each mouse move; its second argument is the
    // entity that the service holds.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(1).value<ICadEdo*>(), service.getTempEdo());
    const QImage image = viewertest::grabImage(&viewer);
    // The drag runs from 20, 30 to 120, 150, so 70, 30 is the middle of the top edge. The mask
    // removes the alpha byte.
    EXPECT_EQ(image.pixel(70, 30) & 0xFFFFFF, 0x0000FFu);

    // Press and release at the same point make a click, which drops the rectangle and is announced
    // with a null entity.
    mouse(&viewer, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(50, 50));
    mouse(&viewer, QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(50, 50));
    EXPECT_EQ(service.getTempEdo(), nullptr);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(1).value<ICadEdo*>(), nullptr);
}

TEST_F(DrawTemp, ManyRectanglesAndCopiesStayClean)
{
    GSceneService other{false};
    other.setModel(&model);
    // Declared after its service, so it is destroyed first. As the context object of the
    // connection below, it also ends that connection when it goes.
    DWGViewer mirror;
    mirror.resize(200, 200);
    mirror.setSceneService(&other);
    QObject::connect(&viewer, qOverload<DWGViewer*, ICadEdo*>(&DWGViewer::syncTempEdo), &mirror,
                     [&](DWGViewer*, ICadEdo* edo) { mirror.syncTempEdo(edo); });
    for (int i = 0; i < 20; ++i) {
        drag(&viewer, Qt::LeftButton, QPointF(10 + i, 10), QPointF(100, 100 + i));
        // Clicks follow drags 0, 3, 6 and so on up to 18, so rectangles are both cleared and
        // replaced directly by the next one. The last drag, 19, has no click, which leaves a
        // rectangle for the checks after the loop.
        if (i % 3 == 0) {
            mouse(&viewer, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(5, 5));
            mouse(&viewer, QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(5, 5));
        }
    }
    ASSERT_NE(other.getTempEdo(), nullptr);
    // The mirror must hold a copy with equal points; sharing the entity would give two services
    // the same object to manage.
    EXPECT_NE(other.getTempEdo(), service.getTempEdo());
    auto* copy = dynamic_cast<ICadPolygonEdo*>(other.getTempEdo());
    auto* original = dynamic_cast<ICadPolygonEdo*>(service.getTempEdo());
    ASSERT_TRUE(copy && original);
    EXPECT_EQ(copy->getPoints()->at(2).x, original->getPoints()->at(2).x);
    // Taking the service away from the mirror must also remove the temporary entity that the
    // mirror put there.
    mirror.setSceneService(nullptr);
    EXPECT_EQ(other.getTempEdo(), nullptr);
}

struct SelectCombined : ::testing::Test
{
    GCadModel model1, model2;
    GCombineSceneService service;
    DWGViewer viewer;

    void SetUp() override
    {
        scenetest::ModelBuilder(model1).line(0, 0, 1000, 0);
        scenetest::ModelBuilder(model2).line(0, 100, 500, 100);
        model2.setOffsetScale(Point2d(0, 0), 2.0); // world (0, 200) .. (1000, 200)
        service.setModels(&model1, &model2);
        viewer.resize(400, 400);
        viewer.setSceneService(&service);
        viewer.show();
        // 400 pixels have to hold 1200 units, so one pixel covers three units or more and a click
        // one unit beside a line end is less than a pixel away.
        service.getCamera()->zoomToBox(HarlDiffer::Box2d(-100, -300, 1100, 500));
        viewer.setSelectEnable(true);
    }

    void clickAt(const Point2d& world)
    {
        const QPoint p = screenOf(service, world);
        // The pointer arrives with no button down before the click, as it would by hand.
        mouse(&viewer, QEvent::MouseMove, Qt::NoButton, p);
        mouse(&viewer, QEvent::MouseButtonPress, Qt::LeftButton, p);
        mouse(&viewer, QEvent::MouseButtonRelease, Qt::LeftButton, p);
    }
};

TEST_F(SelectCombined, TwoPicksEmitOnceOnBothModels)
{
    QSignalSpy spy(&viewer, &DWGViewer::selectTwoPoints);
    clickAt(Point2d(1, 1));
    // The first pick waits in the viewer without a signal until a second one completes the pair.
    EXPECT_EQ(viewer.pickedPoints().size(), 1);
    clickAt(Point2d(999, 201));
    ASSERT_EQ(spy.count(), 1);
    const Point2d second = spy.at(0).at(2).value<Point2d>();
    // The click at 999, 201 snaps to the end of model 2's line. That end is stored as 500, 100 and
    // has to be reported in world units, doubled to 1000, 200.
    EXPECT_DOUBLE_EQ(second.x, 1000.0);
    EXPECT_DOUBLE_EQ(second.y, 200.0);
    EXPECT_TRUE(viewer.pickedPoints().isEmpty());
}

TEST_F(SelectCombined, APickBeyond200UnitsTakesNothing)
{
    // A wide query box reaches the line end 250 units away, but no pick is made that far.
    service.getCamera()->zoomToBox(HarlDiffer::Box2d(-20000, -20000, 20000, 20000));
    // The view spans 40000 units on 400 pixels, so 250 units are at most 2.5 pixels: close on the
    // screen, yet over the limit in the drawing.
    clickAt(Point2d(-250, 0));
    EXPECT_FALSE(viewer.snapCandidates().isEmpty());
    EXPECT_TRUE(viewer.pickedPoints().isEmpty());
}

TEST(DWGViewerAlone, WithoutAServiceNothingBreaks)
{
    // No service is ever set, so each call below has to cope with its absence.
    DWGViewer viewer;
    viewer.resize(100, 80);
    viewer.setViewerName(QStringLiteral("[Overlay View]"));
    viewer.show();
    wheel(&viewer, QPointF(10, 10), 120);
    drag(&viewer, Qt::LeftButton, QPointF(10, 10), QPointF(20, 20));
    viewer.syncTempEdo(nullptr);
    viewer.setSelectEnable(true);
    viewer.setAerialViewVisible(true);
    viewer.showWaiting();
    viewer.showWaiting();
    viewer.setWaitingText(QStringLiteral("Comparing"));
    EXPECT_TRUE(viewer.isWaiting());
    const QImage image = viewertest::grabImage(&viewer);
    EXPECT_EQ(image.pixel(99, 0), kBackground);
    // One hide ends the waiting although it was shown twice, so the calls are not counted.
    viewer.hideWaiting();
    EXPECT_FALSE(viewer.isWaiting());
    QObject* object = &viewer;
    EXPECT_NE(qobject_cast<ISingleSceneViewer*>(object), nullptr);
    // The cast by name must return the address of the interface part, which can differ from the
    // address of the viewer object itself.
    EXPECT_EQ(viewer.qt_metacast("ISingleSceneViewer"), static_cast<ISingleSceneViewer*>(&viewer));
}

} // namespace
