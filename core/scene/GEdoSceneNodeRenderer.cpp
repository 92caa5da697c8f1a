#include "scene/GEdoSceneNodeRenderer.h"

#include "model/ICadHatchEdo.h"
#include "model/ICadTextEdo.h"
#include "scene/EdoLines.h"
#include "scene/GEdoSceneNode.h"
#include "scene/ISceneCamera.h"
#include "scene/SceneGeometry.h"
#include "shx/GShxFontSet.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QTransform>

#include <cmath>

namespace {

constexpr int kBlue = 0x0000FF;
constexpr int kGrey = 0x666666;
// The text height at which the Qt font lays texts out (drawing units of the layout).
constexpr double kFontLayoutHeight = 100.0;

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

QPen GEdoSceneNodeRenderer::nodePen(const GEdoSceneNode* node, const GRenderContext& context)
{
    const double scale = context.camera ? context.camera->getScale() : 1.0;
    QPen pen(colourOf(penColour(node, context.highlight)));
    const int weight = node->getStyle().weight;
    if (weight > 0) {
        // As wide on the screen at every zoom, as the drawing viewer draws it.
        pen.setWidth(weight);
        pen.setCosmetic(true);
    } else {
        pen.setWidth(SceneGeometry::truncatedPenWidth(scale));
    }
    pen.setStyle(Qt::PenStyle(node->getStyle().penStyle));
    return pen;
}

bool GEdoSceneNodeRenderer::textAsLine(const GEdoSceneNode* node, double scale)
{
    return node->getStyle().sizeClass / scale < kTextLodPixels;
}

void GEdoSceneNodeRenderer::buildGeometry()
{
    QVector<QLineF> lines;
    QVector<QLineF> shx;
    std::vector<GCurveChunks::Curve> curves;
    for (ICadEdo* edo : m_node->getEdos()) {
        switch (m_node->getStyle().kind) {
        case EdoLine:
            EdoLines::appendLine(edo, lines, &m_widthFills);
            break;
        case EdoCircle:
            EdoLines::appendCircle(edo, curves);
            break;
        case EdoArc:
            EdoLines::appendArc(edo, curves, &m_widthFills);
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
    m_curves.build(std::move(curves));
    m_built = true;
}

void GEdoSceneNodeRenderer::prepare()
{
    if (!m_built)
        buildGeometry();
}

void GEdoSceneNodeRenderer::addText(ICadEdo* edo, QVector<QLineF>& lines, QVector<QLineF>& shx)
{
    auto* text = dynamic_cast<ICadTextEdo*>(edo);
    if (!text)
        return;
    const HarlDiffer::Box2d box = edo->getBox();
    const double w = text->getTextWidth();
    const double a = text->getAngle();
    const int line = lines.size(), strokes = shx.size();
    lines.append(QLineF(box.minx, -box.maxy, box.minx + w * std::cos(-a), -box.maxy + w * std::sin(-a)));
    EdoLines::appendTextStrokes(edo, shx);
    EdoLines::cutToTextClip(edo, lines, line);
    EdoLines::cutToTextClip(edo, shx, strokes);
}

bool GEdoSceneNodeRenderer::addArea(const QPolygonF& polygon)
{
    if (!EdoLines::appendArea(polygon, m_polygons, m_bounds, m_areas))
        return false;
    m_diagonals.append(EdoLines::boundsDiagonal(m_bounds.last()));
    return true;
}

void GEdoSceneNodeRenderer::addHatch(ICadEdo* edo)
{
    auto* hatch = dynamic_cast<ICadHatchEdo*>(edo);
    if (!hatch || !addArea(EdoLines::hatchOutline(edo)))
        return;
    m_fills.resize(m_polygons.size());
    m_fills.last() = EdoLines::hatchFill(edo);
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
    if (addArea(EdoLines::appendPolygon(edo, lines)))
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
    const QPen pen = nodePen(m_node, context);
    painter->setPen(pen);
    switch (m_node->getStyle().kind) {
    case EdoLine:
        m_widthFills.draw(painter, context.visibleRect, context.pixelSize, pen.color());
        m_lineChunks.draw(painter, context.visibleRect, context.pixelSize);
        break;
    case EdoArc:
    case EdoCircle:
        m_widthFills.draw(painter, context.visibleRect, context.pixelSize, pen.color());
        m_curves.draw(painter, context.visibleRect, context.pixelSize);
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
    if (textAsLine(m_node, scale))
        m_lineChunks.draw(context.painter, context.visibleRect, context.pixelSize);
    else if (GShxFontSet::instance())
        m_shxChunks.draw(context.painter, context.visibleRect, context.pixelSize);
    else
        drawTextsWithFont(context);
}

void GEdoSceneNodeRenderer::drawTextsWithFont(const GRenderContext& context)
{
    const double height = m_node->getStyle().sizeClass;
    if (!(height > 0.0) || !std::isfinite(height))
        return;
    QPainter* painter = context.painter;
    const QFont saved = painter->font();
    QFont font = saved;
    // The font is laid out at a fixed size and scaled to the text's height: at the text's own size, a few
    // drawing units, its line metrics would be rounded to whole units, which lifts the text off its box
    // and below a unit leaves no font at all.
    font.setPointSizeF(kFontLayoutHeight * 0.75);
    painter->setFont(font);
    const double k = height / kFontLayoutHeight;
    const QTransform world = painter->worldTransform();
    const QTransform layout = QTransform::fromScale(k, k) * world;
    // The box places the text; it does not clip it: the font's glyphs may reach above it or past its end.
    const int flags = Qt::AlignLeft | Qt::AlignBottom | Qt::TextDontClip;
    for (ICadEdo* edo : m_node->getEdos()) {
        auto* text = dynamic_cast<ICadTextEdo*>(edo);
        const HarlDiffer::Box2d b = edo->getBox();
        const QRectF rect(b.minx, -b.maxy, b.maxx - b.minx, b.maxy - b.miny);
        if (!text || b.IsNull() || !SceneGeometry::isFinite(rect.topLeft()) ||
            !SceneGeometry::isFinite(rect.bottomRight()) ||
            !SceneGeometry::rectsMeet(rect, context.visibleRect))
            continue;
        const QRectF place(rect.x() / k, rect.y() / k, rect.width() / k, rect.height() / k);
        if (!SceneGeometry::isFinite(place.topLeft()) || !SceneGeometry::isFinite(place.bottomRight()))
            continue;
        if (text->getClip().isEmpty()) {
            painter->setWorldTransform(layout);
            painter->drawText(place, flags, text->getText());
            continue;
        }
        painter->save();
        painter->setWorldTransform(world);
        painter->setClipPath(EdoLines::textClipPath(edo), Qt::IntersectClip);
        painter->setWorldTransform(layout);
        painter->drawText(place, flags, text->getText());
        painter->restore();
    }
    painter->setWorldTransform(world);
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
        else if (solid && i < m_fills.size() && !m_fills[i].isEmpty())
            painter->drawPath(m_fills[i]);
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
