/*
 * Paints the scene of an ISceneService and turns mouse input into camera moves, a temporary
 * rectangle or picked snap points. In a drag, panning goes before drawing. In select mode a mouse
 * move collects snap candidates, the paint that follows pulls the cursor mark onto one within
 * reach, and the button release picks from there, so these steps share m_cursorWorld and
 * m_cursorPixel and depend on their order. Changes to the temporary shape go out through the
 * syncTempEdo signal and come in through the method of the same name.
 */
#include "viewers/DWGViewer.h"

#include "model/GCadPolygonEdo.h"
#include "scene/ISceneCamera.h"
#include "scene/ISceneService.h"
#include "viewers/GAerialViewForm.h"
#include "viewers/PaintJob.h"
#include "viewers/ViewerOverlays.h"

#include "DrawingColours.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

using HarlDiffer::Point2d;
using HarlDiffer::PointList;

Q_LOGGING_CATEGORY(lcDwgViewer, "contrava.viewers.dwg")

namespace {
const QColor kBackground{QRgb(wqcad::DrawingColours::kViewBackground)};
constexpr int kMark = 6; // half the snap square, in pixels

Point2d toWorld(ISceneService* service, const QPoint& p)
{
    return service->getCamera()->screenToWorld(Point2d(p.x(), p.y()));
}

QPoint toScreen(ISceneService* service, const Point2d& p)
{
    // int() cuts towards zero, so 10.9 becomes 10.
    const Point2d s = service->getCamera()->worldToScreen(p);
    return QPoint(int(s.x), int(s.y));
}
} // namespace

