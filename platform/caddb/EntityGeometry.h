#pragma once

#include "CadDbExport.h"
#include "EntityPart.h"
#include "TextRun.h"

#include <QLineF>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <vector>

namespace caddb {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;

// The geometry of the pieces an entity is made of: extents and the chords that draw them.
class CADDB_EXPORT EntityGeometry
{
public:
    // Grows the box (min x, min y, max x, max y) by one piece; false when the piece is not finite. A text
    // piece (whose string is text) grows it by the box its glyphs are drawn in, a point by the point alone;
    // an XLINE or RAY leaves it as it is.
    static bool addExtents(const EntityPart& part, const std::vector<PartVertex>& vertices, double box[4],
                           const QString& text = QString(), const TextRuns& runs = TextRuns());
    // The part of an XLINE or RAY piece that lies in the area (world coordinates); false when none does.
    static bool endlessLineWithin(const EntityPart& part, const QRectF& area, QLineF& out);
    // Appends the chords of a line, polyline, circle, arc or pattern piece.
    static void appendChords(const EntityPart& part, const std::vector<PartVertex>& vertices,
                             std::vector<QLineF>& out);
    // The same for a frame of pixelSize world units per pixel: curves get the chords chordCount gives. points
    // is scratch, kept by the caller so that a frame of many curves allocates nothing.
    static void appendChords(const EntityPart& part, const std::vector<PartVertex>& vertices,
                             std::vector<QLineF>& out, double pixelSize, std::vector<QPointF>& points);
    // The points of a loop or polyline with its bulges flattened (for a frame of pixelSize world units
    // per pixel, or as finely as ever with 0).
    static void appendPoints(const EntityPart& part, const std::vector<PartVertex>& vertices,
                             std::vector<QPointF>& out, double pixelSize = 0.0);
    // A mitred corner whose tip would lie further than this many half widths from its vertex (an angle
    // below about 11.5 degrees, as PostScript's default mitre limit) is bevelled instead.
    static constexpr double kMitreLimit = 10.0;
    // The filled outlines of a polyline piece with widths (a start and an end width for each vertex, from
    // part.widths): one outline for each segment of some width, its sides half the width either side of the
    // segment, the width changing evenly along it. Segments of no width have none (their chords draw them).
    // Where two wide segments meet, their outer sides are carried on to the point where they cross (a
    // mitre, bevelled past kMitreLimit), each segment's outline holding its half of the corner, so that a
    // view drawing the segments one by one in colours of their own still closes the corner. segments (may
    // be null) gets, for each outline, the index of its segment in the piece.
    static void appendWidthOutlines(const EntityPart& part, const std::vector<PartVertex>& vertices,
                                    const std::vector<float>& widths, std::vector<QPolygonF>& out,
                                    double pixelSize = 0.0, std::vector<uint32_t>* segments = nullptr);
    // The border of the area the outlines of a piece with widths cover together: for a drawing that shows
    // its wide polylines as their outlines ($FILLMODE 0).
    static QPainterPath widthBorder(const EntityPart& part, const std::vector<PartVertex>& vertices,
                                    const std::vector<float>& widths, double pixelSize = 0.0);
    // Grows the box by half the piece's greatest width on every side, and over its mitred corners.
    static void addWidthExtents(const EntityPart& part, const std::vector<PartVertex>& vertices,
                                const std::vector<float>& widths, double box[4]);
    // How many chords draw an arc of the sweep (radians) and radius in a frame of pixelSize world units
    // per pixel: as many as keep within a share of a pixel of the arc, at least one per quarter turn; with
    // no pixel size (0), as many as keep within a small share of the radius. Every view of a drawing
    // draws its curves by this rule.
    static int chordCount(double sweep, double r, double pixelSize);
    // Points of the arc about (cx, cy) from angle a0 through sweep, both ends included.
    static void arcPoints(double cx, double cy, double r, double a0, double sweep, std::vector<QPointF>& out,
                          bool skipFirst = false, double pixelSize = 0.0);
    // The points of one segment of a polyline, from p to q along p's bulge, both ends included.
    static void appendSegmentPoints(const PartVertex& p, const PartVertex& q, std::vector<QPointF>& out,
                                    double pixelSize = 0.0);
};

} // namespace caddb
