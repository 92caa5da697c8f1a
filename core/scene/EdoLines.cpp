#include "scene/EdoLines.h"

#include "geometry/Epsilon.h"
#include "model/ICadArcEdo.h"
#include "model/ICadCircleEdo.h"
#include "model/ICadHatchEdo.h"
#include "model/ICadLineEdo.h"
#include "model/ICadPolygonEdo.h"
#include "model/ICadTextEdo.h"
#include "scene/BuildShxLines.h"
#include "scene/SceneGeometry.h"
#include "shx/GShxFontSet.h"

#include <array>
#include <cmath>

using HarlDiffer::Point2d;

namespace {

// N points on the unit circle, `step` degrees apart from 0 degrees on, wrapping round the circle.
template <size_t N> std::array<QPointF, N> unitTable(double step)
{
    std::array<QPointF, N> t;
    for (size_t i = 0; i < N; ++i) {
        const double a = std::fmod(double(i) * step, 360.0) * M_PI / 180.0;
        t[i] = QPointF(std::cos(a), std::sin(a));
    }
    return t;
}

// 13 points every 30 degrees, the first repeated at the end.
const std::array<QPointF, 13>& circleTable()
{
    static const std::array<QPointF, 13> table = unitTable<13>(30.0);
    return table;
}

// 18 points every 20 degrees, twice over, and the 0 degree point once more: an arc that crosses 0 degrees
// walks on past index 18.
const std::array<QPointF, 37>& arcTable()
{
    static const std::array<QPointF, 37> table = unitTable<37>(20.0);
    return table;
}

QPointF unitPoint(double degrees)
{
    const double a = degrees * M_PI / 180.0;
    return QPointF(std::cos(a), std::sin(a));
}

// Degrees outside 0 .. 360 brought into that range (360 itself stays: a full arc ends there).
double normalisedDegrees(double a)
{
    if (a >= 0.0 && a <= 360.0)
        return a;
    a = std::fmod(a, 360.0);
    return a < 0.0 ? a + 360.0 : a;
}

} // namespace

