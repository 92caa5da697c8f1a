#include "workspaces/tests/RasterTestSupport.h"
#include "workspaces/tests/ViewPartsTestSupport.h"

#include "compare/ImagePaper.h"
#include "raster/QMultiImage.h"
#include "results/HDCompareLog.h"
#include "results/HDXmlUtil.h"
#include "scene/ISceneCamera.h"
#include "viewers/DrawingReadPage.h"
#include "viewers/QMultiImageViewer.h"
#include "workspaces/picture/ImageCombineViewWidget.h"
#include "workspaces/picture/ImageCompareParameterWidget.h"
#include "workspaces/picture/ImageCompareProgressDialog.h"
#include "workspaces/picture/ImageCompareWidgets.h"
#include "workspaces/picture/ImageFileViewWidget.h"
#include "workspaces/picture/ImagePropertyWidget.h"
#include "workspaces/shared/GDiffItemForm.h"
#include "workspaces/shared/GLayerForm.h"
#include "workspaces/shared/HDCompareLogTreeNavigator.h"
#include "workspaces/shared/HDCompareLogWidget.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRectF>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QVector>
#include <QtMath>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

namespace {

class ImageCompareWidgetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        viewparts::ensureApp();
        m_log = m_folder.panel();
        m_panel = std::make_unique<ImageCompareParameterWidget>();
        m_properties = std::make_unique<ImagePropertyWidget>();
        m_diffs = std::make_unique<GDiffItemForm>();
        m_layers = std::make_unique<GLayerForm>();
        m_workspace = std::make_unique<ImageCompareWidgets>(m_log, m_panel.get(), m_properties.get(),
                                                            m_diffs.get(), m_layers.get());
        // Wired as the frame wires them.
        QObject::connect(m_panel.get(), &ImageCompareParameterWidget::imageSizeChanged, m_workspace.get(),
                         &ImageCompareWidgets::onImageSizeChanged);
        QObject::connect(m_panel.get(), &ImageCompareParameterWidget::xChanged, m_workspace.get(),
                         &ImageCompareWidgets::onXChanged);
        QObject::connect(m_panel.get(), &ImageCompareParameterWidget::yChanged, m_workspace.get(),
                         &ImageCompareWidgets::onYChanged);
        QObject::connect(m_panel.get(), &ImageCompareParameterWidget::remarkChanged, m_workspace.get(),
                         &ImageCompareWidgets::onRemarkChanged);
        QObject::connect(m_panel.get(), qOverload<bool>(&ImageCompareParameterWidget::resetButtonClicked),
                         m_workspace.get(), qOverload<bool>(&ImageCompareWidgets::onResetButtonClicked));
        m_workspace->resize(800, 600);
        m_workspace->show();
        ASSERT_TRUE(rastertest::writePng(m_folder.filePath("a.png"), 200, 100, false));
        ASSERT_TRUE(rastertest::writePng(m_folder.filePath("b.png"), 200, 100, true));
    }

    void TearDown() override { m_workspace.reset(); }

    QString file(const QString& name) const { return m_folder.filePath(name); }

    void openPngs()
    {
        m_workspace->getView1()->open(file("a.png"), false);
        ASSERT_TRUE(rastertest::settled(m_workspace.get()));
        m_workspace->getView2()->open(file("b.png"), false);
        ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    }

    void openPdfs()
    {
        ASSERT_TRUE(rastertest::writePdf(file("a.pdf"), QSizeF(842, 595)));
        ASSERT_TRUE(rastertest::writePdf(file("b.pdf"), QSizeF(842, 595)));
        m_workspace->getView1()->open(file("a.pdf"), false);
        ASSERT_TRUE(rastertest::settled(m_workspace.get()));
        m_workspace->getView2()->open(file("b.pdf"), false);
        ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    }

    QStringList recordNames()
    {
        QStringList names;
        for (HDCompareRecord& record : HDCompareLogTreeNavigator::getInstance()->compareLog()->getAllRecord())
            names << record.getName();
        return names;
    }

    int loggedRuns()
    {
        int runs = 0;
        for (HDCompareRecord& record : HDCompareLogTreeNavigator::getInstance()->compareLog()->getAllRecord())
            runs += record.getCompareInfo().size();
        return runs;
    }

    // The log as written once the background writes have landed.
    QString savedLog() const
    {
        HDCompareLogTreeNavigator::getInstance()->flush();
        QFile saved(m_folder.dataFile());
        return saved.open(QIODevice::ReadOnly) ? QString::fromUtf8(saved.readAll()) : QString();
    }

    // The pages shown at the size once a render off the window's thread has landed.
    bool renderedAt(int size) const
    {
        return QTest::qWaitFor(
            [&] { return !m_workspace->isRenderPending() && m_workspace->getView1()->renderSize() == size; },
            30000);
    }

    // Pictures name-1.png and name-2.png of that size on that paper, opened in views 1 and 2 and compared
    // with AutoFit; `draw` draws on each with a pen one pixel wide in `ink`, told whether it draws the
    // second.
    void comparePicturePair(const QString& name, const QSize& size, QRgb paper, QRgb ink,
                            const std::function<void(QPainter&, bool second)>& draw)
    {
        for (const bool second : {false, true}) {
            QImage picture(size, QImage::Format_RGB32);
            picture.fill(paper);
            QPainter painter(&picture);
            painter.setPen(QPen(QColor::fromRgb(ink), 0));
            draw(painter, second);
            painter.end();
            ASSERT_TRUE(picture.save(file(name + (second ? "-2.png" : "-1.png")), "PNG"));
        }
        m_workspace->getView1()->open(file(name + "-1.png"), false);
        ASSERT_TRUE(rastertest::settled(m_workspace.get()));
        m_workspace->getView2()->open(file(name + "-2.png"), false);
        ASSERT_TRUE(rastertest::settled(m_workspace.get()));
        m_workspace->compare(true);
        ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    }

    void setOffset(double x, double y)
    {
        GDWGCompareOptions options = m_panel->getOptions();
        options.setOffset(Point2d(x, y));
        m_panel->updateOptions(options);
    }

    rastertest::LogFolder m_folder;
    HDCompareLogWidget* m_log = nullptr;
    std::unique_ptr<ImageCompareParameterWidget> m_panel;
    std::unique_ptr<ImagePropertyWidget> m_properties;
    std::unique_ptr<GDiffItemForm> m_diffs;
    std::unique_ptr<GLayerForm> m_layers;
    std::unique_ptr<ImageCompareWidgets> m_workspace;
};

TEST_F(ImageCompareWidgetsTest, RectangleAndBoxConvertBothWays)
{
    const Box2d rect = ImageCompareWidgets::boxToRect(Box2d(10, -60, 110, -20));
    EXPECT_EQ(rect.minx, 10);
    EXPECT_EQ(rect.miny, -20);
    EXPECT_EQ(rect.maxx, 100);
    EXPECT_EQ(rect.maxy, 40);
    EXPECT_EQ(ImageCompareWidgets::rectToBox(rect), Box2d(10, -60, 110, -20));
    // Back through whole pixels.
    EXPECT_EQ(ImageCompareWidgets::rectToBox(ImageCompareWidgets::boxToRect(Box2d(1.4, -5.6, 3.6, -2.2))),
              Box2d(1, -5, 4, -2));
}

TEST_F(ImageCompareWidgetsTest, CompareNeedsTwoFilesAndLogsTheImgPair)
{
    m_workspace->getView1()->open(file("a.png"), false);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    m_workspace->compare(true);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    EXPECT_TRUE(recordNames().isEmpty());
    m_workspace->getView2()->open(file("b.png"), false);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    m_workspace->compare(true);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    m_workspace->compare(true);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    EXPECT_EQ(recordNames(), QStringList{"[img]a.png<->b.png"});
    EXPECT_GT(rastertest::findMarks(m_workspace->getView3()->shownImage2()).count, 0);
    // A comparison while an entry is current goes under that entry's name.
    const HDCompareInfo current = m_log->getCurrent();
    ASSERT_FALSE(current.isNull());
    current.getCompareRecord()->setName("renamed");
    m_workspace->compare(true);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    EXPECT_EQ(recordNames(), QStringList{"renamed"});
}

// The host opens the shown pair before it laid the window out, with the side-by-side views hidden: the
// overlay still shows the whole pictures once it is on screen, not a speck the size of a hidden view.
TEST_F(ImageCompareWidgetsTest, PairOpenedBeforeTheWindowShowsIsFittedInTheOverlay)
{
    ImageCompareWidgets fresh(m_log, m_panel.get(), m_properties.get(), m_diffs.get(), m_layers.get());
    fresh.setSideBySideVisible(false);
    fresh.getView1()->open(file("a.png"), false);
    fresh.getView2()->open(file("b.png"), false);
    fresh.resize(800, 600);
    fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    ISceneCamera* camera = fresh.getView3()->camera();
    const auto shownRect = [&] {
        const Point2d topLeft = camera->worldToScreen(Point2d(0, 0));
        const Point2d bottomRight = camera->worldToScreen(Point2d(200, -100));
        return QRectF(QPointF(topLeft.x, topLeft.y), QPointF(bottomRight.x, bottomRight.y));
    };
    const auto fitted = [&] {
        const QRectF view(fresh.getView3()->rect());
        return view.contains(shownRect()) && shownRect().width() > view.width() / 2;
    };
    EXPECT_TRUE(QTest::qWaitFor(fitted, 30000));
    const QRectF shown = shownRect();
    const QRectF view(fresh.getView3()->rect());
    EXPECT_TRUE(view.contains(shown))
        << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    EXPECT_GT(shown.width(), view.width() / 2);
}

// Two pairs compared one after the other while the first one's run is current (as two compare windows
// share the log panel): each keeps a record of its own, and the first keeps its files and its run.
TEST_F(ImageCompareWidgetsTest, RunOfAnotherPairDoesNotTakeOverTheCurrentRecord)
{
    openPngs();
    m_workspace->compare(true);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    ASSERT_FALSE(m_log->getCurrent().isNull());
    ASSERT_TRUE(rastertest::writePng(file("c.png"), 200, 100, false));
    ASSERT_TRUE(rastertest::writePng(file("d.png"), 200, 100, true));
    m_workspace->getView1()->open(file("c.png"), false);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    m_workspace->getView2()->open(file("d.png"), false);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    setOffset(3, 0);
    m_workspace->compare(true);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    EXPECT_EQ(recordNames(), (QStringList{"[img]a.png<->b.png", "[img]c.png<->d.png"}));
    HDCompareRecord first = HDCompareLogTreeNavigator::getInstance()->compareLog()->getAllRecord().first();
    EXPECT_EQ(first.getFile1(), file("a.png"));
    EXPECT_EQ(first.getFile2(), file("b.png"));
    ASSERT_EQ(first.getCompareInfo().size(), 1);
    EXPECT_EQ(first.getCompareInfo().first().getOptions().getOffset(), Point2d(0, 0));
}

// Picture pixels are the views' units: a new render size keeps the view on the same part of the page.
TEST_F(ImageCompareWidgetsTest, NewRenderSizeKeepsTheViewOnTheSamePartOfThePage)
{
    m_workspace->setSideBySideVisible(false);
    openPdfs();
    // The overlay takes the whole height once the splitter has laid out the hidden views.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_workspace->getView3()->height() > m_workspace->height() - 10; }, 30000));
    ISceneCamera* camera = m_workspace->getView3()->camera();
    const Point2d before = camera->worldToScreen(Point2d(1000, -500));
    m_panel->renderSlider()->setValue(4000);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    ASSERT_TRUE(renderedAt(4000));
    const Point2d after = camera->worldToScreen(Point2d(2000, -1000));
    EXPECT_NEAR(after.x, before.x, 1.0);
    EXPECT_NEAR(after.y, before.y, 1.0);
    // The side-by-side views lead when they show; the overlay follows them.
    m_workspace->setSideBySideVisible(true);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_workspace->getView3()->height() < m_workspace->height() - 10; }, 30000))
        << "the side-by-side views take their part of the height back";
    ISceneCamera* camera1 = m_workspace->getView1()->viewer()->camera();
    const Point2d before1 = camera1->worldToScreen(Point2d(2000, -1000));
    m_panel->renderSlider()->setValue(2000);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    ASSERT_TRUE(renderedAt(2000));
    const Point2d after1 = camera1->worldToScreen(Point2d(1000, -500));
    EXPECT_NEAR(after1.x, before1.x, 1.0);
    EXPECT_NEAR(after1.y, before1.y, 1.0);
}

