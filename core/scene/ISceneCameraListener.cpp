/*
 * Holds the listener's defaulted destructor, so a concrete listener supplies cameraChanged.
 */
#include "scene/ISceneCameraListener.h"

ISceneCameraListener::~ISceneCameraListener() = default;
