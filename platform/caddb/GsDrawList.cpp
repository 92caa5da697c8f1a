/*
 * Turns the parts of a set of entities into lists of line runs, texts, fills and marks, and paints
 * them through a QPainter in slices that can stop at a deadline and go on later. Building sorts
 * the pieces into stages, so that fills cover what lies before them though similar pieces are
 * drawn together. Before a pass, runs are regrouped by layer, colour, line type, weight and stage
 * if the display generation has moved. A cursor then walks the stages, line work first, then
 * texts, then fills, and the marks come last. The scratch vectors and the cached clip path are
 * shared by the drawing methods, so their contents last only until the next use.
 */
#include "GsDrawList.h"

#include "DisplayGeneration.h"
#include "DrawStages.h"
#include "EntityGeometry.h"
#include "LineDasher.h"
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
#include <limits>
#include <unordered_map>

namespace caddb {

// Empties what was built. The scratch buffers (batch, chords, points) are left alone, as their
// users clear them before filling them.
void GsDrawList::clear()
{
    m_built = false;
    m_runs.clear();
    m_groups.clear();
    m_fills.clear();
    m_texts.clear();
    m_stages.clear();
    m_added.clear();
    m_marks.clear();
    m_textCache.reset({});
    m_textBoxes.clear();
}

namespace {

// Drawn at the view's scale and cut to the view, not as chords of their own.
bool isMark(EntityPart::Kind kind)
{
    // These kinds go to the marks list: they have no fixed extents in the world, so they get
    // neither a run nor a stage and are drawn after all stages.
    return kind == EntityPart::Point || kind == EntityPart::XLine || kind == EntityPart::Ray;
}

bool isLineWork(EntityPart::Kind kind)
{
    // What remains is Line, Polyline, Circle, Arc and Pattern. A Loop is neither line work nor a
    // mark, so addEntity lets it drop out.
    return kind != EntityPart::Text && kind != EntityPart::Fill && kind != EntityPart::Loop && !isMark(kind);
}

// Whether the entity's drawing fills its areas ($FILLMODE).
bool fills(const OdDbEntity* e)
{
    // An entity without a database counts as filling.
    return !e->database() || e->database()->fillMode();
}

// Calls f for the entities of a block, or for a drawable that is itself an entity, in the order
// given; a drawable that is neither is skipped. It goes one level deep: an entity found in a block
// is handed over as it is. This order becomes the drawing order.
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
    // The viewport is in device coordinates, so the caller must pass the whole transform from
    // world to device, including any the painter already holds.
    return invertible ? toWorld.mapRect(QRectF(painter.viewport())) : QRectF();
}

// The part of the world the painter shows through the transform; null when not known.
QRectF visibleWorld(const QPainter& painter, const QTransform& worldToDevice)
{
    bool invertible = false;
    const QTransform toWorld = worldToDevice.inverted(&invertible);
    // Without clipping there is no smaller area to report, and the null result tells callers to
    // skip culling or to fall back on shownWorld.
    if (!invertible || !painter.hasClipping())
        return QRectF();
    return toWorld.mapRect(painter.clipBoundingRect());
}

// A circle or an arc wholly outside the visible part: its chords, which a large curve seen closely has many
// of, are not made.
bool outside(const EntityPart& p, const QRectF& visible)
{
    // An unknown visible area keeps the part, as nothing can be ruled out.
    if (visible.isNull() || (p.kind != EntityPart::Circle && p.kind != EntityPart::Arc))
        return false;
    // The test uses the square around the full circle, also for an arc, so an arc may be kept
    // though its own piece is out of view. With centre x 0 and radius 5, a view starting at x 6
    // gives 0 + 5 < 6, so the curve is left out.
    const double r = std::fabs(p.a[2]);
    return p.a[0] + r < visible.left() || p.a[0] - r > visible.right() || p.a[1] + r < visible.top() ||
           p.a[1] - r > visible.bottom();
}

} // namespace

// The order of steps matters. Staging sorts the texts, and the text cache is addressed by index
// into that list, so the heights are collected after stageInOrder.
void GsDrawList::build(const std::vector<const OdGiDrawable*>& drawables)
{
    clear();
    size_t entities = 0;
    forEachEntity(drawables, [&](const OdDbEntity*) { ++entities; });
    // One run for an entity is an estimate; an entity with mixed parts may need more, one without
    // line work needs none, hence the shrink afterwards.
    m_runs.reserve(entities);
    forEachEntity(drawables, [this](const OdDbEntity* e) { addEntity(e); });
    m_runs.shrink_to_fit();
    stageInOrder();
    std::vector<float> heights;
    heights.reserve(m_texts.size());
    for (const Piece& t : m_texts)
        heights.push_back(static_cast<float>(t.entity->parts()[t.part].a[2]));
    m_textCache.reset(std::move(heights));
    m_built = true;
    // Groups are not made here: prepare makes them when it finds that this number differs from the
    // current display generation.
    m_generation = 0;
}

