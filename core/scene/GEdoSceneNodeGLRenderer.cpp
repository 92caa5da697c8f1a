/*
 * Draws a node's entities with the node's pen from lists this renderer keeps for itself. The first
 * draw() calls buildGeometry(), which runs the builder for the node's kind over the entities;
 * later draws reuse the lists, which reflect the entities held at that time. Hatches and polygons
 * go through addArea(), so outline, bounds and area share one index. The pen, the test for small
 * texts and the hatch size limit come from GEdoSceneNodeRenderer, which keeps both renderers in
 * step.
 */
#include "scene/GEdoSceneNodeGLRenderer.h"

#include "model/ICadTextEdo.h"
#include "scene/EdoLines.h"
#include "scene/GEdoSceneNode.h"
#include "scene/GEdoSceneNodeRenderer.h"
#include "scene/ISceneCamera.h"
#include "scene/SceneGeometry.h"
#include "shx/GShxFontSet.h"

#include <QPainter>
#include <QPen>

GEdoSceneNodeGLRenderer::GEdoSceneNodeGLRenderer(GEdoSceneNode* node) : m_node(node) {}

GEdoSceneNodeGLRenderer::~GEdoSceneNodeGLRenderer() = default;

void GEdoSceneNodeGLRenderer::buildGeometry()
{
    using Builder = void (GEdoSceneNodeGLRenderer::*)(ICadEdo*);
    // All entities of a node are of one kind, so the builder is chosen once. A null node counts as
    // EdoPoint, which has no builder, and so the loop that would dereference it is skipped.
    Builder build = nullptr;
    switch (m_node ? m_node->getStyle().kind : EdoPoint) {
    case EdoLine:
        build = &GEdoSceneNodeGLRenderer::buildLine;
        break;
    case EdoCircle:
        build = &GEdoSceneNodeGLRenderer::buildCircle;
        break;
    case EdoArc:
        build = &GEdoSceneNodeGLRenderer::buildArc;
        break;
    case EdoText:
        build = &GEdoSceneNodeGLRenderer::buildText;
        break;
    case EdoHatch:
        build = &GEdoSceneNodeGLRenderer::buildHatch;
        break;
    case EdoPolygon:
        build = &GEdoSceneNodeGLRenderer::buildPolygon;
        break;
    default:
        break;
    }
    if (build) {
        for (ICadEdo* edo : m_node->getEdos())
            (this->*build)(edo);
    }
    m_curves.build(std::move(m_curveList));
    // A moved-from vector is valid but its content is unspecified; clearing it makes it surely
    // empty.
    m_curveList.clear();
    m_built = true;
}

void GEdoSceneNodeGLRenderer::buildLine(ICadEdo* edo)
{
    EdoLines::appendLine(edo, m_lines, &m_widthFills);
}

void GEdoSceneNodeGLRenderer::buildCircle(ICadEdo* edo)
{
    EdoLines::appendCircle(edo, m_curveList);
}

void GEdoSceneNodeGLRenderer::buildArc(ICadEdo* edo)
{
    EdoLines::appendArc(edo, m_curveList, &m_widthFills);
}

void GEdoSceneNodeGLRenderer::buildText(ICadEdo* edo)
{
    if (!dynamic_cast<ICadTextEdo*>(edo))
        return;
    const HarlDiffer::Box2d box = edo->getBox();
    // The lists hold the lines of all the node's texts, so the sizes before appending mark where
    // this text's own part begins for the clipping below.
    const int line = m_lines.size(), strokes = m_shxLines.size();
    m_lines.append(QLineF(box.minx, -box.maxy, box.maxx, -box.maxy));
    EdoLines::appendTextStrokes(edo, m_shxLines);
    EdoLines::cutToTextClip(edo, m_lines, line);
    EdoLines::cutToTextClip(edo, m_shxLines, strokes);
}

