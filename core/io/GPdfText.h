#pragma once

#include "io/GPdfObject.h"

#include "geometry/Point2d.h"

// A single-line text: its lower left corner (before rotation), height, width and angle in radians.
class HARLLIB_EXPORT GPdfText : public GPdfObject
{
public:
    GPdfText(const QString& name, int color, const QString& text, const HarlDiffer::Point2d& position,
             double height, double width, double angle);

    // From the position to the position plus (width, height), not rotated.
    HarlDiffer::Box2d getBox() const override;
    int32_t write(const GPdfPageTarget& target, const GPdfTransform& transform) override;

    const QString& text() const { return m_text; }
    // "Helvetica", or "宋体" when the text holds a character above U+00FF.
    static QString fontFor(const QString& text);

private:
    QString m_text;
    HarlDiffer::Point2d m_position;
    double m_height;
    double m_width;
    double m_angle;
};
