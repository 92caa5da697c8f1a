/*
 * Turns the group code and value pairs of a DXF drawing into the entities, tables and settings of
 * one DxfDocument. Pairs are gathered until the next 0 pair arrives; then the finished object goes
 * to a reader chosen by the current section and its type. Entities keep their numbers as slices of
 * two shared arrays, so a reader appends to the ends of those arrays and the order of its values
 * is a contract with whoever reads them. A piece read by another reader is merged in three steps:
 * placed, given room, then copied. The closing step must come last, because layouts, draw order,
 * clips, text columns and names are linked there from data of the whole drawing.
 */
#include "DxfReader.h"
#include "CadMath.h"

#include "CurveFlattener.h"
#include "DxfTextCodec.h"
#include "FontFace.h"
#include "HatchPatternFiller.h"
#include "HugePages.h"
#include "LineTypeClassifier.h"
#include "RunOnThreads.h"
#include "SplineInterpolator.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>

namespace wqcad {

namespace {

// Texts longer than this are cut (a runaway MTEXT).
constexpr size_t kMaxTextBytes = size_t(1) << 20;
// More vertices than any real leader, multiline or image boundary has.
constexpr size_t kMaxLeaderVertices = 1000000;
// Bounds both the colours kept for a multiline style and the elements of a multiline entity, and
// with them the size of a vertex record in readMLine: at most 4 + 16 = 20 numbers.
constexpr int kMaxMLineElements = 16;
constexpr size_t kMaxShapeFiles = 256;     // style tables list a few; a damaged one may repeat without end
constexpr size_t kHatchesPerThread = 256;  // fewer hatches are filled on one thread
constexpr size_t kEntitiesPerStep = 16384; // a thread's share of the layouts' owner look-ups at a time

// Returns the first character that is neither space nor tab and sets end to one past the last such
// character. Nothing is copied, so both pointers are valid only while s is unchanged. An empty or
// all-blank string gives two equal pointers, which callers see as an empty range.
const char* trimmedBegin(const std::string& s, const char** end)
{
    const char* b = s.data();
    const char* e = b + s.size();
    while (b < e && (*b == ' ' || *b == '\t'))
        ++b;
    while (e > b && (e[-1] == ' ' || e[-1] == '\t'))
        --e;
    *end = e;
    return b;
}

// Maps the type text of a 0 pair to the kind that selects its reader. Switching on the first
// character leaves a few comparisons per name. The match is case-sensitive and wants the whole
// name. Several names may share a kind when one reader serves them; the exact name stays available
// through the entity's typeName.
EntityType entityType(const std::string& t)
{
    switch (t.empty() ? 0 : t[0]) {
    case '3':
        if (t == "3DFACE")
            return EntityType::Face3d;
        if (t == "3DLINE")
            return EntityType::Line;
        break;
    case 'A':
        if (t == "ARC")
            return EntityType::Arc;
        if (t == "ATTRIB")
            return EntityType::Attrib;
        if (t == "ATTDEF")
            return EntityType::AttDef;
        if (t == "ACAD_TABLE")
            return EntityType::Table;
        // Shares the reader of DIMENSION. readDimension tells the two apart again by the interned
        // type name and gives this one type -1.
        if (t == "ARC_DIMENSION")
            return EntityType::Dimension;
        break;
    case 'C':
        if (t == "CIRCLE")
            return EntityType::Circle;
        break;
    case 'D':
        if (t == "DIMENSION")
            return EntityType::Dimension;
        break;
    case 'E':
        if (t == "ELLIPSE")
            return EntityType::Ellipse;
        break;
    case 'H':
        if (t == "HATCH")
            return EntityType::Hatch;
        // Read as a spline: readSpline stops at the helix's own subclass data, so what is kept is
        // the spline part.
        if (t == "HELIX")
            return EntityType::Spline;
        break;
    case 'I':
        if (t == "INSERT")
            return EntityType::Insert;
        if (t == "IMAGE")
            return EntityType::Image;
        break;
    case 'L':
        if (t == "LINE")
            return EntityType::Line;
        if (t == "LWPOLYLINE")
            return EntityType::LwPolyline;
        if (t == "LEADER")
            return EntityType::Leader;
        if (t == "LARGE_RADIAL_DIMENSION")
            return EntityType::Dimension;
        break;
    case 'M':
        if (t == "MTEXT")
            return EntityType::MText;
        if (t == "MULTILEADER" || t == "MLEADER")
            return EntityType::MLeader;
        if (t == "MLINE")
            return EntityType::MLine;
        if (t == "MESH")
            return EntityType::Mesh;
        break;
    case 'P':
        if (t == "POLYLINE")
            return EntityType::Polyline;
        if (t == "POINT")
            return EntityType::Point;
        break;
    case 'R':
        if (t == "RAY")
            return EntityType::Ray;
        break;
    case 'X':
        if (t == "XLINE")
            return EntityType::XLine;
        break;
    case 'S':
        if (t == "SOLID")
            return EntityType::Solid;
        if (t == "SPLINE")
            return EntityType::Spline;
        if (t == "SHAPE")
            return EntityType::Shape;
        break;
    case 'W':
        if (t == "WIPEOUT")
            return EntityType::Wipeout;
        break;
    case 'T':
        if (t == "TEXT")
            return EntityType::Text;
        if (t == "TRACE")
            return EntityType::Trace;
        break;
    case 'V':
        if (t == "VIEWPORT")
            return EntityType::Viewport;
        break;
    }
    // An unknown type is still stored as an entity, with its common values and no numbers of its
    // own (readNothing).
    return EntityType::Other;
}

// Objects of the ENTITIES and BLOCKS sections that are not entities of their own.
bool isStructural(const std::string& t)
{
    // finishObject asks this after it has dealt with vertices, attributes and SEQEND of an open
    // entity, so what is still structural there is dropped: a VERTEX with no open polyline, for
    // example. ATTRIB is not in the list, so an attribute without an open insert becomes an entity
    // of its own.
    return t == "SECTION" || t == "ENDSEC" || t == "BLOCK" || t == "ENDBLK" || t == "SEQEND" ||
           t == "VERTEX" || t == "TABLE" || t == "ENDTAB" || t == "EOF" || t.empty();
}

bool finiteAll(const double* v, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        if (!std::isfinite(v[i]))
            return false;
    }
    return true;
}

// Row-major 3x4 matrix (12 values) reduced to its XY part.
Affine2d matrixFromValues(const double* m)
{
    // The six values go column by column: the x column (0, 4), the y column (1, 5), then the shift
    // (3, 7). The z column (2, 6) and the third row (8 to 11) have no part in the plane. A shift
    // by (5, 7) thus arrives as 1, 0, 0, 1, 5, 7.
    return {m[0], m[4], m[1], m[5], m[3], m[7]};
}

// A spline given by fit points only (as converters write them) gets the control points a CAD program makes
// for it; control points that define a curve are kept. Points are x, y, z triples.
void controlFromFitPoints(int flags, int& degree, std::vector<double>& knots, std::vector<double>& weights,
                          std::vector<double>& ctrl, const std::vector<double>& fit, const Vec3* startTangent,
                          const Vec3* endTangent)
{
    // splineUsable judges plane points, so the z of each triple is left out here. Testing k + 2
    // keeps an incomplete last triple from being read past the end.
    std::vector<Vec2> plane;
    for (size_t k = 0; k + 2 < ctrl.size(); k += 3)
        plane.push_back({ctrl[k], ctrl[k + 1]});
    // Six numbers are two fit points, the fewest a curve can be drawn through; with less the
    // spline stays as it came.
    if (CurveFlattener::splineUsable(degree, knots, plane, weights) || fit.size() < 6)
        return; // the control points define the curve whenever they can
    std::vector<Vec3> points, control;
    for (size_t k = 0; k + 2 < fit.size(); k += 3)
        points.push_back({fit[k], fit[k + 1], fit[k + 2]});
    std::vector<double> u;
    // The results go into local vectors, so a failed interpolation leaves degree, knots, weights
    // and control points untouched. Bit 1 of the flags marks a closed spline.
    if (!SplineInterpolator::interpolate(points, startTangent, endTangent, (flags & 1) != 0, u, control))
        return;
    // The interpolated curve is a cubic without weights. The old weights have to go with the old
    // control points, since they were counted against those and would no longer match in number.
    degree = 3;
    knots = std::move(u);
    weights.clear();
    ctrl.clear();
    for (const Vec3& p : control)
        ctrl.insert(ctrl.end(), {p.x, p.y, p.z});
}

// A spline edge of a hatch boundary, flattened: its control points, or the curve through its fit points when
// they are all it has.
void splineEdge(int degree, const std::vector<double>& knots, const std::vector<Vec2>& ctrl,
                const std::vector<double>& weights, const std::vector<Vec2>& fit, bool closed,
                const Vec3* startTangent, const Vec3* endTangent, std::vector<Vec2>& out)
{
    // Here fit holds points, not triples of numbers, so 2 is the same minimum that
    // controlFromFitPoints writes as 6.
    if (!CurveFlattener::splineUsable(degree, knots, ctrl, weights) && fit.size() >= 2) {
        std::vector<Vec3> points, control;
        for (const Vec2& p : fit)
            points.push_back({p.x, p.y, 0.0});
        std::vector<double> u;
        // When the interpolation fails, control falls through to the last call, which gets the
        // original values together with the fit points.
        if (SplineInterpolator::interpolate(points, startTangent, endTangent, closed, u, control)) {
            std::vector<Vec2> plane;
            for (const Vec3& p : control)
                plane.push_back({p.x, p.y});
            CurveFlattener::spline(3, u, plane, {}, fit, out);
            return;
        }
    }
    CurveFlattener::spline(degree, knots, ctrl, weights, fit, out);
}

// A line type scale as drawn: one that is not a positive finite number leaves the dashes as the table has
// them.
double positiveScale(double scale)
{
    // Zero, negative, infinite and NaN scales all become 1. The upper bound also keeps the value
    // inside the range of the float that readCommon stores it in.
    return std::isfinite(scale) && scale > 0.0 && scale < 1e30 ? scale : 1.0;
}

} // namespace

// Reads a real in up to two attempts, neither of which depends on the process locale. "2.5" is
// taken by the first; "2,5" stops the first at the comma and is read as 2.5 by the second; text
// that starts with no number gives 0. A number outside the range of double gives NaN, so callers
// that care test with isfinite.
double DxfReader::toReal(const std::string& s)
{
    const char* e;
    const char* b = trimmedBegin(s, &e);
    if (b < e && *b == '+')
        ++b;
    double v = 0.0;
    auto r = std::from_chars(b, e, v);
    // The whole text must be used up here. Otherwise "2,5" would be accepted as 2 and the decimal
    // comma below would go unseen.
    if (r.ec == std::errc() && r.ptr == e)
        return v;
    // NaN marks the value as unusable instead of passing off a huge number as 0; positiveScale,
    // readBlock and the hatch loops, among others, reject it later.
    if (r.ec == std::errc::result_out_of_range)
        return std::nan("");
    // Some writers use a decimal comma.
    std::string t(b, e);
    std::replace(t.begin(), t.end(), ',', '.');
    r = std::from_chars(t.data(), t.data() + t.size(), v);
    // This attempt accepts trailing text, so "12.5mm" gives 12.5; it fails only when not one
    // character could be read.
    if (r.ec == std::errc() && r.ptr != t.data())
        return v;
    return 0.0;
}

// Never fails: unreadable text gives 0 and numbers beyond 32 bits stop at the nearest limit.
// "3000000000" becomes 2147483647 rather than wrapping to a negative number, which matters because
// many of these values are used as counts.
int DxfReader::toInt(const std::string& s)
{
    const char* e;
    const char* b = trimmedBegin(s, &e);
    if (b < e && *b == '+')
        ++b;
    long long v = 0;
    const auto r = std::from_chars(b, e, v);
    if (r.ec == std::errc() && r.ptr == e)
        return static_cast<int>(std::max<long long>(INT32_MIN, std::min<long long>(INT32_MAX, v)));
    // Integers written as reals ("1.0").
    const double d = toReal(s);
    // Also reached by whole numbers too long for 64 bits, which are then clamped as reals. NaN and
    // infinity fail the test and give 0, since converting them to int is undefined.
    if (std::isfinite(d))
        return static_cast<int>(std::max<double>(INT32_MIN, std::min<double>(INT32_MAX, d)));
    return 0;
}

// Handles are hexadecimal: "1F" gives 31. Text that is unreadable or exceeds 64 bits gives 0, and
// 0 means "no handle" wherever handles are looked up in this reader.
uint64_t DxfReader::toHandle(const std::string& s)
{
    const char* e;
    const char* b = trimmedBegin(s, &e);
    uint64_t v = 0;
    const auto r = std::from_chars(b, e, v, 16);
    return r.ec == std::errc() ? v : 0;
}

DxfReader::DxfReader(DxfDocument& doc) : doc_(doc)
{
    doc_.intern("0"); // layer "0" is always name 0
    // The buffer must not start empty, since processCodeValuePair grows it by doubling. It does
    // not shrink between objects; count_ tells how many of its pairs belong to the current one.
    pairs_.resize(64);
}

// Sets aside capacity without changing any size. The huge page advice is given for the addresses
// reserved here, so it must follow the reserve calls, and it covers an array only until that
// outgrows its capacity and moves. The same spare capacity is what freshBytes later finds to
// populate.
void DxfReader::reserve(size_t objects, size_t pairs)
{
    doc_.entities.reserve(objects);
    doc_.reals.reserve(pairs);
    doc_.ints.reserve(objects);
    doc_.topLevel.reserve(objects);
    adviseHugePages(doc_.entities.data(), doc_.entities.capacity() * sizeof(Entity));
    adviseHugePages(doc_.reals.data(), doc_.reals.capacity() * sizeof(double));
    adviseHugePages(doc_.ints.data(), doc_.ints.capacity() * sizeof(int32_t));
}

// Takes the pairs in file order. An object is handled only when the next 0 pair shows that it is
// complete, so the last object of a drawing or piece waits for finish or endPiece. Pairs that come
// before the first 0 pair belong to no object and are dropped when count_ goes back to 0.
void DxfReader::processCodeValuePair(unsigned int groupCode, const std::string& groupValue)
{
    if (roomPending_)
        makeRoom(1); // what follows the placed pieces goes after them
    const int code = static_cast<int>(groupCode);
    if (code == 0) {
        // The finished object has to be read before type_ and count_ are overwritten, as its
        // reader works on them and on pairs_.
        if (haveObject_)
            finishObject();
        const char* e;
        const char* b = trimmedBegin(groupValue, &e);
        type_.assign(b, e);
        haveObject_ = true;
        // Only the count is reset. The strings in pairs_ keep their memory, so the following
        // objects can mostly be stored without new allocations.
        count_ = 0;
        return;
    }
    if (count_ == pairs_.size())
        pairs_.resize(pairs_.size() * 2);
    // The reference is taken after the possible resize, which may move the pairs.
    Pair& p = pairs_[count_++];
    p.code = code;
    p.value = groupValue;
}

