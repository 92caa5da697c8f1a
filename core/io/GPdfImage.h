#pragma once

#include "io/GPdfObject.h"

#include "geometry/Point2d.h"

// A JPEG picture placed by its corners: p0 the origin, p1 along the picture's x direction, p3 along its y
// direction, p2 the opposite corner.
class HARLLIB_EXPORT GPdfImage : public GPdfObject
{
public:
    GPdfImage(const QString& name, int color, const QString& jpegPath, const HarlDiffer::Point2d& p0,
              const HarlDiffer::Point2d& p1, const HarlDiffer::Point2d& p2, const HarlDiffer::Point2d& p3);

    HarlDiffer::Box2d getBox() const override;
    int32_t write(const GPdfPageTarget& target, const GPdfTransform& transform) override;

private:
    QString m_path;
    HarlDiffer::Point2d m_p0, m_p1, m_p2, m_p3;
};
