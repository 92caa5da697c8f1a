/*
 * Turns one layout of a read drawing, or its layer table, into a stream of records handed to a
 * callback. enumerate estimates the size first, then sends the top-level entities through visit,
 * which resolves their properties and calls an emit method; block references come back to visit
 * through expandBlock with a new State. An emit method calls begin to wipe and head the shared
 * record, points it at member buffers, and calls send. Those buffers are reused, so what a record
 * points to is good for the duration of the callback. A limit or a cancelling callback sets
 * status_, and the loops test running() to wind down.
 */
#include "DxfEnumerator.h"
#include "CadMath.h"

#include "AciColors.h"
#include "ArcFitter.h"
#include "ArrowheadShape.h"
#include "BlockExpansion.h"
#include "CurveFlattener.h"
#include "DimensionGraphics.h"
#include "HatchPatternFiller.h"
#include "MTextFormat.h"
#include "MTextMeasure.h"
#include "SplineInterpolator.h"
#include "ViewportView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

namespace wqcad {

namespace {

// Multiplying by this turns degrees into radians; emitDimension divides by it to go back, since
// emitArc takes degrees.
constexpr double kDeg = kPi / 180.0;
// Values an MTEXT keeps before the heights of its columns (DxfReader::readMText).
constexpr uint32_t kMTextReals = 16;
constexpr size_t kMaxVertices = 65535; // the record's count is 16 bits

// Curves are sampled this much finer than their tolerance (chords within 1/16 of it: a quarter of the step)
// before arcs are fitted to them, and the fitted pieces keep within 0.9 of the tolerance of every sample:
// the curve between two samples then stays within the tolerance too.
constexpr double kFitSampling = 1.0 / 16.0;
constexpr double kFitMargin = 0.9;
// An ellipse whose axes agree this closely (relatively) is drawn as the circle it is.
constexpr double kCircleTolerance = 1e-6;

// Coordinates beyond this are treated as broken: no drawing spans that far, and squares of larger values
// would overflow in the geometry that works on the records.
constexpr double kMaxCoordinate = 1e15;

// The emit methods test their world points with this before sending, so a NaN, an infinity or a
// huge value from a damaged file costs that piece of geometry and not the whole run.
bool inRange(double v)
{
    return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate;
}

bool inRange(Vec2 p)
{
    return inRange(p.x) && inRange(p.y);
}

// A text's letters run along dir with their tops towards up; the record gives dir as its rotation. Where up
// lies clockwise of dir (the text seen from behind: an extrusion towards -z, a mirrored reference) the
// letters are mirrored across their baseline.
uint8_t mirroredFrame(Vec2 dir, Vec2 up)
{
    // The sign of the cross product tells on which side of dir the tops lie. With dir (1, 0) and
    // up (0, 1) it is 1 and no flag is set; with up (0, -1) it is -1 and the letters are flagged.
    return dir.x * up.y - dir.y * up.x < 0.0 ? WQ_TEXT_UPSIDE_DOWN : 0;
}

// Points of the arc a bulged piece from a to b makes, after a and up to b, so many per piece.
void appendArcPoints(Vec2 a, Vec2 b, double bulge, std::vector<Vec2>& out)
{
    constexpr int kSteps = 16;
    const double dx = b.x - a.x, dy = b.y - a.y, chord = std::hypot(dx, dy);
    // Written as a negated comparison so that NaN also lands here. A straight piece, or one whose
    // ends coincide, adds just its end point; the division by the chord further down relies on
    // this.
    if (!(std::fabs(bulge) > 1e-12) || !std::isfinite(bulge) || !(chord > 0.0)) {
        out.push_back(b);
        return;
    }
    // A bulge is the tangent of a quarter of the included angle. From (0, 0) to (2, 0) with bulge
    // 1 the angle is pi, the radius 2 / (2 * 1) = 1 and h is 0, so the centre is (1, 0). The start
    // angle is pi, and the points run counter-clockwise through (1, -1).
    const double included = 4.0 * std::atan(bulge);
    const double r = chord / (2.0 * std::fabs(std::sin(included / 2.0)));
    // h is the signed distance of the centre to the left of the chord. With a chord of 2 and a
    // bulge of 0.5 the radius is 1.25 and h is 0.75. Past a half circle the cosine turns negative
    // and moves the centre to the other side by itself.
    const double h = r * std::cos(included / 2.0) * (bulge > 0 ? 1.0 : -1.0);
    const Vec2 c{(a.x + b.x) / 2.0 - dy / chord * h, (a.y + b.y) / 2.0 + dx / chord * h};
    const double start = std::atan2(a.y - c.y, a.x - c.x);
    for (int k = 1; k < kSteps; ++k) {
        const double angle = start + included * k / kSteps;
        out.push_back({c.x + r * std::cos(angle), c.y + r * std::sin(angle)});
    }
    // The end point is added as given instead of being computed from the angle, so consecutive
    // pieces meet without a rounding gap.
    out.push_back(b);
}

WQDXFVertex vertex(Vec2 p, double bulge = 0.0)
{
    // The braces zero the whole vertex, which leaves hasBulge and loopCount at 0 unless a caller
    // sets them.
    WQDXFVertex v{};
    v.x = p.x;
    v.y = p.y;
    if (bulge != 0.0) {
        v.bulge = bulge;
        v.hasBulge = 1;
    }
    return v;
}

} // namespace

// The record buffer belongs to the caller. Records are built in that one buffer, so its contents
// are replaced each time begin runs.
DxfEnumerator::DxfEnumerator(const DxfDocument& doc, WQDXFRecord* buffer, WQDXFEntityProc proc,
                             void* userData, const Options& options)
    : doc_(doc), codec_(doc.version, doc.codePage), rec_(buffer), proc_(proc), user_(userData), opt_(options)
{
}

// Runs before anything is drawn. Nested references multiply, so a small file can expand to a huge
// number of entities; the estimate refuses such a layout at once with a message, while visit and
// deliver still count what really happens.
bool DxfEnumerator::checkExpansion(const LayoutDef& layout)
{
    const BlockExpansion::Estimate estimate = BlockExpansion(doc_, opt_.maxDepth).layout(layout);
    if (estimate.entities > opt_.maxEntities) {
        status_ = WQ_ERR_LIMIT;
        // The estimate is a double that may exceed what an unsigned long long holds. Converting
        // such a value is undefined, so it is cut to 1e18 first.
        error_ = "the drawing's block references would expand to about " +
                 std::to_string(static_cast<unsigned long long>(std::min(estimate.entities, 1e18))) +
                 " entities, more than the limit of " +
                 std::to_string(static_cast<unsigned long long>(opt_.maxEntities)) + " entities";
        return false;
    }
    // References below the depth limit are no error: the rest of the layout is still drawn, and
    // the warning tells how many were left out.
    if (estimate.cutReferences > 0.0) {
        const auto cut = static_cast<unsigned long long>(std::min(estimate.cutReferences, 1e18));
        warning_ = std::to_string(cut) + (cut == 1 ? " block reference" : " block references") +
                   " nested deeper than " + std::to_string(opt_.maxDepth) + " levels " +
                   (cut == 1 ? "was left out, with what it holds" : "were left out, with what they hold");
    }
    // This comes after the depth warning has been set, because chooseViewports appends its own
    // text to warning_ and the assignment above would overwrite it.
    chooseViewports(layout, estimate.entities);
    return true;
}

// Decides which viewports show the model, within the entity limit. With 100 entities on the paper,
// 400 in the model and a limit of 1000, the total goes to 500 and then 900; a third viewport would
// make 1300 and is left out. The model costs the same through each one, so the earlier viewports
// in the layout's list are the ones kept.
void DxfEnumerator::chooseViewports(const LayoutDef& layout, double paperEntities)
{
    viewports_.clear();
    // UINT32_MAX stands for no overall view; it is also how the loop below tells that no viewport
    // of id 1 has been met yet, so the first of several is taken.
    overall_ = UINT32_MAX;
    if (layout.model)
        return;
    // The layout's own paper-space view, which shows the paper and has no outline, is the viewport of id 1;
    // a layout written without one has none. A layout saved while it was not the current one numbers none
    // of its viewports (all 0): its first one is that view then.
    std::vector<uint32_t> found;
    bool numbered = false;
    for (uint32_t index : layout.entities) {
        ViewportView v;
        if (!ViewportView::read(doc_, doc_.entities[index], v))
            continue;
        if (v.id == 1 && overall_ == UINT32_MAX)
            overall_ = index;
        // One viewport with a positive id is enough to count the layout as numbered. Then a
        // missing id 1 really means there is no overall view, and the first viewport is not taken
        // for it.
        numbered = numbered || v.id > 0;
        found.push_back(index);
    }
    if (!numbered && !found.empty())
        overall_ = found.front();
    const auto model =
        std::find_if(doc_.layouts.begin(), doc_.layouts.end(), [](const LayoutDef& l) { return l.model; });
    // Without a model layout there is nothing to look at, so viewports_ stays empty. overall_ is
    // already set by then, and enumerate still draws the outlines of the others.
    if (model == doc_.layouts.end())
        return;
    // A negative value means not yet estimated. The estimate is made at the first viewport that
    // needs it and then reused, as it walks the model's references.
    double modelEntities = -1.0;
    double total = paperEntities;
    size_t left = 0;
    for (size_t i = 0; i < found.size(); ++i) {
        ViewportView v;
        Affine2d m;
        if (found[i] == overall_ || !ViewportView::read(doc_, doc_.entities[found[i]], v) || !v.isOn() ||
            !v.modelToPaper(m))
            continue;
        if (modelEntities < 0.0)
            modelEntities = BlockExpansion(doc_, opt_.maxDepth).layout(*model).entities;
        // Each viewport draws the whole model again (cut to its outline afterwards).
        if (total + modelEntities > opt_.maxEntities) {
            ++left;
            continue;
        }
        total += modelEntities;
        viewports_.push_back(found[i]);
    }
    if (left == 0)
        return;
    if (!warning_.empty())
        warning_ += "; ";
    warning_ += std::to_string(left) + (left == 1 ? " viewport was" : " viewports were") +
                " left out: the model space seen through " + (left == 1 ? "it" : "them") +
                " would take the layout past the limit of " +
                std::to_string(static_cast<unsigned long long>(opt_.maxEntities)) + " entities";
}

// Finds the entity a viewport is clipped to and returns its outline in paper coordinates, sampled
// into points. An unknown handle, an entity of another type or a broken coordinate gives an empty
// list, and outlineOf then falls back to the plain rectangle.
std::vector<Vec2> DxfEnumerator::boundaryOf(const LayoutDef& layout, uint64_t handle) const
{
    std::vector<Vec2> out;
    for (uint32_t index : layout.entities) {
        const Entity& e = doc_.entities[index];
        if (e.handle != handle)
            continue;
        const double* r = doc_.reals.data() + e.real0;
        // Seven reals are the elevation and two vertices of three values, the least that can
        // enclose an area when bulged.
        if (e.type == EntityType::LwPolyline && e.realCount >= 7) {
            // Layout of DxfReader::readLwPolyline: elevation, then x, y, bulge per vertex.
            const Affine2d t = ocs(e, r[0]);
            const size_t n = lwVertexCount(e);
            for (size_t i = 0; i < n; ++i) {
                const double* v = r + 1 + 3 * i;
                const double* next = r + 1 + 3 * ((i + 1) % n);
                if (i == 0)
                    out.push_back(t.map(v[0], v[1]));
                // The outline is taken as closed whatever the polyline's flag says. A straight
                // closing side needs no points of its own; a bulged one is sampled, which repeats
                // the first vertex at the end.
                if (i + 1 < n || v[2] != 0.0)
                    appendArcPoints(t.map(v[0], v[1]), t.map(next[0], next[1]), t.mirrors() ? -v[2] : v[2],
                                    out);
            }
        } else if (e.type == EntityType::Circle && e.realCount >= 4 && r[3] > 0.0) {
            const Affine2d t = ocs(e, r[2]);
            constexpr int kSteps = 64;
            for (int k = 0; k < kSteps; ++k)
                out.push_back(t.map(r[0] + r[3] * std::cos(kTwoPi * k / kSteps),
                                    r[1] + r[3] * std::sin(kTwoPi * k / kSteps)));
        }
        break;
    }
    // One bad point discards the whole boundary, because leaving out a single corner would cut the
    // view along a wrong line.
    for (const Vec2& p : out) {
        if (!inRange(p))
            return {};
    }
    return out;
}

std::vector<Vec2> DxfEnumerator::outlineOf(const LayoutDef& layout, const ViewportView& v) const
{
    std::vector<Vec2> outline;
    if (v.clipsToBoundary())
        outline = boundaryOf(layout, v.clipBoundary);
    // Fewer than three points enclose nothing, so a boundary that could not be built is replaced
    // by the viewport's own rectangle.
    if (outline.size() < 3)
        outline = v.rectangle();
    return outline;
}

// Draws the outline with the viewport entity's own layer and colour. It uses the same outlineOf as
// the clip, so the frame follows the edge at which the model is cut.
void DxfEnumerator::emitViewportFrame(const LayoutDef& layout, uint32_t index, const State& root)
{
    const Entity& e = doc_.entities[index];
    ViewportView v;
    if ((e.flags & kInvisible) || !ViewportView::read(doc_, e, v))
        return;
    const Props p = resolve(e, root);
    if (p.hidden && (opt_.flags & WQ_ENUM_SKIP_HIDDEN_LAYERS))
        return;
    emitPoints(e, p, root, outlineOf(layout, v), true, WQ_KIND_POLYLINE);
}

// Draws the model layout through one viewport by visiting the model's entities with the
// model-to-paper transform as the starting State. The records carry the viewport's handle, type
// and index, since enumerate set topHandle_, topType_ and topIndex_ for the viewport before
// calling.
void DxfEnumerator::showViewport(const LayoutDef& layout, uint32_t index, const State& root)
{
    ViewportView v;
    Affine2d m;
    if (!ViewportView::read(doc_, doc_.entities[index], v) || !v.modelToPaper(m))
        return;
    ViewportClip clip(outlineOf(layout, v));
    // One flag per entry of the layer table. A non-empty viewFrozen_ is how visit knows that a
    // viewport is being drawn, so it has to be cleared again at the end.
    viewFrozen_.assign(doc_.layers.size(), 0);
    for (uint64_t handle : v.frozenLayers) {
        for (size_t i = 0; i < doc_.layers.size(); ++i) {
            if (handle != 0 && doc_.layers[i].handle == handle)
                viewFrozen_[i] = 1;
        }
    }
    State st = root;
    st.m = m;
    // Depth and base both start at 1, so records from the model are marked as one level down,
    // while expandBlock, which counts depth less base, still allows the model its full nesting.
    // emitText compares the two in the same way to recognise definitions standing directly in the
    // model.
    st.depth = 1;
    st.base = 1;
    viewClip_ = &clip;
    for (const LayoutDef& model : doc_.layouts) {
        if (!model.model)
            continue;
        for (uint32_t e : ordered(model.entities, model.drawOrder)) {
            if (!running())
                break;
            visit(e, st);
        }
        break;
    }
    // viewClip_ points at a local variable, so it must be reset before this method returns;
    // otherwise the next send would go through a clip that no longer exists.
    viewClip_ = nullptr;
    viewFrozen_.clear();
}

const std::vector<uint32_t>& DxfEnumerator::ordered(const std::vector<uint32_t>& entities,
                                                    const std::vector<uint32_t>& drawOrder) const
{
    // An empty drawOrder means that the drawing gives no order of its own, not that there is
    // nothing to draw, so file order is used.
    return (opt_.flags & WQ_ENUM_DRAW_ORDER) && !drawOrder.empty() ? drawOrder : entities;
}

// Returns status_ when that is not 0, else the number of records sent, capped at the largest
// int32_t. Warnings are gathered along the way and do not change the result.
int32_t DxfEnumerator::enumerate(const LayoutDef& layout)
{
    error_.clear();
    warning_.clear();
    patternsLeftOut_ = 0;
    if (!checkExpansion(layout))
        return status_;
    // The stack lives here and is shared by pointer through the States made from root. It holds
    // the blocks being expanded at the moment, which is how expandBlock notices a block inside
    // itself.
    std::vector<int> stack;
    State root;
    root.stack = &stack;
    int32_t index = 0;
    for (uint32_t e : ordered(layout.entities, layout.drawOrder)) {
        if (!running())
            break;
        // The index counts the entities visited at the top level, in the order used here,
        // including those that yield no record. Everything drawn from a block reference carries
        // the index and handle of that reference.
        topIndex_ = index++;
        topHandle_ = doc_.entities[e].handle;
        const std::string& type = doc_.names[static_cast<size_t>(doc_.entities[e].typeName)];
        // The buffer is zeroed and at most one byte less than its size is copied, so a long type
        // name is cut short but still ends in a zero.
        std::memset(topType_, 0, sizeof topType_);
        std::memcpy(topType_, type.data(), std::min(type.size(), sizeof topType_ - 1));
        if (doc_.entities[e].type == EntityType::Viewport) {
            // The contents go out before the outline, so that the frame lies on top of them. A
            // viewport that was refused by chooseViewports, or is switched off, gets its outline
            // alone.
            if (std::find(viewports_.begin(), viewports_.end(), e) != viewports_.end())
                showViewport(layout, e, root);
            // Every viewport but the layout's own view is drawn with its outline, switched off or not.
            if (!layout.model && e != overall_)
                emitViewportFrame(layout, e, root);
            continue;
        }
        visit(e, root);
    }
    // Clip records are kept until the whole layout is done because States and records point at
    // them.
    clips_.clear();
    notePatternsLeftOut();
    return status_ != 0 ? status_ : static_cast<int32_t>(std::min<size_t>(records_, INT32_MAX));
}

void DxfEnumerator::notePatternsLeftOut()
{
    if (patternsLeftOut_ == 0)
        return;
    const size_t n = patternsLeftOut_;
    // The counter is reset once it has been read, so calling this twice does not report the same
    // patterns twice.
    patternsLeftOut_ = 0;
    if (!warning_.empty())
        warning_ += "; ";
    warning_ += std::to_string(n) + (n == 1 ? " hatch pattern was" : " hatch patterns were") +
                " left out: drawing " + (n == 1 ? "it" : "them") + " would take more than the limit of " +
                std::to_string(HatchPatternFiller::kMaxSegments) + " pattern lines per hatch";
}

// Reuses the record for a different purpose: one per entry of the layer table, in table order. It
// bypasses begin, so the kind filter does not apply here, and wipes the record itself.
int32_t DxfEnumerator::enumerateLayers()
{
    for (const LayerDef& l : doc_.layers) {
        if (!running())
            break;
        std::memset(rec_, 0, sizeof *rec_);
        rec_->kind = WQ_KIND_LAYER;
        rec_->color =
            AciColors::toBgr(l.trueColor >= 0 ? static_cast<uint32_t>(l.trueColor) : AciColors::rgb(l.aci));
        rec_->lineType = static_cast<uint8_t>(l.lineType >= 0 ? doc_.lineTypeCode(l.lineType) : 0);
        // Weights are hundredths of a millimetre, so 25 becomes 0.25. The negative special values,
        // such as -3 for the default, become 0.
        rec_->lineWidth = l.lineWeight > 0 ? static_cast<float>(l.lineWeight / 100.0) : 0.0f;
        rec_->layerState =
            static_cast<uint8_t>((l.off ? WQ_LAYER_OFF : 0) | (l.frozen ? WQ_LAYER_FROZEN : 0));
        // The interned copy of the name has already been decoded, so it is used when there is one;
        // a layer that no name refers to is decoded now. Either way text_ owns the characters
        // until the next layer.
        const auto it = std::find(doc_.names.begin(), doc_.names.end(), l.name);
        text_ = it != doc_.names.end()
                    ? QString::fromStdU16String(doc_.names16[static_cast<size_t>(it - doc_.names.begin())])
                    : codec_.decode(l.name);
        rec_->layerName = reinterpret_cast<const WQChar*>(text_.utf16());
        rec_->sourceType = "LAYER";
        send();
    }
    return status_ != 0 ? status_ : static_cast<int32_t>(records_);
}

// Takes an interned layer name, not an index into the layer table. A name that the table lacks
// gives white, and a true colour wins over the index colour.
uint32_t DxfEnumerator::layerColour(int layerName) const
{
    const int li = doc_.findLayer(layerName);
    if (li < 0)
        return 0xFFFFFF;
    const LayerDef& layer = doc_.layers[static_cast<size_t>(li)];
    return layer.trueColor >= 0 ? static_cast<uint32_t>(layer.trueColor) : AciColors::rgb(layer.aci);
}

// 0 leaves the part in the colour it inherits, 1 to 255 are index colours, and other values such
// as 256 take the layer's colour. Just the colour changes; layer, line type and weight stay as
// they were.
DxfEnumerator::Props DxfEnumerator::colouredPart(const Props& p, int aci) const
{
    Props part = p;
    if (aci >= 1 && aci <= 255)
        part.rgb = AciColors::rgb(aci);
    else if (aci != 0)
        part.rgb = layerColour(p.layer);
    return part;
}

// Works out what an entity really looks like. Values given as BYLAYER come from the layer found
// here, those given as BYBLOCK from the State, which expandBlock filled with the resolved
// properties of the enclosing reference. Because those were resolved too, BYBLOCK passes down
// through several levels.
DxfEnumerator::Props DxfEnumerator::resolve(const Entity& e, const State& st) const
{
    Props p;
    // Name index 0 is taken to be layer 0, which inside a block means the layer of the reference.
    // A negative layer0 says that there is no enclosing reference, and the entity stays on layer
    // 0.
    p.layer = (e.layer == 0 && st.layer0 >= 0) ? st.layer0 : e.layer;
    const int li = doc_.findLayer(p.layer);
    const LayerDef* layer = li >= 0 ? &doc_.layers[static_cast<size_t>(li)] : nullptr;
    const uint32_t layerRgb = layerColour(p.layer);
    if (e.trueColor >= 0)
        p.rgb = static_cast<uint32_t>(e.trueColor);
    else if (e.aci == 0)
        p.rgb = st.byBlockColor;
    else if (e.aci >= 1 && e.aci <= 255)
        p.rgb = AciColors::rgb(e.aci);
    else
        p.rgb = layerRgb;

    if (e.lineType == -1)
        p.lineType = layer && layer->lineType >= 0 ? doc_.lineTypeCode(layer->lineType) : 0;
    else if (e.lineType == -2)
        p.lineType = st.byBlockLineType;
    else
        p.lineType = doc_.lineTypeCode(e.lineType);
    // The same choice as for the line type code, but for the entry of the line type table that
    // holds the dash lengths. -1 means no pattern, and setDashes then leaves the record without
    // dashes.
    if (e.lineType == -1)
        p.pattern = layer && layer->lineType >= 0 ? doc_.findLineType(layer->lineType) : -1;
    else if (e.lineType == -2)
        p.pattern = st.byBlockPattern;
    else
        p.pattern = doc_.findLineType(e.lineType);
    // The drawing's, the entity's and the enclosing references' scales multiply: 10 for the
    // drawing, 0.5 for the entity and 2 for the reference give 10.
    p.patternScale = doc_.lineTypeScale * e.lineTypeScale * st.referenceScale;

    if (e.lineWeight == -1)
        p.weight = layer ? layer->lineWeight : -3;
    else if (e.lineWeight == -2)
        p.weight = st.byBlockWeight;
    else
        p.weight = e.lineWeight;
    // Off and frozen both hide the entity itself. They differ for block references: a frozen layer
    // also hides the contents, see frozenReferenceOf, while one that is off leaves contents on
    // other layers visible.
    p.hidden = layer && (layer->off || layer->frozen);
    return p;
}

// Contents of a reference on a frozen layer are reported under that layer and marked hidden, even
// when their own layer is shown. An entity hidden on its own account keeps its own layer.
void DxfEnumerator::hideWithFrozenReference(Props& p, const State& st)
{
    if (st.frozenReference < 0 || p.hidden)
        return;
    p.layer = st.frozenReference;
    p.hidden = true;
}

// The outermost frozen reference wins: once one is set, the levels below inherit it without
// looking at their own layers. -1 means none.
int DxfEnumerator::frozenReferenceOf(const Props& reference, const State& st) const
{
    if (st.frozenReference >= 0)
        return st.frozenReference;
    const int li = doc_.findLayer(reference.layer);
    return li >= 0 && doc_.layers[static_cast<size_t>(li)].frozen ? reference.layer : -1;
}

// Maps object coordinates to the drawing plane. An extrusion of (0, 0, -1) gives the x axis (-1,
// 0) and the y axis (0, 1), so (5, 2) becomes (-5, 2), a mirror image. Entities without an
// extrusion get the identity.
Affine2d DxfEnumerator::ocs(const Entity& e, double elevation) const
{
    if (!(e.flags & kExtrusion))
        return {};
    // The arbitrary axis algorithm, projected onto the XY plane.
    const double nx = e.extrusionXY.x, ny = e.extrusionXY.y, nz = e.extrusionZ;
    double ax, ay, az;
    // Near the z axis the helper is the world's y axis crossed with the normal, elsewhere the
    // world's z axis crossed with it. The limit of 1/64 is the one the DXF format prescribes;
    // another one would turn the axes of nearly flat entities.
    if (std::fabs(nx) < 1.0 / 64 && std::fabs(ny) < 1.0 / 64) {
        ax = nz;
        ay = 0.0;
        az = -nx;
    } else {
        ax = -ny;
        ay = nx;
        az = 0.0;
    }
    // The length includes the z part even though the result drops it. That keeps the shortening a
    // tilted plane shows when seen from above.
    const double len = std::sqrt(ax * ax + ay * ay + az * az);
    ax /= len;
    ay /= len;
    az /= len;
    const double bx = ny * az - nz * ay, by = nz * ax - nx * az;
    // The elevation moves the entity along its normal, which shows in the plane just when the
    // normal is tilted. A broken elevation counts as 0 instead of spoiling the points.
    const double z = std::isfinite(elevation) ? elevation : 0.0;
    return {ax, ay, bx, by, z * nx, z * ny};
}

// Opens a record. On false the caller has to return without sending: either the run has stopped or
// the filter leaves out this kind. On true the header is filled in and the caller adds the
// geometry and calls send.
bool DxfEnumerator::begin(int kind, const Entity& e, const Props& p, const State& st)
{
    if (!running())
        return false;
    if (opt_.filtered && !opt_.kinds.test(static_cast<size_t>(kind)))
        return false;
    // Wiping the record drops pointers and flags that an earlier kind left behind, so the emit
    // methods set just the fields they need and can add to textFlags with |=.
    std::memset(rec_, 0, sizeof *rec_);
    rec_->kind = static_cast<uint16_t>(kind);
    rec_->lineType = static_cast<uint8_t>(p.lineType);
    rec_->color = AciColors::toBgr(p.rgb);
    rec_->lineWidth = p.weight > 0 ? static_cast<float>(p.weight / 100.0) : 0.0f;
    // The layer and type names point into the document, not into a buffer of this class, so they
    // outlast the record.
    rec_->layerName = reinterpret_cast<const WQChar*>(doc_.names16[static_cast<size_t>(p.layer)].c_str());
    rec_->sourceType = doc_.names[static_cast<size_t>(e.typeName)].c_str();
    rec_->clip = st.clip;
    rec_->handle = topHandle_;
    rec_->depth = st.depth;
    rec_->entityIndex = topIndex_;
    std::memcpy(rec_->topSourceType, topType_, sizeof rec_->topSourceType);
    rec_->widthFactor = 1.0f;
    // masking_ is raised by emitImageFrame around a wipeout's outline. emitQuad sets filled again
    // after begin, by its own rule.
    rec_->filled = masking_ ? 1 : 0;
    setDashes(kind, p);
    return true;
}

void DxfEnumerator::setDashes(int kind, const Props& p)
{
    const bool lineWork = kind == WQ_KIND_LINE || kind == WQ_KIND_QUAD || kind == WQ_KIND_CIRCLE ||
                          kind == WQ_KIND_ARC || kind == WQ_KIND_POLYLINE || kind == WQ_KIND_CURVE ||
                          kind == WQ_KIND_PATH || kind == WQ_KIND_XLINE || kind == WQ_KIND_RAY;
    // Leaving early keeps the null pointer and zero count that begin has just written, which is
    // how texts, points and hatches come to have no dashes.
    if (!lineWork || p.pattern < 0 || !std::isfinite(p.patternScale))
        return;
    // Neighbouring entities often share a line type, so the scaled list is rebuilt when the
    // pattern or its scale changes. Elements 0.5 and -0.25 at scale 10 give 5 and -2.5; the sign
    // that marks a gap is kept.
    if (p.pattern != dashesPattern_ || p.patternScale != dashesScale_) {
        dashes_.clear();
        for (double d : doc_.lineTypes[static_cast<size_t>(p.pattern)].elements)
            dashes_.push_back(std::isfinite(d) ? d * p.patternScale : 0.0);
        dashesPattern_ = p.pattern;
        dashesScale_ = p.patternScale;
    }
    rec_->dashes = dashes_.empty() ? nullptr : dashes_.data();
    rec_->dashCount = static_cast<int32_t>(dashes_.size());
}

// While a viewport is being drawn the record goes to its clip, which is handed deliver as a
// callback. So one send need not mean exactly one record for the user.
void DxfEnumerator::send()
{
    if (viewClip_) {
        viewClip_->cut(*rec_, [this] { deliver(); });
        return;
    }
    deliver();
}

void DxfEnumerator::deliver()
{
    // Tested again because the clip may call this more than once for one record, and an earlier
    // call may have stopped the run.
    if (!running())
        return;
    // The limit is tested before sending, so exactly maxRecords records can go out; it is the next
    // one that sets the error.
    if (records_ >= opt_.maxRecords) {
        status_ = WQ_ERR_LIMIT;
        return;
    }
    ++records_;
    // A non-zero result from the callback cancels the run. Nothing is thrown: the loops notice
    // through running() and unwind.
    if (proc_(rec_, user_) != 0)
        status_ = WQ_ERR_CANCELLED;
}

// The one way into an entity, at the top level and inside blocks alike. It weeds out what does not
// show, then reads the reals and ints at the entity's offsets in the layout its type has.
void DxfEnumerator::visit(uint32_t index, const State& st)
{
    if (!running())
        return;
    // Counts hidden and invisible entities as well. Block references that lead to nothing visible
    // send no records, so maxRecords alone would not bound the work.
    if (++visits_ > opt_.maxVisits) {
        status_ = WQ_ERR_LIMIT;
        return;
    }
    const Entity& e = doc_.entities[index];
    if (e.flags & kInvisible)
        return;
    Props p = resolve(e, st);
    // Tests the layer after layer 0 has been replaced by the reference's. A block reference on a
    // layer frozen in this viewport ends here, and its contents with it. It has to come before
    // hideWithFrozenReference, which may change the layer.
    if (!viewFrozen_.empty()) {
        const int layer = doc_.findLayer(p.layer);
        if (layer >= 0 && viewFrozen_[static_cast<size_t>(layer)])
            return;
    }
    hideWithFrozenReference(p, st);
    if (p.hidden && (opt_.flags & WQ_ENUM_SKIP_HIDDEN_LAYERS))
        return;
    const double* r = doc_.reals.data() + e.real0;
    switch (e.type) {
    case EntityType::Line:
        // World coordinates, so no object coordinate system is applied; the z values at r[2] and
        // r[5] are not used.
        emitLine(e, p, st, st.m.map(r[0], r[1]), st.m.map(r[3], r[4]));
        break;
    case EntityType::Circle:
        emitCircle(e, p, st, st.m * ocs(e, r[2]), {r[0], r[1]}, r[3]);
        break;
    case EntityType::Arc:
        emitArc(e, p, st, st.m * ocs(e, r[2]), {r[0], r[1]}, r[3], r[4], r[5]);
        break;
    case EntityType::Ellipse: {
        // Minor axis = extrusion x major axis, scaled by the ratio; both projected onto XY.
        const double nx = (e.flags & kExtrusion) ? e.extrusionXY.x : 0.0;
        const double ny = (e.flags & kExtrusion) ? e.extrusionXY.y : 0.0;
        const double nz = (e.flags & kExtrusion) ? e.extrusionZ : 1.0;
        const double mx = r[3], my = r[4], mz = r[5], ratio = r[6];
        // An extrusion of (0, 0, 1), a major axis of (4, 0) and a ratio of 0.5 give a minor axis
        // of (0, 2). Vectors go through mapVector, which leaves out the translation.
        const Vec2 u = st.m.mapVector(mx, my);
        const Vec2 v = st.m.mapVector((ny * mz - nz * my) * ratio, (nz * mx - nx * mz) * ratio);
        emitEllipse(e, p, st, st.m.map(r[0], r[1]), u, v, r[7], r[8]);
        break;
    }
    case EntityType::LwPolyline: {
        const int32_t flags = doc_.ints[e.int0];
        const size_t n = lwVertexCount(e);
        std::vector<WQDXFVertex> local;
        local.reserve(n);
        for (size_t i = 0; i < n; ++i)
            local.push_back(vertex({r[1 + 3 * i], r[2 + 3 * i]}, r[3 + 3 * i]));
        // Widths lie behind the vertices, two per vertex, so they are used just when the flag is
        // set and the reals reach that far: 1 + 5 * 4 = 21 for four vertices.
        const bool wide = e.intCount >= 2 && doc_.ints[e.int0 + 1] != 0 && e.realCount >= 1 + 5 * n;
        emitPolyline(e, p, st, st.m * ocs(e, r[0]), local, (flags & 1) != 0, WQ_KIND_POLYLINE,
                     wide ? r + 1 + 3 * n : nullptr);
        break;
    }
    case EntityType::Polyline:
        emitPolylineEntity(e, p, st);
        break;
    case EntityType::Spline: {
        // The ints hold the degree and then the numbers of knots, control points, weights and fit
        // points. The reals follow in that same order, three per point, so each start depends on
        // the counts before it.
        const int32_t* in = doc_.ints.data() + e.int0;
        const int degree = in[1];
        const size_t nk = static_cast<size_t>(in[2]), nc = static_cast<size_t>(in[3]);
        const size_t nw = static_cast<size_t>(in[4]), nf = static_cast<size_t>(in[5]);
        std::vector<double> knots(r, r + nk);
        std::vector<Vec2> ctrl, fit;
        const double* c = r + nk;
        for (size_t i = 0; i < nc; ++i)
            ctrl.push_back({c[3 * i], c[3 * i + 1]});
        std::vector<double> weights(c + 3 * nc, c + 3 * nc + nw);
        const double* f = c + 3 * nc + nw;
        for (size_t i = 0; i < nf; ++i)
            fit.push_back({f[3 * i], f[3 * i + 1]});
        // NURBS are affine invariant: the curve of the mapped control points is the mapped curve.
        for (Vec2& q : ctrl)
            q = st.m.map(q);
        for (Vec2& q : fit)
            q = st.m.map(q);
        scratch_.clear();
        // The sampling is finer than the tolerance by kFitSampling, because fitting arcs adds an
        // error of its own. The size is measured on the mapped points, so the tolerance follows
        // the scale of the reference.
        CurveFlattener::spline(degree, knots, ctrl, weights, fit, scratch_,
                               CurveFlattener::kRelativeChordTolerance * kFitSampling);
        const double size = std::max(CurveFlattener::splineSize(ctrl), CurveFlattener::splineSize(fit));
        fitted_.clear();
        ArcFitter::fit(scratch_, false, CurveFlattener::kRelativeChordTolerance * size * kFitMargin, fitted_);
        emitFitted(e, p, st, false, WQ_KIND_CURVE);
        break;
    }
    case EntityType::Text:
    case EntityType::Attrib:
    case EntityType::AttDef:
        emitText(e, p, st);
        break;
    case EntityType::MText:
        emitMText(e, p, st);
        break;
    case EntityType::Insert:
        expandInsert(e, p, st);
        break;
    case EntityType::Table: {
        // The table's graphics are the contents of a block, placed by its insertion point and
        // rotation, without a scale or a clip. An unknown block gives -1, which expandBlock
        // ignores.
        const int block = doc_.findBlock(doc_.strings[static_cast<size_t>(e.str)]);
        const Affine2d m =
            st.m * ocs(e, r[2]) * Affine2d::translation(r[0], r[1]) * Affine2d::rotation(r[6] * kDeg);
        expandBlock(e, p, st, block, m, nullptr);
        break;
    }
    case EntityType::Dimension: {
        const int block = doc_.findBlock(doc_.strings[static_cast<size_t>(e.str)]);
        // The block holds the dimension as it was last drawn, so it is preferred. When it is
        // missing or empty, the dimension is built from its own values and style instead.
        if (block < 0 || doc_.blocks[static_cast<size_t>(block)].entities.empty()) {
            emitDimension(e, p, st);
            break;
        }
        const Affine2d m = st.m * ocs(e, 0.0) * Affine2d::translation(r[0], r[1]);
        expandBlock(e, p, st, block, m, nullptr);
        break;
    }
    case EntityType::Leader:
        emitLeader(e, p, st);
        break;
    case EntityType::Hatch:
        if (opt_.hatches)
            emitHatch(e, p, st);
        break;
    case EntityType::Solid:
    case EntityType::Trace:
    case EntityType::Face3d: {
        const Affine2d t = e.type == EntityType::Face3d ? st.m : st.m * ocs(e, r[2]);
        // SOLID and TRACE list their corners in Z order: the outline runs 1, 2, 4, 3.
        const int order[4] = {0, 1, e.type == EntityType::Face3d ? 2 : 3,
                              e.type == EntityType::Face3d ? 3 : 2};
        Vec2 corners[4];
        for (int k = 0; k < 4; ++k)
            corners[k] = t.map(r[3 * order[k]], r[3 * order[k] + 1]);
        emitQuad(e, p, st, corners);
        break;
    }
    case EntityType::MLeader:
        emitMLeader(e, p, st);
        break;
    case EntityType::MLine:
        emitMLine(e, p, st);
        break;
    case EntityType::Wipeout:
    case EntityType::Image:
        emitImageFrame(e, p, st);
        break;
    case EntityType::Shape:
        emitShape(e, p, st);
        break;
    case EntityType::Point:
        emitPoint(e, p, st, st.m.map(r[0], r[1]));
        break;
    case EntityType::XLine:
    case EntityType::Ray:
        emitConstructionLine(e, p, st, st.m.map(r[0], r[1]), st.m.mapVector(r[3], r[4]));
        break;
    case EntityType::Mesh:
        emitMesh(e, p, st);
        break;
    // Viewports are handled by enumerate at the top level of a layout; one met inside a block
    // draws nothing.
    case EntityType::Viewport:
    case EntityType::Other:
        break;
    }
}

void DxfEnumerator::emitPoint(const Entity& e, const Props& p, const State& st, Vec2 at)
{
    // The range test comes before begin in the emit methods, so the shared record is not opened
    // for geometry that is going to be dropped.
    if (!inRange(at) || !begin(WQ_KIND_POINT, e, p, st))
        return;
    points_[0] = vertex(at);
    rec_->point0 = &points_[0];
    send();
}

void DxfEnumerator::emitConstructionLine(const Entity& e, const Props& p, const State& st, Vec2 base,
                                         Vec2 direction)
{
    // A direction straight along the extrusion has no extent on the drawing: nothing to show.
    const double length = std::hypot(direction.x, direction.y);
    // The length test is negated so that NaN fails it too, and it protects the divisions below.
    if (!inRange(base) || !(length > 1e-12) || !std::isfinite(length))
        return;
    const int kind = e.type == EntityType::XLine ? WQ_KIND_XLINE : WQ_KIND_RAY;
    if (!begin(kind, e, p, st))
        return;
    points_[0] = vertex(base);
    // The second point lies one unit along the line and gives just its direction: for a direction
    // of (3, 4) it is the base plus (0.6, 0.8).
    points_[1] = vertex({base.x + direction.x / length, base.y + direction.y / length});
    rec_->point0 = &points_[0];
    rec_->point1 = &points_[1];
    send();
}

void DxfEnumerator::emitLine(const Entity& e, const Props& p, const State& st, Vec2 a, Vec2 b)
{
    if (!inRange(a) || !inRange(b) || !begin(WQ_KIND_LINE, e, p, st))
        return;
    points_[0] = vertex(a);
    points_[1] = vertex(b);
    rec_->point0 = &points_[0];
    rec_->point1 = &points_[1];
    send();
}

void DxfEnumerator::emitCircle(const Entity& e, const Props& p, const State& st, const Affine2d& t, Vec2 c,
                               double r)
{
    if (!(r > 0.0) || !std::isfinite(r))
        return;
    // Under unequal scales or a tilted plane a circle turns into an ellipse. Its two axes are the
    // images of two perpendicular radii, which need not be perpendicular any more; emitEllipse
    // accepts that.
    if (!t.isSimilarity()) {
        emitEllipse(e, p, st, t.map(c), t.mapVector(r, 0.0), t.mapVector(0.0, r), 0.0, 2.0 * kPi);
        return;
    }
    emitWorldCircle(e, p, st, t.map(c), r * t.scale());
}

// Takes a centre and radius already in world coordinates. emitEllipse and emitArrowhead call it
// directly when they have found a circle of their own.
void DxfEnumerator::emitWorldCircle(const Entity& e, const Props& p, const State& st, Vec2 wc, double wr)
{
    if (!inRange(wc) || !inRange(wr) || !begin(WQ_KIND_CIRCLE, e, p, st))
        return;
    points_[0] = vertex(wc);
    rec_->point0 = &points_[0];
    rec_->radius = wr;
    send();
}

void DxfEnumerator::emitArc(const Entity& e, const Props& p, const State& st, const Affine2d& t, Vec2 c,
                            double r, double a0, double a1)
{
    if (!(r > 0.0) || !std::isfinite(r) || !std::isfinite(a0) || !std::isfinite(a1))
        return;
    // The sweep is brought into the range above 0 and up to 360. From 350 to 10 degrees the
    // remainder is -340, and adding 360 gives 20; from 0 to 360 it is 0 and becomes a full turn.
    double sweep = std::fmod(a1 - a0, 360.0);
    if (sweep <= 0.0)
        sweep += 360.0; // equal angles: a full turn
    const double s0 = a0 * kDeg, s1 = (a0 + sweep) * kDeg;
    if (!t.isSimilarity()) {
        // The parameter of the ellipse is the arc's own angle, because the axes passed on are the
        // images of the radii at 0 and 90 degrees. So the start angle and sweep can be used
        // unchanged.
        emitEllipse(e, p, st, t.map(c), t.mapVector(r, 0.0), t.mapVector(0.0, r), s0, s0 + sweep * kDeg);
        return;
    }
    Vec2 start = t.map(c.x + r * std::cos(s0), c.y + r * std::sin(s0));
    // The swap keeps the record's rule that an arc runs counter-clockwise from start to end; the
    // sweep stays positive either way.
    Vec2 end = t.map(c.x + r * std::cos(s1), c.y + r * std::sin(s1));
    if (t.mirrors())
        std::swap(start, end); // a mirrored counter-clockwise arc runs clockwise
    emitWorldArc(e, p, st, t.map(c), start, end, r * t.scale(), sweep * kDeg);
}

// Expects world points ordered counter-clockwise from start to end, and the sweep in radians.
// Callers whose transform mirrors have to swap the two ends first.
void DxfEnumerator::emitWorldArc(const Entity& e, const Props& p, const State& st, Vec2 wc, Vec2 start,
                                 Vec2 end, double wr, double sweep)
{
    if (!inRange(wc) || !inRange(start) || !inRange(end) || !inRange(wr) || !begin(WQ_KIND_ARC, e, p, st))
        return;
    points_[0] = vertex(wc);
    points_[1] = vertex(start);
    points_[2] = vertex(end);
    rec_->point0 = &points_[0];
    rec_->point1 = &points_[1];
    rec_->point2 = &points_[2];
    rec_->radius = wr;
    rec_->sweep = sweep;
    send();
}

// Draws c + u cos(q) + v sin(q) for q from p0 on. What is really a circle or a circular arc is
// sent as such; the rest is sampled, fitted with arcs and sent as a bulged curve.
void DxfEnumerator::emitEllipse(const Entity& e, const Props& p, const State& st, Vec2 c, Vec2 u, Vec2 v,
                                double p0, double p1)
{
    if (!inRange(c) || !inRange(u) || !inRange(v) || !std::isfinite(p0) || !std::isfinite(p1))
        return;
    const double sweep = CurveFlattener::ellipseSweep(p0, p1);
    const bool full = sweep >= 2.0 * kPi - 1e-9;
    const double lu = std::hypot(u.x, u.y), lv = std::hypot(v.x, v.y);
    const double turn = u.x * v.y - u.y * v.x; // > 0: the parameter runs counter-clockwise
    // Equal lengths and a right angle between the axes make a circle. A turn of 0 is excluded so
    // that axes of no length do not count as one.
    if (std::fabs(lu - lv) <= kCircleTolerance * std::max(lu, lv) &&
        std::fabs(u.x * v.x + u.y * v.y) <= kCircleTolerance * lu * lv && turn != 0.0) {
        const double r = (lu + lv) / 2.0;
        if (full) {
            emitWorldCircle(e, p, st, c, r);
            return;
        }
        const double q1 = p0 + sweep;
        // The end directions are worked out from u and v, since u may point anywhere. With u (2,
        // 0), v (0, -2) and a quarter sweep from 0 they are (2, 0) and (0, -2). The turn is
        // negative, so the arc is sent from -90 degrees to 0.
        const Vec2 d0{u.x * std::cos(p0) + v.x * std::sin(p0), u.y * std::cos(p0) + v.y * std::sin(p0)};
        const Vec2 d1{u.x * std::cos(q1) + v.x * std::sin(q1), u.y * std::cos(q1) + v.y * std::sin(q1)};
        double a0 = std::atan2(d0.y, d0.x), a1 = std::atan2(d1.y, d1.x);
        if (turn < 0.0)
            std::swap(a0, a1); // runs clockwise: the record's arc goes from the end back to the start
        emitWorldArc(e, p, st, c, {c.x + r * std::cos(a0), c.y + r * std::sin(a0)},
                     {c.x + r * std::cos(a1), c.y + r * std::sin(a1)}, r, sweep);
        return;
    }
    scratch_.clear();
    CurveFlattener::ellipseAxes(c, u, v, p0, p1, scratch_, false,
                                CurveFlattener::kRelativeChordTolerance * kFitSampling);
    // A full ellipse is sampled back to its starting point. The closed flag stands for that last
    // side, so the repeated point is removed.
    if (full && scratch_.size() > 2)
        scratch_.pop_back();
    fitted_.clear();
    ArcFitter::fit(scratch_, full,
                   CurveFlattener::kRelativeChordTolerance * CurveFlattener::semiMajor(u, v) * kFitMargin,
                   fitted_);
    emitFitted(e, p, st, full, WQ_KIND_CURVE);
}

// Sends what lies in fitted_, which is in world coordinates already, hence the identity transform.
// Being a similarity, it takes emitPolyline down its direct way, so the two methods do not call
// each other without end.
void DxfEnumerator::emitFitted(const Entity& e, const Props& p, const State& st, bool closed, int kind,
                               const double* widths)
{
    std::vector<WQDXFVertex> world;
    world.reserve(fitted_.size());
    for (const ArcFitter::Vertex& q : fitted_)
        world.push_back(vertex(q.p, q.bulge));
    emitPolyline(e, p, st, Affine2d(), world, closed, kind, widths);
}

// Shares out one segment's widths over the pieces it was fitted with. Pieces of length 1 and 3
// with widths from 0 to 4 get 0 to 1 and 1 to 4. Lengths are measured along the chords of the
// pieces.
void DxfEnumerator::taperWidths(size_t from, double w0, double w1)
{
    // The pieces fitted_[from..] of one segment, their widths in proportion to how far along it they lie.
    double total = 0.0;
    for (size_t j = from; j + 1 < fitted_.size(); ++j)
        total += std::hypot(fitted_[j + 1].p.x - fitted_[j].p.x, fitted_[j + 1].p.y - fitted_[j].p.y);
    w0 = std::isfinite(w0) ? std::fabs(w0) : 0.0;
    w1 = std::isfinite(w1) ? std::fabs(w1) : 0.0;
    // Widths are stored as two values per fitted vertex, so the pairs of this segment have to
    // begin at 2 * from for emitPolyline to match them up.
    fittedWidths_.resize(2 * from, 0.0);
    double along = 0.0;
    for (size_t j = from; j + 1 < fitted_.size(); ++j) {
        const double step =
            std::hypot(fitted_[j + 1].p.x - fitted_[j].p.x, fitted_[j + 1].p.y - fitted_[j].p.y);
        // When the pieces have no length at all, each one is given the whole range instead of
        // dividing by zero.
        const double a = total > 0.0 ? along / total : 0.0;
        along += step;
        const double b = total > 0.0 ? along / total : 1.0;
        fittedWidths_.push_back(w0 + (w1 - w0) * a);
        fittedWidths_.push_back(w0 + (w1 - w0) * b);
    }
}

size_t DxfEnumerator::lwVertexCount(const Entity& e) const
{
    // Layout of DxfReader::readLwPolyline: x, y, bulge per vertex, and two widths each when they follow.
    const bool wide = e.intCount >= 2 && doc_.ints[e.int0 + 1] != 0;
    // Four vertices take 1 + 4 * 3 = 13 reals without widths and 1 + 4 * 5 = 21 with them, and
    // either way the result is 4. No reals at all means no vertices.
    return e.realCount >= 1 ? (e.realCount - 1) / (wide ? 5 : 3) : 0;
}

// The common end of the polyline-like entities. local is in the entity's own coordinates and t
// takes it to the world; widths, when given, hold a start and an end for each vertex's segment.
// Arcs that t would distort are fitted anew, and the rest is mapped vertex by vertex.
void DxfEnumerator::emitPolyline(const Entity& e, const Props& p, const State& st, const Affine2d& t,
                                 const std::vector<WQDXFVertex>& local, bool closed, int kind,
                                 const double* widths)
{
    if (local.size() < 2)
        return;
    bool bulges = false;
    // Tiny or broken bulges do not count, so a polyline that is straight in effect avoids the
    // fitting even under an unequal scale.
    for (const WQDXFVertex& v : local)
        bulges = bulges || (v.hasBulge && std::isfinite(v.bulge) && std::fabs(v.bulge) > 1e-12);
    if (bulges && !t.isSimilarity()) {
        // Arcs do not survive a non-uniform scale (or an object coordinate system tilted off the drawing's
        // plane): they become elliptic arcs, fitted with arcs again. Each fitted piece keeps the width of
        // its segment there, tapering along it as the segment does.
        fitted_.clear();
        fittedWidths_.clear();
        const size_t n = local.size();
        // The list starts with the first vertex alone. appendBulge then adds the pieces up to the
        // next vertex and relies on the last entry being where its segment starts.
        fitted_.push_back({t.map(local[0].x, local[0].y), 0.0});
        for (size_t i = 0; i < n; ++i) {
            if (i + 1 == n && !closed)
                break;
            const size_t from = fitted_.size() - 1;
            appendBulge(t, local[i], local[(i + 1) % n]);
            if (widths)
                taperWidths(from, widths[2 * i] * t.scale(), widths[2 * i + 1] * t.scale());
        }
        if (closed && fitted_.size() > 2)
            fitted_.pop_back(); // back at the first vertex; the closing piece's bulge stays on the last
        // The last vertex of an open polyline starts no segment and so has no widths yet; the
        // resize gives it zeros, and keeps two values per vertex after the closing point has been
        // removed.
        fittedWidths_.resize(2 * fitted_.size(), 0.0);
        emitFitted(e, p, st, closed, kind, widths ? fittedWidths_.data() : nullptr);
        return;
    }
    // A mirror image turns counter-clockwise arcs into clockwise ones, which a bulge expresses by
    // its sign.
    const double sign = t.mirrors() ? -1.0 : 1.0;
    vertices_.clear();
    for (const WQDXFVertex& v : local) {
        const Vec2 w = t.map(v.x, v.y);
        // A vertex out of range drops the whole polyline, since leaving it out would join its
        // neighbours by a line that is not in the drawing.
        if (!inRange(w))
            return;
        const bool useBulge = v.hasBulge && std::isfinite(v.bulge) && std::fabs(v.bulge) > 1e-12;
        vertices_.push_back(vertex(w, useBulge ? v.bulge * sign : 0.0));
    }
    // Widths scale with the drawing; a non-uniform scale was fitted above and has none.
    widths_.clear();
    if (widths) {
        const double k = t.scale();
        for (size_t i = 0; i < 2 * local.size(); ++i)
            widths_.push_back(std::isfinite(widths[i] * k) ? widths[i] * k : 0.0);
    }
    // Longer chains than the record can count go out in pieces that share their end vertices.
    const size_t n = vertices_.size();
    if (n <= kMaxVertices) {
        if (!begin(kind, e, p, st))
            return;
        rec_->count = static_cast<uint16_t>(n);
        rec_->vertices = vertices_.data();
        rec_->closed = closed ? 1 : 0;
        rec_->widths = widths_.empty() ? nullptr : widths_.data();
        send();
        return;
    }
    // The step is one less than a full piece, so the pieces share a vertex. With 70000 vertices
    // the first piece holds 0 to 65534 and the second starts at 65534 and holds 4466. These pieces
    // are sent as open.
    for (size_t at = 0; at + 1 < n && running(); at += kMaxVertices - 1) {
        const size_t len = std::min(kMaxVertices, n - at);
        if (!begin(kind, e, p, st))
            return;
        rec_->count = static_cast<uint16_t>(len);
        rec_->vertices = vertices_.data() + at;
        rec_->widths = widths_.empty() ? nullptr : widths_.data() + 2 * at;
        send();
    }
    // The closing side of a split polyline goes out on its own, from the last vertex to the first.
    // The last vertex keeps its bulge, which shapes this side, while the copy of the first one
    // loses its bulge because no segment starts there.
    if (closed && running() && begin(kind, e, p, st)) {
        points_[0] = vertices_.back();
        points_[1] = vertices_.front();
        points_[1].hasBulge = 0;
        rec_->count = 2;
        rec_->vertices = points_;
        if (!widths_.empty()) {
            // The pair of the last vertex holds the widths of the closing side; the second vertex
            // gets zeros, as it starts no segment.
            closingWidths_[0] = widths_[2 * (n - 1)];
            closingWidths_[1] = widths_[2 * (n - 1) + 1];
            closingWidths_[2] = closingWidths_[3] = 0.0;
            rec_->widths = closingWidths_;
        }
        send();
    }
}

// Adds one segment to fitted_, from a, which must be its last entry already, up to b. The arc is
// found in the polyline's plane, where it is still circular, and then mapped as an ellipse arc.
void DxfEnumerator::appendBulge(const Affine2d& t, const WQDXFVertex& a, const WQDXFVertex& b)
{
    const Vec2 wb = t.map(b.x, b.y);
    const double bulge = a.hasBulge ? a.bulge : 0.0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double chord = std::hypot(dx, dy);
    if (!(std::fabs(bulge) > 1e-12) || !std::isfinite(bulge) || !(chord > 0.0)) {
        fitted_.push_back({wb, 0.0});
        return;
    }
    // The arc's centre, radius and start angle in the polyline's own plane.
    const double included = 4.0 * std::atan(bulge); // signed: positive counter-clockwise
    const double r = chord / (2.0 * std::fabs(std::sin(included / 2.0)));
    const double h = r * std::cos(included / 2.0) * (bulge > 0 ? 1.0 : -1.0);
    const Vec2 c{(a.x + b.x) / 2.0 - dy / chord * h, (a.y + b.y) / 2.0 + dx / chord * h};
    const double a0 = std::atan2(a.y - c.y, a.x - c.x);
    // Clockwise arcs run through the parameter backwards: mirror the second axis instead.
    const Vec2 u = t.mapVector(r, 0.0);
    const Vec2 v = t.mapVector(0.0, included > 0.0 ? r : -r);
    const double p0 = included > 0.0 ? a0 : -a0;
    scratch_.clear();
    CurveFlattener::ellipseAxes(t.map(c), u, v, p0, p0 + std::fabs(included), scratch_, false,
                                CurveFlattener::kRelativeChordTolerance * kFitSampling);
    if (scratch_.size() < 2) {
        fitted_.push_back({wb, 0.0});
        return;
    }
    scratch_.front() = fitted_.back().p; // the pieces meet exactly at the vertices
    scratch_.back() = wb;
    // fitted_ is not cleared here, unlike elsewhere, because it already holds the pieces of the
    // segments before this one.
    ArcFitter::fit(scratch_, false,
                   CurveFlattener::kRelativeChordTolerance * CurveFlattener::semiMajor(u, v) * kFitMargin,
                   fitted_, true);
}

// For outlines whose points are in world coordinates already; the identity transform keeps
// emitPolyline from mapping them a second time.
void DxfEnumerator::emitPoints(const Entity& e, const Props& p, const State& st,
                               const std::vector<Vec2>& world, bool closed, int kind)
{
    std::vector<WQDXFVertex> local;
    local.reserve(world.size());
    for (const Vec2& q : world) {
        if (!inRange(q))
            return;
        local.push_back(vertex(q));
    }
    emitPolyline(e, p, st, Affine2d(), local, closed, kind);
}

// Expects the corners in order round the outline. For a triangle the drawing simply repeats a
// corner, which is passed on as it is.
void DxfEnumerator::emitQuad(const Entity& e, const Props& p, const State& st, const Vec2 corners[4])
{
    for (int k = 0; k < 4; ++k) {
        if (!inRange(corners[k]))
            return;
    }
    if (!begin(WQ_KIND_QUAD, e, p, st))
        return;
    for (int k = 0; k < 4; ++k)
        points_[k] = vertex(corners[k]);
    rec_->point0 = &points_[0];
    rec_->point1 = &points_[1];
    rec_->point2 = &points_[2];
    rec_->point3 = &points_[3];
    // A 3DFACE is its edges; SOLIDs, TRACEs and the arrowheads drawn here are areas.
    rec_->filled = e.type != EntityType::Face3d ? 1 : 0;
    send();
}

// Uses the font of the text's style; if the table lacks that style, its name serves as the font
// name; with no style at all it is txt.
QString DxfEnumerator::fontName(const Entity& e) const
{
    if (const TextStyleDef* st = doc_.findStyle(e.str2))
        return QString::fromStdU16String(st->fontName);
    if (e.str2 >= 0)
        return QString::fromStdU16String(doc_.names16[static_cast<size_t>(e.str2)]);
    return QStringLiteral("txt");
}

uint8_t DxfEnumerator::face(const Entity& e) const
{
    const TextStyleDef* st = doc_.findStyle(e.str2);
    return st ? st->face : 0;
}

// The text's own factor wins when it is positive and finite, then the style's, else 1. So 0 or a
// negative value in the file counts as not given.
double DxfEnumerator::widthFactor(const Entity& e, double own) const
{
    if (own > 0.0 && std::isfinite(own))
        return own;
    const TextStyleDef* st = doc_.findStyle(e.str2);
    return st && st->widthFactor > 0.0 && std::isfinite(st->widthFactor) ? st->widthFactor : 1.0;
}

void DxfEnumerator::emitText(const Entity& e, const Props& p, const State& st)
{
    const double* r = doc_.reals.data() + e.real0;
    const int32_t* in = doc_.ints.data() + e.int0;
    // The ints are the horizontal and vertical alignment, the generation flags, whether a second
    // point was given, the attribute flags and the tag. The reals are the two points, height,
    // rotation in degrees, width factor and slant.
    const int h = in[0], v = in[1], gen = in[2], has11 = in[3], flags = in[4], tag = in[5];
    if (e.type != EntityType::Text && (flags & 1))
        return; // invisible attribute
    const std::string* raw = &doc_.strings[static_cast<size_t>(e.str)];
    if (e.type == EntityType::AttDef) {
        // A definition shows its tag where it stands; inside a block only constant ones show (their value).
        if (st.depth == st.base && tag >= 0)
            raw = &doc_.strings[static_cast<size_t>(tag)];
        else if (!(flags & 2))
            return;
    }
    // Left-aligned text on its baseline, and Aligned and Fit text, stand at the first point; the
    // others, such as centred text with h 1, stand at the second. If that was not given, the first
    // one serves.
    const bool useSecond = has11 && (v != 0 || (h != 0 && h != 3 && h != 5));
    const Vec2 local = useSecond ? Vec2{r[3], r[4]} : Vec2{r[0], r[1]};
    const Affine2d t = st.m * ocs(e, useSecond ? r[5] : r[2]);
    const double angle = r[7] * kDeg;
    // Both axes of the letters are mapped separately, because a reference may stretch them
    // differently. The height follows the up axis; the width factor takes up the difference
    // between the two.
    const Vec2 dir = t.mapVector(std::cos(angle), std::sin(angle));
    const Vec2 up = t.mapVector(-std::sin(angle), std::cos(angle));
    const double scale = std::hypot(up.x, up.y);
    const Vec2 pos = t.map(local);
    if (!inRange(pos) || !inRange(r[6] * scale) || !(scale > 0.0) || !begin(WQ_KIND_TEXT, e, p, st))
        return;
    // The strings are decoded after begin, so a filtered text costs no decoding. They are kept in
    // members because the record holds bare pointers into them.
    text_ = codec_.decodeText(*raw);
    font_ = fontName(e);
    points_[0] = vertex(pos);
    rec_->point0 = &points_[0];
    rec_->text = reinterpret_cast<const WQChar*>(text_.utf16());
    rec_->fontName = reinterpret_cast<const WQChar*>(font_.utf16());
    rec_->height = r[6] * scale;
    rec_->rotation = static_cast<float>(std::atan2(dir.y, dir.x));
    rec_->hAlign = h;
    rec_->vAlign = v;
    // The exclusive or lets two mirrorings cancel: a text flagged upside down inside a reference
    // that mirrors it comes out without the flag.
    rec_->textFlags =
        static_cast<uint8_t>((gen & (WQ_TEXT_BACKWARDS | WQ_TEXT_UPSIDE_DOWN)) ^ mirroredFrame(dir, up));
    // For an unrotated text in a reference scaled 3 along x and 2 along y, the height doubles and
    // the width factor grows by 3 / 2 = 1.5.
    rec_->widthFactor = static_cast<float>(widthFactor(e, r[8]) * std::hypot(dir.x, dir.y) / scale);
    // The face of its style and its slant (its own, else its style's) make the text one run.
    const TextStyleDef* style = doc_.findStyle(e.str2);
    const uint8_t styleFace = style ? style->face : 0;
    double oblique = e.realCount > 9 && std::isfinite(r[9]) ? r[9] : style ? style->oblique : 0.0;
    // The clamp keeps the slant away from 90 degrees, where its tangent has no finite value.
    oblique = std::isfinite(oblique) ? std::clamp(oblique, -85.0, 85.0) : 0.0;
    // Most plain texts need no run. One is added just when there is a bold or italic face or a
    // slant to report, and it then covers the whole text.
    if (styleFace != 0 || oblique != 0.0) {
        textRun_ = {};
        textRun_.length = static_cast<int32_t>(text_.size());
        textRun_.scale = 1.0f;
        textRun_.format = styleFace;
        textRun_.widthFactor = 1.0f;
        textRun_.oblique = static_cast<float>(oblique * kDeg);
        rec_->runs = &textRun_;
        rec_->runCount = 1;
    }
    // Aligned and Fit texts lie between their two points.
    if (has11 && v == 0 && (h == 3 || h == 5)) {
        // The second point is left null when it is out of range, and the text still goes out with
        // its first point and its height.
        const Vec2 second = t.map(Vec2{r[3], r[4]});
        if (inRange(second)) {
            points_[1] = vertex(second);
            rec_->point1 = &points_[1];
        }
    }
    send();
}

// Lays out a multi-line text and sends a record per line, or per piece between tabs. It settles
// the direction, wraps the lines, shares them among columns, aligns them to the attachment point
// and adds a frame if asked. Also used for the text of a multileader, which passes withColumns
// false because its reals from index 10 on mean something else. A negative frameGap means no
// frame.
void DxfEnumerator::emitMText(const Entity& e, const Props& p, const State& st, bool withColumns,
                              double frameGap)
{
    const double* r = doc_.reals.data() + e.real0;
    const int32_t* in = doc_.ints.data() + e.int0;
    // The attachment runs from 1, top left, to 9, bottom right, row by row. Other values are read
    // as top left, which keeps the row and side worked out below between 0 and 2.
    const int attach = (in[0] >= 1 && in[0] <= 9) ? in[0] : 1;
    const double height = r[3];
    if (!inRange(height))
        return;
    // Direction in world coordinates: the x-axis vector when given, else the rotation in the OCS. With
    // neither, the world's x axis (the value left out), unless it leaves the text's plane.
    Vec2 dir{r[5], r[6]};
    if (!in[1] || !(std::hypot(dir.x, dir.y) > 0.0) || !inRange(dir)) {
        const bool rotated = e.intCount > 2 && in[2];
        const bool worldX = !(e.flags & kExtrusion) || std::fabs(e.extrusionXY.x) < 1e-9;
        const double a = std::isfinite(r[8]) ? r[8] * kDeg : 0.0;
        dir = !rotated && worldX ? Vec2{1.0, 0.0} : ocs(e, 0.0).mapVector(std::cos(a), std::sin(a));
    }
    const double dl = std::hypot(dir.x, dir.y);
    if (!(dl > 0.0))
        return;
    dir = {dir.x / dl, dir.y / dl};
    // Up is the extrusion crossed with the direction.
    const double nz = (e.flags & kExtrusion) ? e.extrusionZ : 1.0;
    // For a text seen from behind nz is negative, so a direction of (1, 0) gives an up that points
    // down, and mirroredFrame later flags the letters.
    const Vec2 up{-nz * dir.y, nz * dir.x};

    // The columns: type 0 none, 1 static (count columns of the defined height), 2 dynamic (as many as the
    // text needs, of the defined height or each of its own).
    int columnType = 0, columnCount = 0;
    double columnWidth = 0.0, gutter = 0.0, definedHeight = 0.0;
    bool autoHeight = true;
    std::vector<double> columnHeights;
    if (withColumns && e.realCount >= kMTextReals) {
        definedHeight = r[10];
        columnType = static_cast<int>(r[11]);
        columnCount = static_cast<int>(r[12]);
        columnWidth = r[13];
        gutter = std::isfinite(r[14]) && r[14] > 0.0 ? r[14] : 0.0;
        autoHeight = r[15] != 0.0;
        columnHeights.assign(r + kMTextReals, r + e.realCount);
        // A column type other than the two known, or a width that cannot be used, turns columns
        // off; the text is then set as a single block of the reference width.
        if (!(columnType == 1 || columnType == 2) || !(columnWidth > 0.0) || !inRange(columnWidth))
            columnType = 0;
    }
    const double width = columnType ? columnWidth : r[4];

    // Lines longer than the reference width wrap, as they are drawn.
    font_ = fontName(e);
    const MTextMeasure measure(opt_.textMeasure, opt_.textMeasureUser, font_);
    // Wrapping and measuring work in multiples of the letter height, so the width is divided by it
    // here and results are multiplied by it further down.
    const QList<MTextFormat::Line> lines = MTextFormat::wrap(
        MTextFormat::lines(codec_.decodeRaw(doc_.strings[static_cast<size_t>(e.str)]), height, face(e)),
        height > 0.0 ? width / height : 0.0, measure);
    double spacing = r[9];
    // Factors outside 0.25 to 4 are replaced by 1. The comparison is negated so that NaN is
    // replaced too.
    if (!(spacing >= 0.25 && spacing <= 4.0))
        spacing = 1.0;
    // The normal distance between lines is five thirds of the letter height: a height of 3 gives
    // 5.
    const double advance = height * 5.0 / 3.0 * spacing;
    const int n = lines.size();

    // Where each line's top lies: its column and its depth below the column's top.
    const auto columnLimit = [&](int column) {
        // A dynamic column's own height counts first, then the height defined for the whole text,
        // else there is no limit and just column breaks start a new one.
        if (columnType == 2 && !autoHeight && column < static_cast<int>(columnHeights.size()) &&
            columnHeights[static_cast<size_t>(column)] > 0.0)
            return columnHeights[static_cast<size_t>(column)];
        return definedHeight > 0.0 ? definedHeight : std::numeric_limits<double>::infinity();
    };
    std::vector<int> column(static_cast<size_t>(n), 0);
    std::vector<double> depth(static_cast<size_t>(n), 0.0);
    int col = 0;
    double down = 0.0, total = 0.0;
    for (int i = 0; i < n; ++i) {
        const MTextFormat::Line& l = lines[i];
        // A static text has a fixed number of columns, so its last one takes the lines left over,
        // beyond its height if need be.
        const bool more = columnType == 2 || col + 1 < columnCount;
        if (columnType && i > 0 && more &&
            (l.columnBreak || (down > 0.0 && down + height * l.scale > columnLimit(col) + 1e-9 * height))) {
            ++col;
            down = 0.0;
        }
        column[static_cast<size_t>(i)] = col;
        depth[static_cast<size_t>(i)] = down;
        total = std::max(total, down + height * l.scale);
        down += advance * l.scale;
    }
    const int row = (attach - 1) / 3;
    // The distance from the insertion point up to the top of the text: none for a top attachment,
    // half the text for a middle one, all of it for a bottom one. total is the depth of the
    // deepest column.
    const double top0 = row == 0 ? 0.0 : row == 1 ? total / 2.0 : total;

    // The box the paragraphs align in: the reference width (each column's), else the widest line.
    const int side = (attach - 1) % 3;
    // Left, centre or right: a justified line starts at the left as its paragraph's last line stands.
    const auto alignOf = [side](const MTextFormat::Line& l) {
        return l.alignment == MTextFormat::AlignDefault     ? side
               : l.alignment == MTextFormat::AlignJustified ? MTextFormat::AlignLeft
                                                            : l.alignment;
    };
    double box = width > 0.0 && inRange(width) ? width : 0.0;
    if (!(box > 0.0)) {
        // Without a reference width the widest line sets the box, but just if a line is aligned
        // differently from the attachment. Otherwise the box stays 0 wide and the lines are
        // aligned at the insertion point itself.
        for (const MTextFormat::Line& l : lines)
            if (alignOf(l) != side)
                box =
                    std::max(box, (measure.end(l, 0, l.text.size(), l.indent) + l.paragraph.right) * height);
    }
    const double columnStep = box + gutter;
    // Three columns of 10 with gutters of 2 take 3 * 12 - 2 = 34. A centre attachment then starts
    // at -17 and a right one at -34.
    const double whole = columnType ? (col + 1) * columnStep - gutter : box;
    const double left0 = -whole * side / 2.0;

    // The layout so far is in the text's own units. These mapped axes add the enclosing reference:
    // the height follows the up axis, the rotation the line's direction.
    const Vec2 wdir = st.m.mapVector(dir.x, dir.y);
    const Vec2 wup = st.m.mapVector(up.x, up.y);
    const double scale = std::hypot(wup.x, wup.y);
    const float rotation = static_cast<float>(std::atan2(wdir.y, wdir.x));
    const uint8_t mirrored = mirroredFrame(wdir, wup);
    bool sent = false;
    // One record: a line, or the piece of one between its tabs, its point along the box's top edge; a
    // justified line, given the end of its box, spread from there to it.
    const auto sendLine = [&](const MTextFormat::Line& l, double along, double off, int align,
                              std::optional<double> end = std::nullopt) {
        const auto at = [&](double x) {
            return st.m.map(r[0] + dir.x * x + up.x * off, r[1] + dir.y * x + up.y * off);
        };
        const Vec2 pos = at(along);
        if (!inRange(pos) || !begin(WQ_KIND_MTEXT, e, p, st))
            return false;
        text_ = l.text;
        points_[0] = vertex(pos);
        rec_->point0 = &points_[0];
        // The second point is set just for a line that is to be spread and whose end lies beyond
        // its start, so the flag and the point appear together.
        if (end && *end > along && inRange(at(*end))) {
            points_[1] = vertex(at(*end));
            rec_->point1 = &points_[1];
            rec_->textFlags |= WQ_TEXT_JUSTIFIED;
        }
        rec_->text = reinterpret_cast<const WQChar*>(text_.utf16());
        rec_->fontName = reinterpret_cast<const WQChar*>(font_.utf16());
        rec_->height = height * scale;
        rec_->rotation = rotation;
        rec_->hAlign = align;
        rec_->vAlign = 3;
        rec_->textFlags |= mirrored;
        if (!l.runs.isEmpty()) {
            // The runs belong to the line passed in, so that line has to live until send returns;
            // both callers keep it in a variable over the call.
            rec_->runs = l.runs.constData();
            rec_->runCount = l.runs.size();
        }
        send();
        sent = true;
        return true;
    };
    for (int i = 0; i < n && running(); ++i) {
        const MTextFormat::Line& l = lines[i];
        const bool last = i + 1 == n;
        if (l.text.trimmed().isEmpty() && !(last && !sent))
            continue; // empty lines only take up space; a wholly empty text still reports one record
        const int align = alignOf(l);
        // A line with higher letters stands lower, their tops at the line's top.
        const double off = top0 - depth[static_cast<size_t>(i)] - (l.scale - 1.0) * height;
        const double columnLeft = left0 + column[static_cast<size_t>(i)] * columnStep;
        // Between the paragraph's indents.
        const double from = l.indent * height, to = box - l.paragraph.right * height;
        if (!l.text.contains(QLatin1Char('\t'))) {
            // The three cases place the line's point at the left indent, halfway between the
            // indents, or at the right indent, to suit the alignment sent with it.
            const double along = columnLeft + (align == 0 ? from : align == 1 ? (from + to) / 2.0 : to);
            // Just lines that were broken by wrapping are spread. The last line of a paragraph
            // keeps its natural width.
            const bool spread = l.alignment == MTextFormat::AlignJustified && l.wrapped;
            if (!sendLine(l, along, off, align,
                          spread ? std::optional<double>(columnLeft + to) : std::nullopt))
                return;
            continue;
        }
        // Each piece after a tab at its tab stop; a centred or right-aligned line moves as a whole.
        const std::vector<MTextMeasure::Piece> pieces = measure.pieces(l, 0, l.text.size(), l.indent);
        // room is what is left between the end of the last piece and the right indent, in letter
        // heights. A centred line moves by half of it and a right-aligned one by all of it, so the
        // distances between the tab stops stay.
        const double room = to / height - (pieces.back().x + pieces.back().width);
        const double shift = align == 0 ? 0.0 : align == 1 ? room / 2.0 : room;
        for (const MTextMeasure::Piece& piece : pieces) {
            const MTextFormat::Line part = MTextFormat::slice(l, piece.from, piece.to);
            if (part.text.trimmed().isEmpty())
                continue;
            // The pieces are sent as left-aligned, since the position worked out for each is
            // already its left edge.
            if (!sendLine(part, columnLeft + (piece.x + shift) * height, off, 0))
                return;
        }
    }
    // The negated test also refuses a NaN gap. Without a line sent there is nothing to put a frame
    // round.
    if (!(frameGap >= 0.0) || !sent || !running())
        return;
    // The frame: a rectangle the gap away from the lines, as far along as the widest reaches (or the
    // reference width), from the first line's top to the last line's foot.
    double from = std::numeric_limits<double>::infinity(), to = -from;
    for (int i = 0; i < n; ++i) {
        const MTextFormat::Line& l = lines[i];
        const int align = alignOf(l);
        // Aligns a line in its column as above, then goes out from that point by its width: to the
        // right for left-aligned lines, to both sides for centred ones, to the left for
        // right-aligned ones.
        const double along = left0 + column[static_cast<size_t>(i)] * columnStep + box * align / 2.0;
        const double w = width > 0.0 && inRange(width) ? box : measure.end(l, 0, l.text.size(), 0.0) * height;
        from = std::min(from, along - w * align / 2.0);
        to = std::max(to, along + w * (2 - align) / 2.0);
    }
    const double top = top0 + frameGap, foot = top0 - total - frameGap;
    from -= frameGap;
    to += frameGap;
    scratch_.clear();
    for (const Vec2& q : {Vec2{from, foot}, Vec2{to, foot}, Vec2{to, top}, Vec2{from, top}})
        scratch_.push_back(st.m.map(r[0] + dir.x * q.x + up.x * q.y, r[1] + dir.y * q.x + up.y * q.y));
    emitPoints(e, p, st, scratch_, true, WQ_KIND_POLYLINE);
}

// One record type covers four shapes, told apart by flag bits: 64 a polyface mesh, 16 a polygon
// mesh, 8 a 3D polyline, otherwise a 2D polyline with bulges and widths. The mesh bits are tested
// first, as meshes use the same vertex list.
void DxfEnumerator::emitPolylineEntity(const Entity& e, const Props& p, const State& st)
{
    const double* r = doc_.reals.data() + e.real0;
    const int32_t* in = doc_.ints.data() + e.int0;
    const int flags = in[0];
    const size_t nv =
        e.realCount >= kPolylineReals ? (e.realCount - kPolylineReals) / kPolylineVertexReals : 0;
    auto at = [&](size_t i) { return r + kPolylineReals + kPolylineVertexReals * i; };
    std::vector<WQDXFVertex> local;
    if (flags & 64) {
        // Polyface mesh: each face record lists up to four vertices (1-based, negative: hidden edge).
        const size_t faces = (e.intCount - 3) / 4;
        for (size_t f = 0; f < faces && running(); ++f) {
            local.clear();
            for (int k = 0; k < 4; ++k) {
                // Widened before the sign is dropped: a damaged index may be INT_MIN.
                const int64_t idx = std::llabs(static_cast<int64_t>(in[3 + 4 * f + static_cast<size_t>(k)]));
                // 0 marks an unused corner, so a triangle keeps three vertices; indices past the
                // end are dropped in the same way.
                if (idx >= 1 && static_cast<uint64_t>(idx) <= nv)
                    local.push_back(
                        vertex({at(static_cast<size_t>(idx - 1))[0], at(static_cast<size_t>(idx - 1))[1]}));
            }
            emitPolyline(e, p, st, st.m, local, true, WQ_KIND_POLYLINE);
        }
        return;
    }
    if (flags & 16) {
        // Polygon mesh of m x n vertices: its rows and columns.
        const size_t m = static_cast<size_t>(std::max(0, in[1])), n = static_cast<size_t>(std::max(0, in[2]));
        // The grid must fit the vertices that were really read. A mesh whose counts claim more is
        // not drawn, because at() does no checking.
        if (m == 0 || n == 0 || m * n > nv)
            return;
        for (size_t i = 0; i < m && running(); ++i) {
            local.clear();
            for (size_t j = 0; j < n; ++j)
                local.push_back(vertex({at(i * n + j)[0], at(i * n + j)[1]}));
            // A row runs in the n direction and is closed by flag 32; the columns below run in the
            // m direction and are closed by flag 1.
            emitPolyline(e, p, st, st.m, local, (flags & 32) != 0, WQ_KIND_POLYLINE);
        }
        for (size_t j = 0; j < n && running(); ++j) {
            local.clear();
            for (size_t i = 0; i < m; ++i)
                local.push_back(vertex({at(i * n + j)[0], at(i * n + j)[1]}));
            emitPolyline(e, p, st, st.m, local, (flags & 1) != 0, WQ_KIND_POLYLINE);
        }
        return;
    }
    const bool is3d = (flags & 8) != 0;
    // The bulge is read just for 2D polylines; the segments of a 3D polyline are straight.
    for (size_t i = 0; i < nv; ++i)
        local.push_back(vertex({at(i)[0], at(i)[1]}, is3d ? 0.0 : at(i)[3]));
    // A 2D polyline's widths, start and end of each vertex's segment, as LWPOLYLINE widths are given.
    std::vector<double> widths;
    bool wide = false;
    for (size_t i = 0; i < nv && !is3d; ++i) {
        for (int k = 4; k < 6; ++k) {
            const double w = std::isfinite(at(i)[k]) ? std::fabs(at(i)[k]) : 0.0;
            widths.push_back(w);
            // Widths are passed on just if one of them is above 0, so an ordinary polyline goes
            // out without a widths array.
            wide = wide || w > 0.0;
        }
    }
    // A 3D polyline is stored in world coordinates, while a 2D one lies in its object coordinate
    // system at the elevation in r[0].
    emitPolyline(e, p, st, is3d ? st.m : st.m * ocs(e, r[0]), local, (flags & 1) != 0, WQ_KIND_POLYLINE,
                 wide ? widths.data() : nullptr);
}

void DxfEnumerator::emitMesh(const Entity& e, const Props& p, const State& st)
{
    // Drawn as a polyface mesh is: each face as the closed outline of its vertices (world coordinates).
    const double* r = doc_.reals.data() + e.real0;
    const int32_t* in = doc_.ints.data() + e.int0;
    const size_t nv = e.realCount / 2, items = e.intCount;
    std::vector<WQDXFVertex> local;
    // The ints are runs of a count followed by that many vertex numbers from 0: 4 0 1 2 3 3 0 1 4
    // is a square and a triangle. The faces have no fixed size, so the position is moved on by
    // hand.
    for (size_t f = 0; f < items && running();) {
        const int32_t n = in[f++];
        // A count that is not positive or runs past the end leaves no way to find the next face,
        // so the rest of the mesh is given up. The comparison with what remains cannot overflow.
        if (n <= 0 || static_cast<size_t>(n) > items - f)
            break;
        local.clear();
        for (size_t k = 0; k < static_cast<size_t>(n); ++k) {
            const int32_t idx = in[f + k];
            if (idx >= 0 && static_cast<size_t>(idx) < nv)
                local.push_back(
                    vertex({r[2 * static_cast<size_t>(idx)], r[2 * static_cast<size_t>(idx) + 1]}));
        }
        f += static_cast<size_t>(n);
        emitPolyline(e, p, st, st.m, local, true, WQ_KIND_POLYLINE);
    }
}

void DxfEnumerator::emitLeader(const Entity& e, const Props& p, const State& st)
{
    // The vertices take three reals each, in world coordinates. The ints are the arrowhead flag,
    // the path type with 1 for a spline, and the index of the DimensionDef that holds style and
    // overrides.
    const double* r = doc_.reals.data() + e.real0;
    const int32_t* in = doc_.ints.data() + e.int0;
    const size_t n = e.realCount / 3;
    scratch_.clear();
    for (size_t i = 0; i < n; ++i)
        scratch_.push_back(st.m.map(r[3 * i], r[3 * i + 1]));
    if (scratch_.size() < 2)
        return;
    // The tip and its neighbour are copied first because emitSplinePath overwrites scratch_, and
    // the arrowhead is placed from them afterwards.
    const Vec2 tip = scratch_[0], next = scratch_[1];
    if (e.intCount >= 2 && in[1] == 1 && scratch_.size() >= 3)
        emitSplinePath(e, p, st);
    else
        emitPoints(e, p, st, scratch_, false, WQ_KIND_PATH);
    if (in[0] == 0 || !running())
        return;
    // The arrow of the leader's dimension style with the leader's own overrides.
    const DimStyleDef style =
        e.intCount >= 3 && in[2] >= 0 && static_cast<size_t>(in[2]) < doc_.dimensions.size()
            ? doc_.dimStyleOf(doc_.dimensions[static_cast<size_t>(in[2])])
            : doc_.dimDefaults;
    // The size is measured by mapping a vector of that length, so it grows with the enclosing
    // reference and is comparable with the world points tip and next.
    const Vec2 s = st.m.mapVector(style.asz * style.scale, 0.0);
    emitLeaderArrowhead(e, p, st, tip, next, std::hypot(s.x, s.y), doc_.blockRecordName(style.leaderArrow));
}

void DxfEnumerator::emitLeaderArrowhead(const Entity& e, const Props& p, const State& st, Vec2 tip, Vec2 next,
                                        double size, const std::string& block)
{
    // None when the first segment is shorter than the arrow.
    const Vec2 d{tip.x - next.x, tip.y - next.y};
    const double len = std::hypot(d.x, d.y);
    // An arrow of 2.5 on a first segment of 2 is left out. The same test removes leaders whose
    // first two points coincide, before the division by the length.
    if (!(len > 0.0) || !(size > 0.0) || size > len)
        return;
    emitArrowhead(e, p, st, ArrowheadShape::placement(tip, {d.x / len, d.y / len}, size), block);
}

// Takes the points from scratch_ and uses that buffer again for the samples. At least three points
// are expected, which emitLeader has checked.
void DxfEnumerator::emitSplinePath(const Entity& e, const Props& p, const State& st)
{
    // The curve CAD programs draw through the vertices: it leaves the first vertex along the first segment
    // (where the arrow sits) and reaches the last along the last one.
    std::vector<Vec3> fit;
    for (const Vec2& q : scratch_)
        fit.push_back({q.x, q.y, 0.0});
    const size_t n = fit.size();
    const Vec3 start{fit[1].x - fit[0].x, fit[1].y - fit[0].y, 0.0};
    const Vec3 end{fit[n - 1].x - fit[n - 2].x, fit[n - 1].y - fit[n - 2].y, 0.0};
    std::vector<double> knots;
    std::vector<Vec3> control;
    // If no curve can be put through the points, they are joined by straight lines instead of
    // losing the leader.
    if (!SplineInterpolator::interpolate(fit, &start, &end, false, knots, control)) {
        emitPoints(e, p, st, scratch_, false, WQ_KIND_PATH);
        return;
    }
    std::vector<Vec2> ctrl;
    for (const Vec3& q : control)
        ctrl.push_back({q.x, q.y});
    scratch_.clear();
    CurveFlattener::spline(3, knots, ctrl, {}, {}, scratch_,
                           CurveFlattener::kRelativeChordTolerance * kFitSampling);
    fitted_.clear();
    ArcFitter::fit(scratch_, false,
                   CurveFlattener::kRelativeChordTolerance * CurveFlattener::splineSize(ctrl) * kFitMargin,
                   fitted_);
    emitFitted(e, p, st, false, WQ_KIND_CURVE);
}

// Draws an arrowhead under the placement t, which carries its position, direction and size. A
// block of the drawing is preferred, then the standard shape of that name, then the closed filled
// arrow.
void DxfEnumerator::emitArrowhead(const Entity& e, const Props& p, const State& st, const Affine2d& t,
                                  const std::string& block)
{
    const int defined = block.empty() ? -1 : doc_.findBlock(block);
    if (defined >= 0) {
        // The drawing's own arrow block, as a reference to it at the tip would draw it.
        expandBlock(e, p, st, defined, t, nullptr);
        return;
    }
    ArrowheadShape shape;
    if (!ArrowheadShape::standard(block, shape))
        ArrowheadShape::standard(std::string(), shape); // a user block the drawing lacks
    // The shape's points get their size from t, but radii are plain numbers and have to be
    // multiplied by its scale.
    const double size = t.scale();
    for (const auto& l : shape.lines) {
        if (!running())
            return;
        emitLine(e, p, st, t.map(l.first), t.map(l.second));
    }
    for (const auto& q : shape.solids) {
        if (!running())
            return;
        const Vec2 corners[4] = {t.map(q[0]), t.map(q[1]), t.map(q[2]), t.map(q[3])};
        emitQuad(e, p, st, corners);
    }
    for (const auto& a : shape.arcs) {
        if (!running())
            return;
        // A full circle has no distinct ends, so it is sent as a circle and not as an arc.
        if (a.sweep >= kTwoPi) {
            emitWorldCircle(e, p, st, t.map(a.centre), a.radius * size);
            continue;
        }
        Vec2 from{a.centre.x + a.radius * std::cos(a.start), a.centre.y + a.radius * std::sin(a.start)};
        Vec2 to{a.centre.x + a.radius * std::cos(a.start + a.sweep),
                a.centre.y + a.radius * std::sin(a.start + a.sweep)};
        if (t.mirrors())
            std::swap(from, to); // the mirror image runs the other way round
        emitWorldArc(e, p, st, t.map(a.centre), t.map(from), t.map(to), a.radius * size, a.sweep);
    }
    for (const auto& c : shape.discs) {
        if (!running())
            return;
        // A filled circle is a closed polyline of two half circles, as wide as their radius.
        const double h = c.radius / 2.0;
        const std::vector<WQDXFVertex> local = {vertex({c.centre.x - h, c.centre.y}, 1.0),
                                                vertex({c.centre.x + h, c.centre.y}, 1.0)};
        const double widths[4] = {c.radius, c.radius, c.radius, c.radius};
        emitPolyline(e, p, st, t, local, true, WQ_KIND_POLYLINE, widths);
    }
}

// Draws the leader lines with their arrowheads, then the text. Counts are checked against the
// entity's reals and ints before they are used, since the paths have no fixed length.
void DxfEnumerator::emitMLeader(const Entity& e, const Props& p, const State& st)
{
    // Layout of DxfReader::readMLeader: the text as an MTEXT's, the arrowhead size, the landing gap, then the
    // paths; the ints: the text's, the leader line type, the path count, the text frame, then the paths.
    constexpr size_t kTextReals = 10, kGapReal = 11, kPathReals = 12;
    constexpr size_t kFrameInt = 4, kPathInts = 5;
    if (e.realCount < kPathReals || e.intCount < kPathInts)
        return;
    const double* r = doc_.reals.data() + e.real0;
    const int32_t* in = doc_.ints.data() + e.int0;
    const bool visible = in[2] != 0; // leader line type 0: no leader lines
    const size_t paths = static_cast<size_t>(std::max(0, in[3]));
    const Vec2 size = st.m.mapVector(r[kTextReals], 0.0);
    const double arrow = std::hypot(size.x, size.y);
    size_t at = kPathReals;
    for (size_t k = 0; k < paths && visible && running(); ++k) {
        // A path list that runs past the data leaves the later offsets unknown, so the method
        // stops here, without the text.
        if (kPathInts + 2 * k + 1 >= e.intCount)
            return;
        const size_t n = static_cast<size_t>(std::max(0, in[kPathInts + 2 * k]));
        if (at + 2 * n > e.realCount)
            return;
        scratch_.clear();
        for (size_t i = 0; i < n; ++i)
            scratch_.push_back(st.m.map(r[at + 2 * i], r[at + 2 * i + 1]));
        // The position moves on before short paths are skipped; otherwise the next path would be
        // read from the wrong place.
        at += 2 * n;
        if (scratch_.size() < 2)
            continue;
        const Vec2 tip = scratch_[0], next = scratch_[1];
        emitPoints(e, p, st, scratch_, false, WQ_KIND_PATH);
        if (in[kPathInts + 2 * k + 1] != 0 && running())
            emitLeaderArrowhead(e, p, st, tip, next, arrow, std::string());
    }
    if (e.str >= 0 && running()) {
        // The text content is an MTEXT in all but name.
        Entity text = e;
        text.type = EntityType::MText;
        const double gap = std::isfinite(r[kGapReal]) ? std::max(0.0, r[kGapReal]) : 0.0;
        // A gap of 0 asks for a frame that touches the text, so the absence of a frame has to be a
        // negative value.
        emitMText(text, p, st, false, in[kFrameInt] != 0 ? gap : -1.0);
    }
}

void DxfEnumerator::emitMLine(const Entity& e, const Props& p, const State& st)
{
    // Layout of DxfReader::readMLine: flags, elements, vertices, style; per vertex x, y, miter, offsets.
    if (e.intCount < 5)
        return;
    const double* r = doc_.reals.data() + e.real0;
    const int32_t* in = doc_.ints.data() + e.int0;
    const bool closed = (in[0] & 2) != 0;
    const size_t elements = static_cast<size_t>(std::max(0, in[1]));
    const size_t n = static_cast<size_t>(std::max(0, in[2]));
    // Per vertex come its position, its miter direction and one offset per element: two elements
    // make 6 reals, and three vertices 18.
    const size_t stride = 4 + elements;
    if (n * stride > e.realCount)
        return;
    // The 64-bit style handle is stored as two ints, low half first. Going through uint32_t keeps
    // a negative low half from filling the upper bits with ones.
    const uint64_t low = static_cast<uint32_t>(in[3]), high = static_cast<uint32_t>(in[4]);
    const MLineStyleDef* style = doc_.findMLineStyle(low | high << 32, e.str2);
    // Each element line runs through the points its offset gives along the miter of every vertex, in the
    // colour its style gives it: BYBLOCK is the multiline's, BYLAYER its layer's.
    for (size_t k = 0; k < elements && running(); ++k) {
        scratch_.clear();
        for (size_t i = 0; i < n; ++i) {
            const double* v = r + i * stride;
            const double off = v[4 + k];
            scratch_.push_back(st.m.map(v[0] + v[2] * off, v[1] + v[3] * off));
        }
        // Without a style, or with one that lists fewer colours than there are elements, the
        // colour is 0, which keeps the multiline's own.
        const Props element = colouredPart(p, style && k < style->colors.size() ? style->colors[k] : 0);
        // Closing needs three points; with two it would just draw the same side again.
        if (scratch_.size() >= 2)
            emitPoints(e, element, st, scratch_, closed && scratch_.size() >= 3, WQ_KIND_POLYLINE);
    }
}

// Draws the clip boundary of an image or wipeout, or else its full frame. u and v are the steps of
// one pixel along the width and the height, measured from the lower left corner.
void DxfEnumerator::emitImageFrame(const Entity& e, const Props& p, const State& st)
{
    // Layout of DxfReader::readImage: insertion, u, v, size; boundary type, clipping, boundary points.
    constexpr size_t kBoundaryReals = 8;
    if (e.realCount < kBoundaryReals || e.intCount < 3)
        return;
    const double* r = doc_.reals.data() + e.real0;
    const int32_t* in = doc_.ints.data() + e.int0;
    const Vec2 origin{r[0], r[1]}, u{r[2], r[3]}, v{r[4], r[5]};
    const double width = r[6], height = r[7];
    // The stored point count is cut to what the reals hold, so a damaged count cannot lead past
    // their end.
    const size_t n = std::min(static_cast<size_t>(std::max(0, in[2])), (e.realCount - kBoundaryReals) / 2);
    // Boundary points are pixel positions from the top left corner, rows growing downwards.
    auto corner = [&](double px, double py) {
        // Pixel centres have whole numbers, hence the half. In an image 100 high, (-0.5, -0.5)
        // gives a = 0 and b = 100, the top left corner; (-0.5, 99.5) gives the origin.
        const double a = px + 0.5, b = height - py - 0.5;
        return st.m.map(origin.x + u.x * a + v.x * b, origin.y + u.y * a + v.y * b);
    };
    // A wipeout uses its boundary even if clipping is switched off for it, because that boundary
    // is the area it hides.
    const bool clipped = (in[1] != 0 || e.type == EntityType::Wipeout) && n >= 2;
    scratch_.clear();
    // Two points are opposite corners of a rectangle and are completed to four. The corners are
    // mapped one by one, so a rotated image gets a rotated rectangle.
    if (clipped && (in[0] == 1 || n == 2)) {
        const double* b = r + kBoundaryReals;
        const double x0 = b[0], y0 = b[1], x1 = b[2], y1 = b[3];
        for (const Vec2& q : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}})
            scratch_.push_back(corner(q.x, q.y));
    } else if (clipped) {
        const double* b = r + kBoundaryReals;
        for (size_t i = 0; i < n; ++i)
            scratch_.push_back(corner(b[2 * i], b[2 * i + 1]));
        // A closing point that repeats the first is left to the closed flag.
        if (scratch_.size() > 3 && std::fabs(scratch_.front().x - scratch_.back().x) < 1e-12 &&
            std::fabs(scratch_.front().y - scratch_.back().y) < 1e-12)
            scratch_.pop_back();
    } else {
        for (const Vec2& q : {Vec2{-0.5, height - 0.5}, Vec2{width - 0.5, height - 0.5},
                              Vec2{width - 0.5, -0.5}, Vec2{-0.5, -0.5}})
            scratch_.push_back(corner(q.x, q.y));
    }
    if (scratch_.size() < 3)
        return;
    // A wipeout's outline bounds the area it hides.
    masking_ = e.type == EntityType::Wipeout;
    emitPoints(e, p, st, scratch_, true, WQ_KIND_POLYLINE);
    masking_ = false;
}

