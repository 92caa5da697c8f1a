#pragma once

#include "HarlLibExport.h"
#include "scene/GSceneNodeRenderer.h"

class GRegionSceneNode;

// The OpenGL-surface twin of GRegionSceneNodeRenderer: regions are kept for their rectangles and draw
// nothing on either surface.
class HARLLIB_EXPORT GRegionSceneNodeGLRenderer : public GSceneNodeRenderer
{
public:
    explicit GRegionSceneNodeGLRenderer(GRegionSceneNode* node);
    ~GRegionSceneNodeGLRenderer() override;

    void draw(const GRenderContext& context) override;

private:
    GRegionSceneNode* m_node;
};
