// Shows a PDF in the continuous layout with a text selection and two annotation rectangles, prints page 2
// with the same rectangles to a PDF file, and writes the screenshot of the viewer beside the printout
// rendered back: pdfviewer_demo <file.pdf> <out.png> [printout.pdf]
#include "KVXDiagramRectItem.h"
#include "KVXPdfViewer.h"
#include "VNLPdfCore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTextStream>
#include <algorithm>

namespace {

const char* const kTitles[2] = {"A1", "B2"};

// Prints page pageNo with rectangles (page points) and returns the printout rendered at 72 dpi.
QImage printPage(KVXPdfViewer& viewer, const QString& pdf, int pageNo, const QList<QRectF>& marks,
                 const QString& out)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out);
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
    viewer.preparePrint(&printer);
    viewer.preparePrintPdf(pdf);
    if (!viewer.preparePage(pageNo, true))
        return QImage();
    for (int i = 0; i < marks.size(); ++i) {
        auto* rect = static_cast<KVXDiagramRectItem*>(viewer.newItem(KVXDiagramRect));
        rect->setActualCoords(marks[i]);
        rect->setTitleText(QString::fromLatin1(kTitles[i % 2]));
        viewer.appendItem(rect);
    }
    QPainter painter(&printer);
    viewer.printPages(&painter);
    painter.end();
    viewer.clearPrintDoc();
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    const VNLPdfDocument printed = VNLPdfDocument::openMemory(out, file.readAll());
    VNLPdfPage page = printed.page(0);
    const QImage image = page.renderToImage(1.0);
    VNLPdfCore::getInstance()->fPDFClosePage(page.handle());
    page.clear();
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc < 3) {
        err << "usage: pdfviewer_demo <file.pdf> <out.png>\n";
        return 2;
    }
    KVXPdfViewer viewer;
    viewer.resize(900, 1000);
    viewer.show();
    const int opened = viewer.open(QString::fromLocal8Bit(argv[1]));
    if (opened != 0) {
        err << "cannot open " << argv[1] << ": engine code " << opened << "\n";
        return 1;
    }
    viewer.renderAllPage(0);
    QElapsedTimer timer;
    timer.start();
    while (viewer.isRendering() && timer.elapsed() < 30000)
        app.processEvents(QEventLoop::AllEvents, 20);
    viewer.goToPage(2);
    const double top = viewer.pageTops().value(1, 861) - 9;
    viewer.selectArea(QRect(0, 0, 10, 10), QPointF(40, top + 115), QPointF(170, top + 128));
    const QPointF marks[2][2] = {{{60, top + 140}, {300, top + 170}}, {{250, top + 200}, {520, top + 330}}};
    QList<QRectF> pageMarks;
    const double pageTop = viewer.pageTops().value(1, 861);
    for (int i = 0; i < 2; ++i) {
        auto* rect = static_cast<KVXDiagramRectItem*>(viewer.newItem(KVXDiagramRect));
        rect->setActualCoords(QRectF(marks[i][0], marks[i][1]));
        rect->setTitleText(QString::fromLatin1(kTitles[i]));
        viewer.appendItem(rect);
        pageMarks.append(QRectF(marks[i][0], marks[i][1]).translated(0, -pageTop));
    }
    app.processEvents();
    err << "selected: " << viewer.selectedText().replace('\n', " / ") << "\n";
    QImage shot = viewer.grab().toImage();
    const QString printout =
        argc > 3 ? QString::fromLocal8Bit(argv[3]) : QDir::temp().filePath("printout.pdf");
    const QImage printed = printPage(viewer, QString::fromLocal8Bit(argv[1]), 2, pageMarks, printout);
    if (printed.isNull()) {
        err << "cannot print page 2 to " << printout << "\n";
        return 1;
    }
    QImage both(shot.width() + 20 + printed.width(), std::max(shot.height(), printed.height()),
                QImage::Format_RGB32);
    both.fill(Qt::darkGray);
    QPainter painter(&both);
    painter.drawImage(0, 0, shot);
    painter.drawImage(shot.width() + 20, 0, printed);
    painter.end();
    if (!both.save(QString::fromLocal8Bit(argv[2]))) {
        err << "cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
