#pragma once

#include "compare/ImagePaper.h"
#include "geometry/Box2d.h"

#include <QAtomicInt>
#include <QMutex>
#include <QRect>

#include <memory>
#include <vector>

#include <opencv2/core/mat.hpp>

class ImageComparer;

// One pair of overlapping tiles: boxes in the y-up space (tile 2 shifted by the offset), views onto both
// tiles' pixels and the tiles' indices for their locks and overlap lists.
struct ImageCompareItem
{
    HarlDiffer::Box2d selection;
    HarlDiffer::Box2d tile1Box;
    HarlDiffer::Box2d tile2Box;
    cv::Mat tile1Pixels;
    cv::Mat tile2Pixels;
    bool show1 = false;
    bool show2 = false;
    int tile1 = 0;
    int tile2 = 0;
};

// Shared by the workers of one comparison.
struct ImageCompareContext
{
    ImageComparer* comparer = nullptr;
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
    // Per tile, the overlaps (tile-local pixels) of all its items: pixels outside every one of them are
    // marked without regard to the order the items run in.
    std::vector<std::vector<QRect>> tile1Overlaps;
    std::vector<std::vector<QRect>> tile2Overlaps;

    // The next item, or null when all are taken.
    const ImageCompareItem* take();
    // Paints one item under its tiles' locks, counts it and reports progress.
    void handle(const ImageCompareItem& item);

private:
    void paintItem(const ImageCompareItem& item);
};

// Helpers of the pixel pass, in tile-local pixels.
namespace ImageCompareGeometry {
// The pixels of tile box t whose centres lie in box b, clipped to the tile (w x h); empty when none.
QRect view(const HarlDiffer::Box2d& b, const HarlDiffer::Box2d& t, int w, int h);
// Matching views of the overlap box in both tiles (same size, clipped to both); false when empty.
bool pairViews(const HarlDiffer::Box2d& ov, const ImageCompareItem& item, QRect& in1, QRect& in2);
} // namespace ImageCompareGeometry
