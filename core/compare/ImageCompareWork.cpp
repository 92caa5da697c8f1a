#include "compare/ImageCompareWork.h"

#include "compare/ImageComparer.h"
#include "geometry/Epsilon.h"

#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <cstring>

using HarlDiffer::Box2d;

namespace {

constexpr double kTolerance = 0.0010123456789;

bool finiteBox(const Box2d& b)
{
    return std::isfinite(b.minx) && std::isfinite(b.miny) && std::isfinite(b.maxx) && std::isfinite(b.maxy);
}

bool hasArea(const Box2d& b)
{
    return finiteBox(b) && b.minx < b.maxx && b.miny < b.maxy;
}

// First pixel index whose centre is at or past v (pixel i's centre lies at i + 0.5), kept within [0, n].
int firstCentre(double v, int n)
{
    return int(std::clamp(std::ceil(v - 0.5), 0.0, double(n)));
}

// Blue, green, red bytes; alpha is left alone.
inline void paint(uchar* px, uchar r, uchar g, uchar b)
{
    px[0] = b;
    px[1] = g;
    px[2] = r;
}
inline void paintRed(uchar* px)
{
    paint(px, 255, 0, 0);
}
inline void paintGreen(uchar* px)
{
    paint(px, 0, 255, 0);
}

inline bool inAny(const std::vector<QRect>& rects, int x, int y)
{
    for (const QRect& r : rects)
        if (r.contains(x, y))
            return true;
    return false;
}

// Ink pixels of the view that lie in none of the tile's overlaps take the colour.
void markInkOutside(cv::Mat& pixels, const QRect& view, const std::vector<QRect>& overlaps,
                    const ImagePaper& paper, void (*mark)(uchar*))
{
    for (int y = view.top(); y <= view.bottom(); ++y) {
        uchar* row = pixels.ptr<uchar>(y);
        for (int x = view.left(); x <= view.right(); ++x) {
            uchar* px = row + 4 * x;
            if (paper.isInk(px) && !inAny(overlaps, x, y))
                mark(px);
        }
    }
}

// Pixel pairs of the overlap: inside `marked` (tile 1 pixels) the marking rule; elsewhere, when both images
// are shown, the ink of image 1 is copied onto image 2 so the overlay shows it unchanged.
void markPairs(const ImageCompareItem& item, const QRect& in1, const QRect& in2, const QRect& marked,
               const ImagePaper& paper1, const ImagePaper& paper2)
{
    cv::Mat m1 = item.tile1Pixels;
    cv::Mat m2 = item.tile2Pixels;
    const bool both = item.show1 && item.show2;
    for (int r = 0; r < in1.height(); ++r) {
        const int y1 = in1.top() + r;
        uchar* p = m1.ptr<uchar>(y1) + 4 * in1.left();
        uchar* q = m2.ptr<uchar>(in2.top() + r) + 4 * in2.left();
        const bool rowMarked = y1 >= marked.top() && y1 <= marked.bottom();
        for (int c = 0; c < in1.width(); ++c, p += 4, q += 4) {
            const int x1 = in1.left() + c;
            const bool pw = !paper1.isInk(p);
            const bool qw = !paper2.isInk(q);
            if (rowMarked && x1 >= marked.left() && x1 <= marked.right()) {
                if (pw && !qw && item.show2)
                    paintRed(q);
                else if (!pw && qw && item.show1)
                    paintGreen(item.show2 ? q : p);
            } else if (both && !pw) {
                std::memcpy(q, p, 4);
            }
        }
    }
}

QRect tileView(const Box2d& b, const Box2d& t, const cv::Mat& pixels)
{
    return ImageCompareGeometry::view(b, t, pixels.cols, pixels.rows);
}

} // namespace

QRect ImageCompareGeometry::view(const Box2d& b, const Box2d& t, int w, int h)
{
    if (!hasArea(b) || !finiteBox(t))
        return QRect();
    const int c0 = firstCentre(b.minx - t.minx, w);
    const int c1 = firstCentre(b.maxx - t.minx, w);
    const int r0 = firstCentre(t.maxy - b.maxy, h);
    const int r1 = firstCentre(t.maxy - b.miny, h);
    if (c1 <= c0 || r1 <= r0)
        return QRect();
    return QRect(c0, r0, c1 - c0, r1 - r0);
}

