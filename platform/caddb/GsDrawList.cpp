#include "GsDrawList.h"

#include "DisplayGeneration.h"
#include "EntityGeometry.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLayerTableRecord.h"

#include <QDeadlineTimer>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace caddb {

void GsDrawList::clear()
{
    m_built = false;
    m_lines.clear();
    m_runs.clear();
    m_groups.clear();
    m_fills.clear();
    m_texts.clear();
}

void GsDrawList::build(const std::vector<const OdGiDrawable*>& drawables)
{
    clear();
    for (const OdGiDrawable* d : drawables) {
        if (const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(d)) {
            for (const OdDbEntityPtr& e : block->entities())
                addEntity(e.get());
        } else if (const OdDbEntity* e = OdDbEntity::cast(d)) {
            addEntity(e);
        }
    }
    m_built = true;
    m_generation = 0;
}

void GsDrawList::addEntity(const OdDbEntity* e)
{
    const std::vector<PartVertex>& v = e->vertices();
    for (const EntityPart& p : e->parts()) {
        switch (p.kind) {
        case EntityPart::Text:
            if (p.first < e->strings().size())
                m_texts.push_back({e, p.layer, p.rgb, e->strings()[p.first], p.a[0], p.a[1], p.a[2], p.a[3],
                                   p.hAlign, p.vAlign});
            break;
        case EntityPart::Fill: {
            std::vector<QPointF> pts;
            EntityGeometry::appendPoints(p, v, pts);
            m_fills.push_back({e, p.layer, p.rgb, QPolygonF(QVector<QPointF>(pts.begin(), pts.end()))});
            break;
        }
        case EntityPart::Loop:
            break;
        default: {
            const uint32_t begin = static_cast<uint32_t>(m_lines.size());
            EntityGeometry::appendChords(p, v, m_lines);
            const uint32_t end = static_cast<uint32_t>(m_lines.size());
            // Pieces of one entity on one layer in one colour share a run.
            if (!m_runs.empty() && m_runs.back().entity == e && m_runs.back().layer == p.layer &&
                m_runs.back().rgb == p.rgb && m_runs.back().end == begin)
                m_runs.back().end = end;
            else if (end > begin)
                m_runs.push_back({e, p.layer, p.rgb, begin, end});
        }
        }
    }
}

uint32_t GsDrawList::colorOf(const OdDbEntity* e, uint32_t own)
{
    return e->hasSetColor() ? e->color().rgb() : own;
}

void GsDrawList::regroup()
{
    m_groups.clear();
    std::unordered_map<uint64_t, size_t> index;
    for (const Run& r : m_runs) {
        if (r.entity->isErased())
            continue;
        const uint32_t rgb = colorOf(r.entity, r.rgb);
        const uint64_t key = (reinterpret_cast<uintptr_t>(r.layer) << 24) ^ rgb;
        auto it = index.find(key);
        if (it == index.end() || m_groups[it->second].layer != r.layer ||
            m_groups[it->second].color.rgb() != (0xFF000000u | rgb)) {
            it = index.insert_or_assign(key, m_groups.size()).first;
            m_groups.push_back({r.layer, QColor::fromRgb(rgb), {}});
        }
        std::vector<QLineF>& out = m_groups[it->second].lines;
        out.insert(out.end(), m_lines.begin() + r.begin, m_lines.begin() + r.end);
    }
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
    bool done = true;
    painter.save();
    painter.setTransform(worldToDevice);
    if (at.phase == GsDrawCursor::Lines)
        done = drawLines(painter, at, deadline);
    if (done && at.phase == GsDrawCursor::Fills)
        done = drawFills(painter, at, deadline);
    painter.restore();
    if (done && at.phase == GsDrawCursor::Texts)
        done = drawTexts(painter, worldToDevice, at, deadline);
    return done;
}

bool GsDrawList::drawLines(QPainter& painter, GsDrawCursor& at, const QDeadlineTimer& deadline)
{
    // Lines go in batches, the clock looked at after each.
    constexpr size_t kBatch = size_t(1) << 15;
    painter.setBrush(Qt::NoBrush);
    for (; at.item < m_groups.size(); ++at.item, at.offset = 0) {
        const Group& g = m_groups[at.item];
        if (g.layer && !g.layer->isVisible())
            continue;
        QPen pen(g.color, 0);
        pen.setCosmetic(true);
        painter.setPen(pen);
        while (at.offset < g.lines.size()) {
            const size_t n = std::min(kBatch, g.lines.size() - at.offset);
            painter.drawLines(g.lines.data() + at.offset, static_cast<int>(n));
            at.offset += n;
            if (deadline.hasExpired())
                return false;
        }
    }
    at.phase = GsDrawCursor::Fills;
    at.item = at.offset = 0;
    return true;
}

bool GsDrawList::drawFills(QPainter& painter, GsDrawCursor& at, const QDeadlineTimer& deadline)
{
    painter.setPen(Qt::NoPen);
    while (at.item < m_fills.size()) {
        const Fill& f = m_fills[at.item++];
        if (f.entity->isErased() || (f.layer && !f.layer->isVisible()))
            continue;
        painter.setBrush(QColor::fromRgb(colorOf(f.entity, f.rgb)));
        painter.drawPolygon(f.polygon);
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
        const Text& t = m_texts[at.item++];
        const double px = t.height * scale;
        // Too small to read: the text would only cost time.
        if (px < 2.0 || t.entity->isErased() || (t.layer && !t.layer->isVisible()))
            continue;
        drawText(painter, worldToDevice, t, px);
        if ((at.item & 0xFF) == 0 && deadline.hasExpired())
            return false;
    }
    at.phase = GsDrawCursor::Done;
    return true;
}

void GsDrawList::drawText(QPainter& painter, const QTransform& worldToDevice, const Text& t, double px)
{
    QFont font = painter.font();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(std::min(px, 4000.0)))));
    painter.save();
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(colorOf(t.entity, t.rgb)));
    const QPointF at = worldToDevice.map(QPointF(t.x, t.y));
    painter.translate(at);
    painter.rotate(-t.rotation * 180.0 / 3.141592653589793);
    const double w = painter.fontMetrics().horizontalAdvance(t.text);
    double dx = 0.0, dy = 0.0;
    if (t.hAlign == 1 || t.hAlign == 4)
        dx = -w / 2;
    else if (t.hAlign == 2)
        dx = -w;
    if (t.vAlign == 2 || t.hAlign == 4)
        dy = px / 2;
    else if (t.vAlign == 3)
        dy = px;
    painter.drawText(QPointF(dx, dy), t.text);
    painter.restore();
}

} // namespace caddb
