#pragma once

#include "io/GPdfObject.h"

#include "geometry/Point2d.h"

// A straight line with a line type (dash) and width.
class HARLLIB_EXPORT GPdfLine : public GPdfObject
{
public:
    GPdfLine(const QString& name, int color, const HarlDiffer::Point2d& start, const HarlDiffer::Point2d& end,
             int lineType, double lineWidth);

    HarlDiffer::Box2d getBox() const override;
    int32_t write(const GPdfPageTarget& target, const GPdfTransform& transform) override;

    const HarlDiffer::Point2d& start() const { return m_start; }
    const HarlDiffer::Point2d& end() const { return m_end; }
    int lineType() const { return m_lineType; }
    double lineWidth() const { return m_lineWidth; }

    // The dash pattern of a line type (count 0: solid).
    static int dashPattern(int lineType, const float** values);
    // Colour, dash, width and insertion after a path's geometry; returns the path.
    static int32_t finishPath(const GPdfPageTarget& target, const GPdfTransform& transform, int32_t path,
                              int color, int lineType, double lineWidth);

private:
    HarlDiffer::Point2d m_start;
    HarlDiffer::Point2d m_end;
    int m_lineType;
    double m_lineWidth;
};
