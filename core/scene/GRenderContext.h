#pragma once

#include <QRectF>

class QPainter;
class ISceneCamera;

// What every renderer is given for one draw.
struct GRenderContext
{
    // The visible part of the scene in the painter coordinates of the node being drawn (x, -y).
    QRectF visibleRect;
    QPainter* painter = nullptr;
    ISceneCamera* camera = nullptr;
    // Bit 0 of the draw flags: highlighted entities in blue.
    bool highlight = false;
    // Bit 1 of the draw flags: outlines of selected difference items in blue.
    bool selection = false;
    // One pixel in the painter units of the node being drawn; 0 when not known. Lines far below a pixel
    // may then be drawn as points.
    double pixelSize = 0.0;
};