// Sends the collected object to its reader. The order of the tests matters: section changes first,
// then sections without entities, which return from the switch, then the parts that belong to an
// open polyline or insert, and last entities of their own. Objects in BLOCKS and ENTITIES, and
// those outside any section, reach the lower half.
void DxfReader::finishObject()
{
    const std::string& t = type_;
    if (t == "SECTION") {
        std::string name;
        for (size_t i = 0; i < count_; ++i) {
            // The first 2 pair names the section and is compared as it stands, without trimming,
            // which is also how the piece scanner takes it.
            if (code(i) == 2) {
                name = value(i);
                break;
            }
        }
        section_ = name == "HEADER"     ? Section::Header
                   : name == "TABLES"   ? Section::Tables
                   : name == "BLOCKS"   ? Section::Blocks
                   : name == "ENTITIES" ? Section::Entities
                   : name == "OBJECTS"  ? Section::Objects
                                        : Section::Other;
        // Header variables follow the section's name without a 0 pair between them, so they are
        // all pairs of this SECTION object and can be read at once.
        if (section_ == Section::Header)
            readHeader();
        return;
    }
    if (t == "ENDSEC") {
        // Leaving the section also leaves any block still open, so later entities cannot be added
        // to it.
        section_ = Section::None;
        block_ = -1;
        return;
    }
    switch (section_) {
    case Section::Header:
    case Section::Other:
        // Entities in the header or in an unrecognised section are counted but not read; the count
        // is all that remains of them.
        if (entityType(t) != EntityType::Other)
            ++doc_.strayEntities;
        return;
    case Section::Tables:
        if (t == "LAYER")
            readLayer();
        else if (t == "LTYPE")
            readLineType();
        else if (t == "STYLE")
            readStyle();
        else if (t == "BLOCK_RECORD")
            readBlockRecord();
        else if (t == "DIMSTYLE")
            readDimStyle();
        return;
    case Section::Objects:
        if (t == "LAYOUT")
            readLayout();
        else if (t == "DICTIONARY" || t == "ACDBDICTIONARYWDFLT")
            readDictionary();
        else if (t == "SPATIAL_FILTER")
            readSpatialFilter();
        else if (t == "XRECORD")
            readXRecord();
        else if (t == "SORTENTSTABLE")
            readSortTable();
        else if (t == "WIPEOUTVARIABLES")
            readWipeoutVariables();
        else if (t == "MLINESTYLE")
            readMLineStyle();
        return;
    case Section::Blocks:
        if (t == "BLOCK") {
            readBlock();
            return;
        }
        if (t == "ENDBLK") {
            // From here until the next BLOCK, entities of this section have no definition to go
            // to; placeEntity then lists them nowhere.
            block_ = -1;
            openPolyline_ = openInsert_ = -1;
            return;
        }
        break;
    // Objects outside any section are treated like those of ENTITIES, so a drawing that lacks the
    // section marks still yields its entities.
    case Section::Entities:
    case Section::None:
        break;
    }

    // A vertex is no entity of its own: it lengthens the slices of the polyline read before it.
    // That works because the polyline is the latest entity and its slices end where the arrays
    // end. It stays open until SEQEND, ENDBLK or another entity.
    if (t == "VERTEX" && openPolyline_ >= 0) {
        Entity& pl = doc_.entities[static_cast<size_t>(openPolyline_)];
        int flags = 0;
        // x, y, z, bulge, start and end width: the polyline's default widths unless the vertex gives its own.
        double v[kPolylineVertexReals] = {0, 0, 0, 0, 0, 0};
        // The widths were stored by readPolyline behind the elevation, at offsets 1 and 2.
        // Changing the order there breaks these two lines.
        if (pl.realCount >= kPolylineReals) {
            v[4] = doc_.reals[pl.real0 + 1];
            v[5] = doc_.reals[pl.real0 + 2];
        }
        int face[4] = {0, 0, 0, 0};
        for (size_t i = 0; i < count_; ++i) {
            switch (code(i)) {
            case 10:
                v[0] = toReal(value(i));
                break;
            case 20:
                v[1] = toReal(value(i));
                break;
            case 30:
                v[2] = toReal(value(i));
                break;
            case 42:
                v[3] = toReal(value(i));
                break;
            case 40:
                v[4] = toReal(value(i));
                break;
            case 41:
                v[5] = toReal(value(i));
                break;
            case 70:
                flags = toInt(value(i));
                break;
            case 71:
                face[0] = toInt(value(i));
                break;
            case 72:
                face[1] = toInt(value(i));
                break;
            case 73:
                face[2] = toInt(value(i));
                break;
            case 74:
                face[3] = toInt(value(i));
                break;
            default:
                break;
            }
        }
        if (flags & 16)
            return; // spline frame control point: not part of the drawn curve
        // Bit 128 without bit 64 marks a face of a mesh: it has four vertex numbers and no
        // position, so it goes to the ints. With 70 = 192 both bits are set and the vertex is an
        // ordinary position.
        if ((flags & 128) && !(flags & 64)) {
            // Appending is right only while the polyline's slice ends the array; otherwise the
            // numbers would land behind another entity's values while the polyline's count claimed
            // them. In that case the face is left out.
            if (pl.int0 + pl.intCount == doc_.ints.size()) {
                doc_.ints.insert(doc_.ints.end(), face, face + 4);
                pl.intCount += 4;
            }
            return;
        }
        // The same rule as for faces: the slice must be the last one in the array to be lengthened
        // in place.
        if (pl.real0 + pl.realCount == doc_.reals.size()) {
            doc_.reals.insert(doc_.reals.end(), v, v + kPolylineVertexReals);
            pl.realCount += kPolylineVertexReals;
        }
        return;
    }
    // The attribute becomes an entity but skips placeEntity, so it is in neither the top-level
    // list nor a block's list and is reached through its insert alone. The insert stays open for
    // the next attribute.
    if (t == "ATTRIB" && openInsert_ >= 0) {
        const int index = readEntity(t);
        if (index >= 0) {
            Entity& ins = doc_.entities[static_cast<size_t>(openInsert_)];
            // Slots 2 and 3 of an insert's ints are the index of its first attribute and their
            // number. The pointer is taken after readEntity, which appends to the same array and
            // may move it.
            int32_t* a = &doc_.ints[ins.int0 + 2];
            if (a[1] == 0)
                a[0] = index;
            // Attributes are counted only while their indexes run on without a gap. With first
            // index 11: 11 + 0 matches and the count becomes 1, then 12 matches 11 + 1 and it
            // becomes 2; an attribute at 14 would not match 13 and is not counted.
            if (a[0] + a[1] == index)
                ++a[1];
        }
        return;
    }
    if (t == "SEQEND") {
        openPolyline_ = openInsert_ = -1;
        return;
    }
    if (isStructural(t))
        return;
    // Any other entity ends the open polyline or insert. This must come before readEntity, which
    // opens the new one when the entity is itself a polyline or an insert.
    openPolyline_ = openInsert_ = -1;
    const int index = readEntity(t);
    if (index < 0)
        return;
    placeEntity(index);
}

// Files an entity under its owner by section: in BLOCKS under the current definition, otherwise at
// the top level. Lists hold indexes into the document's entities. An entity in BLOCKS but outside
// a definition stays stored yet is listed nowhere.
void DxfReader::placeEntity(int index)
{
    if (section_ == Section::Blocks) {
        if (block_ >= 0)
            doc_.blocks[static_cast<size_t>(block_)].entities.push_back(static_cast<uint32_t>(index));
        return;
    }
    doc_.topLevel.push_back(static_cast<uint32_t>(index));
}

void DxfReader::readHeader()
{
    // Header dimension variables and the DIMSTYLE group codes they correspond to.
    static const std::pair<const char*, int> kDimVars[] = {
        {"$DIMSCALE", 40}, {"$DIMASZ", 41},   {"$DIMEXO", 42},   {"$DIMEXE", 44},  {"$DIMDLE", 46},
        {"$DIMTXT", 140},  {"$DIMTSZ", 142},  {"$DIMLFAC", 144}, {"$DIMGAP", 147}, {"$DIMDEC", 271},
        {"$DIMADEC", 179}, {"$DIMDSEP", 278}, {"$DIMZIN", 78},   {"$DIMTIH", 73},  {"$DIMTOH", 74},
        {"$DIMSAH", 173},  {"$DIMCLRD", 176}, {"$DIMCLRE", 177}, {"$DIMCLRT", 178}};
    // Dimension variables are put aside until the whole header is read, because the defaults they
    // are laid over depend on $MEASUREMENT, which may come after them.
    std::vector<std::pair<int, double>> dimVars;
    std::string dimPost;
    bool haveDimPost = false;
    std::string var;
    for (size_t i = 0; i < count_; ++i) {
        // A 9 pair names the variable that the pairs after it belong to, until the next 9.
        if (code(i) == 9) {
            var = value(i);
            continue;
        }
        if (var == "$ACADVER" && code(i) == 1)
            doc_.version = value(i);
        else if (var == "$DWGCODEPAGE" && code(i) == 3)
            doc_.codePage = value(i);
        else if (var == "$MEASUREMENT" && code(i) == 70)
            doc_.metric = toInt(value(i)) == 1;
        else if (var == "$LWDISPLAY" && code(i) == 290)
            doc_.lineWeightDisplay = toInt(value(i)) != 0;
        else if (var == "$FILLMODE" && code(i) == 70)
            doc_.fillMode = toInt(value(i)) != 0;
        else if (var == "$PDMODE" && code(i) == 70)
            doc_.pointMode = toInt(value(i));
        else if (var == "$PDSIZE" && code(i) == 40)
            doc_.pointSize = toReal(value(i));
        else if (var == "$LTSCALE" && code(i) == 40)
            doc_.lineTypeScale = positiveScale(toReal(value(i)));
        if (var == "$DIMPOST" && code(i) == 1) {
            dimPost = value(i);
            haveDimPost = true;
        }
        // The short prefix test spares the other variables the walk through the table. $DIMPOST
        // passes it but is not in the table, since its value is text.
        if (var.compare(0, 4, "$DIM") == 0) {
            for (const auto& v : kDimVars) {
                if (var == v.first)
                    dimVars.emplace_back(v.second, toReal(value(i)));
            }
        }
    }
    // The order is fixed: defaults for the drawing's unit system first, then the header's own
    // values over them.
    doc_.dimDefaults = doc_.metric ? DimStyleDef::metricDefaults() : DimStyleDef();
    for (const auto& v : dimVars)
        doc_.dimDefaults.set(v.first, v.second);
    // The flag, rather than a test for empty text, lets a header that gives an empty $DIMPOST
    // replace the default text too.
    if (haveDimPost)
        doc_.dimDefaults.post = dimPost;
}

// Relies on the header having been read, since the base values depend on doc_.metric. In a style,
// codes 5 to 7 are taken as arrow names and 342 to 344 as arrow handles; both end in setArrow.
// Code 70 is skipped, and any other code goes to the numeric variables.
void DxfReader::readDimStyle()
{
    // A style lists only the variables it sets apart from the defaults; the header's values are those of the
    // current style and its overrides, which other styles do not share.
    DimStyleDef d = doc_.metric ? DimStyleDef::metricDefaults() : DimStyleDef();
    std::string name;
    for (size_t i = 0; i < count_; ++i) {
        const int c = code(i);
        if (c == 2)
            name = value(i);
        else if (c == 3)
            d.post = value(i);
        else if (c == 341)
            d.leaderArrow = toHandle(value(i));
        else if (c >= 342 && c <= 344)
            d.setArrow(c, toHandle(value(i)));
        else if (c >= 5 && c <= 7)
            d.setArrow(c, value(i));
        else if (c != 70)
            d.set(c, toReal(value(i)));
    }
    const std::string key = DxfDocument::upper(name);
    // Names are compared in upper case and the first definition holds; a nameless or repeated
    // style is dropped. The other named tables follow the same rule.
    if (name.empty() || doc_.dimStyleIndex.count(key))
        return;
    doc_.dimStyleIndex.emplace(key, static_cast<int>(doc_.dimStyles.size()));
    doc_.dimStyles.push_back(std::move(d));
}

void DxfReader::readLayer()
{
    LayerDef layer;
    bool named = false;
    int lineType = -1;
    for (size_t i = 0; i < count_; ++i) {
        switch (code(i)) {
        case 2:
            layer.name = value(i);
            named = true;
            break;
        case 5:
            layer.handle = toHandle(value(i));
            break;
        case 62: {
            // A negative colour number means that the layer is switched off: -3 gives off with
            // colour 3.
            const int c = toInt(value(i));
            layer.off = c < 0;
            layer.aci = std::abs(c);
            break;
        }
        case 420:
            layer.trueColor = toInt(value(i)) & 0xFFFFFF;
            break;
        case 6:
            // Stored as the number of a name, not of a table entry, so it does not matter whether
            // the line type has been read yet; finish resolves names to line types for the whole
            // drawing.
            lineType = doc_.intern(value(i));
            break;
        case 70:
            layer.frozen = (toInt(value(i)) & 1) != 0;
            break;
        case 370:
            layer.lineWeight = toInt(value(i));
            break;
        default:
            break;
        }
    }
    if (!named)
        return;
    // Colour numbers outside 1 to 255, 0 included, fall back to 7.
    if (layer.aci < 1 || layer.aci > 255)
        layer.aci = 7;
    layer.lineType = lineType;
    const std::string key = DxfDocument::upper(layer.name);
    if (doc_.layerIndex.count(key))
        return;
    doc_.layerIndex.emplace(key, static_cast<int>(doc_.layers.size()));
    doc_.layers.push_back(std::move(layer));
}

// Collects the dash lengths in order, at most 64, and classifies the line type from its name and
// those lengths. Without a name nothing could refer to it, so it is dropped; of equal names the
// first holds.
void DxfReader::readLineType()
{
    LineTypeDef lt;
    for (size_t i = 0; i < count_; ++i) {
        if (code(i) == 2)
            lt.name = value(i);
        else if (code(i) == 49 && lt.elements.size() < 64)
            lt.elements.push_back(toReal(value(i)));
    }
    if (lt.name.empty())
        return;
    const std::string key = DxfDocument::upper(lt.name);
    if (doc_.lineTypeIndex.count(key))
        return;
    lt.code = LineTypeClassifier::classify(lt.name, lt.elements);
    doc_.lineTypeIndex.emplace(key, static_cast<int>(doc_.lineTypes.size()));
    doc_.lineTypes.push_back(std::move(lt));
}

void DxfReader::readStyle()
{
    TextStyleDef st;
    int flags = 0;
    bool acadData = false; // within the extended data of the ACAD application
    for (size_t i = 0; i < count_; ++i) {
        switch (code(i)) {
        case 1001:
            // A 1001 pair starts the extended data of one application, so the flag is set or
            // cleared at each. The face bits in 1071 count only under ACAD, since other
            // applications may use that code for anything.
            acadData = value(i) == "ACAD";
            break;
        case 1071:
            if (acadData)
                st.face |= FontFace::ofFlags(toInt(value(i)));
            break;
        case 50:
            st.oblique = toReal(value(i));
            break;
        case 2:
            st.name = value(i);
            break;
        case 70:
            flags = toInt(value(i));
            break;
        case 3:
            st.font = value(i);
            break;
        case 4:
            st.bigFont = value(i);
            break;
        case 41:
            st.widthFactor = toReal(value(i));
            break;
        default:
            break;
        }
    }
    // An entry that loads a shape file usually has no name: SHAPE entities find their shape by its name
    // in every shape file the table lists.
    if ((flags & 1) != 0 && !st.font.empty()) {
        // A file is known by its name: the folder it had where the drawing was made does not count.
        auto fileName = [](const std::string& path) {
            // Without a folder the search gives npos, and npos + 1 wraps to 0, so the whole text
            // is the name. "C:\fonts\ltypeshp.shx" and "LTYPESHP.SHX" both give "LTYPESHP.SHX".
            return DxfDocument::upper(path.substr(path.find_last_of("/\\") + 1));
        };
        const std::string file = fileName(st.font);
        const bool known = std::any_of(doc_.shapeFiles.begin(), doc_.shapeFiles.end(),
                                       [&](const std::string& f) { return fileName(f) == file; });
        // The list keeps the path as the drawing gives it; just the comparison uses the bare name.
        // Past the limit further files are ignored.
        if (!known && doc_.shapeFiles.size() < kMaxShapeFiles)
            doc_.shapeFiles.push_back(st.font);
        return;
    }
    if (st.name.empty())
        return;
    // A shape font has no faces; the extended data of a TrueType style names its family's.
    if (FontFace::isShapeFont(st.font))
        st.face = 0;
    // Adds the faces that the font file tells to those from the extended data. It comes after the
    // clearing for shape fonts, which would otherwise wipe its result.
    st.face |= FontFace::ofFile(st.font);
    const std::string key = DxfDocument::upper(st.name);
    if (doc_.styleIndex.count(key))
        return;
    doc_.styleIndex.emplace(key, static_cast<int>(doc_.styles.size()));
    doc_.styles.push_back(std::move(st));
}

// Keeps two links by the record's handle: its name, which resolveLayouts uses to find model and
// paper space, and the layout it names, which serves as a second way to connect a layout with its
// record. A record without a handle cannot be linked to and is skipped.
void DxfReader::readBlockRecord()
{
    uint64_t handle = 0, layout = 0;
    std::string name;
    for (size_t i = 0; i < count_; ++i) {
        if (code(i) == 5)
            handle = toHandle(value(i));
        else if (code(i) == 2)
            name = value(i);
        else if (code(i) == 340)
            layout = toHandle(value(i));
    }
    if (handle == 0)
        return;
    doc_.blockRecords[handle] = name;
    if (layout)
        recordLayout_[handle] = layout;
}

void DxfReader::readBlock()
{
    BlockDef b;
    bool inReactors = false;
    for (size_t i = 0; i < count_; ++i) {
        switch (code(i)) {
        case 102:
            // A 102 pair that starts with a brace opens a group and one without closes it. The 330
            // pairs inside are links to other objects, not the block's own record, so they are
            // passed over below.
            inReactors = value(i).size() > 1 && value(i)[0] == '{';
            break;
        case 2:
            b.name = value(i);
            break;
        case 3:
            // Code 3 repeats the block's name and stands in only while no 2 pair has given one; a
            // later 2 pair overwrites it.
            if (b.name.empty())
                b.name = value(i);
            break;
        case 10:
            b.baseX = toReal(value(i));
            break;
        case 20:
            b.baseY = toReal(value(i));
            break;
        case 70:
            b.flags = toInt(value(i));
            break;
        case 330:
            if (!inReactors && b.record == 0)
                b.record = toHandle(value(i));
            break;
        default:
            break;
        }
    }
    // One bad coordinate resets both, so a base point is never half taken from the drawing.
    if (!std::isfinite(b.baseX) || !std::isfinite(b.baseY))
        b.baseX = b.baseY = 0.0;
    addBlock(std::move(b));
}

