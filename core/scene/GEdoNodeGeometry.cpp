/*
 * Converts a node's entities into painter coordinates, where y is negated, and draws the text
 * strokes from the result. build() picks one conversion by the kind in m_identity, gathers lines
 * and curves in local lists, hands them to the chunk containers and then groups the texts with
 * chunkTexts(). The built flag is set last, so a reader that sees it true finds the members
 * complete. Polygons, bounds, areas and diagonals grow together through addArea() and share one
 * index. drawTextStrokes() culls by chunk, then by text, and takes the strokes from the stroke
 * cache.
 */
#include "scene/GEdoNodeGeometry.h"

#include "model/ICadEdo.h"
#include "model/ICadHatchEdo.h"
#include "model/ICadTextEdo.h"
#include "scene/EdoLines.h"
#include "scene/GEdoSet.h"
#include "scene/GTextStrokeCache.h"
#include "scene/SceneGeometry.h"
#include "scene/ZOrderKey.h"

#include <QMutexLocker>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Strokes handed to the painter per call at most.
constexpr int kStrokeBatch = 1 << 15;

// Where a text's strokes may lie, in painter coordinates: its box with room round it for glyphs that reach
// past it (descenders, slants, formatted runs). A text not laid out yet has no box: the room is reckoned
// from its align point and its length.
QRectF reachOf(ICadEdo* edo)
{
    auto* text = dynamic_cast<ICadTextEdo*>(edo);
    if (!text)
        return QRectF();
    const double height = std::abs(text->getHeight());
    const HarlDiffer::Box2d b = edo->getBox();
    // Three characters of height 2 give r = (3 + 2) * 2 = 10, a 20 by 20 square centred on the
    // align point. The minimum of 1.0 keeps the square from vanishing when the height is zero.
    if (b.IsNull()) {
        const HarlDiffer::Point2d& a = text->getAlignPoint();
        const double r = (text->getText().size() + 2) * std::max(height, 1.0);
        return QRectF(a.x - r, -a.y - r, 2.0 * r, 2.0 * r);
    }
    const double w = b.maxx - b.minx, h = b.maxy - b.miny;
    // A box 100 wide and 5 high with text height 4 gets room = 5 + 10 = 15 on each side, so the
    // reach is 130 by 35.
    const double room = std::max(height, h) + 0.1 * w;
    return QRectF(b.minx - room, -b.maxy - room, w + 2.0 * room, h + 2.0 * room);
}

} // namespace

bool GEdoNodeGeometry::Identity::operator==(const Identity& other) const
{
    // A digest can collide, so the kind, the count and both end addresses must agree as well.
    return kind == other.kind && count == other.count && digest == other.digest && first == other.first &&
           last == other.last;
}

GEdoNodeGeometry::Identity GEdoNodeGeometry::identityOf(int kind, const GEdoSet& edos)
{
    Identity id;
    id.kind = kind;
    const std::vector<ICadEdo*>& items = edos.items();
    id.count = items.size();
    // FNV-1a over the addresses, in their order.
    uint64_t h = 14695981039346656037ull ^ uint64_t(unsigned(kind));
    for (const ICadEdo* edo : items) {
        // Addresses are hashed, not contents: an entity changed in place keeps the same identity.
        // Multiplying after each XOR makes the digest depend on the order too.
        h ^= uint64_t(reinterpret_cast<uintptr_t>(edo));
        h *= 1099511628211ull;
    }
    id.digest = h;
    if (!items.empty()) {
        id.first = items.front();
        id.last = items.back();
    }
    return id;
}

// A null cache is replaced here, so drawTextStrokes() can use m_strokes without a test.
GEdoNodeGeometry::GEdoNodeGeometry(const Identity& identity, std::shared_ptr<GTextStrokeCache> strokes)
    : m_identity(identity), m_strokes(strokes ? std::move(strokes) : std::make_shared<GTextStrokeCache>())
{
}

GEdoNodeGeometry::~GEdoNodeGeometry() = default;

