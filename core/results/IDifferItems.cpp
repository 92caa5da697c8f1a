/*
 * Gives the collection interface's virtual destructor one out-of-line, defaulted definition.
 */
#include "results/IDifferItems.h"

IDifferItems::~IDifferItems() = default;