// Makes the block the current one, which receives the entities that follow. It adds an entry to
// the block list in either case; placePiece relies on that, because the blocks of a piece then
// keep their numbers relative to the first of them.
void DxfReader::addBlock(BlockDef&& b)
{
    const std::string key = DxfDocument::upper(b.name);
    if (b.name.empty() || doc_.blockIndex.count(key)) {
        // A nameless or repeated definition: read its entities into a block nobody references.
        block_ = static_cast<int>(doc_.blocks.size());
        doc_.blocks.push_back(std::move(b));
        return;
    }
    block_ = static_cast<int>(doc_.blocks.size());
    doc_.blockIndex.emplace(key, block_);
    doc_.blocks.push_back(std::move(b));
}

// Collects a layout without linking it, since the record it names is matched against all block
// records in resolveLayouts. The object's handle is stored beside it for the case that this link
// is broken.
void DxfReader::readLayout()
{
    LayoutDef l;
    uint64_t handle = 0;
    bool layoutPart = false, haveName = false;
    for (size_t i = 0; i < count_; ++i) {
        const int c = code(i);
        // A LAYOUT object has parts that reuse the same codes. Name, order and record count only
        // within the part headed AcDbLayout; the same codes before it mean something else.
        if (c == 100)
            layoutPart = value(i) == "AcDbLayout";
        else if (c == 5)
            handle = toHandle(value(i));
        else if (layoutPart && c == 1 && !haveName) {
            l.name = value(i);
            haveName = true;
        } else if (layoutPart && c == 71)
            l.order = toInt(value(i));
        else if (layoutPart && c == 330 && l.blockRecord == 0)
            l.blockRecord = toHandle(value(i));
    }
    if (!haveName)
        return;
    layoutObjects_.emplace_back(handle, std::move(l));
}

// Entries are pairs: a 3 with the name, then a 350 or 360 with the handle. The name is cleared
// once used, so a stray second handle does not overwrite the entry. A dictionary without a handle
// cannot be found by anyone and is not kept.
void DxfReader::readDictionary()
{
    uint64_t handle = 0;
    DictionaryDef d;
    std::string key;
    for (size_t i = 0; i < count_; ++i) {
        const int c = code(i);
        if (c == 5)
            handle = toHandle(value(i));
        else if (c == 3)
            key = value(i);
        else if ((c == 350 || c == 360) && !key.empty()) {
            d.entries[key] = toHandle(value(i));
            key.clear();
        }
    }
    if (handle)
        doc_.dictionaries[handle] = std::move(d);
}

void DxfReader::readSpatialFilter()
{
    uint64_t handle = 0;
    SpatialFilterDef f;
    std::vector<double> matrix;
    double x = 0.0;
    bool haveX = false;
    bool inXDict = false;
    for (size_t i = 0; i < count_; ++i) {
        const int c = code(i);
        if (c == 5)
            handle = toHandle(value(i));
        else if (c == 102)
            inXDict = value(i) == "{ACAD_XDICTIONARY";
        else if (c == 360 && inXDict)
            f.xdict = toHandle(value(i));
        else if (c == 10) {
            x = toReal(value(i));
            haveX = true;
        } else if (c == 20 && haveX) {
            // A point is stored when its y arrives and an x is waiting, so an x without a y adds
            // nothing. The limit bounds the memory a damaged filter can take.
            if (f.points.size() < 100000)
                f.points.push_back({x, toReal(value(i))});
            haveX = false;
        } else if (c == 71)
            f.enabled = toInt(value(i)) != 0;
        else if (c == 40 && matrix.size() < 64)
            matrix.push_back(toReal(value(i)));
    }
    // The last 24 values are the two matrices; a front clip distance may come before them.
    if (matrix.size() >= 24) {
        // With 25 values the first is a clip distance and the matrices start at index 1; with 24
        // they start at 0. Twelve values make each matrix. If one of the 24 is not finite, both
        // keep their initial state rather than mixing a read one with a default one.
        const double* m = matrix.data() + matrix.size() - 24;
        if (finiteAll(m, 24)) {
            f.inverseInsert = matrixFromValues(m);
            f.boundaryTransform = matrixFromValues(m + 12);
        }
    }
    if (handle)
        doc_.spatialFilters[handle] = std::move(f);
}

// The draw order of a block record's entities: after the table's own handle, pairs of an entity's handle
// (331) and the handle it sorts as (5).
void DxfReader::readSortTable()
{
    uint64_t record = 0;
    bool table = false;
    std::vector<std::pair<uint64_t, uint64_t>> pairs;
    for (size_t i = 0; i < count_; ++i) {
        const int c = code(i);
        // The owner's 330 comes before this marker and names another object; the block record is
        // the first 330 after it.
        if (c == 100)
            table = value(i) == "AcDbSortentsTable";
        else if (c == 330 && table && record == 0)
            record = toHandle(value(i));
        else if (c == 331)
            pairs.emplace_back(toHandle(value(i)), 0);
        else if (c == 5 && !pairs.empty())
            pairs.back().second = toHandle(value(i));
    }
    // An entity whose 5 pair is missing keeps 0 as its sort handle, which sortedEntities takes to
    // mean its own handle. A second table for the same record replaces the first.
    if (record != 0 && !pairs.empty())
        sortTables_[record] = std::move(pairs);
}

// The drawing's settings for its wipeouts: whether their frames are shown (0 hides them).
void DxfReader::readWipeoutVariables()
{
    for (size_t i = 0; i < count_; ++i) {
        if (code(i) == 70)
            doc_.wipeoutFrame = toInt(value(i)) != 0;
    }
}

// Stores the colours in the order of the style's elements, which is also how the offsets of an
// MLINE are numbered. A 62 pair belongs to the latest 49, so a colour read before the first
// element finds the list empty and is skipped.
void DxfReader::readMLineStyle()
{
    uint64_t handle = 0;
    MLineStyleDef style;
    for (size_t i = 0; i < count_; ++i) {
        const int c = code(i);
        if (c == 5)
            handle = toHandle(value(i));
        else if (c == 2)
            style.name = value(i);
        else if (c == 49 && style.colors.size() < static_cast<size_t>(kMaxMLineElements))
            style.colors.push_back(0); // an element's colour follows its offset; BYBLOCK when it does not
        else if (c == 62 && !style.colors.empty())
            style.colors.back() = toInt(value(i)); // the 62 before the elements is the fill's colour
    }
    if (handle)
        doc_.mlineStyles[handle] = std::move(style);
}

// An inverted clip is kept in a record of the filter's extension dictionary: after the marker
// "ACAD_INVERTEDCLIP_ROUNDTRIP" the boundary the user drew, after "ACAD_INVERTEDCLIP_ROUNDTRIP_COMPARE" the
// filter's own boundary. Other records are of no use to the drawing and are not kept.
void DxfReader::readXRecord()
{
    uint64_t handle = 0;
    InvertedClip clip;
    std::vector<Vec2>* section = nullptr;
    bool marked = false;
    double x = 0.0;
    bool haveX = false;
    for (size_t i = 0; i < count_; ++i) {
        const int c = code(i);
        if (c == 5 && handle == 0)
            handle = toHandle(value(i));
        else if (c == 102) {
            const std::string& name = value(i);
            // Points the collector at one of the two boundaries of the local clip, or at nothing:
            // after an unknown marker the coordinates that follow are ignored.
            section = name == "ACAD_INVERTEDCLIP_ROUNDTRIP"           ? &clip.boundary
                      : name == "ACAD_INVERTEDCLIP_ROUNDTRIP_COMPARE" ? &clip.compare
                                                                      : nullptr;
            // Stays set once the drawn boundary was announced. Without that marker the record is
            // not stored, as a comparison boundary alone has no use.
            marked = marked || section == &clip.boundary;
            // An x left over from before the marker must not pair with the first y behind it.
            haveX = false;
        } else if (c == 10 && section) {
            x = toReal(value(i));
            haveX = true;
        } else if (c == 20 && section && haveX) {
            if (section->size() < 100000)
                section->push_back({x, toReal(value(i))});
            haveX = false;
        }
    }
    if (handle && marked)
        invertedClips_[handle] = std::move(clip);
}

// Follows three links for each filter: its extension dictionary, the entry "ACAD_XREC_ROUNDTRIP"
// in it, and the record readXRecord kept under that handle. A missing link leaves the filter an
// ordinary clip. It runs from finish, when all of these objects have been read whatever their
// order in the file.
void DxfReader::resolveInvertedClips()
{
    auto same = [](const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            // The tolerance grows with the coordinates: around 1,000,000 two values may differ by
            // 0.001, near zero by 1e-9. A fixed tolerance would fail far from the origin, where
            // doubles written as text lose more.
            const double scale = std::max({1.0, std::fabs(a[i].x), std::fabs(a[i].y)});
            // Written as a negated "close enough" so that NaN, for which every comparison is
            // false, counts as different.
            if (!(std::fabs(a[i].x - b[i].x) <= 1e-9 * scale && std::fabs(a[i].y - b[i].y) <= 1e-9 * scale))
                return false;
        }
        return true;
    };
    for (auto& sf : doc_.spatialFilters) {
        SpatialFilterDef& f = sf.second;
        const auto xd = doc_.dictionaries.find(f.xdict);
        if (!f.xdict || xd == doc_.dictionaries.end())
            continue;
        const auto entry = xd->second.entries.find("ACAD_XREC_ROUNDTRIP");
        if (entry == xd->second.entries.end())
            continue;
        const auto rec = invertedClips_.find(entry->second);
        // A program that knows no inverted clips may have changed the filter's boundary since: then that
        // boundary, an ordinary one, is what the drawing shows.
        if (rec == invertedClips_.end() || rec->second.boundary.size() < 2 ||
            !same(rec->second.compare, f.points))
            continue;
        f.points = rec->second.boundary;
        f.inverted = true;
    }
    invertedClips_.clear();
}

// Reads one entity and returns its index. The steps depend on each other: readCommon finds where
// the entity's own pairs end, the start offsets are taken before the kind's reader appends, and
// the counts are what the arrays grew by. With 500 reals before and 506 after a line, its slice is
// 500 with count 6.
int DxfReader::readEntity(const std::string& type)
{
    Entity e;
    e.type = entityType(type);
    e.typeName = doc_.intern(type);
    const size_t end = readCommon(e);

    e.real0 = static_cast<uint32_t>(doc_.reals.size());
    e.int0 = static_cast<uint32_t>(doc_.ints.size());
    (this->*kindReader(e.type))(e, end);
    e.realCount = static_cast<uint32_t>(doc_.reals.size() - e.real0);
    e.intCount = static_cast<uint32_t>(doc_.ints.size() - e.int0);

    const int index = static_cast<int>(doc_.entities.size());
    // The entity is stored after its reader has run, so the readers change a local copy, and a
    // polyline's or insert's index is known only from here on.
    doc_.entities.push_back(e);
    if (e.type == EntityType::Polyline)
        openPolyline_ = index;
    if (e.type == EntityType::Insert) {
        // Attributes follow when 66 is set; ATTRIB entities are taken whenever they come.
        openInsert_ = index;
    }
    return index;
}

DxfReader::KindReader DxfReader::kindReader(EntityType type)
{
    // Indexed by EntityType.
    static const KindReader kReaders[] = {
        &DxfReader::readNothing,    // Other
        &DxfReader::readLine,       // Point: its position
        &DxfReader::readLine,       // Line
        &DxfReader::readCircle,     // Circle
        &DxfReader::readCircle,     // Arc
        &DxfReader::readEllipse,    // Ellipse
        &DxfReader::readLwPolyline, // LwPolyline
        &DxfReader::readPolyline,   // Polyline
        &DxfReader::readSpline,     // Spline
        &DxfReader::readText,       // Text
        &DxfReader::readText,       // Attrib
        &DxfReader::readText,       // AttDef
        &DxfReader::readMText,      // MText
        &DxfReader::readInsert,     // Insert
        &DxfReader::readInsert,     // Table
        &DxfReader::readDimension,  // Dimension
        &DxfReader::readLeader,     // Leader
        &DxfReader::readHatch,      // Hatch
        &DxfReader::readCorners,    // Solid
        &DxfReader::readCorners,    // Trace
        &DxfReader::readCorners,    // Face3d
        &DxfReader::readMLeader,    // MLeader
        &DxfReader::readMLine,      // MLine
        &DxfReader::readImage,      // Wipeout
        &DxfReader::readImage,      // Image
        &DxfReader::readShape,      // Shape
        &DxfReader::readViewport,   // Viewport
        &DxfReader::readLine,       // XLine: base point and direction
        &DxfReader::readLine,       // Ray
        &DxfReader::readMesh,       // Mesh
    };
    // Checks the number of rows, not their order. Whoever inserts an entity type must put its
    // reader at the same position as in the enum.
    static_assert(sizeof(kReaders) / sizeof(kReaders[0]) == kEntityTypeCount, "one reader per entity type");
    // The function is picked by position, so the cost does not grow with the number of types.
    return kReaders[static_cast<size_t>(type)];
}

// Reads what all entities share and returns the index of the first pair that is no longer the
// entity's own. The kind's reader stops there, while the readers of extended data start there.
// Codes it does not know are left for the kind's reader, which goes over the same pairs again.
size_t DxfReader::readCommon(Entity& e)
{
    double ext[3] = {0.0, 0.0, 1.0};
    int group = 0; // 0 none, 1 reactors, 2 extension dictionary
    // Outside the common entity data 48 means something of the entity's own (an MTEXT's column width).
    bool common = true;
    size_t end = count_;
    for (size_t i = 0; i < count_; ++i) {
        const int c = code(i);
        if (c >= 1000 || c == 101) {
            end = i; // extended data or an embedded object: nothing of the entity itself follows
            break;
        }
        switch (c) {
        case 5:
            e.handle = toHandle(value(i));
            break;
        case 8:
            e.layer = doc_.intern(value(i));
            break;
        case 6: {
            const std::string u = DxfDocument::upper(value(i));
            // The two special names become -1 and -2, whatever their case; other names are
            // interned as spelled. copyPiece depends on the negative values, as it renumbers only
            // names from 0 up.
            e.lineType = u == "BYLAYER" ? -1 : u == "BYBLOCK" ? -2 : doc_.intern(value(i));
            break;
        }
        case 62: {
            const int v = toInt(value(i));
            // Clamping comes before narrowing: 70000 becomes 257, where a plain cast to 16 bits
            // would wrap to 4464 and look like a real value.
            e.aci = static_cast<int16_t>(std::max(-256, std::min(257, v)));
            break;
        }
        case 420:
            e.trueColor = toInt(value(i)) & 0xFFFFFF;
            break;
        case 370: {
            const int v = toInt(value(i));
            e.lineWeight = static_cast<int16_t>(std::max(-3, std::min(211, v)));
            break;
        }
        case 60:
            if (toInt(value(i)) == 1)
                e.flags |= kInvisible;
            break;
        case 67:
            if (toInt(value(i)) == 1)
                e.flags |= kPaperSpace;
            break;
        case 100:
            // Each 100 pair starts a new subclass. While no such pair has come, the data counts as
            // common, so a drawing without subclass marks still has its line type scale read.
            common = value(i) == "AcDbEntity";
            break;
        case 48:
            if (common)
                e.lineTypeScale = static_cast<float>(positiveScale(toReal(value(i))));
            break;
        case 102:
            // "{ACAD_XDICTIONARY" opens the group whose 360 is the extension dictionary, another
            // opening brace a group whose links are ignored, and a closing one ends the group.
            group = value(i) == "{ACAD_XDICTIONARY" ? 2 : (!value(i).empty() && value(i)[0] == '{') ? 1 : 0;
            break;
        case 330:
            // The owner is the first 330 outside the groups. A later one belongs to the entity's
            // own data, and one inside a group is a reactor.
            if (group == 0 && e.owner == 0)
                e.owner = toHandle(value(i));
            break;
        case 360:
            if (group == 2)
                e.xdict = toHandle(value(i));
            break;
        case 210:
            ext[0] = toReal(value(i));
            break;
        case 220:
            ext[1] = toReal(value(i));
            break;
        case 230:
            ext[2] = toReal(value(i));
            break;
        default:
            break;
        }
    }
    const double extLen = std::sqrt(ext[0] * ext[0] + ext[1] * ext[1] + ext[2] * ext[2]);
    // The plain upward direction is the usual case and is left unflagged, whatever its length: (0,
    // 0, 5) sets nothing. (0, 0, -1) is flagged and stored as it is, and (0, 0, 0) fails the
    // length test and counts as not given.
    if (std::isfinite(extLen) && extLen > 1e-12 && !(ext[0] == 0.0 && ext[1] == 0.0 && ext[2] > 0.0)) {
        e.flags |= kExtrusion;
        e.extrusionXY = {ext[0] / extLen, ext[1] / extLen};
        e.extrusionZ = ext[2] / extLen;
    }
    return end;
}

