#include "scene/GRegionSceneNode.h"

#include "scene/GRegionSceneNodeRenderer.h"

GRegionSceneNode::GRegionSceneNode(const QRegion& region)
{
    for (const QRect& r : region) {
        // (x1, y1, x2, y2) becomes left x1, top -y2, size (x2 - x1 + 1) x (y2 - y1 + 1).
        m_rects.append(QRect(r.left(), -r.bottom(), r.right() - r.left() + 1, r.bottom() - r.top() + 1));
    }
    m_region.setRects(m_rects.constData(), m_rects.size());
}

GRegionSceneNode::~GRegionSceneNode() = default;

GSceneNodeRenderer* GRegionSceneNode::createRenderer()
{
    return new GRegionSceneNodeRenderer(this);
}
