#pragma once

#include "HarlLibExport.h"
#include "scene/GCurveChunks.h"
#include "scene/GLineChunks.h"
#include "scene/WidthFills.h"

#include <QLineF>
#include <QList>
#include <QMutex>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QVector>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class GEdoSet;
class GTextStrokeCache;
class ICadEdo;
class QPainter;

// What a scene node's entities are drawn from, converted once into painter geometry (x, -y): lines for lines,
// polygons' edges and texts (one line each); curves for arcs and circles; polygons with their bounds, areas
// and fills for hatches and polygons; texts in spatial chunks, whose SHX strokes the stroke cache makes when
// they are drawn. It holds no colour or pen: every node of the same entities in any view of the drawing
// draws from the one geometry (GModelSceneData). Built once, on any thread; drawn on one thread at a time.
class HARLLIB_EXPORT GEdoNodeGeometry
{
public:
    // Texts per spatial chunk.
    static constexpr int kTextChunk = 64;

    // What tells the geometries of a drawing apart: the kind and a digest of the entities.
    struct Identity
    {
        int kind = 0;
        size_t count = 0;
        uint64_t digest = 0;
        const ICadEdo* first = nullptr;
        const ICadEdo* last = nullptr;

        bool operator==(const Identity& other) const;
    };
    static Identity identityOf(int kind, const GEdoSet& edos);

    // The geometry of a node of the entities of this identity; strokes may be null (a cache of its own).
    GEdoNodeGeometry(const Identity& identity, std::shared_ptr<GTextStrokeCache> strokes);
    ~GEdoNodeGeometry();
    GEdoNodeGeometry(const GEdoNodeGeometry&) = delete;
    GEdoNodeGeometry& operator=(const GEdoNodeGeometry&) = delete;

    const Identity& identity() const { return m_identity; }

    // Builds the geometry from the entities the first time; a caller on another thread meanwhile waits.
    void build(const GEdoSet& edos);
    bool isBuilt() const { return m_built.load(std::memory_order_acquire); }

    const GLineChunks& lineChunks() const { return m_lineChunks; }
    const GCurveChunks& curves() const { return m_curves; }
    const WidthFills& widthFills() const { return m_widthFills; }
    const QList<QPolygonF>& polygons() const { return m_polygons; }
    const QList<QVector<QLineF>>& hatchLines() const { return m_hatchLines; }
    const QVector<QPainterPath>& fills() const { return m_fills; }
    const QVector<QLineF>& diagonals() const { return m_diagonals; }
    const QVector<double>& areas() const { return m_areas; }
    const QVector<QRectF>& bounds() const { return m_bounds; }
    const std::vector<ICadEdo*>& texts() const { return m_texts; }

    // Draws the SHX strokes of the texts that reach into the visible rectangle, with the painter's pen.
    void drawTextStrokes(QPainter* painter, const QRectF& visible) const;
    // The strokes of every text, made for this call (for checks).
    QVector<QLineF> textStrokes() const;

private:
    void addText(ICadEdo* edo, QVector<QLineF>& lines);
    void addHatch(ICadEdo* edo);
    void addPolygon(ICadEdo* edo, QVector<QLineF>& lines);
    // Polygon i with its bounds and area; false when a point is not finite.
    bool addArea(const QPolygonF& polygon);
    // The texts in spatial order, in chunks with the boxes their strokes may reach.
    void chunkTexts();

    struct TextChunk
    {
        int begin;
        int end;
        QRectF reach;
    };

    const Identity m_identity;
    const std::shared_ptr<GTextStrokeCache> m_strokes;
    QMutex m_buildLock;
    std::atomic<bool> m_built{false};
    GLineChunks m_lineChunks;
    GCurveChunks m_curves;
    WidthFills m_widthFills;
    QList<QPolygonF> m_polygons;
    QList<QVector<QLineF>> m_hatchLines;
    // Hatch i's loops with its islands as holes; empty when it has one loop (its polygon is filled).
    QVector<QPainterPath> m_fills;
    // Hatch i drawn small: the diagonal of its bounds.
    QVector<QLineF> m_diagonals;
    QVector<double> m_areas;
    QVector<QRectF> m_bounds;
    std::vector<ICadEdo*> m_texts;
    // Where text i's strokes may lie (painter coordinates), parallel to m_texts.
    std::vector<QRectF> m_textReach;
    std::vector<TextChunk> m_textChunks;
    // Scratch of a frame: the strokes drawn in one call.
    mutable QVector<QLineF> m_batch;
};
