/*
 * Maps between world coordinates and view pixels through a centre and a scale in world units per
 * pixel; world y grows upwards, screen y downwards. Panning, zooming and following work out a new
 * centre and scale and hand them to setView, which takes all three values or none. Listeners are
 * told only after a change was accepted. Changing the view size tells nobody.
 */
#include "scene/GSceneCamera.h"

#include "scene/ISceneCameraListener.h"

#include <QPainter>
#include <QPointF>

#include <algorithm>
#include <cmath>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

GSceneCamera::GSceneCamera() = default;

GSceneCamera::~GSceneCamera() = default;

void GSceneCamera::assign(const IObjectIntf*) {}

IObjectIntf* GSceneCamera::clone() const
{
    return nullptr;
}

bool GSceneCamera::setView(double scale, double cx, double cy)
{
    // A NaN, infinite or non-positive scale would spoil every later mapping, as both directions
    // use it, so the old view stays.
    if (!std::isfinite(scale) || scale <= 0.0 || !std::isfinite(cx) || !std::isfinite(cy))
        return false;
    m_scale = scale;
    m_centerX = cx;
    m_centerY = cy;
    return true;
}

void GSceneCamera::applyToPainter(QPainter* painter)
{
    if (!painter)
        return;
    // The painter's scale is positive on both axes, so drawn geometry lands where worldToScreen
    // puts it only if its y was negated beforehand.
    const Point2d origin = worldToScreen(Point2d(0.0, 0.0));
    painter->translate(QPointF(origin.x, origin.y));
    painter->scale(1.0 / m_scale, 1.0 / m_scale);
}

void GSceneCamera::pan(double dx, double dy)
{
    // The distances are in world units, and the centre moves against them, so the drawing appears
    // to move by (dx, dy).
    if (!setView(m_scale, m_centerX - dx, m_centerY - dy))
        return;
    notifyListeners();
}

void GSceneCamera::zoomAt(double factor, double worldX, double worldY)
{
    // Keeps the given world point on its pixel. With width 800, scale 2 and centre x 0, world x
    // 100 lies at pixel 450; factor 0.5 gives scale 1 and centre 100 - 1 * (450 - 400) = 50, which
    // maps 100 to 450 again.
    const Point2d screen = worldToScreen(Point2d(worldX, worldY));
    const double s = m_scale * factor;
    const double cx = worldX - s * (screen.x - m_viewWidth / 2);
    const double cy = worldY - s * (m_viewHeight / 2 - screen.y);
    if (!setView(s, cx, cy))
        return;
    notifyListeners();
}

void GSceneCamera::zoomToBox(const Box2d& b)
{
    // Written as a negated test so that NaN bounds are turned away along with empty and flat
    // boxes.
    if (!(b.minx < b.maxx && b.miny < b.maxy))
        return;
    // The factor 1.2 leaves a margin, and the larger scale fits both sides: a 100 x 50 box in a
    // 400 x 400 view gives 0.3 and 0.15, so 0.3 is taken.
    const double a = (b.maxx - b.minx) * 1.2 / m_viewWidth;
    const double c = (b.maxy - b.miny) * 1.2 / m_viewHeight;
    if (!setView(c > a ? c : a, (b.minx + b.maxx) * 0.5, (b.miny + b.maxy) * 0.5))
        return;
    notifyListeners();
}

Point2d GSceneCamera::screenToWorld(const Point2d& screen)
{
    // Exact counterpart of worldToScreen: both halve the integer view size the same way, so an odd
    // width shifts neither against the other.
    return Point2d((screen.x - m_viewWidth / 2) * m_scale + m_centerX,
                   (m_viewHeight / 2 - screen.y) * m_scale + m_centerY);
}

Point2d GSceneCamera::worldToScreen(const Point2d& world)
{
    return Point2d((world.x - m_centerX) / m_scale + m_viewWidth / 2,
                   m_viewHeight / 2 - (world.y - m_centerY) / m_scale);
}

void GSceneCamera::setViewSize(int width, int height)
{
    // At least 1, because zoomToBox divides by both sizes.
    m_viewWidth = std::max(width, 1);
    m_viewHeight = std::max(height, 1);
}

void GSceneCamera::addListener(ISceneCameraListener* listener)
{
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void GSceneCamera::removeListener(ISceneCameraListener* listener)
{
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it != m_listeners.end())
        m_listeners.erase(it);
}

void GSceneCamera::blockNotify(bool block)
{
    // A plain flag, not a counter: one unblock ends any number of blocks, and changes made
    // meanwhile are not reported afterwards.
    m_notifyEnabled = !block;
}

void GSceneCamera::notifyListeners()
{
    if (!m_notifyEnabled)
        return;
    // A listener may add or remove listeners while it is told: the size is read anew each time.
    for (size_t i = 0; i < m_listeners.size(); ++i) {
        if (m_listeners[i])
            m_listeners[i]->cameraChanged(this);
    }
}

void GSceneCamera::followCamera(ISceneCamera* other, const Point2d& offset, double factor, int direction)
{
    auto* cam = dynamic_cast<GSceneCamera*>(other);
    if (!cam)
        return;
    double s = 0.0, cx = 0.0, cy = 0.0;
    // Direction 0 applies factor and offset, direction 1 undoes them: with factor 2 and offset 10,
    // centre 5 becomes 20, and (20 - 10) / 2 leads back to 5.
    if (direction == 0) {
        s = cam->m_scale * factor;
        cx = cam->m_centerX * factor + offset.x;
        cy = cam->m_centerY * factor + offset.y;
    } else if (direction == 1) {
        s = cam->m_scale / factor;
        cx = (cam->m_centerX - offset.x) / factor;
        cy = (cam->m_centerY - offset.y) / factor;
    } else {
        return;
    }
    // Equal values end the ping-pong of two cameras that follow each other.
    if (s == m_scale && cx == m_centerX && cy == m_centerY)
        return;
    if (!setView(s, cx, cy))
        return;
    notifyListeners();
}

void GSceneCamera::saveState()
{
    m_savedScale = m_scale;
    m_savedCenterX = m_centerX;
    m_savedCenterY = m_centerY;
    m_savedWidth = m_viewWidth;
    m_savedHeight = m_viewHeight;
}

void GSceneCamera::restoreState()
{
    // Restoring the unset fields would leave scale -1 and a 0 x 0 view: every mapping would flip or divide
    // by zero.
    if (!hasSavedState())
        return;
    m_scale = m_savedScale;
    m_centerX = m_savedCenterX;
    m_centerY = m_savedCenterY;
    setViewSize(m_savedWidth, m_savedHeight);
    // Marks the saved state as used up, so each save serves one restore.
    m_savedScale = -1.0;
    notifyListeners();
}
