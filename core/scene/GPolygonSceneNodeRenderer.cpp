/*
 * Turns a polygon's points into painter lines on the first usable draw and reuses them afterwards.
 * Y is negated on the way, as painter coordinates are (x, -y).
 */
#include "scene/GPolygonSceneNodeRenderer.h"

#include "scene/GPolygonSceneNode.h"
#include "scene/SceneGeometry.h"

#include <QPainter>

GPolygonSceneNodeRenderer::GPolygonSceneNodeRenderer(GPolygonSceneNode* node) : m_node(node) {}

GPolygonSceneNodeRenderer::~GPolygonSceneNodeRenderer() = default;

QVector<QLineF> GPolygonSceneNodeRenderer::outlineLines(const std::vector<HarlDiffer::Point2d>& points)
{
    QVector<QLineF> lines;
    auto edge = [&](const HarlDiffer::Point2d& a, const HarlDiffer::Point2d& b) {
        const QLineF l(a.x, -a.y, b.x, -b.y);
        if (SceneGeometry::isFinite(l))
            lines.append(l);
    };
    for (size_t i = 0; i + 1 < points.size(); ++i)
        edge(points[i], points[i + 1]);
    // Points A, B, C give AB, BC and here AC. Two points already have their one edge, and closing
    // them would draw it twice.
    if (points.size() >= 3)
        edge(points.front(), points.back());
    return lines;
}

void GPolygonSceneNodeRenderer::draw(const GRenderContext& context)
{
    if (!context.painter || !m_node)
        return;
    if (!m_built) {
        m_lines = outlineLines(m_node->getPoints());
        m_built = true;
    }
    if (!m_lines.isEmpty())
        context.painter->drawLines(m_lines);
}
