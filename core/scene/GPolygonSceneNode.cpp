/*
 * Copies the outline's points into the node and makes a new renderer on each createRenderer call.
 */
#include "scene/GPolygonSceneNode.h"

#include "scene/GPolygonSceneNodeRenderer.h"

GPolygonSceneNode::GPolygonSceneNode(const std::vector<HarlDiffer::Point2d>& points) : m_points(points) {}

GPolygonSceneNode::~GPolygonSceneNode() = default;

GSceneNodeRenderer* GPolygonSceneNode::createRenderer()
{
    return new GPolygonSceneNodeRenderer(this);
}
