#pragma once

#include "HarlLibExport.h"
#include "geometry/IObjectIntf.h"

class ICadEdo;

// Walks a model's entities in insertion order; reads the live list.
class HARLLIB_EXPORT ICadEdoIterator : public IObjectIntf
{
public:
    ~ICadEdoIterator() override;

    // Advances by one; whether the position now lies within the list.
    virtual bool moveNext() = 0;
    // Null before the first moveNext and after the end.
    virtual ICadEdo* current() const = 0;
};
