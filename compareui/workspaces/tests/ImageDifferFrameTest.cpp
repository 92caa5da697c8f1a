#include "workspaces/tests/FramePictures.h"
#include "workspaces/tests/RasterTestSupport.h"
#include "workspaces/tests/ViewPartsTestSupport.h"

#include "VNLAction.h"
#include "hxFrameDockArea.h"
#include "results/HDCompareLog.h"
#include "scene/ISceneCamera.h"
#include "viewers/DrawingReadPage.h"
#include "viewers/QMultiImageViewer.h"
#include "workspaces/picture/ImageCombineViewWidget.h"
#include "workspaces/picture/ImageCompareParameterWidget.h"
#include "workspaces/picture/ImageCompareWidgets.h"
#include "workspaces/picture/ImageDifferFrame.h"
#include "workspaces/picture/ImageDifferFrameFactory.h"
#include "workspaces/picture/ImageFileViewWidget.h"
#include "workspaces/picture/ImageReadCover.h"
#include "workspaces/shared/HDCompareLogTreeNavigator.h"
#include "workspaces/shared/HDCompareLogWidget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

class ImageDifferFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        viewparts::ensureApp();
        m_log = m_folder.panel();
        m_frame.reset(dynamic_cast<ImageDifferFrame*>(createImageDifferFrame()));
        ASSERT_NE(m_frame, nullptr);
        m_frame->resize(1000, 700);
        ASSERT_TRUE(rastertest::writePng(m_folder.filePath("a.png"), 200, 100, false));
        ASSERT_TRUE(rastertest::writePng(m_folder.filePath("b.png"), 200, 100, true));
    }

    void TearDown() override { m_frame.reset(); }

    ImageCompareWidgets* workspace() { return m_frame->compareWidgets(); }
    QAction* qAction(const char* name) { return m_frame->action(QString::fromLatin1(name))->qAction(); }

    void openPair()
    {
        workspace()->getView1()->open(m_folder.filePath("a.png"), false);
        ASSERT_TRUE(rastertest::settled(workspace()));
        workspace()->getView2()->open(m_folder.filePath("b.png"), false);
        ASSERT_TRUE(rastertest::settled(workspace()));
    }

    int recordCount()
    {
        return HDCompareLogTreeNavigator::getInstance()->compareLog()->getAllRecord().size();
    }

    rastertest::LogFolder m_folder;
    HDCompareLogWidget* m_log = nullptr;
    std::unique_ptr<ImageDifferFrame> m_frame;
};

TEST_F(ImageDifferFrameTest, StartsWithOverlayPanAndParametersOnly)
{
    EXPECT_TRUE(workspace()->sideBySideContainer()->isHidden());
    EXPECT_FALSE(workspace()->getView3()->isHidden());
    EXPECT_TRUE(qAction("acPan")->isChecked());
    EXPECT_FALSE(qAction("acDragSelect")->isChecked());
    EXPECT_FALSE(qAction("acAlign")->isChecked());
    EXPECT_FALSE(qAction("acSideBySide")->isChecked());
    EXPECT_TRUE(qAction("acOverlayView")->isChecked());
    EXPECT_TRUE(qAction("acParameters")->isChecked());
    ASSERT_NE(m_frame->dockArea(), nullptr);
    EXPECT_TRUE(m_frame->dockArea()->isDockWidgetVisible("Compare Parameters"));
    EXPECT_TRUE(m_frame->dockArea()->isDockWidgetVisible("Compare"));
    EXPECT_FALSE(m_frame->dockArea()->isDockWidgetVisible("Properties"));
    // The first click on "2-Up" shows the side-by-side views.
    qAction("acSideBySide")->trigger();
    EXPECT_FALSE(workspace()->sideBySideContainer()->isHidden());
    qAction("acSideBySide")->trigger();
    EXPECT_TRUE(workspace()->sideBySideContainer()->isHidden());
}

