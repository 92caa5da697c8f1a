// viewshot: imports a revision pair, compares it, shows the side-by-side difference form above the overlay
// view (both with their aerial views) and writes the window as a PNG. Exit code 0 only when the viewers
// (the aerial views' green frames left aside) hold pixels in a compare-state colour.
#include "compare/GDWGCompareOptions.h"
#include "compare/GDWGComparer.h"
#include "io/GDwgFileImporter.h"
#include "model/GCadModel.h"
#include "model/ICadModelListener.h"
#include "results/GDifferItems.h"
#include "scene/GCombineSceneService.h"
#include "scene/GSceneService.h"
#include "viewers/DWGViewer.h"
#include "viewers/GAerialViewForm.h"
#include "viewers/GDiffViewerForm.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace {

// Returns null when the import fails; otherwise the caller owns the model.
std::unique_ptr<GCadModel> importDrawing(const QString& path)
{
    auto model = std::make_unique<GCadModel>();
    GDwgFileImporter importer(path);
    if (!importer.importLayout(QStringLiteral("Model"), model.get()))
        return nullptr;
    // Listeners hear of the load only once the whole layout is in the model.
    model->notifyListeners(ModelLoaded);
    return model;
}

// The window with each viewer's aerial view (a top-level tool window) painted where it stands.
QImage shoot(QWidget* window, const QList<DWGViewer*>& viewers)
{
    QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPainter painter(&image);
    for (DWGViewer* viewer : viewers) {
        GAerialViewForm* aerial = viewer->aerialView();
        // The aerial view's geometry is in screen coordinates. With the window's client area at
        // (100, 100) and the aerial view at (900, 150), it is painted at (800, 50) in the image.
        if (aerial)
            painter.drawPixmap(window->mapFromGlobal(aerial->geometry().topLeft()), aerial->grab());
    }
    return image;
}

// Counts exact matches of the low 24 bits, so alpha plays no part: a pixel 0xFF00FF00 counts for
// 0x00FF00, but one blended with the background does not.
int countColour(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

} // namespace

// Returns 2 when arguments are missing, 1 when a drawing cannot be read or the PNG cannot be
// written, and 3 when the picture was written but holds no compare-state colour.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: viewshot drawing.a.dxf drawing.b.dxf out.png\n");
        return 2;
    }
    auto model1 = importDrawing(QString::fromLocal8Bit(argv[1]));
    auto model2 = importDrawing(QString::fromLocal8Bit(argv[2]));
    if (!model1 || !model2) {
        std::fprintf(stderr, "viewshot: cannot read the drawings\n");
        return 1;
    }
    GDWGCompareOptions options;
    {
        // A first comparer only finds the alignment, so it gets no items and no options. The
        // second one below compares with the offset, scale and tolerance found here.
        GDWGComparer aligner(model1.get(), model2.get(), nullptr, nullptr, nullptr);
        aligner.calcParams();
        options.setOffset(aligner.getOffset());
        options.setScale(aligner.getScale());
        options.setDistTolerance(aligner.getLineTolerance());
    }
    // A point of drawing 1 times the scale plus the offset gives its place in drawing 2. With
    // offset (10, 0) and scale 2, (3, 0) goes to (16, 0); the inverse set below, offset (-5, 0)
    // and scale 0.5, brings it back to (3, 0).
    const HarlDiffer::Point2d offset = options.getOffset();
    const double scale = options.getScale();
    GDifferItems items(offset.x, offset.y, scale);
    const HarlDiffer::Box2d whole;
    GDWGComparer comparer(model1.get(), model2.get(), &items, &options, &whole);
    QList<ICadEdo*> taken1, taken2;
    comparer.compare(taken1, taken2);

    GSceneService service1(true), service2(true);
    service1.setModel(model1.get());
    service2.setModel(model2.get());
    // The overlay draws drawing 2 back onto drawing 1: the inverse of the similarity from 1 to 2.
    model2->setOffsetScale(HarlDiffer::Point2d(-offset.x / scale, -offset.y / scale), 1.0 / scale);
    GCombineSceneService overlay;
    overlay.setModels(model1.get(), model2.get());
    *overlay.getDrawFlags() |= DrawHighlighted;

    // Declared after the models and the services, the window is destroyed before them, so its
    // viewers do not outlive what they were given to draw.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* form = new GDiffViewerForm(&window);
    auto* overlayView = new DWGViewer(&window);
    layout->addWidget(form, 1);
    layout->addWidget(overlayView, 1);
    window.resize(1280, 960);
    window.show();
    // A window that is not exposed in time is only reported; the run goes on and the pixel count
    // still decides the exit code.
    if (!QTest::qWaitForWindowExposed(&window))
        std::fprintf(stderr, "viewshot: the window was not exposed\n");
    form->setSceneServices(&service1, &service2);
    form->setTransform(offset, scale);
    form->dwgViewer1()->setViewerName(QStringLiteral("[Drawing 1]"));
    form->dwgViewer2()->setViewerName(QStringLiteral("[Drawing 2]"));
    overlayView->setSceneService(&overlay);
    overlayView->setViewerName(QStringLiteral("[Overlay View]"));
    form->setAerialViewVisible(true);
    overlayView->setAerialViewVisible(true);
    form->dwgViewer1()->zoomAll(); // the form brings drawing 2 to the same place
    overlayView->zoomAll();
    // The wait runs the event loop, so pending layout and paint events are handled before the
    // pictures are taken.
    QTest::qWait(200);
    form->refresh();
    overlayView->refresh();

    // The colours are counted in this grab, which lacks the aerial views: their green frames would
    // otherwise pass for added pixels. The saved picture below includes them.
    const QImage viewers = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage image = shoot(&window, {form->dwgViewer1(), form->dwgViewer2(), overlayView});
    if (!image.save(QString::fromLocal8Bit(argv[3]))) {
        std::fprintf(stderr, "viewshot: cannot write %s\n", argv[3]);
        return 1;
    }
    const int added = countColour(viewers, 0x00FF00), deleted = countColour(viewers, 0xFFFF00);
    const int changed = countColour(viewers, 0xFF0000);
    std::printf("viewshot: %d added, %d deleted and %d changed-colour pixels\n", added, deleted, changed);
    return added + deleted + changed > 0 ? 0 : 3;
}
