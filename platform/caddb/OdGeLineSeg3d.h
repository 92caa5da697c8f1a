/*
 * Stores a straight segment as its two end points, which also serve as the curve's start and end;
 * direction therefore matters in comparisons.
 */
#pragma once

#include "OdGeCurve3d.h"

namespace caddb {

class CADDB_EXPORT OdGeLineSeg3d : public OdGeCurve3d
{
public:
    OdGeLineSeg3d(const OdGePoint3d& a, const OdGePoint3d& b) : m_a(a), m_b(b) {}
    Type type() const override { return kLineSeg3d; }
    OdGePoint3d startPoint() const override { return m_a; }
    OdGePoint3d endPoint() const override { return m_b; }
    // Same end points in the same order.
    bool isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol = OdGeContext::gTol) const override;
    // Returns a new heap object that the caller must own, as the composite curve's copy
    // constructor does.
    OdGeEntity3d* copy() const override { return new OdGeLineSeg3d(*this); }

private:
    OdGePoint3d m_a, m_b;
};

} // namespace caddb
