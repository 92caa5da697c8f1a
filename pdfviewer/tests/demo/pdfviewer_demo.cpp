// Shows a PDF in the continuous layout with a text selection and two annotation rectangles, and writes
// a screenshot of the viewer: pdfviewer_demo <file.pdf> <out.png>
#include "KVXDiagramRectItem.h"
#include "KVXPdfViewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTextStream>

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
    const char* titles[2] = {"A1", "B2"};
    for (int i = 0; i < 2; ++i) {
        auto* rect = static_cast<KVXDiagramRectItem*>(viewer.newItem(KVXDiagramRect));
        rect->setActualCoords(QRectF(marks[i][0], marks[i][1]));
        rect->setTitleText(QString::fromLatin1(titles[i]));
        viewer.appendItem(rect);
    }
    app.processEvents();
    err << "selected: " << viewer.selectedText().replace('\n', " / ") << "\n";
    if (!viewer.grab().save(QString::fromLocal8Bit(argv[2]))) {
        err << "cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
