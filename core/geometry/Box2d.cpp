/*
 * Builds, grows, tests and moves axis-aligned boxes. A box is usually collected by merging points
 * or boxes into a null one, whose placeholder values the first merge replaces. The tolerance t
 * widens the overlap and point tests but tightens the box-in-box test.
 */
#include "geometry/Box2d.h"

#include <QStringList>
#include <algorithm>

namespace HarlDiffer {

Box2d::Box2d(const Point2d& a, const Point2d& b)
    : minx(std::min(a.x, b.x)), miny(std::min(a.y, b.y)), maxx(std::max(a.x, b.x)), maxy(std::max(a.y, b.y))
{
}

Box2d::Box2d(double x1, double y1, double x2, double y2)
    : minx(std::min(x1, x2)), miny(std::min(y1, y2)), maxx(std::max(x1, x2)), maxy(std::max(y1, y2))
{
}

// Nothing is sorted here: y is the top and the height goes down from it. QRectF(0, 10, 4, 3) gives
// y from 7 to 10, and toRectF turns it back.
Box2d::Box2d(const QRectF& r) : minx(r.x()), miny(r.y() - r.height()), maxx(r.x() + r.width()), maxy(r.y()) {}

void Box2d::MergePoint(const Point2d& p)
{
    // Without this, merging (5, 5) into a null box would keep its 1 as the minimum.
    if (IsNull()) {
        minx = maxx = p.x;
        miny = maxy = p.y;
        return;
    }
    if (p.x < minx)
        minx = p.x;
    else if (p.x > maxx)
        maxx = p.x;
    if (p.y < miny)
        miny = p.y;
    else if (p.y > maxy)
        maxy = p.y;
}

void Box2d::MergeBox(const Box2d& b)
{
    if (b.IsNull())
        return;
    if (IsNull()) {
        *this = b;
        return;
    }
    MergePoint(Point2d(b.minx, b.miny));
    MergePoint(Point2d(b.maxx, b.maxy));
}

bool Box2d::IsIntersectant(const Box2d& b, double t) const
{
    const double lx = std::max(minx, b.minx);
    const double hx = std::min(maxx, b.maxx);
    const double ly = std::max(miny, b.miny);
    const double hy = std::min(maxy, b.maxy);
    // Gaps up to t count as touching: sides at 10 and 10.5 meet when t is 0.5.
    return hx >= lx - t && hy >= ly - t;
}

Box2d Box2d::Intersected(const Box2d& b, double t) const
{
    if (IsNull() || b.IsNull() || !IsIntersectant(b, t))
        return Box2d();
    const double lx = std::max(minx, b.minx);
    const double hx = std::min(maxx, b.maxx);
    const double ly = std::max(miny, b.miny);
    const double hy = std::min(maxy, b.maxy);
    // The constructor sorts the corners, so boxes a small gap apart give the gap itself, here 10
    // to 10.5, and not a null box.
    return Box2d(hx, hy, lx, ly);
}

bool Box2d::Contains(const Box2d& b, double t) const
{
    return minx < b.minx - t && maxx > b.maxx + t && miny < b.miny - t && maxy > b.maxy + t;
}

bool Box2d::Contains(const Point2d& p, double t) const
{
    return minx - t <= p.x && p.x <= maxx + t && miny - t <= p.y && p.y <= maxy + t;
}

void Box2d::Translate(double dx, double dy)
{
    // A null box stays null, as minimum and maximum move alike.
    minx += dx;
    maxx += dx;
    miny += dy;
    maxy += dy;
}

QString Box2d::toString() const
{
    return QStringLiteral("%1;%2;%3;%4")
        .arg(QString::number(minx, 'g', 6), QString::number(miny, 'g', 6), QString::number(maxx, 'g', 6),
             QString::number(maxy, 'g', 6));
}

Box2d Box2d::fromString(const QString& s)
{
    // Fields are taken unsorted; missing fields keep the null box's values.
    const QStringList f = s.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    Box2d b;
    // The same order as toString writes.
    double* fields[4] = {&b.minx, &b.miny, &b.maxx, &b.maxy};
    for (int i = 0; i < 4 && i < f.size(); ++i)
        *fields[i] = f.at(i).toDouble();
    return b;
}

} // namespace HarlDiffer
