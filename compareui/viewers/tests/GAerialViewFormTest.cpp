/*
 * Checks the small overview window that a DWGViewer opens over itself: its place and size, the
 * rectangle that marks the visible part, navigation by clicking, resizing by its corner and the
 * model events that make it stale. The fixture opens it through the viewer on a 300 by 200
 * drawing, and the tests reach it through aerialView. Several tests grab an image first, because
 * painting brings the overview up to date and clears the stale mark that later steps look at.
 */
#include "SceneTestSupport.h"
#include "viewers/tests/SceneViewerFixtures.h"
#include <QWidget>

#include "model/GCadModel.h"
#include "scene/GCombineSceneService.h"
#include "scene/GSceneService.h"
#include "scene/ISceneCamera.h"
#include "viewers/DWGViewer.h"
#include "viewers/GAerialViewForm.h"
#include "viewers/tests/ViewerEvents.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using HarlDiffer::Point2d;

namespace {

struct Aerial : ::testing::Test
{
    GCadModel model;
    GSceneService service{false};
    DWGViewer viewer;

    void SetUp() override
    {
        scenetest::ModelBuilder(model).line(0, 0, 300, 200);
        service.setModel(&model);
        viewer.resize(300, 400);
        viewer.setSceneService(&service);
        viewer.show();
        viewer.zoomAll();
        viewer.setAerialViewVisible(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    }
    GAerialViewForm* aerial() { return viewer.aerialView(); }
};

TEST_F(Aerial, NarrowViewerMakesTheWindowAsWideAsTheViewerInsideItsCorner)
{
    ASSERT_TRUE(aerial());
    // The overview's geometry is in screen coordinates, so the viewer's rectangle is converted to
    // match. QRect::right is left plus width minus 1: a viewer at x 0 ends at 299 and the overview
    // at 298.
    const QRect v(viewer.mapToGlobal(QPoint(0, 0)), viewer.size());
    EXPECT_EQ(aerial()->width(), 300);
    EXPECT_EQ(aerial()->geometry().right(), v.right() - 1);
    EXPECT_EQ(aerial()->geometry().bottom(), v.bottom() - 1);
    EXPECT_EQ(aerial()->height(), 240);
}

TEST_F(Aerial, CentreClickGoesToTheBoxCentre)
{
    viewertest::grabImage(aerial());
    // Moves the view away first, so that the click has something to bring back.
    service.getCamera()->pan(500, 500);
    viewerevents::mouse(aerial(), QEvent::MouseButtonPress, Qt::LeftButton,
                        QPointF(aerial()->width() / 2.0, aerial()->height() / 2.0));
    ISceneCamera* camera = service.getCamera();
    const Point2d centre =
        camera->screenToWorld(Point2d(camera->getViewWidth() / 2, camera->getViewHeight() / 2));
    // The line from 0, 0 to 300, 200 has its box centre at 150, 100.
    EXPECT_NEAR(centre.x, 150.0, 1e-6);
    EXPECT_NEAR(centre.y, 100.0, 1e-6);
}

TEST_F(Aerial, ViewRectangleHasAMinimumAndIsClampedToTheWindow)
{
    viewertest::grabImage(aerial());
    const double s = aerial()->overviewScale();
    ISceneCamera* camera = service.getCamera();
    // So small a part of the drawing is visible now that its true rectangle would be hard to see;
    // it is held at 10 by 10 pixels.
    camera->zoomAt(1e-4, 150, 100);
    QRectF r = aerial()->viewRect();
    EXPECT_DOUBLE_EQ(r.width(), 10.0);
    EXPECT_DOUBLE_EQ(r.height(), 10.0);
    // Undoes the previous zoom and goes 50 times beyond it. The rectangle would leave the window,
    // so it is clamped one pixel inside each edge, 1 to 299 across for a width of 300.
    camera->zoomAt(1e4 * 50, 150, 100);
    r = aerial()->viewRect();
    EXPECT_DOUBLE_EQ(r.left(), 1.0);
    EXPECT_DOUBLE_EQ(r.top(), 1.0);
    EXPECT_DOUBLE_EQ(r.left() + r.width(), aerial()->width() - 1.0);
    EXPECT_DOUBLE_EQ(r.top() + r.height(), aerial()->height() - 1.0);
    EXPECT_GT(s, 0.0);
}

TEST_F(Aerial, TopLeftDragGrowsTheWindowAndKeepsItsBottomRight)
{
    // Raises the size limit, which could otherwise stop the window from growing.
    aerial()->setMaximumSize(2000, 2000);
    const QRect before = aerial()->geometry();
    viewerevents::mouse(aerial(), QEvent::MouseButtonPress, Qt::LeftButton, QPointF(2, 2));
    // Built by hand so that the global position moves 20 left and 10 up while the local one stays
    // at 2, 2. The window's own corner moves during the drag, so the growth has to follow the
    // global position.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2),
                     QPointF(aerial()->mapToGlobal(QPoint(2, 2)) - QPoint(20, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(aerial(), &move);
    viewerevents::mouse(aerial(), QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(2, 2));
    const QRect after = aerial()->geometry();
    EXPECT_EQ(after.width(), before.width() + 20);
    EXPECT_EQ(after.height(), before.height() + 10);
    EXPECT_EQ(after.bottomRight(), before.bottomRight());
}

TEST_F(Aerial, OnlyCodes1And2MakeItStale)
{
    viewertest::grabImage(aerial());
    EXPECT_FALSE(aerial()->isStale());
    // A load event leaves the overview as it is; a change of entities marks it stale.
    model.notifyListeners(ModelLoaded);
    EXPECT_FALSE(aerial()->isStale());
    model.notifyListeners(ModelEdosChanged);
    EXPECT_TRUE(aerial()->isStale());
}

TEST_F(Aerial, AttachedAnewItLeavesThePreviousModel)
{
    GCadModel other;
    GSceneService second{false};
    second.setModel(&other);
    viewer.setSceneService(&second);
    viewertest::grabImage(aerial());
    // The overview now belongs to the second service, so an event from the first model must no
    // longer reach it.
    model.notifyListeners(ModelEdosChanged);
    EXPECT_FALSE(aerial()->isStale());
    viewer.setAerialViewVisible(false);
    // The window is gone by now; both models still notify, and neither may call a listener that
    // was deleted.
    model.notifyListeners(ModelEdosChanged);
    other.notifyListeners(ModelEdosChanged);
}

TEST(AerialView, OverACombinedServiceAndWithoutAModel)
{
    GCadModel m1, m2;
    scenetest::ModelBuilder(m1).line(0, 0, 10, 10);
    GCombineSceneService combined;
    combined.setModels(&m1, &m2);
    DWGViewer viewer;
    viewer.resize(500, 400);
    viewer.setSceneService(&combined);
    viewer.show();
    viewer.setAerialViewVisible(true);
    viewertest::grabImage(viewer.aerialView());
    // The event comes from the second, empty model, which shows that the overview listens to both
    // models of a combined service.
    m2.notifyListeners(ModelEdosChanged);
    EXPECT_TRUE(viewer.aerialView()->isStale());
    GSceneService empty{false};
    viewer.setSceneService(&empty);
    const QImage image = viewertest::grabImage(viewer.aerialView());
    // With no model to draw, the window stays black.
    EXPECT_EQ(image.pixel(100, 100) & 0xFFFFFF, 0u);
}

} // namespace
