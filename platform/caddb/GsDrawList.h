#pragma once

#include <QColor>
#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include "CadDbExport.h"
#include "DrawingColours.h"
#include "GsTextCache.h"
#include "OdGsView.h"

#include <cstdint>
#include <vector>

class QDeadlineTimer;
class QPainter;
class QTransform;

namespace caddb {

using wqcad::DrawingColours;

class ClipChain;
class LineDasher;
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
    // How many of its texts hold their shaped glyphs.
    size_t shapedTexts() const { return m_textCache.shapedCount(); }

    // A text whose capitals are fewer pixels high than this cannot be read: it is drawn as its box, or as
    // its baseline when the box is under a pixel high, as CAD programs show such texts.
    static constexpr double kReadablePixels = 3.0;

private:
    // Consecutive line-work pieces (parts first..end) of one entity on one layer in one colour, which
    // its first part tells.
    struct Run
    {
        const OdDbEntity* entity;
        uint32_t first, end;
        uint32_t stage = 0; // of the drawing order (DrawStages)
    };
    struct Group
    {
        OdDbLayerTableRecord* layer;
        QColor color;
        uint8_t lineType;
        uint8_t weight;             // shown line weight, 0 for a hairline
        std::vector<uint32_t> runs; // indices into m_runs
        uint32_t stage = 0;
    };
    // A solid-filled loop, a polyline with widths or a text: part of its entity.
    struct Piece
    {
        const OdDbEntity* entity;
        uint32_t part;
        uint32_t stage = 0;
    };
    // Where each stage's groups, texts and fills end in m_groups, m_texts and m_fills.
    struct StageEnd
    {
        size_t groups = 0, texts = 0, fills = 0;
    };

    void addEntity(const OdDbEntity* e);
    enum : uint8_t
    {
        kAddedRun,
        kAddedText,
        kAddedFill
    };
    void addPiece(std::vector<Piece>& pieces, uint8_t kind, const Piece& piece);
    // Puts the runs, texts and fills into the stages of the drawing order (in which they were added).
    void stageInOrder();
    static QRectF boxOf(const double box[4]);
    QRectF boxOf(const Run& r) const;
    QRectF boxOf(const Piece& p, bool text) const;
    void endStages();
    void regroup();
    static uint32_t colorOf(const OdDbEntity* e, uint32_t own);
    QColor shown(uint32_t rgb) const;
    // Each draws its pieces from the cursor's item up to end (of the stage being drawn).
    bool drawLines(QPainter& painter, double pixelSize, const QRectF& visible, GsDrawCursor& at, size_t end,
                   const QDeadlineTimer& deadline);
    // The chords of a line-work piece, or its line type's dashes where the frame shows them.
    void appendLineWork(const LineDasher& dasher, const EntityPart& part,
                        const std::vector<PartVertex>& vertices, std::vector<QLineF>& out, double pixelSize);
    bool drawFills(QPainter& painter, double pixelSize, GsDrawCursor& at, size_t end,
                   const QDeadlineTimer& deadline);
    // Texts too small to read first, as line work batched by colour (the cursor's offset 0), then the
    // others in their order (offset 1).
    bool drawTexts(QPainter& painter, const QTransform& worldToDevice, const QRectF& visible,
                   GsDrawCursor& at, size_t end, const QDeadlineTimer& deadline);
    const GsTextCache::Box* textInView(size_t i, const QRectF& visible);
    bool drawSmallTexts(QPainter& painter, const QTransform& worldToDevice, const QRectF& visible,
                        GsDrawCursor& at, size_t end, const QDeadlineTimer& deadline);
    // From a stage's line work to its texts, to its fills, to the next stage.
    void nextPhase(GsDrawCursor& at) const;
    QPainterPath areaPath(const OdDbEntity* entity, uint32_t part, double pixelSize);
    void drawBorder(QPainter& painter, const OdDbEntity* entity, const EntityPart& p, double pixelSize);
    void drawText(QPainter& painter, const QTransform& worldToDevice, const OdDbEntity* entity,
                  const EntityPart& p, const ShapedText& shaped) const;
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
    std::vector<StageEnd> m_stages;
    // While building: the order the runs (0), texts (1) and fills (2) were added in, with their index.
    std::vector<std::pair<uint8_t, uint32_t>> m_added;
    std::vector<Piece> m_marks; // points, XLINEs and RAYs
    GsTextCache m_textCache;    // by index into m_texts
    // The line work of the texts too small to read in one frame, by colour (0x00RRGGBB).
    std::vector<std::pair<uint32_t, std::vector<QLineF>>> m_textBoxes;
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