// Draws a shape from the strokes that shapeDrawing supplies. If they cannot be had, nothing is
// drawn.
void DxfEnumerator::emitShape(const Entity& e, const Props& p, const State& st)
{
    // Layout of DxfReader::readShape: insertion point, size, rotation, width factor, oblique angle.
    constexpr size_t kShapeReals = 7;
    if (e.realCount < kShapeReals || e.str2 < 0)
        return;
    const double* r = doc_.reals.data() + e.real0;
    const double size = r[3], width = r[5] != 0.0 ? r[5] : 1.0;
    if (!(std::fabs(size) > 0.0))
        return;
    const ShapeDrawing& shape = shapeDrawing(e.str2);
    if (shape.points.empty())
        return;
    // Converts the shape's own units to the size asked for: a size of 5 for a shape of 10 units
    // gives 0.5. The width factor is applied to x alone.
    const double k = size / shape.unitsPerSize;
    const Affine2d oblique{1.0, 0.0, std::tan(r[6] * kDeg), 1.0, 0.0, 0.0};
    // Read from the right: scale, slant, rotate, move to the insertion point, then the object
    // coordinate system and the enclosing reference. The slant has to come before the rotation, as
    // it leans the shape relative to its own baseline.
    const Affine2d t = st.m * ocs(e, r[2]) * Affine2d::translation(r[0], r[1]) *
                       Affine2d::rotation(r[4] * kDeg) * oblique * Affine2d::scaling(k * width, k);
    if (!t.isFinite())
        return;
    // Every stretch drawn with the pen down is one polyline; a point's bulge is the arc that reaches it.
    std::vector<WQDXFVertex> run;
    // Sends the stroke gathered so far and empties it. A single point, as left by two pen-up moves
    // in a row, draws nothing.
    auto flush = [&] {
        if (run.size() >= 2 && running())
            emitPolyline(e, p, st, t, run, false, WQ_KIND_POLYLINE);
        run.clear();
    };
    for (const WQDXFShapePoint& q : shape.points) {
        if (!q.penDown || run.empty()) {
            flush();
            run.push_back(vertex({q.x, q.y}));
            continue;
        }
        // The shape stores a bulge with the point an arc ends at, while a polyline stores it with
        // the vertex the arc starts from. So it goes to the vertex already in the run.
        if (q.bulge != 0.0 && std::isfinite(q.bulge)) {
            run.back().bulge = q.bulge;
            run.back().hasBulge = 1;
        }
        run.push_back(vertex({q.x, q.y}));
    }
    // The last stroke has no pen-up move after it to send it.
    flush();
}

