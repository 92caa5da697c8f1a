#pragma once

#include "HarlLibExport.h"

#include <QObject>

class QMultiImage;
class IDWGCompareOptions;

// Compares two tiled raster images pixel by pixel and paints the result into their tiles: ink only in
// image 2 becomes red, ink only in image 1 green. What is ink each image's own paper decides (ImagePaper).
// Image 2 is shifted against image 1 by the options' offset; the options' selection rectangle (left, top,
// width, height, y up) limits the marking.
class HARLLIB_EXPORT ImageComparer : public QObject
{
    Q_OBJECT
public:
    explicit ImageComparer(QObject* parent = nullptr);
    ~ImageComparer() override;

    // flags: bit 0 image 1 shown, bit 1 image 2 shown; 0 compares nothing. Tiles that are not 32-bit are
    // converted to ARGB32 in place first. Blocks until every pair of overlapping tiles is done.
    void compare(QMultiImage& image1, const IDWGCompareOptions& options, QMultiImage& image2, int flags);

    // Whether compare with these options and flags may write an image's pixels. Image 1 takes marks only
    // while image 2 is hidden or a selection is made; otherwise its differences are painted onto image 2. A
    // caller that keeps clean copies need not restore an image that cannot have been written.
    static bool marksImage1(const IDWGCompareOptions& options, int flags);
    static bool marksImage2(int flags);

    // The papers of the two images, for a caller that knows them already: finding them is a pass over every
    // pixel. Without them (or with a grey below 0) compare finds each image's own.
    void setPapers(int grey1, int grey2)
    {
        m_paper1 = grey1;
        m_paper2 = grey2;
    }

    // Workers running the pairs; 0 (the default) means processors + 1.
    void setWorkerCount(int count) { m_workerCount = count; }
    int workerCount() const { return m_workerCount; }

signals:
    // Once per pair of overlapping tiles handled, from the worker threads.
    void progress(int compared, int total);

private:
    int m_workerCount = 0;
    int m_paper1 = -1;
    int m_paper2 = -1;
};
