/*
 * Draws a polygon node's outline from edges that GPolygonSceneNodeRenderer::outlineLines makes on
 * the first draw. The edges are kept, so the node's points are not read again by later draws.
 */
#include "scene/GPolygonSceneNodeGLRenderer.h"

#include "scene/GPolygonSceneNode.h"
#include "scene/GPolygonSceneNodeRenderer.h"

#include <QPainter>

GPolygonSceneNodeGLRenderer::GPolygonSceneNodeGLRenderer(GPolygonSceneNode* node) : m_node(node) {}

GPolygonSceneNodeGLRenderer::~GPolygonSceneNodeGLRenderer() = default;

void GPolygonSceneNodeGLRenderer::draw(const GRenderContext& context)
{
    if (!context.painter || !m_node)
        return;
    if (!m_built) {
        m_lines = GPolygonSceneNodeRenderer::outlineLines(m_node->getPoints());
        m_built = true;
    }
    if (!m_lines.isEmpty())
        context.painter->drawLines(m_lines);
}
