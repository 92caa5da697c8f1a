#pragma once

#include "HarlLibExport.h"

#include <QPoint>
#include <QPointF>
#include <QString>

namespace HarlDiffer {

// A point or vector in drawing coordinates (y grows upwards).
class HARLLIB_EXPORT Point2d
{
public:
    double x = 0.0;
    double y = 0.0;

    Point2d() = default;
    Point2d(double px, double py) : x(px), y(py) {}
    Point2d(const Point2d&) = default;
    Point2d& operator=(const Point2d&) = default;
    Point2d(const QPoint& p) : x(p.x()), y(p.y()) {}
    Point2d(const QPointF& p) : x(p.x()), y(p.y()) {}

    QPointF toQPointF() const { return QPointF(x, y); }

    // atan2(y, x) in (-pi, pi].
    double Angle() const;
    // Equal within t on both axes (a square, not a circle).
    bool IsEqualTo(const Point2d& p, double t) const;
    double DistanceTo(const Point2d& p) const;
    double Length() const;
    Point2d Normalize() const;
    void NormalizeSelf();
    // Angle from this vector to v in [0, 2 pi), measured in the given direction.
    double AngleTo(const Point2d& v, bool clockwise) const;
    Point2d Scale(double f) const { return Point2d(x * f, y * f); }
    void ScaleSelf(double f)
    {
        x *= f;
        y *= f;
    }
    double CrossProduct(const Point2d& p) const { return x * p.y - y * p.x; }
    double InnerProduct(const Point2d& p) const { return x * p.x + y * p.y; }
    void RotateSelf(double a);
    Point2d MiddlePoint(const Point2d& p) const { return Point2d((x + p.x) / 2.0, (y + p.y) / 2.0); }
    void RotateHalfPiSelf(bool clockwise);
    Point2d Inverse() const { return Point2d(-x, -y); }

    // Rounded text form (six significant digits): for display only, never for storage.
    QString toString() const;
    static Point2d fromString(const QString& s);
};

inline Point2d operator+(const Point2d& a, const Point2d& b)
{
    return Point2d(a.x + b.x, a.y + b.y);
}
inline Point2d operator-(const Point2d& a, const Point2d& b)
{
    return Point2d(a.x - b.x, a.y - b.y);
}
inline Point2d operator*(const Point2d& a, double f)
{
    return Point2d(a.x * f, a.y * f);
}
inline Point2d operator*(double f, const Point2d& a)
{
    return Point2d(a.x * f, a.y * f);
}
inline Point2d operator/(const Point2d& a, double f)
{
    return Point2d(a.x / f, a.y / f);
}
inline Point2d& operator+=(Point2d& a, const Point2d& b)
{
    a.x += b.x;
    a.y += b.y;
    return a;
}
inline Point2d& operator-=(Point2d& a, const Point2d& b)
{
    a.x -= b.x;
    a.y -= b.y;
    return a;
}
inline bool operator==(const Point2d& a, const Point2d& b)
{
    return a.x == b.x && a.y == b.y;
}
inline bool operator!=(const Point2d& a, const Point2d& b)
{
    return !(a == b);
}

} // namespace HarlDiffer
