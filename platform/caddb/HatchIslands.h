#pragma once

#include "CadDbExport.h"

#include <QPolygonF>

#include <vector>

namespace caddb {

// Which loops of a solid hatch make its area, as the hatch style (WQDXFHatchStyle) says. Loops nest: the
// outer ones (depth 0), islands in them (1), islands in those (2), ... The loops kept are filled together
// even-odd, so that each nested level alternates between filled and hole whatever the loops' orientation.
class CADDB_EXPORT HatchIslands
{
public:
    // For each loop, whether it is part of the area: every loop for the normal style, the outer loops and
    // their first islands for the outer style, the outer loops alone for the ignore style.
    static std::vector<bool> filledLoops(const std::vector<QPolygonF>& loops, int style);
    // How many of the other loops each loop lies in.
    static std::vector<int> depths(const std::vector<QPolygonF>& loops);
};

} // namespace caddb
