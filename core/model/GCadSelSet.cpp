/*
 * Files selected entities under their id, for adding and removing alike, so an entity's id must
 * not change while it is selected.
 */
#include "model/GCadSelSet.h"

#include "model/ICadEdo.h"

GCadSelSet::GCadSelSet() = default;

GCadSelSet::~GCadSelSet() = default;

void GCadSelSet::add(ICadEdo* edo)
{
    if (edo)
        m_items.insert(edo->getId(), edo);
}

void GCadSelSet::remove(ICadEdo* edo)
{
    if (edo)
        m_items.remove(edo->getId());
}
