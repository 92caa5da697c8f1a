#pragma once

#include "HarlLibExport.h"

// Receives the line segments of a text drawn by the SHX font set, in drawing coordinates.
class HARLLIB_EXPORT DrawLineFunc
{
public:
    virtual ~DrawLineFunc();
    virtual void drawLine(double x1, double y1, double x2, double y2) = 0;
};
