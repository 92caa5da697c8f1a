#pragma once

#include "HarlLibExport.h"

#include <QtGlobal>

#include <cstdlib>

class QMultiImage;

// The paper a picture lies on, and what stands apart from it as ink. Scans and photos are seldom on pure
// white paper, screenshots may be on a dark background, and compression leaves faint noise around the
// ink: the paper is the picture's most common grey, and a pixel is ink when its grey differs from the
// paper's by more than InkMargin (an eighth of the range).
class HARLLIB_EXPORT ImagePaper
{
public:
    static constexpr int InkMargin = 256 / 8;

    // White paper.
    ImagePaper() = default;
    explicit ImagePaper(int grey) : m_grey(qBound(0, grey, 255)) {}

    // The most common grey over every tile of the picture, counted on the cores; white for a picture
    // without pixels.
    static ImagePaper of(const QMultiImage& image);

    int grey() const { return m_grey; }
    // A pixel given as its blue, green and red bytes (alpha is not looked at).
    bool isInk(const uchar* pixel) const { return std::abs(greyOf(pixel) - m_grey) > InkMargin; }
    // Qt's grey (qGray) of blue, green and red bytes.
    static int greyOf(const uchar* pixel) { return (pixel[2] * 11 + pixel[1] * 16 + pixel[0] * 5) / 32; }

private:
    int m_grey = 255;
};