DWGViewer::DWGViewer(QWidget* parent) : QWidget(parent)
{
    // So that syncTempEdo and selectTwoPoints can be queued.
    qRegisterMetaType<DWGViewer*>("DWGViewer*");
    qRegisterMetaType<ICadEdo*>("ICadEdo*");
    qRegisterMetaType<HarlDiffer::Point2d>("HarlDiffer::Point2d");
    setCursor(Qt::OpenHandCursor);
    // Without tracking, moves arrive only while a button is held, but the coordinates and the
    // snapping need them all the time.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

DWGViewer::~DWGViewer()
{
    ViewerOverlays::closeAerialView(m_aerialView);
    // If a temporary shape is held, the service must still exist at this point or have been set to
    // null.
    releaseOwnedTemp();
    hideWaiting();
}

void DWGViewer::setSceneService(ISceneService* service)
{
    // Has to happen while m_service still points to the old service, which holds the shape.
    // Setting the same service again keeps the shape.
    if (service != m_service)
        releaseOwnedTemp();
    m_service = service;
    // The camera of a new service gets the size here, since no resize event need follow.
    if (m_service)
        m_service->getCamera()->setViewSize(width(), height());
    if (m_aerialView)
        attachSceneService(m_service, m_aerialView);
}

void DWGViewer::refresh()
{
    // repaint() paints at once instead of queueing, so the signal normally follows the finished
    // picture.
    repaint();
    emit refreshFPS();
}

void DWGViewer::setViewerName(const QString& name)
{
    m_viewerName = name;
    repaint();
}

void DWGViewer::setAerialViewVisible(bool on)
{
    ViewerOverlays::setAerialView(this, m_service, m_aerialView, on);
}

void DWGViewer::setDrawTempEnable(bool on)
{
    m_drawTempMode = on;
    updateCursor();
}

void DWGViewer::setPanEnable(bool on)
{
    m_panMode = on;
    updateCursor();
}

void DWGViewer::setSelectEnable(bool on)
{
    m_selectMode = on;
    // Dropped both on entering and on leaving the mode, so that a single point picked earlier
    // can't be paired with one picked later.
    m_candidates.clear();
    m_picked.clear();
    updateCursor();
}

// Drawing wins over selecting. The closed hand of a pan is set by mousePressEvent, and the release
// calls this method to end it.
void DWGViewer::updateCursor()
{
    // In select mode the viewer paints its own cursor mark over a hidden pointer.
    if (m_drawTempMode)
        setCursor(Qt::CrossCursor);
    else
        setCursor(m_selectMode ? Qt::BlankCursor : Qt::OpenHandCursor);
}

void DWGViewer::zoomAll()
{
    if (m_service)
        m_service->getCamera()->zoomToBox(m_service->getBoundingBox());
}

// Takes ownership of edo and hands the service the bare pointer. The shape held before is deleted
// first, so edo must not be that same object.
void DWGViewer::setOwnedTemp(ICadEdo* edo)
{
    releaseOwnedTemp();
    m_ownedTemp.reset(edo);
    if (m_service)
        m_service->setTempEdo(edo);
}

void DWGViewer::releaseOwnedTemp()
{
    if (!m_ownedTemp)
        return;
    // The service may hold another temporary shape by now, which isn't this viewer's to remove. If
    // it's the owned one, the service has to let go of it before it's deleted below.
    if (m_service && m_service->getTempEdo() == m_ownedTemp.get())
        m_service->setTempEdo(nullptr);
    m_ownedTemp.reset();
}

// Adopts a temporary shape from elsewhere without sharing the object. If the service already holds
// a polygon, it keeps that object and gets a copy of the points; otherwise it gets a clone that
// this viewer owns. A shape that isn't a polygon, or has no points, leaves a held polygon
// unchanged.
void DWGViewer::syncTempEdo(ICadEdo* edo)
{
    if (!m_service)
        return;
    auto* source = dynamic_cast<ICadPolygonEdo*>(edo);
    if (!edo) {
        // Cleared directly, because releaseOwnedTemp() would leave a shape that this viewer
        // doesn't own.
        m_service->setTempEdo(nullptr);
        releaseOwnedTemp();
    } else if (auto* held = dynamic_cast<ICadPolygonEdo*>(m_service->getTempEdo())) {
        if (source && source->getPoints())
            held->setPoints(new PointList(*source->getPoints()));
    } else {
        setOwnedTemp(edo->clone());
    }
    refresh();
}

void DWGViewer::paintEvent(QPaintEvent*)
{
    // A paint reached from inside this viewer's own paint is done as a fresh one right after it.
    if (m_painting) {
        update();
        return;
    }
    m_painting = true;
    // A drawing still under way in the service is stopped before a new job starts on it.
    if (m_service && m_service->isDrawing())
        m_service->cancelDrawing();
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setBrush(kBackground);
    painter.fillRect(rect(), kBackground);
    // Keeps whatever the job does to the painter's state away from the overlay and the name drawn
    // afterwards.
    painter.save();
    if (m_service) {
        PaintJob job(m_service, &painter);
        job.run();
    }
    painter.restore();
    if (m_selectMode && m_service)
        paintSelectOverlay(painter);
    if (!m_viewerName.isEmpty()) {
        painter.setPen(Qt::white);
        painter.drawText(10, 14, m_viewerName);
    }
    painter.end();
    m_painting = false;
    if (m_aerialView)
        m_aerialView->update();
}

void DWGViewer::paintSelectOverlay(QPainter& painter)
{
    painter.setPen(Qt::blue);
    const QRect cursorRect(m_cursorPixel - QPoint(kMark, kMark), QSize(2 * kMark + 1, 2 * kMark + 1));
    for (const GSnapPoint& p : m_picked) {
        const QPoint s = toScreen(m_service, p.point);
        painter.fillRect(QRect(s.x() - kMark, s.y() - kMark, 12, 12), Qt::blue);
    }
    for (const GSnapPoint& p : m_candidates) {
        const QPoint s = toScreen(m_service, p.point);
        const QRect square(s.x() - kMark, s.y() - kMark, 12, 12);
        painter.fillRect(square, Qt::blue);
        // Snapping happens here, as part of painting: pickNearest() later measures from the
        // position set here. The mark is 13 pixels wide and the square 12, so a candidate 12
        // pixels to the right of the cursor still catches it and one 13 pixels away doesn't.
        // cursorRect stays as it was before the loop, so of several touching candidates the last
        // one wins.
        if (square.intersects(cursorRect)) {
            m_cursorWorld = p.point;
            m_cursorPixel = s;
        }
    }
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(m_cursorPixel - QPoint(6, 6), QSize(12, 12)));
    painter.drawRect(QRect(m_cursorPixel - QPoint(3, 3), QSize(6, 6)));
    // With exactly one point picked, an arrow is drawn from it to the cursor.
    if (m_picked.size() != 1)
        return;
    const QPoint from = toScreen(m_service, m_picked.first().point);
    painter.drawLine(from, m_cursorPixel);
    const double dx = from.x() - m_cursorPixel.x(), dy = from.y() - m_cursorPixel.y();
    const double len = std::hypot(dx, dy);
    // With both ends on the same pixel there's no direction, and the division below would be by
    // zero.
    if (len <= 0.0)
        return;
    // (ux, uy) runs 18 pixels back from the tip towards the first point. Turned by a, which is 30
    // degrees in radians, to either side, it gives the other two corners of the head. For a tip at
    // (0, 0) and a start at (100, 0) these are about (15.6, 9) and (15.6, -9).
    const double ux = dx / len * 18.0, uy = dy / len * 18.0;
    const double a = 0.5235987755982988;
    const QPointF tip(m_cursorPixel);
    const QPointF c1 =
        tip + QPointF(ux * std::cos(a) - uy * std::sin(a), ux * std::sin(a) + uy * std::cos(a));
    const QPointF c2 =
        tip + QPointF(ux * std::cos(-a) - uy * std::sin(-a), ux * std::sin(-a) + uy * std::cos(-a));
    painter.setBrush(Qt::blue);
    painter.drawPolygon(QPolygonF({tip, c1, c2}));
}

