#include "compare/ImageCompareWork.h"

#include "compare/ImageComparer.h"
#include "geometry/Epsilon.h"
#include "raster/InkPyramid.h"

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
// The marks in the colours that a reduced view ranks before any ink.
inline void paintRed(uchar* px)
{
    paint(px, qRed(InkPyramid::MarkRed), qGreen(InkPyramid::MarkRed), qBlue(InkPyramid::MarkRed));
}
inline void paintGreen(uchar* px)
{
    paint(px, qRed(InkPyramid::MarkGreen), qGreen(InkPyramid::MarkGreen), qBlue(InkPyramid::MarkGreen));
}

// Ink of a lone tile, where the other picture has no pixel: ink only in this picture, marked in its
// colour. What the other picture would hold there is no ink, so only sure ink is marked, as in the overlap.
bool markLoneInk(cv::Mat& pixels, const std::vector<QRect>& parts, const ImagePaper& paper,
                 void (*mark)(uchar*))
{
    bool wrote = false;
    for (const QRect& part : parts) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            uchar* px = pixels.ptr<uchar>(y) + 4 * part.left();
            for (int x = part.left(); x <= part.right(); ++x, px += 4) {
                if (paper.isSurelyInk(px)) {
                    mark(px);
                    wrote = true;
                }
            }
        }
    }
    return wrote;
}

// Which pictures an item wrote.
struct Painted
{
    bool image1 = false;
    bool image2 = false;
};

// One picture's pixels of an item's overlap, and those around it that other items hold.
struct OverlapPixels
{
    const cv::Mat& pixels;
    const QRect& in;
    const ImagePixelBand& around;
    const ImagePaper& paper;

    // How far from paper the strongest of the picture's pixels within PlaceTolerance of the overlap's pixel
    // (column, row) lies; that pixel itself, among them, is sure paper (the caller has looked at it).
    int strongestAround(int column, int row) const
    {
        constexpr int t = ImageComparer::PlaceTolerance;
        if (row < t || row >= in.height() - t || column < t || column >= in.width() - t)
            return strongestAtEdge(column, row);
        const ptrdiff_t step = ptrdiff_t(pixels.step[0]);
        const uchar* at = pixels.ptr<uchar>(in.top() + row) + 4 * (in.left() + column);
        const int grey = paper.grey();
        int strongest = 0;
        for (int r = -t; r <= t; ++r)
            for (int c = -t; c <= t; ++c)
                strongest = std::max(strongest, std::abs(ImagePaper::greyOf(at + r * step + 4 * c) - grey));
        return strongest;
    }

    // The same at the overlap's edge, partly from the pixels around it.
    int strongestAtEdge(int column, int row) const
    {
        constexpr int t = ImageComparer::PlaceTolerance;
        int strongest = 0;
        for (int r = row - t; r <= row + t; ++r) {
            const bool rowInside = r >= 0 && r < in.height();
            const uchar* line = rowInside ? pixels.ptr<uchar>(in.top() + r) + 4 * in.left() : nullptr;
            for (int c = column - t; c <= column + t; ++c) {
                const bool inside = rowInside && c >= 0 && c < in.width();
                strongest = std::max(strongest, inside ? paper.distance(line + 4 * c) : int(around.at(c, r)));
            }
        }
        return strongest;
    }

    // Whether sure ink of the other picture, `own` from its paper, has paper here (this picture is sure paper
    // at the place itself): the picture shows no ink within the tolerance, or only ink that is not the same
    // line as it (both dark).
    bool paperFor(int own, int column, int row) const
    {
        const int near = strongestAround(column, row);
        const bool sameLine =
            near >= ImagePaper::SurePaper && (own < ImagePaper::FaintInk || near < ImagePaper::FaintInk);
        return !sameLine;
    }
};

// What a pixel pair of the overlap gets.
enum class PairPaint : uchar
{
    Red,        // onto image 2
    GreenOnto2, // image 1's ink, onto image 2 drawn over it
    GreenOnto1,
    Copy1Onto2
};

struct PendingPaint
{
    int column;
    PairPaint paint;
};

// Paints one row of the overlap.
void paintRow(const std::vector<PendingPaint>& row, uchar* p, uchar* q, Painted& painted)
{
    for (const PendingPaint& at : row) {
        uchar* p1 = p + 4 * at.column;
        uchar* q2 = q + 4 * at.column;
        switch (at.paint) {
        case PairPaint::Red:
            paintRed(q2);
            painted.image2 = true;
            break;
        case PairPaint::GreenOnto2:
            paintGreen(q2);
            painted.image2 = true;
            break;
        case PairPaint::GreenOnto1:
            paintGreen(p1);
            painted.image1 = true;
            break;
        case PairPaint::Copy1Onto2:
            std::memcpy(q2, p1, 4);
            painted.image2 = true;
            break;
        }
    }
}

// What an item looks at in both pictures, and the colour image 1's own ink is marked in.
struct PairLook
{
    const ImageCompareItem& item;
    OverlapPixels picture1;
    OverlapPixels picture2;
    PairPaint green;
};

