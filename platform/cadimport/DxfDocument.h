#pragma once

#include "Affine2d.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace wqcad {

enum class EntityType : uint8_t
{
    Other, // kept for the counts only (OLE2FRAME, ...)
    Point,
    Line,
    Circle,
    Arc,
    Ellipse,
    LwPolyline,
    Polyline,
    Spline, // SPLINE and HELIX
    Text,
    Attrib,
    AttDef,
    MText,
    Insert,
    Table, // ACAD_TABLE: drawn from its block like an INSERT
    Dimension,
    Leader,
    Hatch,
    Solid,
    Trace,
    Face3d,
    MLeader,  // MULTILEADER: leader lines, arrowheads, dogleg and its text
    MLine,    // its element lines
    Wipeout,  // its boundary
    Image,    // its frame (or clip boundary)
    Shape,    // its strokes, from the drawing's shape files
    Viewport, // a paper-space window on the model space
    XLine,    // a construction line through its base point, endless both ways
    Ray,      // a construction line from its base point, endless one way
    Mesh      // MESH: the edges of its faces
};
constexpr size_t kEntityTypeCount = static_cast<size_t>(EntityType::Mesh) + 1;
// A POLYLINE's reals: its elevation and default start and end widths, then per VERTEX x, y, z, bulge and
// its start and end widths.
constexpr uint32_t kPolylineReals = 3;
constexpr uint32_t kPolylineVertexReals = 6;

enum EntityFlag : uint8_t
{
    kInvisible = 1,
    kPaperSpace = 2,
    kExtrusion = 4, // an object coordinate system other than the world's
};

// One entity as read, in its own coordinates. Numbers live in DxfDocument::reals/ints at the given
// offsets, laid out per type (see DxfReader).
struct Entity
{
    EntityType type = EntityType::Other;
    uint8_t flags = 0;
    int16_t aci = 256;       // 62: 0 BYBLOCK, 256 BYLAYER
    int16_t lineWeight = -1; // 370 in 1/100 mm: -1 BYLAYER, -2 BYBLOCK, -3 default
    int32_t trueColor = -1;  // 420 as 0x00RRGGBB, -1 none
    int32_t layer = 0;       // index into DxfDocument::names
    int32_t lineType = -1;   // -1 BYLAYER, -2 BYBLOCK, else index into DxfDocument::names
    int32_t typeName = 0;    // index into DxfDocument::names ("LINE", ...)
    int32_t str = -1;        // index into DxfDocument::strings: text, block name
    int32_t str2 = -1;       // style name, dimension style, attribute tag
    uint64_t handle = 0;
    uint64_t owner = 0;
    uint64_t xdict = 0; // extension dictionary (clip filters of block references)
    uint32_t real0 = 0, realCount = 0;
    uint32_t int0 = 0, intCount = 0;
    Vec2 extrusionXY; // with kExtrusion: normal x, y (z in extrusionZ)
    double extrusionZ = 1.0;
    float lineTypeScale = 1.0f; // 48: the entity's own scale of its line type's dashes
};

struct LayerDef
{
    std::string name;
    uint64_t handle = 0;
    int aci = 7; // absolute
    int32_t trueColor = -1;
    bool off = false; // negative colour
    bool frozen = false;
    int lineType = -1; // index into names, -1 continuous
    int lineWeight = -3;
};

struct LineTypeDef
{
    std::string name;
    std::vector<double> elements; // 49: dash > 0, gap < 0, dot 0
    int code = 0;                 // classified WQDXFLineType
};

struct TextStyleDef
{
    std::string name;
    std::string font;    // 3: primary font file
    std::string bigFont; // 4
    double widthFactor = 1.0;
    double oblique = 0.0; // 50: degrees, clockwise from upright
    uint8_t face = 0;     // WQDXFRunFormat bold and italic bits: its font file's face or its extended data's
    std::u16string fontName; // decoded: the font file, else the style name
};

struct BlockDef
{
    std::string name;
    double baseX = 0.0, baseY = 0.0;
    int flags = 0;       // 70: 4 external reference
    uint64_t record = 0; // its BLOCK_RECORD handle (330 of BLOCK)
    std::vector<uint32_t> entities;
    std::vector<uint32_t> drawOrder; // entities as its SORTENTSTABLE orders them; empty: file order
};

struct HatchPatternLine
{
    double angle = 0.0; // degrees
    double baseX = 0.0, baseY = 0.0;
    double offsetX = 0.0, offsetY = 0.0;
    std::vector<double> dashes;
};

struct HatchDef
{
    bool solid = false;
    std::string patternName;
    double patternAngle = 0.0; // degrees
    double patternScale = 1.0;
    bool patternDouble = false;
    double elevation = 0.0;
    int seedCount = 0; // 98: seed points
    int style = 0;     // 75: 0 normal (nested loops alternate), 1 outer, 2 ignore (the outer loop whole)
    // Boundary loops flattened to points in the hatch's object coordinates.
    std::vector<std::vector<Vec2>> loops;
    std::vector<HatchPatternLine> patternLines; // from the file, already scaled and rotated
    // Generated pattern lines (object coordinates), filled once after reading.
    std::vector<Vec2> patternStarts, patternEnds;
    // The pattern would take more than the filler's limits: the hatch is reported without its lines.
    bool patternLeftOut = false;
};

