/*
 * Keeps the viewer base's destructor out of line, defined once.
 */
#include "viewers/ISceneViewer.h"

ISceneViewer::~ISceneViewer() = default;
