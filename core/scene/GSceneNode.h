#pragma once

#include "HarlLibExport.h"

class GSceneNodeRenderer;

// A node of the scene graph: a batch that one renderer draws.
class HARLLIB_EXPORT GSceneNode
{
public:
    GSceneNode() = default;
    GSceneNode(const GSceneNode&) = delete;
    GSceneNode& operator=(const GSceneNode&) = delete;

    // A new painter renderer for this node; the caller owns it.
    virtual GSceneNodeRenderer* createRenderer() = 0;
    virtual ~GSceneNode();
};
