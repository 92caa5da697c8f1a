// Printing: a page of the print document is composed in the print scene at a resolution taken from the
// paper width, the owner may add annotations over it, and the scene is painted onto the printer.
#include "VNLPdfViewer.h"

#include "KVXPdfScence.h"

#include <QGraphicsPixmapItem>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

VNLPdfViewer::PrintGeometry VNLPdfViewer::printGeometry(const QSizeF& pageSize, const QSizeF& paperSize)
{
    PrintGeometry g;
    const double w = pageSize.width(), h = pageSize.height();
    if (!(w > 0 && h > 0 && paperSize.width() > 0 && paperSize.height() > 0))
        return g;
    const bool landscape = w > h;
    const double shorter = landscape ? h : w;
    const double paperSide = landscape ? paperSize.height() : paperSize.width();
    g.length = paperSize.width() / 72 * 200 + 0.5;
    // At high printer resolutions the page would take gigabytes: lower the resolution to the budget.
    const double area = g.length * (landscape ? w / h : h / w) * g.length;
    if (area > double(PrintPixelBudget))
        g.length *= std::sqrt(double(PrintPixelBudget) / area) * (1 - 1e-9);
    g.pageScale = g.length / shorter;
    g.paperScale = g.length / paperSide;
    g.imageSize = landscape ? QSizeF(w * g.length / h, g.length) : QSizeF(g.length, h * g.length / w);
    return g;
}

void VNLPdfViewer::preparePrint(const QPrinter* printer)
{
    m_printer = printer;
}

void VNLPdfViewer::preparePrintPdf(const QString& fileName, const QString& password)
{
    clearPrintDoc();
    openDocument(fileName, password, m_printDocument);
}

void VNLPdfViewer::clearPrintDoc()
{
    closeDocument(m_printDocument);
}

bool VNLPdfViewer::preparePage(int pageNo, bool render)
{
    m_printScene->clear();
    m_printScene->m_pageScale = 1.0;
    m_printScene->m_paperScale = 1.0;
    m_printMode = true;
    m_printComposed = false;
    if (!m_printer || m_printDocument.isEmpty() || pageNo < 1 || pageNo > m_printDocument.pageCount())
        return false;
    VNLPdfPage page = m_printDocument.page(pageNo - 1);
    if (page.isEmpty())
        return false;
    const PrintGeometry g = printGeometry(page.size(), m_printer->paperRect(QPrinter::DevicePixel).size());
    QImage image;
    if (g.length <= 0) {
        // a page or paper without area: nothing to compose
    } else if (render) {
        image = page.renderToImage(g.imageSize.width(), g.imageSize.height(), 1);
    } else {
        // Only the annotations are printed, at the places they have over the rendered page.
        image = QImage(int(g.imageSize.width()), int(g.imageSize.height()), QImage::Format_ARGB32);
        image.fill(0xFFFFFFFF);
    }
    closePage(page);
    image = rotatedImage(image);
    if (image.isNull())
        return false;
    const QRectF rect(0, 0, image.width(), image.height());
    m_printScene->addPixmap(QPixmap::fromImage(std::move(image)));
    m_printScene->m_pageScale = g.pageScale;
    m_printScene->m_paperScale = g.paperScale;
    m_printScene->setSceneRect(rect);
    m_printComposed = true;
    return true;
}

// The scene rendered 1:1 into an image of its size, turned upright when it is wider than tall, and drawn
// over the whole page but for its last row. The image is made in bands of PrintBandRows rows so that no
// copy of the whole page is held at once.
void VNLPdfViewer::paintBands(QPainter* painter, QGraphicsScene* scene)
{
    const QRectF source = scene->sceneRect();
    const int w = qRound(source.width()), h = qRound(source.height());
    if (w <= 0 || h <= 0)
        return;
    const bool turn = h < w;
    const QRect page(0, 0, turn ? h : w, turn ? w : h);
    painter->setWindow(page);
    for (int top = 0; top < h; top += PrintBandRows) {
        const int rows = std::min(PrintBandRows, h - top);
        QImage band(w, rows, QImage::Format_RGB32);
        band.fill(Qt::white);
        QPainter bandPainter(&band);
        bandPainter.translate(0, -top);
        scene->render(&bandPainter, QRectF(0, 0, w, h), source, Qt::KeepAspectRatio);
        bandPainter.end();
        QPoint at(0, top);
        if (turn) {
            band = band.transformed(QTransform().rotate(90), Qt::FastTransformation);
            at = QPoint(h - top - rows, 0);
        }
        const int drawn = std::min(band.height(), page.height() - 1 - at.y());
        if (drawn > 0)
            painter->drawImage(at, band, QRect(0, 0, band.width(), drawn));
    }
}

void VNLPdfViewer::printPages(QPainter* painter)
{
    const bool composed = !m_printMode || m_printComposed;
    if (painter && composed)
        paintBands(painter, m_printMode ? m_printScene : m_scene);
    m_printScene->clear();
    m_printScene->m_paperScale = 1.0;
    m_printMode = false;
    m_printComposed = false;
}