void GEdoNodeGeometry::build(const GEdoSet& edos)
{
    if (isBuilt())
        return;
    QMutexLocker lock(&m_buildLock);
    // Tested again under the lock, because another thread may have finished while this one waited.
    // The builders append to members, so a second run would add every entity twice.
    if (isBuilt())
        return;
    QVector<QLineF> lines;
    std::vector<GCurveChunks::Curve> curves;
    for (ICadEdo* edo : edos) {
        switch (m_identity.kind) {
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
            addText(edo, lines);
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
    m_curves.build(std::move(curves));
    chunkTexts();
    // Pairs with the acquire load in isBuilt(): a thread that returns early without the lock still
    // sees all the writes above.
    m_built.store(true, std::memory_order_release);
}

void GEdoNodeGeometry::addText(ICadEdo* edo, QVector<QLineF>& lines)
{
    auto* text = dynamic_cast<ICadTextEdo*>(edo);
    if (!text)
        return;
    const HarlDiffer::Box2d box = edo->getBox();
    const double w = text->getTextWidth();
    const double a = text->getAngle();
    const int line = lines.size();
    // Starts at the box's top left corner and runs along the text's angle, negated because y is
    // flipped. Width 10 at a quarter turn ends 10 units further up the screen.
    lines.append(QLineF(box.minx, -box.maxy, box.minx + w * std::cos(-a), -box.maxy + w * std::sin(-a)));
    EdoLines::cutToTextClip(edo, lines, line);
    const QRectF reach = reachOf(edo);
    // Only the strokes are given up here; the line is already in the list. A reach that is not
    // finite would spoil the joint box and the sort keys of the other texts.
    if (!SceneGeometry::isFinite(reach.topLeft()) || !SceneGeometry::isFinite(reach.bottomRight()))
        return;
    m_texts.push_back(edo);
    m_textReach.push_back(reach);
}

void GEdoNodeGeometry::chunkTexts()
{
    if (m_texts.empty())
        return;
    // Up to kTextChunk texts form a single chunk, where sorting would gain nothing.
    if (m_texts.size() > size_t(kTextChunk)) {
        QRectF all = m_textReach.front();
        for (const QRectF& r : m_textReach)
            all |= r;
        const ZOrderKey key(all);
        std::vector<std::pair<uint32_t, size_t>> keys;
        keys.reserve(m_texts.size());
        for (size_t i = 0; i < m_texts.size(); ++i) {
            const QPointF c = m_textReach[i].center();
            // The index travels with the key, so it can carry the order over to both arrays, and
            // it settles ties between equal keys.
            keys.emplace_back(key(c.x(), c.y()), i);
        }
        std::sort(keys.begin(), keys.end());
        std::vector<ICadEdo*> texts;
        std::vector<QRectF> reach;
        texts.reserve(m_texts.size());
        reach.reserve(m_texts.size());
        for (const auto& k : keys) {
            texts.push_back(m_texts[k.second]);
            reach.push_back(m_textReach[k.second]);
        }
        m_texts = std::move(texts);
        m_textReach = std::move(reach);
    }
    // 150 texts make the chunks 0 to 64, 64 to 128 and 128 to 150, the end being exclusive.
    for (int begin = 0; begin < int(m_texts.size()); begin += kTextChunk) {
        const int end = std::min(begin + kTextChunk, int(m_texts.size()));
        QRectF reach = m_textReach[size_t(begin)];
        for (int i = begin + 1; i < end; ++i)
            reach |= m_textReach[size_t(i)];
        m_textChunks.push_back({begin, end, reach});
    }
}

bool GEdoNodeGeometry::addArea(const QPolygonF& polygon)
{
    if (!EdoLines::appendArea(polygon, m_polygons, m_bounds, m_areas))
        return false;
    // Appended only for an accepted polygon, so that diagonal i stays with polygon i.
    m_diagonals.append(EdoLines::boundsDiagonal(m_bounds.last()));
    return true;
}

void GEdoNodeGeometry::addHatch(ICadEdo* edo)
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
    // Appended even when empty: drawing looks up the pattern by the polygon's index.
    m_hatchLines.append(pattern);
}

void GEdoNodeGeometry::addPolygon(ICadEdo* edo, QVector<QLineF>& lines)
{
    if (addArea(EdoLines::appendPolygon(edo, lines)))
        m_hatchLines.append(QVector<QLineF>());
}

void GEdoNodeGeometry::drawTextStrokes(QPainter* painter, const QRectF& visible) const
{
    if (!painter)
        return;
    m_batch.clear();
    for (const TextChunk& chunk : m_textChunks) {
        // One test against the chunk's box can dismiss all its texts before any is looked at.
        if (!SceneGeometry::rectsMeet(chunk.reach, visible))
            continue;
        for (int i = chunk.begin; i < chunk.end; ++i) {
            if (!SceneGeometry::rectsMeet(m_textReach[size_t(i)], visible))
                continue;
            m_strokes->appendStrokes(m_texts[size_t(i)], m_batch);
            // Tested after a whole text, so a batch may exceed kStrokeBatch by part of one text's
            // strokes.
            if (m_batch.size() >= kStrokeBatch) {
                painter->drawLines(m_batch);
                m_batch.clear();
            }
        }
    }
    if (!m_batch.isEmpty())
        painter->drawLines(m_batch);
    // A frame of many texts leaves no large scratch behind.
    if (m_batch.capacity() > kStrokeBatch)
        m_batch = QVector<QLineF>();
    else
        m_batch.clear();
}

// Bypasses the cache and the visible rectangle. Before build() has run there are no texts, and the
// result is empty.
QVector<QLineF> GEdoNodeGeometry::textStrokes() const
{
    QVector<QLineF> strokes;
    for (ICadEdo* text : m_texts)
        strokes.append(GTextStrokeCache::strokesOf(text));
    return strokes;
}
