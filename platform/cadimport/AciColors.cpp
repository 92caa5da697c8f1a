/*
 * Turns a colour index into packed 0x00RRGGBB by table lookup. The first call to rgb builds the
 * table from fixed low entries, computed hues and a closing run of greys. Later calls only check
 * the range and read.
 */
#include "AciColors.h"

#include <array>
#include <cmath>

namespace wqcad {

namespace {

uint32_t pack(double r, double g, double b)
{
    // Floors rather than rounds, so 0.5 gives 127; the small term keeps a product just under a
    // whole number from dropping one level.
    auto channel = [](double v) { return static_cast<uint32_t>(std::floor(v * 255.0 + 1e-6)); };
    return (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

// Indexes 10..249: 24 hues in 15 degree steps, each with five brightness levels, every level in full and
// in half saturation.
uint32_t hueEntry(int index)
{
    const int hue = (index - 10) / 10;
    const int step = (index - 10) % 10;
    static const double kValue[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
    const double v = kValue[step / 2];
    const double s = (step % 2) ? 0.5 : 1.0;
    // Position in 60 degree sectors: index 21 has hue 1, h = 0.25, s = 0.5, v = 1, so t = 0.625
    // and the result is 0xFF9F7F.
    const double h = hue * 15.0 / 60.0;
    const int sector = static_cast<int>(h);
    const double f = h - sector;
    const double p = v * (1.0 - s), q = v * (1.0 - s * f), t = v * (1.0 - s * (1.0 - f));
    switch (sector) {
    case 0:
        return pack(v, t, p);
    case 1:
        return pack(q, v, p);
    case 2:
        return pack(p, v, t);
    case 3:
        return pack(p, q, v);
    case 4:
        return pack(t, p, v);
    default:
        return pack(v, p, q);
    }
}

std::array<uint32_t, 256> buildTable()
{
    std::array<uint32_t, 256> t{};
    t[0] = 0x000000;
    t[1] = 0xFF0000;
    t[2] = 0xFFFF00;
    t[3] = 0x00FF00;
    t[4] = 0x00FFFF;
    t[5] = 0x0000FF;
    t[6] = 0xFF00FF;
    t[7] = 0xFFFFFF;
    t[8] = 0x808080;
    t[9] = 0xC0C0C0;
    for (int i = 10; i < 250; ++i)
        t[static_cast<size_t>(i)] = hueEntry(i);
    // Multiplying by 0x010101 copies the level into all three channels: 51 becomes 0x333333.
    static const uint32_t kGrey[6] = {51, 91, 132, 173, 214, 255};
    for (int i = 0; i < 6; ++i)
        t[static_cast<size_t>(250 + i)] = kGrey[i] * 0x010101u;
    return t;
}

} // namespace

uint32_t AciColors::rgb(int index)
{
    static const std::array<uint32_t, 256> table = buildTable();
    // Must precede the cast, which would turn a negative index into a huge subscript.
    if (index < 1 || index > 255)
        return 0xFFFFFF;
    return table[static_cast<size_t>(index)];
}

} // namespace wqcad
