#pragma once

#include "HarlLibExport.h"
#include "model/ICadSelSet.h"

#include <QHash>

// The union of the selections of the two drawings of a comparison. Entity ids are given per drawing, so
// an entity of drawing 1 and one of drawing 2 often share an id: here each entity is keyed by its place
// in the union instead (drawing 1's entities first, in the order they were added), and an entity is held
// once. The entities are not owned.
class HARLLIB_EXPORT GCombineSelSet : public ICadSelSet
{
public:
    GCombineSelSet();
    ~GCombineSelSet() override;

    // Appends the entity unless it is held already.
    void add(ICadEdo* edo) override;
    void remove(ICadEdo* edo) override;
    void clear() override;
    QMap<int, ICadEdo*>& getItems() override { return m_items; }

private:
    QMap<int, ICadEdo*> m_items;
    QHash<ICadEdo*, int> m_keys;
    int m_nextKey = 0;
};