// Sorts the entity's parts into the lists and notes texts, fills and new runs in m_added in
// drawing order, which stageInOrder needs. Pieces hold the entity's pointer and part indices
// rather than copies, so the entity must outlive the list and keep its parts in place.
void GsDrawList::addEntity(const OdDbEntity* e)
{
    const std::vector<EntityPart>& parts = e->parts();
    for (uint32_t i = 0; i < parts.size(); ++i) {
        const EntityPart& p = parts[i];
        if (p.kind == EntityPart::Text) {
            // A text whose string index is out of range is dropped here, since boxOf later indexes
            // the strings without a test.
            if (p.first < e->strings().size())
                addPiece(m_texts, kAddedText, {e, i});
        } else if (isMark(p.kind)) {
            m_marks.push_back({e, i});
        } else if (p.kind == EntityPart::Fill) {
            addPiece(m_fills, kAddedFill, {e, i});
            // The further loops of its area are drawn with it.
            i += std::min<uint32_t>(p.areaLoops, static_cast<uint32_t>(parts.size()) - 1u - i);
        } else if (isLineWork(p.kind)) {
            // A polyline with widths is filled to them; its chords draw the segments without width. A drawing
            // that does not fill shows only its outlines (its thin segments are parts of their own).
            if (p.widths > 0 && !fills(e)) {
                // Such a polyline gets no run, so its centre line is not drawn; drawFills draws
                // its border instead.
                addPiece(m_fills, kAddedFill, {e, i});
                continue;
            }
            // Pieces of one entity on one layer in one colour and line type share a run.
            Run* last = m_runs.empty() ? nullptr : &m_runs.back();
            // Parts of another entity cannot extend the run, because a run's indices count into a
            // single entity's parts.
            const EntityPart* head = last && last->entity == e ? &parts[last->first] : nullptr;
            if (head && head->layer == p.layer && head->rgb == p.rgb && head->lineType == p.lineType &&
                head->weight == p.weight && last->end == i) {
                // A run is an unbroken index range, so any part between two lines splits it: lines
                // at 0 and 1, a text at 2 and a line at 3 give the runs 0 to 2 and 3 to 4, the end
                // being exclusive.
                last->end = i + 1;
            } else {
                m_added.emplace_back(kAddedRun, static_cast<uint32_t>(m_runs.size()));
                m_runs.push_back({e, i, i + 1});
            }
            // The wide polyline is in both lists: its run carries the segments without width and
            // this piece the filled ones.
            if (p.widths > 0)
                addPiece(m_fills, kAddedFill, {e, i});
        }
    }
}

void GsDrawList::addPiece(std::vector<Piece>& pieces, uint8_t kind, const Piece& piece)
{
    // The index is taken before the push, so it is the place the piece is about to get. It holds
    // until stageInOrder sorts the lists.
    m_added.emplace_back(kind, static_cast<uint32_t>(pieces.size()));
    pieces.push_back(piece);
}

// A box as EntityGeometry grows it; one that grew from nothing is not known (not finite).
QRectF GsDrawList::boxOf(const double box[4])
{
    // Not-a-number marks an unknown box, because an empty rectangle would look like a real place
    // at the origin. The isfinite test in stageInOrder picks such boxes out.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    return box[0] <= box[2] && box[1] <= box[3] ? QRectF(QPointF(box[0], box[1]), QPointF(box[2], box[3]))
                                                : QRectF(nan, nan, nan, nan);
}

// The box starts inside out, with its least corner at 1e300 and its greatest at -1e300, so the
// first extents added replace both. If no part adds any, it stays inside out and comes back as
// unknown.
QRectF GsDrawList::boxOf(const Run& r) const
{
    double box[4] = {1e300, 1e300, -1e300, -1e300};
    const std::vector<EntityPart>& parts = r.entity->parts();
    for (uint32_t i = r.first; i < r.end; ++i) {
        EntityGeometry::addExtents(parts[i], r.entity->vertices(), box);
        if (parts[i].widths > 0)
            EntityGeometry::addWidthExtents(parts[i], r.entity->vertices(), r.entity->widths(), box);
    }
    return boxOf(box);
}

