#pragma once

#include "HarlLibExport.h"

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QVector>

#include <climits>
#include <vector>

class QPainter;

// The circles and arcs of a node, drawn with as many chords as the frame's scale needs (the rule every
// view of a drawing shares), so that a curve is round at any zoom. The curves are kept in spatial order
// (Z-order of their centres) in chunks with their boxes: a draw makes chords only for the curves that
// meet the visible rectangle. A chunk keeps its chords for the zoom level they were made for, while they
// are few; zooming to another level drops them.
class HARLLIB_EXPORT GCurveChunks
{
public:
    static constexpr int kChunkSize = 256;
    // A chunk keeps at most this many chords per curve; more are made for each frame.
    static constexpr int kKeptChordsPerCurve = 64;

    // A counter-clockwise arc in world coordinates (y up), angles in radians.
    struct Curve
    {
        double cx, cy, r, start, sweep;
    };

    GCurveChunks();
    ~GCurveChunks();
    GCurveChunks(const GCurveChunks&) = delete;
    GCurveChunks& operator=(const GCurveChunks&) = delete;

    // Takes the curves; those that are not finite are dropped.
    void build(std::vector<Curve>&& curves);
    // visible and the chords are in painter coordinates (x, -y); pixelSize: one pixel in world units, 0
    // when not known (the chords are then as fine as the curves' sizes ask).
    void draw(QPainter* painter, const QRectF& visible, double pixelSize) const;
    // Every curve's chords at that pixel size, in painter coordinates.
    QVector<QLineF> chords(double pixelSize) const;

    int curveCount() const { return int(m_curves.size()); }
    bool isEmpty() const { return m_curves.empty(); }

private:
    struct Chunk
    {
        int begin;
        int end;
        QRectF box;
        // The chords kept for `level`; none kept when level is kNoLevel.
        mutable int level;
        mutable QVector<QLineF> lines;
    };
    static constexpr int kNoLevel = INT_MIN;
    static constexpr int kFineLevel = INT_MIN + 1;

    void orderSpatially();
    // The level of a pixel size: chords are made for the pixel size 2^level, at most the size given.
    static int levelOf(double pixelSize);
    static double pixelSizeOf(int level);
    void appendChords(const Curve& c, double pixelSize, QVector<QLineF>& out) const;
    void dropKeptChords() const;

    std::vector<Curve> m_curves;
    std::vector<QRectF> m_boxes;
    std::vector<Chunk> m_chunks;
    mutable int m_level = kNoLevel;
    // Scratch of a frame: the points of one curve and the chords drawn in one call.
    mutable std::vector<QPointF> m_points;
    mutable QVector<QLineF> m_batch;
};
