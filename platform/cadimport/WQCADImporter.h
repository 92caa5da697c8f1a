#pragma once

// CAD importer: reads DXF drawings (and DWG through an outside converter) and reports the entities of one
// layout as flat records through a callback. Block references, dimensions and leaders arrive expanded into
// world coordinates; curves the records cannot carry (splines, ellipses) arrive flattened to polylines. A
// paper-space layout's viewports arrive as what they show: the model space on the paper, cut to each
// viewport's outline, without the layers the viewport freezes, and as their outlines (all but the layout's
// own view). What a block reference on a frozen layer holds arrives on that layer (unless a layer of its
// own hides it), so that the reference hides whole.
//
// Strings are zero-terminated UTF-16 (char16_t; a QString's utf16() can be passed directly). Every string and
// pointer inside a record stays valid only until the entity callback returns.

#include "WQCADImporterExport.h"

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef char16_t WQChar;

// Record kinds. Every kind not listed here is for the library's own use and is to be ignored.
enum WQDXFRecordKind
{
    WQ_KIND_LAYER = 1,     // layer pass only: layerName, color, lineType, lineWidth (no geometry)
    WQ_KIND_POINT = 2,     // POINT: point0 (drawn as the mark WQDXFPointDisplay tells)
    WQ_KIND_XLINE = 3,     // XLINE, endless both ways: point0 a point of it, point1 = point0 + unit direction
    WQ_KIND_RAY = 4,       // RAY from point0 through point1 = point0 + unit direction, endless beyond
    WQ_KIND_LINE = 6,      // point0 -> point1; point0's bulge may turn it into an arc
    WQ_KIND_QUAD = 7,      // SOLID, TRACE, 3DFACE outline: point0..point3
    WQ_KIND_CIRCLE = 8,    // point0 centre, radius
    WQ_KIND_ARC = 9,       // point0 centre, point1 start, point2 end, radius, sweep (counter-clockwise)
    WQ_KIND_POLYLINE = 10, // (LW)POLYLINE, MLINE element, IMAGE/WIPEOUT frame, SHAPE stroke: vertices[count]
    WQ_KIND_CURVE = 11,    // SPLINE, ELLIPSE, HELIX, a spline LEADER's path as fitted arcs: vertices[count]
                           // with bulges, closed
    WQ_KIND_PATH = 12,     // LEADER, MULTILEADER path: vertices[count], collinear runs may be merged
    WQ_KIND_TEXT = 15,     // TEXT, ATTRIB (one line)
    WQ_KIND_MTEXT = 17,    // one line of an MTEXT (or a MULTILEADER's text), formatting removed; a line
                           // with tabs as one record per piece between them, each at its tab stop
    WQ_KIND_MERGED_PATH = 18, // like WQ_KIND_PATH; consumers accept it, this library does not report it
    WQ_KIND_HATCH = 21,       // HATCH with a pattern: loops[count] plus generated pattern lines
    WQ_KIND_FILL = 31         // solid-filled HATCH: loops[count]
};

// Line type codes, as the PDF export draws them (its dash table).
enum WQDXFLineType
{
    WQ_LT_CONTINUOUS = 0,
    WQ_LT_DASHED = 1,    // 3, 3
    WQ_LT_DOTTED = 2,    // 2, 4
    WQ_LT_DASHDOT = 3,   // 5, 2, 2, 2
    WQ_LT_DASHDOTDOT = 4 // 5, 2, 2, 2, 2, 2
};

// Bits of a layer record's layerState.
enum WQDXFLayerState
{
    WQ_LAYER_OFF = 1,
    WQ_LAYER_FROZEN = 2
};

// Flags of WQDXFEnum's second argument.
enum WQDXFEnumFlags
{
    WQ_ENUM_ALL = 0,
    WQ_ENUM_SKIP_HIDDEN_LAYERS = 1, // leave out entities on layers that are off or frozen
    WQ_ENUM_NO_CLIP = 2,            // report block contents unclipped (clip stays null)
    WQ_ENUM_DRAW_ORDER = 4          // report the layout's and the blocks' entities in their draw order (as a
                                    // SORTENTSTABLE sets it), not in file order
};

// How a hatch fills its loops (DXF code 75). Loops nest: the outer loops, islands in them, islands in those.
enum WQDXFHatchStyle
{
    WQ_HATCH_NORMAL = 0, // nested loops alternate: filled, hole, filled, ...
    WQ_HATCH_OUTER = 1,  // the outermost area only: the outer loops without their first islands
    WQ_HATCH_IGNORE = 2  // the outer loops whole, islands ignored
};