// Asks the caller's shape function once per name and remembers the answer. The entry is made
// before asking, so a shape that could not be found is remembered as empty and not asked for
// again.
const DxfEnumerator::ShapeDrawing& DxfEnumerator::shapeDrawing(int name)
{
    const auto known = shapes_.find(name);
    if (known != shapes_.end())
        return known->second;
    ShapeDrawing& d = shapes_[name];
    if (!opt_.shapeProc)
        return d;
    std::vector<const WQChar*> files;
    for (const std::u16string& f : doc_.shapeFiles16)
        files.push_back(f.c_str());
    const WQChar* shapeName = doc_.names16[static_cast<size_t>(name)].c_str();
    // Asked once with room for a usual shape, once more with room for all of a larger one.
    constexpr int32_t kMaxShapePoints = 1 << 20;
    d.points.resize(512);
    for (int attempt = 0; attempt < 2; ++attempt) {
        double units = 0.0;
        const int32_t n =
            opt_.shapeProc(shapeName, files.data(), static_cast<int32_t>(files.size()), doc_.path.c_str(),
                           d.points.data(), static_cast<int32_t>(d.points.size()), &units, opt_.shapeUser);
        // A negative count, one above the limit or a unit size that cannot be divided by counts as
        // not found.
        if (n < 0 || n > kMaxShapePoints || !(units > 0.0) || !std::isfinite(units))
            break;
        // A count within the room offered means the points are complete. A larger one tells how
        // much room is needed; if the second answer is larger still, the shape is given up and its
        // points are cleared.
        if (static_cast<size_t>(n) <= d.points.size()) {
            d.points.resize(static_cast<size_t>(n));
            d.unitsPerSize = units;
            return d;
        }
        d.points.resize(static_cast<size_t>(n));
    }
    d.points.clear();
    return d;
}