TEST_F(ImageCompareWidgetsTest, RenderSizeScalesOffsetAndSelectionOfPdfPagesOnly)
{
    openPngs();
    setOffset(10, -6);
    m_panel->renderSlider()->setValue(4000);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    EXPECT_EQ(m_panel->getOptions().getOffset(), Point2d(10, -6));
    EXPECT_EQ(m_workspace->getView1()->image().totalWidth(), 200);

    openPdfs();
    m_panel->renderSlider()->setValue(2000);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    EXPECT_EQ(m_workspace->getView1()->renderSize(), 2000);
    setOffset(10, -6);
    // As drawn by the user in view 1.
    Box2d box(100, -300, 400, -100);
    m_workspace->getView1()->viewer()->syncTempEdo(box, Point2d(), 0);
    m_workspace->onSyncTempEdo(m_workspace->getView1()->viewer(), box);
    m_panel->renderSlider()->setValue(4000);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    ASSERT_TRUE(renderedAt(4000));
    const GDWGCompareOptions options = m_panel->getOptions();
    EXPECT_EQ(options.getOffset(), Point2d(20, -12));
    EXPECT_EQ(ImageCompareWidgets::rectToBox(options.getSelectRect()), Box2d(200, -600, 800, -200));
    EXPECT_EQ(m_workspace->getView1()->viewer()->selectionBox(), Box2d(200, -600, 800, -200));
    EXPECT_EQ(m_workspace->getView2()->renderSize(), 4000);
    EXPECT_EQ(m_workspace->getView2()->image().totalWidth(), 4000);
    EXPECT_EQ(m_workspace->getView3()->sourceImage2().totalWidth(), 4000);
    EXPECT_EQ(m_workspace->getView3()->getImageTranslate(), Point2d(20, -12));

    // Reset: offset 0, both pages at 2000 again.
    m_panel->resetButton()->click();
    EXPECT_EQ(m_panel->getOptions().getOffset(), Point2d(0, 0));
    EXPECT_EQ(m_panel->renderSizeBox()->value(), 2000);
    EXPECT_EQ(m_workspace->getView1()->image().totalWidth(), 2000);
    EXPECT_EQ(m_workspace->getView2()->image().totalWidth(), 2000);
}

// A drag of the render-size slider renders nothing on the way; where it ends, both pages are rendered off
// the window's thread while the pictures shown stay, and the latest size asked for wins.
TEST_F(ImageCompareWidgetsTest, RenderSizeDragRendersOnceItSettlesAndKeepsThePicturesMeanwhile)
{
    openPdfs();
    setOffset(10, -6);
    QSlider* slider = m_panel->renderSlider();
    slider->setSliderDown(true);
    for (int size = 2100; size <= 3000; size += 100)
        slider->setValue(size);
    EXPECT_EQ(m_panel->renderSizeBox()->value(), 3000);
    EXPECT_FALSE(m_workspace->isRenderPending());
    EXPECT_EQ(m_workspace->getView1()->renderSize(), 2000);
    slider->setSliderDown(false);
    EXPECT_TRUE(m_workspace->isRenderPending());
    EXPECT_EQ(m_workspace->getView1()->image().totalWidth(), 2000);
    EXPECT_EQ(m_workspace->getView3()->sourceImage2().totalWidth(), 2000);
    EXPECT_EQ(m_panel->getOptions().getOffset(), Point2d(10, -6));
    slider->setValue(4000);
    ASSERT_TRUE(renderedAt(4000));
    EXPECT_EQ(m_workspace->getView1()->image().totalWidth(), 4000);
    EXPECT_EQ(m_workspace->getView2()->image().totalWidth(), 4000);
    EXPECT_EQ(m_workspace->getView3()->sourceImage2().totalWidth(), 4000);
    EXPECT_EQ(m_panel->getOptions().getOffset(), Point2d(20, -12));
    // A comparison asked for before the pages are in waits for them: it compares what the panel shows.
    slider->setValue(5000);
    m_workspace->compare(false);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    EXPECT_FALSE(m_workspace->isRenderPending());
    EXPECT_EQ(m_workspace->getView2()->image().totalWidth(), 5000);
    EXPECT_EQ(m_panel->getOptions().getOffset(), Point2d(25, -15));
}

TEST_F(ImageCompareWidgetsTest, ResetPutsRasterPictureTwoBack)
{
    openPngs();
    m_panel->xOffsetBox()->setValue(7);
    EXPECT_EQ(m_workspace->getView3()->offset(), QPoint(7, 0));
    EXPECT_EQ(m_workspace->getView2()->viewer()->getImageTranslate(), Point2d(7, 0));
    m_panel->resetButton()->click();
    EXPECT_EQ(m_panel->getOptions().getOffset(), Point2d(0, 0));
    EXPECT_EQ(m_workspace->getView3()->offset(), QPoint(0, 0));
    EXPECT_EQ(m_workspace->getView2()->viewer()->getImageTranslate(), Point2d(0, 0));
}

TEST_F(ImageCompareWidgetsTest, OffsetBoxesMovePictureTwoAndCompareWithoutAnyReplay)
{
    // Files given by the host: no options were ever written into the panel.
    openPngs();
    m_panel->yOffsetBox()->setValue(-3);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    EXPECT_EQ(m_workspace->getView3()->getImageTranslate(), Point2d(0, -3));
    EXPECT_EQ(m_workspace->getView1()->viewer()->getImageTranslate(), Point2d(0, 0));
    EXPECT_GT(rastertest::findMarks(m_workspace->getView3()->shownImage2()).count, 0);
    EXPECT_TRUE(recordNames().isEmpty());
}

TEST_F(ImageCompareWidgetsTest, SelectionDrawnInTheOverlayShowsUnchangedInBothFiles)
{
    openPngs();
    setOffset(30, 40);
    Box2d box(5, -50, 60, -10);
    m_workspace->onSyncTempEdo(m_workspace->getView3(), box);
    EXPECT_EQ(m_workspace->getView1()->viewer()->selectionBox(), box);
    EXPECT_EQ(m_workspace->getView2()->viewer()->selectionBox(), box);
    EXPECT_EQ(ImageCompareWidgets::rectToBox(m_panel->getOptions().getSelectRect()), box);

    // A file opened by the user forgets the selection.
    ASSERT_TRUE(rastertest::writePng(file("c.png"), 200, 100, true));
    m_workspace->getView2()->open(file("c.png"), true);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    EXPECT_EQ(m_panel->getOptions().getSelectRect(), Box2d(0, 0, 0, 0));
    EXPECT_TRUE(m_workspace->getView1()->viewer()->selectionBox().IsNull());
    EXPECT_TRUE(m_workspace->getView3()->selectionBox().IsNull());
}

// View 2 draws picture 2 at its offset, as the overlay does: the three cameras show one world.
TEST_F(ImageCompareWidgetsTest, CamerasFollowOneToOne)
{
    openPngs();
    setOffset(50, 0);
    ISceneCamera* camera1 = m_workspace->getView1()->viewer()->camera();
    ISceneCamera* camera2 = m_workspace->getView2()->viewer()->camera();
    ISceneCamera* camera3 = m_workspace->getView3()->camera();
    // Views of different sizes: the middle pixel of each is up to a pixel off the camera's centre.
    const auto centre = [](ISceneCamera* camera) {
        return camera->screenToWorld(Point2d(camera->getViewWidth() / 2.0, camera->getViewHeight() / 2.0));
    };
    camera1->pan(10, 0);
    EXPECT_NEAR(centre(camera2).x, centre(camera1).x, 1.0);
    EXPECT_NEAR(centre(camera3).x, centre(camera1).x, 1.0);
    camera2->pan(-25, 0);
    EXPECT_NEAR(centre(camera1).x, centre(camera2).x, 1.0);
    EXPECT_NEAR(centre(camera3).x, centre(camera2).x, 1.0);
}

TEST_F(ImageCompareWidgetsTest, ClosingAFileTakesItOutOfTheOverlay)
{
    openPngs();
    m_workspace->compare(false);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    m_workspace->getView2()->close();
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    EXPECT_TRUE(m_workspace->getView3()->shownImage2().tiles().isEmpty());
    EXPECT_FALSE(m_workspace->getView3()->shownImage1().tiles().isEmpty());
    m_workspace->getView1()->close();
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    EXPECT_TRUE(m_workspace->getView3()->boundingBox().IsNull());
}

// The compare list selects the pair the views show, or nothing: a view closed ends the pair, and a pair
// the host opens over the compared one is another.
TEST_F(ImageCompareWidgetsTest, TheListSelectsOnlyThePairShown)
{
    ASSERT_TRUE(rastertest::writePng(file("c.png"), 200, 100, false));
    ASSERT_TRUE(rastertest::writePng(file("d.png"), 200, 100, true));
    const std::pair<const char*, std::function<void()>> roads[] = {
        {"view 1 closed", [this] { m_workspace->getView1()->close(); }},
        {"view 2 closed", [this] { m_workspace->getView2()->close(); }},
        {"another pair opened by the host",
         [this] {
             m_workspace->getView1()->open(file("c.png"), false);
             ASSERT_TRUE(rastertest::settled(m_workspace.get()));
             m_workspace->getView2()->open(file("d.png"), false);
             ASSERT_TRUE(rastertest::settled(m_workspace.get()));
         }},
    };
    for (const auto& [name, road] : roads) {
        SCOPED_TRACE(name);
        openPngs();
        m_workspace->compare(true);
        ASSERT_TRUE(rastertest::settled(m_workspace.get()));
        ASSERT_EQ(m_log->treeWidget()->selectedItems().size(), 1);
        road();
        EXPECT_TRUE(m_log->treeWidget()->selectedItems().isEmpty());
        EXPECT_TRUE(m_log->getCurrent().isNull());
    }
}

// What the user does while a comparison runs.
enum class WhileComparing
{
    WaitForTheResult,
    CancelButton,
    Escape,
    CloseWindow
};

struct WhileComparingCase
{
    WhileComparing what;
    const char* name;
};

void PrintTo(const WhileComparingCase& c, std::ostream* os)
{
    *os << c.name;
}

class ImageCompareRunning : public ImageCompareWidgetsTest,
                            public ::testing::WithParamInterface<WhileComparingCase>
{
protected:
    // The overlay's progress dialog, once it shows (null if it never does).
    ImageCompareProgressDialog* shownDialog()
    {
        ImageCompareProgressDialog* dialog = nullptr;
        QTest::qWaitFor(
            [&] {
                const auto dialogs = m_workspace->getView3()->findChildren<ImageCompareProgressDialog*>();
                dialog = dialogs.isEmpty() ? nullptr : dialogs.first();
                return dialog && dialog->isVisible();
            },
            30000);
        return dialog;
    }
};

// A comparison runs off the window's thread: the window's event loop answers while it runs, and its progress
// dialog offers Cancel. Cancel (its button or Escape) ends it at once without a result: nothing is logged,
// the overlay shows the pictures as loaded and the list selects only the pair shown; the next Compare
// compares. Closing the window meanwhile ends it too.
TEST_P(ImageCompareRunning, WindowAnswersAndCancelLeavesThePairUncompared)
{
    const WhileComparingCase c = GetParam();
    openPngs();
    ImageCombineViewWidget* overlay = m_workspace->getView3();
    overlay->setProgressDialogDelay(0);
    // The comparison's thread waits here until the window has answered.
    auto go = std::make_shared<QSemaphore>();
    overlay->setBeforeComparing([go] { go->tryAcquire(1, 60000); });
    // A run of another pair, its row single-clicked: the list selects it, the views show a.png and b.png.
    ASSERT_TRUE(rastertest::writePng(file("c.png"), 200, 100, false));
    GDWGCompareOptions otherOptions;
    m_log->add(QStringLiteral("[img]c.png<->b.png"), file("c.png"), file("b.png"), otherOptions, false);
    QTreeWidget* tree = m_log->treeWidget();
    QTreeWidgetItem* otherRun = nullptr;
    for (int i = 0; i < tree->topLevelItemCount() && !otherRun; ++i)
        if (HDCompareLog::sameFile(m_log->recordOfItem(tree->topLevelItem(i)).getFile1(), file("c.png")) &&
            tree->topLevelItem(i)->childCount() > 0)
            otherRun = tree->topLevelItem(i)->child(0);
    ASSERT_NE(otherRun, nullptr);
    tree->expandAll();
    tree->scrollToItem(otherRun);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(otherRun).center());
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    const int runsBefore = loggedRuns();
    bool answered = false;
    bool cancelOffered = false;
    bool stepsDone = false;
    QTimer::singleShot(0, [&] {
        const auto done = qScopeGuard([&] { stepsDone = true; });
        answered = overlay->isComparing();
        ImageCompareProgressDialog* dialog = shownDialog();
        QPushButton* cancel = nullptr;
        if (dialog)
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->isVisible())
                    cancel = button;
        cancelOffered = cancel != nullptr;
        if (dialog)
            rastertest::saveShot(
                rastertest::sideBySide({m_workspace->grab().toImage(), dialog->grab().toImage()}),
                QStringLiteral("comparing-%1.png").arg(c.name));
        switch (c.what) {
        case WhileComparing::WaitForTheResult:
            break;
        case WhileComparing::CancelButton:
            if (cancel)
                QTest::mouseClick(cancel, Qt::LeftButton);
            break;
        case WhileComparing::Escape:
            if (dialog)
                QTest::keyClick(dialog, Qt::Key_Escape);
            break;
        case WhileComparing::CloseWindow:
            go->release();
            m_workspace.reset();
            return;
        }
        go->release();
    });
    m_workspace->compare(true);
    EXPECT_TRUE(overlay->isComparing() || c.what == WhileComparing::CloseWindow)
        << "Compare returns while the comparison runs";
    ASSERT_TRUE(QTest::qWaitFor([&] { return stepsDone; }, 120000));
    if (m_workspace)
        ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    EXPECT_TRUE(answered) << "the window's event loop ran while the comparison ran";
    EXPECT_TRUE(cancelOffered) << "the progress dialog offers Cancel";
    if (c.what == WhileComparing::CloseWindow) {
        EXPECT_EQ(m_workspace, nullptr);
        return;
    }
    overlay->setBeforeComparing(nullptr);
    EXPECT_FALSE(overlay->isComparing());
    EXPECT_TRUE(overlay->findChildren<ImageCompareProgressDialog*>().isEmpty());
    if (c.what == WhileComparing::WaitForTheResult) {
        EXPECT_GT(rastertest::findMarks(overlay->shownImage2()).count, 0);
        EXPECT_EQ(loggedRuns(), runsBefore + 1);
        return;
    }
    rastertest::saveShot(m_workspace->grab().toImage(), QStringLiteral("cancelled-%1.png").arg(c.name));
    EXPECT_EQ(loggedRuns(), runsBefore) << "a cancelled comparison is not logged";
    EXPECT_EQ(rastertest::findMarks(overlay->shownImage1(), overlay->shownImage2()).count, 0);
    EXPECT_EQ(overlay->shownImage1().tiles().first().image.cacheKey(),
              overlay->sourceImage1().tiles().first().image.cacheKey());
    EXPECT_EQ(overlay->shownImage2().tiles().first().image.cacheKey(),
              overlay->sourceImage2().tiles().first().image.cacheKey());
    for (QTreeWidgetItem* row : m_log->treeWidget()->selectedItems()) {
        const HDCompareRecord record = m_log->recordOfItem(row->parent() ? row->parent() : row);
        EXPECT_TRUE(HDCompareLog::sameFile(record.getFile1(), file("a.png")) &&
                    HDCompareLog::sameFile(record.getFile2(), file("b.png")))
            << "the list selects another pair";
    }
    // The next Compare compares, once the cancelled work has ended.
    m_workspace->compare(true);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    EXPECT_GT(rastertest::findMarks(overlay->shownImage2()).count, 0);
    EXPECT_EQ(loggedRuns(), runsBefore + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageCompareRunning,
                         ::testing::Values(WhileComparingCase{WhileComparing::WaitForTheResult, "result"},
                                           WhileComparingCase{WhileComparing::CancelButton, "cancel_button"},
                                           WhileComparingCase{WhileComparing::Escape, "escape"},
                                           WhileComparingCase{WhileComparing::CloseWindow, "close_window"}),
                         [](const ::testing::TestParamInfo<WhileComparingCase>& info) {
                             return std::string(info.param.name);
                         });

