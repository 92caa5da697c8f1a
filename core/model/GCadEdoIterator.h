/*
 * Forward cursor over a borrowed vector of entities: it keeps a reference, not a copy, and its
 * index starts at -1, before the first element.
 */
#pragma once

#include "HarlLibExport.h"
#include "model/ICadEdoIterator.h"

#include <vector>

class HARLLIB_EXPORT GCadEdoIterator : public ICadEdoIterator
{
public:
    // The list must outlive the iterator.
    explicit GCadEdoIterator(const std::vector<ICadEdo*>& edos);
    ~GCadEdoIterator() override;

    bool moveNext() override;
    ICadEdo* current() const override;

private:
    const std::vector<ICadEdo*>& m_edos;
    int m_index = -1;
};
