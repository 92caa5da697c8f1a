/*
 * Declares a hatch entity: an owned set of loops as its outline, a solid flag and a list of
 * auxiliary curve segments.
 */
#pragma once

#include "HarlLibExport.h"
#include "model/GCadEdo.h"
#include "model/ICadHatchEdo.h"

class HARLLIB_EXPORT GCadHatchEdo : public GCadEdo, public ICadHatchEdo
{
public:
    GCadHatchEdo();
    ~GCadHatchEdo() override;

    // Loops and pattern lines are copied deeply.
    GCadHatchEdo* clone() const override;
    int getType() const override { return EdoHatch; }
    HarlDiffer::Box2d getBox() const override;
    // Normalises every loop, then folds holes into their outer loop.
    void normalize() override;
    void getKeyPoints(QList<HarlDiffer::Point2d>& points, int reserved, int flags) const override;

    // The hatch keeps ownership; the pointer dangles once setLoops has put another set in place.
    HarlDiffer::LoopSet* getLoops() override { return m_loops; }
    void setLoops(HarlDiffer::LoopSet* loops) override;
    bool isSolid() const override { return m_solid; }
    void setSolid(bool solid) override { m_solid = solid; }
    std::vector<HarlDiffer::CurveSegment>& getAuxList() override { return m_auxList; }

private:
    // Private, so outside code copies through clone.
    GCadHatchEdo(const GCadHatchEdo& other);

    bool m_solid = true;
    std::vector<HarlDiffer::CurveSegment> m_auxList;
    // Owned and non-null: the constructors allocate it and setLoops refuses null.
    HarlDiffer::LoopSet* m_loops;
};
