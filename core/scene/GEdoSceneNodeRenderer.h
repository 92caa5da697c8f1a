#pragma once

#include "HarlLibExport.h"
#include "scene/GCurveChunks.h"
#include "scene/GSceneNodeRenderer.h"
#include "scene/WidthFills.h"

#include <QLineF>
#include <QList>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QVector>

#include <memory>

class GEdoNodeGeometry;
class GEdoSceneNode;
class QPainter;

// Draws an entity node with one pen, from the node's geometry (GEdoNodeGeometry), made on the first draw:
// lines for lines and texts (as one line each; a text large enough to read as its SHX strokes), curves for
// arcs and circles (whose chords each frame makes for its zoom), polygons with their bounds and areas for
// hatches and polygons.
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

    bool isBuilt() const;
    const QVector<QLineF>& lines() const;
    // The SHX strokes of the node's texts, made for this call: they are kept only for texts drawn.
    QVector<QLineF> shxLines() const;
    const GCurveChunks& curves() const;
    const WidthFills& widthFills() const;
    const QList<QPolygonF>& polygons() const;
    const QVector<QRectF>& bounds() const;

private:
    // The node's geometry, found again when the node took entities since; geometry() builds it.
    GEdoNodeGeometry& attachedGeometry() const;
    const GEdoNodeGeometry& geometry() const;

    void drawTexts(const GRenderContext& context, const GEdoNodeGeometry& geometry, double scale);
    void drawTextsWithFont(const GRenderContext& context);
    void drawHatches(const GRenderContext& context, const GEdoNodeGeometry& geometry, const QPen& pen,
                     double scale);
    void drawPolygons(const GRenderContext& context, const GEdoNodeGeometry& geometry);

    GEdoSceneNode* m_node;
    mutable std::shared_ptr<GEdoNodeGeometry> m_geometry;
    mutable unsigned m_revision = 0;
};
