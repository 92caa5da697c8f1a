/*
 * Defines the iterator's virtual destructor, which callers reach when they delete an iterator.
 */
#include "model/ICadEdoIterator.h"

ICadEdoIterator::~ICadEdoIterator() = default;
