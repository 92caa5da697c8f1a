#pragma once

#include "HarlLibExport.h"
#include "geometry/Point2d.h"

#include <QRectF>
#include <QString>

namespace HarlDiffer {

// Axis-aligned box in drawing coordinates. The default value is the null box
// (1, 1, -1, -1), which stands for "no extent at all".
class HARLLIB_EXPORT Box2d
{
public:
    double minx = 1.0;
    double miny = 1.0;
    double maxx = -1.0;
    double maxy = -1.0;

    Box2d() = default;
    Box2d(const Box2d&) = default;
    Box2d& operator=(const Box2d&) = default;
    Box2d(const Point2d& a, const Point2d& b);
    Box2d(double x1, double y1, double x2, double y2);
    // The rectangle's y is taken as its top edge.
    Box2d(const QRectF& r);

    double width() const { return maxx - minx; }
    double height() const { return maxy - miny; }

    void MergePoint(const Point2d& p);
    void MergeBox(const Box2d& b);
    // True for the null box and for every box of zero width or height.
    bool IsEmpty() const { return minx >= maxx || miny >= maxy; }
    // True only for a box that holds no point at all.
    bool IsNull() const { return minx > maxx || miny > maxy; }
    bool IsIntersectant(const Box2d& b, double t) const;
    Box2d Intersected(const Box2d& b, double t) const;
    // b lies strictly inside, by more than t on every side.
    bool Contains(const Box2d& b, double t) const;
    bool Contains(const Point2d& p, double t) const;
    Point2d centerPt() const { return Point2d((minx + maxx) / 2.0, (miny + maxy) / 2.0); }
    void Translate(double dx, double dy);
    QRectF toRectF() const { return QRectF(minx, maxy, maxx - minx, maxy - miny); }

    // Rounded text form (six significant digits): for display only, never for storage.
    QString toString() const;
    static Box2d fromString(const QString& s);
};

inline bool operator==(const Box2d& a, const Box2d& b)
{
    return a.minx == b.minx && a.miny == b.miny && a.maxx == b.maxx && a.maxy == b.maxy;
}
inline bool operator!=(const Box2d& a, const Box2d& b)
{
    return !(a == b);
}

} // namespace HarlDiffer