// Error codes returned (negative) by the calls; see WQDXFLastError for the text.
enum WQDXFError
{
    WQ_OK = 0,
    WQ_ERR_HANDLE = -1,     // unknown or closed document handle
    WQ_ERR_ARGUMENT = -2,   // null buffer, callback or string where one is needed
    WQ_ERR_LAYOUT = -3,     // no layout of that name
    WQ_ERR_LIMIT = -4,      // stopped at a safety limit (too many records); what was reported stands
    WQ_ERR_CANCELLED = -5,  // the callback returned non-zero
    WQ_ERR_UNSUPPORTED = -6 // no writer for the requested output
};

// Bits of a text record's textFlags: how its letters are mirrored (a TEXT's generation flags; a text seen
// from behind or in a mirrored reference is mirrored across its baseline), and whether an MTEXT line is
// justified.
enum WQDXFTextFlags
{
    WQ_TEXT_BACKWARDS = 2,   // mirrored along its baseline: it reads from right to left
    WQ_TEXT_UPSIDE_DOWN = 4, // mirrored across its baseline
    WQ_TEXT_JUSTIFIED = 8    // kind 17, left-aligned: a line of a justified paragraph (not its last), spread
                             // at its word gaps from point0 to point1 where the consumer can measure it
};

// Bits of a clip boundary record's textFlags.
enum WQDXFClipFlags
{
    WQ_CLIP_INVERTED = 1 // an inverted clip: what lies inside the boundary is hidden, what lies outside shown
};

// How a run of an MTEXT line is stacked: a fraction's numerator and denominator share one place, the
// numerator above. The separator between them is in the text as '/' and is not drawn as a character: a
// fraction ('/' in the MTEXT) has a bar across, a tolerance ('^') has none, and a diagonal fraction ('#')
// has its numerator raised before a slanted bar and its denominator after it.
enum WQDXFStack
{
    WQ_STACK_NONE = 0,
    WQ_STACK_UPPER = 1, // numerator
    WQ_STACK_BAR = 2,   // the separator of a fraction
    WQ_STACK_LOWER = 3, // denominator
    WQ_STACK_GAP = 4,   // the separator of a tolerance
    WQ_STACK_SLASH = 5  // the separator of a diagonal fraction
};

// Bits of a run's format: lines under, over and through its characters (\L, \O, \K), and the bold and
// italic face of its font (\f...|b1|i1).
enum WQDXFRunFormat
{
    WQ_RUN_UNDERLINE = 1,
    WQ_RUN_OVERLINE = 2,
    WQ_RUN_STRIKE = 4,
    WQ_RUN_BOLD = 8,
    WQ_RUN_ITALIC = 16
};

// One run of an MTEXT line: characters [start, start + length) of the record's text, drawn at scale times
// the record's height in colour (0x00BBGGRR) when hasColor is set, else in the record's colour.
typedef struct WQDXFTextRun
{
    int32_t start;
    int32_t length;
    float scale;
    uint32_t color;
    uint8_t hasColor;
    uint8_t stack; // WQDXFStack
    uint8_t reserved[2];
    uint8_t format; // WQDXFRunFormat bits
    uint8_t reserved2[3];
    float widthFactor; // \W: the characters' width, in widths of the plain characters (0 is taken as 1)
    float oblique;     // \Q: the characters' slant from upright, radians, clockwise
} WQDXFTextRun;

// Vertex. Arrays of vertices are contiguous (stride sizeof(WQDXFVertex)).
typedef struct WQDXFVertex
{
    double x;
    double y;
    double z;          // not used by the consumers (drawings are flattened to z = 0)
    double bulge;      // tan(included angle / 4) of the arc to the next vertex; the sign gives the direction
    int32_t hasBulge;  // non-zero when bulge is to be used
    int32_t loopCount; // in the first vertex of a hatch loop: the number of vertices of that loop
    int32_t reserved;
} WQDXFVertex;

typedef struct WQDXFPoint
{
    double x;
    double y;
} WQDXFPoint;

