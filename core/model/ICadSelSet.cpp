/*
 * Defines the selection set interface's destructor, which has no entities of its own to free.
 */
#include "model/ICadSelSet.h"

ICadSelSet::~ICadSelSet() = default;
