/*
 * Adds a writable centre, a radius and a line width to the common entity interface.
 */
#pragma once

#include "HarlLibExport.h"
#include "model/ICadEdo.h"

// A full circle (type 2).
class HARLLIB_EXPORT ICadCircleEdo : public virtual ICadEdo
{
public:
    ~ICadCircleEdo() override;

    virtual HarlDiffer::Point2d& getCenter() = 0;
    virtual double getLineWidth() const = 0;
    virtual void setLineWidth(double width) = 0;
    // A new GCadCircleEdo returns -1 until a radius is set.
    virtual double getRadius() const = 0;
    virtual void setRadius(double radius) = 0;
};
