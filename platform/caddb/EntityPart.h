#pragma once

#include <cstdint>

namespace caddb {

class OdDbLayerTableRecord;

// A vertex of a polyline, a loop or a pair of pattern-line ends: world coordinates and the bulge
// (tan of a quarter of the included angle) of the piece to the next vertex.
struct PartVertex
{
    double x = 0.0, y = 0.0, bulge = 0.0;
};

// One piece of an entity's picture in world coordinates, as the CAD importer reported it.
struct EntityPart
{
    enum Kind : uint8_t
    {
        Line,     // a: x0 y0 x1 y1
        Polyline, // vertices first..first+count, closed
        Circle,   // a: cx cy r
        Arc,      // a: cx cy r start sweep (radians, counter-clockwise)
        Text,     // a: x y height rotation; first: index of the string; hAlign, vAlign; count: 1 + index of
                  // the entity's clip it is cut at, 0 when it is drawn whole
        Fill,     // a solid-filled loop: vertices
        Loop,     // a boundary loop of a pattern hatch (not drawn): vertices
        Pattern   // pattern lines: count / 2 pairs of vertices
    };
    Kind kind = Line;
    bool closed = false;
    uint8_t hAlign = 0, vAlign = 0;
    uint32_t rgb = 0xFFFFFF; // the colour read from the file, 0x00RRGGBB
    OdDbLayerTableRecord* layer = nullptr;
    double a[5] = {0, 0, 0, 0, 0};
    uint32_t first = 0, count = 0;
};

} // namespace caddb