// The box of a text is estimated from its string and heights, that of a fill or wide polyline
// taken from its geometry. The further loops of an area count with the piece, because they are
// drawn with it.
QRectF GsDrawList::boxOf(const Piece& piece, bool text) const
{
    const std::vector<EntityPart>& parts = piece.entity->parts();
    const EntityPart& p = parts[piece.part];
    if (text) {
        // Generously: a text reaches no further from its point than its characters' heights and its length.
        float scale = 1.0f;
        // Runs may be taller than the text itself; the tallest sets the reach, and runs smaller
        // than 1 do not shrink it.
        for (const TextRun& run : piece.entity->runsOf(p.first))
            scale = std::max(scale, run.scale);
        // The reach goes out in all four directions, so rotation and alignment need not be looked
        // at. A height of 2.5, a scale of 1, a string of size 10 and no fit length give 2.5 * 12 =
        // 30 units each way.
        const double reach =
            std::fabs(p.a[2]) * scale * (piece.entity->strings()[p.first].size() + 2) + std::fabs(p.a[4]);
        const double box[4] = {p.a[0] - reach, p.a[1] - reach, p.a[0] + reach, p.a[1] + reach};
        return boxOf(box);
    }
    double box[4] = {1e300, 1e300, -1e300, -1e300};
    // The loop count comes from the part itself, so the last index is held to the end of the
    // entity's parts.
    const uint32_t last = std::min<uint32_t>(piece.part + (p.kind == EntityPart::Fill ? p.areaLoops : 0),
                                             static_cast<uint32_t>(parts.size()) - 1u);
    for (uint32_t i = piece.part; i <= last; ++i)
        EntityGeometry::addExtents(parts[i], piece.entity->vertices(), box);
    if (p.widths > 0)
        EntityGeometry::addWidthExtents(p, piece.entity->vertices(), piece.entity->widths(), box);
    return boxOf(box);
}

// Gives runs, texts and fills their stages. Within a stage fills are drawn last, so a line or text
// that must show above an earlier fill needs a later stage. Without fills there is nothing to
// separate, and all pieces keep the stage they were made with.
void GsDrawList::stageInOrder()
{
    if (!m_fills.empty()) {
        std::vector<QRectF> boxes;
        boxes.reserve(m_added.size());
        QRectF world;
        for (const auto& [kind, index] : m_added) {
            boxes.push_back(kind == kAddedRun
                                ? boxOf(m_runs[index])
                                : boxOf((kind == kAddedText ? m_texts : m_fills)[index], kind == kAddedText));
            // Boxes that are not finite are kept out of the world area, which they would spoil,
            // but stay in the vector so that boxes[k] still belongs to m_added[k].
            if (std::isfinite(boxes.back().width()) && std::isfinite(boxes.back().height()))
                world = world.united(boxes.back());
        }
        DrawStages stages(world);
        // Pieces are placed strictly in drawing order, one after another, as the stage of each
        // depends on what was placed before it.
        for (size_t k = 0; k < m_added.size(); ++k) {
            const auto [kind, index] = m_added[k];
            if (kind == kAddedRun)
                m_runs[index].stage = stages.placeLine(boxes[k]);
            else if (kind == kAddedText)
                m_texts[index].stage = stages.placeLine(boxes[k]);
            else
                m_fills[index].stage = stages.placeFill(boxes[k]);
        }
        auto byStage = [](const Piece& a, const Piece& b) { return a.stage < b.stage; };
        // The sorts come after the placing loop because m_added refers to the unsorted places.
        // They are stable, so pieces of one stage keep their drawing order. Runs stay unsorted:
        // their groups are sorted by stage in endStages.
        std::stable_sort(m_texts.begin(), m_texts.end(), byStage);
        std::stable_sort(m_fills.begin(), m_fills.end(), byStage);
    }
    // The drawing order is now carried by the stages, so the notes are given up.
    m_added.clear();
    m_added.shrink_to_fit();
}

size_t GsDrawList::heldBytes() const
{
    // Capacities are counted rather than sizes, since reserved room takes memory too.
    size_t n = m_runs.capacity() * sizeof(Run) + m_fills.capacity() * sizeof(Piece) +
               m_stages.capacity() * sizeof(StageEnd) + m_texts.capacity() * sizeof(Piece) +
               m_marks.capacity() * sizeof(Piece) + m_groups.capacity() * sizeof(Group) +
               m_batch.capacity() * sizeof(QLineF) + m_points.capacity() * sizeof(QPointF) +
               m_textCache.heldBytes();
    for (const Group& g : m_groups)
        n += g.runs.capacity() * sizeof(uint32_t);
    return n;
}

uint32_t GsDrawList::colorOf(const OdDbEntity* e, uint32_t own)
{
    // A colour set on the entity overrides the one read for each of its parts.
    return e->hasSetColor() ? e->color().rgb() : own;
}

QColor GsDrawList::shown(uint32_t rgb) const
{
    // The colour is fitted to the background at drawing time, so groups and pieces keep the file's
    // colours and a change of background needs no rebuild.
    return QColor::fromRgb(DrawingColours::shownColour(rgb, m_background));
}

