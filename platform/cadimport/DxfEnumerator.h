#pragma once

#include "ArcFitter.h"
#include "DxfDocument.h"
#include "DxfTextCodec.h"
#include "ViewportClip.h"
#include "WQCADImporter.h"

#include <QString>

#include <bitset>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace wqcad {

struct DimensionGraphics;
struct ViewportView;

// Walks the entities of one layout and reports them as records: block references, dimensions and tables
// expanded into world coordinates, properties resolved (BYLAYER, BYBLOCK, layer 0 inside blocks), curves
// the records cannot carry flattened, clip boundaries of clipped references chained to their records. A
// paper-space layout's viewports (all but its own paper-space view) show the model space in paper
// coordinates, cut to their outlines, without the layers each of them freezes, and are drawn as their
// outlines.
class DxfEnumerator
{
public:
    struct Options
    {
        int flags = 0;         // WQDXFEnumFlags
        bool hatches = true;   // report HATCH entities
        bool filtered = false; // only the kinds set in kinds
        std::bitset<256> kinds;
        size_t maxRecords = 20000000; // a runaway expansion stops here
        size_t maxVisits = 50000000;
        // A layout whose block references would expand to more entities than this is refused before
        // anything is expanded; viewports that would take a layout past it are left out.
        double maxEntities = 5000000;
        int maxDepth = 16;
        WQDXFShapeProc shapeProc = nullptr; // draws SHAPE entities; none: they are left out
        void* shapeUser = nullptr;
        WQDXFTextMeasureProc textMeasure = nullptr; // measures MTEXT lines; none: the library's estimate
        void* textMeasureUser = nullptr;
    };

    DxfEnumerator(const DxfDocument& doc, WQDXFRecord* buffer, WQDXFEntityProc proc, void* userData,
                  const Options& options);

    // Returns the number of records reported, or a negative WQDXFError.
    int32_t enumerate(const LayoutDef& layout);
    // One WQ_KIND_LAYER record per layer.
    int32_t enumerateLayers();
    // Why the last enumeration was refused; empty when it was not.
    const std::string& error() const { return error_; }
    // What the last enumeration left out although it ran to the end; empty when nothing.
    const std::string& warning() const { return warning_; }

private:
    struct State
    {
        Affine2d m;
        int layer0 = -1; // name of the reference's layer, for entities on layer 0 inside blocks
        uint32_t byBlockColor = 0xFFFFFF;
        int byBlockLineType = 0;
        int byBlockWeight = -3;
        int byBlockPattern = -1;     // the reference's line type table entry, -1 continuous
        double referenceScale = 1.0; // of the block references around: their contents' dashes grow with them
        WQDXFRecord* clip = nullptr;
        int depth = 0;
        int base = 0; // depth of the entities of the layout drawn (1 for the model seen through a viewport)
        std::vector<int>* stack = nullptr; // blocks being expanded
        // The layer (interned name) of the outermost block reference around that lies on a frozen layer,
        // -1 when none: such a reference is hidden whole, whatever layers its contents lie on.
        int frozenReference = -1;
    };
    struct Props
    {
        int layer = 0; // interned name
        uint32_t rgb = 0xFFFFFF;
        int lineType = 0;
        int weight = -3; // 1/100 mm, -3 default
        bool hidden = false;
        int pattern = -1;          // line type table entry whose dashes the lines get, -1 continuous
        double patternScale = 1.0; // $LTSCALE, the entity's own and its references' scales
    };
    // The strokes of one shape name, asked of the shape drawer once per enumeration.
    struct ShapeDrawing
    {
        std::vector<WQDXFShapePoint> points; // empty: nothing to draw
        double unitsPerSize = 1.0;
    };
    struct ClipNode
    {
        WQDXFRecord record;
        std::vector<WQDXFVertex> vertices;
    };

