/*
 * Declares a line entity with two end points, a width and a width outline supplied from outside.
 */
#pragma once

#include "HarlLibExport.h"
#include "model/GCadEdo.h"
#include "model/ICadLineEdo.h"

class HARLLIB_EXPORT GCadLineEdo : public GCadEdo, public ICadLineEdo
{
public:
    GCadLineEdo();
    ~GCadLineEdo() override;

    GCadLineEdo* clone() const override;
    int getType() const override { return EdoLine; }
    HarlDiffer::Box2d getBox() const override;
    // Runs left to right; a vertical line (x within epsilon) bottom to top.
    void normalize() override;
    // The flags combine: defining gives start and end, middle gives the midpoint, so both together
    // append three points, in that order.
    void getKeyPoints(QList<HarlDiffer::Point2d>& points, int reserved, int flags) const override;

    // Returns a writable reference, so the caller can move the point without going through
    // setStartPoint.
    HarlDiffer::Point2d& getStartPoint() override { return m_start; }
    HarlDiffer::Point2d& getEndPoint() override { return m_end; }
    double getLineWidth() const override { return m_lineWidth; }
    void setLineWidth(double width) override { m_lineWidth = width; }
    void setStartPoint(const HarlDiffer::Point2d& p) override { m_start = p; }
    void setEndPoint(const HarlDiffer::Point2d& p) override { m_end = p; }
    double getLength() const override;
    const QVector<QPolygonF>& getWidthOutline() const override { return m_widthOutline; }
    // Stored as given: setLineWidth and the end point setters leave it alone, so it stays until
    // set again.
    void setWidthOutline(const QVector<QPolygonF>& outline) override { m_widthOutline = outline; }

private:
    // Private, so outside code copies through clone.
    GCadLineEdo(const GCadLineEdo& other);

    HarlDiffer::Point2d m_start;
    HarlDiffer::Point2d m_end;
    double m_lineWidth = 1.0;
    QVector<QPolygonF> m_widthOutline;
};
