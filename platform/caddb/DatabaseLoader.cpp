/*
 * Fills an OdDbDatabase from the WQDXF importer: read() opens the drawing, copies its display
 * settings, layers and layouts, then loads model space, while the other layouts' blocks are filled
 * when loadBlock is called for them. In loadBlock the importer calls EntityBuilder::onRecord
 * record by record; add() picks a handler by the record's kind, and the handler appends parts to
 * the current entity. Parts refer by index to vertices, widths, strings and clips that the entity
 * keeps in arrays of its own. Loading and closing both take the database's import lock, and once
 * close() has run a block can no longer be filled.
 */
#include "DatabaseLoader.h"

#include "OdDbArc.h"
#include "OdDbBlockReference.h"
#include "OdDbCircle.h"
#include "OdDbDimension.h"
#include "OdDbEllipse.h"
#include "OdDbHatch.h"
#include "OdDbLeader.h"
#include "OdDbLine.h"
#include "OdDbMText.h"
#include "OdDbPoint.h"
#include "OdDbPolyline.h"
#include "OdDbSolid.h"
#include "OdDbSpline.h"
#include "OdDbText.h"

#include "EntityGeometry.h"
#include "HatchIslands.h"
#include "TextPlacement.h"
#include "WQCADImporter.h"

#include <QHash>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <unordered_map>

Q_LOGGING_CATEGORY(lcCadDb, "contrava.caddb")

namespace caddb {

namespace {

// Swaps the outer bytes, keeps green in place and drops the top byte: 0x123456 becomes 0x563412.
uint32_t bgrToRgb(uint32_t bgr)
{
    return ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}

// Null gives a null string; otherwise the text is read up to its terminating zero.
QString fromWq(const WQChar* s)
{
    return s ? QString::fromUtf16(s) : QString();
}

// NaN fails as infinities do, so one bad ordinate rejects the whole point.
bool finite2(double x, double y)
{
    return std::isfinite(x) && std::isfinite(y);
}

// The runs of an MTEXT line as the importer reports them.
TextRuns runsOf(const WQDXFTextRun* in, int32_t count)
{
    TextRuns runs;
    // A null array yields no runs whatever the count says.
    for (int32_t i = 0; in && i < count; ++i) {
        TextRun run;
        run.start = in[i].start;
        run.length = in[i].length;
        // A scale that is zero, negative or not finite falls back to 1, so a run cannot vanish or
        // turn over.
        run.scale = std::isfinite(in[i].scale) && in[i].scale > 0.0f ? in[i].scale : 1.0f;
        run.rgb = bgrToRgb(in[i].color);
        run.hasColour = in[i].hasColor != 0;
        run.stack = in[i].stack;
        run.format = in[i].format;
        // An unusable width factor or slant leaves the default that TextRun starts with.
        if (std::isfinite(in[i].widthFactor) && in[i].widthFactor > 0.0f)
            run.width = in[i].widthFactor;
        if (std::isfinite(in[i].oblique))
            run.oblique = in[i].oblique;
        runs.push_back(run);
    }
    return runs;
}

// Has the importer break the MTEXT lines of the enumerations in its scope, and set them at their tab stops,
// as the viewer draws them, where it has a font to measure them with.
class ViewerTextMeasure
{
public:
    ViewerTextMeasure()
    {
        // Without fonts no callback is registered, and m_measure stays unset; measure() is then
        // not called through this object.
        if (!TextPlacement::measuresFonts())
            return;
        // The measurer is set before the callback is registered, because measure() uses it.
        m_measure = TextPlacement::measurer();
        WQDXFSetTextMeasure(&ViewerTextMeasure::measure, this);
    }
    // The importer was given this object's address, so the callback has to go before the object
    // does.
    ~ViewerTextMeasure() { WQDXFSetTextMeasure(nullptr, nullptr); }
    // A copy's destructor would take away the registration that the first object still needs.
    ViewerTextMeasure(const ViewerTextMeasure&) = delete;
    ViewerTextMeasure& operator=(const ViewerTextMeasure&) = delete;

private:
    // A static function so that it can serve as the importer's callback; self brings back the
    // object. The text goes by its length rather than by a terminating zero, and the result is the
    // advance of the whole line as the viewer lays it out.
    static double measure(const WQChar* text, int32_t length, const WQDXFTextRun* runs, int32_t runCount,
                          const WQChar* /*fontName*/, void* self)
    {
        const QString s = QString::fromUtf16(text, length);
        return TextPlacement::layout(s, runsOf(runs, runCount),
                                     static_cast<ViewerTextMeasure*>(self)->m_measure)
            .advance;
    }

