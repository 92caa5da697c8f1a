#pragma once

#include "HarlLibExport.h"

#include <QObject>

#include <functional>

class QMultiImage;
class IDWGCompareOptions;

// Compares two tiled raster images pixel by pixel and paints the result into their tiles: ink only in
// image 2 becomes red, ink only in image 1 green. What is ink each image's own paper decides (ImagePaper).
// Ink of one image is its own only where the other shows paper there: at that place, and within
// PlaceTolerance pixels around it when one of the two is faint ink (ImagePaper::FaintInk). Two renderers set
// a thin line as dark ink and as a light grey hairline a pixel beside it: that is the same line. Dark ink
// against dark ink a pixel away is a line that moved, and marked.
// Image 2 is shifted against image 1 by the options' offset; the options' selection rectangle (left, top,
// width, height, y up) limits the marking. Where one image has no pixel (the images differ in size, or the
// offset moves image 2 partly or wholly off image 1), the other's ink is ink only in that image.
class HARLLIB_EXPORT ImageComparer : public QObject
{
    Q_OBJECT
public:
    // Bits of the flags of compare.
    enum Flag : int
    {
        ShowImage1 = 1,
        ShowImage2 = 2
    };

    // How far (pixels, across, down and slanting) faint ink may lie from the other image's ink and still be
    // the same line. One pixel: a line that one renderer draws a pixel wide and dark and another as a light
    // grey hairline falls on neighbouring pixels, wherever it lies within them.
    static constexpr int PlaceTolerance = 1;

    explicit ImageComparer(QObject* parent = nullptr);
    ~ImageComparer() override;

    // flags: ShowImage1 | ShowImage2; no image shown compares nothing. Tiles that are not 32-bit are
    // converted to ARGB32 in place first. Blocks until every piece of work is done.
    void compare(QMultiImage& image1, const IDWGCompareOptions& options, QMultiImage& image2, int flags);

    // Whether the last compare wrote pixels of image 1 (image 2). Image 1 mostly takes no marks (its
    // differences are painted onto image 2): a caller that keeps clean copies restores only what was
    // written.
    bool paintedImage1() const { return m_painted1; }
    bool paintedImage2() const { return m_painted2; }

    // The papers of the two images, for a caller that knows them already: finding them is a pass over every
    // pixel. Without them (or with a grey below 0) compare finds each image's own.
    void setPapers(int grey1, int grey2)
    {
        m_paper1 = grey1;
        m_paper2 = grey2;
    }

    // Asked before each piece of work, from the worker threads: true leaves the rest undone (the images are
    // then partly marked), for a caller that drops such a result.
    void setStopFunction(std::function<bool()> stop) { m_stop = std::move(stop); }

    // Workers running the pairs; 0 (the default) means processors + 1.
    void setWorkerCount(int count) { m_workerCount = count; }
    int workerCount() const { return m_workerCount; }

signals:
    // Once per piece of work handled (a pair of overlapping tiles, or the part of a tile that the other
    // image does not cover), from the worker threads.
    void progress(int compared, int total);

private:
    std::function<bool()> m_stop;
    int m_workerCount = 0;
    int m_paper1 = -1;
    int m_paper2 = -1;
    bool m_painted1 = false;
    bool m_painted2 = false;
};
