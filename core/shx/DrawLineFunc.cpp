/*
 * Keeps the interface's virtual destructor out of line, in one place.
 */
#include "shx/DrawLineFunc.h"

DrawLineFunc::~DrawLineFunc() = default;