// Erased state, set colours and the line weight switch are settled here, so a change to them shows
// in line work only after the next regrouping. Layer visibility is not: drawLines asks for it as
// it goes.
void GsDrawList::regroup()
{
    // Two passes: each run's group and the groups' sizes first, so that every group is allocated once.
    m_groups.clear();
    std::unordered_map<uint64_t, size_t> index;
    // UINT32_MAX stands for a run without a group, which is what an erased entity's runs keep.
    std::vector<uint32_t> groupOf(m_runs.size(), UINT32_MAX);
    std::vector<size_t> sizes;
    for (size_t i = 0; i < m_runs.size(); ++i) {
        const Run& r = m_runs[i];
        if (r.entity->isErased())
            continue;
        // The first part speaks for the whole run, since addEntity joined only parts that agree in
        // layer, colour, line type and weight.
        const EntityPart& head = r.entity->parts()[r.first];
        const uint32_t rgb = colorOf(r.entity, head.rgb);
        // Line weights show only in a drawing that asks for them.
        const OdDbDatabase* db = r.entity->database();
        const uint8_t weight = db && db->lineWeightDisplay() ? head.weight : 0;
        // The key mixes the fields by exclusive or and is not unique, so a hit is checked field by
        // field below.
        const uint64_t key = (reinterpret_cast<uintptr_t>(head.layer) << 24) ^ rgb ^
                             (uint64_t(head.lineType) << 56) ^ (uint64_t(weight) << 48) ^
                             (uint64_t(r.stage) * 0x9E3779B97F4A7C15ull);
        auto it = index.find(key);
        // If two different groups share a key, the newer one takes over the entry. Later runs of
        // the older one then open another group with the same properties, which costs an extra
        // batch but gives no wrong colour. The alpha byte is added to rgb because QColor reports
        // it as opaque: 0xFF0000 is compared as 0xFFFF0000.
        if (it == index.end() || m_groups[it->second].layer != head.layer ||
            m_groups[it->second].color.rgb() != (0xFF000000u | rgb) ||
            m_groups[it->second].lineType != head.lineType || m_groups[it->second].weight != weight ||
            m_groups[it->second].stage != r.stage) {
            it = index.insert_or_assign(key, m_groups.size()).first;
            m_groups.push_back({head.layer, QColor::fromRgb(rgb), head.lineType, weight, {}, r.stage});
            sizes.push_back(0);
        }
        groupOf[i] = static_cast<uint32_t>(it->second);
        ++sizes[it->second];
    }
    for (size_t g = 0; g < m_groups.size(); ++g)
        m_groups[g].runs.reserve(sizes[g]);
    // Runs are added by rising index, so those of a group stay in drawing order.
    for (size_t i = 0; i < m_runs.size(); ++i)
        if (groupOf[i] != UINT32_MAX)
            m_groups[groupOf[i]].runs.push_back(static_cast<uint32_t>(i));
    // This must come last: it sorts the groups, after which the indices in groupOf no longer fit.
    endStages();
}

// Makes a table of where each stage ends in the groups, texts and fills. It relies on the texts
// and fills being sorted by stage already and sorts the groups itself.
void GsDrawList::endStages()
{
    std::stable_sort(m_groups.begin(), m_groups.end(),
                     [](const Group& a, const Group& b) { return a.stage < b.stage; });
    // Starting from one gives even an empty drawing a stage.
    uint32_t count = 1;
    for (const Group& g : m_groups)
        count = std::max(count, g.stage + 1);
    for (const Piece& p : m_texts)
        count = std::max(count, p.stage + 1);
    for (const Piece& p : m_fills)
        count = std::max(count, p.stage + 1);
    m_stages.assign(count, StageEnd());
    for (const Group& g : m_groups)
        ++m_stages[g.stage].groups;
    for (const Piece& p : m_texts)
        ++m_stages[p.stage].texts;
    for (const Piece& p : m_fills)
        ++m_stages[p.stage].fills;
    // Counts become running totals: group counts of 2, 0 and 3 turn into the ends 2, 2 and 5, so
    // the third stage covers groups 2 to 5, its start being the end of the stage before.
    for (size_t s = 1; s < m_stages.size(); ++s) {
        m_stages[s].groups += m_stages[s - 1].groups;
        m_stages[s].texts += m_stages[s - 1].texts;
        m_stages[s].fills += m_stages[s - 1].fills;
    }
}

// Must run before the groups or stage ends are used. Regrouping may renumber the groups, and a
// cursor counts in those numbers.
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
    // With a deadline that does not expire, drawSome goes through to the end in this one call.
    drawSome(painter, worldToDevice, at, QDeadlineTimer(QDeadlineTimer::Forever));
}