// Compare with a view closed says which picture is missing, in both views, and logs nothing; the note
// goes once a picture is opened again.
TEST_F(ImageCompareWidgetsTest, CompareWithAViewClosedNamesTheMissingPicture)
{
    const auto shownNote = [](ImageFileViewWidget* view) {
        const QLabel* note = view->findChild<QLabel*>(QStringLiteral("fileViewNote"));
        return note && note->isVisible() ? note->text() : QString();
    };
    for (const int closed : {1, 2}) {
        SCOPED_TRACE(closed);
        openPngs();
        m_workspace->compare(true);
        ASSERT_TRUE(rastertest::settled(m_workspace.get()));
        const QStringList logged = recordNames();
        ImageFileViewWidget* view = closed == 1 ? m_workspace->getView1() : m_workspace->getView2();
        view->close();
        m_workspace->compare(true);
        ASSERT_TRUE(rastertest::settled(m_workspace.get()));
        const QString why = closed == 1 ? QStringLiteral("Compare did not start: picture 1 is missing. Open "
                                                         "it in the left view.")
                                        : QStringLiteral("Compare did not start: picture 2 is missing. Open "
                                                         "it in the right view.");
        EXPECT_EQ(shownNote(m_workspace->getView1()), why);
        EXPECT_EQ(shownNote(m_workspace->getView2()), why);
        EXPECT_EQ(recordNames(), logged);
        view->open(file(closed == 1 ? "a.png" : "b.png"), true);
        ASSERT_TRUE(rastertest::settled(m_workspace.get()));
        EXPECT_TRUE(shownNote(m_workspace->getView1()).isEmpty());
        EXPECT_TRUE(shownNote(m_workspace->getView2()).isEmpty());
    }
    m_workspace->getView1()->close();
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    m_workspace->getView2()->close();
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    m_workspace->compare(true);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    EXPECT_EQ(m_workspace->getView1()->note(), "Compare did not start: open a picture in each view.");
}

// Of a PDF only the page shown is compared: where a file has more pages, the overlay, which shows the result,
// names the page of each file compared and says that the others were not. A new file ends the note.
TEST_F(ImageCompareWidgetsTest, OverlayNamesThePagesComparedWhereAPdfHasMore)
{
    ASSERT_TRUE(rastertest::writePdf(file("three.pdf"), QSizeF(842, 595), 3));
    ASSERT_TRUE(rastertest::writePdf(file("two.pdf"), QSizeF(842, 595), 2));
    ASSERT_TRUE(rastertest::writePdf(file("one.pdf"), QSizeF(842, 595), 1));
    ASSERT_TRUE(rastertest::writePdf(file("single.pdf"), QSizeF(842, 595), 1));
    const auto shownNote = [this] {
        const QLabel* note = m_workspace->getView3()->findChild<QLabel*>(QStringLiteral("fileViewNote"));
        return note && !note->isHidden() ? note->text() : QString();
    };
    const QString others = QStringLiteral(" The other pages were not compared.");
    const struct
    {
        const char* file1;
        const char* file2;
        QString says;
    } cases[] = {
        {"three.pdf", "two.pdf", "Compared: page 1 of 3 of three.pdf with page 1 of 2 of two.pdf." + others},
        {"one.pdf", "three.pdf", "Compared: page 1 of 1 of one.pdf with page 1 of 3 of three.pdf." + others},
        {"three.pdf", "a.png", "Compared: page 1 of 3 of three.pdf with a.png." + others},
        {"one.pdf", "single.pdf", QString()},
        {"a.png", "b.png", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file1) + " / " + c.file2);
        m_workspace->getView1()->open(file(c.file1), false);
        ASSERT_TRUE(rastertest::settled(m_workspace.get()));
        m_workspace->getView2()->open(file(c.file2), false);
        ASSERT_TRUE(rastertest::settled(m_workspace.get()));
        EXPECT_TRUE(shownNote().isEmpty());
        m_workspace->compare(false);
        ASSERT_TRUE(rastertest::settled(m_workspace.get()));
        EXPECT_EQ(shownNote(), c.says);
        if (!c.says.isEmpty())
            rastertest::saveShot(m_workspace->grab().toImage(),
                                 QStringLiteral("pages-note-%1-%2.png").arg(c.file1, c.file2));
    }
    m_workspace->getView1()->open(file("three.pdf"), false);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    m_workspace->compare(false);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    ASSERT_FALSE(shownNote().isEmpty());
    // Light text on the dark band, over the overlay's dark background as over a file view.
    const QImage band =
        m_workspace->getView3()->findChild<QLabel*>(QStringLiteral("fileViewNote"))->grab().toImage();
    int lightest = 0;
    for (int y = 0; y < band.height(); ++y)
        for (int x = 0; x < band.width(); ++x)
            lightest = qMax(lightest, qGray(band.pixel(x, y)));
    EXPECT_GT(lightest, 200);
    m_workspace->getView2()->open(file("one.pdf"), false);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    EXPECT_TRUE(shownNote().isEmpty());
}

TEST_F(ImageCompareWidgetsTest, ReplayAppliesTheLoggedOptionsWithinTheRenderRange)
{
    openPngs();
    GDWGCompareOptions options;
    options.setOffset(Point2d(3, 4));
    options.setRenderSize(20000);
    m_log->add(QStringLiteral("[img]a.png<->b.png"), file("a.png"), file("b.png"), options, false);
    HDCompareInfo info = m_log->getCurrent();
    ASSERT_FALSE(info.isNull());
    HDCompareRecord record = *info.getCompareRecord();
    info.setRemark("seen");
    m_workspace->getView1()->close();
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    m_workspace->getView2()->close();
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));

    m_workspace->onLogRecordChanged(record, info);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    EXPECT_EQ(m_workspace->getView1()->fileName(), file("a.png"));
    EXPECT_EQ(m_workspace->getView2()->fileName(), file("b.png"));
    EXPECT_EQ(m_panel->getOptions().getRenderSize(), 9000);
    EXPECT_EQ(m_workspace->getView1()->renderSize(), 9000);
    EXPECT_EQ(m_panel->getOptions().getOffset(), Point2d(3, 4));
    EXPECT_EQ(m_panel->getRemark(), "seen");
    EXPECT_EQ(m_workspace->getView3()->offset(), QPoint(3, 4));
    EXPECT_GT(rastertest::findMarks(m_workspace->getView3()->shownImage2()).count, 0);
    // A replay adds no run.
    EXPECT_EQ(record.getCompareInfo().size(), 1);
}

TEST_F(ImageCompareWidgetsTest, ReplayOfMissingFilesComparesNothing)
{
    openPngs();
    HDCompareRecord record =
        HDCompareLogTreeNavigator::getInstance()->compareLog()->getOrCreateRecord("[img]x<->y");
    record.setFile1(file("gone1.png"));
    record.setFile2(file("gone2.png"));
    HDCompareInfo info = record.addCompareInfo(GDWGCompareOptions());
    viewparts::MessageCatcher catcher;
    m_workspace->onLogRecordChanged(record, info);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    EXPECT_EQ(catcher.texts.size(), 2);
    // The files shown before stay and nothing was compared under the record's name.
    EXPECT_EQ(m_workspace->getView1()->fileName(), file("a.png"));
    EXPECT_EQ(rastertest::findMarks(m_workspace->getView3()->shownImage2()).count, 0);
}

TEST_F(ImageCompareWidgetsTest, RecordWithoutNameEmptiesEverything)
{
    openPngs();
    m_panel->setRemark("old");
    HDCompareRecord none;
    HDCompareInfo noInfo;
    m_workspace->onLogRecordChanged(none, noInfo);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    EXPECT_FALSE(m_workspace->getView1()->hasOpend());
    EXPECT_FALSE(m_workspace->getView2()->hasOpend());
    EXPECT_TRUE(m_workspace->getView3()->shownImage1().tiles().isEmpty());
    EXPECT_TRUE(m_panel->getRemark().isEmpty());
}

TEST_F(ImageCompareWidgetsTest, RemarkIsSavedOnceTypingPauses)
{
    openPngs();
    m_workspace->compare(true);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    ASSERT_FALSE(m_log->getCurrent().isNull());
    const QString before = savedLog();
    QTest::keyClicks(m_panel->remarkEdit(), "crack");
    EXPECT_TRUE(m_workspace->isRemarkSavePending());
    EXPECT_EQ(savedLog(), before);
    EXPECT_EQ(m_log->getCurrent().getRemark(), "crack");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_workspace->isRemarkSavePending(); }, 30000));
    EXPECT_TRUE(savedLog().contains("crack"));

    // Leaving the entry writes a remark still waiting.
    QTest::keyClicks(m_panel->remarkEdit(), "s");
    HDCompareRecord none;
    HDCompareInfo noInfo;
    m_workspace->onLogRecordChanged(none, noInfo);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    EXPECT_TRUE(savedLog().contains("cracks"));
}

// A remark belongs to a run of its pair. Once another picture is opened in a view (here by the host, so
// the compare list keeps the old run), the panel shows nothing of the old pair and typing reaches no run of
// it; the new pair's Compare takes what was typed into its own run, and the old pair compared again shows
// its own.
TEST_F(ImageCompareWidgetsTest, RemarkStaysWithItsPair)
{
    openPngs();
    m_workspace->compare(true);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    QTest::keyClicks(m_panel->remarkEdit(), "crack");
    const HDCompareInfo oldRun = m_log->getCurrent();
    ASSERT_EQ(oldRun.getRemark().toStdString(), "crack");

    ASSERT_TRUE(rastertest::writePng(file("c.png"), 200, 100, true));
    m_workspace->getView2()->open(file("c.png"), false);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    EXPECT_EQ(m_panel->getRemark().toStdString(), "");
    QTest::keyClicks(m_panel->remarkEdit(), "typed");
    EXPECT_EQ(oldRun.getRemark().toStdString(), "crack");
    m_workspace->compare(true);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    EXPECT_EQ(recordNames(), QStringList({"[img]a.png<->b.png", "[img]a.png<->c.png"}));
    EXPECT_EQ(m_panel->getRemark().toStdString(), "typed");
    QTest::keyClicks(m_panel->remarkEdit(), "new");
    EXPECT_EQ(m_log->getCurrent().getRemark().toStdString(), "typednew");

    m_workspace->getView2()->open(file("b.png"), false);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    m_workspace->compare(true);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    EXPECT_EQ(m_panel->getRemark().toStdString(), "crack");
    EXPECT_EQ(oldRun.getRemark().toStdString(), "crack");
}

TEST_F(ImageCompareWidgetsTest, RemarkWithoutCurrentEntryWritesNothing)
{
    openPngs();
    m_panel->setRemark("nobody");
    EXPECT_FALSE(m_workspace->isRemarkSavePending());
}