    bool running() const { return status_ == 0; }
    // Refuses a layout that would expand past the limit; notes references nested too deep. Chooses the
    // viewports to draw.
    bool checkExpansion(const LayoutDef& layout);
    // Notes the hatches reported without their pattern, which would pass the filler's limits.
    void notePatternsLeftOut();
    // The viewports of a paper-space layout that show the model, within the limit of entities left by
    // the layout's own (which count paper entities); notes those left out.
    void chooseViewports(const LayoutDef& layout, double paperEntities);
    // The model space seen through one viewport.
    void showViewport(const LayoutDef& layout, uint32_t index, const State& root);
    // A viewport's outline on the paper (its clip boundary when it is cut to one), on its layer and in its
    // colour.
    void emitViewportFrame(const LayoutDef& layout, uint32_t index, const State& root);
    std::vector<Vec2> outlineOf(const LayoutDef& layout, const ViewportView& v) const;
    // The entities in the order the enumeration reports them: their draw order when asked for and known.
    const std::vector<uint32_t>& ordered(const std::vector<uint32_t>& entities,
                                         const std::vector<uint32_t>& drawOrder) const;
    // The outline of a viewport clipped to an entity of the layout; empty when that entity gives none.
    std::vector<Vec2> boundaryOf(const LayoutDef& layout, uint64_t handle) const;
    void deliver();
    Props resolve(const Entity& e, const State& st) const;
    // The colour of a layer (interned name); white when the drawing has no such layer.
    uint32_t layerColour(int layerName) const;
    // The properties of a part of an entity that its style colours: an ACI colour, or BYBLOCK (0) the
    // entity's own, or BYLAYER (256) its layer's.
    Props colouredPart(const Props& p, int aci) const;
    // Contents of a reference on a frozen layer are reported on that layer, and so hide with it, unless a
    // layer of their own already hides them.
    static void hideWithFrozenReference(Props& p, const State& st);
    // The frozenReference of what a reference with these properties holds.
    int frozenReferenceOf(const Props& reference, const State& st) const;
    Affine2d ocs(const Entity& e, double elevation) const;
    void visit(uint32_t index, const State& st);

    bool begin(int kind, const Entity& e, const Props& p, const State& st);
    // The record's dashes: those of the line type times its scale, for the kinds that draw lines.
    void setDashes(int kind, const Props& p);
    void send();

    void emitLine(const Entity& e, const Props& p, const State& st, Vec2 a, Vec2 b);
    void emitPoint(const Entity& e, const Props& p, const State& st, Vec2 at);
    // XLINE and RAY: world base point and direction (of any length).
    void emitConstructionLine(const Entity& e, const Props& p, const State& st, Vec2 base, Vec2 direction);
    void emitCircle(const Entity& e, const Props& p, const State& st, const Affine2d& t, Vec2 c, double r);
    void emitArc(const Entity& e, const Props& p, const State& st, const Affine2d& t, Vec2 c, double r,
                 double a0, double a1);
    void emitWorldCircle(const Entity& e, const Props& p, const State& st, Vec2 wc, double wr);
    // Counter-clockwise from start to end about wc; sweep in radians.
    void emitWorldArc(const Entity& e, const Props& p, const State& st, Vec2 wc, Vec2 start, Vec2 end,
                      double wr, double sweep);
    // World centre and axis vectors (parameters 0 and pi/2), parameters p0 to p1: a circle or arc when the
    // axes make one, else arcs fitted to the curve.
    void emitEllipse(const Entity& e, const Props& p, const State& st, Vec2 c, Vec2 u, Vec2 v, double p0,
                     double p1);
    // The vertices in fitted_ as one polyline record of the given kind, with their widths when given (two
    // per vertex).
    void emitFitted(const Entity& e, const Props& p, const State& st, bool closed, int kind,
                    const double* widths = nullptr);
    // The start and end widths of the pieces fitted_[from..] of one segment, tapering from w0 to w1 along
    // it, into fittedWidths_.
    void taperWidths(size_t from, double w0, double w1);
    // The piece from a to b (a's bulge) under t, appended to fitted_ (which ends at a).
    void appendBulge(const Affine2d& t, const WQDXFVertex& a, const WQDXFVertex& b);
    // Vertices with bulges in the coordinates of t.
    // widths: the start and end width of each local vertex's segment, or null.
    void emitPolyline(const Entity& e, const Props& p, const State& st, const Affine2d& t,
                      const std::vector<WQDXFVertex>& local, bool closed, int kind,
                      const double* widths = nullptr);
    // Vertices of a LWPOLYLINE as read.
    size_t lwVertexCount(const Entity& e) const;
    void emitPoints(const Entity& e, const Props& p, const State& st, const std::vector<Vec2>& world,
                    bool closed, int kind);
    void emitQuad(const Entity& e, const Props& p, const State& st, const Vec2 corners[4]);
    void emitText(const Entity& e, const Props& p, const State& st);
    // withColumns: the entity is an MTEXT of its own, whose values go on with its columns (not the text of a
    // MULTILEADER).
    // frameGap >= 0: a frame is drawn around the lines, that far from them (a MULTILEADER's text frame).
    void emitMText(const Entity& e, const Props& p, const State& st, bool withColumns = true,
                   double frameGap = -1.0);
    void emitHatch(const Entity& e, const Props& p, const State& st);
    void emitPolylineEntity(const Entity& e, const Props& p, const State& st);
    void emitMesh(const Entity& e, const Props& p, const State& st);
    void emitLeader(const Entity& e, const Props& p, const State& st);
    // A spline leader's path through its world vertices in scratch_ (three or more), fitted with arcs.
    void emitSplinePath(const Entity& e, const Props& p, const State& st);
    // Arrowhead of the given world size at tip, its body along the segment to next; none when that segment
    // is shorter than the arrow.
    void emitLeaderArrowhead(const Entity& e, const Props& p, const State& st, Vec2 tip, Vec2 next,
                             double size, const std::string& block);
    // Arrowhead of leaders and dimensions, its unit shape placed by t (ArrowheadShape::placement, then into
    // the world): the drawing's block of that name, else the standard arrow of that name, else (and for the
    // empty name) the closed filled one.
    void emitArrowhead(const Entity& e, const Props& p, const State& st, const Affine2d& t,
                       const std::string& block);
    void emitMLeader(const Entity& e, const Props& p, const State& st);
    void emitMLine(const Entity& e, const Props& p, const State& st);
    // IMAGE and WIPEOUT: the outline, clipped to the boundary when clipping is on (always for WIPEOUT).
    void emitImageFrame(const Entity& e, const Props& p, const State& st);
    void emitShape(const Entity& e, const Props& p, const State& st);
    const ShapeDrawing& shapeDrawing(int name);
    // A dimension whose block is missing, drawn from its own definition points.
    void emitDimension(const Entity& e, const Props& p, const State& st);
    // Its text, one record per line, centred on the text's middle point.
    void emitDimensionText(const Entity& e, const Props& p, const State& st, const DimensionGraphics& g);
    void expandBlock(const Entity& e, const Props& p, const State& st, int block, const Affine2d& m,
                     const SpatialFilterDef* filter);
    void expandInsert(const Entity& e, const Props& p, const State& st);
    const SpatialFilterDef* clipFilter(const Entity& e) const;
    QString fontName(const Entity& e) const;
    // A TEXT's width factor: its own when given (own > 0), else its style's.
    double widthFactor(const Entity& e, double own) const;
    // The bold and italic bits (WQDXFRunFormat) of a text's style.
    uint8_t face(const Entity& e) const;

