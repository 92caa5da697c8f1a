#pragma once
// Shared by the picture tools: how many pixels of a grab show a compare-state colour.

#include <QImage>

inline int countStateColours(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb rgb = image.pixel(x, y) & 0xFFFFFF;
            n += rgb == 0x00FF00 || rgb == 0xFFFF00 || rgb == 0xFF0000;
        }
    }
    return n;
}