// A host without the ribbon shows the plain tool bar: it still offers Coincide with its one-pixel moves,
// AutoFit and both views, as the frame's own commands.
TEST_F(ImageDifferFrameTest, HostToolBarOffersWhatOnlyTheRibbonHas)
{
    QToolBar bar;
    imageDifferFrameResetHostToolBar(m_frame.get(), &bar);
    QStringList texts;
    for (QAction* action : bar.actions()) {
        if (!action->isSeparator() && !action->text().isEmpty())
            texts << action->text();
    }
    for (const char* text : {"Compare", "Select", "Pan", "Parameters", "Coincide", "Up", "Down", "Left",
                             "Right", "AutoFit", "2-Up", "Overlay"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(text)))
            << text << " in " << texts.join(", ").toStdString();
    EXPECT_TRUE(bar.actions().contains(qAction("acAlign")));
    EXPECT_TRUE(bar.actions().contains(qAction("acAlignRight")));
    qAction("acAlign")->trigger();
    EXPECT_TRUE(workspace()->getView3()->isMoveEnabled());
    // The plain tool bar of the frame's own call stays as it was.
    QToolBar plain;
    imageDifferFrameResetToolBar(m_frame.get(), &plain);
    EXPECT_FALSE(plain.actions().contains(qAction("acAlign")));
}

// Every command on show has its picture, so a plain tool bar shows pictures, not captions.
TEST_F(ImageDifferFrameTest, EveryCommandHasItsPicture)
{
    ASSERT_GE(m_frame.get()->getActionContainer()->count(), 10);
    EXPECT_EQ(commandsWithoutPicture(m_frame.get()), QStringList());
}

TEST_F(ImageDifferFrameTest, InteractionModeTable)
{
    ImageCombineViewWidget* view3 = workspace()->getView3();
    qAction("acDragSelect")->trigger();
    EXPECT_TRUE(qAction("acDragSelect")->isChecked());
    EXPECT_FALSE(qAction("acPan")->isChecked());
    qAction("acDragSelect")->trigger();
    EXPECT_TRUE(qAction("acPan")->isChecked());
    qAction("acAlign")->trigger();
    EXPECT_TRUE(view3->isMoveEnabled());
    EXPECT_FALSE(qAction("acPan")->isChecked());
    qAction("acAlign")->trigger();
    EXPECT_FALSE(view3->isMoveEnabled());
    EXPECT_TRUE(qAction("acPan")->isChecked());
    qAction("acPan")->trigger();
    EXPECT_FALSE(qAction("acPan")->isChecked());
    EXPECT_FALSE(qAction("acDragSelect")->isChecked());
    EXPECT_FALSE(qAction("acAlign")->isChecked());
}

TEST_F(ImageDifferFrameTest, ShowFileBoxesSetTheMaskAndStayInStep)
{
    QToolBar bar;
    m_frame->resetToolBar(&bar);
    ASSERT_NE(m_frame->toolBarShowFile1Box(), nullptr);
    EXPECT_EQ(bar.actions().size(), 9);
    openPair();
    m_frame->showFile1Box()->setChecked(false);
    EXPECT_EQ(workspace()->getView3()->showMask(), ImageCombineViewWidget::ShowImage2);
    EXPECT_FALSE(m_frame->toolBarShowFile1Box()->isChecked());
    m_frame->toolBarShowFile2Box()->setChecked(false);
    EXPECT_FALSE(m_frame->showFile2Box()->isChecked());
    EXPECT_EQ(workspace()->getView3()->showMask(), 0);
    m_frame->showFile1Box()->setChecked(true);
    EXPECT_EQ(workspace()->getView3()->showMask(), ImageCombineViewWidget::ShowImage1);
}

TEST_F(ImageDifferFrameTest, NudgesMoveTheOffsetBoxesByOnePixel)
{
    openPair();
    GDWGCompareOptions options;
    options.setOffset(HarlDiffer::Point2d(3, 7));
    m_frame->parameterWidget()->updateOptions(options);
    qAction("acAlignUp")->trigger();
    ASSERT_TRUE(rastertest::settled(workspace()));
    EXPECT_EQ(m_frame->parameterWidget()->yOffsetBox()->value(), 6);
    qAction("acAlignRight")->trigger();
    ASSERT_TRUE(rastertest::settled(workspace()));
    qAction("acAlignRight")->trigger();
    ASSERT_TRUE(rastertest::settled(workspace()));
    qAction("acAlignDown")->trigger();
    ASSERT_TRUE(rastertest::settled(workspace()));
    qAction("acAlignLeft")->trigger();
    ASSERT_TRUE(rastertest::settled(workspace()));
    EXPECT_EQ(m_frame->parameterWidget()->getOptions().getOffset(), HarlDiffer::Point2d(4, 7));
    // The boxes moved picture 2 in the overlay too.
    EXPECT_EQ(workspace()->getView3()->offset(), QPoint(4, 7));
    EXPECT_EQ(recordCount(), 0);
}

