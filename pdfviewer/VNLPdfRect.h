#pragma once

// A link's rectangle as the engine fills it: page space in points, origin bottom left (top > bottom).
struct VNLPdfRect
{
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};