// Returns false when time ran out, with the cursor at the next thing to draw; calling again with
// the same cursor and transform goes on from there. It returns true once the marks are drawn. A
// cursor already at Done would draw the marks again, so a new frame needs a fresh one.
bool GsDrawList::drawSome(QPainter& painter, const QTransform& worldToDevice, GsDrawCursor& at,
                          const QDeadlineTimer& deadline)
{
    prepare();
    m_clipOf = nullptr; // the drawing may have changed since the last pass
    // An untouched cursor means a new frame; a resumed pass belongs to the frame already begun.
    if (at.stage == 0 && at.phase == GsDrawCursor::Lines && at.item == 0 && at.offset == 0)
        m_textCache.beginFrame();
    // World units per device pixel: curves get no more chords than this scale shows.
    const double det = std::fabs(worldToDevice.determinant());
    // The determinant is an area scale, hence the root: 4 pixels to the unit give a determinant of
    // 16 and a pixel size of 0.25. A degenerate or infinite transform gives 0.
    const double pixelSize = det > 0.0 && std::isfinite(det) ? 1.0 / std::sqrt(det) : 0.0;
    const QRectF visible = visibleWorld(painter, worldToDevice);
    // Stage after stage of the drawing order: its line work, its texts, its fills.
    while (at.phase != GsDrawCursor::Done) {
        if (at.stage >= m_stages.size()) {
            at.phase = GsDrawCursor::Done;
            break;
        }
        const StageEnd& end = m_stages[at.stage];
        bool done = true;
        // Texts are given the transform and map themselves, while line work and fills are drawn in
        // world coordinates with the transform set on the painter.
        if (at.phase == GsDrawCursor::Texts) {
            done = drawTexts(painter, worldToDevice,
                             visible.isNull() ? shownWorld(painter, worldToDevice) : visible, at, end.texts,
                             deadline);
        } else {
            painter.save();
            painter.setTransform(worldToDevice);
            done = at.phase == GsDrawCursor::Lines
                       ? drawLines(painter, pixelSize, visible, at, end.groups, deadline)
                       : drawFills(painter, pixelSize, at, end.fills, deadline);
            painter.restore();
        }
        // The cursor stays in its phase, so the next call enters the same method at the item
        // reached.
        if (!done)
            return false;
        nextPhase(at);
    }
    // Once a frame, with its last piece: points and endless lines, which the view sizes and cuts.
    drawMarks(painter, worldToDevice, visible.isNull() ? shownWorld(painter, worldToDevice) : visible);
    return true;
}

// Moves the cursor on and sets its item to where the new phase begins in its list, which is the
// end of the previous stage, or 0 in the first.
void GsDrawList::nextPhase(GsDrawCursor& at) const
{
    const StageEnd start = at.stage > 0 ? m_stages[at.stage - 1] : StageEnd();
    at.offset = 0;
    if (at.phase == GsDrawCursor::Lines) {
        at.phase = GsDrawCursor::Texts;
        at.item = start.texts;
    } else if (at.phase == GsDrawCursor::Texts) {
        at.phase = GsDrawCursor::Fills;
        at.item = start.fills;
    } else {
        at.phase = GsDrawCursor::Lines;
        // Read before the stage is raised: the end of this stage's groups is the start of the next
        // one's. With ends of 2 and 5, leaving stage 0 sets the item to 2.
        at.item = m_stages[at.stage].groups;
        ++at.stage;
    }
}

// Here the cursor's item is a group and its offset a run in that group, so a pause can fall inside
// a large group.
bool GsDrawList::drawLines(QPainter& painter, double pixelSize, const QRectF& visible, GsDrawCursor& at,
                           size_t end, const QDeadlineTimer& deadline)
{
    // Chords go in batches of whole runs, the clock looked at after each.
    constexpr size_t kBatch = size_t(1) << 15;
    painter.setBrush(Qt::NoBrush);
    // Line types are drawn in their own dashes, cut in world units, with a solid pen.
    const LineDasher dasher(pixelSize, visible.isNull() ? shownWorld(painter, painter.transform()) : visible);
    for (; at.item < end; ++at.item, at.offset = 0) {
        const Group& g = m_groups[at.item];
        // Going on through the loop header also sets the offset back to 0 for the next group.
        if (g.layer && !g.layer->isVisible())
            continue;
        QPen pen(shown(g.color.rgb() & 0xFFFFFFu), LineStyle::weightPixels(g.weight));
        // A cosmetic pen keeps its width in pixels although the painter's transform scales the
        // world.
        pen.setCosmetic(true);
        painter.setPen(pen);
        while (at.offset < g.runs.size()) {
            m_batch.clear();
            // The size is tested between runs, so a batch may exceed 32768 chords by what its last
            // run adds.
            for (; at.offset < g.runs.size() && m_batch.size() < kBatch; ++at.offset) {
                const Run& r = m_runs[g.runs[at.offset]];
                const std::vector<EntityPart>& parts = r.entity->parts();
                for (uint32_t i = r.first; i < r.end; ++i) {
                    if (outside(parts[i], visible))
                        continue;
                    const ClipChain* clip = r.entity->clipOf(parts[i]);
                    if (!clip) {
                        appendLineWork(dasher, parts[i], r.entity->vertices(), m_batch, pixelSize);
                        continue;
                    }
                    // A clipped block reference shows what lies inside its boundaries.
                    m_chords.clear();
                    // The chords go to a buffer of their own first, since the clip chain reads
                    // them while adding the pieces it keeps to the batch.
                    appendLineWork(dasher, parts[i], r.entity->vertices(), m_chords, pixelSize);
                    for (const QLineF& chord : m_chords)
                        clip->cut(chord, m_batch);
                }
            }
            painter.drawLines(m_batch.data(), static_cast<int>(m_batch.size()));
            // The clock is read after drawing, with the offset already past the drawn runs, so a
            // resumed call repeats none of them.
            if (deadline.hasExpired())
                return false;
        }
    }
    return true;
}

