/*
 * Drives a single drawing viewer with synthetic mouse and wheel events and compares the camera's
 * screen-to-world mapping before and after them. The fixture joins a model, a service and a
 * viewer, which is not shown unless a test does so. Other tests cover a viewer without a service,
 * the meta-object casts, the waiting label, the aerial window, resizing and the single warning
 * given when no OpenGL context can be made. That warning is counted in a global by a Qt message
 * handler.
 */
#include "SceneTestSupport.h"

#include <QWidget>

#include "scene/GSceneService.h"
#include "scene/ISceneCamera.h"
#include "viewers/GAerialViewForm.h"
#include "viewers/GLViewerForm.h"
#include "viewers/tests/ViewerEvents.h"

#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using HarlDiffer::Point2d;
using namespace viewerevents;

namespace {

// A viewer of 400 x 300 pixels over a small drawing, fitted; not shown (no GL context is needed).
struct GLViewerBehaviour : ::testing::Test
{
    GCadModel model;
    GSceneService service{false};
    // Declared last and so destroyed first, while the service and the model it shows still exist.
    GLViewerForm viewer;

    void SetUp() override
    {
        scenetest::ModelBuilder(model).onLayer("0").line(0, 0, 100, 50);
        service.setModel(&model);
        viewer.resize(400, 300);
        viewer.setSceneService(&service);
        camera()->zoomToBox(service.getBoundingBox());
    }
    ISceneCamera* camera() { return service.getCamera(); }
    Point2d worldAt(const QPointF& p) { return camera()->screenToWorld(Point2d(p.x(), p.y())); }
};

// Counts the viewer's own warnings.
int g_contextWarnings = 0;
QtMessageHandler g_previousHandler = nullptr;

void countContextWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The category can be null, so it is tested first. The QByteArray makes this a comparison of
    // text, not of two pointers.
    if (context.category && QByteArray(context.category) == "contrava.viewers.gl")
        ++g_contextWarnings;
    // Passes every message on, so counting hides nothing from the test's output.
    g_previousHandler(type, context, message);
}

} // namespace

TEST(GLViewerAlone, WithoutAServiceOnlyTheCursorAndPanFlagChange)
{
    GLViewerForm viewer;
    viewer.resize(200, 100);
    QSignalSpy moves(&viewer, &GLViewerForm::refreshMouse);
    QSignalSpy fps(&viewer, &GLViewerForm::refreshFPS);
    mouse(&viewer, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(10, 10));
    EXPECT_TRUE(viewer.isPanning());
    EXPECT_EQ(viewer.cursor().shape(), Qt::ClosedHandCursor);
    mouse(&viewer, QEvent::MouseMove, Qt::LeftButton, QPointF(50, 40));
    wheel(&viewer, QPointF(50, 40), 120);
    mouse(&viewer, QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(50, 40));
    EXPECT_FALSE(viewer.isPanning());
    EXPECT_EQ(viewer.cursor().shape(), Qt::OpenHandCursor);
    // Without a service there is no camera to map the cursor, so neither the move nor the wheel
    // sends a signal.
    EXPECT_EQ(moves.count(), 0);
    EXPECT_EQ(fps.count(), 0);
    EXPECT_EQ(viewer.curPosition().x, 0.0);
    EXPECT_EQ(viewer.curPosition().y, 0.0);
}

TEST(GLViewerAlone, MetaObjectCastsAnswerBothNames)
{
    GLViewerForm viewer;
    QObject* object = &viewer;
    EXPECT_EQ(qobject_cast<GLViewerForm*>(object), &viewer);
    EXPECT_EQ(object->qt_metacast("GLViewerForm"), static_cast<void*>(&viewer));
    // With several base classes the interface part can lie at another address than the object, so
    // the pointer is converted to the interface before it becomes a void pointer.
    EXPECT_EQ(object->qt_metacast("ISingleSceneViewer"),
              static_cast<void*>(static_cast<ISingleSceneViewer*>(&viewer)));
    EXPECT_EQ(qobject_cast<ISingleSceneViewer*>(object), static_cast<ISingleSceneViewer*>(&viewer));
}

TEST_F(GLViewerBehaviour, RightButtonPansAndTheMouseReportsTheWorldPosition)
{
    QSignalSpy moves(&viewer, &GLViewerForm::refreshMouse);
    QSignalSpy fps(&viewer, &GLViewerForm::refreshFPS);
    const Point2d grabbed = worldAt(QPointF(100, 100));
    mouse(&viewer, QEvent::MouseButtonPress, Qt::RightButton, QPointF(100, 100));
    EXPECT_TRUE(viewer.isPanning());
    mouse(&viewer, QEvent::MouseMove, Qt::RightButton, QPointF(160, 130));
    // The world point grabbed stays under the cursor.
    const Point2d now = worldAt(QPointF(160, 130));
    EXPECT_NEAR(now.x, grabbed.x, 1e-9);
    EXPECT_NEAR(now.y, grabbed.y, 1e-9);
    EXPECT_EQ(fps.count(), 1);
    // The press sends no position. The one signal comes from the move, after the camera has moved,
    // since it carries the grabbed point.
    ASSERT_EQ(moves.count(), 1);
    EXPECT_NEAR(moves[0][0].toDouble(), grabbed.x, 1e-9);
    EXPECT_NEAR(moves[0][1].toDouble(), grabbed.y, 1e-9);
    EXPECT_NEAR(viewer.curPosition().x, grabbed.x, 1e-9);
    mouse(&viewer, QEvent::MouseButtonRelease, Qt::RightButton, QPointF(160, 130));
    // A move without a button still reports its position, which brings the count to 2, but it no
    // longer pans.
    mouse(&viewer, QEvent::MouseMove, Qt::NoButton, QPointF(200, 130));
    EXPECT_EQ(fps.count(), 1) << "no pan after the release";
    EXPECT_EQ(moves.count(), 2);
}