// Appends an entity's fixed values with their defaults and returns a pointer for filling them in.
// It must be the reader's first append, since the pointer is taken from real0. The pointer is good
// only until the reals grow again, so a reader has to finish its fixed slots before it appends a
// list.
double* DxfReader::pushReals(const Entity& e, std::initializer_list<double> init)
{
    doc_.reals.insert(doc_.reals.end(), init);
    return &doc_.reals[e.real0];
}

void DxfReader::readNothing(Entity&, size_t) {}

// MESH: x, y of each vertex; the face list as given (each face its vertex count, then its vertices' indexes).
void DxfReader::readMesh(Entity&, size_t end)
{
    std::vector<double>& R = doc_.reals;
    bool vertex = false;  // an x was read whose y has not come yet
    size_t faceItems = 0; // items of the face list still to come
    bool faces = false;   // the face list began
    for (size_t i = 0; i < end; ++i) {
        const int c = code(i);
        // The count from 93 ends the reading as soon as it is used up. With 93 = 5 the items 4, 0,
        // 1, 2, 3 make one face of four corners, and the next pair leaves the loop.
        if (faces && faceItems == 0)
            break; // edges, creases and overrides follow, which draw nothing
        if (c == 10 && !faces) {
            R.push_back(toReal(value(i)));
            // The y is reserved along with the x, so the list stays in pairs even when a y is
            // missing.
            R.push_back(0.0);
            vertex = true;
        } else if (c == 20 && vertex) {
            R.back() = toReal(value(i));
            vertex = false;
        } else if (c == 93 && !faces) {
            faces = true;
            // A negative count becomes 0. Nothing is allocated from it, so a count larger than the
            // data costs nothing: the list ends with the entity.
            faceItems = static_cast<size_t>(std::max(0, toInt(value(i))));
        } else if (c == 90 && faces) {
            doc_.ints.push_back(toInt(value(i)));
            --faceItems;
        }
    }
}

// SHAPE: insertion point, size, rotation (degrees), width factor, oblique angle (degrees); the shape's name
// as an interned name.
void DxfReader::readViewport(Entity& e, size_t end)
{
    // Layout read back by ViewportView: paper centre, size, view centre, target, direction, view height,
    // twist; then status, id, flags, clip boundary handle (two halves), frozen layer handles (two halves
    // each) after their count.
    double* r = pushReals(e, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0});
    int32_t status = 1, id = 0, flags = 0;
    uint64_t clip = 0;
    std::vector<uint64_t> frozen;
    constexpr size_t kMaxFrozen = 65536;
    for (size_t i = 0; i < end; ++i) {
        const int c = code(i);
        switch (c) {
        case 10:
        case 20:
            // The tens digit picks the axis: 10 goes to slot 0 and 20 to slot 1. The groups below
            // add their own start, so 22 goes to 4 + 1 = 5 and 37 to 6 + 2 = 8.
            r[c / 10 - 1] = toReal(value(i));
            break;
        case 40:
        case 41:
            r[2 + c - 40] = toReal(value(i));
            break;
        case 12:
        case 22:
            r[4 + c / 10 - 1] = toReal(value(i));
            break;
        case 17:
        case 27:
        case 37:
            r[6 + c / 10 - 1] = toReal(value(i));
            break;
        case 16:
        case 26:
        case 36:
            r[9 + c / 10 - 1] = toReal(value(i));
            break;
        case 45:
            r[12] = toReal(value(i));
            break;
        case 51:
            r[13] = toReal(value(i));
            break;
        case 68:
            status = toInt(value(i));
            break;
        case 69:
            id = toInt(value(i));
            break;
        case 90:
            flags = toInt(value(i));
            break;
        case 340:
            clip = toHandle(value(i));
            break;
        case 331:
        case 341:
            // Layers past the limit are dropped; the stored count is that of the list, so it
            // always matches the handles that follow it.
            if (frozen.size() < kMaxFrozen)
                frozen.push_back(toHandle(value(i)));
            break;
        default:
            break;
        }
    }
    // Cuts a 64-bit handle into 32-bit halves for the ints. Going through uint32_t keeps the bit
    // pattern, so a half may look negative and must be turned back to unsigned before it is joined
    // again.
    auto half = [](uint64_t h, int shift) { return static_cast<int32_t>(static_cast<uint32_t>(h >> shift)); };
    // Six fixed numbers, then two per frozen layer, low half first: a viewport with 2 frozen
    // layers takes 10 ints.
    doc_.ints.insert(doc_.ints.end(),
                     {status, id, flags, half(clip, 0), half(clip, 32), static_cast<int32_t>(frozen.size())});
    for (uint64_t h : frozen)
        doc_.ints.insert(doc_.ints.end(), {half(h, 0), half(h, 32)});
}

// The slots are: position 0 to 2, size 3, rotation 4, width factor 5, oblique angle 6. Size and
// width factor are 1 unless given. The name goes to str2 because copyPiece renumbers that field
// when the shape was read in a piece.
void DxfReader::readShape(Entity& e, size_t end)
{
    double* r = pushReals(e, {0, 0, 0, 1, 0, 1, 0});
    for (size_t i = 0; i < end; ++i) {
        switch (code(i)) {
        case 10:
        case 20:
        case 30:
            r[code(i) / 10 - 1] = toReal(value(i));
            break;
        case 40:
            r[3] = toReal(value(i));
            break;
        case 50:
            r[4] = toReal(value(i));
            break;
        case 41:
            r[5] = toReal(value(i));
            break;
        case 51:
            r[6] = toReal(value(i));
            break;
        case 2:
            e.str2 = doc_.intern(value(i));
            break;
        default:
            break;
        }
    }
}

// LINE, 3DLINE: start 10/20/30, end 11/21/31; POINT: 10/20/30; XLINE, RAY: base 10/20/30, direction
// 11/21/31.
void DxfReader::readLine(Entity& e, size_t end)
{
    // All users of this reader get six numbers, so the slots mean the same for each kind. A POINT
    // simply leaves the last three at 0.
    double* r = pushReals(e, {0, 0, 0, 0, 0, 0});
    for (size_t i = 0; i < end; ++i) {
        const int c = code(i);
        if (c == 10 || c == 20 || c == 30)
            r[c / 10 - 1] = toReal(value(i));
        else if (c == 11 || c == 21 || c == 31)
            r[3 + c / 10 - 1] = toReal(value(i));
    }
}

// CIRCLE: centre, radius; ARC also its start and end angles in degrees.
void DxfReader::readCircle(Entity& e, size_t end)
{
    const bool arc = e.type == EntityType::Arc;
    // A circle takes four numbers and an arc six. An arc that lacks its angles runs from 0 to 360
    // degrees and is drawn whole. The length of the slice thus follows from the type.
    double* r = arc ? pushReals(e, {0, 0, 0, 0, 0, 360}) : pushReals(e, {0, 0, 0, 0});
    for (size_t i = 0; i < end; ++i) {
        const int c = code(i);
        if (c == 10 || c == 20 || c == 30)
            r[c / 10 - 1] = toReal(value(i));
        else if (c == 40)
            r[3] = toReal(value(i));
        else if (c == 50 && arc)
            r[4] = toReal(value(i));
        else if (c == 51 && arc)
            r[5] = toReal(value(i));
    }
}

// ELLIPSE: centre, major axis end (relative), ratio, start and end parameters.
void DxfReader::readEllipse(Entity& e, size_t end)
{
    // Unless given, the major axis is (1, 0, 0), the ratio 1 and the parameters run from 0 to 2
    // pi, a full ellipse. Unlike an arc's angles the parameters are in radians.
    double* r = pushReals(e, {0, 0, 0, 1, 0, 0, 1, 0, 2 * kPi});
    for (size_t i = 0; i < end; ++i) {
        const int c = code(i);
        if (c == 10 || c == 20 || c == 30)
            r[c / 10 - 1] = toReal(value(i));
        else if (c == 11 || c == 21 || c == 31)
            r[3 + c / 10 - 1] = toReal(value(i));
        else if (c == 40)
            r[6] = toReal(value(i));
        else if (c == 41)
            r[7] = toReal(value(i));
        else if (c == 42)
            r[8] = toReal(value(i));
    }
}

// SOLID, TRACE, 3DFACE: four corners 10..13 / 20..23 / 30..33.
void DxfReader::readCorners(Entity& e, size_t end)
{
    double* r = pushReals(e, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    bool have13 = false;
    for (size_t i = 0; i < end; ++i) {
        const int c = code(i);
        if (c >= 10 && c <= 33 && c % 10 <= 3) {
            // The last digit of the code is the corner and the first the axis: 21 goes to 1 * 3 +
            // 1 = 4, the y of the second corner, and 33 to 3 * 3 + 2 = 11. The test before it
            // keeps codes such as 14 or 29 out of the array.
            r[(c % 10) * 3 + (c / 10 - 1)] = toReal(value(i));
            have13 = have13 || c == 13;
        }
    }
    if (!have13) { // a triangle: the fourth corner repeats the third
        r[9] = r[6];
        r[10] = r[7];
        r[11] = r[8];
    }
}

// LWPOLYLINE: flags and whether widths follow; elevation, then x, y, bulge per vertex, then (when some
// width is not 0) the start and end width of each vertex's segment.
void DxfReader::readLwPolyline(Entity& e, size_t end)
{
    // The arrays are used through references to the vectors and offsets from real0 and int0, not
    // through pushReals and its pointer, because they grow with every vertex.
    std::vector<double>& R = doc_.reals;
    std::vector<int32_t>& I = doc_.ints;
    I.push_back(0);
    I.push_back(0);
    R.push_back(0.0); // elevation
    double constant = 0.0;
    std::vector<double> widths; // start, end per vertex; NaN where the vertex gives none
    for (size_t i = 0; i < end; ++i) {
        switch (code(i)) {
        case 70:
            I[e.int0] = toInt(value(i));
            break;
        case 38:
            R[e.real0] = toReal(value(i));
            break;
        case 43:
            constant = toReal(value(i));
            break;
        case 10:
            R.push_back(toReal(value(i)));
            R.push_back(0.0);
            R.push_back(0.0);
            // NaN stands for "not given", since 0 is a width a vertex may really have: an explicit
            // 0 must win over the constant width.
            widths.push_back(std::nan(""));
            widths.push_back(std::nan(""));
            break;
        case 20:
            // Four numbers are the elevation and one vertex. The test keeps a y or bulge that
            // comes before the first x from overwriting the elevation or the previous entity's
            // values.
            if (R.size() - e.real0 >= 4)
                R[R.size() - 2] = toReal(value(i));
            break;
        case 42:
            if (R.size() - e.real0 >= 4)
                R[R.size() - 1] = toReal(value(i));
            break;
        case 40:
        case 41:
            // The start width is the second to last entry and the end width the last, both of the
            // newest vertex.
            if (!widths.empty())
                widths[widths.size() - (code(i) == 40 ? 2 : 1)] = toReal(value(i));
            break;
        default:
            break;
        }
    }
    bool any = false;
    // Runs after all pairs are read, because the constant width may come at any place among them.
    // A negative width counts by its size.
    for (double& w : widths) {
        // A vertex without its own widths takes the constant width.
        w = std::isfinite(w) ? std::fabs(w) : (std::isfinite(constant) ? std::fabs(constant) : 0.0);
        any = any || w > 0.0;
    }
    // The widths are left out when all of them are 0, and the second int tells which form it is.
    // Two vertices take 1 + 2 * 3 = 7 reals without widths and 7 + 2 * 2 = 11 with them.
    if (any) {
        I[e.int0 + 1] = 1;
        R.insert(R.end(), widths.begin(), widths.end());
    }
}

// POLYLINE: flags, mesh size; elevation and the default start and end widths; its VERTEX entities follow
// (finishObject).
void DxfReader::readPolyline(Entity&, size_t end)
{
    // Gathered in locals and appended at the end. The slice is not final here: finishObject
    // lengthens it by six reals for each vertex and four ints for each face.
    int flags = 0, m = 0, n = 0;
    double elevation = 0.0, startWidth = 0.0, endWidth = 0.0;
    for (size_t i = 0; i < end; ++i) {
        switch (code(i)) {
        case 40:
            startWidth = toReal(value(i));
            break;
        case 41:
            endWidth = toReal(value(i));
            break;
        case 70:
            flags = toInt(value(i));
            break;
        case 71:
            m = toInt(value(i));
            break;
        case 72:
            n = toInt(value(i));
            break;
        case 30:
            elevation = toReal(value(i));
            break;
        default:
            break;
        }
    }
    doc_.ints.insert(doc_.ints.end(), {flags, m, n});
    doc_.reals.insert(doc_.reals.end(), {elevation, startWidth, endWidth});
}

// SPLINE, HELIX: flags, degree, counts; knots, control points, weights, fit points. A spline given by fit
// points only keeps them and gets the control points made for them.
void DxfReader::readSpline(Entity&, size_t end)
{
    int flags = 0, degree = 3;
    std::vector<double> knots, weights, ctrl, fit;
    Vec3 tangents[2];
    bool hasTangent[2] = {false, false};
    for (size_t i = 0; i < end; ++i) {
        const int c = code(i);
        // Stops the loop rather than skipping the pair, so that the axis and radius of the helix
        // are not taken for control points and knots.
        if (c == 100 && value(i) == "AcDbHelix")
            break; // the helix's own codes reuse the spline's numbers
        switch (c) {
        case 70:
            flags = toInt(value(i));
            break;
        case 71:
            degree = toInt(value(i));
            break;
        case 40:
            knots.push_back(toReal(value(i)));
            break;
        case 41:
            weights.push_back(toReal(value(i)));
            break;
        case 10:
        case 20:
        case 30:
            // An x opens a new triple with y and z at 0, and the other two fill the latest one: 20
            // writes to size - 3 + 1, its middle. A y or z before the first x is ignored.
            if (c == 10)
                ctrl.insert(ctrl.end(), {toReal(value(i)), 0.0, 0.0});
            else if (!ctrl.empty())
                ctrl[ctrl.size() - 3 + static_cast<size_t>(c / 10 - 1)] = toReal(value(i));
            break;
        case 11:
        case 21:
        case 31:
            if (c == 11)
                fit.insert(fit.end(), {toReal(value(i)), 0.0, 0.0});
            else if (!fit.empty())
                fit[fit.size() - 3 + static_cast<size_t>(c / 10 - 1)] = toReal(value(i));
            break;
        case 12:
        case 22:
        case 32:
            hasTangent[0] = true;
            (c == 12 ? tangents[0].x : c == 22 ? tangents[0].y : tangents[0].z) = toReal(value(i));
            break;
        case 13:
        case 23:
        case 33:
            hasTangent[1] = true;
            (c == 13 ? tangents[1].x : c == 23 ? tangents[1].y : tangents[1].z) = toReal(value(i));
            break;
        default:
            break;
        }
    }
    // Must come before the counts are stored, as it may replace knots, weights and control points
    // and change the degree. A tangent that the drawing does not give is passed as null, not as a
    // zero vector.
    controlFromFitPoints(flags, degree, knots, weights, ctrl, fit, hasTangent[0] ? &tangents[0] : nullptr,
                         hasTangent[1] ? &tangents[1] : nullptr);
    std::vector<double>& R = doc_.reals;
    // The counts locate the lists in the reals, which follow in the same order: knots, control
    // points, weights, fit points. A cubic with 8 knots and 4 control points takes 8 + 4 * 3 = 20
    // reals, and its control points start at offset 8.
    doc_.ints.insert(doc_.ints.end(),
                     {flags, degree, static_cast<int32_t>(knots.size()),
                      static_cast<int32_t>(ctrl.size() / 3), static_cast<int32_t>(weights.size()),
                      static_cast<int32_t>(fit.size() / 3)});
    R.insert(R.end(), knots.begin(), knots.end());
    R.insert(R.end(), ctrl.begin(), ctrl.end());
    R.insert(R.end(), weights.begin(), weights.end());
    R.insert(R.end(), fit.begin(), fit.end());
}

// TEXT, ATTRIB, ATTDEF: first and second alignment points, height, rotation, width factor (0 when not
// given: the style's holds), oblique angle (NaN when not given: the style's holds); alignment.
void DxfReader::readText(Entity& e, size_t end)
{
    // Slots 0 to 2 hold the first point, 3 to 5 the second, 6 the height, 7 the rotation, 8 the
    // width factor and 9 the oblique angle. For the angle 0 is a value a text may ask for, so NaN
    // has to say "not given"; for the width factor 0 can do that.
    double* r = pushReals(e, {0, 0, 0, 0, 0, 0, 0, 0, 0, std::nan("")});
    int h = 0, v = 0, gen = 0, has11 = 0, flags = 0;
    std::string text, tag;
    bool subText = false;
    for (size_t i = 0; i < end; ++i) {
        const int c = code(i);
        switch (c) {
        case 100:
            subText = value(i) == "AcDbText";
            break;
        case 10:
        case 20:
        case 30:
            r[c / 10 - 1] = toReal(value(i));
            break;
        case 11:
        case 21:
        case 31:
            r[3 + c / 10 - 1] = toReal(value(i));
            // Recorded separately because a second point at (0, 0, 0) could not be told from one
            // that is missing.
            has11 = 1;
            break;
        case 40:
            r[6] = toReal(value(i));
            break;
        case 50:
            r[7] = toReal(value(i));
            break;
        case 41:
            r[8] = toReal(value(i));
            break;
        case 51:
            r[9] = toReal(value(i));
            break;
        case 1:
            text = value(i);
            break;
        case 2:
            tag = value(i);
            break;
        case 7:
            e.str2 = doc_.intern(value(i));
            break;
        case 70:
            flags = toInt(value(i));
            break;
        case 71:
            gen = toInt(value(i));
            break;
        case 72:
            h = toInt(value(i));
            break;
        case 73:
            // TEXT's vertical alignment; in attributes 73 is the field length.
            if (e.type == EntityType::Text || subText)
                v = toInt(value(i));
            break;
        case 74:
            // Attributes give their vertical alignment in 74; for a plain TEXT this code is
            // ignored so that it cannot override the 73 read above.
            if (e.type != EntityType::Text)
                v = toInt(value(i));
            break;
        default:
            break;
        }
    }
    e.str = static_cast<int32_t>(doc_.strings.size());
    doc_.strings.push_back(std::move(text));
    int tagIndex = -1;
    // The tag is stored only for attribute definitions; for the others the last int is -1.
    // copyPiece renumbers this sixth int when it is not negative, so it must keep its place.
    if (e.type == EntityType::AttDef) {
        tagIndex = static_cast<int>(doc_.strings.size());
        doc_.strings.push_back(std::move(tag));
    }
    doc_.ints.insert(doc_.ints.end(), {h, v, gen, has11, flags, tagIndex});
}

// MTEXT: insertion point, height, reference width, direction, rotation, line spacing; then its columns:
// defined height, column type (0 none, 1 static, 2 dynamic), count, width, gutter, auto height and the
// heights of the columns given one by one; attachment, whether the direction and the rotation are given.
void DxfReader::readMText(Entity& e, size_t end)
{
    // Slots 0 to 2 are the position, 3 the height, 4 the reference width, 5 to 7 the direction, 8
    // the rotation, 9 the line spacing, 10 to 15 the columns. The heights of single columns are
    // appended behind them from slot 16 on. Three sources write the column slots: the codes here,
    // the embedded object and the extended data.
    double* r = pushReals(e, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0});
    int attach = 1, hasDir = 0;
    bool columns = false, haveRotation = false;
    std::vector<double> heights;
    std::string text;
    for (size_t i = 0; i < end; ++i) {
        const int c = code(i);
        switch (c) {
        case 10:
        case 20:
        case 30:
            r[c / 10 - 1] = toReal(value(i));
            break;
        case 40:
            r[3] = toReal(value(i));
            break;
        case 41:
            r[4] = toReal(value(i));
            break;
        case 11:
        case 21:
        case 31:
            r[5 + c / 10 - 1] = toReal(value(i));
            hasDir = 1;
            break;
        case 50:
            // Code 50 has two meanings. Before a 75 or 76 it is the rotation, of which the first
            // counts; after one it is the height of a column. The order of the pairs alone tells
            // them apart.
            if (!columns && !haveRotation) {
                r[8] = toReal(value(i));
                haveRotation = true;
            } else if (columns) {
                heights.push_back(toReal(value(i)));
            }
            break;
        case 44:
            r[9] = toReal(value(i));
            break;
        case 46:
            r[10] = toReal(value(i));
            break;
        case 71:
            attach = toInt(value(i));
            break;
        case 75:
            r[11] = toInt(value(i));
            columns = true;
            break;
        case 76:
            r[12] = toInt(value(i));
            columns = true;
            break;
        case 48:
            r[13] = toReal(value(i));
            break;
        case 49:
            r[14] = toReal(value(i));
            break;
        case 79:
            r[15] = toInt(value(i));
            break;
        case 1:
        case 3:
            // Long text comes in several pairs and is joined in file order. The length is tested
            // before appending, so the result may exceed the limit by one piece, but it does not
            // go on growing.
            if (text.size() < kMaxTextBytes)
                text += value(i);
            break;
        case 7:
            e.str2 = doc_.intern(value(i));
            break;
        default:
            break;
        }
    }
    // From 2018 the columns are an object embedded after the entity's own values, whose codes mean other
    // things.
    if (end < count_ && code(end) == 101) {
        // Reads from behind the 101 pair up to the extended data. These values overwrite the slots
        // set above; the heights are added to the same list.
        for (size_t i = end + 1; i < count_ && code(i) < 1000; ++i) {
            switch (code(i)) {
            case 41:
                r[10] = toReal(value(i));
                break;
            case 71:
                r[11] = toInt(value(i));
                break;
            case 72:
                r[12] = toInt(value(i));
                break;
            case 44:
                r[13] = toReal(value(i));
                break;
            case 45:
                r[14] = toReal(value(i));
                break;
            case 73:
                r[15] = toInt(value(i));
                break;
            case 46:
                heights.push_back(toReal(value(i)));
                break;
            default:
                break;
            }
        }
    }
    // Up to 2013 they are in the extended data.
    readMTextColumnXData(e, r, heights, end);
    constexpr size_t kMaxColumns = 1000;
    // Bounds what a damaged entity can add to the reals.
    if (heights.size() > kMaxColumns)
        heights.resize(kMaxColumns);
    // From this append on r may point at freed memory, so all fixed slots must have been written
    // before it.
    doc_.reals.insert(doc_.reals.end(), heights.begin(), heights.end());
    e.str = static_cast<int32_t>(doc_.strings.size());
    doc_.strings.push_back(std::move(text));
    doc_.ints.insert(doc_.ints.end(), {attach, hasDir, haveRotation ? 1 : 0});
}

