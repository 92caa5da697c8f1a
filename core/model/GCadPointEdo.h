/*
 * Declares a point entity: a position and a width, both copied by clone.
 */
#pragma once

#include "HarlLibExport.h"
#include "model/GCadEdo.h"
#include "model/ICadPointEdo.h"

class HARLLIB_EXPORT GCadPointEdo : public GCadEdo, public ICadPointEdo
{
public:
    GCadPointEdo();
    ~GCadPointEdo() override;

    GCadPointEdo* clone() const override;
    int getType() const override { return EdoPoint; }
    HarlDiffer::Box2d getBox() const override;
    void getKeyPoints(QList<HarlDiffer::Point2d>& points, int reserved, int flags) const override;

    /* Writable reference into the entity, valid only as long as the entity lives. */
    HarlDiffer::Point2d& getPosition() override { return m_position; }
    double getWidth() const override { return m_width; }
    void setWidth(double width) override { m_width = width; }

private:
    /* Private, so outside code copies through clone. */
    GCadPointEdo(const GCadPointEdo& other);

    HarlDiffer::Point2d m_position;
    double m_width = 1.0;
};
