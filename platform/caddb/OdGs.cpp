/*
 * Draws database objects through views that belong to a device. A view holds a camera (position,
 * target, up, field size) and a rectangle given as fractions of the device; the matrices are
 * derived from these at each draw, so a resize needs no camera change. Its picture is built from
 * the drawables on demand and cleared when they change. The device paints its views in order, in
 * one go or in slices resumed through a cursor. The layout helper puts the active layout's block
 * into one such view.
 */
#include "GsDrawList.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbViewportTableRecord.h"
#include "OdGsDevice.h"
#include "OdGsLayoutHelper.h"

#include <QDeadlineTimer>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace caddb {

CADDB_DEFINE_MEMBERS(OdGsModel, OdRxObject)
CADDB_DEFINE_MEMBERS(OdGsDevice, OdRxObject)
CADDB_DEFINE_MEMBERS(OdGsLayoutHelper, OdGsDevice)

namespace {
// The least field a camera keeps: zooming further would leave nothing to divide by.
constexpr double kMinField = 1e-9;
constexpr double kMaxField = 1e15;
} // namespace

// Views

OdGsView::OdGsView(OdGsDevice* device, const OdGsClientViewInfo& info)
    : m_device(device), m_info(info), m_picture(std::make_unique<GsDrawList>())
{
}

OdGsView::~OdGsView() = default;

void OdGsView::setView(const OdGePoint3d& position, const OdGePoint3d& target, const OdGeVector3d& up,
                       double fieldWidth, double fieldHeight, Projection)
{
    const OdGeVector3d dir = position - target;
    // Unusable input leaves the old camera untouched; the negated test also catches a NaN
    // direction.
    if (!(dir.length() > 0.0) || up.isZeroLength() || !std::isfinite(fieldWidth) ||
        !std::isfinite(fieldHeight))
        return;
    m_position = position;
    m_target = target;
    // Up need not be perpendicular to the view direction; eyeToWorldMatrix() straightens it.
    m_up = up.normal();
    m_fieldWidth = std::clamp(fieldWidth, kMinField, kMaxField);
    m_fieldHeight = std::clamp(fieldHeight, kMinField, kMaxField);
}

void OdGsView::setView(const OdDbViewportTableRecord& viewport)
{
    const OdGePoint3d t = viewport.target();
    // The eye sits one view direction away from the target; the picture's size comes from the
    // field, not from this distance.
    setView(t + viewport.viewDirection(), t, OdGeVector3d::kYAxis, viewport.width(), viewport.height());
}

void OdGsView::dolly(const OdGeVector3d& v)
{
    // The shift is given in eye axes, so x is always screen-right; moving both points equally
    // keeps the view direction.
    const OdGeVector3d world = eyeToWorldMatrix().transform(v);
    m_position = m_position + world;
    m_target = m_target + world;
}

void OdGsView::zoom(double factor)
{
    if (!(factor > 0.0) || !std::isfinite(factor))
        return;
    // A factor of 2 narrows a field of 10 to 5, which doubles the drawn size.
    m_fieldWidth = std::clamp(m_fieldWidth / factor, kMinField, kMaxField);
    m_fieldHeight = std::clamp(m_fieldHeight / factor, kMinField, kMaxField);
}