void GsDrawList::appendLineWork(const LineDasher& dasher, const EntityPart& part,
                                const std::vector<PartVertex>& vertices, std::vector<QLineF>& out,
                                double pixelSize)
{
    // Parts with a dash pattern to show are cut into dashes, the rest into plain chords. Both add
    // to out, so the caller clears it, and both use m_points as working room.
    if (dasher.dashes(part))
        dasher.append(part, vertices, out, m_points);
    else
        EntityGeometry::appendChords(part, vertices, out, pixelSize, m_points);
}

bool GsDrawList::drawFills(QPainter& painter, double pixelSize, GsDrawCursor& at, size_t end,
                           const QDeadlineTimer& deadline)
{
    painter.setPen(Qt::NoPen);
    while (at.item < end) {
        // The item is raised before anything else, so a skipped piece and a pause both leave the
        // cursor on the next one.
        const Piece& f = m_fills[at.item++];
        const EntityPart& p = f.entity->parts()[f.part];
        if (f.entity->isErased() || (p.layer && !p.layer->isVisible()))
            continue;
        const ClipChain* clip = f.entity->clipOf(p);
        if (clip) {
            painter.save();
            // The path is in world coordinates, which suits the transform drawSome has set. It
            // narrows the clip already there, and the restore below takes it off again.
            painter.setClipPath(clipPath(*clip, shownWorld(painter, painter.transform())), Qt::IntersectClip);
        }
        // A mask is the canvas itself, whatever colour its entity is given.
        painter.setBrush(p.mask ? QColor::fromRgb(m_background) : shown(colorOf(f.entity, p.rgb)));
        if (p.kind == EntityPart::Polyline) {
            if (fills(f.entity)) {
                m_outlines.clear();
                EntityGeometry::appendWidthOutlines(p, f.entity->vertices(), f.entity->widths(), m_outlines,
                                                    pixelSize);
                for (const QPolygonF& outline : m_outlines)
                    painter.drawPolygon(outline);
            } else {
                drawBorder(painter, f.entity, p, pixelSize);
            }
        } else if (p.kind == EntityPart::Fill && p.areaLoops > 0) {
            painter.drawPath(areaPath(f.entity, f.part, pixelSize));
        } else {
            m_points.clear();
            EntityGeometry::appendPoints(p, f.entity->vertices(), m_points, pixelSize);
            painter.drawPolygon(m_points.data(), static_cast<int>(m_points.size()));
        }
        if (clip)
            painter.restore();
        // The clock is read at most once in 1024 pieces.
        if ((at.item & 0x3FF) == 0 && deadline.hasExpired())
            return false;
    }
    return true;
}

// A wide polyline where its drawing does not fill: the border of its width, with a pen of its colour.
void GsDrawList::drawBorder(QPainter& painter, const OdDbEntity* entity, const EntityPart& p,
                            double pixelSize)
{
    const OdDbDatabase* db = entity->database();
    // The pen takes its colour from the brush, which drawFills must have set to the piece's colour
    // before this call.
    QPen pen(painter.brush().color(), LineStyle::weightPixels(db && db->lineWeightDisplay() ? p.weight : 0));
    pen.setCosmetic(true);
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(EntityGeometry::widthBorder(p, entity->vertices(), entity->widths(), pixelSize));
    painter.restore();
}

// A fill with further loops: all its loops as one path, filled even-odd, so that islands are holes and
// islands in them filled again.
QPainterPath GsDrawList::areaPath(const OdDbEntity* entity, uint32_t part, double pixelSize)
{
    const std::vector<EntityPart>& parts = entity->parts();
    QPainterPath area;
    area.setFillRule(Qt::OddEvenFill);
    // The sum is made in size_t so that a large loop count cannot wrap round, and is then held to
    // the last part.
    const size_t last = std::min<size_t>(part + size_t(parts[part].areaLoops), parts.size() - 1);
    for (size_t i = part; i <= last; ++i) {
        m_points.clear();
        EntityGeometry::appendPoints(parts[i], entity->vertices(), m_points, pixelSize);
        area.addPolygon(QPolygonF(QVector<QPointF>(m_points.begin(), m_points.end())));
        area.closeSubpath();
    }
    return area;
}

