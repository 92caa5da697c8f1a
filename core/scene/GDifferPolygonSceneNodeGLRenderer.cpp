/*
 * Draws a difference item's outline by sharing the line building and the dashed pen with the
 * painter renderers.
 */
#include "scene/GDifferPolygonSceneNodeGLRenderer.h"

#include "results/IDifferItem.h"
#include "scene/GDifferPolygonSceneNode.h"
#include "scene/GDifferPolygonSceneNodeRenderer.h"
#include "scene/GPolygonSceneNodeRenderer.h"

GDifferPolygonSceneNodeGLRenderer::GDifferPolygonSceneNodeGLRenderer(GDifferPolygonSceneNode* node)
    : m_node(node)
{
}

GDifferPolygonSceneNodeGLRenderer::~GDifferPolygonSceneNodeGLRenderer() = default;

void GDifferPolygonSceneNodeGLRenderer::draw(const GRenderContext& context)
{
    IDifferItem* item = m_node ? m_node->getItem() : nullptr;
    if (!context.painter || !item)
        return;
    // The lines are made once, at the first draw with a painter and an item; the selection is read
    // at each draw, so its colour follows without rebuilding.
    if (!m_built) {
        m_lines = GPolygonSceneNodeRenderer::outlineLines(m_node->getPoints());
        m_built = true;
    }
    GDifferPolygonSceneNodeRenderer::drawDashedOutline(context, m_lines, item->isSelected());
}
