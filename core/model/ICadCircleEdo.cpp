/*
 * Keeps the circle interface's destructor, and with it the vtable, in the library.
 */
#include "model/ICadCircleEdo.h"

ICadCircleEdo::~ICadCircleEdo() = default;