    TextPlacement::RunMeasure m_measure;
};

using Factory = OdDbEntity* (*)();
// Gives each entity class a plain function pointer for the table below. The caller owns the new
// object.
template <class T> OdDbEntity* make()
{
    return new T;
}

// The entity class of a layout's DXF entity.
OdDbEntity* newEntityOf(const char* type)
{
    static const std::unordered_map<std::string, Factory> classes = {
        {"LINE", &make<OdDbLine>},
        {"ARC", &make<OdDbArc>},
        {"CIRCLE", &make<OdDbCircle>},
        {"LWPOLYLINE", &make<OdDbPolyline>},
        {"POLYLINE", &make<OdDbPolyline>},
        {"SPLINE", &make<OdDbSpline>},
        {"HELIX", &make<OdDbSpline>},
        {"ELLIPSE", &make<OdDbEllipse>},
        {"TEXT", &make<OdDbText>},
        {"MTEXT", &make<OdDbMText>},
        {"HATCH", &make<OdDbHatch>},
        {"INSERT", &make<OdDbBlockReference>},
        {"ACAD_TABLE", &make<OdDbBlockReference>},
        {"DIMENSION", &make<OdDbDimension>},
        {"ARC_DIMENSION", &make<OdDbDimension>},
        {"LARGE_RADIAL_DIMENSION", &make<OdDbDimension>},
        {"LEADER", &make<OdDbLeader>},
        {"MULTILEADER", &make<OdDbLeader>},
        {"MLEADER", &make<OdDbLeader>},
        {"POINT", &make<OdDbPoint>},
        {"SOLID", &make<OdDbSolid>},
        {"TRACE", &make<OdDbSolid>},
        {"3DFACE", &make<OdDbSolid>},
    };
    auto it = classes.find(type);
    // A record names its layout's entity in as many characters as topSourceType holds: a longer name
    // (LARGE_RADIAL_DIMENSION) arrives cut to that length.
    constexpr size_t kNameLength = sizeof(WQDXFRecord::topSourceType) - 1;
    // Tried only for a name that fills the whole field. A table name shorter than that cannot
    // match, as compare() then sets the whole of it against a longer text.
    if (it == classes.end() && std::strlen(type) == kNameLength)
        it = std::find_if(classes.begin(), classes.end(),
                          [type](const auto& c) { return c.first.compare(0, kNameLength, type) == 0; });
    // An unlisted type becomes a plain OdDbEntity, so that its parts are still kept.
    return it != classes.end() ? it->second() : new OdDbEntity;
}

} // namespace

// Collects the records of one enumeration into entities.
class EntityBuilder
{
public:
    // The database, the layer table and the entity list are borrowed and have to outlive the
    // builder; entities are appended to the list.
    EntityBuilder(OdDbDatabase* db, OdDbLayerTable* layers, std::vector<OdDbEntityPtr>& out)
        : m_db(db), m_layers(layers), m_out(out)
    {
    }

    // The importer's callback: a nonzero result stops the enumeration. The record is added before
    // progress is asked, so a stopped read leaves entities behind, which loadBlock clears.
    static int32_t onRecord(WQDXFRecord* r, void* self)
    {
        auto* builder = static_cast<EntityBuilder*>(self);
        builder->add(*r);
        return builder->m_progress && !builder->tell(r->entityIndex) ? 1 : 0;
    }

    // Reports the entities read so far as percent from..to of the whole read; false to stop.
    void setProgress(const DatabaseLoader::Progress* progress, int32_t entities, int from, int to)
    {
        // An empty function counts as no progress at all, so onRecord need only test the pointer.
        m_progress = progress && *progress ? progress : nullptr;
        // At least 1, since tell() divides by it.
        m_entities = std::max(entities, 1);
        m_from = from;
        m_to = to;
    }

    void add(const WQDXFRecord& r);
    // Where the line types' patterns of the records go (the database's).
    void setPatterns(std::deque<LinePattern>* patterns) { m_patterns = patterns; }

    OdDbLayerTableRecord* layerOf(const WQChar* name);
    static OdDbLayerTableRecord* newLayer(OdDbDatabase* db, OdDbLayerTable* table, const QString& name);

private:
    using Handler = void (EntityBuilder::*)(const WQDXFRecord&, EntityPart&);
    void start(const WQDXFRecord& r);
    void line(const WQDXFRecord& r, EntityPart& p);
    void quad(const WQDXFRecord& r, EntityPart& p);
    void circle(const WQDXFRecord& r, EntityPart& p);
    void arc(const WQDXFRecord& r, EntityPart& p);
    void polyline(const WQDXFRecord& r, EntityPart& p);
    // The segments without width of a polyline with widths, as polylines of their own; drops the widths
    // when no segment has one.
    void addThinSegments(EntityPart& wide);
    void wipeout(const WQDXFRecord& r, EntityPart& p);
    void text(const WQDXFRecord& r, EntityPart& p);
    void hatch(const WQDXFRecord& r, EntityPart& p);
    void fillArea(size_t from, int style);
    // A point, XLINE or RAY.
    void mark(const WQDXFRecord& r, EntityPart& p);
    bool addVertices(const WQDXFVertex* v, size_t n, EntityPart& p);
    uint16_t clipOf(const WQDXFRecord* clip);
    // The pattern of the record's dashes, kept once however many pieces are drawn in it; null: solid.
    const LinePattern* patternOf(const WQDXFRecord& r);
    bool tell(int32_t entityIndex);

