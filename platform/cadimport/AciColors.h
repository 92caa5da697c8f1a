#pragma once

#include <cstdint>

namespace wqcad {

// The standard 256-entry AutoCAD colour index table.
class AciColors
{
public:
    // 0x00RRGGBB of an index 1..255; 7 is white. Other indexes give white.
    static uint32_t rgb(int index);
    // 0x00RRGGBB to the importer's 0x00BBGGRR.
    static uint32_t toBgr(uint32_t rgb)
    {
        return ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
    }
};

} // namespace wqcad
