#pragma once

#include "HarlLibExport.h"
#include "raster/QMultiImage.h"

#include <QImage>
#include <QMap>
#include <QRect>
#include <QTransform>
#include <QVector>

class QPainter;

// A tiled picture shown smaller than its pixels without losing what is drawn on it. Sampling drops a line
// thinner than the step between samples, and smoothing fades it to paper; here every screen pixel takes
// the most telling of the picture's pixels it covers (inkKey: what stands out most from the picture's
// paper, the darkest ink on white, the lightest on black; the comparison's marks before all), so a line
// one pixel wide stays whole at any zoom and a mark shows however small.
//
// Each tile's reductions by 4, 8, 16, ... (a twelfth of its memory together) are made once, when the
// picture is first shown at a quarter of its size or less, and again only for a tile whose pixels change;
// a paint then reduces the nearest of them (above a quarter, the tile itself) to the screen's pixels.
class HARLLIB_EXPORT InkPyramid
{
public:
    // Whether a painter with this transform from picture pixels to device pixels shows the picture smaller
    // than its pixels without turning it: what this reduces.
    static bool shrinks(const QTransform& toDevice);
    // The comparison's marks: they outrank any ink.
    static constexpr QRgb MarkRed = 0xFFFF0000;
    static constexpr QRgb MarkGreen = 0xFF00FF00;

    // A pixel's rank on this paper: in the top byte how far it stands from the paper, by its colour channel
    // furthest from the paper's (on white paper 255 less its weakest channel: a grey's darkness, full for
    // black and pure colours), from 1 for the paper itself (and a transparent pixel) to 254, 255 for a mark;
    // its colour below, so that of as far from the paper the colour wins over black and red over green. The
    // greater key is the pixel to keep; 0 is no pixel.
    static quint32 inkKey(QRgb pixel, QRgb paper = 0xFFFFFFFF);

    // The paper the picture lies on (white until told, see ImagePaper): what stands out from it is kept.
    // Another paper forgets the reductions made for the last.
    void setPaper(QRgb paper);
    QRgb paper() const { return m_paper; }

    // Makes the reductions that a paint at this transform needs, on the processor cores, for the tiles
    // that have none or whose pixels changed; forgets those of tiles the picture no longer has.
    void prepare(const QMultiImage& picture, const QTransform& toDevice);
    // The device pixels of `area` (device coordinates) reduced from the picture: opaque where the picture
    // lies, transparent elsewhere. Only reads, so paints on several threads may render at once; for a tile
    // without the reductions it needs, it reduces the tile's own pixels (the same picture, more slowly).
    // With `parallel` the rows are shared out over the cores.
    QImage render(const QMultiImage& picture, const QTransform& toDevice, const QRect& area,
                  bool parallel = false) const;
    // Draws the picture reduced with the painter (its transform maps picture pixels), within the painter's
    // clip and only where `part` (picture pixels; null: the whole picture) lies. False, drawing nothing,
    // when the painter does not shrink the picture.
    bool draw(QPainter* painter, const QMultiImage& picture, const QRect& part = QRect(),
              bool parallel = false) const;

    // Makes every reduction of the picture, whatever the zoom it will be shown at: for a picture read off the
    // window's thread, so that its first paint small only draws.
    void prepareAll(const QMultiImage& picture);
    bool isEmpty() const { return m_tiles.isEmpty(); }

    void clear();
    // The memory the reductions hold.
    qint64 bytes() const;

private:
    // A tile's reductions: levels[i] is the tile reduced by 2^(FirstLevel + i), one key per pixel.
    struct TileLevels
    {
        qint64 cacheKey = 0;
        QVector<QImage> levels;
    };

    const QImage* level(const QMultiImage::TileKey& key, const QMultiImage::Tile& tile, int wanted,
                        int* factor) const;
    // Rows [firstRow, firstRow + rowCount) of the area, into the pixels at bits.
    void renderRows(const QMultiImage& picture, const QTransform& toDevice, const QRect& area, int firstRow,
                    int rowCount, uchar* bits, qsizetype bytesPerLine) const;

    QMap<QMultiImage::TileKey, TileLevels> m_tiles;
    QRgb m_paper = 0xFFFFFFFF;
};
