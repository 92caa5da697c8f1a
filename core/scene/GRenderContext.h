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
};