// Each arrow moves picture 2 the way it points, in 2-Up and in the overlay: five presses, five picture
// pixels on the screen.
TEST_F(ImageDifferFrameTest, ArrowsMovePictureTwoTheWayTheyPoint)
{
    m_frame->show();
    openPair();
    workspace()->setSideBySideVisible(true);
    QMultiImageViewer* viewer2 = workspace()->getView2()->viewer();
    ImageCombineViewWidget* overlay = workspace()->getView3();
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer2->isVisible() && overlay->isVisible(); }, 5000));
    // The views laid out at their sizes before the fit: each nudge's comparison lets the window's events
    // run, and a resize still posted would move the pictures on the screen.
    QCoreApplication::processEvents();
    workspace()->zoomToFit();
    // Where a viewer shows picture 2's top left corner, in screen pixels (rows down).
    const auto corner = [](QMultiImageViewer* viewer, const QMultiImage& picture2) {
        const QPointF placed =
            QMultiImageViewer::placement(picture2, viewer->getImageTranslate(), viewer->getImageScale())
                .map(QPointF(0, 0));
        const HarlDiffer::Point2d at =
            viewer->camera()->worldToScreen(HarlDiffer::Point2d(placed.x(), -placed.y()));
        return QPointF(at.x, at.y);
    };
    struct Case
    {
        const char* action;
        QPoint way; // on the screen, rows down
    } cases[] = {
        {"acAlignUp", {0, -1}}, {"acAlignDown", {0, 1}}, {"acAlignLeft", {-1, 0}}, {"acAlignRight", {1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const QPointF before2 = corner(viewer2, viewer2->image());
        const QPointF before3 = corner(overlay, overlay->shownImage2());
        for (int i = 0; i < 5; ++i)
            qAction(c.action)->trigger();
        ASSERT_TRUE(rastertest::settled(workspace()));
        const QPointF step = QPointF(c.way) * 5 / viewer2->camera()->getScale();
        const QPointF moved2 = corner(viewer2, viewer2->image()) - before2;
        const QPointF moved3 = corner(overlay, overlay->shownImage2()) - before3;
        EXPECT_NEAR(moved2.x(), step.x(), 0.5);
        EXPECT_NEAR(moved2.y(), step.y(), 0.5);
        EXPECT_NEAR(moved3.x(), step.x(), 0.5);
        EXPECT_NEAR(moved3.y(), step.y(), 0.5);
    }
}

TEST_F(ImageDifferFrameTest, OffsetCommandsNeedTheOverlay)
{
    QToolBar bar;
    m_frame->resetToolBar(&bar);
    qAction("acOverlayView")->trigger();
    EXPECT_TRUE(workspace()->getView3()->isHidden());
    m_frame->refreshActions();
    for (const char* name : {"acAlign", "acAlignUp", "acAlignDown", "acAlignLeft", "acAlignRight"})
        EXPECT_FALSE(qAction(name)->isEnabled()) << name;
    EXPECT_FALSE(m_frame->showFile1Box()->isEnabled());
    EXPECT_FALSE(m_frame->toolBarShowFile2Box()->isEnabled());
    EXPECT_TRUE(qAction("acCompare")->isEnabled());
    qAction("acOverlayView")->trigger();
    m_frame->refreshActions();
    EXPECT_TRUE(qAction("acAlignUp")->isEnabled());
    EXPECT_TRUE(m_frame->showFile1Box()->isEnabled());
}

TEST_F(ImageDifferFrameTest, CompareApplyAndContextMenuEachLogARun)
{
    qAction("acCompare")->trigger();
    ASSERT_TRUE(rastertest::settled(workspace()));
    EXPECT_EQ(recordCount(), 0);
    openPair();
    qAction("acCompare")->trigger();
    ASSERT_TRUE(rastertest::settled(workspace()));
    ASSERT_EQ(recordCount(), 1);
    const QString name =
        HDCompareLogTreeNavigator::getInstance()->compareLog()->getAllRecord().first().getName();
    EXPECT_EQ(name, "[img]a.png<->b.png");
    m_log->cancelSelect();
    // Runs of other areas are new runs.
    GDWGCompareOptions options;
    options.setSelectRect(HarlDiffer::Box2d(10, -10, 50, 40));
    m_frame->parameterWidget()->updateOptions(options);
    m_frame->parameterWidget()->applyButton()->click();
    ASSERT_TRUE(rastertest::settled(workspace()));
    options.setSelectRect(HarlDiffer::Box2d(20, -10, 50, 40));
    m_frame->parameterWidget()->updateOptions(options);

    // The context menu's Compare: chosen while the menu runs.
    bool chosen = false;
    QTimer::singleShot(50, [&chosen] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            chosen = !menu->actions().isEmpty();
            menu->actions().first()->trigger();
            menu->close();
        }
    });
    m_log->cancelSelect();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10));
    QApplication::sendEvent(m_frame.get(), &event);
    ASSERT_TRUE(rastertest::settled(workspace()));
    EXPECT_TRUE(chosen);
    const auto records = HDCompareLogTreeNavigator::getInstance()->compareLog()->getAllRecord();
    ASSERT_FALSE(records.isEmpty());
    int runs = 0;
    for (HDCompareRecord record : records)
        runs += record.getCompareInfo().size();
    EXPECT_EQ(runs, 3);
}

