// differframeshot: the drawing compare frame on a revision pair as a user sees it after a comparison. Opens
// the pair, aligns it, shows the overlay and the compare list, compares, and writes PNGs into the output
// folder: the whole frame with its difference list, the frame and the overlay zoomed to the first
// difference, and the compare list. Exit code 0 only when the comparison listed differences and the views
// show compare-state colours.
#include "model/ICadEdo.h"
#include "model/ICadModel.h"
#include "results/HDDataFolder.h"
#include "viewers/DWGViewer.h"
#include "workspaces/drawing/HDCombineViewWidget.h"
#include "workspaces/drawing/HDCompareWidgets.h"
#include "workspaces/drawing/HDDifferFrame.h"
#include "workspaces/drawing/HDDifferFrameFactory.h"
#include "workspaces/drawing/HDFileViewWidget.h"
#include "workspaces/shared/GDiffItemForm.h"
#include "workspaces/shared/GDifferItemTree.h"
#include "workspaces/shared/HDCompareLogTreeNavigator.h"
#include "workspaces/shared/HDCompareLogWidget.h"

#include "VNLAction.h"

#include "../StatePixels.h"

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidgetItem>

#include <cstdio>
#include <memory>

namespace {

bool save(QWidget* widget, const QDir& folder, const char* name)
{
    const QString path = folder.filePath(QString::fromLatin1(name));
    if (widget->grab().save(path))
        return true;
    std::fprintf(stderr, "differframeshot: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // The compare log of this run goes to a folder of its own, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: differframeshot drawing.a.dxf drawing.b.dxf out-folder\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[3]));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "differframeshot: cannot make %s\n", argv[3]);
        return 2;
    }
    QTemporaryDir data;
    HDDataFolder::setPath(data.filePath(QStringLiteral("data")));
    auto log =
        std::make_unique<HDCompareLogWidget>(QList<VNLFrameInfo>(), nullptr, VNLAbstractNavigator::Left);
    HDCompareLogTreeNavigator::getInstance()->setLogWidget(log.get());
    log->rebuild();

    std::unique_ptr<QWidget> widget(hdDifferFrameWidget(createHDDifferFrame()));
    auto* frame = static_cast<HDDifferFrame*>(widget.get());
    frame->setWindowTitle(QStringLiteral("Contrava - compare"));
    frame->resize(1400, 900);
    frame->show();
    if (!QTest::qWaitForWindowExposed(frame))
        std::fprintf(stderr, "differframeshot: the window was not exposed\n");

    frame->getView1()->open(QString::fromLocal8Bit(argv[1]), false, QStringLiteral("Model"));
    frame->getView2()->open(QString::fromLocal8Bit(argv[2]), false, QStringLiteral("Model"));
    if (!frame->getView1()->hasOpend() || !frame->getView2()->hasOpend()) {
        std::fprintf(stderr, "differframeshot: cannot open the drawings\n");
        return 1;
    }
    QSignalSpy aligned(frame->compareWidgets(), &HDCompareWidgets::alignmentApplied);
    frame->compareWidgets()->alignDrawings();
    aligned.wait(30000);
    VNLAction* overlay = frame->frameAction(QStringLiteral("acOverlayView"));
    overlay->setChecked(true);
    frame->onOverlayView();
    frame->onCompare();
    frame->onFullScreen();
    QTest::qWait(200);

    const int groups = frame->diffItemForm()->tree()->topLevelItemCount();
    log->resize(360, 240);
    const int coloured = countStateColours(frame->getView1()->viewer()->grab().toImage()) +
                         countStateColours(frame->getView2()->viewer()->grab().toImage()) +
                         countStateColours(frame->compareWidgets()->getView3()->viewer()->grab().toImage());
    bool ok = save(frame, out, "differframe.png") && save(log.get(), out, "comparelist.png");
    // The first difference, as a double click in the list shows it: highlighted, all views zoomed to it.
    if (groups > 0)
        frame->diffItemForm()->onItemDoubleClicked(frame->diffItemForm()->tree()->topLevelItem(0), 0);
    QTest::qWait(200);
    ok = ok && save(frame, out, "differframe-zoomed.png") &&
         save(frame->compareWidgets()->getView3(), out, "overlay.png");
    const HarlDiffer::Point2d placed = frame->getView2()->model()->getOffset();
    std::printf("differframeshot: drawing 2 placed at offset %g, %g scale %g\n", placed.x, placed.y,
                frame->getView2()->model()->getScale());
    std::printf(
        "differframeshot: %d difference groups, %d state-coloured pixels in the views, log entries %d\n",
        groups, coloured, log->treeWidget()->topLevelItemCount());
    frame->diffItemForm()->clear();
    widget.reset();
    HDCompareLogTreeNavigator::delInstance();
    ok = ok && groups > 0 && coloured > 0;
    return ok ? 0 : 1;
}
