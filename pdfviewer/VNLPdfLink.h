#pragma once

#include <QRectF>

// A link of a page: the engine's link handle and its rectangle (points, origin top left).
struct VNLPdfLink
{
    void* link = nullptr;
    QRectF rect;
};
