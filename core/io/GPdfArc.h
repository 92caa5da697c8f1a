#pragma once

#include "io/GPdfLine.h"

// A circular arc from start to end of an arc kind (1 counter-clockwise up to a half turn, 2 clockwise up to
// a half turn, 3 counter-clockwise over a half turn, 4 clockwise over a half turn), written as cubic
// Bézier pieces of at most a quarter turn each.
class HARLLIB_EXPORT GPdfArc : public GPdfLine
{
public:
    GPdfArc(const QString& name, int color, const HarlDiffer::Point2d& start, const HarlDiffer::Point2d& end,
            const HarlDiffer::Point2d& center, double radius, int kind, int lineType, double lineWidth);

    // Start, end and the extreme points of the circle that the arc passes.
    HarlDiffer::Box2d getBox() const override;
    int32_t write(const GPdfPageTarget& target, const GPdfTransform& transform) override;

    const HarlDiffer::Point2d& center() const { return m_center; }
    double radius() const { return m_radius; }
    int kind() const { return m_kind; }

    // The Bézier pieces the arc is written as; 0 when it is written as a straight line.
    int curvePieces() const;
    // The number of Bézier pieces of a sweep: equal pieces of at most a quarter turn.
    static int pieceCount(double sweep);

private:
    // Centre (recomputed from the ends, radius and kind), start angle of the counter-clockwise walk and its
    // sweep; false when no arc fits the ends and radius (the arc is written as a line).
    bool geometry(HarlDiffer::Point2d* center, double* a0, double* sweep) const;

    HarlDiffer::Point2d m_center;
    double m_radius;
    int m_kind;
};
