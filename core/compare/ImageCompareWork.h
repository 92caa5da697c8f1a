#pragma once

#include "compare/ImagePaper.h"
#include "geometry/Box2d.h"

#include <QAtomicInt>
#include <QMutex>
#include <QRect>

#include <functional>
#include <memory>
#include <vector>

#include <opencv2/core/mat.hpp>

class ImageComparer;

// The pixels of one picture in a band around a rectangle of pixels (its place in an item's overlap), as
// distances from that picture's paper, taken before any item paints: they belong to other items, other tiles
// or no pixel of the picture (distance 0, paper). Columns -t .. width + t - 1 and rows -t .. height + t - 1
// of the rectangle, outside it; t is the band's thickness.
struct ImagePixelBand
{
    int width = 0;
    int height = 0;
    int thickness = 0;
    // Row by row: t rows of width + 2t above and below, height rows of t left and right.
    std::vector<uchar> top, bottom, left, right;

    uchar at(int column, int row) const
    {
        const int t = thickness;
        if (row < 0)
            return top[size_t((row + t) * (width + 2 * t) + column + t)];
        if (row >= height)
            return bottom[size_t((row - height) * (width + 2 * t) + column + t)];
        if (column < 0)
            return left[size_t(row * t + column + t)];
        return right[size_t(row * t + column - width)];
    }
};

// One piece of work: a pair of overlapping tiles, or the part of one tile that no tile of the other picture
// covers (its index for the other picture is then -1). Boxes are in the y-up space (tile 2 shifted by the
// offset); the pixels are views onto the tiles' own buffers.
struct ImageCompareItem
{
    HarlDiffer::Box2d selection;
    HarlDiffer::Box2d tile1Box;
    HarlDiffer::Box2d tile2Box;
    cv::Mat tile1Pixels;
    cv::Mat tile2Pixels;
    bool show1 = false;
    bool show2 = false;
    int tile1 = -1;
    int tile2 = -1;
    // Of a lone tile: the tile-local rectangles that nothing of the other picture lies over (within the
    // selection, when there is one).
    std::vector<QRect> uncovered;
    // Of a pair: each picture's pixels around the overlap, for telling whether the other picture shows paper
    // near a place of ink at the overlap's edge.
    ImagePixelBand around1;
    ImagePixelBand around2;

    bool isPair() const { return tile1 >= 0 && tile2 >= 0; }
};

// Shared by the workers of one comparison.
struct ImageCompareContext
{
    ImageComparer* comparer = nullptr;
    // True: take() hands out nothing more.
    std::function<bool()> stop;
    QMutex mutex; // guards next
    std::vector<ImageCompareItem> items;
    int next = 0;
    QAtomicInt counter;
    int total = 0;
    // What is ink in each image.
    ImagePaper paper1;
    ImagePaper paper2;
    // One lock per tile: items of one tile must not paint at the same time.
    std::vector<std::unique_ptr<QMutex>> tile1Locks;
    std::vector<std::unique_ptr<QMutex>> tile2Locks;
    // Set once an item wrote a pixel of that image.
    QAtomicInt painted1;
    QAtomicInt painted2;

    // The next item, or null when all are taken.
    const ImageCompareItem* take();
    // Paints one item under its tiles' locks, counts it and reports progress.
    void handle(const ImageCompareItem& item);

private:
    void paintPair(const ImageCompareItem& item);
    void paintLone(const ImageCompareItem& item);
};

// Helpers of the pixel pass, in tile-local pixels.
namespace ImageCompareGeometry {
// The pixels of tile box t whose centres lie in box b, clipped to the tile (w x h); empty when none.
QRect view(const HarlDiffer::Box2d& b, const HarlDiffer::Box2d& t, int w, int h);
// Matching views of the overlap box in both tiles (same size, clipped to both); false when empty.
bool pairViews(const HarlDiffer::Box2d& ov, const ImageCompareItem& item, QRect& in1, QRect& in2);
// The parts of region that none of covers reaches, as rectangles that do not overlap (empty when covered).
std::vector<QRect> uncovered(const QRect& region, const std::vector<QRect>& covers);
} // namespace ImageCompareGeometry
