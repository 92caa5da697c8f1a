/*
 * Renders pages off the GUI thread: run() opens a document from the bytes, then takes one page
 * index at a time, draws and rotates the page and emits the image. The order of pages is shared
 * with renderFirst() under m_orderMutex, and m_free holds run() back until the viewer has placed
 * earlier pages.
 */
#include "VNLPdfThread.h"

#include "VNLPdfCore.h"
#include "VNLPdfDocument.h"
#include "VNLPdfImagePool.h"

#include <QMutexLocker>
#include <QTransform>

#include <utility>

VNLPdfThread::VNLPdfThread(VNLPdfViewer* viewer, const QByteArray& bytes, const QString& password,
                           const QVector<int>& order, double scale, double rotation, int generation,
                           std::shared_ptr<VNLPdfImagePool> pool)
    : QThread(nullptr), m_viewer(viewer), m_bytes(bytes), m_password(password), m_order(order),
      m_scale(scale), m_rotation(rotation), m_generation(generation), m_pool(std::move(pool))
{
}

void VNLPdfThread::renderFirst(const QVector<int>& pages)
{
    QMutexLocker lock(&m_orderMutex);
    // With 5, 6, 7, 8 left, asking for 7 and 2 gives 7, 2, 5, 6, 8.
    QVector<int> order = pages;
    for (int index : qAsConst(m_order))
        if (!pages.contains(index))
            order.append(index);
    m_order = std::move(order);
}

int VNLPdfThread::takeNext()
{
    QMutexLocker lock(&m_orderMutex);
    return m_order.isEmpty() ? -1 : m_order.takeFirst();
}

void VNLPdfThread::run()
{
    VNLPdfDocument document = VNLPdfDocument::openMemory(QString(), m_bytes, m_password);
    const int count = document.pageCount();
    VNLPdfCore* core = VNLPdfCore::getInstance();
    while (!isInterruptionRequested()) {
        // Waits in steps of 20 ms so that an interruption is noticed; the break leaves only this
        // inner loop, hence the second check below.
        while (!m_free.tryAcquire(1, 20))
            if (isInterruptionRequested())
                break;
        const int a = takeNext();
        if (isInterruptionRequested() || a < 0)
            break;
        // No image leaves for this index, so no pagePlaced() will give the slot back.
        if (a >= count) {
            m_free.release();
            continue;
        }
        VNLPdfPage page = document.page(a);
        QImage image = page.renderToImage(m_scale, m_pool.get());
        const QSizeF size = page.size();
        core->fPDFClosePage(page.handle());
        page.clear();
        if (!image.isNull() && m_rotation != 0)
            image = image.transformed(QTransform().rotate(m_rotation), Qt::SmoothTransformation);
        // Pages are drawn over opaque white: as RGB32 the GUI thread takes the buffer over as the pixmap's
        // own, without a conversion or a copy that would keep it busy.
        image.reinterpretAsFormat(QImage::Format_RGB32);
        emit pageRendered(m_generation, a, image, size);
    }
    if (!isInterruptionRequested())
        emit allRendered(m_generation, count);
    document.clear();
}
