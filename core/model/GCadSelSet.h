/*
 * Holds a selection as a map from int keys to borrowed entity pointers; clearing empties the map
 * and deletes no entity.
 */
#pragma once

#include "HarlLibExport.h"
#include "model/ICadSelSet.h"

// The entities are not owned.
class HARLLIB_EXPORT GCadSelSet : public ICadSelSet
{
public:
    GCadSelSet();
    ~GCadSelSet() override;

    void add(ICadEdo* edo) override;
    void remove(ICadEdo* edo) override;
    void clear() override { m_items.clear(); }
    QMap<int, ICadEdo*>& getItems() override { return m_items; }

private:
    QMap<int, ICadEdo*> m_items;
};