// The column values are pairs of a 1070 key (the group code 2018 gives the value) and the value; the
// further columns are MTEXTs of their own, each with its part of the text at its own place, listed by handle.
void DxfReader::readMTextColumnXData(Entity& e, double* r, std::vector<double>& heights, size_t from)
{
    // The part of the extended data being read. A marker that is not one of the three known
    // beginnings, an end marker included, leads back to None.
    enum class Part
    {
        None,
        Info,
        Links,
        DefinedHeight
    };
    Part part = Part::None;
    bool acad = false, info = false;
    double values[16] = {};
    std::vector<uint64_t> links;
    std::vector<double> own;
    for (size_t i = from; i < count_; ++i) {
        const int c = code(i);
        if (c == 1001) {
            // A new application ends the part that was open, and only data under ACAD is looked
            // at. The embedded object's pairs, which may come first in this range, are passed over
            // for the same reason: no 1001 has come yet.
            acad = value(i) == "ACAD";
            part = Part::None;
        } else if (!acad) {
            continue;
        } else if (c == 1000) {
            const std::string& v = value(i);
            part = v == "ACAD_MTEXT_COLUMN_INFO_BEGIN"      ? Part::Info
                   : v == "ACAD_MTEXT_COLUMNS_BEGIN"        ? Part::Links
                   : v == "ACAD_MTEXT_DEFINED_HEIGHT_BEGIN" ? Part::DefinedHeight
                                                            : Part::None;
            info = info || part == Part::Info;
        } else if (c == 1005 && part == Part::Links) {
            const uint64_t h = toHandle(value(i));
            // A handle of 0 or that of the entity itself names no further column. Without this
            // test a text could be listed as its own continuation.
            if (h != 0 && h != e.handle && links.size() < 1000)
                links.push_back(h);
        } else if (c == 1070 && part != Part::None && i + 1 < count_ &&
                   (code(i + 1) == 1070 || code(i + 1) == 1040)) {
            const int key = toInt(value(i));
            // Moves on to the value, so that a value of type 1070 is not taken for the next key.
            ++i;
            // Counts and flags as whole numbers, whatever the pair's type.
            const bool whole = key == 75 || key == 76 || key == 79 || key == 50;
            // A value that is a count or a flag is read as a whole number even when stored as a
            // real; the others stay reals even when stored as an integer.
            const double v = whole ? toInt(value(i)) : toReal(value(i));
            if (part == Part::DefinedHeight && key == 46) {
                values[10] = v;
            } else if (part == Part::Info) {
                // Into the places readMText keeps them in.
                const int slot = key == 75   ? 11
                                 : key == 76 ? 12
                                 : key == 48 ? 13
                                 : key == 49 ? 14
                                 : key == 79 ? 15
                                             : 0;
                // The local values use the same slot numbers as r, which lets them be copied over
                // as one block below. Slot 0 means a key that is not kept.
                if (slot)
                    values[slot] = v;
                // The heights of the columns one by one: their count, then each.
                for (int k = 0; key == 50 && k < v && i + 1 < count_ && code(i + 1) == 1040; ++k)
                    own.push_back(toReal(value(++i)));
            }
        }
    }
    // What the entity's own values (2007 and later) say comes first.
    if (!(r[10] > 0.0))
        r[10] = values[10];
    // The extended data fills in only when no column type is known yet, and then replaces type,
    // count, width, gutter, auto height and the single heights together, so the two sources are
    // not mixed.
    if (info && !(r[11] > 0.0)) {
        std::copy(values + 11, values + 16, r + 11);
        heights = std::move(own);
    }
    // The further columns hold the rest of the text; read on, it flows into the columns as 2018 keeps it.
    const int type = static_cast<int>(r[11]);
    // Columns are joined only for a type that has them and a usable width; otherwise the further
    // texts stay separate and are drawn at their own places. The links are just noted here,
    // because the other MTEXTs may not have been read yet.
    if (!links.empty() && (type == 1 || type == 2) && r[13] > 0.0 && std::isfinite(r[13])) {
        for (uint64_t h : links)
            linkedColumns_.push_back({e.handle, h, type == 1});
    }
}