// Goes over the stage's texts twice: first those too small to read, as boxes, then the readable
// ones, as glyphs. In this phase the cursor's offset tells which pass is on, 0 for the boxes and 1
// for the glyphs.
bool GsDrawList::drawTexts(QPainter& painter, const QTransform& worldToDevice, const QRectF& visible,
                           GsDrawCursor& at, size_t end, const QDeadlineTimer& deadline)
{
    // Fonts need the GUI application; a program drawing without one gets the lines and fills only.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return true;
    const double scale = std::sqrt(std::fabs(worldToDevice.determinant()));
    if (at.offset == 0) {
        if (m_textCache.leastHeight() * scale < kReadablePixels &&
            !drawSmallTexts(painter, worldToDevice, visible, at, end, deadline))
            return false;
        at.offset = 1;
        // The second pass covers the same texts, so the item goes back to the start of the stage.
        at.item = at.stage > 0 ? m_stages[at.stage - 1].texts : 0;
    }
    // The comparison is negated so that a height or scale that is not a number also counts as
    // unreadable. If not even the tallest text can be read, the whole pass is jumped.
    if (!(m_textCache.greatestHeight() * scale >= kReadablePixels))
        at.item = std::max(at.item, end);
    while (at.item < end) {
        const size_t i = at.item++;
        if (!(m_textCache.height(i) * scale >= kReadablePixels))
            continue;
        if (!textInView(i, visible))
            continue;
        const Piece& t = m_texts[i];
        const EntityPart& p = t.entity->parts()[t.part];
        const ClipChain* clip = t.entity->clipOf(p);
        if (clip) {
            painter.save();
            // The painter keeps its own transform here, so the clip path, made in world
            // coordinates, is mapped first; the visible world is found through both transforms
            // together.
            painter.setClipPath(
                worldToDevice.map(clipPath(*clip, shownWorld(painter, worldToDevice * painter.transform()))),
                Qt::IntersectClip);
        }
        drawText(painter, worldToDevice, t.entity, p, m_textCache.shaped(i, t.entity, p));
        if (clip)
            painter.restore();
        if ((at.item & 0xFF) == 0 && deadline.hasExpired())
            return false;
    }
    return true;
}

// The box of text i when it is shown and reaches into the visible area, else nothing: texts out of view
// cost nothing but this test.
const GsTextCache::Box* GsDrawList::textInView(size_t i, const QRectF& visible)
{
    const Piece& t = m_texts[i];
    const EntityPart& p = t.entity->parts()[t.part];
    // The cheap tests come first, so no box is asked of the cache for a text that is erased or on
    // a hidden layer.
    if (t.entity->isErased() || (p.layer && !p.layer->isVisible()))
        return nullptr;
    const GsTextCache::Box& box = m_textCache.box(i, t.entity, p);
    if (box.blank() || (!visible.isNull() && !box.reach().intersects(visible)))
        return nullptr;
    return &box;
}

// At a scale where characters cannot be read, shaping and drawing them would cost much and show a smudge:
// the box (or baseline) shows where each text is, in its colour, drawn as the line work of its stage is,
// batched by colour.
bool GsDrawList::drawSmallTexts(QPainter& painter, const QTransform& worldToDevice, const QRectF& visible,
                                GsDrawCursor& at, size_t end, const QDeadlineTimer& deadline)
{
    const double scale = std::sqrt(std::fabs(worldToDevice.determinant()));
    // The colours and the room of their vectors are kept from pass to pass; only the lines go.
    for (auto& colour : m_textBoxes)
        colour.second.clear();
    size_t last = 0; // the colour of the text before, which the next one mostly shares
    const auto linesOf = [this, &last](uint32_t rgb) -> std::vector<QLineF>& {
        if (last < m_textBoxes.size() && m_textBoxes[last].first == rgb)
            return m_textBoxes[last].second;
        // When no colour matches, last ends at the old size, which is the index the new entry
        // gets: with two colours known, the third goes to index 2. Adding one may move the
        // vectors, so a reference from an earlier call must not be kept.
        for (last = 0; last < m_textBoxes.size(); ++last)
            if (m_textBoxes[last].first == rgb)
                return m_textBoxes[last].second;
        m_textBoxes.emplace_back(rgb, std::vector<QLineF>());
        return m_textBoxes.back().second;
    };
    bool done = true;
    while (at.item < end) {
        const size_t i = at.item++;
        const double pixels = m_textCache.height(i) * scale;
        // Heights of zero or not a number fail this test as well, so such texts get no box.
        if (!(pixels > 0.0 && pixels < kReadablePixels))
            continue;
        const GsTextCache::Box* shown = textInView(i, visible);
        if (!shown)
            continue;
        const GsTextCache::Box& box = *shown;
        const Piece& t = m_texts[i];
        const EntityPart& p = t.entity->parts()[t.part];
        const ClipChain* clip = t.entity->clipOf(p);
        std::vector<QLineF>& lines = linesOf(colorOf(t.entity, p.rgb));
        // A clipped reference's texts are cut to it as its lines are.
        std::vector<QLineF>& out = clip ? m_chords : lines;
        if (clip)
            m_chords.clear();
        const QPointF up = box.up() * double(box.top - box.bottom);
        const QPointF start = box.origin() + box.up() * double(box.bottom);
        // A box less than a pixel high would be two lines on top of each other, so a single
        // baseline stands for it. At 0.5 pixels to the text height and a span of 1.2 the box is
        // 0.6 pixels high and becomes a line.
        if (pixels * (box.top - box.bottom) < 1.0) {
            out.emplace_back(box.origin(), box.origin() + box.along());
        } else {
            out.emplace_back(start, start + box.along());
            out.emplace_back(start + box.along(), start + box.along() + up);
            out.emplace_back(start + box.along() + up, start + up);
            out.emplace_back(start + up, start);
        }
        if (clip)
            for (const QLineF& line : m_chords)
                clip->cut(line, lines);
        if ((at.item & 0xFFF) == 0 && deadline.hasExpired()) {
            // Leaving the loop rather than the method lets the lines gathered so far be drawn
            // below; the next call starts by clearing them.
            done = false;
            break;
        }
    }
    painter.save();
    painter.setTransform(worldToDevice);
    painter.setBrush(Qt::NoBrush);
    for (const auto& [rgb, lines] : m_textBoxes) {
        if (lines.empty())
            continue;
        QPen pen(shown(rgb), 0);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    }
    painter.restore();
    return done;
}

