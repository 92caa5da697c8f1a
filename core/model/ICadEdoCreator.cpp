/*
 * Defines the creator interface's destructor, its one function that is not pure.
 */
#include "model/ICadEdoCreator.h"

ICadEdoCreator::~ICadEdoCreator() = default;
