#pragma once

#include "HarlLibExport.h"
#include "model/ICadEdo.h"

#include <QPolygonF>
#include <QVector>

// A circular arc (type 1), counter-clockwise from the start angle to the end
// angle; angles in degrees from +x.
class HARLLIB_EXPORT ICadArcEdo : public virtual ICadEdo
{
public:
    ~ICadArcEdo() override;

    virtual HarlDiffer::Point2d& getCenter() = 0;
    virtual double getRadius() const = 0;
    virtual void setRadius(double radius) = 0;
    virtual double getStartAngle() const = 0;
    virtual void setStartAngle(double degrees) = 0;
    virtual double getEndAngle() const = 0;
    virtual void setEndAngle(double degrees) = 0;
    virtual double getLineWidth() const = 0;
    virtual void setLineWidth(double width) = 0;
    // end - start, plus 360 when negative.
    virtual double getSweepAngle() const = 0;
    virtual HarlDiffer::Point2d getStartPoint() const = 0;
    virtual HarlDiffer::Point2d getEndPoint() const = 0;
    // The filled outline of a segment of a polyline with width (world coordinates, its halves of the
    // corners it shares with its neighbours included), loops under the even-odd rule; empty for a line
    // without width. Only drawn: the comparers do not look at it.
    virtual const QVector<QPolygonF>& getWidthOutline() const = 0;
    virtual void setWidthOutline(const QVector<QPolygonF>& outline) = 0;
};
