/*
 * Turns drawing entities into what the scene draws: line segments, curves, outlines and fill
 * paths. Each function casts the entity to the kind it handles and adds nothing, or returns an
 * empty shape, for another kind. Segments and polygons come out in painter coordinates with y
 * negated, while circles and arcs keep model coordinates. Text takes two steps: its strokes are
 * appended first, then cut to the clip from the index where they began.
 */
#include "scene/EdoLines.h"

#include "geometry/Epsilon.h"
#include "model/GCadTextEdo.h"
#include "model/ICadArcEdo.h"
#include "model/ICadCircleEdo.h"
#include "model/ICadHatchEdo.h"
#include "model/ICadLineEdo.h"
#include "model/ICadPolygonEdo.h"
#include "model/ICadTextEdo.h"
#include "scene/BuildShxLines.h"
#include "scene/SceneGeometry.h"
#include "scene/WidthFills.h"
#include "shx/GShxFontSet.h"

#include "TextPlacement.h"

#include <algorithm>
#include <cmath>

using HarlDiffer::Point2d;

namespace {

// Degrees outside 0 .. 360 brought into that range (360 itself stays: a full arc ends there).
double normalisedDegrees(double a)
{
    // For example, -90 becomes 270 and 720 becomes 0. A value that is not finite fails this test
    // and comes out of fmod as NaN, which appendArc checks for.
    if (a >= 0.0 && a <= 360.0)
        return a;
    a = std::fmod(a, 360.0);
    return a < 0.0 ? a + 360.0 : a;
}

// Inside the even-odd region of the loops.
bool insideLoops(const QVector<QPolygonF>& loops, const QPointF& p)
{
    bool in = false;
    // Each loop that holds the point flips the answer, so a point inside an outer loop and inside
    // a hole in it counts as outside.
    for (const QPolygonF& loop : loops)
        in ^= loop.containsPoint(p, Qt::OddEvenFill);
    return in;
}

// The loops in painter coordinates (x, -y).
QVector<QPolygonF> painterLoops(const QVector<QPolygonF>& loops)
{
    QVector<QPolygonF> out;
    out.reserve(loops.size());
    for (const QPolygonF& loop : loops) {
        QPolygonF ring;
        ring.reserve(loop.size());
        for (const QPointF& p : loop)
            ring.append(QPointF(p.x(), -p.y()));
        out.append(ring);
    }
    return out;
}

// The parts of a line inside the loops, in order.
void cutLine(const QLineF& line, const QVector<QPolygonF>& loops, QVector<QLineF>& out)
{
    // Positions along the line, 0 at its start and 1 at its end. Crossings are added, and each
    // piece between neighbours is kept or dropped by its middle. A line from (0, 0) to (10, 0)
    // over a box from x = 2 to 6 gives 0, 0.2, 0.6, 1, and only the piece from 2 to 6 stays.
    std::vector<double> at = {0.0, 1.0};
    const QPointF d = line.p2() - line.p1();
    for (const QPolygonF& loop : loops) {
        for (int i = 0; i < loop.size(); ++i) {
            // The index wraps round, so a loop is closed whether or not it repeats its first
            // point; a repeated point makes an edge of no length, which the next test skips.
            const QPointF a = loop[i], b = loop[(i + 1) % loop.size()];
            const QPointF e = b - a;
            const double den = d.x() * e.y() - d.y() * e.x();
            if (den == 0.0)
                continue; // parallel: the pieces' middles decide
            const QPointF w = a - line.p1();
            const double t = (w.x() * e.y() - w.y() * e.x()) / den;
            const double u = (w.x() * d.y() - w.y() * d.x()) / den;
            // Here t runs along the line and u along the edge. The ends of the edge count, so a
            // crossing exactly at a corner is not missed; it may be found twice, which leaves a
            // piece of no length.
            if (t > 0.0 && t < 1.0 && u >= 0.0 && u <= 1.0)
                at.push_back(t);
        }
    }
    std::sort(at.begin(), at.end());
    bool joined = false; // the piece before was kept: the next one goes on from it
    for (size_t k = 0; k + 1 < at.size(); ++k) {
        // Drops pieces of no length and leaves the joined flag alone, so the pieces on either side
        // can still become one segment.
        if (at[k + 1] - at[k] <= 1e-12)
            continue;
        if (!insideLoops(loops, line.pointAt((at[k] + at[k + 1]) / 2.0))) {
            joined = false;
            continue;
        }
        const QPointF q = line.pointAt(at[k + 1]);
        // Extends the last segment where the line only touched a corner or passed between
        // adjoining loops. The flag starts false for each line, so a segment of an earlier line is
        // never extended.
        if (joined)
            out.last().setP2(q);
        else
            out.append(QLineF(line.pointAt(at[k]), q));
        joined = true;
    }
}

// Hands the strokes of a piece of text, drawn in text units, on through the text's frame, in painter
// coordinates (y down).
class FramedShxLines : public DrawLineFunc
{
public:
    FramedShxLines(QVector<QLineF>* target, const QTransform& frame) : m_target(target), m_frame(frame) {}

