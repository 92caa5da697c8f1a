#pragma once

#include "HarlLibExport.h"
#include "geometry/CurveSegment.h"
#include "geometry/LoopSet.h"
#include "model/ICadEdo.h"

#include <vector>

// A filled area (type 4): a set of closed loops, plus the pattern lines of a
// non-solid hatch as straight segments.
class HARLLIB_EXPORT ICadHatchEdo : public virtual ICadEdo
{
public:
    ~ICadHatchEdo() override;

    // Never null; owned by the hatch.
    virtual HarlDiffer::LoopSet* getLoops() = 0;
    // Takes ownership of loops (never null) and frees the previous set with its loops.
    virtual void setLoops(HarlDiffer::LoopSet* loops) = 0;
    virtual bool isSolid() const = 0;
    virtual void setSolid(bool solid) = 0;
    virtual std::vector<HarlDiffer::CurveSegment>& getAuxList() = 0;
};
