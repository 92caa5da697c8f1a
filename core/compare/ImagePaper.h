#pragma once

#include "HarlLibExport.h"

#include <QRgb>
#include <QtGlobal>

#include <cstdlib>

class QMultiImage;

// The paper a picture lies on, and what stands apart from it as ink. Scans and photos are seldom on pure
// white paper, screenshots may be on a dark background, and compression leaves faint noise around the
// ink: the paper is the picture's most common grey, and a pixel is ink when its grey differs from the
// paper's by more than InkMargin (an eighth of the range).
//
// A faint line whose grey lies near the margin falls on either side of it from one JPEG saving to the
// next. Telling two pictures apart therefore asks more: a pixel within InkBand steps of the margin is
// neither sure ink nor sure paper, and no difference is made of it.
class HARLLIB_EXPORT ImagePaper
{
public:
    static constexpr int InkMargin = 256 / 8;
    // A faint grey line saved as JPEG at quality 92 and at 70 is marked nowhere with a band of 7 steps
    // (lines one and two pixels wide, across and down, in every place within the JPEG blocks); one more
    // for good measure.
    static constexpr int InkBand = 256 / 32;
    // Distances from the paper beyond which a grey is sure ink, and below which it is sure paper.
    static constexpr int SureInk = InkMargin + InkBand;
    static constexpr int SurePaper = InkMargin - InkBand;
    // Ink less than this far from the paper is faint: a line covering less than half of its pixel (an
    // anti-aliased hairline, the edge of a line). Where such a line lies is known only to about a pixel.
    static constexpr int FaintInk = 256 / 2;

    // A view finds the paper of each picture it shows on about this many of its pixels, spread evenly.
    static constexpr qint64 SamplePixels = 1 << 18;

    // White paper.
    ImagePaper() = default;
    explicit ImagePaper(int grey) : ImagePaper(grey, qRgb(grey, grey, grey)) {}
    ImagePaper(int grey, QRgb colour) : m_grey(qBound(0, grey, 255)), m_colour(colour | 0xFF000000u) {}

    // The most common grey over every tile of the picture, counted on the cores; white for a picture
    // without pixels.
    static ImagePaper of(const QMultiImage& image);
    // The same counted on every n-th pixel of every n-th row, n chosen so that about SamplePixels are
    // counted: cheap enough for each picture a view shows.
    static ImagePaper sampled(const QMultiImage& image);

    int grey() const { return m_grey; }
    // The paper's own colour: the mean of the (sampled) pixels of its grey; a grey on grey copies.
    QRgb colour() const { return m_colour; }
    // A pixel given as its blue, green and red bytes (alpha is not looked at).
    bool isInk(const uchar* pixel) const { return distance(pixel) > InkMargin; }
    // Past the margin by more than the band; within the margin by more than the band.
    bool isSurelyInk(const uchar* pixel) const { return distance(pixel) > SureInk; }
    bool isSurelyPaper(const uchar* pixel) const { return distance(pixel) < SurePaper; }
    // How far a pixel's grey lies from the paper's.
    int distance(const uchar* pixel) const { return std::abs(greyOf(pixel) - m_grey); }
    // Qt's grey (qGray) of blue, green and red bytes.
    static int greyOf(const uchar* pixel) { return (pixel[2] * 11 + pixel[1] * 16 + pixel[0] * 5) / 32; }

private:
    static ImagePaper find(const QMultiImage& image, bool sampled);

    int m_grey = 255;
    QRgb m_colour = 0xFFFFFFFF;
};
