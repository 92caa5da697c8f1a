#include "GsDrawList.h"

#include "DisplayGeneration.h"
#include "EntityGeometry.h"
#include "LineStyle.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbLayerTableRecord.h"
#include "PointMark.h"
#include "TextPlacement.h"

#include <QDeadlineTimer>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace caddb {

void GsDrawList::clear()
{
    m_built = false;
    m_runs.clear();
    m_groups.clear();
    m_fills.clear();
    m_texts.clear();
    m_marks.clear();
}

namespace {

// Drawn at the view's scale and cut to the view, not as chords of their own.
bool isMark(EntityPart::Kind kind)
{
    return kind == EntityPart::Point || kind == EntityPart::XLine || kind == EntityPart::Ray;
}

bool isLineWork(EntityPart::Kind kind)
{
    return kind != EntityPart::Text && kind != EntityPart::Fill && kind != EntityPart::Loop && !isMark(kind);
}

template <typename F> void forEachEntity(const std::vector<const OdGiDrawable*>& drawables, F f)
{
    for (const OdGiDrawable* d : drawables) {
        if (const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(d)) {
            for (const OdDbEntityPtr& e : block->entities())
                f(e.get());
        } else if (const OdDbEntity* e = OdDbEntity::cast(d)) {
            f(e);
        }
    }
}

// The part of the world that the painter's device shows through the transform from world to device; null
// when not known.
QRectF shownWorld(const QPainter& painter, const QTransform& worldToDevice)
{
    bool invertible = false;
    const QTransform toWorld = worldToDevice.inverted(&invertible);
    return invertible ? toWorld.mapRect(QRectF(painter.viewport())) : QRectF();
}

// The part of the world the painter shows through the transform; null when not known.
QRectF visibleWorld(const QPainter& painter, const QTransform& worldToDevice)
{
    bool invertible = false;
    const QTransform toWorld = worldToDevice.inverted(&invertible);
    if (!invertible || !painter.hasClipping())
        return QRectF();
    return toWorld.mapRect(painter.clipBoundingRect());
}

// A circle or an arc wholly outside the visible part: its chords, which a large curve seen closely has many
// of, are not made.
bool outside(const EntityPart& p, const QRectF& visible)
{
    if (visible.isNull() || (p.kind != EntityPart::Circle && p.kind != EntityPart::Arc))
        return false;
    const double r = std::fabs(p.a[2]);
    return p.a[0] + r < visible.left() || p.a[0] - r > visible.right() || p.a[1] + r < visible.top() ||
           p.a[1] - r > visible.bottom();
}

} // namespace

void GsDrawList::build(const std::vector<const OdGiDrawable*>& drawables)
{
    clear();
    size_t entities = 0;
    forEachEntity(drawables, [&](const OdDbEntity*) { ++entities; });
    m_runs.reserve(entities);
    forEachEntity(drawables, [this](const OdDbEntity* e) { addEntity(e); });
    forEachEntity(drawables, [this](const OdDbEntity* e) { addMarks(e); });
    m_runs.shrink_to_fit();
    m_built = true;
    m_generation = 0;
}

void GsDrawList::addEntity(const OdDbEntity* e)
{
    const std::vector<EntityPart>& parts = e->parts();
    for (uint32_t i = 0; i < parts.size(); ++i) {
        const EntityPart& p = parts[i];
        if (p.kind == EntityPart::Text) {
            if (p.first < e->strings().size())
                m_texts.push_back({e, i});
        } else if (p.kind == EntityPart::Fill) {
            m_fills.push_back({e, i});
        } else if (isLineWork(p.kind)) {
            // A polyline with widths is filled to them; its chords draw the segments without width.
            if (p.widths > 0)
                m_fills.push_back({e, i});
            // Pieces of one entity on one layer in one colour and line type share a run.
            Run* last = m_runs.empty() ? nullptr : &m_runs.back();
            const EntityPart* head = last && last->entity == e ? &parts[last->first] : nullptr;
            if (head && head->layer == p.layer && head->rgb == p.rgb && head->lineType == p.lineType &&
                head->weight == p.weight && last->end == i)
                last->end = i + 1;
            else
                m_runs.push_back({e, i, i + 1});
        }
    }
}

void GsDrawList::addMarks(const OdDbEntity* e)
{
    const std::vector<EntityPart>& parts = e->parts();
    for (uint32_t i = 0; i < parts.size(); ++i)
        if (isMark(parts[i].kind))
            m_marks.push_back({e, i});
}

