#pragma once

#include "HarlLibExport.h"
#include "scene/GCurveChunks.h"
#include "scene/GLineChunks.h"
#include "scene/GSceneNodeRenderer.h"
#include "scene/WidthFills.h"

#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QVector>

class GEdoSceneNode;
class ICadEdo;
class QPainter;

// Draws an entity node with one pen. The node's entities are converted once, on the first draw, into
// cached painter geometry (x, -y): lines for lines and texts (as one line each, and as SHX strokes),
// curves for arcs and circles (whose chords each frame makes for its zoom), polygons with their bounds
// and areas for hatches and polygons.
class HARLLIB_EXPORT GEdoSceneNodeRenderer : public GSceneNodeRenderer
{
public:
    // Texts lower than this many pixels are drawn as one line.
    static constexpr double kTextLodPixels = 3.0;
    // Hatches whose area over the scale is at most this are drawn as one diagonal.
    static constexpr double kHatchLodArea = 0.5;

    explicit GEdoSceneNodeRenderer(GEdoSceneNode* node);
    ~GEdoSceneNodeRenderer() override;

    void draw(const GRenderContext& context) override;
    void prepare() override;
    void buildGeometry();

    // The pen colour of the node: highlight (when asked) before checked before the key's colour.
    static int penColour(const GEdoSceneNode* node, bool highlight);
    // The node's pen: its colour, the camera scale truncated as width (the one-pixel cosmetic pen below 1),
    // or a cosmetic pen of the key's line weight pixels, and the key's dash style.
    static QPen nodePen(const GEdoSceneNode* node, const GRenderContext& context);
    // True when the node's texts are under kTextLodPixels high at this scale.
    static bool textAsLine(const GEdoSceneNode* node, double scale);

    bool isBuilt() const { return m_built; }
    const QVector<QLineF>& lines() const { return m_lineChunks.lines(); }
    const QVector<QLineF>& shxLines() const { return m_shxChunks.lines(); }
    const GCurveChunks& curves() const { return m_curves; }
    const WidthFills& widthFills() const { return m_widthFills; }
    const QList<QPolygonF>& polygons() const { return m_polygons; }
    const QVector<QRectF>& bounds() const { return m_bounds; }

private:
    void addText(ICadEdo* edo, QVector<QLineF>& lines, QVector<QLineF>& shx);
    void addHatch(ICadEdo* edo);
    void addPolygon(ICadEdo* edo, QVector<QLineF>& lines);
    // Polygon i with its bounds and area; false when a point is not finite.
    bool addArea(const QPolygonF& polygon);

    void drawTexts(const GRenderContext& context, double scale);
    void drawTextsWithFont(const GRenderContext& context);
    void drawHatches(const GRenderContext& context, const QPen& pen, double scale);
    void drawPolygons(const GRenderContext& context);

    GEdoSceneNode* m_node;
    bool m_built = false;
    GLineChunks m_lineChunks;
    GLineChunks m_shxChunks;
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
};