// Draws a dimension that has no block of its own to show, from the geometry kept in DimensionDef
// and the style that dimStyleOf works out. Order matters for what lies on top: extension lines,
// dimension lines, arcs, arrowheads, then the text.
void DxfEnumerator::emitDimension(const Entity& e, const Props& p, const State& st)
{
    if (e.intCount < 1)
        return;
    const int32_t index = doc_.ints[e.int0];
    // Tests the index before use; without its definition the dimension is left out.
    if (index < 0 || static_cast<size_t>(index) >= doc_.dimensions.size())
        return;
    const DimensionDef& d = doc_.dimensions[static_cast<size_t>(index)];
    const DimStyleDef style = doc_.dimStyleOf(d);
    DimensionGraphics g;
    if (!DimensionGraphics::build(d, style, codec_.decodeRaw(d.text), g))
        return;
    // Drawn like the contents of its block would be: one level down, in the dimension's properties and the
    // colours its style gives each part.
    State inner = st;
    inner.depth = st.depth + 1;
    const Props line = colouredPart(p, style.lineColor), extension = colouredPart(p, style.extensionColor);
    for (const auto& l : g.extensionLines) {
        if (!running())
            return;
        emitLine(e, extension, inner, st.m.map(l.first), st.m.map(l.second));
    }
    for (const auto& l : g.lines) {
        if (!running())
            return;
        emitLine(e, line, inner, st.m.map(l.first), st.m.map(l.second));
    }
    for (const auto& a : g.arcs) {
        if (!running())
            return;
        // DimensionGraphics gives angles in radians, but emitArc takes degrees as they stand in
        // the file, so they are converted here and back again there.
        emitArc(e, line, inner, st.m, a.centre, a.radius, a.start / kDeg, (a.start + a.sweep) / kDeg);
    }
    for (const auto& a : g.arrows) {
        if (!running())
            return;
        emitArrowhead(e, line, inner, st.m * ArrowheadShape::placement(a.tip, a.dir, a.size), a.block);
    }
    emitDimensionText(e, colouredPart(p, style.textColor), st, g);
}

