/*
 * Declares the circle entity, which adds a centre, radius and line width to the common entity
 * record.
 */
#pragma once

#include "HarlLibExport.h"
#include "model/GCadEdo.h"
#include "model/ICadCircleEdo.h"

class HARLLIB_EXPORT GCadCircleEdo : public GCadEdo, public ICadCircleEdo
{
public:
    GCadCircleEdo();
    ~GCadCircleEdo() override;

    GCadCircleEdo* clone() const override;
    int getType() const override { return EdoCircle; }
    // Sorted corners: a negative radius gives the box of its absolute value.
    HarlDiffer::Box2d getBox() const override;
    void getKeyPoints(QList<HarlDiffer::Point2d>& points, int reserved, int flags) const override;

    // A reference to the member, so callers move the circle by assigning through it.
    HarlDiffer::Point2d& getCenter() override { return m_center; }
    double getLineWidth() const override { return m_lineWidth; }
    void setLineWidth(double width) override { m_lineWidth = width; }
    double getRadius() const override { return m_radius; }
    void setRadius(double radius) override { m_radius = radius; }

private:
    // Private, so that copying goes through clone.
    GCadCircleEdo(const GCadCircleEdo& other);

    HarlDiffer::Point2d m_center;
    // Until a radius is set, getBox spans one unit on either side of the centre.
    double m_radius = -1.0;
    double m_lineWidth = 1.0;
};
