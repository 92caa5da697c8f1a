#pragma once

#include <QColor>
#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include "CadDbExport.h"
#include "DrawingColours.h"
#include "OdGsView.h"

#include <cstdint>
#include <vector>

class QDeadlineTimer;
class QPainter;
class QTransform;

namespace caddb {

using wqcad::DrawingColours;

class ClipChain;
class OdDbEntity;
class OdDbLayerTableRecord;
class OdGiDrawable;

// The picture of a view's drawables: which pieces of which entities it draws, grouped by layer and colour
// so that a frame is a few QPainter::drawLines calls. The chords are made from the entities' own geometry
// batch by batch as a frame is drawn, as fine as the frame's scale needs: the drawing's line work is held
// once, in the database. Colours are taken again when something changed them; layers are asked at each
// frame.
class CADDB_EXPORT GsDrawList
{
public:
    void clear();
    // Notes the line work, fills and texts of the drawables (entities, or blocks of entities).
    void build(const std::vector<const OdGiDrawable*>& drawables);
    bool isBuilt() const { return m_built; }
    // Groups the pieces by layer and colour as they are now (draw does it when something changed).
    void prepare();
    // The background the picture is drawn on (0x00RRGGBB): black is drawn in its contrast colour.
    void setBackground(uint32_t rgb) { m_background = rgb; }
    // Draws through the world-to-device transform, leaving out what lies on layers that are off.
    void draw(QPainter& painter, const QTransform& worldToDevice);
    // The same from where the cursor stands until the deadline; true when the picture is drawn whole.
    bool drawSome(QPainter& painter, const QTransform& worldToDevice, GsDrawCursor& at,
                  const QDeadlineTimer& deadline);
    // Bytes the picture holds beside the database (the batch it draws from included).
    size_t heldBytes() const;

private:
    // Consecutive line-work pieces (parts first..end) of one entity on one layer in one colour, which
    // its first part tells.
    struct Run
    {
        const OdDbEntity* entity;
        uint32_t first, end;
    };
    struct Group
    {
        OdDbLayerTableRecord* layer;
        QColor color;
        uint8_t lineType;
        uint8_t weight;             // shown line weight, 0 for a hairline
        std::vector<uint32_t> runs; // indices into m_runs
    };
    // A solid-filled loop, a polyline with widths or a text: part of its entity.
    struct Piece
    {
        const OdDbEntity* entity;
        uint32_t part;
    };

    void addEntity(const OdDbEntity* e);
    // Notes the entity's points, XLINEs and RAYs, which the view sizes and cuts.
    void addMarks(const OdDbEntity* e);
    void regroup();
    static uint32_t colorOf(const OdDbEntity* e, uint32_t own);
    QColor shown(uint32_t rgb) const;
    bool drawLines(QPainter& painter, double pixelSize, const QRectF& visible, GsDrawCursor& at,
                   const QDeadlineTimer& deadline);
    bool drawFills(QPainter& painter, double pixelSize, GsDrawCursor& at, const QDeadlineTimer& deadline);
    bool drawTexts(QPainter& painter, const QTransform& worldToDevice, GsDrawCursor& at,
                   const QDeadlineTimer& deadline);
    void drawText(QPainter& painter, const QTransform& worldToDevice, const OdDbEntity* entity,
                  const EntityPart& p) const;
    // Points as their drawing's mark, XLINEs across and RAYs to the edge of the visible area (world
    // coordinates); in device pixels, the painter's transform the device's.
    void drawMarks(QPainter& painter, const QTransform& worldToDevice, const QRectF& visible);
    // The part of an XLINE or RAY in the area that its clip (may be null) shows, with the painter's pen.
    void drawEndlessLine(QPainter& painter, const QTransform& worldToDevice, const EntityPart& p,
                         const ClipChain* clip, const QRectF& area);
    // The area a clip chain shows (world coordinates), as the painter's clip; kept while the pieces of one
    // reference, which share their chain, are drawn.
    const QPainterPath& clipPath(const ClipChain& clip, const QRectF& within);

    bool m_built = false;
    uint64_t m_generation = 0;
    uint32_t m_background = DrawingColours::kViewBackground;
    std::vector<Run> m_runs;
    std::vector<Group> m_groups;
    std::vector<Piece> m_fills;
    std::vector<Piece> m_texts;
    std::vector<Piece> m_marks; // points, XLINEs and RAYs
    // Scratch of the frame being drawn: the chords of one batch, the points of one curve.
    std::vector<QLineF> m_batch;
    std::vector<QPointF> m_points;
    std::vector<QLineF> m_chords;
    std::vector<QPolygonF> m_outlines;
    const ClipChain* m_clipOf = nullptr;
    QRectF m_clipWithin;
    QPainterPath m_clipPath;
};

} // namespace caddb