bool ImageCompareGeometry::pairViews(const Box2d& ov, const ImageCompareItem& item, QRect& in1, QRect& in2)
{
    const Box2d& t1 = item.tile1Box;
    const Box2d& t2 = item.tile2Box;
    if (!hasArea(ov) || !finiteBox(t1) || !finiteBox(t2))
        return false;
    // Both views start at the overlap's corner and keep one size; where one would leave its tile, both are
    // cut back together so every pair still stands for one point.
    double x1 = std::ceil(ov.minx - t1.minx - 0.5), x2 = std::ceil(ov.minx - t2.minx - 0.5);
    double y1 = std::ceil(t1.maxy - ov.maxy - 0.5), y2 = std::ceil(t2.maxy - ov.maxy - 0.5);
    double w = std::ceil(ov.maxx - t1.minx - 0.5) - x1;
    double h = std::ceil(t1.maxy - ov.miny - 0.5) - y1;
    const double dx = std::max({0.0, -x1, -x2}), dy = std::max({0.0, -y1, -y2});
    x1 += dx, x2 += dx, w -= dx;
    y1 += dy, y2 += dy, h -= dy;
    w = std::min({w, item.tile1Pixels.cols - x1, item.tile2Pixels.cols - x2});
    h = std::min({h, item.tile1Pixels.rows - y1, item.tile2Pixels.rows - y2});
    if (!(w >= 1 && h >= 1))
        return false;
    in1 = QRect(int(x1), int(y1), int(w), int(h));
    in2 = QRect(int(x2), int(y2), int(w), int(h));
    return true;
}

const ImageCompareItem* ImageCompareContext::take()
{
    QMutexLocker lock(&mutex);
    return next < int(items.size()) ? &items[size_t(next++)] : nullptr;
}

void ImageCompareContext::handle(const ImageCompareItem& item)
{
    // An item without pixels is skipped, not an end of the work: every item is counted.
    if (!item.tile1Pixels.empty() && !item.tile2Pixels.empty()) {
        // Image 1's tile first, then image 2's: one order for every worker.
        QMutexLocker lock1(tile1Locks[size_t(item.tile1)].get());
        QMutexLocker lock2(tile2Locks[size_t(item.tile2)].get());
        paintItem(item);
    }
    const int done = counter.fetchAndAddOrdered(1) + 1;
    emit comparer->progress(done, total);
}

void ImageCompareContext::paintItem(const ImageCompareItem& item)
{
    const Box2d ov = item.tile1Box.Intersected(item.tile2Box, kTolerance);
    QRect in1, in2;
    const bool overlap = ImageCompareGeometry::pairViews(ov, item, in1, in2);
    if (!hasArea(item.selection)) {
        if (overlap)
            markPairs(item, in1, in2, in1, paper1, paper2);
        return;
    }
    const Box2d s1 = item.selection.Intersected(item.tile1Box, kTolerance);
    const Box2d s2 = item.selection.Intersected(item.tile2Box, kTolerance);
    const Box2d s12 = s1.Intersected(item.tile2Box, kTolerance);
    cv::Mat m1 = item.tile1Pixels;
    cv::Mat m2 = item.tile2Pixels;
    // Pixels of a tile outside every overlap of that tile: no item compares them, so each item that
    // marks them gives them the same colour whatever order the items run in.
    if (item.show1 && hasArea(s1))
        markInkOutside(m1, tileView(s1, item.tile1Box, m1), tile1Overlaps[size_t(item.tile1)], paper1,
                       paintGreen);
    if (item.show2 && hasArea(s2))
        markInkOutside(m2, tileView(s2, item.tile2Box, m2), tile2Overlaps[size_t(item.tile2)], paper2,
                       paintRed);
    if (overlap)
        markPairs(item, in1, in2, tileView(s12, item.tile1Box, m1), paper1, paper2);
}