// A sheet whose page grew (400 x 300 points to 600 x 450) with a line added: both pages are rendered at
// the scale that brings the larger one to the render size, so only the added line is marked, whichever
// view shows the larger page; so too at another render size. (Render sizes at which both pages have whole
// pixels: the unchanged lines then lie exactly on themselves.)
TEST_F(ImageCompareWidgetsTest, PagesOfDifferentSizesAreComparedAtOneScale)
{
    const auto sheet = [](bool added) {
        return [added](QPainter& painter) {
            painter.setPen(QPen(Qt::black, 2));
            painter.drawRect(QRectF(20, 20, 300, 200));
            painter.drawLine(QPointF(20, 20), QPointF(320, 220));
            painter.drawEllipse(QPointF(170, 120), 60, 40);
            if (added)
                painter.drawLine(QPointF(40, 260), QPointF(380, 260));
        };
    };
    ASSERT_TRUE(rastertest::writePdf(file("small.pdf"), QSizeF(400, 300), sheet(false)));
    ASSERT_TRUE(rastertest::writePdf(file("grown.pdf"), QSizeF(600, 450), sheet(true)));
    for (const bool grownFirst : {false, true}) {
        SCOPED_TRACE(grownFirst ? "the larger page in view 1" : "the larger page in view 2");
        m_workspace->getView1()->open(file(grownFirst ? "grown.pdf" : "small.pdf"), false);
        ASSERT_TRUE(rastertest::settled(m_workspace.get()));
        m_workspace->getView2()->open(file(grownFirst ? "small.pdf" : "grown.pdf"), false);
        ASSERT_TRUE(rastertest::settled(m_workspace.get()));
        for (const int size : {1800, 3000}) {
            SCOPED_TRACE(size);
            m_panel->renderSlider()->setValue(size);
            ASSERT_TRUE(rastertest::settled(m_workspace.get()));
            ASSERT_TRUE(renderedAt(size));
            const ImageCombineViewWidget* overlay = m_workspace->getView3();
            const QMultiImage& grown = grownFirst ? overlay->sourceImage1() : overlay->sourceImage2();
            const QMultiImage& small = grownFirst ? overlay->sourceImage2() : overlay->sourceImage1();
            EXPECT_EQ(grown.totalWidth(), size);
            EXPECT_EQ(small.totalWidth(), size * 400 / 600);
            m_workspace->compare(false);
            ASSERT_TRUE(rastertest::settled(m_workspace.get()));
            const rastertest::Marks marks =
                rastertest::findMarks(overlay->shownImage1(), overlay->shownImage2());
            const double scale = size / 600.0;
            EXPECT_GT(marks.count, 100);
            EXPECT_TRUE(QRect(QPoint(int(40 * scale) - 8, int(260 * scale) - 8),
                              QPoint(int(380 * scale) + 8, int(260 * scale) + 8))
                            .contains(rastertest::bounds(marks)))
                << marks.left << "," << marks.top << " - " << marks.right << "," << marks.bottom;
        }
    }
    // Pages of one size again: each at the render size, as always.
    openPdfs();
    EXPECT_EQ(m_workspace->getView1()->image().totalWidth(), m_panel->renderSizeBox()->value());
    EXPECT_EQ(m_workspace->getView2()->image().totalWidth(), m_panel->renderSizeBox()->value());
}

TEST_F(ImageCompareWidgetsTest, RealPngPairMarksLieInTheChangedArea)
{
    const QString a = QStringLiteral(CONTRAVA_DATA_DIR "/images/qcad_flange_png_small.a.png");
    const QString b = QStringLiteral(CONTRAVA_DATA_DIR "/images/qcad_flange_png_small.b.png");
    if (!QFile::exists(a) || !QFile::exists(b))
        GTEST_SKIP() << "the image corpus (" << CONTRAVA_DATA_DIR << "/images) is not here";
    m_workspace->getView1()->open(a, false);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    m_workspace->getView2()->open(b, false);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    m_workspace->compare(true);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    const rastertest::Marks marks =
        rastertest::findMarks(m_workspace->getView3()->shownImage1(), m_workspace->getView3()->shownImage2());
    EXPECT_GT(marks.count, 0);
    EXPECT_TRUE(QRect(QPoint(614, 443), QPoint(937, 719)).contains(rastertest::bounds(marks)));
    EXPECT_EQ(recordNames(), QStringList{"[img]qcad_flange_png_small.a.png<->qcad_flange_png_small.b.png"});
}

TEST_F(ImageCompareWidgetsTest, RealPdfPairMarksLieInTheChangedArea)
{
    const QString a = QStringLiteral(CONTRAVA_DATA_DIR "/pdf/qcad_flange_pdf_2016.a.pdf");
    const QString b = QStringLiteral(CONTRAVA_DATA_DIR "/pdf/qcad_flange_pdf_2016.b.pdf");
    if (!QFile::exists(a) || !QFile::exists(b))
        GTEST_SKIP() << "the PDF corpus (" << CONTRAVA_DATA_DIR << "/pdf) is not here";
    m_workspace->getView1()->open(a, false);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    m_workspace->getView2()->open(b, false);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    m_workspace->compare(true);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    const rastertest::Marks marks =
        rastertest::findMarks(m_workspace->getView3()->shownImage1(), m_workspace->getView3()->shownImage2());
    EXPECT_GT(marks.count, 0);
    EXPECT_TRUE(rastertest::flangePdfChangedArea(2000, 8).contains(rastertest::bounds(marks)));
}

// One drawing (three circles across the top, one below, a frame line): a picture of it is the part from the
// top left to its size, at one pixel a unit.
void drawCircles(QPainter& painter)
{
    painter.setPen(QPen(Qt::black, 3));
    for (const QPoint& centre : {QPoint(150, 150), QPoint(450, 150), QPoint(700, 150), QPoint(300, 450)})
        painter.drawEllipse(centre, 90, 90);
    painter.drawLine(10, 10, 790, 10);
}

bool writeCircles(const QString& path, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawCircles(painter);
    return painter.end() && image.save(path, "PNG");
}

