/*
 * Draws a node from geometry that the drawing's views can share, choosing pen and level of detail
 * for each frame. draw() and the accessors go through geometry(), which finds the geometry for the
 * node's current entities and builds it if nobody has yet. draw() then sets the pen and branches
 * on the node's kind. Texts appear as single lines, SHX strokes or Qt font glyphs, and hatches as
 * diagonals, fills or pattern lines, depending on the zoom and the node's style.
 */
#include "scene/GEdoSceneNodeRenderer.h"

#include "model/ICadTextEdo.h"
#include "scene/EdoLines.h"
#include "scene/GEdoNodeGeometry.h"
#include "scene/GEdoSceneNode.h"
#include "scene/ISceneCamera.h"
#include "scene/SceneGeometry.h"
#include "shx/GShxFontSet.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QTransform>

#include <cmath>

namespace {

constexpr int kBlue = 0x0000FF;
constexpr int kGrey = 0x666666;
// The text height at which the Qt font lays texts out (drawing units of the layout).
constexpr double kFontLayoutHeight = 100.0;

QColor colourOf(int rgb)
{
    // Only the low 24 bits count, and the colour is opaque: 0x01FF0000 gives the same red as
    // 0xFF0000.
    return QColor(QRgb(unsigned(rgb) & 0xFFFFFFu));
}

} // namespace

GEdoSceneNodeRenderer::GEdoSceneNodeRenderer(GEdoSceneNode* node) : m_node(node) {}

GEdoSceneNodeRenderer::~GEdoSceneNodeRenderer() = default;

int GEdoSceneNodeRenderer::penColour(const GEdoSceneNode* node, bool highlight)
{
    // Highlighting wins over the checked state, but only when the frame asks for it. A node both
    // highlighted and checked is blue in such a frame and grey in others.
    const GEdoStyle& key = node->getStyle();
    if (highlight && key.highlighted)
        return kBlue;
    if (key.checked)
        return kGrey;
    return key.color;
}

QPen GEdoSceneNodeRenderer::nodePen(const GEdoSceneNode* node, const GRenderContext& context)
{
    const double scale = context.camera ? context.camera->getScale() : 1.0;
    QPen pen(colourOf(penColour(node, context.highlight)));
    const int weight = node->getStyle().weight;
    if (weight > 0) {
        // As wide on the screen at every zoom, as the drawing viewer draws it.
        pen.setWidth(weight);
        pen.setCosmetic(true);
    } else {
        // This width is in drawing units and grows with the painter's transform, so it has to be
        // worked out from the scale for each frame.
        pen.setWidth(SceneGeometry::truncatedPenWidth(scale));
    }
    pen.setStyle(Qt::PenStyle(node->getStyle().penStyle));
    return pen;
}

bool GEdoSceneNodeRenderer::textAsLine(const GEdoSceneNode* node, double scale)
{
    // The size class is the text height in drawing units and the scale is units per pixel: height
    // 5 at scale 2 is 2.5 pixels, which is compared with the limit.
    return node->getStyle().sizeClass / scale < kTextLodPixels;
}

GEdoNodeGeometry& GEdoSceneNodeRenderer::attachedGeometry() const
{
    // A changed revision means the node took entities after the geometry was found, so that
    // geometry belongs to a smaller set. Replacing it gives up this renderer's share, and
    // references got earlier from the accessors may then dangle. The node must not be null; draw()
    // tests that first.
    if (!m_geometry || m_revision != m_node->revision()) {
        m_geometry = m_node->findGeometry();
        m_revision = m_node->revision();
    }
    return *m_geometry;
}

const GEdoNodeGeometry& GEdoSceneNodeRenderer::geometry() const
{
    GEdoNodeGeometry& geometry = attachedGeometry();
    // Costs one atomic load when the geometry is built already, so it can run in every draw.
    geometry.build(m_node->getEdos());
    return geometry;
}

void GEdoSceneNodeRenderer::buildGeometry()
{
    geometry();
}

