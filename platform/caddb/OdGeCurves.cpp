/*
 * Implements comparison, end points and copying for segments, arcs and chains of them. Each
 * comparison checks type() first and then casts, and a chain delegates to its pieces through their
 * virtual methods.
 */
#include "EntityGeometry.h"
#include "OdGeCircArc3d.h"
#include "OdGeCompositeCurve3d.h"
#include "OdGeLineSeg3d.h"

#include <cmath>

namespace caddb {

namespace {
} // namespace

OdGeEntity3d::~OdGeEntity3d() = default;

bool OdGeLineSeg3d::isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol) const
{
    if (other.type() != type())
        return false;
    // The type check above is what makes this static_cast valid.
    const auto& o = static_cast<const OdGeLineSeg3d&>(other);
    return m_a.isEqualTo(o.m_a, tol) && m_b.isEqualTo(o.m_b, tol);
}

bool OdGeCircArc3d::isClosed() const
{
    // A sweep of either sign counts, and the slack absorbs rounding in a computed full turn.
    return std::fabs(m_sweep) >= kTwoPi - 1e-12;
}

OdGePoint3d OdGeCircArc3d::startPoint() const
{
    return {m_centre.x + m_radius * std::cos(m_start), m_centre.y + m_radius * std::sin(m_start), m_centre.z};
}

OdGePoint3d OdGeCircArc3d::endPoint() const
{
    // With centre at the origin, radius 2, start 0 and sweep pi/2 this gives (0, 2, 0).
    const double a = m_start + m_sweep;
    return {m_centre.x + m_radius * std::cos(a), m_centre.y + m_radius * std::sin(a), m_centre.z};
}

bool OdGeCircArc3d::isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol) const
{
    if (other.type() != type())
        return false;
    const auto& o = static_cast<const OdGeCircArc3d&>(other);
    if (!m_centre.isEqualTo(o.m_centre, tol) || std::fabs(m_radius - o.m_radius) > tol.equalPoint())
        return false;
    // Full circles match whatever their start angle, so one starting at 0 equals one starting at
    // pi/2; a circle never equals an open arc.
    if (isClosed() || o.isClosed())
        return isClosed() == o.isClosed();
    return startPoint().isEqualTo(o.startPoint(), tol) && endPoint().isEqualTo(o.endPoint(), tol);
}

OdGeCompositeCurve3d::OdGeCompositeCurve3d(const OdGeCompositeCurve3d& o) : OdGeCurve3d()
{
    m_pieces.reserve(o.m_pieces.size());
    // Each piece is cloned, because unique_ptr allows no sharing; the two chains then live
    // independently.
    for (const auto& p : o.m_pieces)
        m_pieces.emplace_back(static_cast<OdGeCurve3d*>(p->copy()));
}

OdGePoint3d OdGeCompositeCurve3d::startPoint() const
{
    // An empty chain answers with the origin.
    return m_pieces.empty() ? OdGePoint3d() : m_pieces.front()->startPoint();
}

OdGePoint3d OdGeCompositeCurve3d::endPoint() const
{
    return m_pieces.empty() ? OdGePoint3d() : m_pieces.back()->endPoint();
}

bool OdGeCompositeCurve3d::isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol) const
{
    if (other.type() != type())
        return false;
    const auto& o = static_cast<const OdGeCompositeCurve3d&>(other);
    if (o.m_pieces.size() != m_pieces.size())
        return false;
    // Pieces are compared pairwise, so order matters; two empty chains are equal.
    for (size_t i = 0; i < m_pieces.size(); ++i)
        if (!m_pieces[i]->isEqualTo(*o.m_pieces[i], tol))
            return false;
    return true;
}

} // namespace caddb
