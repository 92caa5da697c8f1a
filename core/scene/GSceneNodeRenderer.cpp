/*
 * Keeps the renderer's virtual destructor defined in one source file.
 */
#include "scene/GSceneNodeRenderer.h"

GSceneNodeRenderer::~GSceneNodeRenderer() = default;
