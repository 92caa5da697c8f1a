#pragma once

#include "io/GPdfObject.h"

#include "geometry/PointList.h"

// An open polyline with a line type (dash) and width. Owns its point list, which may be absent.
class HARLLIB_EXPORT GPdfPolyline : public GPdfObject
{
public:
    // Takes ownership of points (may be null).
    GPdfPolyline(const QString& name, int color, HarlDiffer::PointList* points, int lineType,
                 double lineWidth);
    ~GPdfPolyline() override;

    HarlDiffer::Box2d getBox() const override;
    int32_t write(const GPdfPageTarget& target, const GPdfTransform& transform) override;

    const HarlDiffer::PointList* points() const { return m_points; }
    int lineType() const { return m_lineType; }
    double lineWidth() const { return m_lineWidth; }

protected:
    // Swaps in another point list (not owned while it is set) and returns the previous one.
    HarlDiffer::PointList* exchangePoints(HarlDiffer::PointList* points);

private:
    HarlDiffer::PointList* m_points;
    int m_lineType;
    double m_lineWidth;
};