// Sends one record per line of the dimension's text, each centred on its own point. The line
// points are placed here, so the records need no knowledge of the other lines.
void DxfEnumerator::emitDimensionText(const Entity& e, const Props& p, const State& st,
                                      const DimensionGraphics& g)
{
    State inner = st;
    inner.depth = st.depth + 1;
    // The text is centred on its middle point (which is stored in the object coordinates).
    const Affine2d t = st.m * ocs(e, 0.0);
    const Vec2 dir = t.mapVector(std::cos(g.textAngle), std::sin(g.textAngle));
    const Vec2 up = t.mapVector(-std::sin(g.textAngle), std::cos(g.textAngle));
    const double scale = std::hypot(up.x, up.y);
    const double advance = g.textHeight * 5.0 / 3.0;
    const int n = g.text.size();
    font_ = fontName(e);
    for (int i = 0; i < n && running(); ++i) {
        // The lines are spread evenly about the middle: two lines lie at +0.5 and -0.5 of the line
        // distance, three at +1, 0 and -1. The offset runs along the text's up direction, so it
        // turns with the text.
        const double off = ((n - 1) / 2.0 - i) * advance;
        const Vec2 local{g.textPosition.x - std::sin(g.textAngle) * off,
                         g.textPosition.y + std::cos(g.textAngle) * off};
        const Vec2 pos = t.map(local);
        if (!inRange(pos) || !inRange(g.textHeight * scale) || !begin(WQ_KIND_MTEXT, e, p, inner))
            return;
        text_ = g.text[i];
        points_[0] = vertex(pos);
        rec_->point0 = &points_[0];
        rec_->text = reinterpret_cast<const WQChar*>(text_.utf16());
        rec_->fontName = reinterpret_cast<const WQChar*>(font_.utf16());
        rec_->height = g.textHeight * scale;
        rec_->rotation = static_cast<float>(std::atan2(dir.y, dir.x));
        rec_->hAlign = 1; // centre
        rec_->vAlign = 2; // middle
        send();
    }
}

