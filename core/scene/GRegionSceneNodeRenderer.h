#pragma once

#include "HarlLibExport.h"
#include "scene/GSceneNodeRenderer.h"

class GRegionSceneNode;

// The renderer of a region node: regions are kept for their rectangles and draw nothing.
class HARLLIB_EXPORT GRegionSceneNodeRenderer : public GSceneNodeRenderer
{
public:
    explicit GRegionSceneNodeRenderer(GRegionSceneNode* node);
    ~GRegionSceneNodeRenderer() override;

    void draw(const GRenderContext& context) override;

private:
    GRegionSceneNode* m_node;
};
