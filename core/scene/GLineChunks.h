#pragma once

#include "HarlLibExport.h"

#include <QLineF>
#include <QRectF>
#include <QVector>

#include <vector>

class QPainter;

// The cached lines of a node in spatial order (Z-order of their midpoints), cut into chunks with their
// boxes: a draw skips the chunks outside the visible rectangle and hands each run of visible chunks to
// one drawLines call, so a zoomed-in frame costs what it shows and a full view stays one call.
class HARLLIB_EXPORT GLineChunks
{
public:
    static constexpr int kChunkSize = 256;

    // Takes the lines; those with a coordinate that is not finite are dropped.
    void build(QVector<QLineF>&& lines);
    void draw(QPainter* painter, const QRectF& visible) const;

    const QVector<QLineF>& lines() const { return m_lines; }
    int chunkCount() const { return int(m_chunks.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }

private:
    struct Chunk
    {
        int begin;
        int end;
        QRectF box;
    };

    void orderSpatially();

    QVector<QLineF> m_lines;
    std::vector<Chunk> m_chunks;
};
