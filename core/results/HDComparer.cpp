/*
 * Defines the root's virtual destructor, so comparers can be deleted through a base pointer.
 */
#include "results/HDComparer.h"

HDComparer::~HDComparer() = default;