void OdGsView::zoomExtents(const OdGePoint3d& minPt, const OdGePoint3d& maxPt)
{
    // The box's corners in eye coordinates give the field; the target moves to the box's centre.
    const OdGeMatrix3d toEye = viewingMatrix();
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: i = 5 takes maximum x, minimum y and maximum z.
        const OdGePoint3d c((i & 1) ? maxPt.x : minPt.x, (i & 2) ? maxPt.y : minPt.y,
                            (i & 4) ? maxPt.z : minPt.z);
        const OdGePoint3d e = toEye.transform(c);
        lo[0] = std::min(lo[0], e.x);
        lo[1] = std::min(lo[1], e.y);
        hi[0] = std::max(hi[0], e.x);
        hi[1] = std::max(hi[1], e.y);
    }
    // NaN coordinates never replace the starting limits, so they end here and the view stays as it
    // was.
    if (!(hi[0] >= lo[0]) || !(hi[1] >= lo[1]))
        return;
    // Eye coordinates have their origin at the target, so the box's centre there is exactly the
    // shift needed.
    dolly((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, 0.0);
    // A horizontal line has no height; the minimum keeps projectionMatrix() from dividing by zero.
    const double w = std::max(hi[0] - lo[0], kMinField), h = std::max(hi[1] - lo[1], kMinField);
    m_fieldWidth = std::min(w, kMaxField);
    m_fieldHeight = std::min(h, kMaxField);
}

OdGeMatrix3d OdGsView::eyeToWorldMatrix() const
{
    // z points from the target to the eye, and x and y follow as the screen's right and up.
    const OdGeVector3d z = (m_position - m_target).normal();
    OdGeVector3d x = m_up.crossProduct(z).normal();
    // Up parallel to the view direction gives a zero cross product, so the X axis stands in.
    if (x.isZeroLength())
        x = OdGeVector3d::kXAxis;
    const OdGeVector3d y = z.crossProduct(x);
    return OdGeMatrix3d::alignCoordSys(m_target, x, y, z);
}

OdGeMatrix3d OdGsView::viewingMatrix() const
{
    return eyeToWorldMatrix().inverse();
}

OdGeMatrix3d OdGsView::projectionMatrix() const
{
    // The field fits the view's rectangle whole; the longer side of the window shows more.
    const OdGsDCRect r = deviceRect();
    // At least one pixel, so an empty rectangle still gives a finite scale.
    const double w = std::max(1.0, std::fabs(double(r.m_max.x - r.m_min.x)));
    const double h = std::max(1.0, std::fabs(double(r.m_max.y - r.m_min.y)));
    // For 800 x 400 pixels and a 10 x 10 field the smaller of 80 and 40 wins; 40 pixels per unit
    // show 20 x 10 units.
    const double pixelsPerUnit = std::min(w / m_fieldWidth, h / m_fieldHeight);
    const double effW = w / pixelsPerUnit, effH = h / pixelsPerUnit;
    return OdGeMatrix3d::scaling(2.0 / effW, 2.0 / effH, 1.0);
}

OdGeMatrix3d OdGsView::screenMatrix() const
{
    const OdGsDCRect r = deviceRect();
    OdGeMatrix3d m;
    // Maps -1..1 onto the rectangle: for x from 0 to 800, -1 goes to 0 and 0 to 400. The signed
    // difference flips an axis whose minimum exceeds its maximum.
    m(0, 0) = (r.m_max.x - r.m_min.x) / 2.0;
    m(0, 3) = (r.m_max.x + r.m_min.x) / 2.0;
    m(1, 1) = (r.m_max.y - r.m_min.y) / 2.0;
    m(1, 3) = (r.m_max.y + r.m_min.y) / 2.0;
    return m;
}

OdGeMatrix3d OdGsView::worldToDeviceMatrix() const
{
    // Read from the right: world to eye, eye to the -1..1 square, square to pixels.
    return screenMatrix() * projectionMatrix() * viewingMatrix();
}

void OdGsView::setViewport(const OdGePoint2d& lowerLeft, const OdGePoint2d& upperRight)
{
    m_lowerLeft = lowerLeft;
    m_upperRight = upperRight;
}

