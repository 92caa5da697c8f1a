#pragma once

#include "HarlLibExport.h"
#include "shx/DrawLineFunc.h"

#include <QLineF>
#include <QVector>

// Collects the strokes of a text, turned by the text angle and placed at the origin, in painter
// coordinates (y down).
class HARLLIB_EXPORT BuildShxLines : public DrawLineFunc
{
public:
    // origin: the align point in painter coordinates (x, -y); angle in radians.
    BuildShxLines(QVector<QLineF>* target, double originX, double originY, double angle);
    ~BuildShxLines() override;

    void drawLine(double x1, double y1, double x2, double y2) override;

private:
    QVector<QLineF>* m_target;
    double m_ox;
    double m_oy;
    double m_cos;
    double m_sin;
};
