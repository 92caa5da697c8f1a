#pragma once

#include "HarlLibExport.h"
#include "scene/GSceneNodeRenderer.h"

#include <QLineF>
#include <QVector>

class GDifferPolygonSceneNode;

// Draws the dashed one-pixel outline of a difference item: blue when selected (and asked for), else white;
// nothing once the item is checked.
class HARLLIB_EXPORT GDifferPolygonSceneNodeRenderer : public GSceneNodeRenderer
{
public:
    explicit GDifferPolygonSceneNodeRenderer(GDifferPolygonSceneNode* node);
    ~GDifferPolygonSceneNodeRenderer() override;

    void draw(const GRenderContext& context) override;

    const QVector<QLineF>& lines() const { return m_lines; }

    // The dashed outline pen, one pixel wide under the camera: blue or white.
    static void drawDashedOutline(const GRenderContext& context, const QVector<QLineF>& lines, bool blue);

private:
    GDifferPolygonSceneNode* m_node;
    bool m_built = false;
    QVector<QLineF> m_lines;
};
