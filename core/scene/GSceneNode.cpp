/*
 * Keeps the node's virtual destructor defined in one source file.
 */
#include "scene/GSceneNode.h"

GSceneNode::~GSceneNode() = default;