namespace {

bool endsWith(const std::string& s, const char* tail)
{
    const size_t n = std::strlen(tail);
    // The length is tested first: with a shorter string the subtraction would wrap around, as
    // sizes are unsigned.
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The text of a further column after the text before it: a static column starts a new column; a dynamic one
// goes on with the text, a space between the words that the columns parted.
void appendColumn(std::string& text, const std::string& more, bool newColumn)
{
    if (newColumn) {
        // The break is added only when the text does not already end with one; two in a row would
        // leave an empty column.
        if (!endsWith(text, "\\N"))
            text += "\\N";
    } else if (!text.empty() && !more.empty() && text.back() != ' ' && more.front() != ' ' &&
               !endsWith(text, "\\P") && !endsWith(text, "\\N")) {
        text += ' ';
    }
    text += more;
}

} // namespace

// Joins the texts that readMTextColumnXData linked. It works by handle and after all entities are
// in place, so the columns may come from different pieces and in any order in the file.
void DxfReader::resolveMTextColumns()
{
    if (linkedColumns_.empty())
        return;
    // The first column's MTEXT shows the whole text; the further columns' MTEXTs are not drawn themselves.
    std::unordered_map<uint64_t, size_t> mtexts;
    // Maps handles to entity indexes for the MTEXTs. Of two with the same handle the first is
    // used.
    for (size_t i = 0; i < doc_.entities.size(); ++i) {
        const Entity& e = doc_.entities[i];
        if (e.type == EntityType::MText && e.handle != 0 && e.str >= 0)
            mtexts.emplace(e.handle, i);
    }
    // Marks the columns already joined. Such a text is neither appended again nor used as the
    // start of another, so repeated links or links in a circle cannot double the text.
    std::vector<bool> taken(doc_.entities.size(), false);
    for (const LinkedColumn& link : linkedColumns_) {
        const auto first = mtexts.find(link.first);
        const auto column = mtexts.find(link.column);
        if (first == mtexts.end() || column == mtexts.end() || first->second == column->second ||
            taken[first->second] || taken[column->second])
            continue;
        Entity& more = doc_.entities[column->second];
        std::string& text = doc_.strings[static_cast<size_t>(doc_.entities[first->second].str)];
        const std::string& rest = doc_.strings[static_cast<size_t>(more.str)];
        // The 2 leaves room for the column break that appendColumn may insert. A column that would
        // pass the limit stays a text of its own and remains visible.
        if (text.size() + rest.size() + 2 > kMaxTextBytes)
            continue;
        appendColumn(text, rest, link.newColumn);
        // The entity is hidden, not removed: the lists hold indexes into the entities, and erasing
        // one would shift all behind it.
        more.flags |= kInvisible;
        taken[column->second] = true;
    }
    linkedColumns_.clear();
}

// INSERT, ACAD_TABLE: block name, insertion point, scales, rotation, array spacing and size.
void DxfReader::readInsert(Entity& e, size_t end)
{
    double* r = pushReals(e, {0, 0, 0, 1, 1, 1, 0, 0, 0});
    int cols = 1, rows = 1;
    bool haveName = false, havePoint = false, tablePart = false, haveDir = false;
    double dx = 1.0, dy = 0.0;
    std::string name;
    for (size_t i = 0; i < end; ++i) {
        const int c = code(i);
        if (c == 100) {
            tablePart = value(i) == "AcDbTable";
            continue;
        }
        // In the table's own part the codes describe cells and the table's direction, so they must
        // not reach the switch below, where 70 or 41 mean something else. Only the first 11 and 21
        // are used.
        if (e.type == EntityType::Table && tablePart) {
            if (c == 11 && !haveDir) {
                dx = toReal(value(i));
            } else if (c == 21 && !haveDir) {
                dy = toReal(value(i));
                haveDir = true;
            }
            continue;
        }
        switch (c) {
        case 2:
            if (!haveName) {
                name = value(i);
                haveName = true;
            }
            break;
        case 10:
        case 20:
        case 30:
            // The first complete point counts. It is complete once its 30 has come; coordinates
            // after that are ignored.
            if (!havePoint)
                r[c / 10 - 1] = toReal(value(i));
            havePoint = havePoint || c == 30;
            break;
        case 41:
            r[3] = toReal(value(i));
            break;
        case 42:
            r[4] = toReal(value(i));
            break;
        case 43:
            r[5] = toReal(value(i));
            break;
        case 50:
            if (e.type == EntityType::Insert)
                r[6] = toReal(value(i));
            break;
        case 44:
            r[7] = toReal(value(i));
            break;
        case 45:
            r[8] = toReal(value(i));
            break;
        case 70:
            if (e.type == EntityType::Insert)
                cols = toInt(value(i));
            break;
        case 71:
            if (e.type == EntityType::Insert)
                rows = toInt(value(i));
            break;
        default:
            break;
        }
    }
    // Turns the table's direction into the rotation an INSERT would have in degrees: (0, 1) gives
    // atan2(1, 0), which is 90. A zero or non-finite direction leaves the rotation at 0.
    if (haveDir && std::isfinite(dx) && std::isfinite(dy) && (dx != 0.0 || dy != 0.0))
        r[6] = std::atan2(dy, dx) * 180.0 / kPi;
    e.str = static_cast<int32_t>(doc_.strings.size());
    doc_.strings.push_back(std::move(name));
    // At least one column and row, so that an insert with a count of 0 or less is still shown
    // once. The two zeros are the first attribute and the number of attributes, filled in by
    // finishObject as ATTRIBs arrive.
    doc_.ints.insert(doc_.ints.end(), {std::max(1, cols), std::max(1, rows), 0, 0});
}

// DIMENSION: its block, the block's insertion point and the definition (drawn from it when the block is
// missing), with the dimension variables overridden on this dimension.
void DxfReader::readDimension(Entity& e, size_t end)
{
    double* r = pushReals(e, {0, 0, 0});
    std::string name;
    DimensionDef d;
    // Gives the point that an x code belongs to. Code 12 is missing on purpose of the layout: it
    // is the block's insertion point and goes to the reals. The callers admit just the codes
    // listed here, so null is not dereferenced.
    auto point = [&](int c) -> Vec2* {
        switch (c) {
        case 10:
            return &d.p10;
        case 11:
            return &d.p11;
        case 13:
            return &d.p13;
        case 14:
            return &d.p14;
        case 15:
            return &d.p15;
        case 16:
            return &d.p16;
        default:
            return nullptr;
        }
    };
    for (size_t i = 0; i < end; ++i) {
        const int c = code(i);
        if (c == 2 && name.empty())
            name = value(i);
        else if (c == 12 || c == 22 || c == 32)
            r[c / 10 - 1] = toReal(value(i));
        else if (c == 10 || c == 11 || (c >= 13 && c <= 16))
            point(c)->x = toReal(value(i));
        else if (c == 20 || c == 21 || (c >= 23 && c <= 26))
            point(c - 10)->y = toReal(value(i));
        if (c == 11 || c == 21)
            d.hasTextPosition = true;
        switch (c) {
        case 1:
            d.text = value(i);
            break;
        case 3:
            d.style = doc_.intern(value(i));
            break;
        case 50:
            d.angle = toReal(value(i));
            break;
        case 53:
            d.textAngle = toReal(value(i));
            d.hasTextAngle = true;
            break;
        case 70: {
            const int flags = toInt(value(i));
            // The low three bits are the kind of dimension, the rest are flags: 70 = 102 is 64 +
            // 32 + 6, so type 6 with the ordinate along x.
            d.type = flags & 7;
            d.ordinateX = (flags & 64) != 0;
            break;
        }
        default:
            break;
        }
    }
    // An arc-length or a jogged radius dimension is drawn from its block only: its own points are none of
    // the kinds a missing block is drawn from.
    if (doc_.name(e.typeName) != "DIMENSION")
        d.type = -1;
    // The overrides stand in the extended data, which starts where the entity's own pairs end.
    readDimStyleOverrides(d, end);
    e.str = static_cast<int32_t>(doc_.strings.size());
    doc_.strings.push_back(std::move(name));
    // The entity's one int is an index into the dimensions; copyPiece shifts it when the dimension
    // comes from a piece.
    doc_.ints.push_back(static_cast<int32_t>(doc_.dimensions.size()));
    doc_.dimensions.push_back(std::move(d));
}

// Dimension variables overridden on one dimension: ACAD's DSTYLE extended data, pairs of a 1070 variable
// code and its value.
void DxfReader::readDimStyleOverrides(DimensionDef& d, size_t begin)
{
    // Set by the string DSTYLE and cleared by the next application. Braces and other pairs in
    // between match no branch and are passed over.
    bool dstyle = false;
    for (size_t i = begin; i < count_; ++i) {
        const int c = code(i);
        if (c == 1001) {
            dstyle = false;
        } else if (c == 1000 && value(i) == "DSTYLE") {
            dstyle = true;
        } else if (dstyle && c == 1070 && i + 1 < count_ && d.overrides.size() < 256) {
            // Takes two pairs at once: 1070 with 147 followed by 1040 with 0.5 sets variable 147
            // to 0.5. Text, numbers and handles go to separate lists. The value is skipped even
            // when its type is not known, because an integer value would otherwise be read as the
            // next variable.
            const int var = toInt(value(i));
            const int vc = code(i + 1);
            if (vc == 1000)
                d.overrideStrings.emplace_back(var, value(i + 1));
            else if (vc == 1040 || vc == 1070 || vc == 1071)
                d.overrides.emplace_back(var, toReal(value(i + 1)));
            else if (vc == 1005)
                d.overrideHandles.emplace_back(var, toHandle(value(i + 1)));
            ++i;
        }
    }
}

// LEADER: x, y, z per vertex; the ints: arrowhead flag, path type and its dimension style with the
// overrides of its own (a DimensionDef of type -1).
void DxfReader::readLeader(Entity& e, size_t end)
{
    std::vector<double>& R = doc_.reals;
    int arrow = 1, path = 0;
    for (size_t i = 0; i < end; ++i) {
        const int c = code(i);
        switch (c) {
        case 3:
            e.str2 = doc_.intern(value(i));
            break;
        case 71:
            arrow = toInt(value(i));
            break;
        case 72:
            path = toInt(value(i));
            break;
        case 10:
            R.insert(R.end(), {toReal(value(i)), 0.0, 0.0});
            break;
        case 20:
        case 30:
            // Guards a y or z that comes before the first x: without a vertex of its own the write
            // would hit the values of the entity before.
            if (R.size() - e.real0 >= 3)
                R[R.size() - 3 + static_cast<size_t>(c / 10 - 1)] = toReal(value(i));
            break;
        default:
            break;
        }
    }
    DimensionDef d;
    // The leader borrows a dimension record to carry its style and overrides; type -1 says that
    // there is no dimension to draw from it. Its index is the third int, the place where copyPiece
    // looks for it.
    d.type = -1;
    d.style = e.str2;
    readDimStyleOverrides(d, end);
    doc_.ints.insert(doc_.ints.end(), {arrow, path, static_cast<int32_t>(doc_.dimensions.size())});
    doc_.dimensions.push_back(std::move(d));
}

// MULTILEADER: the text of its MTEXT content laid out like an MTEXT (the first values, as readMText lays
// them out), its arrowhead size, its landing gap (how far a text frame stands off the text), whether the
// text is framed, and the paths of its leaders: every leader line runs from its arrowhead through its
// vertices to the leader's landing point, and the dogleg continues from there.
void DxfReader::readMLeader(Entity& e, size_t end)
{
    struct Leader
    {
        // One leader of the object: its lines, the landing point they share and the direction and
        // length of the dogleg.
        std::vector<std::vector<Vec2>> lines;
        Vec2 last, dogleg{1.0, 0.0};
        bool hasLast = false;
        double doglegLength = 0.0;
    };
    double* r = pushReals(e, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0});
    int attach = 1, hasDir = 0, hasText = 1, lineType = 1, doglegOn = 1, contentType = 2, frame = 0;
    double mainArrow = 0.0;
    std::string text;
    std::vector<Leader> leaders;
    // The data is nested: the object holds a context, the context holds leaders and a leader holds
    // lines. The same codes mean different things on each level, so the level is tracked and
    // decides how a pair is read.
    enum
    {
        Main,
        Context,
        InLeader,
        InLine
    } where = Main;
    for (size_t i = 0; i < end; ++i) {
        const int c = code(i);
        const std::string& v = value(i);
        // The opening marks are accepted only on the level they belong to. That matters for 304,
        // which opens a line inside a leader but carries the text directly inside the context.
        if (c == 300 && v == "CONTEXT_DATA{") {
            where = Context;
        } else if (c == 302 && where == Context && v == "LEADER{") {
            where = InLeader;
            leaders.emplace_back();
        } else if (c == 304 && where == InLeader && v == "LEADER_LINE{") {
            where = InLine;
            leaders.back().lines.emplace_back();
        } else if (c == 305 && where == InLine) {
            where = InLeader;
        } else if (c == 303 && where == InLeader) {
            where = Context;
        } else if (c == 301 && where == Context) {
            where = Main;
        } else if (where == InLine) {
            std::vector<Vec2>& line = leaders.back().lines.back();
            // A point starts with its x; a y without a point is ignored. The limit bounds a
            // damaged line.
            if (c == 10 && line.size() < kMaxLeaderVertices)
                line.push_back({toReal(v), 0.0});
            else if (c == 20 && !line.empty())
                line.back().y = toReal(v);
        } else if (where == InLeader) {
            Leader& l = leaders.back();
            if (c == 10) {
                l.last.x = toReal(v);
                // Without a landing point neither the end of the lines nor a dogleg can be placed,
                // so its presence is noted rather than assuming (0, 0).
                l.hasLast = true;
            } else if (c == 20) {
                l.last.y = toReal(v);
            } else if (c == 11) {
                l.dogleg.x = toReal(v);
            } else if (c == 21) {
                l.dogleg.y = toReal(v);
            } else if (c == 40) {
                l.doglegLength = toReal(v);
            }
        } else if (where == Context) {
            switch (c) {
            case 12:
            case 22:
            case 32:
                r[c / 10 - 1] = toReal(v);
                break;
            case 41:
                r[3] = toReal(v);
                break;
            case 43:
                r[4] = toReal(v);
                break;
            case 13:
            case 23:
            case 33:
                r[5 + c / 10 - 1] = toReal(v);
                hasDir = 1;
                break;
            case 42:
                // The context gives radians, while slot 8 holds degrees as for an MTEXT: pi / 2
                // becomes 90.
                r[8] = toReal(v) * 180.0 / kPi;
                break;
            case 45:
                r[9] = toReal(v);
                break;
            case 140:
                r[10] = toReal(v);
                break;
            case 145:
                r[11] = toReal(v);
                break;
            case 171:
                attach = std::max(1, std::min(3, toInt(v)));
                break;
            case 290:
                hasText = toInt(v);
                break;
            case 304:
                if (text.size() < kMaxTextBytes)
                    text += v;
                break;
            default:
                break;
            }
        } else {
            switch (c) {
            case 170:
                lineType = toInt(v);
                break;
            case 291:
                doglegOn = toInt(v);
                break;
            case 42:
                mainArrow = toReal(v);
                break;
            case 172:
                contentType = toInt(v);
                break;
            case 292:
                frame = toInt(v);
                break;
            default:
                break;
            }
        }
    }
    // The context's arrow size holds; the object's own serves when that is missing, not positive
    // or NaN. It is the last write through r, which the paths appended below may leave dangling.
    if (!(r[10] > 0.0))
        r[10] = mainArrow;
    if (hasText != 0 && contentType == 2 && !text.empty()) {
        e.str = static_cast<int32_t>(doc_.strings.size());
        doc_.strings.push_back(std::move(text));
    }
    // Paths: {vertex count, arrowhead} each in the ints, their vertices in the reals.
    std::vector<int32_t> paths;
    std::vector<double>& R = doc_.reals;
    // The vertices go straight to the reals while the descriptions of the paths are held back,
    // because their number has to be stored in front of them.
    auto addPath = [&](const std::vector<Vec2>& points, bool arrow) {
        paths.insert(paths.end(), {static_cast<int32_t>(points.size()), arrow ? 1 : 0});
        for (const Vec2& q : points)
            R.insert(R.end(), {q.x, q.y});
    };
    for (Leader& l : leaders) {
        for (std::vector<Vec2>& line : l.lines) {
            // Ends each line at the landing point. A line that has no point besides it would be a
            // single dot and is left out.
            if (l.hasLast)
                line.push_back(l.last);
            if (line.size() >= 2)
                addPath(line, true);
        }
        const double len = std::hypot(l.dogleg.x, l.dogleg.y);
        // The direction is scaled to the dogleg's length: direction (3, 4) has length 5, so for a
        // dogleg of 10 the factor is 2 and it ends at the landing point plus (6, 8). It is a path
        // of its own without an arrowhead.
        if (doglegOn != 0 && l.hasLast && len > 0.0 && l.doglegLength > 0.0 && std::isfinite(len)) {
            const double k = l.doglegLength / len;
            addPath({l.last, {l.last.x + l.dogleg.x * k, l.last.y + l.dogleg.y * k}}, false);
        }
    }
    // Five fixed ints come first, the fourth being the number of paths, then two ints per path.
    // The vertices lie in the reals from slot 12 on, one path after the other.
    doc_.ints.insert(doc_.ints.end(),
                     {attach, hasDir, lineType, static_cast<int32_t>(paths.size() / 2), frame != 0 ? 1 : 0});
    doc_.ints.insert(doc_.ints.end(), paths.begin(), paths.end());
}

// MLINE: flags, element count and the handle of its style (low and high 32 bits; its name in str2); per
// vertex its position, its miter direction and each element's offset along the miter (the first parameter
// of the element; the further ones, breaks, are not kept).
void DxfReader::readMLine(Entity& e, size_t end)
{
    int flags = 0, elements = 0;
    uint64_t style = 0;
    for (size_t i = 0; i < end; ++i) {
        if (code(i) == 71)
            flags = toInt(value(i));
        else if (code(i) == 73)
            elements = std::max(0, std::min(kMaxMLineElements, toInt(value(i))));
        else if (code(i) == 340)
            style = toHandle(value(i));
        else if (code(i) == 2)
            e.str2 = doc_.intern(value(i));
    }
    std::vector<double> data; // per vertex: x, y, miter x, miter y, then one offset per element
    const size_t stride = 4 + static_cast<size_t>(elements);
    size_t vertices = 0;
    int element = -1;   // element whose parameters follow
    int paramsLeft = 0; // parameters of that element not yet read
    bool firstParam = false;
    for (size_t i = 0; i < end; ++i) {
        const int c = code(i);
        // Found anew for each pair, since adding a vertex may move the data. It is null until the
        // first 11 pair, and everything else is skipped until then.
        double* vx = vertices > 0 ? &data[(vertices - 1) * stride] : nullptr;
        // Opens a zeroed record for the vertex. With 3 elements a record has 7 numbers, so the
        // offset of the second element at the second vertex is at 7 + 4 + 1 = 12.
        if (c == 11 && vertices < kMaxLeaderVertices) {
            data.resize(data.size() + stride, 0.0);
            ++vertices;
            data[(vertices - 1) * stride] = toReal(value(i));
            element = -1;
        } else if (!vx) {
            continue;
        } else if (c == 21) {
            vx[1] = toReal(value(i));
        } else if (c == 13) {
            vx[2] = toReal(value(i));
        } else if (c == 23) {
            vx[3] = toReal(value(i));
        } else if (c == 74) {
            // Each 74 moves on to the next element and tells how many 41 pairs belong to it.
            // Elements beyond the stated count are still stepped through, but the bounds test
            // below keeps them from being written.
            ++element;
            paramsLeft = toInt(value(i));
            firstParam = true;
        } else if (c == 41 && paramsLeft > 0) {
            --paramsLeft;
            if (firstParam && element >= 0 && element < elements)
                vx[4 + element] = toReal(value(i));
            firstParam = false;
        }
    }
    doc_.ints.insert(doc_.ints.end(),
                     {flags, elements, static_cast<int32_t>(vertices),
                      static_cast<int32_t>(style & 0xFFFFFFFFu), static_cast<int32_t>(style >> 32)});
    doc_.reals.insert(doc_.reals.end(), data.begin(), data.end());
}

// IMAGE, WIPEOUT: insertion point, the u and v vectors of one pixel, the size in pixels, the clip boundary
// in pixel coordinates (two corners of a rectangle, or a polygon) and whether clipping is on.
void DxfReader::readImage(Entity& e, size_t end)
{
    // Slots 0 and 1 are the position, 2 and 3 the u vector, 4 and 5 the v vector, 6 and 7 the
    // size; the boundary follows from slot 8. Missing values describe a single pixel of size 1 by
    // 1 along the axes.
    double* r = pushReals(e, {0, 0, 1, 0, 0, 1, 1, 1});
    int boundaryType = 1, clipping = 0;
    std::vector<double> boundary;
    for (size_t i = 0; i < end; ++i) {
        const int c = code(i);
        switch (c) {
        case 10:
        case 20:
            r[c / 10 - 1] = toReal(value(i));
            break;
        case 11:
        case 21:
            r[2 + c / 10 - 1] = toReal(value(i));
            break;
        case 12:
        case 22:
            r[4 + c / 10 - 1] = toReal(value(i));
            break;
        case 13:
        case 23:
            r[6 + c / 10 - 1] = toReal(value(i));
            break;
        case 71:
            boundaryType = toInt(value(i));
            break;
        case 280:
            clipping = toInt(value(i));
            break;
        case 14:
            // A boundary point enters with y at 0 and the 24 pair completes it. The limit counts
            // numbers, two to a point.
            if (boundary.size() < 2 * kMaxLeaderVertices)
                boundary.insert(boundary.end(), {toReal(value(i)), 0.0});
            break;
        case 24:
            if (!boundary.empty())
                boundary.back() = toReal(value(i));
            break;
        default:
            break;
        }
    }
    doc_.ints.insert(doc_.ints.end(), {boundaryType, clipping, static_cast<int32_t>(boundary.size() / 2)});
    doc_.reals.insert(doc_.reals.end(), boundary.begin(), boundary.end());
}