// One entity, or one clip boundary, which uses count, boundary, clip and textFlags (WQDXFClipFlags bits)
// only.
typedef struct WQDXFRecord
{
    uint16_t kind;      // WQDXFRecordKind
    uint16_t count;     // vertices (polylines, clip boundaries) or loops (hatches)
    uint8_t layerState; // layer pass: WQDXFLayerState bits
    uint8_t textFlags;  // kinds 15, 17: WQDXFTextFlags bits; clip boundary records: WQDXFClipFlags bits
    uint8_t reserved0;
    uint8_t lineType; // WQDXFLineType
    // The DXF entity of the layout that the record belongs to ("INSERT" for the records of an expanded block
    // reference, "VIEWPORT" for what a viewport shows, else as sourceType), ASCII, zero-terminated, cut to 19
    // characters.
    char topSourceType[20];
    uint32_t color; // 0x00BBGGRR, BYLAYER/BYBLOCK resolved
    uint8_t reserved2[20];
    float lineWidth; // line weight in millimetres, 0 for the default weight
    float rotation;  // text rotation, radians counter-clockwise
    const WQChar* layerName;
    const WQChar* text;     // text string (kinds 15, 17), may be null
    const WQChar* fontName; // font file of the text style, else the style name
    const char* sourceType; // the DXF entity the record came from ("LINE", "LWPOLYLINE", ...), ASCII
    union {
        WQDXFVertex** loops;   // hatches: count loop vertex arrays
        WQDXFVertex* boundary; // clip boundary records: its count vertices
    };
    WQDXFVertex* point0;      // line start, centre, text insertion point, first corner
    WQDXFVertex* point1;      // line end, arc start, second corner; a Fit or Aligned text's second point;
                              // the end of a justified MTEXT line (WQ_TEXT_JUSTIFIED)
    WQDXFVertex* point2;      // arc end, third corner
    WQDXFVertex* point3;      // fourth corner
    struct WQDXFRecord* clip; // first clip boundary (world coordinates), null when not clipped
    uint64_t handle;          // handle of the layout's entity the record comes from (0 when none)
    int32_t depth;            // block nesting depth (0 for entities of the layout itself, 1 and more for what
                              // a viewport shows)
    int32_t entityIndex;      // index of that entity (the viewport for what it shows) among the layout's
                              // entities, in drawing order
    union {
        double radius; // arcs, circles
        double height; // texts
    };
    WQDXFVertex* vertices;           // kinds 10, 11, 12
    uint8_t closed;                  // kinds 10, 11, 12
    const WQDXFPoint* patternStarts; // kind 21: start points of the pattern lines
    const WQDXFPoint* patternEnds;   // kind 21: end points of the pattern lines
    int32_t seedCount;               // kinds 21, 31: the hatch's seed points
    uint8_t reserved4[4];
    int32_t patternCount; // kind 21
    double sweep;         // kind 9: sweep angle in radians (2 pi for a full circle)
    int32_t hAlign; // DXF horizontal justification: 0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5 fit
    int32_t vAlign; // DXF vertical justification: 0 baseline, 1 bottom, 2 middle, 3 top
    // Kind 17: the formatting of the line, runCount runs in text order that together cover the text; null
    // when the whole line is drawn as the MTEXT's own height and colour. Kind 15: one run with the face of
    // the TEXT's style and its slant; null when it is upright and regular.
    const struct WQDXFTextRun* runs;
    // kind 10: the start and end width (world units) of the segment from each vertex, 2 * count values; null
    // when the polyline has no width
    const double* widths;
    int32_t runCount;
    uint8_t reserved5[4];
    // Kind 15: how wide the characters are drawn, in widths of the font's own: the TEXT's width factor, else
    // its style's, stretched as a block reference stretches the text; 1 in other records.
    float widthFactor;
    uint8_t filled; // kind 7: non-zero when the corners bound a filled area (SOLID, TRACE, an arrowhead),
                    // zero for a 3DFACE's edges; kind 10: non-zero for the outline of a WIPEOUT, whose area
                    // hides what is drawn before it (see WQDXFWipeoutFrame)
    uint8_t hatchStyle; // kinds 21, 31: WQDXFHatchStyle
    uint8_t reserved6[2];
    // Kinds 3, 4 and 6 to 12: the dash elements of the line type (dash > 0, gap < 0, dot 0) in world units,
    // as a CAD program draws them: times $LTSCALE, the entity's line type scale and the scales of the block
    // references it lies in. Null (dashCount 0) for a continuous line.
    const double* dashes;
    int32_t dashCount;
    uint8_t reserved7[4];
} WQDXFRecord;