bool GEdoSceneNodeGLRenderer::addArea(const QPolygonF& polygon)
{
    return EdoLines::appendArea(polygon, m_polygons, m_bounds, m_areas);
}

void GEdoSceneNodeGLRenderer::buildHatch(ICadEdo* edo)
{
    // The diagonal is appended only for an accepted outline; otherwise the lines would shift
    // against the polygons that drawHatches() indexes alongside them.
    if (addArea(EdoLines::hatchOutline(edo)))
        m_lines.append(EdoLines::boundsDiagonal(m_bounds.last()));
}

void GEdoSceneNodeGLRenderer::buildPolygon(ICadEdo* edo)
{
    addArea(EdoLines::appendPolygon(edo, m_lines));
}

void GEdoSceneNodeGLRenderer::draw(const GRenderContext& context)
{
    if (!context.painter || !m_node)
        return;
    if (!m_built)
        buildGeometry();
    // Without a camera one drawing unit counts as one pixel.
    const double scale = context.camera ? context.camera->getScale() : 1.0;
    const QPen pen = GEdoSceneNodeRenderer::nodePen(m_node, context);
    context.painter->setPen(pen);
    switch (m_node->getStyle().kind) {
    case EdoLine:
        // The fills of wide lines go first, so the lines drawn with the pen lie on top of them.
        m_widthFills.draw(context.painter, context.visibleRect, context.pixelSize, pen.color());
        if (!m_lines.isEmpty())
            context.painter->drawLines(m_lines);
        break;
    case EdoArc:
    case EdoCircle:
        m_widthFills.draw(context.painter, context.visibleRect, context.pixelSize, pen.color());
        m_curves.draw(context.painter, context.visibleRect, context.pixelSize);
        break;
    case EdoText:
        drawTexts(context, scale);
        break;
    case EdoHatch:
        drawHatches(context, scale);
        break;
    case EdoPolygon:
        drawPolygons(context);
        break;
    default:
        break;
    }
}

void GEdoSceneNodeGLRenderer::drawTexts(const GRenderContext& context, double scale)
{
    // Readable texts as their strokes; small ones, or all without SHX fonts, as the top edge of their box.
    const bool strokes = !GEdoSceneNodeRenderer::textAsLine(m_node, scale) && GShxFontSet::instance();
    // Both forms were made at build time, so crossing the size limit while zooming only switches
    // lists.
    const QVector<QLineF>& lines = strokes ? m_shxLines : m_lines;
    if (!lines.isEmpty())
        context.painter->drawLines(lines);
}

void GEdoSceneNodeGLRenderer::drawHatches(const GRenderContext& context, double scale)
{
    QPainter* painter = context.painter;
    const QBrush saved = painter->brush();
    // drawPolygon() fills with the painter's current brush; without one only the outline appears.
    // The caller's brush is put back at the end.
    painter->setBrush(Qt::NoBrush);
    QVector<QLineF> small;
    for (int i = 0; i < m_polygons.size(); ++i) {
        if (!SceneGeometry::rectsMeet(m_bounds[i], context.visibleRect))
            continue;
        // A larger scale means more drawing units to a pixel, so zooming out turns more hatches
        // into diagonals. These are gathered and drawn in one call.
        if (m_areas[i] / scale <= GEdoSceneNodeRenderer::kHatchLodArea)
            small.append(m_lines[i]);
        else
            painter->drawPolygon(m_polygons[i]);
    }
    if (!small.isEmpty())
        painter->drawLines(small);
    painter->setBrush(saved);
}

void GEdoSceneNodeGLRenderer::drawPolygons(const GRenderContext& context)
{
    for (int i = 0; i < m_polygons.size(); ++i) {
        // Unlike drawPolygon(), a polyline is neither filled nor closed: the last edge shows only
        // if the outline repeats its first point.
        if (SceneGeometry::rectsMeet(m_bounds[i], context.visibleRect))
            context.painter->drawPolyline(m_polygons[i]);
    }
}