void DxfReader::readHatch(Entity& e, size_t end)
{
    HatchDef h;
    size_t i = 0;
    // The hatch is read with one cursor that moves forward, since the meaning of a code depends on
    // what came before it. This test looks without moving; realAt and intAt below step over the
    // pair only when it has the wanted code and otherwise give the default and stay.
    auto at = [&](int c) { return i < end && code(i) == c; };
    auto realAt = [&](int c, double def) {
        if (at(c))
            return toReal(value(i++));
        return def;
    };
    auto intAt = [&](int c, int def) {
        if (at(c))
            return toInt(value(i++));
        return def;
    };
    constexpr size_t kMaxLoopPoints = 1000000;
    size_t points = 0;

    // Each branch moves the cursor by at least one pair, the last one included, so the loop ends
    // for any input.
    while (i < end) {
        const int c = code(i);
        if (c == 30) {
            h.elevation = toReal(value(i++));
        } else if (c == 2) {
            h.patternName = value(i++);
        } else if (c == 70) {
            h.solid = toInt(value(i++)) == 1;
        } else if (c == 450) {
            if (toInt(value(i++)) != 0)
                h.solid = true; // gradient fill
        } else if (c == 52) {
            h.patternAngle = toReal(value(i++));
        } else if (c == 41) {
            h.patternScale = toReal(value(i++));
        } else if (c == 77) {
            h.patternDouble = toInt(value(i++)) != 0;
        } else if (c == 98) {
            h.seedCount = std::max(0, toInt(value(i++)));
        } else if (c == 75) {
            h.style = std::clamp(toInt(value(i++)), 0, 2);
        } else if (c == 91) {
            const int loops = toInt(value(i++));
            // The count is a promise that the data may not keep, so a path is read only if its 92
            // is really there. The loops below check their counts in the same way.
            for (int l = 0; l < loops && at(92); ++l) {
                const int type = toInt(value(i++));
                std::vector<Vec2> loop;
                // Bit 2 marks a path given as a polyline; otherwise it is a list of edges.
                if (type & 2) {
                    const bool hasBulge = intAt(72, 0) != 0;
                    // The closed flag is stepped over and not used: a boundary path is taken as
                    // closed in any case.
                    intAt(73, 0);
                    const int n = intAt(93, 0);
                    std::vector<std::pair<Vec2, double>> verts;
                    for (int k = 0; k < n && at(10); ++k) {
                        Vec2 p{toReal(value(i++)), 0.0};
                        p.y = realAt(20, 0.0);
                        const double b = hasBulge ? realAt(42, 0.0) : 0.0;
                        verts.push_back({p, b});
                    }
                    // The first vertex is added directly and each segment after it through its
                    // bulge. The modulo makes the last segment lead back to the first vertex; it
                    // is added only when curved, because the straight closing line of a loop is
                    // implied.
                    for (size_t k = 0; k < verts.size(); ++k) {
                        if (k == 0)
                            loop.push_back(verts[0].first);
                        const Vec2 q = verts[(k + 1) % verts.size()].first;
                        if (k + 1 < verts.size() || std::fabs(verts[k].second) > 1e-9)
                            CurveFlattener::bulge(verts[k].first, q, verts[k].second, loop);
                    }
                } else {
                    const int edges = intAt(93, 0);
                    for (int k = 0; k < edges && at(72); ++k) {
                        const int et = toInt(value(i++));
                        // Remembers where this edge begins, so that its first point can be
                        // compared with the end of the edge before.
                        const size_t before = loop.size();
                        if (et == 1) {
                            // The braces matter: they guarantee evaluation from left to right, so
                            // the x pair is consumed before the y pair. Arguments in round
                            // brackets would have no fixed order.
                            const Vec2 a{realAt(10, 0.0), realAt(20, 0.0)};
                            const Vec2 b{realAt(11, 0.0), realAt(21, 0.0)};
                            loop.push_back(a);
                            loop.push_back(b);
                        } else if (et == 2) {
                            const Vec2 ctr{realAt(10, 0.0), realAt(20, 0.0)};
                            const double r = realAt(40, 0.0);
                            double a0 = realAt(50, 0.0), a1 = realAt(51, 360.0);
                            const bool ccw = intAt(73, 1) != 0;
                            double sweep = a1 - a0;
                            // Brings the sweep above 0: from 270 to 90 it is -180, which becomes
                            // 180; equal angles give 360, a full circle. The finite test is needed
                            // because adding to minus infinity would not end.
                            while (sweep <= 0.0 && std::isfinite(sweep))
                                sweep += 360.0;
                            if (!std::isfinite(sweep) || sweep > 360.0)
                                sweep = 360.0;
                            // Clockwise edges store their angles mirrored.
                            if (ccw)
                                CurveFlattener::arc(ctr, r, a0 * kPi / 180.0, sweep * kPi / 180.0, loop);
                            else
                                CurveFlattener::arc(ctr, r, -a0 * kPi / 180.0, -sweep * kPi / 180.0, loop);
                        } else if (et == 3) {
                            const Vec2 ctr{realAt(10, 0.0), realAt(20, 0.0)};
                            const Vec2 major{realAt(11, 1.0), realAt(21, 0.0)};
                            const double ratio = realAt(40, 1.0);
                            // The drawing gives degrees here, unlike the ELLIPSE entity, which
                            // stores radians.
                            const double a0 = realAt(50, 0.0) * kPi / 180.0,
                                         a1 = realAt(51, 360.0) * kPi / 180.0;
                            const bool ccw = intAt(73, 1) != 0;
                            // Clockwise edges store their parameters mirrored, like arcs.
                            CurveFlattener::ellipse(ctr, major, ratio, a0, a1, !ccw, loop);
                        } else if (et == 4) {
                            const int degree = intAt(94, 3);
                            const bool rational = intAt(73, 0) != 0;
                            const bool periodic = intAt(74, 0) != 0;
                            const int nk = intAt(95, 0);
                            const int nc = intAt(96, 0);
                            std::vector<double> knots, weights;
                            std::vector<Vec2> ctrl, fit;
                            for (int q = 0; q < nk && at(40); ++q)
                                knots.push_back(toReal(value(i++)));
                            for (int q = 0; q < nc && at(10); ++q) {
                                Vec2 p{toReal(value(i++)), 0.0};
                                p.y = realAt(20, 0.0);
                                ctrl.push_back(p);
                                // Weights may stand behind each control point or in one run after
                                // all of them. This line takes the first form and the loop below
                                // the second; whichever does not apply finds no 42 and consumes
                                // nothing.
                                if (rational && at(42))
                                    weights.push_back(toReal(value(i++)));
                            }
                            for (int q = 0; q < nc && rational && at(42); ++q)
                                weights.push_back(toReal(value(i++)));
                            const int nf = intAt(97, 0);
                            for (int q = 0; q < nf && at(11); ++q) {
                                Vec2 p{toReal(value(i++)), 0.0};
                                p.y = realAt(21, 0.0);
                                fit.push_back(p);
                            }
                            Vec3 tangents[2];
                            bool hasTangent[2] = {false, false};
                            // The last digit tells the tangent, 2 for the start and 3 for the end,
                            // and the first digit the axis. They are accepted in any order, and
                            // the flags record which were given.
                            while (at(12) || at(22) || at(13) || at(23)) {
                                const int tc = code(i);
                                Vec3& tv = tangents[tc % 10 == 2 ? 0 : 1];
                                (tc / 10 == 1 ? tv.x : tv.y) = toReal(value(i++));
                                hasTangent[tc % 10 == 2 ? 0 : 1] = true;
                            }
                            splineEdge(degree, knots, ctrl, weights, fit, periodic,
                                       hasTangent[0] ? &tangents[0] : nullptr,
                                       hasTangent[1] ? &tangents[1] : nullptr, loop);
                        } else {
                            // The length of an unknown edge cannot be known, so the edge list ends
                            // here; the outer loops skip what is left of it pair by pair.
                            break;
                        }
                        // Consecutive edges share their end points: drop the repeated one.
                        if (before > 0 && loop.size() > before &&
                            std::fabs(loop[before].x - loop[before - 1].x) < 1e-12 &&
                            std::fabs(loop[before].y - loop[before - 1].y) < 1e-12)
                            loop.erase(loop.begin() + static_cast<long>(before));
                    }
                }
                // Steps over the handles of the objects the boundary was made from, so that the
                // next path's 92 comes up.
                const int sources = intAt(97, 0);
                for (int k = 0; k < sources && at(330); ++k)
                    ++i;
                // The loop is implied to be closed, so a last point equal to the first would add
                // an edge of no length.
                if (loop.size() >= 2 && std::fabs(loop.front().x - loop.back().x) < 1e-12 &&
                    std::fabs(loop.front().y - loop.back().y) < 1e-12)
                    loop.pop_back();
                // An empty loop or one with a NaN or infinite point is left out, while the other
                // loops are kept.
                bool ok = !loop.empty();
                for (const Vec2& p : loop)
                    ok = ok && std::isfinite(p.x) && std::isfinite(p.y);
                // The sum runs over all loops of the hatch, kept or not. It only grows, so once
                // the limit is passed no further loop is taken.
                points += loop.size();
                if (ok && points <= kMaxLoopPoints)
                    h.loops.push_back(std::move(loop));
            }
        } else if (c == 78) {
            const int lines = toInt(value(i++));
            for (int l = 0; l < lines && at(53); ++l) {
                HatchPatternLine pl;
                pl.angle = toReal(value(i++));
                pl.baseX = realAt(43, 0.0);
                pl.baseY = realAt(44, 0.0);
                pl.offsetX = realAt(45, 0.0);
                pl.offsetY = realAt(46, 0.0);
                const int dashes = intAt(79, 0);
                for (int k = 0; k < dashes && at(49); ++k)
                    pl.dashes.push_back(toReal(value(i++)));
                // A line with more than 64 dashes is dropped whole, since cutting its list would
                // change the pattern.
                if (pl.dashes.size() <= 64)
                    h.patternLines.push_back(std::move(pl));
            }
        } else {
            ++i;
        }
    }
    if (h.patternName == "SOLID")
        h.solid = true;
    // A hatch has a single int, its index into the hatches, which copyPiece shifts; loops and
    // lines are kept in the HatchDef.
    e.int0 = static_cast<uint32_t>(doc_.ints.size());
    doc_.ints.push_back(static_cast<int32_t>(doc_.hatches.size()));
    doc_.hatches.push_back(std::move(h));
}

// A piece starts behind the SECTION object that would set this, so the section must be given
// before its first pair.
void DxfReader::beginPiece(bool blocks)
{
    section_ = blocks ? Section::Blocks : Section::Entities;
}

// Reads the last object, which no following 0 pair completes. Clearing the flag keeps it from
// being read twice when finish comes later.
void DxfReader::endPiece()
{
    if (haveObject_)
        finishObject();
    haveObject_ = false;
}

// The three merging steps for a single piece at once, on this thread. The piece's texts, hatches,
// dimensions and blocks are moved out of it, so it is of no use afterwards.
void DxfReader::appendPiece(DxfDocument& part, const DxfReader& partReader)
{
    const PiecePlace place = placePiece(part, partReader);
    makeRoom(1);
    copyPiece(doc_, part, place);
}

// Decides where a piece will go without copying its entities. It must be called in file order on
// one thread, since it interns names and adds blocks to the document. The arrays have the piece's
// room only after makeRoom, and only then may copyPiece run with the place returned here.
DxfReader::PiecePlace DxfReader::placePiece(DxfDocument& part, const DxfReader& partReader)
{
    // The object this reader still holds comes before the piece in the file, so it has to be
    // stored first.
    endPiece();
    // The first piece starts at the current sizes, the next ones where the room claimed so far
    // ends. With 100 entities and pieces of 40 and 30, the places are 100 and 140 and the room
    // becomes 170, while the arrays still hold 100.
    if (!roomPending_) {
        room_.entities = doc_.entities.size();
        room_.reals = doc_.reals.size();
        room_.ints = doc_.ints.size();
        room_.strings = doc_.strings.size();
        room_.hatches = doc_.hatches.size();
        room_.dimensions = doc_.dimensions.size();
        room_.topLevel = doc_.topLevel.size();
        roomPending_ = true;
    }
    PiecePlace p;
    p.entities = room_.entities;
    p.reals = room_.reals;
    p.ints = room_.ints;
    p.strings = room_.strings;
    p.hatches = room_.hatches;
    p.dimensions = room_.dimensions;
    p.topLevel = room_.topLevel;
    room_.entities += part.entities.size();
    room_.reals += part.reals.size();
    room_.ints += part.ints.size();
    room_.strings += part.strings.size();
    room_.hatches += part.hatches.size();
    room_.dimensions += part.dimensions.size();
    room_.topLevel += part.topLevel.size();
    const auto entityBase = static_cast<uint32_t>(p.entities);

    // Interned in the piece's order of first use, which keeps the whole drawing's order of first use.
    p.names.resize(part.names.size());
    // The result translates the piece's name numbers into the document's. A name that both know
    // gets the document's existing number.
    for (size_t i = 0; i < p.names.size(); ++i)
        p.names[i] = doc_.intern(part.names[i]);

    // Taken before the blocks are added. As addBlock appends even a repeated definition, block n
    // of the piece becomes blockBase + n.
    const int blockBase = static_cast<int>(doc_.blocks.size());
    for (BlockDef& b : part.blocks) {
        // A block's entity list is shifted here and not in copyPiece, because the block itself
        // moves into the document now.
        for (uint32_t& index : b.entities)
            index += entityBase;
        addBlock(std::move(b));
    }

    // Where the piece left off is where this reader goes on.
    openPolyline_ =
        partReader.openPolyline_ >= 0 ? partReader.openPolyline_ + static_cast<int>(entityBase) : -1;
    openInsert_ = partReader.openInsert_ >= 0 ? partReader.openInsert_ + static_cast<int>(entityBase) : -1;
    // Set after the loop, since addBlock made each added block the current one. If the piece ended
    // outside a definition, so does this reader.
    if (partReader.section_ == Section::Blocks)
        block_ = partReader.block_ >= 0 ? partReader.block_ + blockBase : -1;
    // An open polyline or insert may get vertices or attributes from the pairs that follow. The
    // caller must then copy the piece before reading on, as those pairs change the stored entity.
    p.leftOpen = openPolyline_ >= 0 || openInsert_ >= 0;
    // Links between text columns are handles, not indexes, so they need no shift.
    linkedColumns_.insert(linkedColumns_.end(), partReader.linkedColumns_.begin(),
                          partReader.linkedColumns_.end());
    return p;
}

namespace {

// The bytes that growing v to n elements takes from its capacity; none when it has to move.
struct FreshBytes
{
    // The unused memory behind the current elements that the growth will fill.
    char* begin = nullptr;
    size_t bytes = 0;
};

template <typename T> FreshBytes freshBytes(std::vector<T>& v, size_t n)
{
    // If the new size exceeds the capacity, the vector takes new memory, and populating the old
    // would be wasted. With 100 elements, capacity 1000 and n = 300, the result is the room of 200
    // elements behind the first 100.
    if (n <= v.size() || n > v.capacity())
        return {};
    return {reinterpret_cast<char*>(v.data() + v.size()), (n - v.size()) * sizeof(T)};
}

// Populates the pages of the blocks on the threads, in steps of 2 MiB: growing the vectors then only writes
// to memory that is there, instead of taking every page fault on the thread that grows them.
void populateOnThreads(const std::vector<FreshBytes>& blocks, unsigned threads)
{
    constexpr size_t kStep = size_t(2) << 20;
    std::vector<FreshBytes> steps;
    for (const FreshBytes& b : blocks) {
        // A block of 5 MiB makes steps of 2, 2 and 1 MiB.
        for (size_t at = 0; at < b.bytes; at += kStep)
            steps.push_back({b.begin + at, std::min(kStep, b.bytes - at)});
    }
    std::atomic<size_t> next{0};
    auto run = [&] {
        // The shared counter hands each step to exactly one thread, whichever is free next.
        for (size_t k = next++; k < steps.size(); k = next++)
            populatePages(steps[k].begin, steps[k].bytes);
    };
    runOnThreads(std::min<size_t>(threads, steps.size()), run);
}

} // namespace

// Grows the arrays to hold all the pieces placed so far and does nothing when none is waiting. The
// new elements are blank until copyPiece fills them. Growing may move the arrays, so it must not
// run while pieces are being copied or while a pointer into the arrays is in use.
void DxfReader::makeRoom(unsigned threads)
{
    if (!roomPending_)
        return;
    roomPending_ = false;
    // Only the three arrays of plain numbers and entities are prepared this way. They have
    // capacity from reserve when the drawing's size was known in advance.
    if (threads > 1)
        populateOnThreads({freshBytes(doc_.entities, room_.entities), freshBytes(doc_.reals, room_.reals),
                           freshBytes(doc_.ints, room_.ints)},
                          threads);
    doc_.entities.resize(room_.entities);
    doc_.reals.resize(room_.reals);
    doc_.ints.resize(room_.ints);
    doc_.strings.resize(room_.strings);
    doc_.hatches.resize(room_.hatches);
    doc_.dimensions.resize(room_.dimensions);
    doc_.topLevel.resize(room_.topLevel);
}