// Entity callback: called synchronously once per record; returning non-zero stops the enumeration.
typedef int32_t (*WQDXFEntityProc)(WQDXFRecord* record, void* userData);
// Layout callback: once per layout ("Model" among them) with its tab order (Model is 0).
typedef int32_t (*WQDXFLayoutProc)(const WQChar* name, int32_t order, void* userData);
// Progress of WQDXFOpen in percent; returning non-zero cancels the open. May be null.
typedef int32_t (*WQDXFProgressProc)(int32_t percent);
// One point of a drawn shape (see WQDXFShapeProc), in the shape's own units.
typedef struct WQDXFShapePoint
{
    double x;
    double y;
    double bulge;    // with penDown: the arc from the previous point to this one, tan(included angle / 4)
    int32_t penDown; // non-zero: drawn from the previous point; zero: the pen only moves here
    int32_t reserved;
} WQDXFShapePoint;

// Draws the shape of SHAPE entities. shapeName: the entity's shape name; shapeFiles: the fileCount shape
// files the drawing's style table lists, as it names them; drawingPath: the drawing file (the shape files
// that travel with a drawing lie beside it). Writes up to capacity points and the shape units per unit of
// the entity's size (*unitsPerSize > 0). Returns the number of points the shape has, which may exceed
// capacity (the caller asks again with room for them all), or a negative number when nothing can be drawn.
// Called on the enumerating thread, by several enumerations at once.
typedef int32_t (*WQDXFShapeProc)(const WQChar* shapeName, const WQChar* const* shapeFiles, int32_t fileCount,
                                  const WQChar* drawingPath, WQDXFShapePoint* points, int32_t capacity,
                                  double* unitsPerSize, void* userData);
// Measures a piece of an MTEXT line as the consumer draws it: the advance of length characters of text,
// formatted by runCount runs as a kind-17 record's runs are (null: plain), in the font that fontName names
// (as a record names it), in heights of the text. Called on the enumerating thread.
typedef double (*WQDXFTextMeasureProc)(const WQChar* text, int32_t length, const struct WQDXFTextRun* runs,
                                       int32_t runCount, const WQChar* fontName, void* userData);
// PDF writer installed by the system's PDF export (see WQDXFSetPdfWriter); returns 0 on success.
typedef int32_t (*WQDXFPdfWriterProc)(int32_t handle, const WQChar* pdfPath, const WQChar* layoutName,
                                      void* userData);

// Reference-counted and thread-safe: every WQInitTeigha is paired with one WQUnInitTeigha. Returns the new
// count. When the last user leaves, documents still open are closed.
WQCADIMPORTER_EXPORT int32_t WQInitTeigha(void);
WQCADIMPORTER_EXPORT void WQUnInitTeigha(void);

// Whether hatches are reported by the following opens and enumerations of the calling thread (default 1).
WQCADIMPORTER_EXPORT void WQDXFSetImportHatch(int32_t enable);

// How the following enumerations of the calling thread measure the lines of an MTEXT where they break them
// at its width and set them at its tab stops: through proc, as the consumer draws them; with null (the
// default) by a mean of the usual CAD fonts.
WQCADIMPORTER_EXPORT void WQDXFSetTextMeasure(WQDXFTextMeasureProc proc, void* userData);

// Text DXF files of at least minBytes are read on every core by the following opens (process-wide); smaller
// ones, binary DXF and the DXF a DWG converts to below that size, serially. Negative: always serially; 0
// restores the default (4 MiB). The document is the same either way.
WQCADIMPORTER_EXPORT void WQDXFSetParallelImport(int64_t minBytes);

// Opens a DXF (text or binary) or DWG drawing and reads it whole. Returns a document handle > 0, or 0 on
// failure (the reason in WQDXFLastError and the log).
WQCADIMPORTER_EXPORT int32_t WQDXFOpen(const WQChar* fileName, WQDXFProgressProc progress);
// Releases a document. Returns WQ_OK or WQ_ERR_HANDLE. An enumeration running on another thread finishes
// on its own copy.
WQCADIMPORTER_EXPORT int32_t WQDXFClose(int32_t handle);

// Reports every layout: name and tab order. Returns the number of layouts or a negative error.
WQCADIMPORTER_EXPORT int32_t WQDXFEnumLayouts(int32_t handle, WQDXFLayoutProc proc, void* userData);

// Layer pass: one WQ_KIND_LAYER record per layer of the drawing's layer table. Returns the number of
// records or a negative error.
WQCADIMPORTER_EXPORT int32_t WQDXFLayer(int32_t handle, WQDXFRecord* buffer, WQDXFEntityProc proc,
                                        void* userData);