void DxfEnumerator::emitHatch(const Entity& e, const Props& p, const State& st)
{
    const HatchDef& h = doc_.hatches[static_cast<size_t>(doc_.ints[e.int0])];
    const Affine2d t = st.m * ocs(e, h.elevation);
    const int kind = h.solid ? WQ_KIND_FILL : WQ_KIND_HATCH;
    if (!begin(kind, e, p, st))
        return;
    // Counted after begin, so a hatch that is filtered out is not reported. One inside a block
    // counts once for each reference that draws it.
    patternsLeftOut_ += h.patternLeftOut ? 1 : 0;
    const size_t loops = std::min<size_t>(h.loops.size(), kMaxVertices);
    // The store grows but does not shrink, so its vectors keep their memory from one hatch to the
    // next. It is sized before pointers into it are taken.
    if (loopStore_.size() < loops)
        loopStore_.resize(loops);
    loopPointers_.clear();
    for (size_t i = 0; i < loops; ++i) {
        // The slot is the number of loops kept so far, so the slot of a dropped loop is used again
        // by the next one and the pointers stay without gaps.
        std::vector<WQDXFVertex>& out = loopStore_[loopPointers_.size()];
        out.clear();
        for (const Vec2& q : h.loops[i]) {
            const Vec2 w = t.map(q);
            // A loop with a broken point is dropped as a whole, while the hatch's other loops are
            // still sent.
            if (!inRange(w)) {
                out.clear();
                break;
            }
            out.push_back(vertex(w));
        }
        if (out.empty())
            continue;
        // The record holds bare pointers to the loops; the length of each stands in its first
        // vertex.
        out[0].loopCount = static_cast<int32_t>(std::min<size_t>(out.size(), INT32_MAX));
        loopPointers_.push_back(out.data());
    }
    starts_.clear();
    ends_.clear();
    for (size_t i = 0; i < h.patternStarts.size(); ++i) {
        const Vec2 a = t.map(h.patternStarts[i]), b = t.map(h.patternEnds[i]);
        // A pattern line is kept with both ends or not at all, so the two arrays stay in step and
        // patternCount holds for both.
        if (inRange(a) && inRange(b)) {
            starts_.push_back({a.x, a.y});
            ends_.push_back({b.x, b.y});
        }
    }
    rec_->count = static_cast<uint16_t>(loopPointers_.size());
    rec_->loops = loopPointers_.empty() ? nullptr : loopPointers_.data();
    rec_->patternCount = static_cast<int32_t>(starts_.size());
    rec_->patternStarts = starts_.empty() ? nullptr : starts_.data();
    rec_->patternEnds = ends_.empty() ? nullptr : ends_.data();
    rec_->seedCount = h.seedCount;
    rec_->hatchStyle = static_cast<uint8_t>(h.style);
    send();
}