    OdDbDatabase* m_db;
    OdDbLayerTable* m_layers;
    std::vector<OdDbEntityPtr>& m_out;
    // Owned by the last element of m_out; the handlers write into it.
    OdDbEntity* m_current = nullptr;
    // The entity index m_current was started for; a record with another index starts the next
    // entity.
    int32_t m_index = -1;
    // Keyed by the address of the name, not its text, so it holds only while the importer keeps
    // its strings in place. A builder serves a single enumeration, and the cache goes with it.
    std::unordered_map<const WQChar*, OdDbLayerTableRecord*> m_layerByPointer;
    QHash<QString, OdDbLayerTableRecord*> m_layerByName;
    const DatabaseLoader::Progress* m_progress = nullptr;
    int32_t m_entities = 1;
    int m_from = 0;
    int m_to = 100;
    // The percent last reported; -1 matches none, so the first one is passed on.
    int m_told = -1;
    // A deque because parts keep pointers to its patterns, and push_back on a deque does not move
    // the elements already there.
    std::deque<LinePattern>* m_patterns = nullptr;
    std::map<std::pair<std::vector<double>, bool>, const LinePattern*> m_patternIndex;
    const LinePattern* m_lastPattern = nullptr;
};

// Scales the entity's index into m_from..m_to. With 50 to 100 and 200 entities, index 50 gives 50
// + 50 * 50 / 200 = 62. The product is taken in 64 bits so that a large index does not overflow.
// The callback is asked only when the percent changes; in between the answer is to go on.
bool EntityBuilder::tell(int32_t entityIndex)
{
    const int percent = m_from + static_cast<int>(static_cast<int64_t>(m_to - m_from) *
                                                  std::max(entityIndex, 0) / m_entities);
    if (percent == m_told)
        return true;
    m_told = percent;
    // An index beyond the counted entities would pass the end of the range, so the report is
    // capped there.
    return (*m_progress)(std::min(percent, m_to));
}

// The table takes ownership; the returned pointer is borrowed and stays good as the table grows,
// since the table holds pointers to its records.
OdDbLayerTableRecord* EntityBuilder::newLayer(OdDbDatabase* db, OdDbLayerTable* table, const QString& name)
{
    auto* rec = new OdDbLayerTableRecord;
    rec->m_database = db;
    rec->m_name = OdString(name.toStdWString());
    table->m_records.emplace_back(rec);
    return rec;
}

// Looks the layer up by address, then by name, and creates it when both fail. Both maps are filled
// on the way, so the next record with the same string stops at the first lookup.
OdDbLayerTableRecord* EntityBuilder::layerOf(const WQChar* name)
{
    // The importer hands the same string for every record of a layer.
    const auto hit = m_layerByPointer.find(name);
    if (hit != m_layerByPointer.end())
        return hit->second;
    const QString n = fromWq(name);
    // The name index is built at the first miss from the layers already in the table, among them
    // those read() listed.
    if (m_layerByName.isEmpty())
        for (const OdDbLayerTableRecordPtr& l : m_layers->m_records)
            m_layerByName.insert(QString::fromStdWString(l->getName().str()), l.get());
    OdDbLayerTableRecord* rec = m_layerByName.value(n);
    // A layer that only a record names joins the database's table, without a colour or state from
    // the importer.
    if (!rec) {
        rec = newLayer(m_db, m_layers, n);
        m_layerByName.insert(n, rec);
    }
    m_layerByPointer.emplace(name, rec);
    return rec;
}

void EntityBuilder::start(const WQDXFRecord& r)
{
    // One byte longer than the field and zeroed, so that a name filling the field is still
    // terminated.
    char type[sizeof r.topSourceType + 1] = {};
    std::memcpy(type, r.topSourceType, sizeof r.topSourceType);
    // Without a top-level type the record's own type decides the class; copying one byte less than
    // the buffer keeps its final zero.
    if (!type[0] && r.sourceType)
        std::strncpy(type, r.sourceType, sizeof type - 1);
    m_current = newEntityOf(type);
    m_current->m_database = m_db;
    // The colour of the record that starts the entity stands for the entity; each part also keeps
    // that of its own record.
    m_current->m_ownRgb = bgrToRgb(r.color);
    // From here the list owns the entity, which stays in it even if no handler adds a part.
    m_out.emplace_back(m_current);
    m_index = r.entityIndex;
}

// Routes one record: finds its handler, starts a new entity if the index has changed, fills what
// all parts have in common and lets the handler finish the part and store it. A handler that
// returns early stores nothing.
void EntityBuilder::add(const WQDXFRecord& r)
{
    static const std::unordered_map<int, Handler> handlers = {
        {WQ_KIND_LINE, &EntityBuilder::line},         {WQ_KIND_QUAD, &EntityBuilder::quad},
        {WQ_KIND_CIRCLE, &EntityBuilder::circle},     {WQ_KIND_ARC, &EntityBuilder::arc},
        {WQ_KIND_POLYLINE, &EntityBuilder::polyline}, {WQ_KIND_CURVE, &EntityBuilder::polyline},
        {WQ_KIND_PATH, &EntityBuilder::polyline},     {WQ_KIND_MERGED_PATH, &EntityBuilder::polyline},
        {WQ_KIND_TEXT, &EntityBuilder::text},         {WQ_KIND_MTEXT, &EntityBuilder::text},
        {WQ_KIND_HATCH, &EntityBuilder::hatch},       {WQ_KIND_FILL, &EntityBuilder::hatch},
        {WQ_KIND_POINT, &EntityBuilder::mark},        {WQ_KIND_XLINE, &EntityBuilder::mark},
        {WQ_KIND_RAY, &EntityBuilder::mark},
    };
    const auto h = handlers.find(r.kind);
    // Tested before start(), so a record of an unlisted kind does not open an empty entity.
    if (h == handlers.end())
        return;
    // Only the previous index is compared: the records of one entity have to arrive next to each
    // other to end up in one object.
    if (!m_current || r.entityIndex != m_index)
        start(r);
    EntityPart p;
    p.rgb = bgrToRgb(r.color);
    p.layer = layerOf(r.layerName);
    p.lineType = r.lineType;
    // Kept in hundredths to fit a byte: 0.25 becomes 25, a negative width 0, and anything from
    // 2.55 up 255.
    p.weight = static_cast<uint8_t>(std::clamp(std::lround(r.lineWidth * 100.0f), 0L, 255L));
    // The chain is stored in m_current, so this has to follow start().
    p.clip = clipOf(r.clip);
    p.pattern = patternOf(r);
    (this->*(h->second))(r, p);
}

// Compares with the last pattern first, then looks in the index, and only then adds a pattern to
// the database's list. The returned pointer refers into that list.
const LinePattern* EntityBuilder::patternOf(const WQDXFRecord& r)
{
    // Without a list to keep patterns in, everything is solid.
    if (!m_patterns || !r.dashes || r.dashCount <= 0)
        return nullptr;
    // A fitted curve's arcs carry the pattern on; a polyline starts it anew at each vertex.
    const bool throughVertices = r.kind == WQ_KIND_CURVE;
    const size_t n = static_cast<size_t>(r.dashCount);
    // Neighbouring records mostly share their line type.
    if (m_lastPattern && m_lastPattern->throughVertices == throughVertices &&
        m_lastPattern->dashes.size() == n &&
        std::equal(r.dashes, r.dashes + n, m_lastPattern->dashes.begin()))
        return m_lastPattern;
    LinePattern pattern;
    pattern.throughVertices = throughVertices;
    bool gaps = false;
    for (size_t i = 0; i < n; ++i) {
        // A value that is not finite becomes 0, which also keeps NaN out of the map's key, where
        // it would break the ordering.
        const double d = std::isfinite(r.dashes[i]) ? r.dashes[i] : 0.0;
        pattern.dashes.push_back(d);
        // Gaps are negative, so the length of one repeat sums absolute values: 5, -2 gives 7.
        pattern.length += std::fabs(d);
        gaps = gaps || d < 0.0;
    }
    // Without a gap the line is drawn solid.
    if (!gaps || !std::isfinite(pattern.length))
        return nullptr;
    // The key copies the dashes before the pattern is moved into the list.
    auto key = std::make_pair(pattern.dashes, throughVertices);
    auto it = m_patternIndex.find(key);
    if (it == m_patternIndex.end()) {
        m_patterns->push_back(std::move(pattern));
        it = m_patternIndex.emplace(std::move(key), &m_patterns->back()).first;
    }
    m_lastPattern = it->second;
    return m_lastPattern;
}

// Returns the chain's place in the entity's m_clips counted from 1; 0 means not clipped. The first
// chain of an entity therefore gets 1.
uint16_t EntityBuilder::clipOf(const WQDXFRecord* clip)
{
    if (!clip)
        return 0;
    ClipChain chain;
    // Each boundary record links to the next through its own clip, so the loop gathers the whole
    // nesting.
    for (const WQDXFRecord* b = clip; b; b = b->clip) {
        QPolygonF outline;
        // Points that are not finite are dropped; an outline left with fewer than three cuts
        // nothing away.
        for (int i = 0; b->boundary && i < b->count; ++i)
            if (finite2(b->boundary[i].x, b->boundary[i].y))
                outline.append(QPointF(b->boundary[i].x, b->boundary[i].y));
        chain.addBoundary(outline, (b->textFlags & WQ_CLIP_INVERTED) != 0);
    }
    // The records of one reference share its chain.
    std::vector<ClipChain>& clips = m_current->m_clips;
    // Only the last chain is compared, which is enough for consecutive records of one reference;
    // the size is then that chain's number.
    if (!clips.empty() && clips.back() == chain)
        return static_cast<uint16_t>(clips.size());
    // Numbers end at 65535. Past that a part goes unclipped instead of getting a number that has
    // wrapped round to another chain.
    if (clips.size() >= UINT16_MAX)
        return 0;
    clips.push_back(std::move(chain));
    return static_cast<uint16_t>(clips.size());
}

// Appends the vertices to the entity and sets the part's first and count. Vertices that are not
// finite are skipped, so count can be below n; false means none was kept and the part should not
// be stored.
bool EntityBuilder::addVertices(const WQDXFVertex* v, size_t n, EntityPart& p)
{
    if (!v || n == 0)
        return false;
    std::vector<PartVertex>& out = m_current->m_vertices;
    // An index rather than a pointer, because the vector moves its elements as it grows.
    p.first = static_cast<uint32_t>(out.size());
    for (size_t i = 0; i < n; ++i) {
        if (!finite2(v[i].x, v[i].y))
            continue;
        out.push_back({v[i].x, v[i].y, v[i].hasBulge && std::isfinite(v[i].bulge) ? v[i].bulge : 0.0});
    }
    p.count = static_cast<uint32_t>(out.size()) - p.first;
    return p.count > 0;
}

// A line whose start has a bulge is an arc segment, so it is stored as a polyline of two vertices;
// a straight one keeps its end points in a[0..3].
void EntityBuilder::line(const WQDXFRecord& r, EntityPart& p)
{
    if (!r.point0 || !r.point1)
        return;
    if (r.point0->hasBulge && r.point0->bulge != 0.0) {
        const WQDXFVertex two[2] = {*r.point0, *r.point1};
        p.kind = EntityPart::Polyline;
        if (addVertices(two, 2, p))
            m_current->m_parts.push_back(p);
        return;
    }
    p.kind = EntityPart::Line;
    const double a[4] = {r.point0->x, r.point0->y, r.point1->x, r.point1->y};
    std::copy(a, a + 4, p.a);
    m_current->m_parts.push_back(p);
}

void EntityBuilder::quad(const WQDXFRecord& r, EntityPart& p)
{
    const WQDXFVertex* c[4] = {r.point0, r.point1, r.point2, r.point3};
    // Zeroed, so the corners carry no bulge and the sides are straight.
    WQDXFVertex v[4] = {};
    for (int i = 0; i < 4; ++i) {
        // A missing corner drops the whole quad.
        if (!c[i])
            return;
        v[i].x = c[i]->x;
        v[i].y = c[i]->y;
    }
    p.kind = EntityPart::Polyline;
    p.closed = true;
    if (!addVertices(v, 4, p))
        return;
    m_current->m_parts.push_back(p);
    // A SOLID or TRACE is an area; its outline stays, so that one too thin to fill is still seen.
    if (r.filled && m_db->fillMode()) {
        // The fill refers to the same vertices as the outline; m_parts holds copies, so changing p
        // leaves the stored outline alone.
        p.kind = EntityPart::Fill;
        m_current->m_parts.push_back(p);
    }
}

// The parameters are centre x, centre y and radius.
void EntityBuilder::circle(const WQDXFRecord& r, EntityPart& p)
{
    if (!r.point0)
        return;
    p.kind = EntityPart::Circle;
    p.a[0] = r.point0->x;
    p.a[1] = r.point0->y;
    p.a[2] = r.radius;
    m_current->m_parts.push_back(p);
}

// Parameters are the centre, the radius, the angle and the sweep. The angle is that of point1 seen
// from the centre, in radians: for a centre at (0, 0) and point1 at (0, 2) it is pi / 2.
void EntityBuilder::arc(const WQDXFRecord& r, EntityPart& p)
{
    if (!r.point0 || !r.point1)
        return;
    p.kind = EntityPart::Arc;
    p.a[0] = r.point0->x;
    p.a[1] = r.point0->y;
    p.a[2] = r.radius;
    p.a[3] = std::atan2(r.point1->y - r.point0->y, r.point1->x - r.point0->x);
    p.a[4] = r.sweep;
    m_current->m_parts.push_back(p);
}

void EntityBuilder::polyline(const WQDXFRecord& r, EntityPart& p)
{
    // A filled record of this kind is a wipeout and not line work.
    if (r.kind == WQ_KIND_POLYLINE && r.filled) {
        wipeout(r, p);
        return;
    }
    p.kind = EntityPart::Polyline;
    p.closed = r.closed != 0;
    if (!addVertices(r.vertices, r.count, p))
        return;
    // Widths only where every vertex was kept, so that they pair with the vertices.
    if (r.kind == WQ_KIND_POLYLINE && r.widths && p.count == r.count) {
        std::vector<float>& w = m_current->m_widths;
        // Stored one higher than the index, so that 0 can mean no widths: with 6 values already
        // present the part gets 7 and its own values start at index 6.
        p.widths = static_cast<uint32_t>(w.size()) + 1u;
        // Two values a vertex, the start and end width of the segment that leaves it.
        for (uint32_t i = 0; i < 2u * r.count; ++i)
            w.push_back(std::isfinite(r.widths[i]) ? static_cast<float>(r.widths[i]) : 0.0f);
        // A drawing that does not fill shows the wide segments as their outlines: the others are drawn as
        // line work of their own.
        if (!m_db->fillMode())
            addThinSegments(p);
    }
    // Stored after the thin runs; if addThinSegments found no width, it is an ordinary polyline by
    // now.
    m_current->m_parts.push_back(p);
}

// Looks for the first wide segment, then walks the segments once and copies each unbroken run of
// thin ones as an open polyline. The wide part itself stays whole and is stored by the caller. It
// is the caller's local and not an element of m_parts, so appending parts here does not invalidate
// it.
void EntityBuilder::addThinSegments(EntityPart& wide)
{
    const std::vector<float>& w = m_current->m_widths;
    const uint32_t n = wide.count;
    // A closed polyline also has the segment from its last vertex back to the first.
    const uint32_t segments = wide.closed ? n : n - 1;
    // True when segment k has neither a start nor an end width; the 1 undoes the offset kept in
    // widths.
    const auto thin = [&](uint32_t k) {
        const size_t at = wide.widths - 1u + 2u * k;
        return !(std::fabs(w[at]) > 0.0f) && !(std::fabs(w[at + 1]) > 0.0f);
    };
    // The value segments stands for none found. A single open vertex has no segments and ends up
    // in the same case.
    uint32_t firstWide = segments;
    for (uint32_t k = 0; k < segments && firstWide == segments; ++k)
        firstWide = thin(k) ? firstWide : k;
    if (firstWide == segments) {
        wide.widths = 0; // no segment has a width
        return;
    }
    // A closed polyline's segments are taken from the one after a wide one, so that a run may pass its end.
    std::vector<PartVertex>& vertices = m_current->m_vertices;
    // For a closed polyline of 4 vertices with only segment 1 wide, offset is 2: segments 2, 3 and
    // 0 form one run, copied as vertices 2, 3, 0, 1. Starting at segment 0 would split that run in
    // two.
    const uint32_t offset = wide.closed ? firstWide + 1 : 0;
    for (uint32_t j = 0; j < segments;) {
        if (!thin((offset + j) % segments)) {
            ++j;
            continue;
        }
        const uint32_t start = j;
        while (j < segments && thin((offset + j) % segments))
            ++j;
        EntityPart part = wide;
        part.widths = 0;
        part.closed = false;
        part.first = static_cast<uint32_t>(vertices.size());
        // A run of k segments has k + 1 vertices.
        part.count = j - start + 1;
        for (uint32_t v = start; v <= j; ++v) {
            // Copied by value first, since the push_back below may move the vector it comes from.
            PartVertex copy = vertices[wide.first + (offset + v) % n];
            // The last vertex of an open run starts no segment, so the bulge it had for the next
            // one is cleared.
            if (v == j)
                copy.bulge = 0.0;
            vertices.push_back(copy);
        }
        m_current->m_parts.push_back(part);
    }
}

// Stores the area as a fill marked as a mask and, if frames are shown, the same vertices again as
// a closed polyline.
void EntityBuilder::wipeout(const WQDXFRecord& r, EntityPart& p)
{
    // Its area, in the drawing's order, hides what was drawn before it; its frame follows when the drawing
    // shows wipeouts' frames.
    p.kind = EntityPart::Fill;
    p.closed = true;
    p.mask = true;
    if (!addVertices(r.vertices, r.count, p))
        return;
    m_current->m_parts.push_back(p);
    if (!m_db->wipeoutFrame())
        return;
    p.kind = EntityPart::Polyline;
    p.mask = false;
    m_current->m_parts.push_back(p);
}

// Parameters are position, height, angle and the length to spread over, which is set only for the
// alignments below. The text itself goes into the entity's m_strings, and first is its index
// there.
void EntityBuilder::text(const WQDXFRecord& r, EntityPart& p)
{
    if (!r.point0)
        return;
    p.kind = EntityPart::Text;
    p.a[0] = r.point0->x;
    p.a[1] = r.point0->y;
    p.a[2] = r.height;
    p.a[3] = r.rotation;
    p.hAlign = static_cast<uint8_t>(r.hAlign);
    p.vAlign = static_cast<uint8_t>(r.vAlign);
    // For a text, count holds the flags and not a number of vertices.
    p.count = r.textFlags;
    if (std::isfinite(r.widthFactor) && r.widthFactor > 0.0f)
        p.widthFactor = r.widthFactor;
    // A Fit or Aligned text runs from its point along the direction to its second point.
    if (r.point1 && (r.hAlign == 3 || r.hAlign == 5) && finite2(r.point1->x, r.point1->y)) {
        const double dx = r.point1->x - r.point0->x, dy = r.point1->y - r.point0->y;
        p.a[4] = std::hypot(dx, dy);
        // If both points coincide there is no direction, and the record's rotation stays. From (0,
        // 0) to (3, 4) the length is 5 and the angle about 0.927.
        if (p.a[4] > 0.0)
            p.a[3] = std::atan2(dy, dx);
    }
    // A justified MTEXT line keeps its direction and is spread to its end.
    if (r.point1 && (r.textFlags & WQ_TEXT_JUSTIFIED) && r.hAlign == 0 && finite2(r.point1->x, r.point1->y))
        p.a[4] = std::hypot(r.point1->x - r.point0->x, r.point1->y - r.point0->y);
    p.first = static_cast<uint32_t>(m_current->m_strings.size());
    m_current->m_strings.push_back(fromWq(r.text));
    if (r.runs && r.runCount > 0) {
        // Runs share the index of their string. If the third text is the first with runs, the list
        // grows to three with two empty ones before it; later texts without runs leave it shorter
        // than m_strings, so a reader has to check the index.
        m_current->m_runs.resize(m_current->m_strings.size());
        m_current->m_runs.back() = runsOf(r.runs, r.runCount);
    }
    m_current->m_parts.push_back(p);
}

// The loops of a solid hatch (its parts from 'from' on) as one area, as the hatch style fills them: the loops
// the style leaves out become boundary loops that are not drawn, after those that make the area.
void EntityBuilder::fillArea(size_t from, int style)
{
    std::vector<EntityPart>& parts = m_current->m_parts;
    // A single loop has nothing to be joined with.
    if (parts.size() - from < 2)
        return;
    // The normal style fills every loop even-odd; the others need to know how the loops nest.
    std::vector<bool> filled(parts.size() - from, true);
    if (style == WQ_HATCH_OUTER || style == WQ_HATCH_IGNORE) {
        std::vector<QPolygonF> loops;
        // One outline for each part, in the same order, because filled[i] speaks for parts[from +
        // i].
        for (size_t i = from; i < parts.size(); ++i) {
            std::vector<QPointF> points;
            EntityGeometry::appendPoints(parts[i], m_current->m_vertices, points);
            loops.emplace_back(QVector<QPointF>(points.begin(), points.end()));
        }
        filled = HatchIslands::filledLoops(loops, style);
    }
    std::vector<EntityPart> area, left;
    for (size_t i = from; i < parts.size(); ++i)
        (filled[i - from] ? area : left).push_back(parts[i]);
    // If the style fills no loop, the parts stay as they were.
    if (area.empty())
        return;
    // The first part tells how many parts right after it belong to the same area, so they have to
    // stay together. Of five loops with three filled, the first gets 2, its two partners follow,
    // and the two left out come last.
    area.front().areaLoops = static_cast<uint32_t>(area.size() - 1);
    for (EntityPart& part : left)
        part.kind = EntityPart::Loop;
    parts.resize(from);
    parts.insert(parts.end(), area.begin(), area.end());
    parts.insert(parts.end(), left.begin(), left.end());
}

void EntityBuilder::hatch(const WQDXFRecord& r, EntityPart& p)
{
    const bool solid = r.kind == WQ_KIND_FILL;
    // The hatch may come from inside a block reference, where the current entity is not an
    // OdDbHatch; then only the parts are made. The counts add up because one entity can have
    // several records.
    if (OdDbHatch* h = OdDbHatch::cast(m_current)) {
        h->m_loops += r.count;
        h->m_lines += r.kind == WQ_KIND_HATCH ? r.patternCount : 0;
        h->m_seeds += r.seedCount;
        h->m_solid = solid;
    }
    // Marks where this record's loops start, so that fillArea leaves earlier parts of the entity
    // alone.
    const size_t loopsFrom = m_current->m_parts.size();
    for (int i = 0; r.loops && i < r.count; ++i) {
        const WQDXFVertex* loop = r.loops[i];
        // The first vertex of a loop carries the number of its vertices.
        if (!loop || loop[0].loopCount <= 0)
            continue;
        // A drawing that does not fill shows a solid hatch as its loops.
        EntityPart part = p;
        // A pattern hatch keeps its loops as boundaries only; its visible lines follow below as
        // one Pattern part.
        part.kind = !solid ? EntityPart::Loop : m_db->fillMode() ? EntityPart::Fill : EntityPart::Polyline;
        part.closed = true;
        if (addVertices(loop, static_cast<size_t>(loop[0].loopCount), part))
            m_current->m_parts.push_back(part);
    }
    // Only now are the loops Fill parts that can be joined into an area.
    if (solid && m_db->fillMode())
        fillArea(loopsFrom, r.hatchStyle);
    if (r.kind != WQ_KIND_HATCH || !r.patternStarts || !r.patternEnds || r.patternCount <= 0)
        return;
    std::vector<PartVertex>& out = m_current->m_vertices;
    p.kind = EntityPart::Pattern;
    p.first = static_cast<uint32_t>(out.size());
    for (int32_t i = 0; i < r.patternCount; ++i) {
        const WQDXFPoint& a = r.patternStarts[i];
        const WQDXFPoint& b = r.patternEnds[i];
        // Both ends are dropped together, as the vertices are read in pairs: three lines, one with
        // a bad end, give a count of 4.
        if (!finite2(a.x, a.y) || !finite2(b.x, b.y))
            continue;
        out.push_back({a.x, a.y, 0.0});
        out.push_back({b.x, b.y, 0.0});
    }
    p.count = static_cast<uint32_t>(out.size()) - p.first;
    if (p.count > 0)
        m_current->m_parts.push_back(p);
}

// A point keeps its position; an XLINE or RAY adds a unit direction in a[2] and a[3], so a second
// point 3 right and 4 up gives 0.6 and 0.8.
void EntityBuilder::mark(const WQDXFRecord& r, EntityPart& p)
{
    if (!r.point0 || !finite2(r.point0->x, r.point0->y))
        return;
    p.a[0] = r.point0->x;
    p.a[1] = r.point0->y;
    if (r.kind == WQ_KIND_POINT) {
        p.kind = EntityPart::Point;
    } else {
        if (!r.point1)
            return;
        const double dx = r.point1->x - r.point0->x, dy = r.point1->y - r.point0->y;
        const double length = std::hypot(dx, dy);
        // Written as a negated comparison so that NaN is refused too; a zero length has no
        // direction to divide out.
        if (!(length > 0.0) || !std::isfinite(length))
            return;
        p.kind = r.kind == WQ_KIND_XLINE ? EntityPart::XLine : EntityPart::Ray;
        p.a[2] = dx / length;
        p.a[3] = dy / length;
    }
    m_current->m_parts.push_back(p);
}

namespace {

// Collects the layouts with their order numbers; read() sorts them afterwards.
struct LayoutList
{
    std::vector<std::pair<int32_t, QString>> layouts;
    static int32_t onLayout(const WQChar* name, int32_t order, void* self)
    {
        static_cast<LayoutList*>(self)->layouts.emplace_back(order, fromWq(name));
        return 0;
    }
};

// Adds one layer to the table with its colour and state. The pair behind user lives in read() for
// the length of the enumeration.
int32_t onLayer(WQDXFRecord* r, void* user)
{
    auto* db = static_cast<std::pair<OdDbDatabase*, OdDbLayerTable*>*>(user);
    OdDbLayerTableRecord* rec = EntityBuilder::newLayer(db->first, db->second, fromWq(r->layerName));
    DatabaseLoader::setLayerState(rec, bgrToRgb(r->color), r->layerState);
    return 0;
}

// The importer's open tells its progress without a context: the read under way on this thread.
constexpr int kOpenShare = 50; // percent of a read that the importer's open stands for
// Set only while WQDXFOpen runs; being per thread, it keeps opens on different threads from
// reporting to each other.
thread_local const DatabaseLoader::Progress* t_openProgress = nullptr;

// Maps the open's 0..100 to the first half of the read, so 80 is reported as 40; nonzero asks the
// importer to stop.
int32_t onOpenProgress(int32_t percent)
{
    const DatabaseLoader::Progress* progress = t_openProgress;
    const int share = static_cast<int>(std::clamp(percent, 0, 100) * kOpenShare / 100);
    return progress && !(*progress)(share) ? 1 : 0;
}

// Joins what failed with the importer's reason, or gives the first alone when there is no reason.
std::string lastError(const char* what)
{
    const char* e = WQDXFLastError();
    return std::string(what) + (e && *e ? std::string(": ") + e : std::string());
}

} // namespace

void DatabaseLoader::setLayerState(OdDbLayerTableRecord* layer, uint32_t rgb, int state)
{
    layer->m_color = OdCmColor::fromRgb(rgb);
    layer->m_off.store((state & WQ_LAYER_OFF) != 0);
    layer->m_frozen.store((state & WQ_LAYER_FROZEN) != 0);
}

// Throws eUserBreak when progress stopped the open and eCantOpenFile for other failures of the
// open, the lists or the model space. The display settings have to be read before loadBlock,
// because the builder asks fillMode() and wipeoutFrame() while it makes parts.
OdDbDatabasePtr DatabaseLoader::read(const QString& fileName, const Progress& progress)
{
    OdDbDatabasePtr db(new OdDbDatabase);
    db->m_fileName = fileName;
    // Undone below if the open fails, otherwise by close().
    WQInitTeigha();
    WQDXFSetImportHatch(1);
    bool stopped = false;
    // Remembers that the caller asked to stop, since the open then fails like any other and only
    // this flag tells the two apart.
    const Progress watch = [&](int percent) { return !(stopped = !progress(percent)); };
    t_openProgress = progress ? &watch : nullptr;
    db->m_handle =
        WQDXFOpen(reinterpret_cast<const WQChar*>(fileName.utf16()), progress ? &onOpenProgress : nullptr);
    // The pointer refers to a local, so it must not outlast the open.
    t_openProgress = nullptr;
    if (db->m_handle <= 0) {
        // Zero is what loadBlock and close() take as not open.
        db->m_handle = 0;
        WQUnInitTeigha();
        if (stopped)
            throw OdError(eUserBreak, fileName.toStdString());
        // The caller names the file; the reason is the importer's.
        const char* reason = WQDXFLastError();
        throw OdError(eCantOpenFile, reason ? reason : "");
    }
    if (const char* warning = WQDXFLastWarning(); warning && *warning)
        db->m_readWarnings.append(QString::fromUtf8(warning));
    db->m_lineWeightDisplay = WQDXFLineWeightDisplay(db->m_handle) == 1;
    db->m_fillMode = WQDXFFillMode(db->m_handle) != 0;
    db->m_wipeoutFrame = WQDXFWipeoutFrame(db->m_handle) != 0;
    if (WQDXFPointDisplay(db->m_handle, &db->m_pointMode, &db->m_pointSize) != WQ_OK) {
        db->m_pointMode = 0;
        db->m_pointSize = 0.0;
    }
    LayoutList list;
    if (WQDXFEnumLayouts(db->m_handle, &LayoutList::onLayout, &list) < 0)
        throw OdError(eCantOpenFile, lastError("layouts"));
    // Stable, so layouts with the same number keep the order in which the importer gave them.
    std::stable_sort(list.layouts.begin(), list.layouts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    // The layers come before any block, so that records find them with their colour and state
    // instead of creating bare ones.
    db->m_layers = OdDbLayerTablePtr(new OdDbLayerTable);
    db->m_layers->m_database = db.get();
    std::pair<OdDbDatabase*, OdDbLayerTable*> layerUser(db.get(), db->m_layers.get());
    WQDXFRecord buffer;
    if (WQDXFLayer(db->m_handle, &buffer, &onLayer, &layerUser) < 0)
        throw OdError(eCantOpenFile, lastError("layers"));

    for (const auto& l : list.layouts) {
        const bool model = l.second.compare(QLatin1String("Model"), Qt::CaseInsensitive) == 0;
        // Model space is kept at the front, so looking there is enough to skip a second one.
        if (model && !db->m_layouts.empty() && db->m_layouts.front()->modelType())
            continue;
        OdDbBlockTableRecordPtr block(new OdDbBlockTableRecord);
        block->m_database = db.get();
        block->m_layoutName = l.second;
        // Paper space blocks share this name; loadBlock tells them apart by m_layoutName.
        block->m_name = OdString(model ? L"*Model_Space" : L"*Paper_Space");
        OdDbLayoutPtr layout(new OdDbLayout);
        layout->m_database = db.get();
        layout->m_name = OdString(l.second.toStdWString());
        // Only model space gets 0; the others start at 1 and so sort after it.
        layout->m_order = model ? 0 : std::max(1, l.first);
        layout->m_block = block->objectId();
        if (model) {
            // Layouts and blocks are inserted at the same place, so that an index means the same
            // layout in both.
            db->m_layouts.insert(db->m_layouts.begin(), layout);
            db->m_blocks.insert(db->m_blocks.begin(), block);
        } else {
            db->m_layouts.push_back(layout);
            db->m_blocks.push_back(block);
        }
    }
    if (db->m_layouts.empty() || !db->m_layouts.front()->modelType())
        throw OdError(eCantOpenFile, "the drawing has no model space");
    // Model space now: the file was read for it, and its errors belong to the open.
    loadBlock(db->m_blocks.front().get(), progress ? &progress : nullptr, true);

    db->m_viewports = OdDbViewportTablePtr(new OdDbViewportTable);
    db->m_viewports->m_database = db.get();
    // The saved view looks at the model space's extents; a drawing with nothing to see has none.
    OdGeExtents3d ext;
    if (db->m_blocks.front()->getGeomExtents(ext) == eOk) {
        OdDbViewportTableRecordPtr active(new OdDbViewportTableRecord);
        active->m_database = db.get();
        active->m_centre =
            OdGePoint2d((ext.minPoint().x + ext.maxPoint().x) / 2, (ext.minPoint().y + ext.maxPoint().y) / 2);
        // Keeps the view from having no size: a single horizontal line has height 0 and gets 1e-9.
        active->m_width = std::max(ext.maxPoint().x - ext.minPoint().x, 1e-9);
        active->m_height = std::max(ext.maxPoint().y - ext.minPoint().y, 1e-9);
        db->m_viewports->m_records.push_back(active);
    }
    return db;
}

void DatabaseLoader::loadBlock(const OdDbBlockTableRecord* block)
{
    loadBlock(block, nullptr);
}

// Outside the open a drawing refused as too large is logged as read in part and does not throw.
void DatabaseLoader::loadBlock(const OdDbBlockTableRecord* block, const Progress* progress)
{
    loadBlock(block, progress, false);
}

void DatabaseLoader::loadBlock(const OdDbBlockTableRecord* block, const Progress* progress, bool opening)
{
    // A read stopped by its progress, or refused during the open, throws out of here and leaves the block
    // unread.
    std::call_once(block->m_loaded, [block, progress, opening] {
        OdDbDatabase* db = block->database();
        // Held through the whole enumeration, including the progress callbacks. A callback must
        // not load another block of this database or close it, as the mutex cannot be taken twice
        // by one thread.
        std::lock_guard<std::mutex> lock(db->m_importLock);
        // Returning normally uses up the once flag, so a block first asked for after close() stays
        // empty.
        if (db->m_handle <= 0)
            return;
        const WQChar* layout = reinterpret_cast<const WQChar*>(block->m_layoutName.utf16());
        EntityBuilder builder(db, db->m_layers.get(), block->m_entities);
        builder.setPatterns(&db->m_linePatterns);
        if (progress)
            builder.setProgress(progress, WQDXFEntityCount(db->m_handle, layout), kOpenShare, 100);
        WQDXFRecord buffer;
        WQInitProtocolExtensions();
        WQDXFSetImportHatch(1);
        // Has to live until the enumeration is over, as the importer measures through it.
        const ViewerTextMeasure measure;
        // In draw order: the views draw a fill over what comes before it and under what comes after.
        const int32_t n = WQDXFEnum(db->m_handle, WQ_ENUM_DRAW_ORDER, &buffer, &EntityBuilder::onRecord,
                                    &builder, layout, 0, nullptr);
        // Comes before the throws below, so that the matching call above is undone on those paths
        // too.
        WQUnInitProtocolExtensions();
        if (n == WQ_ERR_CANCELLED && progress) {
            // The block can be loaded again after the throw, and a new read appends to this list;
            // leftovers would show up twice.
            block->m_entities.clear();
            throw OdError(eUserBreak, db->getFilename().toStdString());
        }
        // A drawing refused as too large to expand is not shown at all, rather than a part of it.
        if (n == WQ_ERR_LIMIT && opening) {
            block->m_entities.clear();
            throw OdError(eCantOpenFile, lastError("the model space cannot be read"));
        }
        // Other failures keep the entities read so far and are only logged.
        if (n < 0)
            qCWarning(lcCadDb) << "Layout" << block->m_layoutName << "of" << db->getFilename()
                               << "was read only in part:" << WQDXFLastError();
        const char* warning = WQDXFLastWarning();
        if (n >= 0 && warning && *warning) {
            qCWarning(lcCadDb).noquote() << db->getFilename() << block->m_layoutName << ":" << warning;
            if (opening)
                db->m_readWarnings.append(QString::fromUtf8(warning));
        }
        if (progress && *progress)
            (*progress)(100);
    });
}

// Waits for a load under way, then ends the session. With the handle at 0 a second call does
// nothing, so the importer is not shut down twice for one read.
void DatabaseLoader::close(OdDbDatabase* database)
{
    std::lock_guard<std::mutex> lock(database->m_importLock);
    if (database->m_handle > 0) {
        WQDXFClose(database->m_handle);
        WQUnInitTeigha();
    }
    database->m_handle = 0;
}

} // namespace caddb
