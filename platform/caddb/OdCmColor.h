/*
 * Keeps the three 8-bit channels in one integer, so that colours compare as a single number; the
 * top byte stays zero, which equality relies on.
 */
#pragma once

#include <cstdint>

namespace caddb {

// A true colour.
class OdCmColor
{
public:
    OdCmColor() = default;
    void setRGB(uint8_t red, uint8_t green, uint8_t blue)
    {
        m_rgb = (uint32_t(red) << 16) | (uint32_t(green) << 8) | blue;
    }
    uint8_t red() const { return uint8_t(m_rgb >> 16); }
    uint8_t green() const { return uint8_t(m_rgb >> 8); }
    uint8_t blue() const { return uint8_t(m_rgb); }
    // 0x00RRGGBB
    uint32_t rgb() const { return m_rgb; }
    static OdCmColor fromRgb(uint32_t rgb)
    {
        OdCmColor c;
        // Drops the bits above the channels: 0xFF102030 becomes 0x102030 and equals the colour
        // setRGB makes.
        c.m_rgb = rgb & 0xFFFFFFu;
        return c;
    }
    bool operator==(const OdCmColor& o) const { return m_rgb == o.m_rgb; }
    bool operator!=(const OdCmColor& o) const { return m_rgb != o.m_rgb; }

private:
    uint32_t m_rgb = 0xFFFFFF;
};

} // namespace caddb