void DWGViewer::wheelEvent(QWheelEvent* event)
{
    if (!m_service)
        return;
    // The world point under the pointer is handed to zoomAt() as the place to zoom about.
    const Point2d p = toWorld(m_service, event->position().toPoint());
    const double factor = event->angleDelta().y() > 0 ? kZoomIn : kZoomOut;
    m_movingCamera = true;
    m_service->getCamera()->zoomAt(factor, p.x, p.y);
    m_movingCamera = false;
    refresh();
}

void DWGViewer::mousePressEvent(QMouseEvent* event)
{
    m_dragging = true;
    // Both kinds of drag start here: drawing keeps this point as the fixed corner, while panning
    // moves it along.
    m_pressPoint = event->pos();
    m_leftButton = event->button() == Qt::LeftButton;
    m_midButton = event->button() == Qt::MiddleButton;
    if (m_panMode)
        setCursor(Qt::ClosedHandCursor);
    else
        updateCursor();
}

void DWGViewer::dragTempRect(const Point2d& p0, const Point2d& p1)
{
    auto* polygon = dynamic_cast<ICadPolygonEdo*>(m_service->getTempEdo());
    if (!polygon) {
        auto* made = new GCadPolygonEdo();
        made->setColor(0x0000FF);
        setOwnedTemp(made);
        polygon = made;
    }
    // A closed outline that repeats its first point: (0, 0) and (4, 3) give (0, 0), (4, 0), (4,
    // 3), (0, 3), (0, 0). An existing polygon just gets new points, so a drag doesn't create a
    // shape at every step.
    polygon->setPoints(new PointList{p0, Point2d(p1.x, p0.y), p1, Point2d(p0.x, p1.y), p0});
    refresh();
    emit syncTempEdo(this, m_service->getTempEdo());
}

void DWGViewer::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_service) {
        m_cursorPixel = event->pos();
        repaint();
        return;
    }
    bool panned = false;
    if (m_dragging) {
        const Point2d p0 = toWorld(m_service, m_pressPoint);
        const Point2d p1 = toWorld(m_service, event->pos());
        // The middle button pans in every mode.
        if (m_panMode || m_midButton) {
            m_movingCamera = true;
            m_service->getCamera()->pan(p1.x - p0.x, p1.y - p0.y);
            m_movingCamera = false;
            // The next move then pans by its own step only, not by the whole way since the press
            // again.
            m_pressPoint = event->pos();
            panned = true;
        } else if (m_drawTempMode && m_leftButton) {
            dragTempRect(p0, p1);
        }
    }
    // Converted anew, because after a pan the same pixel stands for a different world point than
    // p1.
    m_cursorWorld = toWorld(m_service, event->pos());
    emit refreshMouse(m_cursorWorld.x, m_cursorWorld.y);
    if (m_selectMode)
        updateSnapCandidates();
    // Puts the mark back at the real pointer, which undoes an earlier snap; the paint below may
    // snap it again.
    m_cursorPixel = event->pos();
    // A pan step paints the moved view once, with the cursor already in its new place.
    if (panned)
        refresh();
    else
        repaint();
}