// The user's road: the pair compared, picture 2 coincided by a drag and the arrow keys, each move comparing
// again, the log listing the pair.
TEST_F(ImageDifferFrameTest, CompareThenCoincideByDragAndArrows)
{
    openPair();
    qAction("acCompare")->trigger();
    ASSERT_TRUE(rastertest::settled(workspace()));
    ImageCombineViewWidget* view3 = workspace()->getView3();
    const qint64 firstMarks = view3->shownImage2().tiles().first().image.cacheKey();
    qAction("acAlign")->trigger();
    ASSERT_TRUE(view3->isMoveEnabled());
    const auto mouse = [view3](QEvent::Type type, QPoint at, Qt::MouseButton button,
                               Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, view3->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view3, &event);
    };
    mouse(QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, QPoint(53, 48), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, QPoint(53, 48), Qt::LeftButton, Qt::NoButton);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(view3, &right);
    ASSERT_TRUE(rastertest::settled(workspace()));
    // The drag of (3, -2) screen pixels in picture 1's pixels at the overlay's zoom, then one to the right.
    const double perPixel = view3->camera()->getScale();
    const QPoint moved(qRound(3 * perPixel) + 1, qRound(-2 * perPixel));
    EXPECT_EQ(view3->offset(), moved);
    EXPECT_EQ(m_frame->parameterWidget()->getOptions().getOffset(),
              HarlDiffer::Point2d(moved.x(), moved.y()));
    EXPECT_EQ(workspace()->getView2()->viewer()->getImageTranslate(),
              HarlDiffer::Point2d(moved.x(), moved.y()));
    EXPECT_NE(view3->shownImage2().tiles().first().image.cacheKey(), firstMarks);
    qAction("acCompare")->trigger();
    ASSERT_TRUE(rastertest::settled(workspace()));
    const auto records = HDCompareLogTreeNavigator::getInstance()->compareLog()->getAllRecord();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.first().getName(), "[img]a.png<->b.png");
}

// Every comparison waits at its start until the test lets them go: a comparison made slow on purpose.
class ComparisonGate
{
public:
    explicit ComparisonGate(ImageCombineViewWidget* overlay) : m_overlay(overlay)
    {
        const auto open = m_open;
        m_overlay->setBeforeComparing([open] {
            for (int waited = 0; waited < 60000 && !open->load(); ++waited)
                QThread::msleep(1);
        });
    }
    ~ComparisonGate() { release(); }
    void release()
    {
        *m_open = true;
        m_overlay->setBeforeComparing(nullptr);
    }

private:
    ImageCombineViewWidget* m_overlay;
    std::shared_ptr<std::atomic<bool>> m_open = std::make_shared<std::atomic<bool>>(false);
};

