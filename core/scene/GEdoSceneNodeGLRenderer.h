#pragma once

#include "HarlLibExport.h"
#include "scene/GCurveChunks.h"
#include "scene/GSceneNodeRenderer.h"
#include "scene/WidthFills.h"

#include <QLineF>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QVector>

#include <vector>

class GEdoSceneNode;
class ICadEdo;

// The OpenGL-surface twin of GEdoSceneNodeRenderer, made by drawSceneGL. Its cache holds circles and arcs
// as the painter twin does (chords made for each frame's zoom), a text as the top edge of its box plus its
// SHX strokes, and a hatch as its outline with bounds, area and the diagonal that stands for it when small
// (no pattern lines). A draw builds the cache on first use and draws lines, strokes and outlines with the
// node's pen.
class HARLLIB_EXPORT GEdoSceneNodeGLRenderer : public GSceneNodeRenderer
{
public:
    explicit GEdoSceneNodeGLRenderer(GEdoSceneNode* node);
    ~GEdoSceneNodeGLRenderer() override;

    void draw(const GRenderContext& context) override;
    void buildGeometry();

    bool isBuilt() const { return m_built; }
    const QVector<QLineF>& lines() const { return m_lines; }
    const QVector<QLineF>& shxLines() const { return m_shxLines; }
    const GCurveChunks& curves() const { return m_curves; }
    const QList<QPolygonF>& polygons() const { return m_polygons; }
    const QVector<double>& areas() const { return m_areas; }
    const QVector<QRectF>& bounds() const { return m_bounds; }

private:
    void buildLine(ICadEdo* edo);
    void buildCircle(ICadEdo* edo);
    void buildArc(ICadEdo* edo);
    void buildText(ICadEdo* edo);
    void buildHatch(ICadEdo* edo);
    void buildPolygon(ICadEdo* edo);
    // Polygon, bounds and area i; false when the polygon is empty or a point is not finite.
    bool addArea(const QPolygonF& polygon);

    void drawTexts(const GRenderContext& context, double scale);
    void drawHatches(const GRenderContext& context, double scale);
    void drawPolygons(const GRenderContext& context);

    GEdoSceneNode* m_node;
    bool m_built = false;
    // Hatch nodes: line i is the diagonal of hatch i.
    QVector<QLineF> m_lines;
    QVector<QLineF> m_shxLines;
    // Circles and arcs: gathered by the builders, then kept in chunks.
    std::vector<GCurveChunks::Curve> m_curveList;
    GCurveChunks m_curves;
    WidthFills m_widthFills;
    QList<QPolygonF> m_polygons;
    QVector<double> m_areas;
    QVector<QRectF> m_bounds;
};
