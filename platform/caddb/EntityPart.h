#pragma once

#include <cstdint>

namespace caddb {

class OdDbLayerTableRecord;
struct LinePattern;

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
        Text,     // a: x y height rotation, and the length of a Fit or Aligned text or of a justified
                  // MTEXT line (0 for the others); first: index of the string (and of its runs); hAlign,
                  // vAlign; count: WQDXFTextFlags
        Fill,     // a solid-filled loop: vertices
        Loop,     // a boundary loop of a pattern hatch (not drawn): vertices
        Pattern,  // pattern lines: count / 2 pairs of vertices
        Point,    // a: x y; drawn as its database's point mark, sized by the view
        XLine,    // a: x y dx dy (a unit direction); endless both ways: drawn across the view, no extents
        Ray       // a: x y dx dy; endless from x y along dx dy
    };
    Kind kind = Line;
    bool closed = false;
    // Fill: an area that hides what lies under it (a wipeout), filled with the view's background.
    bool mask = false;
    uint8_t hAlign = 0, vAlign = 0;
    uint8_t lineType = 0;    // the importer's line type code (LineStyle)
    uint8_t weight = 0;      // line weight in hundredths of a millimetre, 0 for the default
    uint16_t clip = 0;       // 1 + the index of the entity's clip chain that cuts it, 0 when none
    uint32_t rgb = 0xFFFFFF; // the colour read from the file, 0x00RRGGBB
    // Polyline: 1 + the index in the entity's widths of the start and end width of its first segment (a
    // pair for every vertex), 0 when it has no width.
    uint32_t widths = 0;
    OdDbLayerTableRecord* layer = nullptr;
    double a[5] = {0, 0, 0, 0, 0};
    uint32_t first = 0, count = 0;
    // Text: how wide its characters are drawn, in widths of the font's own (the TEXT's width factor).
    float widthFactor = 1.0f;
    // Fill: how many of the parts after this one are further loops of its area (holes, islands in them),
    // filled with it even-odd rather than on their own.
    uint32_t areaLoops = 0;
    // The dashes of its line type (held by the database) that a line, polyline, circle or arc is drawn in;
    // null when it is drawn solid.
    const LinePattern* pattern = nullptr;
};

} // namespace caddb