// Counts the button releases a widget receives.
class ReleaseCounter : public QObject
{
public:
    explicit ReleaseCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::MouseButtonRelease ? 1 : 0;
        return false;
    }
};

// The user's input while a comparison runs reaches its widget, each click counting once: a click on the
// offset box's arrow steps once, a drag ends on its release, five clicks on Right move picture 2 by five
// pixels. What shows at the end is the comparison at the offset shown.
TEST_F(ImageDifferFrameTest, InputWhileComparingIsNeverLost)
{
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
    openPair();
    qAction("acCompare")->trigger();
    ASSERT_TRUE(rastertest::settled(workspace()));
    ImageCombineViewWidget* overlay = workspace()->getView3();
    ImageCompareParameterWidget* panel = m_frame->parameterWidget();
    ComparisonGate gate(overlay);

    // One click on the x box's up arrow.
    QSpinBox* xBox = panel->xOffsetBox();
    QStyleOptionSpinBox option;
    option.initFrom(xBox);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
    option.buttonSymbols = xBox->buttonSymbols();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QPoint upArrow =
        xBox->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, xBox).center();
    ReleaseCounter boxReleases(xBox);
    QTest::mousePress(xBox, Qt::LeftButton, {}, upArrow);
    EXPECT_EQ(xBox->value(), 1);
    EXPECT_TRUE(overlay->isComparing());
    QTest::mouseRelease(xBox, Qt::LeftButton, {}, upArrow);
    EXPECT_EQ(boxReleases.count, 1) << "the release reached the offset box";

    // A drag in move mode, its comparison held: the release ends it.
    qAction("acAlign")->trigger();
    QList<HarlDiffer::Point2d> moves;
    QObject::connect(overlay, &ImageCombineViewWidget::imageTransformed, overlay,
                     [&moves](const HarlDiffer::Point2d& mv, double) { moves << mv; });
    QTest::mousePress(overlay, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(overlay, QPoint(140, 110));
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, QPoint(140, 110));
    const int movesOfTheDrag = moves.size();
    EXPECT_GE(movesOfTheDrag, 1);
    const QPoint dropped = overlay->offset();
    QTest::mouseMove(overlay, QPoint(300, 200));
    EXPECT_EQ(moves.size(), movesOfTheDrag) << "picture 2 follows the pointer after the release";
    EXPECT_EQ(overlay->offset(), dropped);
    qAction("acAlign")->trigger();

    // Five clicks on a button of the Right command.
    QToolButton right;
    right.setDefaultAction(qAction("acAlignRight"));
    right.resize(60, 30);
    right.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&right));
    const int before = xBox->value();
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(&right, Qt::LeftButton);
    EXPECT_EQ(xBox->value(), before + 5);
    EXPECT_TRUE(overlay->isComparing());

    gate.release();
    ASSERT_TRUE(rastertest::settled(workspace()));
    EXPECT_EQ(xBox->value(), before + 5) << "an arrow went on stepping";
    ASSERT_TRUE(overlay->showsResult());
    // The marks shown are those of the offset shown.
    const HarlDiffer::Point2d shown = panel->getOptions().getOffset();
    EXPECT_EQ(overlay->resultOptions().getOffset(), shown);
    EXPECT_EQ(overlay->getImageTranslate(), shown);
    EXPECT_EQ(overlay->offset(), QPoint(int(shown.x), int(shown.y)));
    EXPECT_GT(rastertest::findMarks(overlay->shownImage1(), overlay->shownImage2()).count, 0);
}