TEST_F(GLViewerBehaviour, WheelForwardAndBackRestoresTheScaleAboutTheCursor)
{
    const double scale = camera()->getScale();
    const QPointF at(120, 80);
    const Point2d under = worldAt(at);
    wheel(&viewer, at, 120);
    EXPECT_NEAR(camera()->getScale(), scale * GLViewerForm::kZoomIn, scale * 1e-12);
    const Point2d still = worldAt(at);
    EXPECT_NEAR(still.x, under.x, 1e-9);
    EXPECT_NEAR(still.y, under.y, 1e-9);
    // The notch back must apply the exact inverse of kZoomIn, or the scale would drift with each
    // pair of notches.
    wheel(&viewer, at, -120);
    EXPECT_NEAR(camera()->getScale(), scale, scale * 1e-9);
}

TEST_F(GLViewerBehaviour, WaitingOverlayIsOneCentredLabel)
{
    viewer.showWaiting();
    viewer.showWaiting();
    const QList<QLabel*> labels = viewer.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    ASSERT_NE(labels[0]->movie(), nullptr);
    const QSize frame = labels[0]->movie()->frameRect().size();
    // An empty frame would mean that the animation had not loaded, and the centring below would
    // then prove little.
    EXPECT_FALSE(frame.isEmpty());
    EXPECT_EQ(labels[0]->geometry(),
              QRect((400 - frame.width()) / 2, (300 - frame.height()) / 2, frame.width(), frame.height()));
    viewer.hideWaiting();
    viewer.hideWaiting();
    // The label is gone within the call, as the event loop has not run in between.
    EXPECT_TRUE(viewer.findChildren<QLabel*>().isEmpty());
}

TEST_F(GLViewerBehaviour, AerialViewIsOneWindowAndHidingDeletesIt)
{
    viewer.setAerialViewVisible(true);
    // A QPointer turns null when its object is deleted, which shows below that hiding destroys the
    // window at once and not at a later turn of the event loop.
    QPointer<GAerialViewForm> first = viewer.aerialView();
    viewer.setAerialViewVisible(true);
    ASSERT_TRUE(first);
    EXPECT_EQ(viewer.aerialView(), first.data());
    EXPECT_TRUE(viewer.isAerialViewVisible());
    EXPECT_EQ(first->sceneService(), &service);
    viewer.setAerialViewVisible(false);
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(viewer.isAerialViewVisible());
    viewer.setAerialViewVisible(false);
}

TEST_F(GLViewerBehaviour, ResizeUpdatesTheCameraViewSize)
{
    EXPECT_EQ(camera()->getViewWidth(), 400);
    // Qt holds back the resize event of a hidden widget until it is shown, so the viewer has to be
    // shown before the new size can arrive.
    viewer.show();
    viewer.resize(520, 260);
    QApplication::processEvents();
    EXPECT_EQ(camera()->getViewWidth(), 520);
    EXPECT_EQ(camera()->getViewHeight(), 260);
    // The screen/world mapping follows: the view's centre pixel shows the camera's centre.
    const Point2d centre = worldAt(QPointF(260, 130));
    const Point2d corner = worldAt(QPointF(520, 260));
    EXPECT_NEAR(camera()->worldToScreen(centre).x, 260, 1e-9);
    EXPECT_NEAR(camera()->worldToScreen(corner).y, 260, 1e-9);
}

TEST_F(GLViewerBehaviour, WithoutAContextTheViewerStaysBlankAndSaysSoOnce)
{
    g_contextWarnings = 0;
    g_previousHandler = qInstallMessageHandler(countContextWarnings);
    viewer.show();
    viewer.resize(300, 200);
    QApplication::processEvents();
    viewer.refresh();
    viewer.hide();
    viewer.show();
    QApplication::processEvents();
    // Put back before the skip below, which returns from the test at once.
    qInstallMessageHandler(g_previousHandler);
    if (viewer.hasGLContext())
        GTEST_SKIP() << "an OpenGL context could be made here: the case without one cannot be shown";
    // Showing twice, resizing and refreshing give the viewer several occasions to miss the
    // context, yet it may warn only once.
    EXPECT_EQ(g_contextWarnings, 1);
}
