/*
 * Defines the polygon interface's destructor; the interface itself holds no point list.
 */
#include "model/ICadPolygonEdo.h"

ICadPolygonEdo::~ICadPolygonEdo() = default;