void OdGsView::getViewport(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const
{
    lowerLeft = m_lowerLeft;
    upperRight = m_upperRight;
}

OdGsDCRect OdGsView::deviceRect() const
{
    OdGsDCRect d;
    if (m_device)
        m_device->getSize(d);
    // Interpolates and rounds to whole pixels: 0.5 between 0 and 800 gives 400. It works for
    // reversed ends too.
    const auto at = [](long a, long b, double t) { return static_cast<long>(std::lround(a + (b - a) * t)); };
    return OdGsDCRect(at(d.m_min.x, d.m_max.x, m_lowerLeft.x), at(d.m_min.x, d.m_max.x, m_upperRight.x),
                      at(d.m_min.y, d.m_max.y, m_lowerLeft.y), at(d.m_min.y, d.m_max.y, m_upperRight.y));
}

void OdGsView::add(OdGiDrawable* drawable, OdGsModel*)
{
    if (drawable) {
        m_drawables.emplace_back(drawable);
        // A database is listed once, however many of its objects are added.
        if (const OdDbObject* o = OdDbObject::cast(drawable))
            if (o->database() &&
                std::none_of(m_databases.begin(), m_databases.end(),
                             [o](const OdSmartPtr<OdRxObject>& d) { return d.get() == o->database(); }))
                m_databases.emplace_back(o->database());
        // The picture was built from the previous list of drawables.
        m_picture->clear();
    }
}

bool OdGsView::erase(OdGiDrawable* drawable)
{
    // Removes the first match, so a drawable added twice needs two calls. The databases stay
    // listed until eraseAll().
    for (auto it = m_drawables.begin(); it != m_drawables.end(); ++it)
        if (it->get() == drawable) {
            m_drawables.erase(it);
            m_picture->clear();
            return true;
        }
    return false;
}

void OdGsView::eraseAll()
{
    m_drawables.clear();
    m_databases.clear();
    m_picture->clear();
}

void OdGsView::invalidate()
{
    // Colours and layers are asked at each frame; the tessellation stays.
}

void OdGsView::prepare()
{
    if (!m_picture->isBuilt()) {
        std::vector<const OdGiDrawable*> list;
        for (const auto& d : m_drawables)
            list.push_back(d.get());
        m_picture->build(list);
    }
    m_picture->prepare();
}

void OdGsView::draw(QPainter& painter)
{
    // A fresh cursor and a deadline that never expires draw the view from its beginning without a
    // time limit.
    GsDrawCursor at;
    drawSome(painter, at, QDeadlineTimer(QDeadlineTimer::Forever));
}

bool OdGsView::drawSome(QPainter& painter, GsDrawCursor& at, const QDeadlineTimer& deadline)
{
    // Nothing to draw counts as finished, which lets updateSome() move on to the next view.
    if (!m_visible || m_drawables.empty())
        return true;
    prepare();
    // QTransform takes its linear part column by column here, hence m(1, 0) before m(0, 1) below.
    const OdGeMatrix3d m = worldToDeviceMatrix();
    // Views look along z onto the XY plane: the plane's part of the matrix is the whole transform.
    const QTransform t(m(0, 0), m(1, 0), m(0, 1), m(1, 1), m(0, 3), m(1, 3));
    const OdGsDCRect r = deviceRect();
    painter.save();
    // QRectF wants ordered corners, while a device rectangle may run upwards. Intersecting
    // respects a clip the painter already has.
    painter.setClipRect(QRectF(QPointF(std::min(r.m_min.x, r.m_max.x), std::min(r.m_min.y, r.m_max.y)),
                               QPointF(std::max(r.m_min.x, r.m_max.x), std::max(r.m_min.y, r.m_max.y))),
                        Qt::IntersectClip);
    if (m_device) {
        const ODCOLORREF bgr = m_device->getBackgroundColor();
        // Swaps the outer bytes, as red is lowest in ODCOLORREF: 0xFF8000 becomes 0x0080FF.
        m_picture->setBackground(((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu));
    }
    const bool done = m_picture->drawSome(painter, t, at, deadline);
    painter.restore();
    return done;
}

// Devices

OdGsDevice::~OdGsDevice() = default;

OdGsDevicePtr OdGsDevice::createObject()
{
    return OdGsDevicePtr(new OdGsDevice);
}

void OdGsDevice::onSize(const OdGsDCRect& rect)
{
    m_size = rect;
    m_valid = false;
}

int OdGsDevice::width() const
{
    // The absolute value allows for a rectangle with its ends reversed.
    return static_cast<int>(std::labs(m_size.m_max.x - m_size.m_min.x));
}

int OdGsDevice::height() const
{
    return static_cast<int>(std::labs(m_size.m_max.y - m_size.m_min.y));
}

void OdGsDevice::invalidate()
{
    m_valid = false;
    for (const OdGsViewPtr& v : m_views)
        v->invalidate();
}

void OdGsDevice::update()
{
    // Without a painter nothing is drawn and the device's valid state stays unchanged.
    if (!m_painter)
        return;
    for (const OdGsViewPtr& v : m_views)
        v->draw(*m_painter);
    m_valid = true;
}

bool OdGsDevice::updateSome(GsDrawCursor& at, const QDeadlineTimer& deadline)
{
    if (!m_painter)
        return true;
    while (at.view < numViews()) {
        // False means the deadline cut this view short; the caller must pass the same cursor again
        // to continue.
        if (!m_views[static_cast<size_t>(at.view)]->drawSome(*m_painter, at, deadline))
            return false;
        // The rest of the cursor refers to the finished view, so the next one starts from a fresh
        // cursor.
        GsDrawCursor next;
        next.view = at.view + 1;
        at = next;
    }
    m_valid = true;
    return true;
}

void OdGsDevice::prepare()
{
    for (const OdGsViewPtr& v : m_views)
        v->prepare();
}

void OdGsDevice::setLogicalPalette(const ODCOLORREF* palette, int count)
{
    // A negative count is treated as zero and empties the palette.
    m_palette.assign(palette, palette + std::max(0, count));
}

OdGsViewPtr OdGsDevice::createView(const OdGsClientViewInfo* info)
{
    // The new view is not yet in the device's list; addView() puts it there.
    return OdGsViewPtr(new OdGsView(this, info ? *info : OdGsClientViewInfo()));
}

void OdGsDevice::addView(OdGsView* view)
{
    // Null and repeated views are ignored. Views are painted in the order they were added, so
    // later ones cover earlier ones.
    if (view && std::find(m_views.begin(), m_views.end(), OdGsViewPtr(view)) == m_views.end())
        m_views.emplace_back(view);
}

bool OdGsDevice::eraseView(OdGsView* view)
{
    const auto it = std::find(m_views.begin(), m_views.end(), OdGsViewPtr(view));
    if (it == m_views.end())
        return false;
    m_views.erase(it);
    return true;
}

OdGsView* OdGsDevice::viewAt(int index) const
{
    return index >= 0 && index < numViews() ? m_views[static_cast<size_t>(index)].get() : nullptr;
}

// Layout helper

OdGsLayoutHelperPtr OdGsLayoutHelper::setupActiveLayoutViews(OdDbDatabase* database)
{
    if (!database)
        throw OdError(eInvalidInput, "no database");
    OdGsLayoutHelperPtr helper(new OdGsLayoutHelper);
    helper->m_database = OdDbDatabasePtr(database);
    helper->m_layout = database->findActiveLayout();
    helper->m_model = OdGsModelPtr(new OdGsModel);
    OdDbLayoutPtr layout = helper->m_layout.safeOpenObject();
    OdDbBlockTableRecordPtr block = layout->getBlockTableRecordId().safeOpenObject();
    OdGsViewPtr view = helper->createView();
    view->add(block.get(), helper->m_model.get());
    OdGeExtents3d ext;
    // This can run before the device has a size, because the field is fitted to the rectangle at
    // drawing time. A block without extents leaves the view's initial camera.
    if (block->getGeomExtents(ext) == eOk)
        view->zoomExtents(ext.minPoint(), ext.maxPoint());
    helper->addView(view.get());
    return helper;
}

} // namespace caddb
