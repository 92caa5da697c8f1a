/*
 * Defines the arc interface's destructor out of line, giving its vtable one home.
 */
#include "model/ICadArcEdo.h"

ICadArcEdo::~ICadArcEdo() = default;
