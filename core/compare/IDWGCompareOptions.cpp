/*
 * Anchors the options interface's virtual destructor in one source file.
 */
#include "compare/IDWGCompareOptions.h"

IDWGCompareOptions::~IDWGCompareOptions() = default;
