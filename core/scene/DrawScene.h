#pragma once

#include "HarlLibExport.h"
#include "scene/GRenderContext.h"

class GScene;
class ISceneCamera;
class QPainter;

// The painter draw pass of a scene: the camera's transform, then group 1 and group 2 each in its model's
// transform (visible-layer nodes only), the overlay outlines, and the temporary node. Renderers are made
// when a node is first drawn and kept. The context's rectangle is the visible part of the world in
// painter coordinates (x, -y).
HARLLIB_EXPORT void drawScene(GScene* scene, const GRenderContext& context);

// The OpenGL-surface pass: as drawScene, with each group's entity nodes drawn by GL renderers kept in
// slots of their own (so a scene may be drawn by both passes); overlays and the temporary node as in
// drawScene.
HARLLIB_EXPORT void drawSceneGL(GScene* scene, const GRenderContext& context);

// A service's draw: the whole view of the camera with the draw-flag bits (highlight, selection) of a
// scene service; returns the seconds it took.
HARLLIB_EXPORT double drawSceneInView(GScene* scene, ISceneCamera* camera, QPainter* painter, int drawFlags);

// The visible rectangle in the painter coordinates of a group drawn with (offset, scale); an empty
// rectangle when the transform cannot be inverted.
HARLLIB_EXPORT QRectF mapVisibleRectToGroup(const QRectF& visible, double offsetX, double offsetY,
                                            double scale);
