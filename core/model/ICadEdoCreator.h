#pragma once

#include "HarlLibExport.h"
#include "geometry/IObjectIntf.h"

class ICadEdo;

// Makes the entities of one model.
class HARLLIB_EXPORT ICadEdoCreator : public IObjectIntf
{
public:
    ~ICadEdoCreator() override;

    // A new entity of type 0-5 (line, arc, circle, text, hatch, point) with the
    // model's next id, not yet added to the model; null for any other type.
    virtual ICadEdo* createEdo(int type) = 0;
};
