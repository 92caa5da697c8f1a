#pragma once

#include "HarlLibExport.h"
#include "compare/ImagePaper.h"
#include "raster/QMultiImage.h"

#include <QFuture>
#include <QVector>

// The grey copy of one picture of the overlay, and the work of giving the shown picture its grey pixels
// back before each comparison marks it again. The grey copy is made once per source picture and copied
// into the shown picture in place (no new memory to fault in for tens of millions of pixels). For a picture
// of moderate size a spare shown picture is made grey in the background while the other one is on screen;
// the two change places at the next comparison, so a move of picture 2 does not wait for the copy.
class HARLLIB_EXPORT ImageGreyCopy
{
public:
    // Pictures up to this many pixels get a spare by default (80 MB more at 32 bits a pixel).
    static constexpr qint64 DefaultSparePixelLimit = 20'000'000;

    ImageGreyCopy() = default;
    ~ImageGreyCopy();
    ImageGreyCopy(const ImageGreyCopy&) = delete;
    ImageGreyCopy& operator=(const ImageGreyCopy&) = delete;

    // shown becomes the grey copy of source, ready for the comparer to mark. Nothing is copied when shown is
    // still the grey copy the last restore gave and the comparison since has not written it.
    void restore(QMultiImage& shown, const QMultiImage& source);
    // After a comparison: the spare (the shown picture before it) made grey in the background, when the
    // picture is small enough to keep one. With marked false the comparison did not write the shown picture:
    // it stays the grey copy for the next restore, and the spare waits.
    void restoreSpare(bool marked = true);
    // Forgets the grey copy and the spare, for a new source picture.
    void reset();
    const QMultiImage& grey() const { return m_grey; }
    // The paper of the grey copy, found once when the copy is made.
    ImagePaper paper() const { return m_paper; }
    void setSparePixelLimit(qint64 pixels) { m_sparePixelLimit = pixels; }
    bool hasSpare() const { return m_spareReady; }

    // The grey copy of a picture, of every kind of tile (grey and one-bit scans too); opaque 32-bit tiles
    // are marked opaque, so drawing them copies pixels instead of blending each one.
    static QMultiImage greyOf(const QMultiImage& source);
    // Whether every tile of `to` can take the pixels of the same tile of `from` in place.
    static bool sameLayout(const QMultiImage& to, const QMultiImage& from);
    // The pixels of `from` into `to` (same layout), in row bands over the cores when parallel.
    static void copyPixels(QMultiImage& to, const QMultiImage& from, bool parallel);

private:
    void waitForSpare();

    QMultiImage m_grey;
    ImagePaper m_paper;
    QMultiImage m_spare;
    bool m_spareReady = false;
    // The tile buffers of the shown picture the last restore gave, while it is known to be unmarked.
    QVector<const uchar*> m_cleanBits;
    bool m_clean = false;
    qint64 m_sparePixelLimit = DefaultSparePixelLimit;
    QFuture<void> m_spareWork;
};