// A picture's tiles put together.
QImage wholeOf(const QMultiImage& multi)
{
    QImage image(multi.totalWidth(), multi.totalHeight(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    for (const QMultiImage::Tile& tile : multi.tiles())
        if (!tile.image.isNull())
            painter.drawImage(tile.originX, tile.originY, tile.image);
    return image;
}

bool isMark(QRgb p)
{
    const QRgb rgb = p & 0xFFFFFF;
    return rgb == 0xFF0000 || rgb == 0x00FF00;
}

// Outside `overlap` (what the other picture lies over), whether each sure ink pixel of the picture as loaded
// shows in `colour` and each paper pixel unmarked; counts the ink and the pixels that are wrong.
void checkLoneInk(const QImage& loaded, const QImage& shown, const QRect& overlap, QRgb colour, int& ink,
                  int& wrong)
{
    const ImagePaper white;
    for (int y = 0; y < loaded.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(loaded.constScanLine(y));
        const auto* out = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        for (int x = 0; x < loaded.width(); ++x) {
            if (overlap.contains(x, y))
                continue;
            const uchar bgr[3] = {uchar(qBlue(in[x])), uchar(qGreen(in[x])), uchar(qRed(in[x]))};
            if (white.isSurelyInk(bgr)) {
                ++ink;
                wrong += (out[x] & 0xFFFFFF) != (colour & 0xFFFFFF);
            } else if (white.isSurelyPaper(bgr)) {
                wrong += isMark(out[x]);
            }
        }
    }
}

// Pictures and pages of different sizes, picture 2 moved by the offset boxes or dragged in the overlay.
struct ViewsCase
{
    const char* name;
    const char* file1;
    const char* file2;
    QPoint offset; // picture 2's pixel (x, y) meets picture 1's (x, y) + offset
    bool dragged;
};

void PrintTo(const ViewsCase& c, std::ostream* os)
{
    *os << c.name;
}

class ImageCompareWidgetsSizes : public ImageCompareWidgetsTest,
                                 public ::testing::WithParamInterface<ViewsCase>
{
protected:
    void SetUp() override
    {
        ImageCompareWidgetsTest::SetUp();
        ASSERT_TRUE(writeCircles(file("tall.png"), QSize(600, 600)));
        ASSERT_TRUE(writeCircles(file("wide.png"), QSize(800, 300)));
        ASSERT_TRUE(rastertest::writePdf(file("tall.pdf"), QSizeF(600, 600), drawCircles));
    }

    // Drags picture 2 in the overlay, in move mode, by about `by` picture pixels.
    void drag(const QPoint& by)
    {
        ImageCombineViewWidget* overlay = m_workspace->getView3();
        overlay->setMoveEnable(true);
        const double perPixel = overlay->camera()->getScale();
        const QPoint from(40, 40), to = from + QPoint(qRound(by.x() / perPixel), qRound(by.y() / perPixel));
        const auto send = [overlay](QEvent::Type type, QPoint at, Qt::MouseButton button,
                                    Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, overlay->mapToGlobal(at), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(overlay, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
};

TEST_P(ImageCompareWidgetsSizes, LoneInkIsMarkedInTheOverlay)
{
    const ViewsCase& c = GetParam();
    m_workspace->getView1()->open(file(c.file1), false);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    m_workspace->getView2()->open(file(c.file2), false);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    if (m_workspace->getView1()->isPDFImage()) {
        m_panel->renderSlider()->setValue(1000);
        ASSERT_TRUE(rastertest::settled(m_workspace.get()));
        ASSERT_TRUE(renderedAt(1000));
    }
    m_workspace->compare(false);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    if (c.dragged) {
        drag(c.offset);
    } else {
        m_panel->xOffsetBox()->setValue(c.offset.x());
        m_panel->yOffsetBox()->setValue(c.offset.y());
    }
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    const Point2d moved = m_panel->getOptions().getOffset();
    const QPoint offset(int(moved.x), int(moved.y));
    if (!c.dragged) {
        ASSERT_EQ(offset, c.offset);
    }
    const ImageCombineViewWidget* overlay = m_workspace->getView3();
    const QImage loaded1 = wholeOf(overlay->sourceImage1()), loaded2 = wholeOf(overlay->sourceImage2());
    const QRect overlap1 = loaded1.rect() & loaded2.rect().translated(offset);
    const QRect overlap2 = overlap1.translated(-offset);
    int ink = 0, wrong1 = 0, wrong2 = 0;
    checkLoneInk(loaded1, wholeOf(overlay->shownImage1()), overlap1, qRgb(0, 255, 0), ink, wrong1);
    checkLoneInk(loaded2, wholeOf(overlay->shownImage2()), overlap2, qRgb(255, 0, 0), ink, wrong2);
    EXPECT_GT(ink, 1000);
    EXPECT_EQ(wrong1, 0) << "picture 1 outside picture 2";
    EXPECT_EQ(wrong2, 0) << "picture 2 outside picture 1";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ImageCompareWidgetsSizes,
    ::testing::Values(ViewsCase{"TallOverWide", "tall.png", "wide.png", {0, 0}, false},
                      ViewsCase{"TallOverWideMovedRightAndDown", "tall.png", "wide.png", {40, 120}, false},
                      ViewsCase{"TallOverWideMovedLeftAndUp", "tall.png", "wide.png", {-150, -80}, false},
                      ViewsCase{"TallOverWideDraggedPartlyOutside", "tall.png", "wide.png", {450, 400}, true},
                      ViewsCase{"WideOverTall", "wide.png", "tall.png", {0, 0}, false},
                      ViewsCase{"PageOverPicture", "tall.pdf", "wide.png", {0, 0}, false},
                      ViewsCase{
                          "PageOverPictureMovedLeftAndDown", "tall.pdf", "wide.png", {-300, 100}, false}),
    [](const ::testing::TestParamInfo<ViewsCase>& info) { return std::string(info.param.name); });

// The steps along a line from a to b (pixels) with no pixel that `mark` accepts within three pixels across
// it; its ends are left out.
int stepsWithoutMark(const QImage& image, const QPointF& a, const QPointF& b,
                     const std::function<bool(QRgb)>& mark)
{
    const QPointF d = b - a;
    const bool across = std::abs(d.x()) >= std::abs(d.y());
    const int steps = int(across ? std::abs(d.x()) : std::abs(d.y()));
    int missing = 0;
    for (int i = 3; i < steps - 3; ++i) {
        const QPointF at = a + d * ((i + 0.5) / steps);
        bool marked = false;
        for (int k = -3; k <= 3 && !marked; ++k) {
            const QPoint p =
                across ? QPoint(int(at.x()), int(at.y()) + k) : QPoint(int(at.x()) + k, int(at.y()));
            marked = image.valid(p) && mark(image.pixel(p));
        }
        missing += !marked;
    }
    return missing;
}

// A stroke of a PDF page's content stream.
struct PageLine
{
    double width;
    QPointF from, to; // points, y up
};

// The content stream that strokes the lines.
template <size_t N> QByteArray strokesOf(const PageLine (&lines)[N])
{
    QByteArray content;
    for (const PageLine& l : lines)
        content += QByteArray::number(l.width) + " w " + QByteArray::number(l.from.x()) + ' ' +
                   QByteArray::number(l.from.y()) + " m " + QByteArray::number(l.to.x()) + ' ' +
                   QByteArray::number(l.to.y()) + " l S\n";
    return content;
}

// Lines that only page 2 has, drawn as plans exported from CAD programs draw them (width 0: the thinnest
// line the device can draw) and thinner still (0.05 pt): at either render size each is marked all along.
TEST_F(ImageCompareWidgetsTest, ThinLinesOnOnePageOnlyAreMarkedAllAlong)
{
    const QSizeF page(600, 420);
    const QByteArray frame = "0 w 20 20 m 580 20 l 580 400 l 20 400 l h S\n";
    const PageLine lines[] = {{0, {40, 300.37}, {560, 300.37}},
                              {0.05, {40, 250.81}, {560, 262.4}},
                              {0, {100.3, 40}, {120.6, 380}},
                              {0.05, {200.55, 40}, {200.55, 380}}};
    ASSERT_TRUE(rastertest::writePdfContent(file("plan.pdf"), page, frame));
    ASSERT_TRUE(rastertest::writePdfContent(file("plan-lines.pdf"), page, frame + strokesOf(lines)));
    m_workspace->getView1()->open(file("plan.pdf"), false);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    m_workspace->getView2()->open(file("plan-lines.pdf"), false);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    for (const int size : {1000, 2000}) {
        SCOPED_TRACE(size);
        m_panel->renderSlider()->setValue(size);
        ASSERT_TRUE(rastertest::settled(m_workspace.get()));
        ASSERT_TRUE(renderedAt(size));
        m_workspace->compare(false);
        ASSERT_TRUE(rastertest::settled(m_workspace.get()));
        const QImage shown2 = wholeOf(m_workspace->getView3()->shownImage2());
        const double scale = size / page.width();
        const auto pixel = [&](const QPointF& p) {
            return QPointF(p.x() * scale, (page.height() - p.y()) * scale);
        };
        for (const PageLine& l : lines)
            EXPECT_EQ(stepsWithoutMark(shown2, pixel(l.from), pixel(l.to),
                                       [](QRgb p) { return (p & 0xFFFFFF) == 0xFF0000; }),
                      0)
                << "the line of width " << l.width << " from (" << l.from.x() << ", " << l.from.y() << ")";
        // The frame both pages have is not marked.
        EXPECT_TRUE(
            QRect(pixel({35, 395}).toPoint(), pixel({565, 35}).toPoint())
                .contains(rastertest::bounds(rastertest::findMarks(m_workspace->getView3()->shownImage1(),
                                                                   m_workspace->getView3()->shownImage2()))));
    }
}

// A page of lines as plans exported from CAD programs draw them (width 0, the thinnest line the device can
// draw, and widths of one to two device pixels), against a picture of it that mutool makes at the same
// pixel size, hairlines one device pixel wide as PDF viewers draw them: no line is marked along its length,
// as it would be if this program drew it wider than the picture has it.
TEST_F(ImageCompareWidgetsTest, PageAgainstAnotherRenderersPictureOfItMarksNoLineAlong)
{
    if (QProcess::execute(QStringLiteral("mutool"), {QStringLiteral("-v")}) < 0)
        GTEST_SKIP() << "mutool (mupdf-tools) is not installed";
    const QSizeF page(600, 420);
    const PageLine lines[] = {{0, {40, 380.37}, {560, 380.37}}, {0, {40, 330.81}, {560, 342.4}},
                              {0, {60.3, 40}, {80.6, 300}},     {0.6, {40, 280.2}, {560, 280.2}},
                              {0.8, {40, 240.6}, {560, 250.1}}, {1.0, {140.45, 40}, {140.45, 220}},
                              {1.2, {200, 40}, {560, 200}}};
    ASSERT_TRUE(rastertest::writePdfContent(file("plan.pdf"), page, strokesOf(lines)));
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("mutool"), {"draw", "-q", "-w", "1000", "-h", "700", "-f", "-l", "1",
                                                     "-o", file("plan.png"), file("plan.pdf"), "1"}),
        0);
    m_workspace->getView1()->open(file("plan.pdf"), false);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    m_workspace->getView2()->open(file("plan.png"), false);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    m_panel->renderSlider()->setValue(1000);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    ASSERT_TRUE(renderedAt(1000));
    m_workspace->compare(true);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    const ImageCombineViewWidget* overlay = m_workspace->getView3();
    ASSERT_EQ(overlay->sourceImage1().totalWidth(), 1000);
    // With both pictures shown every mark goes onto picture 2.
    const QImage marks = wholeOf(overlay->shownImage2());
    const double scale = 1000 / page.width();
    const auto pixel = [&](const QPointF& p) {
        return QPointF(p.x() * scale, (page.height() - p.y()) * scale);
    };
    for (const PageLine& l : lines) {
        const QPointF a = pixel(l.from), b = pixel(l.to);
        const int steps = int(std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
        EXPECT_GT(stepsWithoutMark(marks, a, b, isMark), (steps - 6) * 9 / 10)
            << "the line of width " << l.width << " from (" << l.from.x() << ", " << l.from.y() << ")";
    }
}

// A page of lines as plans exported from CAD programs draw them, width 0 (the thinnest line the device can
// draw), thinner than a pixel and a pixel or two wide, centre lines and hatching, against a picture of it
// that mutool makes at the same pixel size as it draws by default: thin lines as light grey hairlines, where
// this program draws them a pixel wide in dark ink. Each is the same line in both, marked along a tenth of
// its length at most. A line left out of the picture is marked all along.
TEST_F(ImageCompareWidgetsTest, PageAgainstAnotherRenderersHairlinesMarksOnlyTheLineLeftOut)
{
    if (QProcess::execute(QStringLiteral("mutool"), {QStringLiteral("-v")}) < 0)
        GTEST_SKIP() << "mutool (mupdf-tools) is not installed";
    const QSizeF page(600, 420);
    std::vector<PageLine> lines = {{0, {40, 380.37}, {560, 380.37}},  {0, {40, 330.81}, {560, 342.4}},
                                   {0, {60.3, 40}, {80.6, 300}},      {0.1, {40, 300.2}, {560, 300.2}},
                                   {0.25, {40, 240.6}, {560, 270.1}}, {0, {140.45, 40}, {140.45, 220}},
                                   {0.2, {200, 40}, {560, 200}},      {0.6, {40, 360.2}, {560, 360.2}},
                                   {1.0, {40, 285.3}, {560, 285.3}},  {1.2, {230, 60}, {230, 180}}};
    for (int k = 0; k < 8; ++k) // hatching
        lines.push_back({0, {300.0 + 6.3 * k, 60}, {340.0 + 6.3 * k, 100}});
    // Centre lines, one of dashes and short dashes, one of dashes and dots (round caps on no length).
    const PageLine centreLine{0, {40, 20.4}, {560, 20.4}}, dottedLine{0, {40, 50.4}, {280, 50.4}};
    const size_t leftOut = 0;
    const auto content = [&](bool withLeftOut) {
        QByteArray stream;
        for (size_t i = 0; i < lines.size(); ++i)
            if (withLeftOut || i != leftOut)
                stream += strokesOf<1>({lines[i]});
        return stream + "[12 3 2 3] 0 d\n" + strokesOf<1>({centreLine}) + "1 J [12 3 0 3] 0 d\n" +
               strokesOf<1>({dottedLine});
    };
    ASSERT_TRUE(rastertest::writePdfContent(file("plan.pdf"), page, content(true)));
    ASSERT_TRUE(rastertest::writePdfContent(file("plan-less.pdf"), page, content(false)));
    lines.push_back(centreLine);
    lines.push_back(dottedLine);
    m_workspace->getView1()->open(file("plan.pdf"), false);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    for (const int size : {1000, 2000}) {
        SCOPED_TRACE(size);
        m_panel->renderSlider()->setValue(size);
        ASSERT_TRUE(renderedAt(size));
        const QMultiImage rendered = m_workspace->getView1()->image();
        const double scale = size / page.width();
        const auto pixel = [&](const QPointF& p) {
            return QPointF(p.x() * scale, (page.height() - p.y()) * scale);
        };
        for (const bool whole : {true, false}) {
            SCOPED_TRACE(whole ? "the whole page" : "a line left out");
            const QString png = file(QStringLiteral("plan-%1-%2.png").arg(size).arg(whole));
            ASSERT_EQ(QProcess::execute(QStringLiteral("mutool"),
                                        {"draw", "-q", "-w", QString::number(rendered.totalWidth()), "-h",
                                         QString::number(rendered.totalHeight()), "-f", "-o", png,
                                         file(whole ? "plan.pdf" : "plan-less.pdf"), "1"}),
                      0);
            m_workspace->getView2()->open(png, false);
            m_workspace->compare(false);
            ASSERT_TRUE(rastertest::settled(m_workspace.get()));
            // With both pictures shown every mark goes onto picture 2.
            const QImage marks = wholeOf(m_workspace->getView3()->shownImage2());
            m_workspace->zoomToFit();
            rastertest::saveShot(
                m_workspace->grab().toImage(),
                QStringLiteral("hairlines-%1-%2.png").arg(size).arg(whole ? "whole" : "left-out"));
            for (size_t i = 0; i < lines.size(); ++i) {
                const PageLine& l = lines[i];
                const QPointF a = pixel(l.from), b = pixel(l.to);
                const int steps = int(std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()))) - 6;
                const int unmarked = stepsWithoutMark(marks, a, b, isMark);
                if (!whole && i == leftOut)
                    EXPECT_EQ(
                        stepsWithoutMark(marks, a, b, [](QRgb p) { return (p & 0xFFFFFF) == 0x00FF00; }), 0)
                        << "the line left out";
                else
                    EXPECT_LE(steps - unmarked, steps / 10) << "the line of width " << l.width << " from ("
                                                            << l.from.x() << ", " << l.from.y() << ")";
            }
        }
    }
}

// The steps along a picture's line (pixels a to b, its ends left out) that the viewer shows without a
// screen pixel that `wanted` accepts within one pixel; steps off the screen do not count.
int screenGapsAlong(QMultiImageViewer* viewer, const QImage& shot, const QPoint& a, const QPoint& b,
                    const std::function<bool(QRgb)>& wanted)
{
    const auto screen = [viewer](const QPoint& p) {
        const Point2d s = viewer->camera()->worldToScreen(Point2d(p.x() + 0.5, -(p.y() + 0.5)));
        return QPointF(s.x, s.y);
    };
    const QPointF from = screen(a), to = screen(b);
    const int steps = int(std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y())));
    int gaps = 0;
    for (int i = 1; i < steps; ++i) {
        const QPointF at = from + (to - from) * (double(i) / steps);
        if (!shot.rect().adjusted(1, 1, -1, -1).contains(at.toPoint()))
            continue;
        bool seen = false;
        for (int dy = -1; dy <= 1 && !seen; ++dy)
            for (int dx = -1; dx <= 1 && !seen; ++dx) {
                const QPoint p(int(std::floor(at.x())) + dx, int(std::floor(at.y())) + dy);
                seen = shot.valid(p) && wanted(shot.pixel(p));
            }
        gaps += !seen;
    }
    return gaps;
}

// A large picture pair, the second with a line one pixel wide added, shown at a tenth of its size and at a
// third (AutoFit shows it so in a smaller window): the views show every line, the picture's edges among
// them, and the overlay marks the added line and circle all along, as the drawing views keep every changed
// entity at Fit.
TEST_F(ImageCompareWidgetsTest, LargePictureShownSmallKeepsInkAndMarksAllAlong)
{
    const QSize size(4000, 3000);
    const QPoint kept[][2] = {{{0, 0}, {3999, 0}}, {{3999, 0}, {3999, 2999}},   {{0, 2999}, {3999, 2999}},
                              {{0, 0}, {0, 2999}}, {{200, 2800}, {3800, 2300}}, {{3900, 300}, {3900, 2700}}};
    const QPoint added[2] = {{300, 400}, {3700, 1500}};
    const QPoint centre(2600, 1900);
    const int radius = 500;
    comparePicturePair("large", size, 0xFFFFFFFF, 0xFF000000, [&](QPainter& painter, bool withAdded) {
        for (const auto& line : kept)
            painter.drawLine(line[0], line[1]);
        if (withAdded) {
            painter.drawLine(added[0], added[1]);
            painter.drawEllipse(centre, radius, radius);
        }
    });
    QMultiImageViewer* views[] = {m_workspace->getView1()->viewer(), m_workspace->getView2()->viewer(),
                                  m_workspace->getView3()};
    const auto ink = [](QRgb p) { return qGray(p) < 64; };
    const auto red = [](QRgb p) { return (p & 0xFFFFFF) == 0xFF0000; };
    for (const double pixelsPerScreenPixel : {10.0, 3.0}) {
        SCOPED_TRACE(pixelsPerScreenPixel);
        for (QMultiImageViewer* view : views) {
            view->camera()->zoomAt(pixelsPerScreenPixel / view->camera()->getScale(), size.width() / 2.0,
                                   -size.height() / 2.0);
            ASSERT_NEAR(view->camera()->getScale(), pixelsPerScreenPixel, 1e-9);
        }
        const QImage shot1 = views[0]->grab().toImage(), shot2 = views[1]->grab().toImage();
        const QImage overlay = views[2]->grab().toImage();
        if (pixelsPerScreenPixel == 10.0)
            rastertest::saveShot(m_workspace->grab().toImage(), QStringLiteral("large-pair-at-a-tenth.png"));
        for (const auto& line : kept) {
            const QString name =
                QStringLiteral("the line from (%1, %2) in ").arg(line[0].x()).arg(line[0].y());
            EXPECT_EQ(screenGapsAlong(views[0], shot1, line[0], line[1], ink), 0)
                << qPrintable(name + "view 1");
            EXPECT_EQ(screenGapsAlong(views[1], shot2, line[0], line[1], ink), 0)
                << qPrintable(name + "view 2");
            EXPECT_EQ(screenGapsAlong(views[2], overlay, line[0], line[1], ink), 0)
                << qPrintable(name + "the overlay");
        }
        EXPECT_EQ(screenGapsAlong(views[1], shot2, added[0], added[1], ink), 0) << "the added line in view 2";
        EXPECT_EQ(screenGapsAlong(views[2], overlay, added[0], added[1], red), 0) << "the added line's mark";
        for (int degrees = 0; degrees < 360; degrees += 10) {
            const double a0 = qDegreesToRadians(double(degrees)), a1 = qDegreesToRadians(degrees + 10.0);
            const QPoint from = centre + QPoint(qRound(radius * std::cos(a0)), qRound(radius * std::sin(a0)));
            const QPoint to = centre + QPoint(qRound(radius * std::cos(a1)), qRound(radius * std::sin(a1)));
            EXPECT_EQ(screenGapsAlong(views[2], overlay, from, to, red), 0)
                << "the added circle's mark from " << degrees << " degrees";
        }
    }
}