// Follows the chain from the reference's extension dictionary through ACAD_FILTER and SPATIAL to
// the filter. Null, meaning unclipped, comes back when a link is missing, the filter is switched
// off, it has fewer than two points, or the caller asked for no clipping.
const SpatialFilterDef* DxfEnumerator::clipFilter(const Entity& e) const
{
    if (!e.xdict || (opt_.flags & WQ_ENUM_NO_CLIP))
        return nullptr;
    const auto xd = doc_.dictionaries.find(e.xdict);
    if (xd == doc_.dictionaries.end())
        return nullptr;
    const auto filter = xd->second.entries.find("ACAD_FILTER");
    if (filter == xd->second.entries.end())
        return nullptr;
    const auto fd = doc_.dictionaries.find(filter->second);
    if (fd == doc_.dictionaries.end())
        return nullptr;
    const auto spatial = fd->second.entries.find("SPATIAL");
    if (spatial == fd->second.entries.end())
        return nullptr;
    const auto sf = doc_.spatialFilters.find(spatial->second);
    if (sf == doc_.spatialFilters.end() || !sf->second.enabled || sf->second.points.size() < 2)
        return nullptr;
    return &sf->second;
}

// Visits a block's contents under the transform m. The child State carries the reference's
// resolved properties for BYBLOCK and layer 0 to draw on. An unknown block, a broken transform,
// too deep a nesting or a block already being expanded draws nothing.
void DxfEnumerator::expandBlock(const Entity&, const Props& p, const State& st, int block, const Affine2d& m,
                                const SpatialFilterDef* filter)
{
    if (block < 0 || !running() || !m.isFinite())
        return;
    const BlockDef& b = doc_.blocks[static_cast<size_t>(block)];
    if (b.flags & 4)
        return; // external reference: its drawing is not here
    // Counts levels from base, so the level that a viewport adds is not held against the model.
    // With a limit of 2, a reference inside a reference is expanded and the next one down is not.
    if (st.depth - st.base + 1 > opt_.maxDepth)
        return;
    std::vector<int>& stack = *st.stack;
    // Without this test a block that refers to itself, directly or through others, would go on
    // until the depth limit, multiplying its contents on the way.
    if (std::find(stack.begin(), stack.end(), block) != stack.end())
        return; // a block that contains itself
    State child;
    // Moves the block's base point to the origin first, so that it comes to lie on the insertion
    // point.
    child.m = m * Affine2d::translation(-b.baseX, -b.baseY);
    child.layer0 = p.layer;
    child.byBlockColor = p.rgb;
    child.byBlockLineType = p.lineType;
    child.byBlockWeight = p.weight;
    child.byBlockPattern = p.pattern;
    const double outer = st.m.scale();
    // m includes the outer transform, so dividing by the outer scale leaves what this reference
    // adds: an outer scale of 2 and a total of 6 give 3. A degenerate outer scale adds nothing.
    child.referenceScale = st.referenceScale * (outer > 0.0 ? m.scale() / outer : 1.0);
    child.clip = st.clip;
    child.depth = st.depth + 1;
    child.base = st.base;
    child.stack = st.stack;
    child.frozenReference = frozenReferenceOf(p, st);
    if (filter) {
        // The boundary is stored in the reference's coordinates at clipping time; the inverse reference
        // transform brings it into the block, whose transform brings it into the world.
        const Affine2d toWorld = child.m * filter->inverseInsert * filter->boundaryTransform.inverted();
        std::vector<Vec2> pts = filter->points;
        // Two opposite corners become four in order round the rectangle. They are mapped
        // afterwards, so the rectangle turns with the reference.
        if (pts.size() == 2)
            pts = {pts[0], {pts[1].x, pts[0].y}, pts[1], {pts[0].x, pts[1].y}};
        // The child State and later records keep the address of this node while deeper references
        // add more, so clips_ has to be a container that does not move its elements.
        clips_.emplace_back();
        ClipNode& node = clips_.back();
        std::memset(&node.record, 0, sizeof node.record);
        for (const Vec2& q : pts) {
            const Vec2 w = toWorld.map(q);
            if (inRange(w))
                node.vertices.push_back(vertex(w));
        }
        node.record.count = static_cast<uint16_t>(std::min(node.vertices.size(), kMaxVertices));
        // The pointer is taken once the vertices are complete, because adding more could move
        // them.
        node.record.boundary = node.vertices.data();
        node.record.textFlags = filter->inverted ? WQ_CLIP_INVERTED : 0;
        // Links to the enclosing reference's clip, so nested clips form a chain from the innermost
        // outwards and all of them apply.
        node.record.clip = st.clip;
        child.clip = &node.record;
    }
    // Pushed for the time of the visits and popped after them. Nothing between the two returns, so
    // the stack is balanced even when the run stops.
    stack.push_back(block);
    for (uint32_t index : ordered(b.entities, b.drawOrder)) {
        if (!running())
            break;
        visit(index, child);
    }
    stack.pop_back();
}