namespace EdoLines {

void appendLine(ICadEdo* edo, QVector<QLineF>& lines)
{
    auto* line = dynamic_cast<ICadLineEdo*>(edo);
    if (!line)
        return;
    const Point2d& s = line->getStartPoint();
    const Point2d& e = line->getEndPoint();
    lines.append(QLineF(s.x, -s.y, e.x, -e.y));
}

void appendCircle(ICadEdo* edo, QVector<QLineF>& lines)
{
    auto* circle = dynamic_cast<ICadCircleEdo*>(edo);
    if (!circle)
        return;
    const Point2d& c = circle->getCenter();
    const double r = circle->getRadius();
    const auto& table = circleTable();
    QPointF prev(c.x + r * table[0].x(), r * table[0].y() - c.y);
    for (size_t i = 1; i < table.size(); ++i) {
        const QPointF next(c.x + r * table[i].x(), r * table[i].y() - c.y);
        lines.append(QLineF(prev, next));
        prev = next;
    }
}

void appendArc(ICadEdo* edo, QVector<QLineF>& lines)
{
    auto* arc = dynamic_cast<ICadArcEdo*>(edo);
    if (!arc)
        return;
    const Point2d& c = arc->getCenter();
    const double r = arc->getRadius();
    const double start = normalisedDegrees(arc->getStartAngle());
    const double end = normalisedDegrees(arc->getEndAngle());
    if (!std::isfinite(start) || !std::isfinite(end))
        return;
    const auto& table = arcTable();
    int first = int(std::ceil(start / 20.0));
    int last = int(std::floor(end / 20.0));
    QPointF startUnit, endUnit;
    if (first * 20.0 - start > 0.1) {
        startUnit = unitPoint(start);
    } else {
        startUnit = table[size_t(first)];
        ++first;
    }
    if (end - last * 20.0 > 0.1) {
        endUnit = unitPoint(end);
    } else {
        endUnit = table[size_t(last)];
        --last;
    }
    if (start > end)
        last += 18;
    auto place = [&](const QPointF& u) { return QPointF(c.x + r * u.x(), -c.y - r * u.y()); };
    const QPointF startPt = place(startUnit);
    const QPointF endPt = place(endUnit);
    if (first < 0 || first >= last || last >= int(table.size())) {
        lines.append(QLineF(startPt, endPt));
        return;
    }
    lines.append(QLineF(startPt, place(table[size_t(first)])));
    for (int i = first; i < last; ++i)
        lines.append(QLineF(place(table[size_t(i)]), place(table[size_t(i + 1)])));
    lines.append(QLineF(place(table[size_t(last)]), endPt));
}

void appendTextStrokes(ICadEdo* edo, QVector<QLineF>& strokes)
{
    auto* text = dynamic_cast<ICadTextEdo*>(edo);
    GShxFontSet* fonts = GShxFontSet::instance();
    if (!text || !fonts)
        return;
    const Point2d& align = text->getAlignPoint();
    BuildShxLines builder(&strokes, align.x, -align.y, text->getAngle());
    const QString& s = text->getText();
    fonts->drawText(fonts->selectFont(s), s, &builder, nullptr, nullptr, text->getHeight() * 0.75, 1.0);
}

QPolygonF hatchOutline(ICadEdo* edo)
{
    auto* hatch = dynamic_cast<ICadHatchEdo*>(edo);
    HarlDiffer::LoopSet* loops = hatch ? hatch->getLoops() : nullptr;
    QPolygonF polygon;
    if (!loops || loops->empty() || !loops->front())
        return polygon;
    for (const Point2d& p : *loops->front())
        polygon.append(QPointF(p.x, -p.y));
    return polygon;
}

QPainterPath hatchFill(ICadEdo* edo)
{
    auto* hatch = dynamic_cast<ICadHatchEdo*>(edo);
    HarlDiffer::LoopSet* loops = hatch ? hatch->getLoops() : nullptr;
    QPainterPath path;
    if (!loops || loops->size() < 2)
        return path;
    path.setFillRule(Qt::OddEvenFill);
    for (const HarlDiffer::Loop* loop : *loops) {
        if (!loop || loop->empty())
            continue;
        QPolygonF ring;
        for (const Point2d& p : *loop)
            ring.append(QPointF(p.x, -p.y));
        // A loop with a point that is not finite would spoil the whole fill: it is left out.
        if (!SceneGeometry::isFinite(ring))
            continue;
        path.addPolygon(ring);
        path.closeSubpath();
    }
    return path;
}

QPolygonF appendPolygon(ICadEdo* edo, QVector<QLineF>& lines)
{
    auto* poly = dynamic_cast<ICadPolygonEdo*>(edo);
    HarlDiffer::PointList* points = poly ? poly->getPoints() : nullptr;
    QPolygonF polygon;
    if (!points || points->empty())
        return polygon;
    for (const Point2d& p : *points)
        polygon.append(QPointF(p.x, -p.y));
    for (int i = 0; i + 1 < polygon.size(); ++i)
        lines.append(QLineF(polygon[i], polygon[i + 1]));
    if (!points->back().IsEqualTo(points->front(), HarlDiffer::kEpsilon)) {
        lines.append(QLineF(polygon.last(), polygon.first()));
        polygon.append(polygon.first());
    }
    return polygon;
}

bool appendArea(const QPolygonF& polygon, QList<QPolygonF>& polygons, QVector<QRectF>& bounds,
                QVector<double>& areas)
{
    if (polygon.isEmpty() || !SceneGeometry::isFinite(polygon))
        return false;
    const QRectF box = polygon.boundingRect();
    polygons.append(polygon);
    bounds.append(box);
    areas.append(box.width() * box.height());
    return true;
}

QLineF boundsDiagonal(const QRectF& bounds)
{
    return QLineF(bounds.left(), bounds.top() + bounds.height(), bounds.left() + bounds.width(),
                  bounds.top());
}

} // namespace EdoLines
