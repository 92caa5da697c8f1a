#pragma once

#include "ArrowheadShape.h"
#include "DxfDocument.h"

#include <QString>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

namespace wqcad {

// The picture of a DIMENSION whose block is missing (some writers, QCAD among them, leave the block to the
// reading program): extension lines, dimension line or arc, arrowheads or ticks, and the measurement text,
// in the dimension's own coordinates.
struct DimensionGraphics
{
    using Arc = ArrowheadShape::Arc;
    // An arrowhead of the style's arrow block at one end of the dimension line (ticks of DIMTSZ are lines).
    struct Arrowhead
    {
        Vec2 tip;
        Vec2 dir;          // unit vector, away from the line it ends
        double size = 0.0; // DIMASZ x DIMSCALE
        std::string block;
    };

    std::vector<std::pair<Vec2, Vec2>> lines;          // dimension line, its pieces outside and ticks
    std::vector<std::pair<Vec2, Vec2>> extensionLines; // with an ordinate dimension's leader
    std::vector<Arrowhead> arrows;
    std::vector<Arc> arcs;
    QStringList text;  // lines of the text, formatting removed; empty when the text is suppressed
    Vec2 textPosition; // middle of the text
    double textHeight = 0.0;
    double textAngle = 0.0; // radians

    // Builds the picture; overrideText is the dimension's text (group 1) decoded but with its MTEXT
    // formatting. Returns false for a dimension whose points give no picture.
    static bool build(const DimensionDef& d, const DimStyleDef& style, const QString& overrideText,
                      DimensionGraphics& out);

    // The measurement as the dimension shows it (decimals, separator, zero suppression).
    static QString formatNumber(double value, int decimals, int separator, int zeroSuppression);
};

} // namespace wqcad
