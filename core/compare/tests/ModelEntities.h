#pragma once

#include "model/ICadEdoIterator.h"
#include "model/ICadModel.h"

#include <memory>
#include <vector>

// The model's entities in its own order, for tests that walk or pick them.
inline std::vector<ICadEdo*> modelEntities(ICadModel* model)
{
    std::vector<ICadEdo*> out;
    std::unique_ptr<ICadEdoIterator> it(model->createIterator());
    while (it->moveNext())
        out.push_back(it->current());
    return out;
}
