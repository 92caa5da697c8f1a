/*
 * Supplies the destructor that services over one model chain to.
 */
#include "scene/ISingleSceneService.h"

ISingleSceneService::~ISingleSceneService() = default;
