#include "scene/GEdoSceneNodeRenderer.h"

#include "geometry/Epsilon.h"
#include "model/ICadArcEdo.h"
#include "model/ICadCircleEdo.h"
#include "model/ICadHatchEdo.h"
#include "model/ICadLineEdo.h"
#include "model/ICadPolygonEdo.h"
#include "model/ICadTextEdo.h"
#include "scene/BuildShxLines.h"
#include "scene/GEdoSceneNode.h"
#include "scene/ISceneCamera.h"
#include "scene/SceneGeometry.h"
#include "shx/GShxFontSet.h"

#include <QFont>
#include <QPainter>
#include <QPen>

#include <array>
#include <cmath>

using HarlDiffer::Point2d;

namespace {

constexpr int kBlue = 0x0000FF;
constexpr int kGrey = 0x666666;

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

Qt::PenStyle penStyleOf(int style)
{
    // Line types outside the five Qt dash styles draw solid rather than not at all.
    return style >= Qt::SolidLine && style <= Qt::DashDotDotLine ? Qt::PenStyle(style) : Qt::SolidLine;
}

QColor colourOf(int rgb)
{
    return QColor(QRgb(unsigned(rgb) & 0xFFFFFFu));
}

} // namespace

GEdoSceneNodeRenderer::GEdoSceneNodeRenderer(GEdoSceneNode* node) : m_node(node) {}

GEdoSceneNodeRenderer::~GEdoSceneNodeRenderer() = default;

int GEdoSceneNodeRenderer::penColour(const GEdoSceneNode* node, bool highlight)
{
    const GEdoStyle& key = node->getStyle();
    if (highlight && key.highlighted)
        return kBlue;
    if (key.checked)
        return kGrey;
    return key.color;
}

void GEdoSceneNodeRenderer::buildGeometry()
{
    QVector<QLineF> lines;
    QVector<QLineF> shx;
    for (ICadEdo* edo : m_node->getEdos()) {
        switch (m_node->getStyle().kind) {
        case EdoLine:
            addLine(edo, lines);
            break;
        case EdoCircle:
            addCircle(edo, lines);
            break;
        case EdoArc:
            addArc(edo, lines);
            break;
        case EdoText:
            addText(edo, lines, shx);
            break;
        case EdoHatch:
            addHatch(edo);
            break;
        case EdoPolygon:
            addPolygon(edo, lines);
            break;
        default:
            break;
        }
    }
    m_lineChunks.build(std::move(lines));
    m_shxChunks.build(std::move(shx));
    m_built = true;
}

void GEdoSceneNodeRenderer::addLine(ICadEdo* edo, QVector<QLineF>& lines)
{
    auto* line = dynamic_cast<ICadLineEdo*>(edo);
    if (!line)
        return;
    const Point2d& s = line->getStartPoint();
    const Point2d& e = line->getEndPoint();
    lines.append(QLineF(s.x, -s.y, e.x, -e.y));
}

void GEdoSceneNodeRenderer::addCircle(ICadEdo* edo, QVector<QLineF>& lines)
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

void GEdoSceneNodeRenderer::addArc(ICadEdo* edo, QVector<QLineF>& lines)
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

void GEdoSceneNodeRenderer::addText(ICadEdo* edo, QVector<QLineF>& lines, QVector<QLineF>& shx)
{
    auto* text = dynamic_cast<ICadTextEdo*>(edo);
    if (!text)
        return;
    const HarlDiffer::Box2d box = edo->getBox();
    const double w = text->getTextWidth();
    const double a = text->getAngle();
    lines.append(QLineF(box.minx, -box.maxy, box.minx + w * std::cos(-a), -box.maxy + w * std::sin(-a)));
    GShxFontSet* fonts = GShxFontSet::instance();
    if (!fonts)
        return;
    const Point2d& align = text->getAlignPoint();
    BuildShxLines builder(&shx, align.x, -align.y, a);
    const QString& s = text->getText();
    fonts->drawText(fonts->selectFont(s), s, &builder, nullptr, nullptr, text->getHeight() * 0.75, 1.0);
}

bool GEdoSceneNodeRenderer::addArea(const QPolygonF& polygon)
{
    if (polygon.isEmpty() || !SceneGeometry::isFinite(polygon))
        return false;
    const QRectF bounds = polygon.boundingRect();
    m_polygons.append(polygon);
    m_bounds.append(bounds);
    m_areas.append(bounds.width() * bounds.height());
    m_diagonals.append(
        QLineF(bounds.left(), bounds.top() + bounds.height(), bounds.left() + bounds.width(), bounds.top()));
    return true;
}

void GEdoSceneNodeRenderer::addHatch(ICadEdo* edo)
{
    auto* hatch = dynamic_cast<ICadHatchEdo*>(edo);
    HarlDiffer::LoopSet* loops = hatch ? hatch->getLoops() : nullptr;
    if (!loops || loops->empty() || !loops->front())
        return;
    // Only the first loop is drawn; islands are not cut out.
    QPolygonF polygon;
    for (const Point2d& p : *loops->front())
        polygon.append(QPointF(p.x, -p.y));
    if (!addArea(polygon))
        return;
    QVector<QLineF> pattern;
    for (const HarlDiffer::CurveSegment& seg : hatch->getAuxList()) {
        const QLineF l(seg.start.x, -seg.start.y, seg.end.x, -seg.end.y);
        if (SceneGeometry::isFinite(l))
            pattern.append(l);
    }
    m_hatchLines.append(pattern);
}

