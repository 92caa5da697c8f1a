#pragma once

#include "HarlLibExport.h"
#include "shx/DrawLineFunc.h"

class QPainter;

// Paints each stroke of a text at once, unturned, at the origin in painter coordinates (y down).
class HARLLIB_EXPORT DrawShxLine : public DrawLineFunc
{
public:
    DrawShxLine(QPainter* painter, double originX, double originY);
    ~DrawShxLine() override;

    void drawLine(double x1, double y1, double x2, double y2) override;

private:
    QPainter* m_painter;
    double m_ox;
    double m_oy;
};
