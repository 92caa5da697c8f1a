/*
 * Holds its node and has an empty draw, so the painter stays untouched.
 */
#include "scene/GRegionSceneNodeGLRenderer.h"

GRegionSceneNodeGLRenderer::GRegionSceneNodeGLRenderer(GRegionSceneNode* node) : m_node(node) {}

GRegionSceneNodeGLRenderer::~GRegionSceneNodeGLRenderer() = default;

void GRegionSceneNodeGLRenderer::draw(const GRenderContext&) {}
