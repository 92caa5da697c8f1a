/*
 * Keeps each text's box and shaped glyphs from frame to frame, making either only when first asked
 * for. A reset sizes the slots and must come before box or shaped, which index them unchecked.
 * Both fill their slot once and then return a reference into it; shaped also stamps the slot with
 * the current frame, and beginFrame reads that stamp to choose what to drop. Font-bound objects
 * remember the thread that made them, so that letting go can return them to it.
 */
#include "GsTextCache.h"

#include "OdDbEntity.h"
#include "TextPlacement.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

namespace caddb {

GsTextCache::~GsTextCache()
{
    letGoOfFonts();
}

void GsTextCache::letGoOfFonts()
{
    struct Held
    {
        std::vector<std::unique_ptr<ShapedText>> glyphs;
        std::unique_ptr<QFontMetricsF> metrics;
    };
    // Shared ownership keeps the lambda below copyable, which capturing the unique pointers
    // directly would not.
    auto held = std::make_shared<Held>();
    for (Slot& slot : m_slots)
        if (slot.shaped)
            held->glyphs.push_back(std::move(slot.shaped));
    held->metrics = std::move(m_metrics);
    m_shapedCount = 0;
    QCoreApplication* app = QCoreApplication::instance();
    // When nothing is posted, held goes at the end of this function, on the current thread.
    if (m_fontThread && m_fontThread != QThread::currentThread() && app && m_fontThread == app->thread() &&
        (held->metrics || !held->glyphs.empty()))
        QMetaObject::invokeMethod(
            app, [held = std::move(held)]() mutable { held.reset(); }, Qt::QueuedConnection);
    m_fontThread = nullptr;
}

void GsTextCache::reset(std::vector<float> heights)
{
    letGoOfFonts();
    m_slots.clear();
    m_slots.resize(heights.size());
    m_slots.shrink_to_fit();
    m_shapedCount = 0;
    m_heights = std::move(heights);
    // With no drawable height the least stays above the greatest, an empty range.
    m_least = std::numeric_limits<float>::max();
    m_greatest = 0.0f;
    for (const float h : m_heights)
        if (h > 0.0f && std::isfinite(h)) {
            m_least = std::min(m_least, h);
            m_greatest = std::max(m_greatest, h);
        }
}

QRectF GsTextCache::Box::reach() const
{
    const double length = std::hypot(alongX, alongY), height = std::hypot(upX, upY);
    // For a length of 10 and a height of 2 the pad is 0.15, so each end gains 1.5: half a height
    // and a twentieth of the length.
    const double pad = length > 0.0 ? 0.5 * height / length + 0.05 : 0.0;
    // The padded box is a parallelogram: its bounds lie half its two sides' spans about its centre.
    const QPointF a = along() * (1.0 + 2.0 * pad), u = up() * double(top - bottom + 1.0f);
    const QPointF centre = origin() + along() * 0.5 + up() * (double(bottom + top) / 2.0);
    const double halfW = (std::fabs(a.x()) + std::fabs(u.x())) / 2.0,
                 halfH = (std::fabs(a.y()) + std::fabs(u.y())) / 2.0;
    return QRectF(centre.x() - halfW, centre.y() - halfH, 2.0 * halfW, 2.0 * halfH);
}

const GsTextCache::Box& GsTextCache::box(size_t text, const OdDbEntity* entity, const EntityPart& part)
{
    Slot& slot = m_slots[text];
    // A flag is needed because a blank text's box is a valid result too, and would otherwise be
    // measured again at each call.
    if (!slot.measured) {
        slot.box = measure(entity, part);
        slot.measured = true;
    }
    return slot.box;
}

const ShapedText& GsTextCache::shaped(size_t text, const OdDbEntity* entity, const EntityPart& part)
{
    Slot& slot = m_slots[text];
    if (!slot.shaped) {
        slot.shaped =
            std::make_unique<ShapedText>(part, entity->strings()[part.first], entity->runsOf(part.first));
        ++m_shapedCount;
        m_fontThread = QThread::currentThread();
    }
    slot.drawnIn = m_frame;
    return *slot.shaped;
}

void GsTextCache::beginFrame()
{
    // Compared before m_frame moves on, so it still names the last frame. If that frame drew every
    // held text, the count stays above the limit.
    if (m_shapedCount > kMaxShaped) {
        for (Slot& slot : m_slots)
            if (slot.shaped && slot.drawnIn != m_frame) {
                slot.shaped.reset();
                --m_shapedCount;
            }
    }
    ++m_frame;
}

size_t GsTextCache::heldBytes() const
{
    // A shaped text holds a few hundred bytes: its pieces, glyph indices and positions.
    return m_slots.capacity() * sizeof(Slot) + m_heights.capacity() * sizeof(float) + m_shapedCount * 256;
}

double GsTextCache::advanceOf(const QString& characters)
{
    double px = 0.0;
    for (const QChar c : characters) {
        const ushort u = c.unicode();
        if (u < m_latin.size()) {
            if (m_latin[u] < 0.0f)
                m_latin[u] = static_cast<float>(m_metrics->horizontalAdvance(c));
            px += m_latin[u];
        } else {
            px += m_metrics->horizontalAdvance(c);
        }
    }
    return px / m_unit;
}

GsTextCache::Box GsTextCache::measure(const OdDbEntity* entity, const EntityPart& part)
{
    if (!m_metrics) {
        m_metrics = std::make_unique<QFontMetricsF>(TextPlacement::font());
        m_fontThread = QThread::currentThread();
        m_unit = TextPlacement::unitPixels();
        // Zero would pass for a measured advance, so the table must be negative before advanceOf
        // first reads it.
        m_latin.fill(-1.0f);
    }
    const QString& text = entity->strings()[part.first];
    const TextPlacement::Line line = TextPlacement::layout(
        text, entity->runsOf(part.first),
        [this](const QString& s, const TextRun* run) { return advanceOf(s) * (run ? run->width : 1.0); },
        TextPlacement::justifiedWidth(part));
    Box box;
    // The default box has no length, which blank() recognises; the negated test also catches a NaN
    // advance.
    if (text.trimmed().isEmpty() || !(line.advance > 0.0))
        return box;
    for (const TextPlacement::Piece& p : line.pieces) {
        // Pieces only widen the default 0 to 1: one at 0.6 with scale 0.6 raises the top to 1.2.
        box.bottom = std::min(box.bottom, static_cast<float>(p.y));
        box.top = std::max(box.top, static_cast<float>(p.y + p.scale));
    }
    const QTransform toWorld = TextPlacement::toWorld(TextPlacement::frameOf(part, line.advance));
    const QPointF origin = toWorld.map(QPointF(0.0, 0.0));
    const QPointF along = toWorld.map(QPointF(line.advance, 0.0)) - origin;
    const QPointF up = toWorld.map(QPointF(0.0, 1.0)) - origin;
    // The start stays double because a float near 5,000,000 moves in steps of 0.5; the sides are
    // differences, small enough for floats.
    box.x = origin.x();
    box.y = origin.y();
    box.alongX = static_cast<float>(along.x());
    box.alongY = static_cast<float>(along.y());
    box.upX = static_cast<float>(up.x());
    box.upY = static_cast<float>(up.y());
    return box;
}

} // namespace caddb
