/*
 * Implements the vector arithmetic on which the loop and point list code builds: tolerant
 * comparison, lengths, angles, rotation and a text form. Positive angles turn counterclockwise, as
 * y grows upwards.
 */
#include "geometry/Point2d.h"

#include "geometry/Epsilon.h"

#include <QStringList>
#include <cmath>

namespace HarlDiffer {

double Point2d::Angle() const
{
    const double a = std::atan2(y, x);
    // atan2 gives -pi for a negative x with y of -0.0; both forms of that direction must yield the
    // same angle.
    return a == -kPi ? kPi : a;
}

bool Point2d::IsEqualTo(const Point2d& p, double t) const
{
    return std::abs(x - p.x) <= t && std::abs(y - p.y) <= t;
}

double Point2d::DistanceTo(const Point2d& p) const
{
    return std::hypot(x - p.x, y - p.y);
}

double Point2d::Length() const
{
    return std::hypot(x, y);
}

Point2d Point2d::Normalize() const
{
    const double len = Length();
    if (len > kEpsilon)
        return Point2d(x / len, y / len);
    // A vector too short to have a direction becomes zero here, whereas NormalizeSelf leaves it
    // unchanged.
    return Point2d(0.0, 0.0);
}

void Point2d::NormalizeSelf()
{
    const double len = Length();
    if (len > kEpsilon) {
        x /= len;
        y /= len;
    }
}

// From (1, 0) to (0, -1) is 3 pi / 2 counterclockwise and pi / 2 clockwise. A zero vector gives pi
// / 2.
double Point2d::AngleTo(const Point2d& v, bool clockwise) const
{
    const double len = Length() * v.Length();
    if (len == 0.0)
        return kHalfPi;
    const double c = InnerProduct(v) / len;
    // Rounding can push the cosine past 1, where acos returns NaN.
    if (c >= 1.0 - 1e-12)
        return 0.0;
    if (c <= 1e-12 - 1.0)
        return kPi;
    const double a = std::acos(c);
    const double k = CrossProduct(v);
    if (!clockwise)
        return k >= 0.0 ? a : kTwoPi - a;
    return k <= 0.0 ? a : kTwoPi - a;
}

void Point2d::RotateSelf(double a)
{
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double nx = x * c - y * s;
    const double ny = x * s + y * c;
    x = nx;
    y = ny;
}

void Point2d::RotateHalfPiSelf(bool clockwise)
{
    const double ox = x;
    if (clockwise) {
        x = y;
        y = -ox;
    } else {
        x = -y;
        y = ox;
    }
}

QString Point2d::toString() const
{
    return QStringLiteral("%1;%2").arg(QString::number(x, 'g', 6), QString::number(y, 'g', 6));
}

// Missing or unreadable fields become 0: "5" gives (5, 0).
Point2d Point2d::fromString(const QString& s)
{
    const QStringList f = s.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    Point2d p;
    if (f.size() > 0)
        p.x = f.at(0).toDouble();
    if (f.size() > 1)
        p.y = f.at(1).toDouble();
    return p;
}

} // namespace HarlDiffer
