/*
 * Defines the layer table interface's destructor; freeing layers is left to implementations.
 */
#include "model/ICadLayers.h"

ICadLayers::~ICadLayers() = default;