// Draws a block reference, or a whole array of them, and then its attributes. The reals are the
// insertion point, three scales, the rotation in degrees and the column and row spacings; the ints
// are columns, rows, the first attribute's index and the number of attributes.
void DxfEnumerator::expandInsert(const Entity& e, const Props& p, const State& st)
{
    const double* r = doc_.reals.data() + e.real0;
    const int32_t* in = doc_.ints.data() + e.int0;
    const int block = doc_.findBlock(doc_.strings[static_cast<size_t>(e.str)]);
    const double sx = r[3], sy = r[4];
    // A scale of 0 would flatten the block to a line or a point, so the block is left out. The
    // attributes below are drawn all the same, as they do not depend on it.
    const bool usable = block >= 0 && std::isfinite(sx) && std::isfinite(sy) && sx != 0.0 && sy != 0.0;
    if (usable) {
        const Affine2d o = st.m * ocs(e, r[2]);
        const double rot = r[6] * kDeg;
        const Affine2d rs = Affine2d::rotation(std::isfinite(rot) ? rot : 0.0) * Affine2d::scaling(sx, sy);
        const SpatialFilterDef* filter = clipFilter(e);
        // MINSERT: columns and rows spaced in the rotated frame; absurd arrays are cut to a sane size.
        const long rows = std::max(1, in[1]);
        const double colSp = std::isfinite(r[7]) ? r[7] : 0.0, rowSp = std::isfinite(r[8]) ? r[8] : 0.0;
        // The rows are limited first, and the columns then follow from the limited number of
        // instances divided by the rows.
        const long useRows = std::min(rows, BlockExpansion::kMaxInstances);
        const long useCols = BlockExpansion::instances(in[0], in[1]) / useRows;
        for (long row = 0; row < useRows && running(); ++row) {
            for (long col = 0; col < useCols && running(); ++col) {
                // The spacing is turned with the reference but not multiplied by its scale: at 90
                // degrees a column spacing of 10 puts the second column at (0, 10).
                const Vec2 off = Affine2d::rotation(rot).mapVector(col * colSp, row * rowSp);
                const Affine2d m = o * Affine2d::translation(r[0] + off.x, r[1] + off.y) * rs;
                expandBlock(e, p, st, block, m, filter);
            }
        }
    }
    // Attributes stand in the reference's own coordinates and take BYBLOCK properties from it; on layer 0
    // they take its layer, as the block's own entities do.
    const int first = in[2], count = in[3];
    if (count <= 0 || !running())
        return;
    // The transform and depth stay those of the reference itself; just the inherited properties
    // and the frozen reference change. So attributes of a reference on a frozen layer are hidden
    // along with its block.
    State attribState = st;
    attribState.layer0 = p.layer;
    attribState.byBlockColor = p.rgb;
    attribState.byBlockLineType = p.lineType;
    attribState.byBlockWeight = p.weight;
    attribState.byBlockPattern = p.pattern;
    attribState.frozenReference = frozenReferenceOf(p, st);
    // The attributes are entities stored one after another, starting at the index in the
    // reference, and go through visit like others, so the limits and layer tests apply to them
    // too.
    for (int i = 0; i < count && running(); ++i)
        visit(static_cast<uint32_t>(first + i), attribState);
}

} // namespace wqcad
