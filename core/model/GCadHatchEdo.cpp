/*
 * Implements a hatch entity around a heap-allocated loop set that it owns. Construction allocates
 * an empty set, copying clones it, setLoops swaps it and the destructor frees it. Box, normalising
 * and key points dereference the set unchecked, so m_loops must stay non-null.
 */
#include "model/GCadHatchEdo.h"

using HarlDiffer::Box2d;
using HarlDiffer::LoopSet;
using HarlDiffer::Point2d;

GCadHatchEdo::GCadHatchEdo() : m_loops(new LoopSet) {}

// ICadEdo is a virtual base, so this constructor has to initialise it itself instead of leaving it
// to GCadEdo.
GCadHatchEdo::GCadHatchEdo(const GCadHatchEdo& other)
    : ICadEdo(), GCadEdo(other), ICadHatchEdo(), m_solid(other.m_solid), m_auxList(other.m_auxList),
      m_loops(HarlDiffer::CloneLoops(*other.m_loops))
{
}

GCadHatchEdo::~GCadHatchEdo()
{
    // Frees the loops the set points to; the set is an allocation of its own and goes next.
    HarlDiffer::FreeLoops(*m_loops);
    delete m_loops;
}

GCadHatchEdo* GCadHatchEdo::clone() const
{
    return new GCadHatchEdo(*this);
}

// Takes ownership of loops. Null is ignored, so the old outline stays.
void GCadHatchEdo::setLoops(LoopSet* loops)
{
    // Passing the held set back must not free it.
    if (!loops || loops == m_loops)
        return;
    HarlDiffer::FreeLoops(*m_loops);
    delete m_loops;
    m_loops = loops;
}

Box2d GCadHatchEdo::getBox() const
{
    Box2d box;
    HarlDiffer::GetLoopsBox(*m_loops, box);
    return box;
}

void GCadHatchEdo::normalize()
{
    HarlDiffer::NormalizeLoops(*m_loops);
    HarlDiffer::MergeLoopHoles(*m_loops);
}

void GCadHatchEdo::getKeyPoints(QList<Point2d>& points, int, int flags) const
{
    if (!(flags & KeyPointsDefining))
        return;
    for (const HarlDiffer::Loop* loop : *m_loops) {
        if (!loop)
            continue;
        for (const Point2d& p : *loop)
            points.append(p);
    }
}
