// viewpartsshot: opens a revision pair in two drawing file views, aligns and compares it, shows the
// overlay view, the parameter and property panels and the status bar with the comparison legend, and
// writes the window as a PNG. Exit code 0 only when both views opened and the picture holds pixels in a
// compare-state colour.
#include "ContravaRibbonStatusBar.h"
#include "compare/GDWGComparer.h"
#include "model/ICadEdo.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadModel.h"
#include "results/GDifferItems.h"
#include "viewers/DWGViewer.h"
#include "workspaces/drawing/CalcParamsThread.h"
#include "workspaces/drawing/HDCombineViewWidget.h"
#include "workspaces/drawing/HDCompareParameterWidget.h"
#include "workspaces/drawing/HDFileViewWidget.h"
#include "workspaces/drawing/HDPropertyWidget.h"

#include "../StatePixels.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace {

// The first changed entity of a model, to show in the property panel.
ICadEdo* firstChanged(ICadModel* model)
{
    std::unique_ptr<ICadEdoIterator> it(model->createIterator());
    while (it->moveNext()) {
        if (it->current()->getState() == EdoChanged)
            return it->current();
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: viewpartsshot drawing.a.dxf drawing.b.dxf out.png\n");
        return 2;
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("Contrava"));
    auto* view1 = new HDFileViewWidget(&window, true);
    auto* view2 = new HDFileViewWidget(&window, true);
    auto* overlay = new HDCombineViewWidget(&window);
    auto* parameters = new HDCompareParameterWidget(&window);
    auto* properties = new HDPropertyWidget(&window);
    auto* statusBar = new ContravaRibbonStatusBar();
    statusBar->setParent(&window);
    // The product's ribbon style gives the status bar its dark ground under the white legend.
    statusBar->setStyleSheet(
        QStringLiteral("QStatusBar { background-color: #2B3A4A; } QLabel { color: white; }"));

    auto* views = new QHBoxLayout;
    views->addWidget(view1);
    views->addWidget(view2);
    auto* panels = new QVBoxLayout;
    panels->addWidget(parameters, 0);
    panels->addWidget(properties, 1);
    auto* lower = new QHBoxLayout;
    lower->addWidget(overlay, 1);
    lower->addLayout(panels, 0);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(views, 1);
    column->addLayout(lower, 1);
    column->addWidget(statusBar, 0);
    statusBar->initCustomBar();
    window.resize(1280, 960);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::fprintf(stderr, "viewpartsshot: the window was not exposed\n");

    view1->open(QString::fromLocal8Bit(argv[1]), true, QStringLiteral("Model"));
    view2->open(QString::fromLocal8Bit(argv[2]), true, QStringLiteral("Model"));
    if (!view1->hasOpend() || !view2->hasOpend()) {
        std::fprintf(stderr, "viewpartsshot: cannot open the drawings\n");
        return 1;
    }
    ICadModel* model1 = view1->model();
    ICadModel* model2 = view2->model();
    parameters->updateOptions(CalcParamsThread::calcParams(model1, model2));
    GDWGCompareOptions& options = parameters->getOptions();
    const HarlDiffer::Point2d offset = options.getOffset();
    const double scale = options.getScale();
    GDifferItems items(offset.x, offset.y, scale);
    const HarlDiffer::Box2d whole;
    GDWGComparer comparer(model1, model2, &items, &options, &whole);
    QList<ICadEdo*> taken1, taken2;
    comparer.compare(taken1, taken2);

    view1->setDifferItems(&items);
    view2->setDifferItems(&items);
    view1->redraw();
    view2->redraw();
    // The overlay draws drawing 2 back onto drawing 1.
    model2->setOffsetScale(HarlDiffer::Point2d(-offset.x / scale, -offset.y / scale), 1.0 / scale);
    overlay->setModel(model1, model2);
    overlay->viewer()->zoomAll();
    overlay->redraw();
    properties->setCurrent(firstChanged(model1));
    statusBar->updateStatusText(ContravaRibbonStatusBar::TextField,
                                QStringLiteral("    X:%1, Y:%2").arg(125.5).arg(-40.25));
    QTest::qWait(200);

    const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (!image.save(QString::fromLocal8Bit(argv[3]))) {
        std::fprintf(stderr, "viewpartsshot: cannot write %s\n", argv[3]);
        return 1;
    }
    // The views alone: the status bar's legend squares carry the same colours.
    int coloured = 0;
    for (QWidget* shown :
         {static_cast<QWidget*>(view1), static_cast<QWidget*>(view2), static_cast<QWidget*>(overlay)})
        coloured += countStateColours(shown->grab().toImage().convertToFormat(QImage::Format_RGB32));
    std::printf("viewpartsshot: %d compare-state pixels\n", coloured);
    return coloured > 0 ? 0 : 3;
}
