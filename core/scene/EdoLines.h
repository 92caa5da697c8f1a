#pragma once

#include "HarlLibExport.h"

#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QVector>

#include "scene/GCurveChunks.h"

#include <vector>

class ICadEdo;
class WidthFills;

// Single entities as cached painter geometry (x, -y), shared by the painter and the GL renderers. An
// entity of another kind adds nothing.
namespace EdoLines {

// The line from start to end; its width outline, if any, goes to the fills (may be null).
void appendLine(ICadEdo* edo, QVector<QLineF>& lines, WidthFills* fills = nullptr);
// A circle as the curve of a whole turn from 0 degrees.
void appendCircle(ICadEdo* edo, std::vector<GCurveChunks::Curve>& curves);
// An arc counter-clockwise from its start angle to its end angle (past 360 degrees when the end is the
// smaller); its width outline, if any, goes to the fills (may be null).
void appendArc(ICadEdo* edo, std::vector<GCurveChunks::Curve>& curves, WidthFills* fills = nullptr);
// The strokes of a text's SHX glyphs, turned by its angle about its align point; nothing without the
// SHX font set.
HARLLIB_EXPORT void appendTextStrokes(ICadEdo* edo, QVector<QLineF>& strokes);
// Cuts lines from..end (a text's strokes or its stand-in line) at the text's clip, as lines are cut at a
// viewport's outline: what lies outside goes. Nothing changes for a text without a clip.
HARLLIB_EXPORT void cutToTextClip(ICadEdo* edo, QVector<QLineF>& lines, int from);
// A text's clip as a painter path (x, -y), even-odd; empty for a text drawn whole.
QPainterPath textClipPath(ICadEdo* edo);
// A hatch's first loop, its outer boundary; empty without loops.
QPolygonF hatchOutline(ICadEdo* edo);
// Every loop of a hatch of two or more loops, each closed, under the even-odd rule: islands are holes
// (an island in an island is filled again). Empty for a hatch of one loop, whose outline polygon is
// enough: a hole bridged into its outer loop (the hatch's normal form) is left open by the even-odd
// fill of that polygon.
QPainterPath hatchFill(ICadEdo* edo);
// A polygon entity's points, closed unless the last point already returns to the first; its edges go to
// the lines. Empty without points.
QPolygonF appendPolygon(ICadEdo* edo, QVector<QLineF>& lines);
// Appends polygon i with its bounds and area (the bounds' width x height); appends nothing and returns false
// when the polygon is empty or a point is not finite.
bool appendArea(const QPolygonF& polygon, QList<QPolygonF>& polygons, QVector<QRectF>& bounds,
                QVector<double>& areas);
// The diagonal that stands for a hatch too small to draw, from the bottom-left to the top-right corner.
QLineF boundsDiagonal(const QRectF& bounds);

} // namespace EdoLines
