/*
 * Keeps the destructor out of the header; drawing and picking stay abstract.
 */
#include "scene/ISceneService.h"

ISceneService::~ISceneService() = default;