// A pair of dark pictures (screen exports of a CAD program) with light lines one pixel wide, the second with
// a line added, at a tenth of their size: views 1 and 2 show every light line, the overlay every line of
// the grey copies and the added line's mark, all along.
TEST_F(ImageCompareWidgetsTest, DarkPairShownSmallKeepsLightLinesInEveryView)
{
    const QSize size(2000, 1500);
    const QPoint kept[][2] = {{{0, 0}, {1999, 0}}, {{1999, 0}, {1999, 1499}}, {{100, 1400}, {1900, 1150}}};
    const QPoint added[2] = {{150, 200}, {1850, 750}};
    comparePicturePair("dark", size, qRgb(24, 26, 30), qRgb(235, 235, 235),
                       [&](QPainter& painter, bool withAdded) {
                           for (const auto& line : kept)
                               painter.drawLine(line[0], line[1]);
                           if (withAdded)
                               painter.drawLine(added[0], added[1]);
                       });
    QMultiImageViewer* views[] = {m_workspace->getView1()->viewer(), m_workspace->getView2()->viewer(),
                                  m_workspace->getView3()};
    for (QMultiImageViewer* view : views)
        view->camera()->zoomAt(10.0 / view->camera()->getScale(), size.width() / 2.0, -size.height() / 2.0);
    QImage shots[3];
    for (int i = 0; i < 3; ++i)
        shots[i] = views[i]->grab().toImage();
    rastertest::saveShot(m_workspace->grab().toImage(), QStringLiteral("dark-pair-at-a-tenth.png"));
    const auto light = [](QRgb p) { return qGray(p) > 160; };
    const auto red = [](QRgb p) { return (p & 0xFFFFFF) == 0xFF0000; };
    const char* names[] = {"view 1", "view 2", "the overlay"};
    for (const auto& line : kept)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(screenGapsAlong(views[i], shots[i], line[0], line[1], light), 0)
                << "the line from (" << line[0].x() << ", " << line[0].y() << ") in " << names[i];
    EXPECT_EQ(screenGapsAlong(views[1], shots[1], added[0], added[1], light), 0)
        << "the added line in view 2";
    EXPECT_EQ(screenGapsAlong(views[2], shots[2], added[0], added[1], red), 0) << "the added line's mark";
}

// What a user meets in the compare window with pictures and pages: a PDF page beside a picture of it, on
// either side, at the render size the panel shows; AutoFit in 2-Up on pictures of two sizes or with an
// offset; a remark typed before the pair's first Compare.
enum class PairRoad
{
    PageAtRenderSize,
    AutoFitTwoUp,
    RemarkBeforeCompare
};

struct PairCase
{
    const char* name;
    PairRoad road;
    // AutoFit: the two pictures' sizes, picture 2's offset, and whether the overlay shows beside them.
    QSize size1, size2;
    QPoint offset;
    bool overlay;
    // Render size: Compare pressed before the pages of the new size came in.
    bool compareAtOnce;
    // Remark: the pair was logged before (opened from its row in the Compare List), with this remark.
    bool logged;
    const char* loggedRemark;
};

void PrintTo(const PairCase& c, std::ostream* os)
{
    *os << c.name;
}

// A sheet: a frame along the edges and a circle; picture 2 also has a circle near its far corner.
bool writeSheet(const QString& path, const QSize& size, bool extraCircle)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawRect(QRect(QPoint(2, 2), size - QSize(5, 5)));
    const int radius = qMin(size.width(), size.height()) / 6;
    painter.drawEllipse(QPoint(size.width() / 3, size.height() / 3), radius, radius);
    if (extraCircle)
        painter.drawEllipse(QPoint(size.width() - radius - 10, size.height() - radius - 10), radius, radius);
    return painter.end() && image.save(path, "PNG");
}

// Where a camera shows a box of its world, in its view's pixels.
QRectF shownRect(ISceneCamera* camera, const Box2d& box)
{
    const Point2d topLeft = camera->worldToScreen(Point2d(box.minx, box.maxy));
    const Point2d bottomRight = camera->worldToScreen(Point2d(box.maxx, box.miny));
    return QRectF(QPointF(topLeft.x, topLeft.y), QPointF(bottomRight.x, bottomRight.y));
}

// Whole in the view, but for half a pixel of rounding.
::testing::AssertionResult wholeIn(const QRectF& shown, const QWidget* view)
{
    if (QRectF(view->rect()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(shown))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "shown at " << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height()
           << " in a view of " << view->width() << "x" << view->height();
}

class ImageComparePairs : public ImageCompareWidgetsTest, public ::testing::WithParamInterface<PairCase>
{
protected:
    void checkPageAtRenderSize(const PairCase& c);
    void checkAutoFit(const PairCase& c);
    void checkRemark(const PairCase& c);

    // The page, drawn, and a picture of it 1000 pixels wide (the page rendered at that size).
    void writePageAndPicture()
    {
        ASSERT_TRUE(rastertest::writePdf(file("sheet.pdf"), QSizeF(600, 450), [](QPainter& painter) {
            painter.setPen(QPen(Qt::black, 2));
            painter.drawRect(QRectF(20, 20, 560, 410));
            painter.drawEllipse(QPointF(200, 200), 90, 90);
            painter.drawLine(QPointF(20, 430), QPointF(580, 20));
        }));
        ImageFileViewWidget scratch(nullptr, false);
        scratch.setRenderSize(1000);
        scratch.open(file("sheet.pdf"), false);
        ASSERT_EQ(scratch.image().totalWidth(), 1000);
        ASSERT_TRUE(scratch.image().tiles().first().image.save(file("sheet.png"), "PNG"));
    }

    // Marks of a comparison of the page and its picture at render size 1000, the page on the side given.
    int marksAtRenderSize1000(bool pageFirst, bool compareAtOnce)
    {
        ImageFileViewWidget* pageView = pageFirst ? m_workspace->getView1() : m_workspace->getView2();
        m_workspace->getView1()->open(file(pageFirst ? "sheet.pdf" : "sheet.png"), false);
        EXPECT_TRUE(rastertest::settled(m_workspace.get()));
        m_workspace->getView2()->open(file(pageFirst ? "sheet.png" : "sheet.pdf"), false);
        EXPECT_TRUE(rastertest::settled(m_workspace.get()));
        EXPECT_TRUE(pageView->isPDFImage());
        m_panel->renderSlider()->setValue(1000);
        EXPECT_TRUE(rastertest::settled(m_workspace.get()));
        EXPECT_EQ(m_panel->renderSizeBox()->value(), 1000);
        if (!compareAtOnce)
            EXPECT_TRUE(QTest::qWaitFor([&] { return !m_workspace->isRenderPending(); }, 30000));
        m_workspace->compare(true);
        EXPECT_TRUE(rastertest::settled(m_workspace.get()));
        const ImageCombineViewWidget* overlay = m_workspace->getView3();
        EXPECT_EQ(pageView->renderSize(), 1000);
        EXPECT_EQ(pageView->image().totalWidth(), 1000);
        EXPECT_EQ((pageFirst ? overlay->sourceImage1() : overlay->sourceImage2()).totalWidth(), 1000);
        EXPECT_EQ(m_log->getCurrent().getOptions().getRenderSize(), 1000);
        // The picture's own pixels are the offset's units: it stays.
        EXPECT_EQ(m_panel->getOptions().getOffset(), Point2d(0, 0));
        const int marks = rastertest::findMarks(overlay->shownImage1(), overlay->shownImage2()).count;
        m_workspace->zoomToFit();
        rastertest::saveShot(m_workspace->grab().toImage(),
                             QStringLiteral("render-size-1000-page-as-drawing-%1%2.png")
                                 .arg(pageFirst ? 1 : 2)
                                 .arg(compareAtOnce ? "-compared-at-once" : ""));
        // The next order starts from the panel's first size again.
        m_panel->resetButton()->click();
        return marks;
    }
};

void ImageComparePairs::checkPageAtRenderSize(const PairCase& c)
{
    writePageAndPicture();
    const int pageFirst = marksAtRenderSize1000(true, c.compareAtOnce);
    EXPECT_EQ(pageFirst, 0) << "the page and its picture, the page as drawing 1";
    EXPECT_EQ(marksAtRenderSize1000(false, c.compareAtOnce), pageFirst) << "the page as drawing 2";
}

void ImageComparePairs::checkAutoFit(const PairCase& c)
{
    ASSERT_TRUE(writeSheet(file("one.png"), c.size1, false));
    ASSERT_TRUE(writeSheet(file("two.png"), c.size2, true));
    m_workspace->setSideBySideVisible(true);
    m_workspace->setOverlayVisible(c.overlay);
    m_workspace->getView1()->open(file("one.png"), false);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    m_workspace->getView2()->open(file("two.png"), false);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    m_panel->xOffsetBox()->setValue(c.offset.x());
    m_panel->yOffsetBox()->setValue(c.offset.y());
    m_workspace->compare(true);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    QMultiImageViewer* viewer1 = m_workspace->getView1()->viewer();
    QMultiImageViewer* viewer2 = m_workspace->getView2()->viewer();
    ImageCombineViewWidget* overlay = m_workspace->getView3();
    // Laid out: the side-by-side views take the height the overlay leaves them.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return viewer1->isVisible() && overlay->isVisible() == c.overlay && viewer1->height() > 200; },
        30000));
    QApplication::processEvents();

    m_workspace->zoomToFit();
    rastertest::saveShot(m_workspace->grab().toImage(), QStringLiteral("%1.png").arg(c.name));
    const Box2d picture1(0, -c.size1.height(), c.size1.width(), 0);
    const Box2d picture2(c.offset.x(), -(c.offset.y() + c.size2.height()), c.offset.x() + c.size2.width(),
                         -c.offset.y());
    const QRectF shown1 = shownRect(viewer1->camera(), picture1);
    const QRectF shown2 = shownRect(viewer2->camera(), picture2);
    EXPECT_TRUE(wholeIn(shown1, viewer1)) << "picture 1 in view 1";
    EXPECT_TRUE(wholeIn(shown2, viewer2)) << "picture 2 in view 2";
    if (c.overlay) {
        EXPECT_TRUE(wholeIn(shownRect(overlay->camera(), picture1), overlay)) << "picture 1 in the overlay";
        EXPECT_TRUE(wholeIn(shownRect(overlay->camera(), picture2), overlay)) << "picture 2 in the overlay";
    }
    // Fitted, not a speck: the larger picture takes a good part of its view.
    EXPECT_GT(qMax(shown1.width() / viewer1->width(), shown2.width() / viewer2->width()) +
                  qMax(shown1.height() / viewer1->height(), shown2.height() / viewer2->height()),
              0.6);
    // A zoom and a pan, and AutoFit brings the same fit back.
    const Point2d before = viewer2->camera()->worldToScreen(Point2d(picture2.maxx, picture2.miny));
    viewer1->camera()->zoomAt(0.3, 0, 0);
    viewer1->camera()->pan(40, -25);
    m_workspace->zoomToFit();
    const Point2d after = viewer2->camera()->worldToScreen(Point2d(picture2.maxx, picture2.miny));
    EXPECT_NEAR(after.x, before.x, 0.5);
    EXPECT_NEAR(after.y, before.y, 0.5);
}

void ImageComparePairs::checkRemark(const PairCase& c)
{
    // As the host wires the Compare List to the window.
    QObject::connect(m_log, &HDCompareLogWidget::recordChanged, m_workspace.get(),
                     &ImageCompareWidgets::onLogRecordChanged);
    openPngs();
    QString expected = QStringLiteral("typed");
    if (c.logged) {
        m_workspace->compare(true);
        ASSERT_TRUE(rastertest::settled(m_workspace.get()));
        m_log->getCurrent().setRemark(QString::fromLatin1(c.loggedRemark));
        ASSERT_TRUE(rastertest::writePng(file("c.png"), 200, 100, true));
        m_workspace->getView2()->open(file("c.png"), false);
        ASSERT_TRUE(rastertest::settled(m_workspace.get()));
        m_workspace->compare(true);
        ASSERT_TRUE(rastertest::settled(m_workspace.get()));
        // The pair's row in the Compare List, opened.
        QTreeWidget* list = m_log->treeWidget();
        const QList<QTreeWidgetItem*> rows =
            list->findItems(QStringLiteral("[img]a.png<->b.png"), Qt::MatchExactly, 0);
        ASSERT_EQ(rows.size(), 1);
        emit list->itemActivated(rows.first(), 0);
        ASSERT_TRUE(rastertest::settled(m_workspace.get()));
        ASSERT_EQ(m_workspace->getView2()->fileName(), file("b.png"));
        EXPECT_EQ(m_panel->getRemark().toStdString(), "") << "the box holds no other pair's remark";
        if (*c.loggedRemark)
            expected = QStringLiteral("%1\ntyped").arg(QString::fromLatin1(c.loggedRemark));
    }
    QTest::keyClicks(m_panel->remarkEdit(), "typed");
    m_workspace->compare(true);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    const HDCompareInfo run = m_log->getCurrent();
    ASSERT_FALSE(run.isNull());
    ASSERT_TRUE(HDCompareLog::sameFile(run.getCompareRecord()->getFile2(), file("b.png")));
    EXPECT_EQ(run.getRemark().toStdString(), expected.toStdString());
    EXPECT_EQ(m_panel->getRemark().toStdString(), expected.toStdString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_workspace->isRemarkSavePending(); }, 30000));
    EXPECT_TRUE(savedLog().contains(QStringLiteral("typed")));
    // Typed again, it goes into that run at once.
    QTest::keyClicks(m_panel->remarkEdit(), "!");
    EXPECT_EQ(m_log->getCurrent().getRemark().toStdString(), (expected + "!").toStdString());
}

