/*
 * Adds a position and a width to the common entity interface.
 */
#pragma once

#include "HarlLibExport.h"
#include "model/ICadEdo.h"

// A point (type 5).
class HARLLIB_EXPORT ICadPointEdo : public virtual ICadEdo
{
public:
    ~ICadPointEdo() override;

    // A reference, so assigning to the result moves the point.
    virtual HarlDiffer::Point2d& getPosition() = 0;
    virtual double getWidth() const = 0;
    virtual void setWidth(double width) = 0;
};
