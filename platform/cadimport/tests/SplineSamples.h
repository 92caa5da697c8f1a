#pragma once

#include "SplineInterpolator.h"

#include <vector>

// A spline AutoCAD drew through six fit points with both end tangents, saved with the fit points and the
// control points it made for them (LibreDWG's example drawing as AutoCAD saved it to DXF, layer "Tavolo 2").
struct SavedSpline
{
    std::vector<wqcad::Vec3> fit;
    wqcad::Vec3 startTangent, endTangent;
    std::vector<double> knots;
    std::vector<wqcad::Vec3> control;
};

inline const SavedSpline& autocadSpline()
{
    static const SavedSpline s{{{-1160.70828949499, 1466.29959801825, 0},
                                {-803.2584206390579, 1216.773557430618, 0},
                                {-1263.536333621469, 1021.066859620477, 0},
                                {-1297.812348330295, 1896.854333640411, 0},
                                {-1493.675290112675, 1867.498328089189, 0},
                                {-1449.606128933269, 1436.943592467027, 0}},
                               {-0.8122360233169471, -0.5833289315868635, 0},
                               {-0.0360413721468526, -0.9993502986909906, 0},
                               {0, 0, 0, 0, 435.9284960592313, 936.0853402063389, 1812.54329403786,
                                2010.593961861958, 2443.398157005357, 2443.398157005357, 2443.398157005357,
                                2443.398157005357},
                               {{-1160.70828949499, 1466.29959801825, 0},
                                {-1278.733898858219, 1381.536363400083, 0},
                                {-393.9544459252916, 1231.131526494542, 0},
                                {-1793.156271927829, 719.5692228288901, 0},
                                {-936.5505143705686, 1967.430418368798, 0},
                                {-1656.363244849998, 1879.620298503901, 0},
                                {-1444.406509911975, 1581.117926364117, 0},
                                {-1449.606128933269, 1436.943592467027, 0}}};
    return s;
}
