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
    // Makes what the first draw would make (cached geometry) ahead of it. Any thread, while nothing else
    // uses the renderer, its node or the node's entities.
    virtual void prepare() {}
    virtual ~GSceneNodeRenderer();
};