void GEdoSceneNodeRenderer::addPolygon(ICadEdo* edo, QVector<QLineF>& lines)
{
    auto* poly = dynamic_cast<ICadPolygonEdo*>(edo);
    HarlDiffer::PointList* points = poly ? poly->getPoints() : nullptr;
    if (!points || points->empty())
        return;
    QPolygonF polygon;
    for (const Point2d& p : *points)
        polygon.append(QPointF(p.x, -p.y));
    for (int i = 0; i + 1 < polygon.size(); ++i)
        lines.append(QLineF(polygon[i], polygon[i + 1]));
    // A polygon is closed: the closing edge is drawn unless the last point already returns to the first.
    if (!points->back().IsEqualTo(points->front(), HarlDiffer::kEpsilon)) {
        lines.append(QLineF(polygon.last(), polygon.first()));
        polygon.append(polygon.first());
    }
    if (addArea(polygon))
        m_hatchLines.append(QVector<QLineF>());
}

void GEdoSceneNodeRenderer::draw(const GRenderContext& context)
{
    QPainter* painter = context.painter;
    if (!painter || !m_node)
        return;
    if (!m_built)
        buildGeometry();
    const double scale = context.camera ? context.camera->getScale() : 1.0;
    QPen pen(colourOf(penColour(m_node, context.highlight)));
    pen.setWidth(SceneGeometry::truncatedPenWidth(scale));
    pen.setStyle(penStyleOf(m_node->getStyle().penStyle));
    painter->setPen(pen);
    switch (m_node->getStyle().kind) {
    case EdoLine:
    case EdoArc:
    case EdoCircle:
        m_lineChunks.draw(painter, context.visibleRect, context.pixelSize);
        break;
    case EdoText:
        drawTexts(context, scale);
        break;
    case EdoHatch:
        drawHatches(context, pen, scale);
        break;
    case EdoPolygon:
        drawPolygons(context);
        break;
    default:
        break;
    }
}

void GEdoSceneNodeRenderer::drawTexts(const GRenderContext& context, double scale)
{
    if (m_node->getStyle().sizeClass / scale < kTextLodPixels)
        m_lineChunks.draw(context.painter, context.visibleRect, context.pixelSize);
    else if (GShxFontSet::instance())
        m_shxChunks.draw(context.painter, context.visibleRect, context.pixelSize);
    else
        drawTextsWithFont(context);
}

void GEdoSceneNodeRenderer::drawTextsWithFont(const GRenderContext& context)
{
    const double size = m_node->getStyle().sizeClass * 0.75;
    if (!(size > 0.0) || !std::isfinite(size))
        return;
    QPainter* painter = context.painter;
    const QFont saved = painter->font();
    QFont font = saved;
    font.setPointSizeF(size);
    painter->setFont(font);
    for (ICadEdo* edo : m_node->getEdos()) {
        auto* text = dynamic_cast<ICadTextEdo*>(edo);
        const HarlDiffer::Box2d b = edo->getBox();
        const QRectF rect(b.minx, -b.maxy, b.maxx - b.minx, b.maxy - b.miny);
        if (!text || b.IsNull() || !SceneGeometry::isFinite(rect.topLeft()) ||
            !SceneGeometry::isFinite(rect.bottomRight()) ||
            !SceneGeometry::rectsMeet(rect, context.visibleRect))
            continue;
        painter->drawText(rect, Qt::AlignLeft | Qt::AlignBottom, text->getText());
    }
    painter->setFont(saved);
}

void GEdoSceneNodeRenderer::drawHatches(const GRenderContext& context, const QPen& pen, double scale)
{
    QPainter* painter = context.painter;
    const bool solid = m_node->getStyle().solid;
    if (solid)
        painter->setBrush(QBrush(pen.color(), Qt::SolidPattern));
    QVector<QLineF> small;
    for (int i = 0; i < m_polygons.size(); ++i) {
        if (!SceneGeometry::rectsMeet(m_bounds[i], context.visibleRect))
            continue;
        if (m_areas[i] / scale <= kHatchLodArea)
            small.append(m_diagonals[i]);
        else if (solid)
            painter->drawPolygon(m_polygons[i], Qt::OddEvenFill);
        else if (!m_hatchLines[i].isEmpty())
            painter->drawLines(m_hatchLines[i]);
    }
    if (!small.isEmpty())
        painter->drawLines(small);
    if (solid)
        painter->setBrush(Qt::NoBrush);
}

void GEdoSceneNodeRenderer::drawPolygons(const GRenderContext& context)
{
    for (int i = 0; i < m_polygons.size(); ++i) {
        if (SceneGeometry::rectsMeet(m_bounds[i], context.visibleRect))
            context.painter->drawPolyline(m_polygons[i]);
    }
}
