// rastershot: two pictures or PDF pages in the picture compare frame, compared, with the side-by-side views
// shown above the overlay, written as a PNG for the developer (run it under xvfb-run to see the real window).
//   rastershot a.png b.png out.png [render size [dx,dy]]
// With dx,dy picture 2 is then moved by that many presses of the arrow keys in the overlay's move mode (each
// press compares again), and the overlay alone is also written beside out.png as out-overlay.png.
#include "VNLAction.h"
#include "results/HDDataFolder.h"
#include "workspaces/picture/ImageCombineViewWidget.h"
#include "workspaces/picture/ImageCompareParameterWidget.h"
#include "workspaces/picture/ImageCompareWidgets.h"
#include "workspaces/picture/ImageDifferFrame.h"
#include "workspaces/picture/ImageDifferFrameFactory.h"
#include "workspaces/picture/ImageFileViewWidget.h"
#include "workspaces/shared/HDCompareLogTreeNavigator.h"
#include "workspaces/shared/HDCompareLogWidget.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// |count| presses of the key for the sign of count, sent straight to the view.
void press(QWidget* view, int count, Qt::Key less, Qt::Key more)
{
    for (int i = 0; i < std::abs(count); ++i) {
        QKeyEvent key(QEvent::KeyPress, count < 0 ? less : more, Qt::NoModifier);
        QApplication::sendEvent(view, &key);
    }
}

// A bad "dx,dy" moves nothing.
QPoint parseMove(const QString& text, bool* ok)
{
    const QStringList parts = text.split(QLatin1Char(','));
    bool okX = false, okY = false;
    const QPoint move(parts.value(0).toInt(&okX), parts.value(1).toInt(&okY));
    *ok = parts.size() == 2 && okX && okY;
    return *ok ? move : QPoint();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: rastershot file1 file2 out.png [render size [dx,dy]]\n");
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
    // Pictures are read off the window's thread.
    QTest::qWaitFor([workspace] { return !workspace->isBusy(); }, 120000);
    if (!workspace->getView1()->hasOpend() || !workspace->getView2()->hasOpend()) {
        std::fprintf(stderr, "rastershot: the files did not open\n");
        return 1;
    }
    frame->action("acSideBySide")->qAction()->trigger();
    QTest::qWait(200);
    frame->action("acCompare")->qAction()->trigger();
    QTest::qWaitFor([workspace] { return !workspace->isBusy(); }, 120000);
    frame->action("acFullScreen")->qAction()->trigger();
    QTest::qWait(300);
    const QString out = QString::fromLocal8Bit(argv[3]);
    bool saved = true;
    if (argc > 5) {
        bool ok = false;
        const QPoint move = parseMove(QString::fromLocal8Bit(argv[5]), &ok);
        if (!ok) {
            std::fprintf(stderr, "rastershot: the move is not dx,dy: %s\n", argv[5]);
            return 2;
        }
        frame->action("acAlign")->qAction()->trigger();
        ImageCombineViewWidget* overlay = workspace->getView3();
        press(overlay, move.x(), Qt::Key_Left, Qt::Key_Right);
        press(overlay, move.y(), Qt::Key_Up, Qt::Key_Down);
        QTest::qWaitFor([workspace] { return !workspace->isBusy(); }, 120000);
        QTest::qWait(300);
        const QFileInfo info(out);
        saved = overlay->grab().save(info.path() + QLatin1Char('/') + info.completeBaseName() +
                                     QStringLiteral("-overlay.png"));
    }
    saved = frame->grab().save(out) && saved;
    HDCompareLogTreeNavigator::getInstance()->setLogWidget(nullptr);
    frame.reset();
    HDCompareLogTreeNavigator::delInstance();
    return saved ? 0 : 1;
}
