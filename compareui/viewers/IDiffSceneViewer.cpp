/*
 * Defines the interface's destructor once, out of line, for all implementers.
 */
#include "viewers/IDiffSceneViewer.h"

IDiffSceneViewer::~IDiffSceneViewer() = default;