// A pixel pair that stands apart at the place itself: sure ink in one picture, sure paper in the other.
struct ApartPair
{
    int column;
    int d1;
    int d2;
};

// The work on one row of the overlap: its pairs that stand apart, and what is painted into it.
struct OverlapRow
{
    std::vector<ApartPair> apart;
    std::vector<PendingPaint> paints;
};

// Qt's grey (qGray) of a pixel read whole, as ImagePaper::greyOf reads its bytes.
inline int greyOfPixel(const uchar* pixel)
{
    QRgb rgb;
    std::memcpy(&rgb, pixel, sizeof rgb);
    return (qRed(rgb) * 11 + qGreen(rgb) * 16 + qBlue(rgb) * 5) / 32;
}

// The pairs of columns [from, to) of one row (p and q at its column 0) that stand apart. Every pair is
// looked at without a branch, into `flags` (one byte a column), and the few that stand apart are then
// picked out.
void findApart(const PairLook& look, const uchar* p, const uchar* q, int from, int to, uchar* flags,
               std::vector<ApartPair>& apart)
{
    // Each grey once: how far from its picture's paper.
    const int grey1 = look.picture1.paper.grey(), grey2 = look.picture2.paper.grey();
    const auto distance1 = [&](int c) { return std::abs(greyOfPixel(p + 4 * c) - grey1); };
    const auto distance2 = [&](int c) { return std::abs(greyOfPixel(q + 4 * c) - grey2); };
    for (int c = from; c < to; ++c) {
        const int d1 = distance1(c), d2 = distance2(c);
        flags[c] = uchar((d1 < ImagePaper::SurePaper) & (d2 > ImagePaper::SureInk)) |
                   uchar((d2 < ImagePaper::SurePaper) & (d1 > ImagePaper::SureInk));
    }
    int c = from;
    for (; c + 8 <= to; c += 8) {
        quint64 eight;
        std::memcpy(&eight, flags + c, sizeof eight);
        if (eight == 0)
            continue;
        for (int k = c; k < c + 8; ++k)
            if (flags[k])
                apart.push_back({k, distance1(k), distance2(k)});
    }
    for (; c < to; ++c)
        if (flags[c])
            apart.push_back({c, distance1(c), distance2(c)});
}

// The marking rule for the pairs of one row that stand apart: the paper picture is asked for ink of the same
// line around.
void markApart(const PairLook& look, int row, OverlapRow& work)
{
    for (const ApartPair& pair : work.apart) {
        if (pair.d2 > ImagePaper::SureInk) {
            if (look.item.show2 && look.picture1.paperFor(pair.d2, pair.column, row))
                work.paints.push_back({pair.column, PairPaint::Red});
        } else if (look.item.show1 && look.picture2.paperFor(pair.d1, pair.column, row)) {
            // With image 2 shown, the overlay draws it over image 1: the mark goes onto image 2.
            work.paints.push_back({pair.column, look.green});
        }
    }
}

// Image 1's ink over columns [from, to) of one row, to be copied onto image 2.
void copyRow(const ImagePaper& paper1, const uchar* p, int from, int to, std::vector<PendingPaint>& paints)
{
    for (int c = from; c < to; ++c)
        if (paper1.distance(p + 4 * c) > ImagePaper::InkMargin)
            paints.push_back({c, PairPaint::Copy1Onto2});
}

