#pragma once

#include "HarlLibExport.h"
#include "geometry/Point2d.h"
#include "scene/GSceneNodeRenderer.h"

#include <QLineF>
#include <QVector>

#include <vector>

class GPolygonSceneNode;

// Draws a polygon node's outline with the pen already on the painter.
class HARLLIB_EXPORT GPolygonSceneNodeRenderer : public GSceneNodeRenderer
{
public:
    explicit GPolygonSceneNodeRenderer(GPolygonSceneNode* node);
    ~GPolygonSceneNodeRenderer() override;

    void draw(const GRenderContext& context) override;

    // The edges between consecutive points in painter coordinates, and with three or more points the
    // closing edge; edges with a coordinate that is not finite are left out.
    static QVector<QLineF> outlineLines(const std::vector<HarlDiffer::Point2d>& points);

    const QVector<QLineF>& lines() const { return m_lines; }

private:
    GPolygonSceneNode* m_node;
    bool m_built = false;
    QVector<QLineF> m_lines;
};
