/*
 * Draws the dashed outline of a difference item that is not checked, and offers the pen and line
 * drawing as a shared function. The lines are made at the first actual draw and then reused.
 */
#include "scene/GDifferPolygonSceneNodeRenderer.h"

#include "results/IDifferItem.h"
#include "scene/GDifferPolygonSceneNode.h"
#include "scene/GPolygonSceneNodeRenderer.h"
#include "scene/ISceneCamera.h"

#include <QPainter>
#include <QPen>

GDifferPolygonSceneNodeRenderer::GDifferPolygonSceneNodeRenderer(GDifferPolygonSceneNode* node) : m_node(node)
{
}

GDifferPolygonSceneNodeRenderer::~GDifferPolygonSceneNodeRenderer() = default;

void GDifferPolygonSceneNodeRenderer::draw(const GRenderContext& context)
{
    IDifferItem* item = m_node ? m_node->getItem() : nullptr;
    if (!context.painter || !item || item->isChecked())
        return;
    if (!m_built) {
        m_lines = GPolygonSceneNodeRenderer::outlineLines(m_node->getPoints());
        m_built = true;
    }
    // Blue needs both the context's selection flag and a selected item; otherwise the outline is
    // white.
    drawDashedOutline(context, m_lines, context.selection && item->isSelected());
}

void GDifferPolygonSceneNodeRenderer::drawDashedOutline(const GRenderContext& context,
                                                        const QVector<QLineF>& lines, bool blue)
{
    // The pen stays set on the painter afterwards. At camera scale 0.5 it is 0.5 units wide,
    // without a camera 1 unit.
    QPen pen(blue ? QColor(0, 0, 255) : QColor(Qt::white));
    // One pixel under the camera's transform.
    pen.setWidthF(context.camera ? context.camera->getScale() : 1.0);
    pen.setStyle(Qt::DashLine);
    context.painter->setPen(pen);
    if (!lines.isEmpty())
        context.painter->drawLines(lines);
}
