// Shows a PDF in the continuous layout with a text selection and two annotation rectangles, prints page 2
// with the same rectangles to a PDF file, and writes the screenshot of the viewer beside the printout
// rendered back: pdfviewer_demo <file.pdf> <out.png> [printout.pdf]
// With --show it stays on screen for a person (or an end-to-end road) to use, the marks on the page asked
// for (2 by default), a line above the viewer (and on standard output) telling the page and the zoom (Ctrl
// and the wheel zoom):
// pdfviewer_demo --show <file.pdf> [page]
#include "KVXDiagramRectItem.h"
#include "KVXPdfViewer.h"
#include "VNLPdfCore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTextStream>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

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

// Opens the file in the continuous layout and waits for every page; false with the reason told.
bool showAllPages(QApplication& app, KVXPdfViewer& viewer, const QString& file, QTextStream& err)
{
    const int opened = viewer.open(file);
    if (opened != 0) {
        err << "cannot open " << file << ": engine code " << opened << "\n";
        return false;
    }
    viewer.renderAllPage(0);
    QElapsedTimer timer;
    timer.start();
    while (viewer.isRendering() && timer.elapsed() < 30000)
        app.processEvents(QEventLoop::AllEvents, 20);
    return true;
}

// Goes to page pageNo and marks it: a text selection and two annotation rectangles. Returns the
// rectangles in page points.
QList<QRectF> markPage(KVXPdfViewer& viewer, int pageNo)
{
    viewer.goToPage(pageNo);
    const double pageTop = viewer.pageTops().value(pageNo - 1, 9 + 852 * (pageNo - 1));
    const double top = pageTop - 9;
    viewer.selectArea(QRect(0, 0, 10, 10), QPointF(40, top + 115), QPointF(170, top + 128));
    const QPointF marks[2][2] = {{{60, top + 140}, {300, top + 170}}, {{250, top + 200}, {520, top + 330}}};
    QList<QRectF> pageMarks;
    for (int i = 0; i < 2; ++i) {
        auto* rect = static_cast<KVXDiagramRectItem*>(viewer.newItem(KVXDiagramRect));
        rect->setActualCoords(QRectF(marks[i][0], marks[i][1]));
        rect->setTitleText(QString::fromLatin1(kTitles[i]));
        viewer.appendItem(rect);
        pageMarks.append(QRectF(marks[i][0], marks[i][1]).translated(0, -pageTop));
    }
    return pageMarks;
}

// The viewer in a window under a line that tells the page in view and the zoom.
int show(QApplication& app, const QString& file, int pageNo, QTextStream& err)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("pdfviewer_demo"));
    auto* status = new QLabel(&window);
    status->setStyleSheet(QStringLiteral("font-size: 16px; padding: 4px;"));
    auto* viewer = new KVXPdfViewer;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(status);
    column->addWidget(viewer, 1);
    window.resize(900, 1000);
    window.show();
    if (!showAllPages(app, *viewer, file, err))
        return 1;
    // On screen and on standard output, where a road reads it.
    const auto tell = [viewer, status] {
        const QString text = QStringLiteral("Page %1 of %2, zoom %3 %")
                                 .arg(viewer->currentPage())
                                 .arg(viewer->pageCount())
                                 .arg(viewer->zoomFactor());
        if (text == status->text())
            return;
        status->setText(text);
        QTextStream(stdout) << text << Qt::endl;
    };
    QObject::connect(viewer->verticalScrollBar(), &QScrollBar::valueChanged, viewer, tell);
    QObject::connect(viewer, &VNLPdfViewer::afterZoomSignal, viewer, tell);
    markPage(*viewer, pageNo);
    tell();
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc >= 3 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--show"))
        return show(app, QString::fromLocal8Bit(argv[2]), argc > 3 ? std::max(1, atoi(argv[3])) : 2, err);
    if (argc < 3) {
        err << "usage: pdfviewer_demo <file.pdf> <out.png> [printout.pdf]\n"
               "       pdfviewer_demo --show <file.pdf> [page]\n";
        return 2;
    }
    KVXPdfViewer viewer;
    viewer.resize(900, 1000);
    viewer.show();
    if (!showAllPages(app, viewer, QString::fromLocal8Bit(argv[1]), err))
        return 1;
    const QList<QRectF> pageMarks = markPage(viewer, 2);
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
