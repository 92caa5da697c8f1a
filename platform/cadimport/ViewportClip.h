#pragma once

#include "Affine2d.h"
#include "WQCADImporter.h"

#include <functional>
#include <vector>

namespace wqcad {

// Cuts the records of what a viewport shows to its outline on the paper, so that every consumer gets the
// part of the model the viewport shows and nothing beyond it. Lines, arcs, circles and polylines are cut
// exactly where they cross the outline; a text that crosses it, and an endless construction line, is
// reported with the outline at the head of its clip chain, to be cut where it is drawn, and one wholly
// outside is left out; a point is reported when the outline holds it; hatch
// boundaries are cut to the outline (to its convex hull when the outline is not convex) and their pattern
// lines are cut exactly. A cut polyline keeps its widths, tapering pieces as wide as they are where they are
// cut; a wipeout's outline, which bounds an area, goes with the outline at the head of its clip chain.
class ViewportClip
{
public:
    // The outline on the paper, at least three points, in either direction.
    explicit ViewportClip(std::vector<Vec2> outline);

    bool contains(Vec2 p) const;
    // Reports what of the record lies inside through send, each part in the record (a cut circle or arc
    // arrives as a polyline of arcs, a cut outline of four corners as an open polyline). The record is as it
    // was when this returns.
    void cut(WQDXFRecord& record, const std::function<void()>& send);

private:
    // A piece of a path: a line, or an arc of the bulge (tan of a quarter of its signed included angle).
    struct Span
    {
        Vec2 a, b;
        double bulge = 0.0;
    };
    using Run = std::vector<WQDXFVertex>;
    enum class Fate
    {
        Inside,
        Outside,
        Cut
    };

    // The path of a line, an outline of four corners, a circle, an arc or a polyline; false when the record
    // has none.
    bool pathOf(const WQDXFRecord& r, bool& closed);
    // Cuts the path into the runs inside; widths, when given, are the start and end width of each span, and
    // the runs get theirs in runWidths_.
    Fate cutPath(const std::vector<Span>& path, bool closed, const std::vector<double>* widths = nullptr);
    // Inside or outside at once when the path's box tells, else Cut.
    Fate quickFate(const std::vector<Span>& path) const;
    void crossings(const Span& s, std::vector<double>& at) const;
    // The runs of a cut path, each in the record.
    void sendRuns(WQDXFRecord& r, const std::function<void()>& send);
    void cutHatch(WQDXFRecord& r, const std::function<void()>& send);
    void cutText(WQDXFRecord& r, const std::function<void()>& send);
    // Sends the record with the outline at the head of its clip chain, to be cut where it is drawn.
    void sendCutWhereDrawn(WQDXFRecord& r, const std::function<void()>& send);
    // The loop cut to the convex outline; empty when nothing of it is left.
    std::vector<Vec2> clipLoop(const std::vector<Vec2>& loop) const;
    bool insideConvex(Vec2 p) const;

    std::vector<Vec2> outline_; // counter-clockwise
    std::vector<Vec2> convex_;  // the outline's convex hull, counter-clockwise
    bool rectangle_ = false;    // the outline is an axis-aligned rectangle
    double minX_ = 0.0, minY_ = 0.0, maxX_ = 0.0, maxY_ = 0.0;

    std::vector<Span> path_;
    std::vector<double> spanWidths_; // of path_, two per span, when the polyline has widths
    std::vector<Run> runs_;
    std::vector<std::vector<double>> runWidths_; // of runs_, two per vertex, when the path had widths
    std::vector<double> at_;
    std::vector<std::vector<WQDXFVertex>> loops_;
    std::vector<WQDXFVertex*> loopPointers_;
    std::vector<WQDXFPoint> starts_, ends_;
    std::vector<WQDXFVertex> boundaryVertices_;
};

} // namespace wqcad
