/*
 * Converts one drawing entity into objects on a PDF page. convertInto() first stores the layer
 * name, colour and line type in members, then jumps to a handler through a table indexed by entity
 * type. The handler casts the entity to its own interface, shifts its points with moved() and
 * gives the new objects to the page. An entity with a type outside the table, or one whose cast
 * fails, adds nothing.
 */
#include "io/GPdfEntityConverter.h"

#include "io/GPdfArc.h"
#include "io/GPdfExportContext.h"
#include "io/GPdfHatch.h"
#include "io/GPdfLine.h"
#include "io/GPdfPage.h"
#include "io/GPdfText.h"

#include "geometry/Epsilon.h"
#include "geometry/LoopSet.h"
#include "model/ICadArcEdo.h"
#include "model/ICadCircleEdo.h"
#include "model/ICadEdo.h"
#include "model/ICadHatchEdo.h"
#include "model/ICadLayer.h"
#include "model/ICadLayers.h"
#include "model/ICadLineEdo.h"
#include "model/ICadPointEdo.h"
#include "model/ICadTextEdo.h"
#include "results/IDifferItem.h"
#include "results/IDifferItems.h"

#include <memory>

using HarlDiffer::Point2d;

namespace {

// Entities that no difference item holds.
constexpr int kUngroupedColor = 0x666666;
// Arc kinds of the page objects.
constexpr int kCounterClockwise = 1;
// Used for the lower half of a circle; arc entities are passed on as counter-clockwise.
constexpr int kClockwise = 2;
constexpr int kCounterClockwiseMajor = 3;
// A point is drawn as a dot this many times its width.
constexpr double kPointWidthFactor = 20.0;
constexpr double kHatchLineWidth = 1.0;

} // namespace

// Indexed by CadEdoType; polygons (and any later type) are not exported.
const GPdfEntityConverter::Handler GPdfEntityConverter::kHandlers[] = {
    &GPdfEntityConverter::line, &GPdfEntityConverter::arc,   &GPdfEntityConverter::circle,
    &GPdfEntityConverter::text, &GPdfEntityConverter::hatch, &GPdfEntityConverter::point};

// The shift is copied from the context here, but the layers and items are read through the
// reference later, so the context must outlive the converter.
GPdfEntityConverter::GPdfEntityConverter(const GPdfExportContext& context, ICadEdo* edo, bool unshifted)
    : m_context(context), m_edo(edo), m_shift(unshifted ? Point2d() : Point2d(context.dx, context.dy))
{
}

void GPdfEntityConverter::convertInto(GPdfPage& page)
{
    if (!m_edo)
        return;
    const int type = m_edo->getType();
    // The type is used directly as an array index, so both bounds matter: 0 to 5 pass.
    if (type < 0 || type >= int(sizeof kHandlers / sizeof kHandlers[0]))
        return;
    // Without a layer table, or when the lookup gives null, the objects get an empty name.
    const ICadLayer* layer = m_context.layers ? m_context.layers->findById(m_edo->getLayer()) : nullptr;
    m_name = layer ? layer->getName() : QString();
    // In a comparison the colour shows the difference, so the entity's own colour counts only when
    // there are no items.
    if (m_context.items) {
        const IDifferItem* item = m_context.items->findItemOfEdo(m_edo);
        m_color = item ? item->getColor() : kUngroupedColor;
    } else {
        m_color = m_edo->getColor();
    }
    // The handlers read the name, colour and line type from the members, so all three are set
    // before the call.
    m_lineType = m_edo->getLineType();
    (this->*kHandlers[type])(page);
}

Point2d GPdfEntityConverter::moved(const Point2d& p) const
{
    return p + m_shift;
}

void GPdfEntityConverter::line(GPdfPage& page)
{
    // The type number alone does not prove the interface: the cast gives null when the object does
    // not implement it, and the entity is skipped. The other handlers do the same.
    auto* e = dynamic_cast<ICadLineEdo*>(m_edo);
    if (e)
        page.addObject(new GPdfLine(m_name, m_color, moved(e->getStartPoint()), moved(e->getEndPoint()),
                                    m_lineType, e->getLineWidth()));
}

void GPdfEntityConverter::arc(GPdfPage& page)
{
    auto* e = dynamic_cast<ICadArcEdo*>(m_edo);
    if (!e)
        return;
    // The sweep is compared in degrees. The tolerance keeps a half turn with a rounding error in
    // the first kind: 180 gives kind 1, 270 gives kind 3.
    const int kind =
        e->getSweepAngle() > 180.0 + HarlDiffer::kEpsilon ? kCounterClockwiseMajor : kCounterClockwise;
    page.addObject(new GPdfArc(m_name, m_color, moved(e->getStartPoint()), moved(e->getEndPoint()),
                               moved(e->getCenter()), e->getRadius(), kind, m_lineType, e->getLineWidth()));
}

// Two half arcs from the rightmost point to the leftmost: the lower one, then the upper one.
void GPdfEntityConverter::circle(GPdfPage& page)
{
    auto* e = dynamic_cast<ICadCircleEdo*>(m_edo);
    if (!e)
        return;
    // A full circle cannot be one GPdfArc, because its ends would coincide and the arc's centre is
    // recomputed from them. Centre (5, 5) with radius 2 gives the ends (7, 5) and (3, 5).
    const Point2d c = moved(e->getCenter());
    const double r = e->getRadius();
    const Point2d right(c.x + r, c.y), left(c.x - r, c.y);
    page.addObject(
        new GPdfArc(m_name, m_color, right, left, c, r, kClockwise, m_lineType, e->getLineWidth()));
    page.addObject(
        new GPdfArc(m_name, m_color, right, left, c, r, kCounterClockwise, m_lineType, e->getLineWidth()));
}

void GPdfEntityConverter::text(GPdfPage& page)
{
    auto* e = dynamic_cast<ICadTextEdo*>(m_edo);
    if (e)
        page.addObject(new GPdfText(m_name, m_color, e->getText(), moved(e->getAlignPoint()), e->getHeight(),
                                    e->getTextWidth(), e->getAngle()));
}

void GPdfEntityConverter::hatch(GPdfPage& page)
{
    auto* e = dynamic_cast<ICadHatchEdo*>(m_edo);
    if (!e || !e->getLoops())
        return;
    // TranslateLoops() changes the loops in place, so it works on a copy and the drawing stays as
    // it was. The unique_ptr frees the copy if the shift throws; release() then hands it to the
    // page object.
    std::unique_ptr<HarlDiffer::LoopSet> loops(HarlDiffer::CloneLoops(*e->getLoops()));
    if (m_shift != Point2d())
        HarlDiffer::TranslateLoops(*loops, m_shift);
    page.addObject(new GPdfHatch(m_name, m_color, loops.release(), m_lineType, kHatchLineWidth));
}

void GPdfEntityConverter::point(GPdfPage& page)
{
    auto* e = dynamic_cast<ICadPointEdo*>(m_edo);
    if (!e)
        return;
    const Point2d p = moved(e->getPosition());
    // Start and end are the same point, so only the width gives the dot its size: an entity width
    // of 0.5 becomes 10.
    page.addObject(new GPdfLine(m_name, m_color, p, p, m_lineType, e->getWidth() * kPointWidthFactor));
}