size_t GsDrawList::heldBytes() const
{
    size_t n = m_runs.capacity() * sizeof(Run) + m_fills.capacity() * sizeof(Piece) +
               m_texts.capacity() * sizeof(Piece) + m_marks.capacity() * sizeof(Piece) +
               m_groups.capacity() * sizeof(Group) + m_batch.capacity() * sizeof(QLineF) +
               m_points.capacity() * sizeof(QPointF);
    for (const Group& g : m_groups)
        n += g.runs.capacity() * sizeof(uint32_t);
    return n;
}

uint32_t GsDrawList::colorOf(const OdDbEntity* e, uint32_t own)
{
    return e->hasSetColor() ? e->color().rgb() : own;
}

QColor GsDrawList::shown(uint32_t rgb) const
{
    return QColor::fromRgb(DrawingColours::shownColour(rgb, m_background));
}

void GsDrawList::regroup()
{
    // Two passes: each run's group and the groups' sizes first, so that every group is allocated once.
    m_groups.clear();
    std::unordered_map<uint64_t, size_t> index;
    std::vector<uint32_t> groupOf(m_runs.size(), UINT32_MAX);
    std::vector<size_t> sizes;
    for (size_t i = 0; i < m_runs.size(); ++i) {
        const Run& r = m_runs[i];
        if (r.entity->isErased())
            continue;
        const EntityPart& head = r.entity->parts()[r.first];
        const uint32_t rgb = colorOf(r.entity, head.rgb);
        // Line weights show only in a drawing that asks for them.
        const OdDbDatabase* db = r.entity->database();
        const uint8_t weight = db && db->lineWeightDisplay() ? head.weight : 0;
        const uint64_t key = (reinterpret_cast<uintptr_t>(head.layer) << 24) ^ rgb ^
                             (uint64_t(head.lineType) << 56) ^ (uint64_t(weight) << 48);
        auto it = index.find(key);
        if (it == index.end() || m_groups[it->second].layer != head.layer ||
            m_groups[it->second].color.rgb() != (0xFF000000u | rgb) ||
            m_groups[it->second].lineType != head.lineType || m_groups[it->second].weight != weight) {
            it = index.insert_or_assign(key, m_groups.size()).first;
            m_groups.push_back({head.layer, QColor::fromRgb(rgb), head.lineType, weight, {}});
            sizes.push_back(0);
        }
        groupOf[i] = static_cast<uint32_t>(it->second);
        ++sizes[it->second];
    }
    for (size_t g = 0; g < m_groups.size(); ++g)
        m_groups[g].runs.reserve(sizes[g]);
    for (size_t i = 0; i < m_runs.size(); ++i)
        if (groupOf[i] != UINT32_MAX)
            m_groups[groupOf[i]].runs.push_back(static_cast<uint32_t>(i));
}

void GsDrawList::prepare()
{
    const uint64_t generation = DisplayGeneration::current();
    if (generation != m_generation) {
        regroup();
        m_generation = generation;
    }
}

void GsDrawList::draw(QPainter& painter, const QTransform& worldToDevice)
{
    GsDrawCursor at;
    drawSome(painter, worldToDevice, at, QDeadlineTimer(QDeadlineTimer::Forever));
}

bool GsDrawList::drawSome(QPainter& painter, const QTransform& worldToDevice, GsDrawCursor& at,
                          const QDeadlineTimer& deadline)
{
    prepare();
    m_clipOf = nullptr; // the drawing may have changed since the last pass
    // World units per device pixel: curves get no more chords than this scale shows.
    const double det = std::fabs(worldToDevice.determinant());
    const double pixelSize = det > 0.0 && std::isfinite(det) ? 1.0 / std::sqrt(det) : 0.0;
    const QRectF visible = visibleWorld(painter, worldToDevice);
    bool done = true;
    painter.save();
    painter.setTransform(worldToDevice);
    if (at.phase == GsDrawCursor::Lines)
        done = drawLines(painter, pixelSize, visible, at, deadline);
    if (done && at.phase == GsDrawCursor::Fills)
        done = drawFills(painter, pixelSize, at, deadline);
    painter.restore();
    if (done && at.phase == GsDrawCursor::Texts)
        done = drawTexts(painter, worldToDevice, at, deadline);
    // Once a frame, with its last piece.
    if (done)
        drawMarks(painter, worldToDevice, visible.isNull() ? shownWorld(painter, worldToDevice) : visible);
    return done;
}

