/*
 * Paints a scene service on an OpenGL widget and turns mouse input into camera moves. Pan and zoom
 * convert cursor positions to world points, change the service's camera and call refresh, which
 * leads to paintGL and the service's draw. The camera needs the widget's size for this, so it is
 * handed over when a service is set and on every resize. The service may be null; the input and
 * paint handlers then stop early. The overview window is moved, shown and hidden along with the
 * viewer.
 */
#include "viewers/GLViewerForm.h"

#include "scene/ISceneCamera.h"
#include "scene/ISceneService.h"
#include "viewers/GAerialViewForm.h"
#include "viewers/ViewerOverlays.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QMovie>
#include <QOpenGLContext>
#include <QPainter>
#include <QSurfaceFormat>
#include <QWheelEvent>

using HarlDiffer::Point2d;

Q_LOGGING_CATEGORY(lcGLViewer, "contrava.viewers.gl")

namespace {
// The drawing background, as DWGViewer paints it.
constexpr int kBackgroundRed = 25;
constexpr int kBackgroundGreen = 30;
constexpr int kBackgroundBlue = 36;

Point2d glToWorld(ISceneService* service, const QPoint& p)
{
    return service->getCamera()->screenToWorld(Point2d(p.x(), p.y()));
}
} // namespace

GLViewerForm::GLViewerForm(QWidget* parent) : QOpenGLWidget(parent)
{
    setCursor(Qt::OpenHandCursor);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // The format must be set before the widget is first shown, because its context is made from
    // it. An unspecified depth size is -1, so it too becomes 24.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    if (format.depthBufferSize() < 16)
        format.setDepthBufferSize(24);
    setFormat(format);
}

GLViewerForm::~GLViewerForm()
{
    // Cleared first, so a handler that runs while the overlays close finds no service.
    m_service = nullptr;
    ViewerOverlays::closeAerialView(m_aerialView);
    // The movie has no parent: it would outlive the viewer.
    hideWaiting();
}

bool GLViewerForm::hasGLContext() const
{
    return context() && context()->isValid();
}

void GLViewerForm::setSceneService(ISceneService* service)
{
    m_service = service;
    // No resize need follow a change of service, so the new camera gets the current size at once.
    if (m_service)
        m_service->getCamera()->setViewSize(width(), height());
    if (m_aerialView)
        attachSceneService(m_service, m_aerialView);
}

void GLViewerForm::refresh()
{
    // repaint draws before it returns, so refreshFPS is emitted after the frame, not before it.
    repaint();
    emit refreshFPS();
}

void GLViewerForm::showWaiting()
{
    ViewerOverlays::showWaitingMovie(this, m_waitingLabel, m_waitingMovie);
}

void GLViewerForm::hideWaiting()
{
    // Resetting the pointers makes a second call harmless, as when the destructor runs after the
    // animation was already hidden.
    delete m_waitingLabel;
    delete m_waitingMovie;
    m_waitingLabel = nullptr;
    m_waitingMovie = nullptr;
}

void GLViewerForm::setWaitingText(const QString&) {}

void GLViewerForm::setViewerName(const QString&) {}

void GLViewerForm::setAerialViewVisible(bool visible)
{
    ViewerOverlays::setAerialView(this, m_service, m_aerialView, visible);
}

void GLViewerForm::mousePressEvent(QMouseEvent* event)
{
    m_panning = true;
    m_lastMouseX = event->pos().x();
    m_lastMouseY = event->pos().y();
    setCursor(Qt::ClosedHandCursor);
}

void GLViewerForm::mouseReleaseEvent(QMouseEvent*)
{
    setCursor(Qt::OpenHandCursor);
    m_panning = false;
}

void GLViewerForm::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_service)
        return;
    if (m_panning) {
        // Both points are converted before pan changes the mapping, so their difference is the
        // drag in world units. At 0.5 units per pixel, 10 pixels give 5.
        const Point2d a = glToWorld(m_service, QPoint(m_lastMouseX, m_lastMouseY));
        const Point2d b = glToWorld(m_service, event->pos());
        m_service->getCamera()->pan(b.x - a.x, b.y - a.y);
        refresh();
        m_lastMouseX = event->pos().x();
        m_lastMouseY = event->pos().y();
    }
    // Converted again after the pan, so the reported position belongs to the camera as it now
    // stands.
    m_cursorWorld = glToWorld(m_service, event->pos());
    emit refreshMouse(m_cursorWorld.x, m_cursorWorld.y);
}

void GLViewerForm::wheelEvent(QWheelEvent* event)
{
    if (!m_service)
        return;
    // The two factors are reciprocal (0.618 times 1.618123 is 1), so one notch in and one out
    // cancel.
    const double factor = event->angleDelta().y() > 0 ? kZoomIn : kZoomOut;
    const Point2d p = glToWorld(m_service, event->position().toPoint());
    m_service->getCamera()->zoomAt(factor, p.x, p.y);
    refresh();
}

void GLViewerForm::moveEvent(QMoveEvent* event)
{
    QOpenGLWidget::moveEvent(event);
    // A top-level tool window: it does not follow the viewer by itself.
    if (m_aerialView)
        placeAtViewerCorner(m_aerialView);
}

void GLViewerForm::resizeEvent(QResizeEvent* event)
{
    QOpenGLWidget::resizeEvent(event);
    // resizeGL runs only with a context; the camera must follow every resize.
    updateViewSize(width(), height());
    ViewerOverlays::centreWaitingMovie(this, m_waitingLabel, m_waitingMovie);
    if (m_aerialView)
        placeAtViewerCorner(m_aerialView);
    // Asked after the base class has handled the event, which is when it may have made the
    // context.
    reportMissingContext();
}

void GLViewerForm::showEvent(QShowEvent* event)
{
    QOpenGLWidget::showEvent(event);
    if (m_aerialView)
        m_aerialView->show();
    reportMissingContext();
}

void GLViewerForm::hideEvent(QHideEvent* event)
{
    QOpenGLWidget::hideEvent(event);
    // Only hidden, not closed: isAerialViewVisible stays true and showEvent brings the window
    // back.
    if (m_aerialView)
        m_aerialView->hide();
}

void GLViewerForm::initializeGL()
{
    // Resolves the GL functions for the current context; the gl calls in paintGL go through them.
    initializeOpenGLFunctions();
}

void GLViewerForm::resizeGL(int width, int height)
{
    // The widget paints right after this, before resizeEvent returns: the camera must already know.
    updateViewSize(width, height);
}

void GLViewerForm::paintGL()
{
    // Cleared even without a service, so the widget shows the plain background. The raw GL calls
    // come before the QPainter, which changes GL state for its own use.
    glClearColor(kBackgroundRed / 255.0f, kBackgroundGreen / 255.0f, kBackgroundBlue / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!m_service)
        return;
    // A drawing still under way is cancelled first, so the new one replaces it.
    if (m_service->isDrawing())
        m_service->cancelDrawing();
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    m_service->draw(&painter);
}

void GLViewerForm::updateViewSize(int width, int height)
{
    if (m_service)
        m_service->getCamera()->setViewSize(width, height);
}

void GLViewerForm::reportMissingContext()
{
    // A hidden or empty widget may rightly have no context yet. Size and visibility can come in
    // either order, so both resizeEvent and showEvent ask.
    if (m_missingContextReported || !isVisible() || size().isEmpty() || hasGLContext())
        return;
    m_missingContextReported = true;
    qCWarning(lcGLViewer) << "no OpenGL context could be made: the GL viewer stays blank";
}
