#pragma once

#include "HarlLibExport.h"
#include "scene/GSceneNodeRenderer.h"

#include <QLineF>
#include <QVector>

class GPolygonSceneNode;

// The OpenGL-surface twin of GPolygonSceneNodeRenderer: a polygon node's outline with the pen already on
// the painter.
class HARLLIB_EXPORT GPolygonSceneNodeGLRenderer : public GSceneNodeRenderer
{
public:
    explicit GPolygonSceneNodeGLRenderer(GPolygonSceneNode* node);
    ~GPolygonSceneNodeGLRenderer() override;

    void draw(const GRenderContext& context) override;

    const QVector<QLineF>& lines() const { return m_lines; }

private:
    GPolygonSceneNode* m_node;
    bool m_built = false;
    QVector<QLineF> m_lines;
};
