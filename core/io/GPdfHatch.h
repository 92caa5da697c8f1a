#pragma once

#include "io/GPdfPolyline.h"

#include "geometry/LoopSet.h"

// A filled area: every loop becomes its own closed, filled path. Owns its loop set.
class HARLLIB_EXPORT GPdfHatch : public GPdfPolyline
{
public:
    // Takes ownership of loops (may be null) and of its loops.
    GPdfHatch(const QString& name, int color, HarlDiffer::LoopSet* loops, int lineType, double lineWidth);
    ~GPdfHatch() override;

    HarlDiffer::Box2d getBox() const override;
    // The handle of the last loop's path (0 without loops).
    int32_t write(const GPdfPageTarget& target, const GPdfTransform& transform) override;

    const HarlDiffer::LoopSet* loops() const { return m_loops; }

private:
    HarlDiffer::LoopSet* m_loops;
};
