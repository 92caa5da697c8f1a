/*
 * Holds its node and leaves the painter untouched, as draw is empty.
 */
#include "scene/GRegionSceneNodeRenderer.h"

GRegionSceneNodeRenderer::GRegionSceneNodeRenderer(GRegionSceneNode* node) : m_node(node) {}

GRegionSceneNodeRenderer::~GRegionSceneNodeRenderer() = default;

void GRegionSceneNodeRenderer::draw(const GRenderContext&) {}
