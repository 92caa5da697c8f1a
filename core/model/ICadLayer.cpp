/*
 * Anchors the layer interface in the library through its out-of-line destructor.
 */
#include "model/ICadLayer.h"

ICadLayer::~ICadLayer() = default;
