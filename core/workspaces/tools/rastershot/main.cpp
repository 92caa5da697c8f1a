// rastershot: two pictures or PDF pages in the picture compare frame, compared, with the side-by-side views
// shown above the overlay, written as a PNG for the developer (run it under xvfb-run to see the real window).
//   rastershot a.png b.png out.png [render size]
#include "VNLAction.h"
#include "results/HDDataFolder.h"
#include "workspaces/HDCompareLogTreeNavigator.h"
#include "workspaces/HDCompareLogWidget.h"
#include "workspaces/ImageCompareParameterWidget.h"
#include "workspaces/ImageCompareWidgets.h"
#include "workspaces/ImageDifferFrame.h"
#include "workspaces/ImageDifferFrameFactory.h"
#include "workspaces/ImageFileViewWidget.h"

#include <QAction>
#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: rastershot file1 file2 out.png [render size]\n");
        return 2;
    }
    // The compare log of this run stays out of the user's folders.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir data;
    HDDataFolder::setPath(data.filePath("data"));
    HDCompareLogWidget log(QList<VNLFrameInfo>(), nullptr, VNLAbstractNavigator::Left);
    HDCompareLogTreeNavigator::getInstance()->setLogWidget(&log);

    std::unique_ptr<ImageDifferFrame> frame(dynamic_cast<ImageDifferFrame*>(createImageDifferFrame()));
    frame->resize(1600, 1000);
    frame->show();
    ImageCompareWidgets* workspace = frame->compareWidgets();
    if (argc > 4) {
        GDWGCompareOptions options;
        options.setRenderSize(QString::fromLocal8Bit(argv[4]).toInt());
        frame->parameterWidget()->updateOptions(options);
        workspace->getView1()->setRenderSize(options.getRenderSize());
        workspace->getView2()->setRenderSize(options.getRenderSize());
    }
    workspace->getView1()->open(QString::fromLocal8Bit(argv[1]), false);
    workspace->getView2()->open(QString::fromLocal8Bit(argv[2]), false);
    if (!workspace->getView1()->hasOpend() || !workspace->getView2()->hasOpend()) {
        std::fprintf(stderr, "rastershot: the files did not open\n");
        return 1;
    }
    frame->action("acSideBySide")->qAction()->trigger();
    QTest::qWait(200);
    frame->action("acCompare")->qAction()->trigger();
    frame->action("acFullScreen")->qAction()->trigger();
    QTest::qWait(300);
    const bool saved = frame->grab().save(QString::fromLocal8Bit(argv[3]));
    HDCompareLogTreeNavigator::getInstance()->setLogWidget(nullptr);
    frame.reset();
    HDCompareLogTreeNavigator::delInstance();
    return saved ? 0 : 1;
}
