#pragma once

#include "HarlLibExport.h"
#include "compare/ImagePaper.h"
#include "raster/QMultiImage.h"

#include <QFuture>
#include <QVector>

#include <functional>

// The grey copy of one picture of the overlay, and the work of giving the shown picture its grey pixels
// back before each comparison marks it again. The grey pixels are written straight from the source picture
// into the shown one, in row bands over the cores, and in place when the shown picture is the last grey copy
// (no new memory to fault in for tens of millions of pixels). No second full-size copy is kept: making grey
// pixels from the source costs no more than copying them. For a picture of moderate size a spare shown
// picture is made grey in the background while the other one is on screen; the two change places at the
// next comparison, so a move of picture 2 does not wait for the copy.
class HARLLIB_EXPORT ImageGreyCopy
{
public:
    // Pictures up to this many pixels get a spare by default (80 MB more at 32 bits a pixel).
    static constexpr qint64 DefaultSparePixelLimit = 20'000'000;
    // Asked between row bands: true stops the work (the picture is then left partly grey).
    using StopFunction = std::function<bool()>;
    // Told after each row band: bands done, bands in all.
    using ProgressFunction = std::function<void(int, int)>;

    ImageGreyCopy() = default;
    ~ImageGreyCopy();
    ImageGreyCopy(const ImageGreyCopy&) = delete;
    ImageGreyCopy& operator=(const ImageGreyCopy&) = delete;

    // shown becomes the grey copy of source, ready for the comparer to mark. Nothing is written when shown is
    // still the grey copy the last restore gave and the comparison since has not written it. False when
    // stopped before the end.
    bool restore(QMultiImage& shown, const QMultiImage& source, const StopFunction& stop = {},
                 const ProgressFunction& progress = {});
    // After a comparison: the spare (the shown picture before it) made grey in the background, when the
    // picture is small enough to keep one. With marked false the comparison did not write the shown picture:
    // it stays the grey copy for the next restore, and the spare waits.
    void restoreSpare(bool marked = true);
    // Forgets the paper, the spare and what the shown picture was, for a new source picture.
    void reset();
    // The paper of the grey copy, found once, at the first restore of a source.
    ImagePaper paper() const { return m_paper; }
    void setSparePixelLimit(qint64 pixels) { m_sparePixelLimit = pixels; }
    bool hasSpare() const { return m_spareReady; }

    // The grey copy of a picture, of every kind of tile (grey and one-bit scans too), as opaque 32-bit tiles
    // (drawing them copies pixels instead of blending each one). Made in row bands over the cores.
    static QMultiImage greyOf(const QMultiImage& source);
    // Whether `shown` has the tiles of source's grey copy: same places and sizes, opaque 32-bit pixels.
    static bool isGreyLayoutOf(const QMultiImage& shown, const QMultiImage& source);
    // The grey pixels of `source` into `to`. Tiles of `to` that are of source's grey layout and not shared
    // are written in place; the others get new pixels (a shared one is never copied only to be overwritten).
    static bool greyInto(QMultiImage& to, const QMultiImage& source, bool parallel,
                         const StopFunction& stop = {}, const ProgressFunction& progress = {});

private:
    void waitForSpare();

    QMultiImage m_source;
    ImagePaper m_paper;
    bool m_paperFound = false;
    QMultiImage m_spare;
    bool m_spareReady = false;
    // The tile buffers of the shown picture the last restore gave, while it is known to be unmarked.
    QVector<const uchar*> m_cleanBits;
    bool m_clean = false;
    qint64 m_sparePixelLimit = DefaultSparePixelLimit;
    QFuture<void> m_spareWork;
};
