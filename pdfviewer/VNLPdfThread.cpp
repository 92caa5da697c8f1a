#include "VNLPdfThread.h"

#include "VNLPdfCore.h"
#include "VNLPdfDocument.h"

#include <QTransform>

VNLPdfThread::VNLPdfThread(VNLPdfViewer* viewer, const QByteArray& bytes, const QString& password,
                           int startIndex, double scale, double rotation, int generation)
    : QThread(nullptr), m_viewer(viewer), m_bytes(bytes), m_password(password), m_startIndex(startIndex),
      m_scale(scale), m_rotation(rotation), m_generation(generation)
{
}

void VNLPdfThread::run()
{
    VNLPdfDocument document = VNLPdfDocument::openMemory(QString(), m_bytes, m_password);
    const int count = document.pageCount();
    VNLPdfCore* core = VNLPdfCore::getInstance();
    for (int a = m_startIndex; a < count && !isInterruptionRequested(); ++a) {
        while (!m_free.tryAcquire(1, 20))
            if (isInterruptionRequested())
                break;
        if (isInterruptionRequested())
            break;
        VNLPdfPage page = document.page(a);
        QImage image = page.renderToImage(m_scale);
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
