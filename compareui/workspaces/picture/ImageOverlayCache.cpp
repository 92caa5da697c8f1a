/*
 * Composes an overlay's pictures into one image of device pixels and paints that image until
 * something it depends on changes. A draw builds a key from the content, transform, pixel ratio
 * and size, composes anew when the key differs from the kept one, and then paints what is kept.
 * Composing splits the rows into bands that pool threads fill at once, each through its own
 * painter on the shared memory.
 */
#include "workspaces/picture/ImageOverlayCache.h"

#include <QPaintDevice>
#include <QPainter>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <cmath>

namespace {

// One band of the window's picture: its rows seen as a picture of their own over the same memory.
struct Band
{
    uchar* rows;
    int first;
    int count;
};

} // namespace

// Rounding the rows per band up leaves the remainder to the last band. With height 200, 8 threads
// and at least 64 rows, count is min(8, 3) = 3 and rows is 67, giving (0, 67), (67, 67), (134,
// 66). A height of 10 gives a count of 0, raised to 1: one band of 10 rows.
QVector<QPair<int, int>> ImageOverlayCache::bands(int height, int maxBands, int minRows)
{
    QVector<QPair<int, int>> result;
    if (height <= 0)
        return result;
    const int count = qBound(1, qMin(maxBands, height / qMax(1, minRows)), height);
    const int rows = (height + count - 1) / count;
    for (int first = 0; first < height; first += rows)
        result.append({first, qMin(rows, height - first)});
    return result;
}

void ImageOverlayCache::draw(QPainter* painter, const QSize& windowSize, const QVector<qint64>& content,
                             const DrawFunction& drawPictures)
{
    m_composed = false;
    if (!painter || windowSize.isEmpty())
        return;
    const Key key = keyOf(painter, windowSize, content);
    if (!m_valid || !(key == m_key)) {
        compose(key, int(painter->renderHints()), drawPictures);
        m_composed = true;
    }
    drawKept(painter);
}

ImageOverlayCache::Key ImageOverlayCache::keyOf(QPainter* painter, const QSize& windowSize,
                                                const QVector<qint64>& content)
{
    Key key;
    key.content = content;
    key.transform = painter->combinedTransform();
    key.ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // Rounded up so that a partly covered last column or row has pixels: 801 units at ratio 1.25
    // make 1001.25, so 1002 pixels.
    key.size = QSize(int(std::ceil(windowSize.width() * key.ratio)),
                     int(std::ceil(windowSize.height() * key.ratio)));
    return key;
}

bool ImageOverlayCache::holds(QPainter* painter, const QSize& windowSize,
                              const QVector<qint64>& content) const
{
    return painter && m_valid && !windowSize.isEmpty() && keyOf(painter, windowSize, content) == m_key;
}

void ImageOverlayCache::drawKept(QPainter* painter)
{
    if (!painter || !m_valid)
        return;
    painter->save();
    // The picture holds device pixels from the window's corner: drawn 1:1, without any scaling.
    painter->resetTransform();
    painter->drawImage(QPointF(0, 0), m_picture);
    painter->restore();
}

void ImageOverlayCache::clear()
{
    m_picture = QImage();
    m_key = Key();
    m_valid = false;
}

void ImageOverlayCache::compose(const Key& key, int renderHints, const DrawFunction& drawPictures)
{
    if (m_picture.size() != key.size)
        m_picture = QImage(key.size, QImage::Format_ARGB32_Premultiplied);
    m_picture.setDevicePixelRatio(1.0);
    // Detached here, on this thread, before the bands write into it.
    uchar* bits = m_picture.bits();
    const int bytesPerLine = m_picture.bytesPerLine();
    QVector<Band> work;
    for (const auto& band : bands(key.size.height(), QThreadPool::globalInstance()->maxThreadCount(), 64))
        work.append({bits + qptrdiff(band.first) * bytesPerLine, band.first, band.second});
    // The painter's combined transform already ends in device pixels; each band shifts its rows to its top.
    const QTransform& toDevice = key.transform;
    const int width = key.size.width();
    // Returns only when the last band is done, so the references captured here stay valid and the
    // key is set on a whole picture.
    QtConcurrent::blockingMap(work, [&](const Band& band) {
        QImage part(band.rows, width, band.count, bytesPerLine, QImage::Format_ARGB32_Premultiplied);
        // The memory may still hold the previous composition, over which the pictures would
        // otherwise blend.
        part.fill(Qt::transparent);
        QPainter painter(&part);
        painter.setRenderHints(QPainter::RenderHints(renderHints));
        painter.setTransform(toDevice * QTransform::fromTranslate(0, -band.first));
        drawPictures(&painter);
    });
    // With the ratio set, the painter lays the image down pixel for pixel on a scaled screen.
    m_picture.setDevicePixelRatio(key.ratio);
    m_key = key;
    m_valid = true;
}