// Fills a piece's reserved places. It changes no size and writes only inside the ranges of its own
// place, which is why several pieces can be copied at the same time. Whatever the piece numbered
// from 0 has to be shifted by the start of the matching range or translated through the names.
void DxfReader::copyPiece(DxfDocument& doc, DxfDocument& part, const PiecePlace& p)
{
    const auto& names = p.names;
    // Negative numbers are no names but marks such as BYLAYER and BYBLOCK, and pass unchanged.
    auto name = [&](int32_t n) { return n >= 0 ? names[static_cast<size_t>(n)] : n; };
    const auto entityBase = static_cast<int32_t>(p.entities);
    const auto stringBase = static_cast<int32_t>(p.strings);
    std::copy(part.reals.begin(), part.reals.end(), doc.reals.begin() + static_cast<ptrdiff_t>(p.reals));
    std::copy(part.ints.begin(), part.ints.end(), doc.ints.begin() + static_cast<ptrdiff_t>(p.ints));
    std::move(part.strings.begin(), part.strings.end(),
              doc.strings.begin() + static_cast<ptrdiff_t>(p.strings));
    Entity* out = doc.entities.data() + p.entities;
    for (Entity e : part.entities) {
        e.layer = name(e.layer);
        e.lineType = name(e.lineType);
        e.typeName = name(e.typeName);
        e.str2 = name(e.str2);
        if (e.str >= 0)
            e.str += stringBase;
        // An entity whose reals began at 10 in a piece placed at 5000 finds them at 5010. The ints
        // are corrected below in the document's copy, so this shift has to come first.
        e.real0 += static_cast<uint32_t>(p.reals);
        e.int0 += static_cast<uint32_t>(p.ints);
        // The numbers that point at other things of the piece.
        int32_t* ints = doc.ints.data() + e.int0;
        switch (e.type) {
        case EntityType::Text:
        case EntityType::Attrib:
        case EntityType::AttDef:
            // The sixth int of a text is the number of its tag, and -1 where there is none.
            if (e.intCount >= 6 && ints[5] >= 0)
                ints[5] += stringBase;
            break;
        case EntityType::Insert:
        case EntityType::Table:
            // The first attribute's index means something only when there are attributes; the 0 of
            // an insert without any must stay.
            if (e.intCount >= 4 && ints[3] > 0)
                ints[2] += entityBase;
            break;
        case EntityType::Dimension:
            if (e.intCount >= 1)
                ints[0] += static_cast<int32_t>(p.dimensions);
            break;
        case EntityType::Leader:
            if (e.intCount >= 3)
                ints[2] += static_cast<int32_t>(p.dimensions);
            break;
        case EntityType::Hatch:
            if (e.intCount >= 1)
                ints[0] += static_cast<int32_t>(p.hatches);
            break;
        default:
            break;
        }
        *out++ = e;
    }
    DimensionDef* dim = doc.dimensions.data() + p.dimensions;
    for (DimensionDef& d : part.dimensions) {
        d.style = name(d.style);
        *dim++ = std::move(d);
    }
    std::move(part.hatches.begin(), part.hatches.end(),
              doc.hatches.begin() + static_cast<ptrdiff_t>(p.hatches));
    uint32_t* top = doc.topLevel.data() + p.topLevel;
    // Top-level indexes count entities, so they shift by the piece's first entity.
    for (uint32_t index : part.topLevel)
        *top++ = index + static_cast<uint32_t>(entityBase);
}

// Call it once, after the last pair or piece. It stores the last object and then resolves what
// could not be known while reading: which layout owns an entity, the draw order, inverted clips,
// joined columns, pattern lines and the decoded names.
void DxfReader::finish()
{
    makeRoom(1);
    if (haveObject_)
        finishObject();
    haveObject_ = false;

    // Decoding waits until now because it depends on the version and code page from the header.
    const DxfTextCodec codec(doc_.version, doc_.codePage);
    doc_.utf8 = codec.isUtf8();

    // Layer "0" exists in every drawing, listed or not.
    if (!doc_.layerIndex.count("0")) {
        LayerDef zero;
        zero.name = "0";
        doc_.layerIndex.emplace("0", static_cast<int>(doc_.layers.size()));
        doc_.layers.push_back(zero);
    }
    // Layouts come first: the draw order sorts the entity lists that resolveLayouts fills.
    resolveLayouts();
    resolveDrawOrder();
    resolveInvertedClips();
    resolveMTextColumns();
    buildHatchPatterns();

    // Names are final now: decode them and resolve layers and line types by name once.
    doc_.names16.resize(doc_.names.size());
    doc_.layerOfName_.assign(doc_.names.size(), -1);
    doc_.lineTypeCodeOfName_.assign(doc_.names.size(), 0);
    doc_.lineTypeOfName_.assign(doc_.names.size(), -1);
    for (size_t i = 0; i < doc_.names.size(); ++i) {
        doc_.names16[i] = codec.decode(doc_.names[i]).toStdU16String();
        const std::string key = DxfDocument::upper(doc_.names[i]);
        const auto layer = doc_.layerIndex.find(key);
        if (layer != doc_.layerIndex.end())
            doc_.layerOfName_[i] = layer->second;
        const auto lt = doc_.lineTypeIndex.find(key);
        if (lt != doc_.lineTypeIndex.end())
            doc_.lineTypeOfName_[i] = lt->second;
        // A line type that the table does not list is classified by its name alone, as there are
        // no dashes to go by.
        doc_.lineTypeCodeOfName_[i] = lt != doc_.lineTypeIndex.end()
                                          ? doc_.lineTypes[static_cast<size_t>(lt->second)].code
                                          : LineTypeClassifier::classifyName(doc_.names[i]);
    }
    for (LayoutDef& l : doc_.layouts)
        l.displayName = codec.decode(l.name).toStdU16String();
    // A style without a font file falls back to its own name as the font's.
    for (TextStyleDef& st : doc_.styles)
        st.fontName = codec.decode(st.font.empty() ? st.name : st.font).toStdU16String();
    doc_.shapeFiles16.clear();
    for (const std::string& f : doc_.shapeFiles)
        doc_.shapeFiles16.push_back(codec.decode(f).toStdU16String());
}

namespace {

// The entities as the sort table orders them: by the handle each sorts as, its own unless the table gives
// another; entities of equal sort handles keep their file order. Empty when the table changes nothing.
std::vector<uint32_t> sortedEntities(const DxfDocument& doc, const std::vector<uint32_t>& entities,
                                     const std::vector<std::pair<uint64_t, uint64_t>>& table)
{
    // If the table lists an entity more than once, its first entry holds.
    std::unordered_map<uint64_t, uint64_t> sortAs(table.begin(), table.end());
    std::vector<std::pair<uint64_t, uint32_t>> keyed;
    keyed.reserve(entities.size());
    for (uint32_t e : entities) {
        const uint64_t handle = doc.entities[e].handle;
        const auto it = handle ? sortAs.find(handle) : sortAs.end();
        // With handles 10, 20 and 30 in file order and 10 sorting as 25, the keys are 25, 20 and
        // 30, and the order becomes 20, 10, 30. A table entry of 0 counts as not given.
        keyed.emplace_back(it != sortAs.end() && it->second ? it->second : handle, e);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<uint32_t> order;
    order.reserve(keyed.size());
    for (const auto& k : keyed)
        order.push_back(k.second);
    // An empty result stands for the file order, so unchanged lists are not stored twice.
    return order == entities ? std::vector<uint32_t>() : order;
}

} // namespace

// Applies each sort table to the layout and to the blocks that belong to its record. The entity
// lists keep their file order; the sorted one is stored beside them.
void DxfReader::resolveDrawOrder()
{
    if (sortTables_.empty())
        return;
    for (LayoutDef& l : doc_.layouts) {
        const auto table = l.blockRecord ? sortTables_.find(l.blockRecord) : sortTables_.end();
        if (table != sortTables_.end())
            l.drawOrder = sortedEntities(doc_, l.entities, table->second);
    }
    for (BlockDef& b : doc_.blocks) {
        const auto table = b.record ? sortTables_.find(b.record) : sortTables_.end();
        if (table != sortTables_.end())
            b.drawOrder = sortedEntities(doc_, b.entities, table->second);
    }
    sortTables_.clear();
}

// Builds the list of layouts and shares the entities out among them. The model layout is always
// first. Owners are matched by block record handle, so the layouts must be complete before
// entities are assigned, and sorting comes last because the assignment works with positions in the
// list.
void DxfReader::resolveLayouts()
{
    uint64_t modelRecord = 0, activePaperRecord = 0;
    for (const auto& r : doc_.blockRecords) {
        const std::string u = DxfDocument::upper(r.second);
        if (u == "*MODEL_SPACE")
            modelRecord = r.first;
        else if (u == "*PAPER_SPACE")
            activePaperRecord = r.first;
    }

    std::vector<LayoutDef>& layouts = doc_.layouts;
    // The model layout is made here, whether or not the drawing lists one, and so has index 0
    // below. A LAYOUT object that turns out to be the model's is skipped for that reason.
    LayoutDef model;
    model.name = "Model";
    model.model = true;
    model.blockRecord = modelRecord;
    layouts.push_back(model);

    // A layout whose block record link is broken is found again through the record's own 340 link.
    std::unordered_map<uint64_t, uint64_t> layoutRecord;
    for (const auto& rl : recordLayout_)
        layoutRecord[rl.second] = rl.first;
    for (auto& lo : layoutObjects_) {
        LayoutDef& l = lo.second;
        // A record that exists is trusted as it stands; an unknown one, 0 included, is replaced by
        // the record that names this layout, or by 0 if there is none.
        if (!doc_.blockRecords.count(l.blockRecord)) {
            const auto it = layoutRecord.find(lo.first);
            l.blockRecord = it != layoutRecord.end() ? it->second : 0;
        }
        const bool isModel =
            (modelRecord != 0 && l.blockRecord == modelRecord) || DxfDocument::upper(l.name) == "MODEL";
        if (isModel)
            continue;
        bool duplicate = false;
        // Two layouts for one record would compete for the same entities, so the first one keeps
        // it. Layouts without a record are not compared and all stay.
        for (const LayoutDef& other : layouts)
            duplicate = duplicate || (l.blockRecord != 0 && other.blockRecord == l.blockRecord);
        if (duplicate)
            continue;
        l.model = false;
        layouts.push_back(std::move(l));
    }
    layoutObjects_.clear();

    std::unordered_map<uint64_t, size_t> byRecord;
    for (size_t i = 0; i < layouts.size(); ++i) {
        if (layouts[i].blockRecord)
            byRecord[layouts[i].blockRecord] = i;
    }
    // Finds the layout for paper space entities without a known owner: that of the *Paper_Space
    // record, else the one with the lowest order, else a new one. It may append to layouts, so no
    // reference to an element may be held across the call.
    auto activePaper = [&]() -> size_t {
        if (activePaperRecord && byRecord.count(activePaperRecord))
            return byRecord[activePaperRecord];
        size_t best = 0;
        for (size_t i = 1; i < layouts.size(); ++i) {
            if (best == 0 || layouts[i].order < layouts[best].order)
                best = i;
        }
        // Index 0 is the model, so it means that no paper layout was found. Once made, the new
        // layout is found by the search above, so a second call does not add another.
        if (best == 0) {
            LayoutDef paper;
            paper.name = "Layout1";
            paper.order = 1;
            paper.blockRecord = activePaperRecord;
            layouts.push_back(paper);
            best = layouts.size() - 1;
            if (activePaperRecord)
                byRecord[activePaperRecord] = best;
        }
        return best;
    };

    // Each entity's layout is found first, so that each layout's list is made to measure (a large
    // drawing's list would otherwise be copied over and over while it grows). Known owners are looked up
    // on every core for a large drawing (the table is only read); the rest go in file order after: the
    // active paper space layout they may go to is made when first needed, and entities owned by its record
    // find it from then on.
    constexpr uint32_t kLater = UINT32_MAX;
    // One layout index per top-level entity. kLater marks those whose owner is unknown and that
    // are settled in file order below.
    std::vector<uint32_t> targets(doc_.topLevel.size());
    std::atomic<size_t> next{0};
    auto lookUp = [&] {
        // Each turn takes the next stretch of 16384 entities: turn 2 covers 32768 to 49151.
        // Threads write to different elements of targets and only read the rest, so no lock is
        // needed.
        for (size_t from = kEntitiesPerStep * next++; from < targets.size();
             from = kEntitiesPerStep * next++) {
            for (size_t i = from; i < std::min(targets.size(), from + kEntitiesPerStep); ++i) {
                const Entity& e = doc_.entities[doc_.topLevel[i]];
                const auto owner = e.owner ? byRecord.find(e.owner) : byRecord.end();
                targets[i] = owner != byRecord.end() ? static_cast<uint32_t>(owner->second) : kLater;
            }
        }
    };
    // One thread up to 65535 entities and one more for each further 65536: 200000 give 3 + 1 = 4,
    // within the number of cores.
    runOnThreads(std::min<size_t>(usableCores(), targets.size() / (4 * kEntitiesPerStep) + 1), lookUp);
    for (size_t i = 0; i < targets.size(); ++i) {
        if (targets[i] != kLater)
            continue;
        const Entity& e = doc_.entities[doc_.topLevel[i]];
        size_t target = 0;
        // The owner is looked up again because activePaper may have added a record since the first
        // pass.
        const auto owner = e.owner ? byRecord.find(e.owner) : byRecord.end();
        if (owner != byRecord.end())
            target = owner->second;
        else if (e.flags & kPaperSpace)
            target = activePaper();
        targets[i] = static_cast<uint32_t>(target);
    }
    // Counted after the last layout may have been added, so that the counts fit the list.
    std::vector<size_t> counts(layouts.size());
    for (uint32_t target : targets)
        ++counts[target];
    for (size_t i = 0; i < layouts.size(); ++i)
        layouts[i].entities.reserve(counts[i]);
    for (size_t i = 0; i < targets.size(); ++i)
        layouts[targets[i]].entities.push_back(doc_.topLevel[i]);

    // Layouts other than the active one keep their entities in their *Paper_Space block.
    for (size_t b = 0; b < doc_.blocks.size(); ++b) {
        const BlockDef& block = doc_.blocks[b];
        // Skipping empty blocks also keeps an empty *Paper_Space block from bringing a paper
        // layout into being.
        if (block.entities.empty())
            continue;
        const std::string u = DxfDocument::upper(block.name);
        // The comparison covers 12 characters, the length of the name, so "*PAPER_SPACE0" and its
        // like match too.
        const bool paper = u.compare(0, 12, "*PAPER_SPACE") == 0;
        const bool modelBlock = u == "*MODEL_SPACE";
        if (!paper && !modelBlock)
            continue;
        size_t target = 0;
        if (paper) {
            const auto it = block.record ? byRecord.find(block.record) : byRecord.end();
            if (it != byRecord.end())
                target = it->second;
            else if (u == "*PAPER_SPACE")
                target = activePaper();
            else
                continue; // a layout nobody lists
        }
        // Taken after activePaper has run, as that may move the layouts.
        std::vector<uint32_t>& list = layouts[target].entities;
        list.insert(list.end(), block.entities.begin(), block.entities.end());
    }

    // The model at index 0 stays out of the sort. Layouts of equal order are arranged by name.
    // From here on the indexes in byRecord and targets no longer fit.
    std::stable_sort(layouts.begin() + 1, layouts.end(), [](const LayoutDef& a, const LayoutDef& b) {
        if (a.order != b.order)
            return a.order < b.order;
        return a.name < b.name;
    });
    layouts[0].order = 0;
}

void DxfReader::buildHatchPatterns()
{
    const bool metric = doc_.metric;
    auto build = [metric](HatchDef& h) {
        if (h.solid || h.loops.empty())
            return;
        // Works on a copy, so the hatch keeps the lines it was read with. A hatch without any gets
        // those of the standard pattern of its name, at its angle and scale.
        std::vector<HatchPatternLine> lines = h.patternLines;
        if (lines.empty())
            lines =
                HatchPatternFiller::standardPattern(h.patternName, h.patternAngle, h.patternScale, metric);
        if (h.patternDouble && h.patternLines.empty()) {
            // Double hatching repeats every family turned by 90 degrees.
            const size_t n = lines.size();
            // The number of lines is fixed beforehand because the loop appends to the list it
            // walks, and l is a copy because that appending may move the elements.
            for (size_t k = 0; k < n; ++k) {
                HatchPatternLine l = lines[k];
                l.angle += 90.0;
                const double ox = l.offsetX, bx = l.baseX;
                // A quarter turn takes (x, y) to (-y, x): an offset of (0, 5) becomes (-5, 0), and
                // a family at 45 degrees gets a partner at 135.
                l.offsetX = -l.offsetY;
                l.offsetY = ox;
                l.baseX = -l.baseY;
                l.baseY = bx;
                lines.push_back(l);
            }
        }
        h.patternLeftOut = !HatchPatternFiller::fill(h.loops, lines, h.patternStarts, h.patternEnds);
    };
    // Each hatch's lines are its own: many hatches are filled on every core, each the same as alone.
    std::vector<HatchDef>& hatches = doc_.hatches;
    // Below 256 hatches one thread does the work; 1000 hatches use at most 1000 / 256 = 3. The
    // inner maximum is there because hardware_concurrency may return 0.
    const size_t threads = hatches.size() < kHatchesPerThread
                               ? 1
                               : std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()),
                                                  hatches.size() / kHatchesPerThread);
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto run = [&] {
        // An exception that left a thread's function would end the program. Running out of memory
        // is therefore noted, the thread stops, and the error is thrown again on the calling
        // thread after the work is over.
        try {
            for (size_t k = next++; k < hatches.size(); k = next++)
                build(hatches[k]);
        } catch (const std::bad_alloc&) {
            failed = true;
        }
    };
    runOnThreads(threads, run);
    if (failed)
        throw std::bad_alloc();
}

} // namespace wqcad
