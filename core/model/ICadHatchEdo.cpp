/*
 * Defines the hatch interface's destructor; the interface itself has no loops to free.
 */
#include "model/ICadHatchEdo.h"

ICadHatchEdo::~ICadHatchEdo() = default;