void GEdoSceneNodeRenderer::prepare()
{
    // Does the costly conversion ahead of time, so that a following draw() finds it done.
    geometry();
}

bool GEdoSceneNodeRenderer::isBuilt() const
{
    // Attaches a geometry but does not build it. The answer can be true before this renderer has
    // drawn anything, when another view has built the shared geometry.
    return attachedGeometry().isBuilt();
}

const QVector<QLineF>& GEdoSceneNodeRenderer::lines() const
{
    return geometry().lineChunks().lines();
}

QVector<QLineF> GEdoSceneNodeRenderer::shxLines() const
{
    // Made afresh for every text at each call and returned by value, unlike the other accessors,
    // which refer into the geometry.
    return geometry().textStrokes();
}

const GCurveChunks& GEdoSceneNodeRenderer::curves() const
{
    return geometry().curves();
}

const WidthFills& GEdoSceneNodeRenderer::widthFills() const
{
    return geometry().widthFills();
}

const QList<QPolygonF>& GEdoSceneNodeRenderer::polygons() const
{
    return geometry().polygons();
}

const QVector<QRectF>& GEdoSceneNodeRenderer::bounds() const
{
    return geometry().bounds();
}

void GEdoSceneNodeRenderer::draw(const GRenderContext& context)
{
    QPainter* painter = context.painter;
    if (!painter || !m_node)
        return;
    const GEdoNodeGeometry& cached = geometry();
    const double scale = context.camera ? context.camera->getScale() : 1.0;
    const QPen pen = nodePen(m_node, context);
    painter->setPen(pen);
    switch (m_node->getStyle().kind) {
    case EdoLine:
        cached.widthFills().draw(painter, context.visibleRect, context.pixelSize, pen.color());
        cached.lineChunks().draw(painter, context.visibleRect, context.pixelSize);
        break;
    case EdoArc:
    case EdoCircle:
        cached.widthFills().draw(painter, context.visibleRect, context.pixelSize, pen.color());
        cached.curves().draw(painter, context.visibleRect, context.pixelSize);
        break;
    case EdoText:
        drawTexts(context, cached, scale);
        break;
    case EdoHatch:
        drawHatches(context, cached, pen, scale);
        break;
    case EdoPolygon:
        drawPolygons(context, cached);
        break;
    default:
        break;
    }
}

void GEdoSceneNodeRenderer::drawTexts(const GRenderContext& context, const GEdoNodeGeometry& geometry,
                                      double scale)
{
    // The size test comes first, so small texts are drawn as lines whether or not SHX fonts are
    // there.
    if (textAsLine(m_node, scale))
        geometry.lineChunks().draw(context.painter, context.visibleRect, context.pixelSize);
    else if (GShxFontSet::instance())
        geometry.drawTextStrokes(context.painter, context.visibleRect);
    else
        drawTextsWithFont(context);
}

