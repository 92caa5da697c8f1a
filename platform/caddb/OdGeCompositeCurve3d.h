#pragma once

#include "OdGeCurve3d.h"

#include <memory>
#include <vector>

namespace caddb {

// A chain of line segments and arcs (a polyline, or a curve fitted with arcs).
class CADDB_EXPORT OdGeCompositeCurve3d : public OdGeCurve3d
{
public:
    OdGeCompositeCurve3d() = default;
    OdGeCompositeCurve3d(const OdGeCompositeCurve3d& o);
    Type type() const override { return kCompositeCrv3d; }
    void append(OdGeCurve3d* piece) { m_pieces.emplace_back(piece); }
    int numCurves() const { return static_cast<int>(m_pieces.size()); }
    const OdGeCurve3d& curveAt(int i) const { return *m_pieces[static_cast<size_t>(i)]; }
    OdGePoint3d startPoint() const override;
    OdGePoint3d endPoint() const override;
    // The same pieces in the same order.
    bool isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol = OdGeContext::gTol) const override;
    OdGeEntity3d* copy() const override { return new OdGeCompositeCurve3d(*this); }

private:
    std::vector<std::unique_ptr<OdGeCurve3d>> m_pieces;
};

} // namespace caddb
