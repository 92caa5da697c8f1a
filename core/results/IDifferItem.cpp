/*
 * Gives the interface's virtual destructor its single, out-of-line, defaulted definition.
 */
#include "results/IDifferItem.h"

IDifferItem::~IDifferItem() = default;