    void drawLine(double x1, double y1, double x2, double y2) override
    {
        // The frame works with y up, so the sign changes only after mapping.
        const QPointF a = m_frame.map(QPointF(x1, y1));
        const QPointF b = m_frame.map(QPointF(x2, y2));
        m_target->append(QLineF(a.x(), -a.y(), b.x(), -b.y()));
    }

private:
    QVector<QLineF>* m_target;
    QTransform m_frame;
};

// The strokes of a stretched, mirrored or formatted text, laid out by the placement rule.
void appendFramedStrokes(GCadTextEdo* text, GShxFontSet* fonts, QVector<QLineF>& strokes)
{
    const QString& s = text->getText();
    GShxFontPair* pair = fonts->selectFont(s);
    // Without a receiver for the strokes the call serves only for its result, the advance. Font
    // pair and sizes must be the same as in the drawing call below, or the pieces would not fit
    // their measured places.
    const auto advance = [&](const QString& piece) {
        return fonts->drawText(pair, piece, nullptr, nullptr, nullptr, 0.75, 1.0);
    };
    const caddb::TextPlacement::Line line = caddb::TextPlacement::layout(s, text->runs(), advance);
    const QTransform frame = text->frame();
    for (const caddb::TextPlacement::Piece& p : line.pieces) {
        // The left transform applies first: the piece is scaled and moved within the line, then
        // the frame places the line in the drawing. With scale 0.5 and x = 2, y = 0, the point (1,
        // 1) reaches the frame as (2.5, 0.5).
        FramedShxLines out(&strokes, QTransform(p.scale, 0.0, 0.0, p.scale, p.x, p.y) * frame);
        fonts->drawText(pair, s.mid(p.start, p.length), &out, nullptr, nullptr, 0.75, 1.0);
    }
    for (const QLineF& bar : line.bars) {
        // Bars are already in the units of the line, so they need the frame alone.
        const QLineF l = frame.map(bar);
        strokes.append(QLineF(l.x1(), -l.y1(), l.x2(), -l.y2()));
    }
}

} // namespace

