#pragma once

#include "HarlLibExport.h"

// What the views of a drawing keep beside its model and share among them (the scenes' cached geometry).
// The model holds it and lets go of it when it goes; what its views hold of it they use only while the
// model lives.
class HARLLIB_EXPORT ICadModelViewData
{
public:
    ICadModelViewData() = default;
    ICadModelViewData(const ICadModelViewData&) = delete;
    ICadModelViewData& operator=(const ICadModelViewData&) = delete;
    virtual ~ICadModelViewData();
};