    const DxfDocument& doc_;
    const DxfTextCodec codec_;
    WQDXFRecord* rec_;
    WQDXFEntityProc proc_;
    void* user_;
    Options opt_;
    int32_t status_ = 0;
    std::string error_, warning_;
    size_t records_ = 0;
    size_t patternsLeftOut_ = 0; // hatches reported without their pattern lines
    size_t visits_ = 0;
    uint64_t topHandle_ = 0;
    int32_t topIndex_ = 0;
    char topType_[20] = {};
    bool masking_ = false; // the outline being reported bounds a wipeout's area

    WQDXFVertex points_[4];
    WQDXFTextRun textRun_ = {}; // a TEXT's face and slant
    std::vector<WQDXFVertex> vertices_;
    std::vector<double> widths_; // of vertices_, two each, when the polyline has widths
    std::vector<double> dashes_; // the record's dashes, kept while the next records share them
    int dashesPattern_ = -1;
    double dashesScale_ = 0.0;
    double closingWidths_[4] = {};
    std::vector<std::vector<WQDXFVertex>> loopStore_;
    std::vector<WQDXFVertex*> loopPointers_;
    std::vector<WQDXFPoint> starts_, ends_;
    std::vector<Vec2> scratch_;
    std::vector<ArcFitter::Vertex> fitted_;
    std::vector<double> fittedWidths_; // of fitted_, two each, when the fitted polyline has widths
    QString text_, font_;
    std::deque<ClipNode> clips_;
    std::vector<uint32_t> viewports_;              // of the layout, to draw
    uint32_t overall_ = UINT32_MAX;                // the layout's own paper-space view, if it has one
    ViewportClip* viewClip_ = nullptr;             // the viewport being drawn
    std::vector<char> viewFrozen_;                 // by layer: frozen in the viewport being drawn
    std::unordered_map<int, ShapeDrawing> shapes_; // by interned shape name
};

} // namespace wqcad