void DWGViewer::updateSnapCandidates()
{
    const Point2d a = toWorld(m_service, QPoint(0, 0));
    const Point2d b = toWorld(m_service, QPoint(kMark, 0));
    // Six pixels expressed in world units, cut to a whole number and at least 6. At 2.5 units per
    // pixel that's 15; at 0.1 the 0.6 is cut to 0 and 6 is used.
    const int d = qMax(kMark, int(std::fabs(b.x - a.x)));
    qCDebug(lcDwgViewer) << "snap tolerance" << d;
    const HarlDiffer::Box2d box(m_cursorWorld.x - d, m_cursorWorld.y - d, m_cursorWorld.x + d,
                                m_cursorWorld.y + d);
    m_candidates.clear();
    m_service->queryEdos(box, m_candidates);
}

void DWGViewer::pickNearest()
{
    int best = -1;
    double bestDistance = 0.0;
    for (int i = 0; i < m_candidates.size(); ++i) {
        const Point2d& p = m_candidates[i].point;
        const double d = std::hypot(p.x - m_cursorWorld.x, p.y - m_cursorWorld.y);
        // On equal distances the earlier candidate stays.
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    // Measured in world units, and a point exactly kPickDistance away is already too far.
    if (best < 0 || bestDistance >= kPickDistance)
        return;
    m_picked.append(m_candidates[best]);
    if (m_picked.size() == 2) {
        // Copied and cleared before the signal, so that a slot which comes back into the viewer
        // finds an empty selection.
        const GSnapPoint first = m_picked[0], second = m_picked[1];
        m_picked.clear();
        emit selectTwoPoints(first.edo, first.point, second.point);
    }
}

void DWGViewer::mouseReleaseEvent(QMouseEvent* event)
{
    updateCursor();
    // A release at the press point counts as a click, which removes the temporary shape here and
    // announces that with a null pointer.
    if (event->pos() == m_pressPoint && m_leftButton && m_drawTempMode && !m_panMode && m_service) {
        m_service->setTempEdo(nullptr);
        releaseOwnedTemp();
        refresh();
        emit syncTempEdo(this, nullptr);
    }
    if (m_selectMode && !m_candidates.isEmpty())
        pickNearest();
    // Reset last, since the click test above still needs m_leftButton.
    m_leftButton = m_midButton = m_dragging = false;
}

void DWGViewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ViewerOverlays::centreWaitingMovie(this, m_waitingLabel, m_waitingMovie);
    if (m_service)
        m_service->getCamera()->setViewSize(width(), height());
    if (m_aerialView)
        placeAtViewerCorner(m_aerialView);
}

void DWGViewer::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (m_aerialView)
        placeAtViewerCorner(m_aerialView);
}

void DWGViewer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_aerialView)
        m_aerialView->show();
}

void DWGViewer::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_aerialView)
        m_aerialView->hide();
}

void DWGViewer::showWaiting()
{
    if (m_waitingLabel)
        return;
    // Comes first, because the text label takes its position and width from the movie's label. A
    // second call while that label exists has already returned above.
    ViewerOverlays::showWaitingMovie(this, m_waitingLabel, m_waitingMovie);
    m_waitingTextLabel = new QLabel(this);
    m_waitingTextLabel->setStyleSheet(QStringLiteral("background-color: rgb(0,0,0);color: rgb(0,255,0);"));
    m_waitingTextLabel->setAlignment(Qt::AlignCenter);
    m_waitingTextLabel->setGeometry(m_waitingLabel->x(), m_waitingLabel->geometry().bottom() + 10,
                                    m_waitingLabel->width(), m_waitingTextLabel->sizeHint().height());
    m_waitingTextLabel->show();
}

void DWGViewer::hideWaiting()
{
    // Deleting a null pointer does nothing, so this may run when nothing is shown, as it can from
    // the destructor. The pointers are then cleared so that showWaiting() can start again.
    delete m_waitingLabel;
    delete m_waitingTextLabel;
    delete m_waitingMovie;
    m_waitingLabel = m_waitingTextLabel = nullptr;
    m_waitingMovie = nullptr;
}

void DWGViewer::setWaitingText(const QString& text)
{
    // Text given before showWaiting() is dropped, not kept for later.
    if (m_waitingTextLabel)
        m_waitingTextLabel->setText(text);
}
