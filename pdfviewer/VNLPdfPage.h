#pragma once

#include "KVXPdfViewerExport.h"
#include "VNLPdfLink.h"
#include "VNLPdfText.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <memory>

// One loaded page: its engine handle, the flip from page space (origin bottom left) to the top-left
// space every returned rectangle uses, and a cache of its words. Copies share one block; the owner
// closes the engine page (VNLPdfCore::fPDFClosePage) and then calls clear().
class VNLPdfImagePool;

class KVXPDFVIEWER_EXPORT VNLPdfPage
{
public:
    VNLPdfPage();

    bool isEmpty() const;
    // Drops this copy's share of the block; the engine page stays open until the owner closes it.
    void clear();
    int number() const;
    void* handle() const;
    QTransform matrix() const;

    QRectF rect() const;
    QSizeF size() const;

    // The whole page at scale (annotations drawn).
    QImage renderToImage(double scale) const;
    // The same, drawn into a buffer of the pool (a fresh one without a pool).
    QImage renderToImage(double scale, VNLPdfImagePool* pool) const;
    // The whole page into a width by height image.
    QImage renderToImage(double width, double height, int flags) const;
    // The window of a fullWidth by fullHeight rendering of the page, drawn into the destination rectangle
    // of a destWidth by destHeight image.
    QImage renderToImage(int destX, int destY, int destWidth, int destHeight, int windowLeft, int windowTop,
                         int windowWidth, int windowHeight, int fullWidth, int fullHeight, int flags) const;

    QList<VNLPdfLink> links() const;
    // The words meeting area, or every word when area is empty; read once, then from the cache.
    QList<VNLPdfText> texts(const QRectF& area = QRectF()) const;

private:
    // Draws the window into image (white first) and returns it; a null image when the engine cannot.
    QImage drawInto(QImage image, int destX, int destY, int destWidth, int destHeight, int windowLeft,
                    int windowTop, int windowWidth, int windowHeight, int fullWidth, int fullHeight,
                    int flags) const;
    friend class VNLPdfDocument;
    static VNLPdfPage loaded(int number, void* handle, const QTransform& flip);
    struct Private;
    std::shared_ptr<Private> d;
};
