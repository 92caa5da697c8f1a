/*
 * Defines the virtual destructor that lets a holder delete view data by base pointer.
 */
#include "model/ICadModelViewData.h"

ICadModelViewData::~ICadModelViewData() = default;