TEST_P(ImageComparePairs, KeepsWhatTheUserSees)
{
    const PairCase& c = GetParam();
    switch (c.road) {
    case PairRoad::PageAtRenderSize:
        checkPageAtRenderSize(c);
        break;
    case PairRoad::AutoFitTwoUp:
        checkAutoFit(c);
        break;
    case PairRoad::RemarkBeforeCompare:
        checkRemark(c);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ImageComparePairs,
    ::testing::Values(
        PairCase{
            "PageAsDrawing2AtRenderSize", PairRoad::PageAtRenderSize, {}, {}, {}, false, false, false, ""},
        PairCase{"PageAsDrawing2ComparedBeforeItsRenderCameIn",
                 PairRoad::PageAtRenderSize,
                 {},
                 {},
                 {},
                 false,
                 true,
                 false,
                 ""},
        PairCase{"AutoFitSmallAndLarge",
                 PairRoad::AutoFitTwoUp,
                 {300, 300},
                 {1200, 900},
                 {0, 0},
                 false,
                 false,
                 false,
                 ""},
        PairCase{"AutoFitTallAndWide",
                 PairRoad::AutoFitTwoUp,
                 {600, 600},
                 {800, 300},
                 {0, 0},
                 false,
                 false,
                 false,
                 ""},
        PairCase{"AutoFitWithAnOffset",
                 PairRoad::AutoFitTwoUp,
                 {600, 600},
                 {600, 600},
                 {120, 150},
                 false,
                 false,
                 false,
                 ""},
        PairCase{"AutoFitWithAnOffsetAndTheOverlay",
                 PairRoad::AutoFitTwoUp,
                 {800, 300},
                 {600, 600},
                 {-100, 80},
                 true,
                 false,
                 false,
                 ""},
        PairCase{"RemarkOfANewPair", PairRoad::RemarkBeforeCompare, {}, {}, {}, false, false, false, ""},
        PairCase{"RemarkOfALoggedPair", PairRoad::RemarkBeforeCompare, {}, {}, {}, false, false, true, ""},
        PairCase{"RemarkOfALoggedPairWithARemark",
                 PairRoad::RemarkBeforeCompare,
                 {},
                 {},
                 {},
                 false,
                 false,
                 true,
                 "crack"}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

// A feature of two aligned pictures stands at one place in view 1 and view 2, as in the overlay, after
// AutoFit, zoomed in on it, and when view 2 or the overlay is moved. Picture 2's pixel (x, y) meets picture
// 1's (x, y) + offset; both carry a blue square where the feature is.
struct FeatureCase
{
    const char* name;
    QSize size1, size2;
    QPoint feature1; // in picture 1's pixels
    QPoint offset;
};

void PrintTo(const FeatureCase& c, std::ostream* os)
{
    *os << c.name;
}

// A sheet with a frame and a blue square of 30 pixels about the feature.
bool writeFeature(const QString& path, const QSize& size, const QPoint& feature)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawRect(QRect(QPoint(2, 2), size - QSize(5, 5)));
    painter.fillRect(QRect(feature - QPoint(15, 15), QSize(30, 30)), Qt::blue);
    return painter.end() && image.save(path, "PNG");
}

// Where a viewer shows the blue square, from the middle of the view, in screen pixels; null when it does
// not show it.
std::optional<QPointF> featureOnScreen(QMultiImageViewer* viewer)
{
    const QImage shot = viewer->grab().toImage().convertToFormat(QImage::Format_RGB32);
    double sumX = 0, sumY = 0;
    int count = 0;
    for (int y = 0; y < shot.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x) {
            if (qBlue(line[x]) > 200 && qRed(line[x]) < 60 && qGreen(line[x]) < 60) {
                sumX += x + 0.5;
                sumY += y + 0.5;
                ++count;
            }
        }
    }
    if (count < 4)
        return std::nullopt;
    return QPointF(sumX / count - viewer->width() / 2.0, sumY / count - viewer->height() / 2.0);
}

class ImageCompareFeature : public ImageCompareWidgetsTest, public ::testing::WithParamInterface<FeatureCase>
{
protected:
    // The square in view 1 and in view 2, at one place (but for a pixel of rounding).
    void expectOnePlace(const QString& when)
    {
        SCOPED_TRACE(when.toStdString());
        const auto in1 = featureOnScreen(m_workspace->getView1()->viewer());
        const auto in2 = featureOnScreen(m_workspace->getView2()->viewer());
        ASSERT_TRUE(in1.has_value()) << "view 1 does not show the feature";
        ASSERT_TRUE(in2.has_value()) << "view 2 does not show the feature";
        EXPECT_NEAR(in2->x(), in1->x(), 1.5) << "view 2 shows the feature beside view 1's";
        EXPECT_NEAR(in2->y(), in1->y(), 1.5) << "view 2 shows the feature above or below view 1's";
    }
};

TEST_P(ImageCompareFeature, StandsAtOnePlaceInBothViews)
{
    const FeatureCase& c = GetParam();
    const QPoint feature2 = c.feature1 - c.offset;
    ASSERT_TRUE(writeFeature(file("one.png"), c.size1, c.feature1));
    ASSERT_TRUE(writeFeature(file("two.png"), c.size2, feature2));
    m_workspace->setSideBySideVisible(true);
    m_workspace->setOverlayVisible(true);
    m_workspace->getView1()->open(file("one.png"), false);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    m_workspace->getView2()->open(file("two.png"), false);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    m_panel->xOffsetBox()->setValue(c.offset.x());
    m_panel->yOffsetBox()->setValue(c.offset.y());
    QMultiImageViewer* viewer1 = m_workspace->getView1()->viewer();
    ImageCombineViewWidget* overlay = m_workspace->getView3();
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer1->isVisible() && viewer1->height() > 200; }, 5000));
    QApplication::processEvents();

    m_workspace->zoomToFit();
    rastertest::saveShot(m_workspace->grab().toImage(), QStringLiteral("feature-2up-%1.png").arg(c.name));
    expectOnePlace(QStringLiteral("AutoFit"));
    // Zoomed in on the feature in view 1, two steps.
    const Point2d at(c.feature1.x(), -c.feature1.y());
    for (int step = 1; step <= 2; ++step) {
        viewer1->camera()->zoomAt(0.618, at.x, at.y);
        expectOnePlace(QStringLiteral("zoom step %1").arg(step));
    }
    rastertest::saveShot(m_workspace->grab().toImage(),
                         QStringLiteral("feature-2up-%1-zoomed.png").arg(c.name));
    // View 2 moved, then the overlay: the others follow.
    m_workspace->getView2()->viewer()->camera()->pan(20, -12);
    expectOnePlace(QStringLiteral("view 2 moved"));
    overlay->camera()->pan(-30, 8);
    expectOnePlace(QStringLiteral("overlay moved"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ImageCompareFeature,
    ::testing::Values(FeatureCase{"XOnly", {600, 400}, {600, 400}, {300, 200}, {120, 0}},
                      FeatureCase{"YOnly", {600, 400}, {600, 400}, {300, 200}, {0, 150}},
                      FeatureCase{"BothMovedBack", {600, 400}, {600, 400}, {200, 150}, {-120, -150}},
                      FeatureCase{"NegativeTwoSizes", {800, 300}, {600, 600}, {100, 100}, {-200, -100}},
                      FeatureCase{"LargerThanPicture1", {300, 200}, {1200, 900}, {150, 100}, {-800, -500}},
                      FeatureCase{"LargerThanPicture2", {1200, 900}, {300, 200}, {1000, 750}, {900, 650}}),
    [](const ::testing::TestParamInfo<FeatureCase>& info) { return std::string(info.param.name); });

// The copy of a picture made transparent where it is white, its transparent pixels storing black (as PNG
// optimisers store them).
bool writeTransparentCopy(const QString& from, const QString& to)
{
    QImage picture = QImage(from).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (qRed(line[x]) == 255 && qGreen(line[x]) == 255 && qBlue(line[x]) == 255)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return !picture.isNull() && picture.save(to);
}

// Pixels of the file views' background colour, where no picture is drawn.
int backgroundPixels(QWidget* view)
{
    const QImage shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            count += shot.pixel(x, y) == qRgb(160, 160, 164) ? 1 : 0;
    return count;
}

// A picture made transparent where it is white lies on the white page like the original: compared with
// it, nothing is marked, and its view shows the page where the original shows white, whatever colour its
// transparent pixels store. The fixtures were made with `convert IN -fuzz 2% -transparent white OUT.png`
// (white kept), then with the transparent pixels stored black, and as a palette.
TEST_F(ImageCompareWidgetsTest, TransparentCopyComparesAndShowsLikeItsOriginal)
{
    const QString original = viewparts::testDataFile("images/picture_lines.png");
    struct Case
    {
        QString original, transparent;
    };
    QVector<Case> cases;
    for (const char* copy : {"transparent", "transparent_black", "transparent_palette"})
        cases.append(
            {original, viewparts::testDataFile(QStringLiteral("images/picture_lines.%1.png").arg(copy))});
    const QString flange = QStringLiteral(CONTRAVA_DATA_DIR "/images/qcad_flange_png_small.a.png");
    if (QFile::exists(flange)) {
        ASSERT_TRUE(writeTransparentCopy(flange, file("flange.transparent.png")));
        cases.append({flange, file("flange.transparent.png")});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transparent.toStdString());
        ImageFileViewWidget* view2 = m_workspace->getView2();
        m_workspace->getView1()->open(c.original, false);
        ASSERT_TRUE(rastertest::settled(m_workspace.get()));
        ASSERT_TRUE(rastertest::openRead(view2, c.original));
        const int originalBackground = backgroundPixels(view2->viewer());
        ASSERT_TRUE(rastertest::openRead(view2, c.transparent));
        ASSERT_TRUE(rastertest::settled(m_workspace.get()));
        ASSERT_TRUE(view2->hasOpend());
        EXPECT_EQ(backgroundPixels(view2->viewer()), originalBackground);
        EXPECT_EQ(view2->image().tiles().first().image.pixel(0, 0), qRgb(255, 255, 255));
        m_workspace->compare(true);
        ASSERT_TRUE(rastertest::settled(m_workspace.get()));
        const ImageCombineViewWidget* overlay = m_workspace->getView3();
        EXPECT_EQ(rastertest::findMarks(overlay->shownImage1(), overlay->shownImage2()).count, 0);
    }
}

} // namespace

namespace {

// A comparison that ends neither done nor cancelled (here: the work throws) shows the pictures as loaded,
// says what failed, logs nothing, and the next Compare compares.
TEST_F(ImageCompareWidgetsTest, FailedComparisonShowsThePicturesSaysWhyAndTheNextOneCompares)
{
    openPngs();
    ImageCombineViewWidget* overlay = m_workspace->getView3();
    const int runs = loggedRuns();
    overlay->setBeforeComparing([] { throw std::runtime_error("no room for a grey tile"); });
    viewparts::MessageCatcher catcher;
    m_workspace->compare(true);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !catcher.texts.isEmpty(); }, 30000));
    EXPECT_TRUE(catcher.texts.first().contains(QLatin1String("no room for a grey tile")))
        << catcher.texts.first().toStdString();
    EXPECT_FALSE(overlay->showsResult());
    EXPECT_EQ(overlay->shownImage1().tiles().first().image.cacheKey(),
              overlay->sourceImage1().tiles().first().image.cacheKey());
    EXPECT_EQ(overlay->shownImage2().tiles().first().image.cacheKey(),
              overlay->sourceImage2().tiles().first().image.cacheKey());
    EXPECT_EQ(loggedRuns(), runs);

    overlay->setBeforeComparing(nullptr);
    m_workspace->compare(true);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    EXPECT_TRUE(overlay->showsResult());
    EXPECT_GT(rastertest::findMarks(overlay->shownImage2()).count, 0);
    EXPECT_EQ(loggedRuns(), runs + 1);
}