struct LayoutDef
{
    std::string name;
    std::u16string displayName; // decoded
    int order = 0;
    uint64_t blockRecord = 0;
    bool model = false;
    std::vector<uint32_t> entities;
    std::vector<uint32_t> drawOrder; // entities as its SORTENTSTABLE orders them; empty: file order
};

struct SpatialFilterDef
{
    // 2 points: opposite corners of a rectangle. For an inverted clip, the boundary the user drew, whose
    // inside is hidden; the filter itself then holds an outer frame with that boundary cut into it, for
    // readers that know no inverted clips.
    std::vector<Vec2> points;
    bool enabled = true;
    bool inverted = false;
    uint64_t xdict = 0;     // extension dictionary (the inverted clip's record)
    Affine2d inverseInsert; // maps the boundary into block coordinates
    Affine2d boundaryTransform;
};

// Dimension variables that matter for drawing a dimension whose block is missing. Sizes are in drawing
// units before the overall scale (DIMSCALE) is applied.
struct DimStyleDef
{
    double scale = 1.0;  // 40 DIMSCALE
    double asz = 0.18;   // 41 DIMASZ arrow size
    double exo = 0.0625; // 42 DIMEXO extension line offset from the origin
    double exe = 0.18;   // 44 DIMEXE extension line beyond the dimension line
    double dle = 0.0;    // 46 DIMDLE dimension line beyond the extension lines, at ticks
    double txt = 0.18;   // 140 DIMTXT text height
    double tsz = 0.0;    // 142 DIMTSZ tick size (ticks instead of arrows when > 0)
    double lfac = 1.0;   // 144 DIMLFAC linear measurement factor
    double gap = 0.09;   // 147 DIMGAP
    int dec = 4;         // 271 DIMDEC decimals of linear measurements
    int adec = 0;        // 179 DIMADEC decimals of angles
    int dsep = '.';      // 278 DIMDSEP decimal separator
    int zin = 0;         // 78 DIMZIN zero suppression (4 leading, 8 trailing)
    int tih = 1;         // 73 DIMTIH text inside horizontal
    int toh = 1;         // 74 DIMTOH text outside horizontal
    std::string post;    // 3 DIMPOST prefix/suffix around "<>"
    // 341 DIMLDRBLK: BLOCK_RECORD of the leaders' arrow block, 0 for the closed filled arrow
    uint64_t leaderArrow = 0;
    // 342, 343, 344 DIMBLK, DIMBLK1, DIMBLK2: the dimension line's arrow blocks as BLOCK_RECORD handles (0
    // none), or by name (5, 6, 7) as drawings before 2000 give them; neither is the closed filled arrow.
    // DxfDocument::dimStyleOf names the records.
    uint64_t arrowRecords[3] = {0, 0, 0};
    std::string arrowNames[3];
    bool separateArrows = false; // 173 DIMSAH: the two ends take DIMBLK1 and DIMBLK2, not DIMBLK
    // 176, 177, 178 DIMCLRD, DIMCLRE, DIMCLRT: the colours of the dimension line and its arrows, of the
    // extension lines and of the text (0 BYBLOCK: the dimension's own, 256 BYLAYER, else an ACI colour)
    int lineColor = 0;
    int extensionColor = 0;
    int textColor = 0;

    // The ISO-25 values that metric drawings start from.
    static DimStyleDef metricDefaults();
    // Sets the variable of a DIMSTYLE group code (or of an override's 1070 code); unknown codes are ignored.
    void set(int code, double value);
    // Sets DIMBLK, DIMBLK1 or DIMBLK2 by its BLOCK_RECORD (codes 342 to 344) or by its name (5 to 7).
    void setArrow(int code, uint64_t record);
    void setArrow(int code, const std::string& name);
    // The arrow block at the first (0) or second (1) end of the dimension line, once named.
    const std::string& arrowBlock(int end) const { return arrowNames[separateArrows ? 1 + end : 0]; }
};

// A DIMENSION's own geometry (object coordinates), kept to draw it when its block is missing. A LEADER keeps
// one too, of type -1, for its style and overrides.
struct DimensionDef
{
    // 70 & 7: 0 rotated, 1 aligned, 2 angular, 3 diameter, 4 radius, 5 angular 3 point, 6 ordinate; -1 none
    // to draw it from (ARC_DIMENSION, LARGE_RADIAL_DIMENSION)
    int type = 0;
    bool ordinateX = false; // 70 & 64
    Vec2 p10, p11, p13, p14, p15, p16;
    double angle = 0.0;     // 50, degrees
    double textAngle = 0.0; // 53, degrees
    bool hasTextAngle = false;
    bool hasTextPosition = false;
    std::string text;                              // 1: override ("<>" the measurement, " " none), raw bytes
    int style = -1;                                // interned DIMSTYLE name, -1 none
    std::vector<std::pair<int, double>> overrides; // DSTYLE extended data: code, value
    std::vector<std::pair<int, std::string>> overrideStrings;
    std::vector<std::pair<int, uint64_t>> overrideHandles;
};

