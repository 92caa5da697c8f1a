/*
 * Supplies defaults under which assign changes nothing and clone returns null.
 */
#include "geometry/IObjectIntf.h"

void IObjectIntf::assign(const IObjectIntf*) {}

IObjectIntf* IObjectIntf::clone() const
{
    return nullptr;
}

IObjectIntf::~IObjectIntf() = default;
