#pragma once

#include "KVXPdfViewerExport.h"

#include <QImage>

#include <memory>

// Buffers of page images, taken back when their image is gone and handed out again for the next page.
// Fresh memory costs a page fault (and the kernel's zeroing) on each first touch, which on some machines
// takes longer than drawing the page itself; a viewer that keeps only some pages draws into the buffers of
// the ones it let go. Thread-safe; an image may outlive its pool (its buffer is then freed).
class KVXPDFVIEWER_EXPORT VNLPdfImagePool
{
public:
    // At most idleLimit bytes wait for reuse; buffers returned beyond that are freed.
    explicit VNLPdfImagePool(qint64 idleLimit);
    ~VNLPdfImagePool();
    VNLPdfImagePool(const VNLPdfImagePool&) = delete;
    VNLPdfImagePool& operator=(const VNLPdfImagePool&) = delete;

    // A width by height ARGB32 image over a pooled or fresh buffer (its pixels undefined), or a null image.
    QImage take(int width, int height);
    // Frees the buffers that wait for reuse.
    void trim();
    qint64 idleBytes() const;

    struct State;

private:
    std::shared_ptr<State> d;
};
