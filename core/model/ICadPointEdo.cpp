/*
 * Defines the point interface's destructor out of line, as the exported class needs.
 */
#include "model/ICadPointEdo.h"

ICadPointEdo::~ICadPointEdo() = default;
