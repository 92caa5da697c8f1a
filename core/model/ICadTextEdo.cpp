/*
 * Defines the text interface's destructor out of line, beside no other code.
 */
#include "model/ICadTextEdo.h"

ICadTextEdo::~ICadTextEdo() = default;
