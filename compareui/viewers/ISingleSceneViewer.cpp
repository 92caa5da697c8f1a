/*
 * Supplies the single-scene interface's one out-of-line destructor definition.
 */
#include "viewers/ISingleSceneViewer.h"

ISingleSceneViewer::~ISingleSceneViewer() = default;
