#pragma once

#include "CadDbExport.h"
#include "EntityPart.h"
#include "LinePattern.h"

#include <QLineF>
#include <QPointF>
#include <QRectF>

#include <vector>

namespace caddb {

// Cuts the line work of pieces with a line type into the pattern's dashes, in world coordinates, for one
// frame: the dashes grow with the zoom as a CAD program's do. Only what the frame shows is cut, so that a
// long line seen closely costs no more than the screen holds.
class CADDB_EXPORT LineDasher
{
public:
    // A pattern whose repeat is shorter than this many pixels is drawn solid: its dashes would not show.
    static constexpr double kSolidPixels = 4.0;

    // pixelSize: world units per device pixel; window: the part of the world the frame shows.
    LineDasher(double pixelSize, const QRectF& window);

    // Whether the piece is drawn in dashes in this frame (else its chords are drawn solid).
    bool dashes(const EntityPart& part) const;
    // Appends the dashes of a line, polyline, circle or arc piece that dashes() accepts. points is scratch.
    void append(const EntityPart& part, const std::vector<PartVertex>& vertices, std::vector<QLineF>& out,
                std::vector<QPointF>& points) const;
    // Appends the dashes of an XLINE's or RAY's piece that the frame shows: the pattern keeps its place on
    // the line, counted from the base point, wherever the view cuts it.
    void appendEndless(const EntityPart& part, const QLineF& shown, std::vector<QLineF>& out) const;
    // Appends the dashes along the path through the points, the pattern starting at the first point.
    void appendPath(const LinePattern& pattern, const QPointF* points, size_t count,
                    std::vector<QLineF>& out) const;

private:
    // The share [t0, t1] of the chord from a to b inside the window; false when none.
    bool clip(const QPointF& a, const QPointF& b, double& t0, double& t1) const;

    double m_pixelSize;
    QRectF m_window;
};

} // namespace caddb