// An MLINESTYLE object: the colour of each of its element lines (62: 0 BYBLOCK, 256 BYLAYER, else an ACI
// colour), in the order an MLINE lists their offsets.
struct MLineStyleDef
{
    std::string name;
    std::vector<int> colors;
};

struct DictionaryDef
{
    std::unordered_map<std::string, uint64_t> entries;
};

// A whole drawing as read: tables, blocks, entities and layouts. Immutable once the reader is done, so
// several enumerations may run on it at once.
class DxfDocument
{
public:
    std::u16string path;            // the file read; its folder holds the shape files that travel with it
    std::string version;            // $ACADVER
    std::string codePage;           // $DWGCODEPAGE
    bool utf8 = false;              // text is UTF-8 (2007 and later)
    bool metric = false;            // $MEASUREMENT
    bool lineWeightDisplay = false; // $LWDISPLAY: line weights are shown
    int pointMode = 0;              // $PDMODE: the mark POINT entities are shown as
    double pointSize = 0.0;         // $PDSIZE: the size of that mark
    bool fillMode = true;           // $FILLMODE: SOLIDs and TRACEs are drawn filled
    bool wipeoutFrame = true;       // WIPEOUTVARIABLES: the frames of wipeouts are shown
    int hatchCount = 0;
    double lineTypeScale = 1.0; // $LTSCALE: the dashes of every line type are drawn this much longer

    std::vector<std::string> names;      // interned short strings: layers, types, line types
    std::vector<std::u16string> names16; // the same, decoded (zero-terminated through c_str())
    std::vector<std::string> strings;    // texts and block names, raw bytes in the drawing's encoding
    std::vector<double> reals;
    std::vector<int32_t> ints;
    std::vector<Entity> entities;
    std::vector<HatchDef> hatches;
    std::vector<DimensionDef> dimensions;

    std::vector<LayerDef> layers;
    std::unordered_map<std::string, int> layerIndex; // upper-case name -> layers
    std::vector<LineTypeDef> lineTypes;
    std::unordered_map<std::string, int> lineTypeIndex;
    std::vector<TextStyleDef> styles;
    std::unordered_map<std::string, int> styleIndex;
    // Shape files of the style table (entries flagged as shape files), in table order without repeats:
    // raw as the drawing gives them and decoded.
    std::vector<std::string> shapeFiles;
    std::vector<std::u16string> shapeFiles16;
    DimStyleDef dimDefaults; // from the header
    std::vector<DimStyleDef> dimStyles;
    std::unordered_map<std::string, int> dimStyleIndex; // upper-case name -> dimStyles
    std::vector<BlockDef> blocks;
    std::unordered_map<std::string, int> blockIndex;
    std::unordered_map<uint64_t, std::string> blockRecords; // handle -> name
    std::unordered_map<uint64_t, DictionaryDef> dictionaries;
    std::unordered_map<uint64_t, SpatialFilterDef> spatialFilters;
    std::unordered_map<uint64_t, MLineStyleDef> mlineStyles; // by handle

    std::vector<uint32_t> topLevel; // ENTITIES section, file order
    // Entity records found where no entity belongs (in the header, in a section of unknown name): a
    // damaged file. They are left out.
    size_t strayEntities = 0;
    std::vector<LayoutDef> layouts; // sorted by order, Model first

    // Interning of names (layers, types, line types) used by the reader.
    int intern(const std::string& s);
    const std::string& name(int index) const { return names[static_cast<size_t>(index)]; }

    // Layer of an interned layer name; -1 when the table has no such layer.
    int findLayer(int nameIndex) const { return layerOfName_[static_cast<size_t>(nameIndex)]; }
    // Line type code of an interned line type name.
    int lineTypeCode(int nameIndex) const { return lineTypeCodeOfName_[static_cast<size_t>(nameIndex)]; }
    // The line type table's entry of an interned line type name; -1 when the table has none.
    int findLineType(int nameIndex) const { return lineTypeOfName_[static_cast<size_t>(nameIndex)]; }
    const TextStyleDef* findStyle(int nameIndex) const;
    // The variables a dimension is drawn with: the header's, its style's, then its own overrides.
    DimStyleDef dimStyleOf(const DimensionDef& d) const;
    // The name of the block of a BLOCK_RECORD handle; empty when the drawing has no such record.
    std::string blockRecordName(uint64_t handle) const;
    int findBlock(const std::string& name) const;
    // The style of an MLINE by its handle (340), else by its interned name (2); null when there is none.
    const MLineStyleDef* findMLineStyle(uint64_t handle, int nameIndex) const;
    const LayoutDef* findLayout(const std::u16string& name) const;

    static std::string upper(const std::string& s);

private:
    std::unordered_map<std::string, int> internIndex_;
    std::vector<int> layerOfName_;
    std::vector<int> lineTypeCodeOfName_;
    std::vector<int> lineTypeOfName_;

    friend class DxfReader;
};

} // namespace wqcad
