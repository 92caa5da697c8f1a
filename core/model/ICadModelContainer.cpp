/*
 * Defines the container interface's destructor; deleting the held models falls to implementations.
 */
#include "model/ICadModelContainer.h"

ICadModelContainer::~ICadModelContainer() = default;
