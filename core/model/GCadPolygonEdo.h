/*
 * Declares a polygon entity that owns its point list and hands out a writable pointer to it.
 */
#pragma once

#include "HarlLibExport.h"
#include "model/GCadEdo.h"
#include "model/ICadPolygonEdo.h"

class HARLLIB_EXPORT GCadPolygonEdo : public GCadEdo, public ICadPolygonEdo
{
public:
    GCadPolygonEdo();
    ~GCadPolygonEdo() override;

    // The point list is copied deeply.
    GCadPolygonEdo* clone() const override;
    int getType() const override { return EdoPolygon; }
    HarlDiffer::Box2d getBox() const override;
    void normalize() override;
    void getKeyPoints(QList<HarlDiffer::Point2d>& points, int reserved, int flags) const override;

    // Must not be deleted by the caller, and dangles once setPoints has replaced the list.
    HarlDiffer::PointList* getPoints() override { return m_points; }
    void setPoints(HarlDiffer::PointList* points) override;

private:
    GCadPolygonEdo(const GCadPolygonEdo& other);

    // Owned and non-null, since setPoints refuses null.
    HarlDiffer::PointList* m_points;
};
