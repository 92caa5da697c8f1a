#pragma once

#include "HarlLibExport.h"

// Common root of the comparers as the compare log knows them; it holds nothing.
class HARLLIB_EXPORT HDComparer
{
public:
    virtual ~HDComparer();
};
