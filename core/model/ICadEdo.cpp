/*
 * Holds the out-of-line destructor through which entities are deleted by base pointer.
 */
#include "model/ICadEdo.h"

ICadEdo::~ICadEdo() = default;