// A picture read under way shows its page, with Cancel, in whatever views are on screen: in the overlay the
// window opens with, also while it shows one picture only, as in 2-Up; Compare pressed meanwhile says there
// that it waits. Cancel there stops the read, and the Compare that waited compares the pair shown.
TEST_F(ImageDifferFrameTest, PictureReadShowsWithCancelInEveryLayout)
{
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
    ASSERT_TRUE(rastertest::writePng(m_folder.filePath("c.png"), 200, 100, true));
    const QString waits = QStringLiteral("Compare starts once both pictures are read.");
    const struct
    {
        const char* layout;
        bool sideBySide;
        bool overlay;
        bool showFile2;
    } cases[] = {{"overlay", false, true, true},
                 {"overlay-picture-1-only", false, true, false},
                 {"2-up", true, false, true},
                 {"2-up-and-overlay", true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        openPair();
        workspace()->setSideBySideVisible(c.sideBySide);
        workspace()->setOverlayVisible(c.overlay);
        m_frame->showFile2Box()->setChecked(c.showFile2);
        // What the overlay shows is compared again.
        ASSERT_TRUE(rastertest::settled(workspace()));
        ImageFileViewWidget* view2 = workspace()->getView2();
        QSignalSpy ended(workspace()->getView3(), &ImageCombineViewWidget::comparisonEnded);

        auto held = std::make_shared<QSemaphore>();
        DrawingReadPage::runOnReaderThread([held] { held->tryAcquire(1, 60000); });
        view2->open(m_folder.filePath("c.png"), true);
        // Once the read lasts, its page shows with Cancel wherever the window shows a view.
        QList<DrawingReadPage*> shown;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                shown.clear();
                for (DrawingReadPage* page : workspace()->findChildren<DrawingReadPage*>())
                    if (page->isVisible())
                        shown << page;
                return shown.size() == int(c.sideBySide) + int(c.overlay);
            },
            30000));
        for (DrawingReadPage* page : shown) {
            EXPECT_EQ(page->fileName(), m_folder.filePath("c.png"));
            auto* cancel = page->findChild<QPushButton*>(QStringLiteral("DrawingReadCancel"));
            ASSERT_TRUE(cancel && cancel->isVisible());
        }
        EXPECT_EQ(workspace()->overlayReads()->isVisible(), c.overlay);
        qAction("acCompare")->trigger();
        QStringList notes;
        for (QLabel* note : workspace()->findChildren<QLabel*>())
            if (note->isVisible() && (note->objectName() == QLatin1String("fileViewNote") ||
                                      note->objectName() == QLatin1String("overlayNote")))
                notes << note->text();
        EXPECT_EQ(notes.count(waits), 2 * int(c.sideBySide) + int(c.overlay))
            << notes.join('|').toStdString();
        if (c.overlay) {
            EXPECT_EQ(workspace()->overlayNote(), waits);
        }
        // What the screen shows (on a display, the window's pixels there).
        m_frame->repaint();
        rastertest::saveShot(m_frame->screen()->grabWindow(m_frame->winId()).toImage(),
                             QStringLiteral("picture-read-held-%1.png").arg(QLatin1String(c.layout)));

        // Cancel on a page the window shows stops the read: the view shows picture 2 as it was.
        QTest::mouseClick(shown.last()->findChild<QPushButton*>(QStringLiteral("DrawingReadCancel")),
                          Qt::LeftButton);
        EXPECT_FALSE(view2->isLoading());
        EXPECT_EQ(view2->fileName(), m_folder.filePath("b.png"));
        EXPECT_FALSE(workspace()->overlayReads()->isVisible());
        held->release();
        ASSERT_TRUE(rastertest::settled(workspace()));
        ASSERT_EQ(ended.count(), 1);
        EXPECT_EQ(ended.first().first().toInt(), int(ImageCombineViewWidget::Compared));
        EXPECT_EQ(workspace()->overlayNote(), QString());
        m_frame->showFile2Box()->setChecked(true);
    }
}

// In move mode the arrow keys nudge picture 2 as a user presses them, from the moment the mode is chosen.
TEST_F(ImageDifferFrameTest, ArrowKeysMoveOnceMoveModeIsChosen)
{
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
    QApplication::setActiveWindow(m_frame.get());
    openPair();
    qAction("acCompare")->trigger();
    ASSERT_TRUE(rastertest::settled(workspace()));
    qAction("acAlign")->trigger();
    ImageCombineViewWidget* view3 = workspace()->getView3();
    ASSERT_TRUE(view3->isMoveEnabled());
    const QPoint start = view3->offset();
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
    }
    EXPECT_EQ(view3->offset(), start + QPoint(2, 1));
}

} // namespace