// Pixel pairs of the overlap: inside `marked` (tile 1 pixels) the marking rule; elsewhere, when both images
// are shown, the ink of image 1 is copied onto image 2 so the overlay shows it unchanged. A pixel is ink in
// one picture and no ink in the other only when it is sure ink there and the other shows paper: sure paper
// at the place, and no ink of the same line within the place tolerance. A grey near the margin in either
// picture makes no difference (JPEG noise on a faint line), nor does a faint line a pixel beside a dark one
// (another renderer's hairline).
//
// A row's pairs that stand apart are judged once the next row has been looked at (its pixels are then at
// hand), and the row is painted once the row after it has been judged: every look sees the pictures' own
// pixels.
Painted markPairs(const ImageCompareItem& item, const QRect& in1, const QRect& in2, const QRect& marked,
                  const ImagePaper& paper1, const ImagePaper& paper2)
{
    static_assert(ImageComparer::PlaceTolerance <= 1, "rows are judged one row behind the look");
    cv::Mat m1 = item.tile1Pixels;
    cv::Mat m2 = item.tile2Pixels;
    const PairLook look{item,
                        {m1, in1, item.around1, paper1},
                        {m2, in2, item.around2, paper2},
                        item.show2 ? PairPaint::GreenOnto2 : PairPaint::GreenOnto1};
    const bool both = item.show1 && item.show2;
    const int w = in1.width(), h = in1.height();
    // The marked columns, within the overlap.
    const int from = std::clamp(marked.left() - in1.left(), 0, w);
    const int to = std::clamp(marked.right() + 1 - in1.left(), from, w);
    const auto row1 = [&](int r) { return m1.ptr<uchar>(in1.top() + r) + 4 * in1.left(); };
    const auto row2 = [&](int r) { return m2.ptr<uchar>(in2.top() + r) + 4 * in2.left(); };
    Painted painted;
    OverlapRow rows[3];
    std::vector<uchar> flags(size_t(w), 0);
    for (int r = 0; r < h + 2; ++r) {
        if (r < h) {
            OverlapRow& work = rows[r % 3];
            work.apart.clear();
            work.paints.clear();
            const bool rowMarked = in1.top() + r >= marked.top() && in1.top() + r <= marked.bottom();
            if (both)
                copyRow(paper1, row1(r), 0, rowMarked ? from : w, work.paints);
            if (rowMarked)
                findApart(look, row1(r), row2(r), from, to, flags.data(), work.apart);
            if (both && rowMarked)
                copyRow(paper1, row1(r), to, w, work.paints);
        }
        if (r >= 1 && r - 1 < h)
            markApart(look, r - 1, rows[(r - 1) % 3]);
        if (r >= 2)
            paintRow(rows[(r - 2) % 3].paints, row1(r - 2), row2(r - 2), painted);
    }
    return painted;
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

std::vector<QRect> ImageCompareGeometry::uncovered(const QRect& region, const std::vector<QRect>& covers)
{
    std::vector<QRect> parts;
    if (region.isEmpty())
        return parts;
    std::vector<QRect> inside;
    std::vector<int> rows{region.top(), region.bottom() + 1};
    for (const QRect& cover : covers) {
        const QRect r = cover & region;
        if (r.isEmpty())
            continue;
        inside.push_back(r);
        rows.push_back(r.top());
        rows.push_back(r.bottom() + 1);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Bands of rows in which every cover either spans all rows or none: their gaps are the parts.
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const int top = rows[i], height = rows[i + 1] - rows[i];
        std::vector<std::pair<int, int>> spans;
        for (const QRect& r : inside)
            if (r.top() <= top && r.bottom() >= top + height - 1)
                spans.emplace_back(r.left(), r.right() + 1);
        std::sort(spans.begin(), spans.end());
        int x = region.left();
        for (const auto& span : spans) {
            if (span.first > x)
                parts.emplace_back(x, top, span.first - x, height);
            x = std::max(x, span.second);
        }
        if (x <= region.right())
            parts.emplace_back(x, top, region.right() + 1 - x, height);
    }
    return parts;
}

const ImageCompareItem* ImageCompareContext::take()
{
    if (stop && stop())
        return nullptr;
    QMutexLocker lock(&mutex);
    return next < int(items.size()) ? &items[size_t(next++)] : nullptr;
}

void ImageCompareContext::handle(const ImageCompareItem& item)
{
    if (item.isPair()) {
        // An item without pixels is skipped, not an end of the work: every item is counted.
        if (!item.tile1Pixels.empty() && !item.tile2Pixels.empty()) {
            // Image 1's tile first, then image 2's: one order for every worker.
            QMutexLocker lock1(tile1Locks[size_t(item.tile1)].get());
            QMutexLocker lock2(tile2Locks[size_t(item.tile2)].get());
            paintPair(item);
        }
    } else if (item.tile1 >= 0) {
        QMutexLocker lock1(tile1Locks[size_t(item.tile1)].get());
        paintLone(item);
    } else if (item.tile2 >= 0) {
        QMutexLocker lock2(tile2Locks[size_t(item.tile2)].get());
        paintLone(item);
    }
    const int done = counter.fetchAndAddOrdered(1) + 1;
    emit comparer->progress(done, total);
}

void ImageCompareContext::paintLone(const ImageCompareItem& item)
{
    if (item.tile1 >= 0) {
        cv::Mat m1 = item.tile1Pixels;
        if (!m1.empty() && markLoneInk(m1, item.uncovered, paper1, paintGreen))
            painted1.storeRelaxed(1);
    } else {
        cv::Mat m2 = item.tile2Pixels;
        if (!m2.empty() && markLoneInk(m2, item.uncovered, paper2, paintRed))
            painted2.storeRelaxed(1);
    }
}

void ImageCompareContext::paintPair(const ImageCompareItem& item)
{
    const Box2d ov = item.tile1Box.Intersected(item.tile2Box, kTolerance);
    QRect in1, in2;
    if (!ImageCompareGeometry::pairViews(ov, item, in1, in2))
        return;
    // Without a selection the whole overlap is marked; with one, the part of it in the selection. What
    // lies outside every overlap is the lone items' part.
    QRect marked = in1;
    if (hasArea(item.selection)) {
        const Box2d s12 =
            item.selection.Intersected(item.tile1Box, kTolerance).Intersected(item.tile2Box, kTolerance);
        marked = tileView(s12, item.tile1Box, item.tile1Pixels);
    }
    const Painted painted = markPairs(item, in1, in2, marked, paper1, paper2);
    if (painted.image1)
        painted1.storeRelaxed(1);
    if (painted.image2)
        painted2.storeRelaxed(1);
}
