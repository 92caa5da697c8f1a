#pragma once

#include "HarlLibExport.h"
#include "model/ICadEdo.h"

#include <QPolygonF>
#include <QVector>

// A straight line (type 0).
class HARLLIB_EXPORT ICadLineEdo : public virtual ICadEdo
{
public:
    ~ICadLineEdo() override;

    // Writable: readers fill and comparers move the line through these.
    virtual HarlDiffer::Point2d& getStartPoint() = 0;
    virtual HarlDiffer::Point2d& getEndPoint() = 0;
    virtual double getLineWidth() const = 0;
    virtual void setLineWidth(double width) = 0;
    virtual void setStartPoint(const HarlDiffer::Point2d& p) = 0;
    virtual void setEndPoint(const HarlDiffer::Point2d& p) = 0;
    virtual double getLength() const = 0;
    // The filled outline of a segment of a polyline with width (world coordinates, its halves of the
    // corners it shares with its neighbours included), loops under the even-odd rule; empty for a line
    // without width. Only drawn: the comparers do not look at it.
    virtual const QVector<QPolygonF>& getWidthOutline() const = 0;
    virtual void setWidthOutline(const QVector<QPolygonF>& outline) = 0;
};
