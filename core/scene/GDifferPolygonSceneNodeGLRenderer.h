#pragma once

#include "HarlLibExport.h"
#include "scene/GSceneNodeRenderer.h"

#include <QLineF>
#include <QVector>

class GDifferPolygonSceneNode;

// The OpenGL-surface twin of GDifferPolygonSceneNodeRenderer: the dashed one-pixel outline of a difference
// item, blue when the item is selected and white otherwise, whatever the context's selection flag; checked
// items are outlined too.
class HARLLIB_EXPORT GDifferPolygonSceneNodeGLRenderer : public GSceneNodeRenderer
{
public:
    explicit GDifferPolygonSceneNodeGLRenderer(GDifferPolygonSceneNode* node);
    ~GDifferPolygonSceneNodeGLRenderer() override;

    void draw(const GRenderContext& context) override;

    const QVector<QLineF>& lines() const { return m_lines; }

private:
    GDifferPolygonSceneNode* m_node;
    bool m_built = false;
    QVector<QLineF> m_lines;
};
