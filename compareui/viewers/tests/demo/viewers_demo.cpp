// Shows each viewer on a real picture or PDF and writes what the screen shows as PNGs:
//   viewers_demo DATA_DIR OUT_DIR
#include "scene/ISceneCamera.h"
#include "viewers/PDFScrollArea.h"
#include "viewers/PDFViewer.h"
#include "viewers/QImageViewer.h"
#include "viewers/QMultiImageViewer.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>

#include <cstdio>

namespace {

bool shoot(QWidget* w, const QString& file)
{
    QApplication::processEvents();
    QTest::qWait(200);
    const QPixmap shot = w->screen()->grabWindow(w->winId());
    const bool ok = shot.save(file);
    std::printf("%s %s (%dx%d)\n", ok ? "wrote" : "FAILED", qPrintable(file), shot.width(), shot.height());
    return ok;
}

void wheelAt(QWidget* w, const QPointF& pos, int delta, Qt::KeyboardModifiers mods)
{
    QWheelEvent event(pos, w->mapToGlobal(pos.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: viewers_demo DATA_DIR OUT_DIR\n");
        return 2;
    }
    const QDir data(QString::fromLocal8Bit(argv[1]));
    const QDir out(QString::fromLocal8Bit(argv[2]));
    bool ok = true;

    // A raster picture, fitted, then turned by two Shift+wheel notches.
    QImageViewer image;
    image.resize(640, 480);
    image.show();
    ok &= QTest::qWaitForWindowExposed(&image);
    ok &= image.open(data.filePath("images/netdxf_image.jpg"));
    image.zoom();
    ok &= shoot(&image, out.filePath("imageviewer_fit.png"));
    wheelAt(&image, QPointF(320, 240), 240, Qt::ShiftModifier);
    ok &= shoot(&image, out.filePath("imageviewer_turned30.png"));

    // A PDF page in its scroll area: page 1 fitted, then two Ctrl+wheel notches about the middle.
    auto* pdf = new PDFViewer;
    PDFScrollArea area(pdf);
    area.resize(800, 600);
    area.show();
    ok &= QTest::qWaitForWindowExposed(&area);
    ok &= pdf->open(data.filePath("pdf/qcad_flange.pdf"), QString());
    pdf->showPage(1);
    pdf->fitHeight();
    ok &= shoot(&area, out.filePath("pdfviewer_fit.png"));
    wheelAt(pdf, QPointF(400, 300), 120, Qt::ControlModifier);
    wheelAt(pdf, QPointF(400, 300), 120, Qt::ControlModifier);
    ok &= shoot(&area, out.filePath("pdfviewer_zoomed.png"));

    // The three-page document, page 2 scrolled to its bottom.
    auto* pages = new PDFViewer;
    PDFScrollArea pagesArea(pages);
    pagesArea.resize(600, 500);
    pagesArea.show();
    ok &= QTest::qWaitForWindowExposed(&pagesArea);
    ok &= pages->open(data.filePath("pdf/qcad_drawcsv_doc_3pages.pdf"), QString());
    pages->showPage(2);
    pagesArea.scroll(0, 1 << 20);
    ok &= shoot(&pagesArea, out.filePath("pdfviewer_page2_bottom.png"));

    // The flange picture cut into 512-pixel tiles, fitted, with a selection box and the view's name.
    QMultiImageViewer multi;
    multi.resize(800, 600);
    multi.show();
    ok &= QTest::qWaitForWindowExposed(&multi);
    const QImage flange(data.filePath("images/qcad_flange_png_small.a.png"));
    ok &= !flange.isNull();
    multi.setImage(QMultiImage::fromImage(flange, QSize(512, 512)));
    multi.setViewerName("[Old Drawing]");
    multi.zoomAll();
    multi.syncTempEdo(HarlDiffer::Box2d(400, -600, 700, -300), HarlDiffer::Point2d(), 0);
    ok &= shoot(&multi, out.filePath("multiimage_fit.png"));
    // The same picture turned by 30 degrees and half size.
    multi.setImage(QMultiImage::fromImage(flange, QSize(512, 512)).transformed(30, 0.5));
    multi.zoomAll();
    ok &= shoot(&multi, out.filePath("multiimage_turned.png"));
    return ok ? 0 : 1;
}
