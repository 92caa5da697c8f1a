#pragma once

#include <cstdint>

namespace wqcad {

// The colours a drawing is shown in, the same in every view that draws one (viewer and compare views).
class DrawingColours
{
public:
    // The background views draw drawings on, 0x00RRGGBB.
    static constexpr uint32_t kViewBackground = 0x191E24;

    // White on a dark background, black on a light one.
    static constexpr uint32_t contrastColour(uint32_t background)
    {
        const uint32_t r = (background >> 16) & 0xFFu, g = (background >> 8) & 0xFFu, b = background & 0xFFu;
        return r * 299 + g * 587 + b * 114 < 128000 ? 0xFFFFFFu : 0x000000u;
    }

    // The colour a drawing colour (0x00RRGGBB or 0x00BBGGRR alike) is drawn in on the background. Black,
    // which CAD programs write for colour 7 and for true-colour black, takes the background's contrast
    // colour, as CAD programs draw it; colour 7 read as white is already that on a dark background.
    static constexpr uint32_t shownColour(uint32_t colour, uint32_t background = kViewBackground)
    {
        return (colour & 0xFFFFFFu) == 0 ? contrastColour(background) : colour;
    }
};

} // namespace wqcad