// After a Cancel each picture is ranked on its own paper again, not on the grey paper of the copies the
// comparison made: a black line on blue paper stays whole in the overlay at a tenth.
TEST_F(ImageCompareWidgetsTest, CancelledComparisonShowsEachPictureOnItsOwnPaper)
{
    const QSize size(2000, 1500);
    const QPoint kept[2] = {{30, 700}, {1970, 700}};
    comparePicturePair("blue", size, qRgb(20, 40, 220), qRgb(0, 0, 0), [&](QPainter& painter, bool second) {
        painter.drawLine(kept[0], kept[1]);
        if (second)
            painter.drawLine(QPoint(200, 200), QPoint(1800, 300));
    });
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    ImageCombineViewWidget* overlay = m_workspace->getView3();
    ASSERT_TRUE(overlay->showsResult());
    auto open = std::make_shared<std::atomic<bool>>(false);
    overlay->setBeforeComparing([open] {
        while (!open->load())
            QThread::msleep(1);
    });
    m_workspace->compare(true);
    ASSERT_TRUE(overlay->isComparing());
    overlay->cancelComparison();
    *open = true;
    overlay->setBeforeComparing(nullptr);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    EXPECT_FALSE(overlay->showsResult());
    overlay->camera()->zoomAt(10.0 / overlay->camera()->getScale(), size.width() / 2.0, -size.height() / 2.0);
    const QImage shot = overlay->grab().toImage();
    rastertest::saveShot(shot, QStringLiteral("blue-pair-cancelled-at-a-tenth.png"));
    EXPECT_EQ(screenGapsAlong(overlay, shot, kept[0], kept[1], [](QRgb p) { return qGray(p) < 40; }), 0);
}

// Compare pressed while a picture is read waits for it, says so, and compares once it is read; the read
// that lasts shows its progress with Cancel in the view, which stops it and leaves the view as it was.
TEST_F(ImageCompareWidgetsTest, PicturesAreReadOffTheWindowsThreadAndCompareWaitsForThem)
{
    openPngs();
    const int runs = loggedRuns();
    ImageFileViewWidget* view1 = m_workspace->getView1();
    ASSERT_TRUE(rastertest::writePng(file("c.png"), 200, 100, false));
    auto held = std::make_shared<QSemaphore>();
    DrawingReadPage::runOnReaderThread([held] { held->tryAcquire(1, 60000); });
    QSignalSpy stopped(view1, &ImageFileViewWidget::openStopped);
    view1->open(file("c.png"), true);
    EXPECT_TRUE(view1->isLoading());
    EXPECT_EQ(view1->fileName(), file("a.png")) << "the view shows its picture until the new one is read";
    m_workspace->compare(true);
    EXPECT_TRUE(m_workspace->isBusy());
    EXPECT_EQ(view1->note(), QStringLiteral("Compare starts once both pictures are read."));
    // The read that lasts shows its page; its Cancel stops it.
    DrawingReadPage* page = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            page = view1->findChild<DrawingReadPage*>();
            return page && page->isVisible();
        },
        30000));
    QPushButton* cancel = page->findChild<QPushButton*>(QStringLiteral("DrawingReadCancel"));
    ASSERT_TRUE(cancel && cancel->isVisible());
    rastertest::saveShot(m_workspace->grab().toImage(), QStringLiteral("picture-read-in-the-view.png"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(view1->isLoading());
    ASSERT_EQ(stopped.count(), 1);
    EXPECT_FALSE(stopped.first().at(1).toBool());
    EXPECT_EQ(view1->fileName(), file("a.png"));
    EXPECT_EQ(view1->currentPage(), int(ImageFileViewWidget::ImagePage));
    // The Compare that waited compares the pair shown.
    held->release();
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    EXPECT_GT(rastertest::findMarks(m_workspace->getView3()->shownImage2()).count, 0);
    EXPECT_EQ(loggedRuns(), runs + 1);

    // Read to its end, the new picture is compared.
    DrawingReadPage::runOnReaderThread([held] { held->tryAcquire(1, 60000); });
    view1->open(file("c.png"), true);
    m_workspace->compare(true);
    held->release();
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    EXPECT_EQ(view1->fileName(), file("c.png"));
    EXPECT_EQ(view1->note(), QString());
    EXPECT_EQ(loggedRuns(), runs + 2);
}

// A compare-list entry chosen while a view reads a file the user opened is taken whole once the reads
// end: both views show its pair, its options and its comparison; of two choices the later one wins.
TEST_F(ImageCompareWidgetsTest, EntryChosenWhileAPictureIsReadIsShownOnceItIs)
{
    openPngs();
    ASSERT_TRUE(rastertest::writePng(file("c.png"), 200, 100, true));
    ASSERT_TRUE(rastertest::writePng(file("d.png"), 200, 100, false));
    GDWGCompareOptions first, second;
    first.setOffset(Point2d(2, 1));
    second.setOffset(Point2d(5, -3));
    m_log->add(QStringLiteral("[img]c.png<->d.png"), file("c.png"), file("d.png"), first, false);
    HDCompareInfo run1 = m_log->getCurrent();
    m_log->add(QStringLiteral("[img]d.png<->a.png"), file("d.png"), file("a.png"), second, false);
    HDCompareInfo run2 = m_log->getCurrent();
    HDCompareRecord record1 = *run1.getCompareRecord(), record2 = *run2.getCompareRecord();
    m_log->cancelSelect();

    auto held = std::make_shared<QSemaphore>();
    DrawingReadPage::runOnReaderThread([held] { held->tryAcquire(1, 60000); });
    // The user's own Open, still being read, then two choices in the list.
    m_workspace->getView2()->open(file("c.png"), true);
    m_workspace->onLogRecordChanged(record1, run1);
    m_workspace->onLogRecordChanged(record2, run2);
    EXPECT_TRUE(m_workspace->isBusy());
    held->release();
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    EXPECT_EQ(m_workspace->getView1()->fileName(), file("d.png"));
    EXPECT_EQ(m_workspace->getView2()->fileName(), file("a.png"));
    EXPECT_EQ(m_panel->getOptions().getOffset(), Point2d(5, -3));
    ImageCombineViewWidget* overlay = m_workspace->getView3();
    EXPECT_TRUE(overlay->showsResult());
    EXPECT_EQ(overlay->resultOptions().getOffset(), Point2d(5, -3));
    EXPECT_EQ(overlay->offset(), QPoint(5, -3));
    EXPECT_EQ(m_log->getCurrent().getId(), run2.getId());
}

// How a Compare List entry is chosen.
enum class ListChoice
{
    Run,
    PairRow
};

struct ChoiceCase
{
    const char* name;
    ListChoice choice;
};

class ImageCompareChoice : public ImageCompareWidgetsTest, public ::testing::WithParamInterface<ChoiceCase>
{
};

// Compare pressed while the pictures the user opened are read, then an entry of another pair chosen in the
// Compare List: the latest choice wins. The Compare that waited is dropped: a run is shown and compared as
// logged, a pair's row is shown without a comparison, and neither rewrites the run in the compare log.
TEST_P(ImageCompareChoice, DropsACompareThatWaitedForThePictures)
{
    const ChoiceCase& c = GetParam();
    // As the host wires the Compare List to the window.
    QObject::connect(m_log, &HDCompareLogWidget::recordChanged, m_workspace.get(),
                     &ImageCompareWidgets::onLogRecordChanged);
    openPngs();
    ASSERT_TRUE(rastertest::writePng(file("c.png"), 200, 100, false));
    ASSERT_TRUE(rastertest::writePng(file("d.png"), 200, 100, true));
    ASSERT_TRUE(rastertest::writePng(file("e.png"), 200, 100, true));
    GDWGCompareOptions logged;
    logged.setOffset(Point2d(4, -2));
    logged.setRenderSize(2600);
    m_log->add(QStringLiteral("[img]c.png<->d.png"), file("c.png"), file("d.png"), logged, false);
    HDCompareInfo run = m_log->getCurrent();
    ASSERT_FALSE(run.isNull());
    const QDateTime longAgo(QDate(2001, 2, 3), QTime(4, 5, 6));
    HDXmlUtil::setElementText(QStringLiteral("datetime"), run.element(), run.element().ownerDocument(),
                              QStringLiteral("Sat Feb 3 04:05:06 2001"));
    ASSERT_EQ(run.getDateTime(), longAgo);
    m_log->cancelSelect();
    const int runs = loggedRuns();

    // The user's Open, still being read, and Compare, which waits for it.
    auto held = std::make_shared<QSemaphore>();
    DrawingReadPage::runOnReaderThread([held] { held->tryAcquire(1, 60000); });
    m_workspace->getView1()->open(file("e.png"), true);
    m_workspace->compare(true);
    ASSERT_EQ(m_workspace->getView1()->note().toStdString(), "Compare starts once both pictures are read.");

    QTreeWidget* list = m_log->treeWidget();
    const QList<QTreeWidgetItem*> rows =
        list->findItems(QStringLiteral("[img]c.png<->d.png"), Qt::MatchExactly, 0);
    ASSERT_EQ(rows.size(), 1);
    ASSERT_EQ(rows.first()->childCount(), 1);
    emit list->itemActivated(c.choice == ListChoice::Run ? rows.first()->child(0) : rows.first(), 0);
    EXPECT_EQ(m_workspace->getView1()->note().toStdString(), "");
    held->release();
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));

    EXPECT_EQ(m_workspace->getView1()->fileName(), file("c.png"));
    EXPECT_EQ(m_workspace->getView2()->fileName(), file("d.png"));
    EXPECT_EQ(m_panel->getOptions().getOffset(), Point2d(4, -2));
    EXPECT_EQ(m_panel->getOptions().getRenderSize(), 2600);
    ImageCombineViewWidget* overlay = m_workspace->getView3();
    if (c.choice == ListChoice::Run) {
        ASSERT_TRUE(overlay->showsResult());
        EXPECT_EQ(overlay->resultOptions().getOffset(), Point2d(4, -2));
    } else {
        EXPECT_FALSE(overlay->showsResult()) << "a pair's row compares nothing";
    }
    EXPECT_EQ(loggedRuns(), runs);
    EXPECT_EQ(run.getDateTime(), longAgo);
    EXPECT_EQ(run.getOptions().getOffset(), Point2d(4, -2));
    EXPECT_EQ(run.getOptions().getRenderSize(), 2600);
    EXPECT_FALSE(savedLog().contains(file("e.png")));
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageCompareChoice,
                         ::testing::Values(ChoiceCase{"Run", ListChoice::Run},
                                           ChoiceCase{"PairRow", ListChoice::PairRow}),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

struct OpenedPairCase
{
    const char* name;
    // The pair opened was compared before, with these options.
    bool logged;
    Point2d offset;
    int renderSize;
};

class ImageCompareOpenedPair : public ImageCompareWidgetsTest,
                               public ::testing::WithParamInterface<OpenedPairCase>
{
};

// A pair opened with the views' Open while another pair's run is shown starts from its own options: the
// defaults a pair chosen through the viewer's Compare starts from, or, compared before, its latest run's;
// never the options of the run shown before. Its Compare is logged with them.
TEST_P(ImageCompareOpenedPair, StartsFromItsOwnOptions)
{
    const OpenedPairCase& c = GetParam();
    ASSERT_TRUE(rastertest::writePng(file("c.png"), 200, 100, false));
    ASSERT_TRUE(rastertest::writePng(file("d.png"), 200, 100, true));
    if (c.logged) {
        GDWGCompareOptions own;
        own.setOffset(c.offset);
        own.setRenderSize(c.renderSize);
        m_log->add(QStringLiteral("[img]c.png<->d.png"), file("c.png"), file("d.png"), own, false);
    }
    // The run shown before: x offset 5, render size 3000.
    GDWGCompareOptions shown;
    shown.setOffset(Point2d(5, 0));
    shown.setRenderSize(3000);
    m_log->add(QStringLiteral("[img]a.png<->b.png"), file("a.png"), file("b.png"), shown, false);
    HDCompareInfo run = m_log->getCurrent();
    HDCompareRecord record = *run.getCompareRecord();
    m_workspace->onLogRecordChanged(record, run);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    ASSERT_EQ(m_panel->getOptions().getOffset(), Point2d(5, 0));

    ASSERT_TRUE(rastertest::openRead(m_workspace->getView1(), file("c.png"), true));
    ASSERT_TRUE(rastertest::openRead(m_workspace->getView2(), file("d.png"), true));
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    EXPECT_EQ(m_panel->getOptions().getOffset(), c.offset);
    EXPECT_EQ(m_panel->getOptions().getRenderSize(), c.renderSize);
    EXPECT_EQ(m_workspace->getView3()->offset(), QPoint(int(c.offset.x), int(c.offset.y)));
    m_workspace->compare(true);
    ASSERT_TRUE(rastertest::settled(m_workspace.get()));
    const HDCompareInfo compared = m_log->getCurrent();
    ASSERT_FALSE(compared.isNull());
    EXPECT_TRUE(HDCompareLog::sameFile(compared.getCompareRecord()->getFile1(), file("c.png")));
    EXPECT_EQ(compared.getOptions().getOffset(), c.offset);
    EXPECT_EQ(compared.getOptions().getRenderSize(), c.renderSize);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageCompareOpenedPair,
    ::testing::Values(OpenedPairCase{"NeverCompared", false, GDWGCompareOptions().getOffset(),
                                     GDWGCompareOptions().getRenderSize()},
                      OpenedPairCase{"Logged", true, Point2d(2, -1), 2500}),
    [](const ::testing::TestParamInfo<OpenedPairCase>& info) { return info.param.name; });

} // namespace