namespace EdoLines {

void appendLine(ICadEdo* edo, QVector<QLineF>& lines, WidthFills* fills)
{
    auto* line = dynamic_cast<ICadLineEdo*>(edo);
    if (!line)
        return;
    // Fills are optional; the centre line is added in either case.
    if (fills)
        fills->append(line->getWidthOutline());
    const Point2d& s = line->getStartPoint();
    const Point2d& e = line->getEndPoint();
    lines.append(QLineF(s.x, -s.y, e.x, -e.y));
}

void appendCircle(ICadEdo* edo, std::vector<GCurveChunks::Curve>& curves)
{
    auto* circle = dynamic_cast<ICadCircleEdo*>(edo);
    if (!circle)
        return;
    const Point2d& c = circle->getCenter();
    curves.push_back({c.x, c.y, circle->getRadius(), 0.0, 2.0 * M_PI});
}

void appendArc(ICadEdo* edo, std::vector<GCurveChunks::Curve>& curves, WidthFills* fills)
{
    auto* arc = dynamic_cast<ICadArcEdo*>(edo);
    if (!arc)
        return;
    if (fills)
        fills->append(arc->getWidthOutline());
    const double start = normalisedDegrees(arc->getStartAngle());
    const double end = normalisedDegrees(arc->getEndAngle());
    if (!std::isfinite(start) || !std::isfinite(end))
        return;
    // An arc past 0 degrees gets a full turn added: from 350 to 10 the sweep is 20. From 0 to 360
    // it is the whole circle, and equal angles give 0.
    const double sweep = start > end ? end + 360.0 - start : end - start;
    const Point2d& c = arc->getCenter();
    curves.push_back({c.x, c.y, arc->getRadius(), start * M_PI / 180.0, sweep * M_PI / 180.0});
}

void appendTextStrokes(ICadEdo* edo, QVector<QLineF>& strokes)
{
    auto* text = dynamic_cast<ICadTextEdo*>(edo);
    GShxFontSet* fonts = GShxFontSet::instance();
    if (!text || !fonts)
        return;
    auto* own = dynamic_cast<GCadTextEdo*>(text);
    // Only text with its own layout needs the frame. Plain text, and text of another class, goes
    // the shorter way below, with align point, angle and height.
    if (own && !own->isPlain()) {
        appendFramedStrokes(own, fonts, strokes);
        return;
    }
    const Point2d& align = text->getAlignPoint();
    BuildShxLines builder(&strokes, align.x, -align.y, text->getAngle());
    const QString& s = text->getText();
    fonts->drawText(fonts->selectFont(s), s, &builder, nullptr, nullptr, text->getHeight() * 0.75, 1.0);
}

void cutToTextClip(ICadEdo* edo, QVector<QLineF>& lines, int from)
{
    auto* text = dynamic_cast<ICadTextEdo*>(edo);
    // An empty clip means that the text is not clipped, not that all of it is hidden.
    if (!text || text->getClip().isEmpty() || from >= lines.size())
        return;
    // The strokes already have y down, so the clip is flipped to match before cutting.
    const QVector<QPolygonF> loops = painterLoops(text->getClip());
    QVector<QLineF> kept;
    for (int i = from; i < lines.size(); ++i)
        cutLine(lines[i], loops, kept);
    // Lines before the given index belong to other entities and stay; the rest is replaced by the
    // kept pieces, which may be none.
    lines.resize(from);
    lines.append(kept);
}

QPainterPath textClipPath(ICadEdo* edo)
{
    auto* text = dynamic_cast<ICadTextEdo*>(edo);
    QPainterPath path;
    if (!text)
        return path;
    path.setFillRule(Qt::OddEvenFill);
    for (const QPolygonF& loop : painterLoops(text->getClip()))
        path.addPolygon(loop);
    path.closeSubpath();
    return path;
}

QPolygonF hatchOutline(ICadEdo* edo)
{
    auto* hatch = dynamic_cast<ICadHatchEdo*>(edo);
    HarlDiffer::LoopSet* loops = hatch ? hatch->getLoops() : nullptr;
    QPolygonF polygon;
    // Only the first loop is used here; hatchFill deals with several.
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
    // A hatch with a single loop gives an empty path, as hatchOutline already covers it.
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
        // addPolygon leaves its ring open, so each one is closed before the next begins.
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
    // Closes the outline only if the points do not do so themselves. Three distinct points give
    // three lines and a polygon of four points; with the first repeated at the end the result is
    // the same, without a line of no length.
    if (!points->back().IsEqualTo(points->front(), HarlDiffer::kEpsilon)) {
        lines.append(QLineF(polygon.last(), polygon.first()));
        polygon.append(polygon.first());
    }
    return polygon;
}

bool appendArea(const QPolygonF& polygon, QList<QPolygonF>& polygons, QVector<QRectF>& bounds,
                QVector<double>& areas)
{
    // Refused before anything is appended, so the three lists stay in step and one index serves
    // them all.
    if (polygon.isEmpty() || !SceneGeometry::isFinite(polygon))
        return false;
    const QRectF box = polygon.boundingRect();
    polygons.append(polygon);
    bounds.append(box);
    // This is the area of the bounding box, not of the shape: a triangle 4 wide and 3 high gives
    // 12.
    areas.append(box.width() * box.height());
    return true;
}

QLineF boundsDiagonal(const QRectF& bounds)
{
    // With y down this runs from the lower left to the upper right on screen.
    return QLineF(bounds.left(), bounds.top() + bounds.height(), bounds.left() + bounds.width(),
                  bounds.top());
}

} // namespace EdoLines
