#pragma once

#include <QRectF>

#include <cstdint>

// Keys that order drawing parts along a Z curve over their common box: parts near each other on the page
// come near each other in the order, so a chunk of consecutive parts covers a small area. Each axis is
// quantised to 16 bits.
class ZOrderKey
{
public:
    explicit ZOrderKey(const QRectF& box)
        : m_left(box.left()), m_top(box.top()), m_sx(box.width() > 0.0 ? 65535.0 / box.width() : 0.0),
          m_sy(box.height() > 0.0 ? 65535.0 / box.height() : 0.0)
    {
    }

    uint32_t operator()(double x, double y) const
    {
        const auto qx = static_cast<uint32_t>((x - m_left) * m_sx);
        const auto qy = static_cast<uint32_t>((y - m_top) * m_sy);
        return spreadBits(qx) | (spreadBits(qy) << 1);
    }

private:
    // Spreads the low 16 bits of v to the even bits.
    static uint32_t spreadBits(uint32_t v)
    {
        v &= 0xFFFFu;
        v = (v | (v << 8)) & 0x00FF00FFu;
        v = (v | (v << 4)) & 0x0F0F0F0Fu;
        v = (v | (v << 2)) & 0x33333333u;
        v = (v | (v << 1)) & 0x55555555u;
        return v;
    }

    double m_left;
    double m_top;
    double m_sx;
    double m_sy;
};