void GEdoSceneNodeRenderer::drawTextsWithFont(const GRenderContext& context)
{
    const double height = m_node->getStyle().sizeClass;
    // Written as a negation so that NaN is refused too. A zero height would make k zero, and the
    // box is divided by k below.
    if (!(height > 0.0) || !std::isfinite(height))
        return;
    QPainter* painter = context.painter;
    const QFont saved = painter->font();
    QFont font = saved;
    // The font is laid out at a fixed size and scaled to the text's height: at the text's own size, a few
    // drawing units, its line metrics would be rounded to whole units, which lifts the text off its box
    // and below a unit leaves no font at all.
    font.setPointSizeF(kFontLayoutHeight * 0.75);
    painter->setFont(font);
    const double k = height / kFontLayoutHeight;
    const QTransform world = painter->worldTransform();
    // Qt applies the left factor first: layout units are scaled to drawing units, then taken to
    // the screen by the world transform.
    const QTransform layout = QTransform::fromScale(k, k) * world;
    // The box places the text; it does not clip it: the font's glyphs may reach above it or past its end.
    const int flags = Qt::AlignLeft | Qt::AlignBottom | Qt::TextDontClip;
    for (ICadEdo* edo : m_node->getEdos()) {
        auto* text = dynamic_cast<ICadTextEdo*>(edo);
        const HarlDiffer::Box2d b = edo->getBox();
        const QRectF rect(b.minx, -b.maxy, b.maxx - b.minx, b.maxy - b.miny);
        if (!text || b.IsNull() || !SceneGeometry::isFinite(rect.topLeft()) ||
            !SceneGeometry::isFinite(rect.bottomRight()) ||
            !SceneGeometry::rectsMeet(rect, context.visibleRect))
            continue;
        // The box is expressed in layout units, which the transform scales back. With height 2.5,
        // k is 0.025, so a box at x 10 and 5 wide becomes x 400 and 200 wide.
        const QRectF place(rect.x() / k, rect.y() / k, rect.width() / k, rect.height() / k);
        // Dividing by a tiny k can overflow even when the box itself is finite.
        if (!SceneGeometry::isFinite(place.topLeft()) || !SceneGeometry::isFinite(place.bottomRight()))
            continue;
        if (text->getClip().isEmpty()) {
            painter->setWorldTransform(layout);
            painter->drawText(place, flags, text->getText());
            continue;
        }
        painter->save();
        painter->setWorldTransform(world);
        // The clip path is in drawing coordinates, so it is set under the world transform, before
        // the layout scale comes back. The save and restore around it keep the clip from reaching
        // the next text.
        painter->setClipPath(EdoLines::textClipPath(edo), Qt::IntersectClip);
        painter->setWorldTransform(layout);
        painter->drawText(place, flags, text->getText());
        painter->restore();
    }
    // Unclipped texts leave the layout scale on the painter; without this, whatever is drawn next
    // would be scaled by k.
    painter->setWorldTransform(world);
    painter->setFont(saved);
}

void GEdoSceneNodeRenderer::drawHatches(const GRenderContext& context, const GEdoNodeGeometry& geometry,
                                        const QPen& pen, double scale)
{
    QPainter* painter = context.painter;
    const bool solid = m_node->getStyle().solid;
    if (solid)
        painter->setBrush(QBrush(pen.color(), Qt::SolidPattern));
    const QList<QPolygonF>& polygons = geometry.polygons();
    const QVector<QPainterPath>& fills = geometry.fills();
    QVector<QLineF> small;
    for (int i = 0; i < polygons.size(); ++i) {
        if (!SceneGeometry::rectsMeet(geometry.bounds()[i], context.visibleRect))
            continue;
        // Size is judged first, so a small hatch becomes a diagonal whether it is solid or not. A
        // larger solid one uses its path when it has one, since the plain polygon knows nothing of
        // islands; a hatch that is not solid shows only its pattern, and nothing if that is empty.
        if (geometry.areas()[i] / scale <= kHatchLodArea)
            small.append(geometry.diagonals()[i]);
        else if (solid && i < fills.size() && !fills[i].isEmpty())
            painter->drawPath(fills[i]);
        else if (solid)
            painter->drawPolygon(polygons[i], Qt::OddEvenFill);
        else if (!geometry.hatchLines()[i].isEmpty())
            painter->drawLines(geometry.hatchLines()[i]);
    }
    if (!small.isEmpty())
        painter->drawLines(small);
    // Leaves no brush behind, whatever was set on entry, so later shapes are not filled by
    // accident.
    if (solid)
        painter->setBrush(Qt::NoBrush);
}

void GEdoSceneNodeRenderer::drawPolygons(const GRenderContext& context, const GEdoNodeGeometry& geometry)
{
    const QList<QPolygonF>& polygons = geometry.polygons();
    for (int i = 0; i < polygons.size(); ++i) {
        // The edges also lie in the line chunks, but walking the polygons lets each be skipped by
        // its own bounds.
        if (SceneGeometry::rectsMeet(geometry.bounds()[i], context.visibleRect))
            context.painter->drawPolyline(polygons[i]);
    }
}
