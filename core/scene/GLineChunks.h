#pragma once

#include "HarlLibExport.h"

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QVector>

#include <memory>
#include <vector>

class QPainter;

// The cached lines of a node in spatial order (Z-order of their midpoints), cut into chunks with their
// boxes: a draw skips the chunks outside the visible rectangle and hands each run of visible chunks to
// one drawLines call, so a zoomed-in frame costs what it shows and a full view stays one call.
//
// Zoomed far out, a chunk whose every line is shorter than kPointLength pixels lights no more than the
// pixels of its lines' ends and middles: it is drawn as those points, one per pixel cell, which costs a
// fraction of the lines. The points are kept per zoom level (cells of a power of two in size).
class HARLLIB_EXPORT GLineChunks
{
public:
    static constexpr int kChunkSize = 256;
    // Lines up to this many pixels long may be drawn as their end points.
    static constexpr double kPointLength = 1.5;

    GLineChunks();
    ~GLineChunks();
    GLineChunks(const GLineChunks&) = delete;
    GLineChunks& operator=(const GLineChunks&) = delete;

    // Takes the lines; those with a coordinate that is not finite are dropped.
    void build(QVector<QLineF>&& lines);
    // pixelSize: one pixel in the lines' units; 0 draws every line as a line.
    void draw(QPainter* painter, const QRectF& visible, double pixelSize = 0.0) const;

    const QVector<QLineF>& lines() const { return m_lines; }
    int chunkCount() const { return int(m_chunks.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }

private:
    struct Chunk
    {
        int begin;
        int end;
        QRectF box;
        double maxLength;
    };
    // The points of every chunk that may be drawn as points at one zoom level, chunk after chunk.
    struct PointLevel
    {
        int level = 0;
        QVector<QPointF> points;
        // Chunk i's points are [starts[i], starts[i + 1]).
        std::vector<int> starts;
    };

    void orderSpatially();
    // The end and middle points of the chunk's lines, one per cell.
    void addChunkPoints(const Chunk& chunk, double cell, QVector<QPointF>& out) const;
    // The points of the level (cells of 2^level), made on first use.
    const PointLevel& levelOf(int level) const;

    QVector<QLineF> m_lines;
    std::vector<Chunk> m_chunks;
    // A few zoom levels of end points, filled lazily while drawing.
    mutable std::vector<std::unique_ptr<PointLevel>> m_levels;
};
