/*
 * Gives the otherwise purely abstract camera interface its out-of-line destructor.
 */
#include "scene/ISceneCamera.h"

ISceneCamera::~ISceneCamera() = default;