bool GsDrawList::drawLines(QPainter& painter, double pixelSize, const QRectF& visible, GsDrawCursor& at,
                           const QDeadlineTimer& deadline)
{
    // Chords go in batches of whole runs, the clock looked at after each.
    constexpr size_t kBatch = size_t(1) << 15;
    painter.setBrush(Qt::NoBrush);
    for (; at.item < m_groups.size(); ++at.item, at.offset = 0) {
        const Group& g = m_groups[at.item];
        if (g.layer && !g.layer->isVisible())
            continue;
        QPen pen(shown(g.color.rgb() & 0xFFFFFFu), LineStyle::weightPixels(g.weight));
        pen.setCosmetic(true);
        pen.setStyle(LineStyle::penStyle(g.lineType));
        painter.setPen(pen);
        while (at.offset < g.runs.size()) {
            m_batch.clear();
            for (; at.offset < g.runs.size() && m_batch.size() < kBatch; ++at.offset) {
                const Run& r = m_runs[g.runs[at.offset]];
                const std::vector<EntityPart>& parts = r.entity->parts();
                for (uint32_t i = r.first; i < r.end; ++i) {
                    if (outside(parts[i], visible))
                        continue;
                    const ClipChain* clip = r.entity->clipOf(parts[i]);
                    if (!clip) {
                        EntityGeometry::appendChords(parts[i], r.entity->vertices(), m_batch, pixelSize,
                                                     m_points);
                        continue;
                    }
                    // A clipped block reference shows what lies inside its boundaries.
                    m_chords.clear();
                    EntityGeometry::appendChords(parts[i], r.entity->vertices(), m_chords, pixelSize,
                                                 m_points);
                    for (const QLineF& chord : m_chords)
                        clip->cut(chord, m_batch);
                }
            }
            painter.drawLines(m_batch.data(), static_cast<int>(m_batch.size()));
            if (deadline.hasExpired())
                return false;
        }
    }
    at.phase = GsDrawCursor::Fills;
    at.item = at.offset = 0;
    return true;
}

bool GsDrawList::drawFills(QPainter& painter, double pixelSize, GsDrawCursor& at,
                           const QDeadlineTimer& deadline)
{
    painter.setPen(Qt::NoPen);
    while (at.item < m_fills.size()) {
        const Piece& f = m_fills[at.item++];
        const EntityPart& p = f.entity->parts()[f.part];
        if (f.entity->isErased() || (p.layer && !p.layer->isVisible()))
            continue;
        const ClipChain* clip = f.entity->clipOf(p);
        if (clip) {
            painter.save();
            painter.setClipPath(clipPath(*clip, shownWorld(painter, painter.transform())), Qt::IntersectClip);
        }
        painter.setBrush(shown(colorOf(f.entity, p.rgb)));
        if (p.kind == EntityPart::Polyline) {
            m_outlines.clear();
            EntityGeometry::appendWidthOutlines(p, f.entity->vertices(), f.entity->widths(), m_outlines,
                                                pixelSize);
            for (const QPolygonF& outline : m_outlines)
                painter.drawPolygon(outline);
        } else {
            m_points.clear();
            EntityGeometry::appendPoints(p, f.entity->vertices(), m_points, pixelSize);
            painter.drawPolygon(m_points.data(), static_cast<int>(m_points.size()));
        }
        if (clip)
            painter.restore();
        if ((at.item & 0x3FF) == 0 && deadline.hasExpired())
            return false;
    }
    at.phase = GsDrawCursor::Texts;
    at.item = 0;
    return true;
}

bool GsDrawList::drawTexts(QPainter& painter, const QTransform& worldToDevice, GsDrawCursor& at,
                           const QDeadlineTimer& deadline)
{
    // Fonts need the GUI application; a program drawing without one gets the lines and fills only.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        at.phase = GsDrawCursor::Done;
        return true;
    }
    const double scale = std::sqrt(std::fabs(worldToDevice.determinant()));
    while (at.item < m_texts.size()) {
        const Piece& t = m_texts[at.item++];
        const EntityPart& p = t.entity->parts()[t.part];
        const double px = p.a[2] * scale;
        // Too small to read: the text would only cost time.
        if (px < 2.0 || t.entity->isErased() || (p.layer && !p.layer->isVisible()))
            continue;
        const ClipChain* clip = t.entity->clipOf(p);
        if (clip) {
            painter.save();
            painter.setClipPath(
                worldToDevice.map(clipPath(*clip, shownWorld(painter, worldToDevice * painter.transform()))),
                Qt::IntersectClip);
        }
        drawText(painter, worldToDevice, t.entity, p);
        if (clip)
            painter.restore();
        if ((at.item & 0xFF) == 0 && deadline.hasExpired())
            return false;
    }
    at.phase = GsDrawCursor::Done;
    return true;
}

