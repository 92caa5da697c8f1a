/*
 * Copies the outline of a difference item and makes renderers that point back at the node, so the
 * node must outlive them.
 */
#include "scene/GDifferPolygonSceneNode.h"

#include "scene/GDifferPolygonSceneNodeRenderer.h"

GDifferPolygonSceneNode::GDifferPolygonSceneNode(const std::vector<HarlDiffer::Point2d>& outline,
                                                 IDifferItem* item)
    : m_points(outline), m_item(item)
{
}

GDifferPolygonSceneNode::~GDifferPolygonSceneNode() = default;

GSceneNodeRenderer* GDifferPolygonSceneNode::createRenderer()
{
    return new GDifferPolygonSceneNodeRenderer(this);
}