// Bracket enumerations and exports; reference-counted like WQInitTeigha.
WQCADIMPORTER_EXPORT int32_t WQInitProtocolExtensions(void);
WQCADIMPORTER_EXPORT void WQUnInitProtocolExtensions(void);

// Reports every entity of a layout ("Model", or a paper-space layout by name; an empty or null name means
// "Model") into the buffer and calls proc for each. flags: WQDXFEnumFlags. filter: when filterCount > 0,
// only records whose kind is listed are reported. Returns the number of records reported, or a negative
// error (after which the records already reported stand).
WQCADIMPORTER_EXPORT int32_t WQDXFEnum(int32_t handle, int32_t flags, WQDXFRecord* buffer,
                                       WQDXFEntityProc proc, void* userData, const WQChar* layoutName,
                                       int32_t filterCount, const int32_t* filter);

// The number of entities a layout ("Model" for an empty or null name) lists itself, block references
// counted once: the entityIndex values of its records run below it. Returns the count or a negative error.
WQCADIMPORTER_EXPORT int32_t WQDXFEntityCount(int32_t handle, const WQChar* layoutName);
// 1 when the drawing asks for its line weights to be shown ($LWDISPLAY), 0 when it draws every line thin, or
// a negative error.
WQCADIMPORTER_EXPORT int32_t WQDXFLineWeightDisplay(int32_t handle);
// 1 when the drawing's SOLIDs and TRACEs are drawn filled ($FILLMODE, the default), 0 when as their outlines,
// or a negative error.
WQCADIMPORTER_EXPORT int32_t WQDXFFillMode(int32_t handle);

// 1 when the frames of the drawing's wipeouts are shown (its WIPEOUTVARIABLES object says so, or it has
// none), 0 when a wipeout only hides what lies under it, or a negative error.
WQCADIMPORTER_EXPORT int32_t WQDXFWipeoutFrame(int32_t handle);

// How POINT entities are shown: *mode the drawing's $PDMODE (0 a dot, 1 nothing, 2 a plus, 3 a cross, 4 a
// tick upward, plus 32 a circle round it, 64 a square round it) and *size its $PDSIZE (0: 5 % of the view's
// height, negative: that percentage of it, positive: drawing units). Returns WQ_OK or a negative error.
WQCADIMPORTER_EXPORT int32_t WQDXFPointDisplay(int32_t handle, int32_t* mode, double* size);

// Writes one layout to a PDF file through the installed PDF writer. Returns WQ_OK, or a negative error
// (WQ_ERR_UNSUPPORTED while no writer is installed); a failed export leaves no file behind.
WQCADIMPORTER_EXPORT int32_t WQDXFExportPdf(int32_t handle, const WQChar* pdfPath, const WQChar* layoutName,
                                            int32_t reserved1, int32_t reserved2);
// Installs (or with null removes) the PDF writer that WQDXFExportPdf hands the work to.
WQCADIMPORTER_EXPORT void WQDXFSetPdfWriter(WQDXFPdfWriterProc proc, void* userData);

// Installs (or with null removes) the drawer of SHAPE entities, which the system's SHX fonts provide. The
// enumerations started later report each SHAPE as one WQ_KIND_POLYLINE record per stroke; without a drawer
// SHAPE entities are not reported.
WQCADIMPORTER_EXPORT void WQDXFSetShapeProc(WQDXFShapeProc proc, void* userData);

// Outside DWG-to-DXF converter: program path (or name on PATH) and time limit in seconds. A null or empty
// program restores the configured one (environment CONTRAVA_DWG_CONVERTER, then the setting
// CadImport/DwgConverter, then dwg2dxf or ODAFileConverter found on PATH); timeoutSeconds <= 0 keeps it.
WQCADIMPORTER_EXPORT void WQDXFSetDwgConverter(const WQChar* program, int32_t timeoutSeconds);

// What the last successful WQDXFOpen or WQDXFEnum on the calling thread could not read or left out (UTF-8):
// a damaged file, block references nested too deep. Empty when it read everything.
WQCADIMPORTER_EXPORT const char* WQDXFLastWarning(void);

// Text of the last failure on the calling thread (UTF-8), empty when none.
WQCADIMPORTER_EXPORT const char* WQDXFLastError(void);

#ifdef __cplusplus
}
#endif