// Keeps the last path made, as neighbouring parts often share a chain. It is recognised by the
// chain's address and the area, which would not show a change inside the chain, so drawSome
// forgets it at the start of a pass. The reference holds until the next call with another chain or
// area.
const QPainterPath& GsDrawList::clipPath(const ClipChain& clip, const QRectF& within)
{
    if (m_clipOf != &clip || m_clipWithin != within) {
        m_clipPath = clip.path(within);
        m_clipOf = &clip;
        m_clipWithin = within;
    }
    return m_clipPath;
}

// A text part, drawn from its glyphs where its placement puts them: each piece in its font, from font
// pixels (y down) to text units to the device.
void GsDrawList::drawText(QPainter& painter, const QTransform& worldToDevice, const OdDbEntity* entity,
                          const EntityPart& p, const ShapedText& shaped) const
{
    const TextRuns& runs = entity->runsOf(p.first);
    // Qt applies the left transform first: text units go to the world, then to the device.
    const QTransform toDevice = shaped.toWorld() * worldToDevice;
    const QColor colour = shown(colorOf(entity, p.rgb));
    // A colour of its own shows unless the user set the entity's colour.
    const auto colourOf = [&](int run) {
        // A run index that is negative or past the end falls back to the entity's colour.
        const TextRun* r =
            run >= 0 && static_cast<size_t>(run) < runs.size() ? &runs[static_cast<size_t>(run)] : nullptr;
        return r && r->hasColour && !entity->hasSetColor() ? shown(r->rgb) : colour;
    };
    const QTransform base = painter.transform();
    for (const ShapedText::Piece& piece : shaped.pieces()) {
        painter.setPen(colourOf(piece.run));
        painter.setTransform(piece.toText * toDevice * base);
        for (const QGlyphRun& glyphs : piece.glyphs)
            painter.drawGlyphRun(QPointF(0.0, 0.0), glyphs);
    }
    // The bars and rules are mapped to the device by toDevice below, so the glyph transform must
    // be off the painter by then.
    painter.setTransform(base);
    painter.setPen(colour);
    for (const QLineF& bar : shaped.bars())
        painter.drawLine(toDevice.map(bar));
    for (const TextPlacement::Rule& rule : shaped.rules()) {
        painter.setPen(colourOf(rule.run));
        painter.drawLine(toDevice.map(rule.line));
    }
}

// Marks are drawn with the painter's own transform and positions mapped to it, which keeps a
// point's mark at its size in pixels. They belong to no stage and so lie over all of them.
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
            // The mark's size is turned into world units, so a point just outside the view is
            // still drawn if its mark may reach in: 10 pixels at a scale of 2 widen the area by 5
            // units. The clip chain is asked about the point alone, so a mark is drawn whole or
            // not at all.
            const double reach = scale > 0.0 ? pixels / scale : 0.0;
            if (!area.adjusted(-reach, -reach, reach, reach).contains(at) || (clip && !clip->contains(at)))
                continue;
            painter.setPen(pen);
            mark.draw(painter, worldToDevice.map(at), pixels);
            continue;
        }
        painter.setPen(pen);
        drawEndlessLine(painter, worldToDevice, p, clip, area);
    }
    painter.restore();
}

void GsDrawList::drawEndlessLine(QPainter& painter, const QTransform& worldToDevice, const EntityPart& p,
                                 const ClipChain* clip, const QRectF& area)
{
    QLineF line;
    // The line is first cut to the area, which gives it two ends; one that misses the area is
    // done.
    if (!EntityGeometry::endlessLineWithin(p, area, line))
        return;
    // m_batch and m_chords can be reused because the line work of the pass is finished by now.
    // Dashes are made along the line before clipping, so the boundary cuts the dashes and does not
    // decide where they start.
    m_batch.clear();
    const double scale = std::sqrt(std::fabs(worldToDevice.determinant()));
    const LineDasher dasher(scale > 0.0 ? 1.0 / scale : 0.0, area);
    if (dasher.dashes(p))
        dasher.appendEndless(p, line, m_batch);
    else
        m_batch.push_back(line);
    m_chords.clear();
    for (const QLineF& piece : m_batch) {
        if (clip)
            clip->cut(piece, m_chords);
        else
            m_chords.push_back(piece);
    }
    for (const QLineF& piece : m_chords)
        painter.drawLine(worldToDevice.map(piece));
}

} // namespace caddb