const QPainterPath& GsDrawList::clipPath(const ClipChain& clip, const QRectF& within)
{
    if (m_clipOf != &clip || m_clipWithin != within) {
        m_clipPath = clip.path(within);
        m_clipOf = &clip;
        m_clipWithin = within;
    }
    return m_clipPath;
}

// A text part, drawn as its placement says: each piece in the placement's font, from font pixels (y down)
// to text units to the device.
void GsDrawList::drawText(QPainter& painter, const QTransform& worldToDevice, const OdDbEntity* entity,
                          const EntityPart& p) const
{
    const QString& text = entity->strings()[p.first];
    const TextRuns& runs = entity->runsOf(p.first);
    const TextPlacement placement(p, text, runs);
    const QTransform toDevice = placement.toWorld() * worldToDevice;
    const QColor colour = shown(colorOf(entity, p.rgb));
    painter.save();
    painter.setFont(TextPlacement::font());
    const QTransform base = painter.transform();
    for (const TextPlacement::Piece& piece : placement.line().pieces) {
        const TextRun* run = piece.run >= 0 ? &runs[static_cast<size_t>(piece.run)] : nullptr;
        // A colour of its own shows unless the user set the entity's colour.
        painter.setPen(run && run->hasColour && !entity->hasSetColor() ? shown(run->rgb) : colour);
        const double k = piece.scale / TextPlacement::kFontPixels;
        painter.setTransform(QTransform(k, 0.0, 0.0, -k, piece.x, piece.y) * toDevice * base);
        painter.drawText(QPointF(0.0, 0.0), text.mid(piece.start, piece.length));
    }
    painter.setTransform(base);
    painter.setPen(colour);
    for (const QLineF& bar : placement.line().bars)
        painter.drawLine(toDevice.map(bar));
    painter.restore();
}

void GsDrawList::drawMarks(QPainter& painter, const QTransform& worldToDevice, const QRectF& visible)
{
    if (m_marks.empty() || !visible.isValid())
        return;
    const double scale = std::sqrt(std::fabs(worldToDevice.determinant()));
    // A few pixels beyond the visible area, so that no end of an endless line shows.
    const double margin = scale > 0.0 ? 4.0 / scale : 0.0;
    const QRectF area = visible.adjusted(-margin, -margin, margin, margin);
    const double viewHeight =
        painter.hasClipping() ? painter.clipBoundingRect().height() : double(painter.viewport().height());
    painter.save();
    painter.setBrush(Qt::NoBrush);
    for (const Piece& m : m_marks) {
        const EntityPart& p = m.entity->parts()[m.part];
        if (m.entity->isErased() || (p.layer && !p.layer->isVisible()))
            continue;
        const OdDbDatabase* db = m.entity->database();
        QPen pen(shown(colorOf(m.entity, p.rgb)),
                 LineStyle::weightPixels(db && db->lineWeightDisplay() ? p.weight : 0));
        pen.setCosmetic(true);
        const ClipChain* clip = m.entity->clipOf(p);
        if (p.kind == EntityPart::Point) {
            const QPointF at(p.a[0], p.a[1]);
            const PointMark mark(db ? db->pointMode() : 0, db ? db->pointSize() : 0.0);
            const double pixels = mark.pixels(viewHeight, scale);
            const double reach = scale > 0.0 ? pixels / scale : 0.0;
            if (!area.adjusted(-reach, -reach, reach, reach).contains(at) || (clip && !clip->contains(at)))
                continue;
            painter.setPen(pen);
            mark.draw(painter, worldToDevice.map(at), pixels);
            continue;
        }
        pen.setStyle(LineStyle::penStyle(p.lineType));
        painter.setPen(pen);
        drawEndlessLine(painter, worldToDevice, p, clip, area);
    }
    painter.restore();
}

void GsDrawList::drawEndlessLine(QPainter& painter, const QTransform& worldToDevice, const EntityPart& p,
                                 const ClipChain* clip, const QRectF& area)
{
    QLineF line;
    if (!EntityGeometry::endlessLineWithin(p, area, line))
        return;
    m_chords.clear();
    if (clip)
        clip->cut(line, m_chords);
    else
        m_chords.push_back(line);
    for (const QLineF& piece : m_chords)
        painter.drawLine(worldToDevice.map(piece));
}

} // namespace caddb
