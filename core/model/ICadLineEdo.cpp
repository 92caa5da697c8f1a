/*
 * Defines the line interface's destructor once, outside the header that callers include.
 */
#include "model/ICadLineEdo.h"

ICadLineEdo::~ICadLineEdo() = default;
