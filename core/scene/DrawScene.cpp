#include "scene/DrawScene.h"

#include "model/ICadEdo.h"
#include "scene/GEdoSceneNode.h"
#include "scene/GEdoSceneNodeGLRenderer.h"
#include "scene/GEdoSceneNodeRenderer.h"
#include "scene/GScene.h"
#include "scene/GSceneNodeRenderer.h"
#include "scene/ISceneCamera.h"
#include "scene/ISingleSceneService.h"

#include <QElapsedTimer>
#include <QPainter>

#include <cmath>
#include <memory>

namespace {

bool usableTransform(const HarlDiffer::Point2d& offset, double scale)
{
    return std::isfinite(offset.x) && std::isfinite(offset.y) && std::isfinite(scale) && scale != 0.0;
}

// Makes the renderer of an empty slot.
using MakeRenderer = GSceneNodeRenderer* (*)(GEdoSceneNode*);

GSceneNodeRenderer* makePainterRenderer(GEdoSceneNode* node)
{
    return node->createRenderer();
}

GSceneNodeRenderer* makeGLRenderer(GEdoSceneNode* node)
{
    return new GEdoSceneNodeGLRenderer(node);
}

template <class Node>
GSceneNodeRenderer* rendererOf(std::vector<Node*>& nodes, std::vector<GSceneNodeRenderer*>& renderers,
                               size_t i)
{
    if (renderers.size() < nodes.size())
        renderers.resize(nodes.size(), nullptr);
    if (!renderers[i])
        renderers[i] = nodes[i]->createRenderer();
    return renderers[i];
}

// Which nodes a round of the pass draws: the unchanged grey ones first, every other colour (a compare state,
// a difference item, a highlight) after them. Nodes batch entities by style, not by place, so a grey node
// drawn later would cover the changed entities of the same pixels, and at Fit a pixel holds many entities.
enum class Round
{
    Unchanged,
    Marked
};

bool inRound(const GEdoSceneNode* node, bool highlight, Round round)
{
    const bool marked = GEdoSceneNodeRenderer::penColour(node, highlight) != GScene::stateColour(EdoSame);
    return marked == (round == Round::Marked);
}

void drawGroup(std::vector<GEdoSceneNode*>& nodes, std::vector<GSceneNodeRenderer*>& renderers,
               const HarlDiffer::Point2d& offset, double scale, const GRenderContext& context,
               MakeRenderer make, Round round)
{
    if (nodes.empty() || !usableTransform(offset, scale))
        return;
    QPainter* painter = context.painter;
    GRenderContext local = context;
    // One pixel of slack on each side, so the pen of a line on the border is not cut off.
    const double pixel = context.camera ? context.camera->getScale() : 0.0;
    local.visibleRect = mapVisibleRectToGroup(context.visibleRect.adjusted(-pixel, -pixel, pixel, pixel),
                                              offset.x, offset.y, scale);
    local.pixelSize = pixel / std::abs(scale);
    painter->save();
    // The exact offset: a whole-unit translation would leave drawing 2 beside its difference outlines.
    painter->translate(QPointF(offset.x, -offset.y));
    painter->scale(scale, scale);
    if (renderers.size() < nodes.size())
        renderers.resize(nodes.size(), nullptr);
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (!nodes[i]->getStyle().layerVisible || !inRound(nodes[i], context.highlight, round))
            continue;
        if (!renderers[i])
            renderers[i] = make(nodes[i]);
        renderers[i]->draw(local);
    }
    painter->restore();
}

// The overlay outlines and the temporary node, drawn alike by both passes.
void drawOverlays(GScene* scene, const GRenderContext& context)
{
    for (size_t i = 0; i < scene->overlayNodes.size(); ++i)
        rendererOf(scene->overlayNodes, scene->overlayRenderers, i)->draw(context);
    if (scene->tempNode) {
        // Made anew each time: a temporary entity whose points change is drawn as it is now.
        std::unique_ptr<GSceneNodeRenderer> renderer(scene->tempNode->createRenderer());
        renderer->draw(context);
    }
}

// Both passes: the camera, then each group with its model's transform in its own renderer slots.
void drawPass(GScene* scene, const GRenderContext& context, bool gl)
{
    if (!scene || !context.painter)
        return;
    if (context.camera)
        context.camera->applyToPainter(context.painter);
    const MakeRenderer make = gl ? makeGLRenderer : makePainterRenderer;
    // Both drawings' unchanged entities before either drawing's marked ones: in the overlay drawing 2's grey
    // must not cover drawing 1's colours either.
    for (Round round : {Round::Unchanged, Round::Marked}) {
        if (scene->showGroup1)
            drawGroup(scene->nodes1, gl ? scene->glRenderers1 : scene->renderers1, scene->offset1,
                      scene->scale1, context, make, round);
        if (scene->showGroup2)
            drawGroup(scene->nodes2, gl ? scene->glRenderers2 : scene->renderers2, scene->offset2,
                      scene->scale2, context, make, round);
    }
    drawOverlays(scene, context);
}

} // namespace

QRectF mapVisibleRectToGroup(const QRectF& visible, double offsetX, double offsetY, double scale)
{
    if (!std::isfinite(scale) || scale == 0.0)
        return QRectF();
    // The group draws a model point p at painter point (offsetX, -offsetY) + scale * p.
    const QPointF a((visible.left() - offsetX) / scale, (visible.top() + offsetY) / scale);
    const QPointF b((visible.right() - offsetX) / scale, (visible.bottom() + offsetY) / scale);
    return QRectF(a, b).normalized();
}

void drawScene(GScene* scene, const GRenderContext& context)
{
    drawPass(scene, context, false);
}

void drawSceneGL(GScene* scene, const GRenderContext& context)
{
    drawPass(scene, context, true);
}

double drawSceneInView(GScene* scene, ISceneCamera* camera, QPainter* painter, int drawFlags)
{
    QElapsedTimer timer;
    timer.start();
    const HarlDiffer::Point2d p0 = camera->screenToWorld(HarlDiffer::Point2d(0.0, 0.0));
    const HarlDiffer::Point2d p1 =
        camera->screenToWorld(HarlDiffer::Point2d(camera->getViewWidth(), camera->getViewHeight()));
    GRenderContext context;
    context.visibleRect = QRectF(p0.x, -p0.y, p1.x - p0.x, p0.y - p1.y);
    context.painter = painter;
    context.camera = camera;
    context.highlight = (drawFlags & DrawHighlighted) != 0;
    context.selection = (drawFlags & DrawSelectedDiffers) != 0;
    drawScene(scene, context);
    return double(timer.nsecsElapsed()) / 1.0e9;
}
