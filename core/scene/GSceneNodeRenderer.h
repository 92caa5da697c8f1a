#pragma once

#include "HarlLibExport.h"
#include "scene/GRenderContext.h"

// Draws one scene node with a painter; made lazily by the draw pass and kept with its cached geometry
// until the scene is cleared.
class HARLLIB_EXPORT GSceneNodeRenderer
{
public:
    GSceneNodeRenderer() = default;
    GSceneNodeRenderer(const GSceneNodeRenderer&) = delete;
    GSceneNodeRenderer& operator=(const GSceneNodeRenderer&) = delete;

    virtual void draw(const GRenderContext& context) = 0;
    virtual ~GSceneNodeRenderer();
};
