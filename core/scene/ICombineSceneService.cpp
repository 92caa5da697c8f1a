/*
 * Defines the destructor here, the interface's one function with a body.
 */
#include "scene/ICombineSceneService.h"

ICombineSceneService::~ICombineSceneService() = default;
