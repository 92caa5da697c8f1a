/*
 * Defines the listener interface's destructor; it does not unregister the listener from a model.
 */
#include "model/ICadModelListener.h"

ICadModelListener::~ICadModelListener() = default;
