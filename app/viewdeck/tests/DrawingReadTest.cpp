// Drawings are read on a worker, one after another: the tab shows the reader's progress, then the
// drawing; an unreadable file leaves no tab; closing the tab or the window during a read drops what the
// read makes.
#include "ComparePair.h"
#include "viewers/DrawingReadPage.h"
#include "ViewActionForCompare.h"
#include "ViewDeckTestSupport.h"
#include "viewers/TCADViewer.h"

#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace ViewDeckTest;

namespace {

// Large enough that a read takes several progress looks of the page.
constexpr long kEntities = 40000;

class DrawingReadTest : public ViewerFrameFixture
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_big = s_dir->filePath(QStringLiteral("big.dxf"));
        s_written = writeDrawing1(s_big, kEntities);
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_written);
        ViewerFrameFixture::SetUp();
    }
    void TearDown() override
    {
        ws.reset();
        waitForWorkers();
        ViewerFrameFixture::TearDown();
        ViewActionForCompare::setPartnerPicker(nullptr);
    }
    // Compare's partner dialog answers partner.dxf at once and records what it was asked for.
    void answerPartner()
    {
        ViewActionForCompare::setPartnerPicker([this](const QString& file, bool isDwg, QWidget*) {
            picked << QStringLiteral("%1|%2").arg(file).arg(isDwg);
            return path(QStringLiteral("partner.dxf"));
        });
    }
    // Every worker of the process has ended (and dropped what nobody took).
    static bool waitForWorkers()
    {
        return QTest::qWaitFor([] { return DrawingReadPage::readsRunning() == 0; }, 90000);
    }
    QString path(const QString& name) const { return s_dir->filePath(name); }

    QStringList picked;
    static QTemporaryDir* s_dir;
    static QString s_big;
    static bool s_written;
};

QTemporaryDir* DrawingReadTest::s_dir = nullptr;
QString DrawingReadTest::s_big;
bool DrawingReadTest::s_written = false;

TEST_F(DrawingReadTest, TabShowsProgressThenTheDrawing)
{
    QSignalSpy progress(frame, &ViewerModuleGroupFrame::drawingReadProgress);
    QSignalSpy opened(frame, &ViewerModuleGroupFrame::fileOpened);
    frame->openFile(s_big);
    // The tab is there at once, its page showing the read.
    ASSERT_EQ(frame->tabBar()->count(), 1);
    EXPECT_EQ(frame->tabBar()->tabText(0), QStringLiteral(" big.dxf "));
    auto* page = qobject_cast<DrawingReadPage*>(frame->currentViewer());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(frame->currentCadViewer(), nullptr);
    EXPECT_TRUE(opened.isEmpty());

    ASSERT_TRUE(waitForReads(frame));
    ASSERT_EQ(progress.size() > 0, true);
    QList<int> values;
    for (const QList<QVariant>& p : progress) {
        EXPECT_EQ(p.at(0).toString(), s_big);
        values << p.at(1).toInt();
    }
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << values.size();
    EXPECT_EQ(values.last(), 100);
    EXPECT_TRUE(std::any_of(values.begin(), values.end(), [](int v) { return v > 0 && v < 100; }))
        << "the page showed the read under way";

    ASSERT_EQ(frame->tabBar()->count(), 1);
    ASSERT_EQ(frame->viewerStack()->count(), 1);
    TCADViewer* cad = frame->currentCadViewer();
    ASSERT_NE(cad, nullptr);
    EXPECT_EQ(cad->fileName(), s_big);
    EXPECT_TRUE(cad->getLayoutNames().contains(QStringLiteral("Model")));
    EXPECT_NE(cad->getActiveTopGsView(), nullptr);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().at(0).toString(), s_big);
    EXPECT_TRUE(opened.first().at(1).toBool());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(frame->toolBarLayoutChooser()->currentText(), QStringLiteral("Model"));
}

TEST_F(DrawingReadTest, UnreadableDrawingLeavesAMessageAndNoTab)
{
    ViewDeckTest::writeDxf(path(QStringLiteral("good.dxf")));
    writeFile(path(QStringLiteral("broken.dxf")), "this is not a drawing\n");
    openAndWait(frame, path(QStringLiteral("good.dxf")));
    QSignalSpy opened(frame, &ViewerModuleGroupFrame::fileOpened);
    frame->openFile(path(QStringLiteral("broken.dxf")));
    ASSERT_TRUE(waitForReads(frame));
    // The drawing read before keeps its tab, and is current again.
    ASSERT_EQ(frame->tabBar()->count(), 1);
    EXPECT_EQ(frame->viewerStack()->count(), 1);
    EXPECT_EQ(frame->currentTabText(), QStringLiteral("good.dxf"));
    ASSERT_NE(frame->currentCadViewer(), nullptr);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("broken.dxf"))) << messages.first().toStdString();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_FALSE(opened.first().at(1).toBool());
}

// A drawing with nothing in its layout opens, and its tab says so; no box interrupts the user.
TEST_F(DrawingReadTest, EmptyDrawingSaysSoInItsTab)
{
    writeFile(path(QStringLiteral("empty.dxf")), "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    QSignalSpy opened(frame, &ViewerModuleGroupFrame::fileOpened);
    openAndWait(frame, path(QStringLiteral("empty.dxf")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().at(1).toBool());
    ASSERT_EQ(frame->tabBar()->count(), 1);
    ASSERT_NE(frame->currentCadViewer(), nullptr);
    EXPECT_EQ(frame->currentCadViewer()->emptyLayoutNote(), QStringLiteral("no entities in this layout"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(DrawingReadTest, DrawingReadInPartIsShownWithAMessage)
{
    // Hand-made: block references nested 100 levels deep, of which 16 are drawn.
    const QString chain =
        QStringLiteral(CONTRAVA_SOURCE_DIR "/tests/data/repro/dxf_block_chain_100_levels.dxf");
    QSignalSpy opened(frame, &ViewerModuleGroupFrame::fileOpened);
    frame->openFile(chain);
    ASSERT_TRUE(waitForReads(frame));
    ASSERT_EQ(frame->tabBar()->count(), 1);
    ASSERT_NE(frame->currentCadViewer(), nullptr);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().at(1).toBool());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("was read only in part")) &&
                messages.first().contains(QStringLiteral("nested deeper than 16 levels")))
        << messages.first().toStdString();
}

TEST_F(DrawingReadTest, ClosingTheTabDuringTheReadDropsIt)
{
    QSignalSpy opened(frame, &ViewerModuleGroupFrame::fileOpened);
    frame->openFile(s_big);
    ASSERT_EQ(frame->drawingReadsRunning(), 1);
    frame->onTabClosed(0);
    EXPECT_EQ(frame->tabBar()->count(), 0);
    EXPECT_EQ(frame->viewerStack()->count(), 0);
    ASSERT_TRUE(waitForWorkers());
    // A fixed wait on purpose: the dropped read must not come back.
    QTest::qWait(50);
    EXPECT_EQ(frame->tabBar()->count(), 0);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DrawingReadTest, ClosingTheWindowDuringTheReadDropsIt)
{
    frame->openFile(s_big);
    ASSERT_EQ(frame->drawingReadsRunning(), 1);
    QCoreApplication::processEvents(); // what the open posted reaches the window before it goes
    ws.reset();
    ASSERT_TRUE(waitForWorkers());
    // A fixed wait on purpose: the dropped read must not report.
    QTest::qWait(50);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DrawingReadTest, TwoReadsAtOnce)
{
    ViewDeckTest::writeDxf(path(QStringLiteral("small.dxf")));
    frame->openFile(s_big);
    frame->openFile(path(QStringLiteral("small.dxf")));
    ASSERT_EQ(frame->tabBar()->count(), 2);
    ASSERT_TRUE(waitForReads(frame));
    ASSERT_EQ(frame->viewerStack()->count(), 2);
    EXPECT_EQ(frame->tabBar()->currentIndex(), 1);
    for (int i = 0; i < 2; ++i) {
        auto* cad = qobject_cast<TCADViewer*>(frame->viewerStack()->widget(i));
        ASSERT_NE(cad, nullptr) << i;
        EXPECT_EQ(QStringLiteral(" %1 ").arg(QFileInfo(cad->fileName()).fileName()),
                  frame->tabBar()->tabText(i));
    }
    EXPECT_EQ(QFileInfo(frame->currentCadViewer()->fileName()).fileName(), QStringLiteral("small.dxf"));
    EXPECT_TRUE(messages.isEmpty());
}

// Reads run one after another: a read waiting behind another whose tab closes is dropped without a word,
// and the one before it still shows its drawing.
TEST_F(DrawingReadTest, ClosingTheTabOfAWaitingReadDropsItOnly)
{
    ViewDeckTest::writeDxf(path(QStringLiteral("small.dxf")));
    QSignalSpy opened(frame, &ViewerModuleGroupFrame::fileOpened);
    // The reader is held until the second tab is closed: a fast build could read the first drawing
    // before the second tab opens.
    const auto held = std::make_shared<QSemaphore>();
    DrawingReadPage::runOnReaderThread([held] { held->acquire(); });
    const auto letGo = qScopeGuard([held] { held->release(); });
    frame->openFile(s_big);
    frame->openFile(path(QStringLiteral("small.dxf")));
    ASSERT_EQ(frame->drawingReadsRunning(), 2);
    frame->onTabClosed(1);
    held->release();
    ASSERT_TRUE(waitForReads(frame));
    ASSERT_TRUE(waitForWorkers());
    ASSERT_EQ(frame->tabBar()->count(), 1);
    ASSERT_NE(frame->currentCadViewer(), nullptr);
    EXPECT_EQ(QFileInfo(frame->currentCadViewer()->fileName()).fileName(), QStringLiteral("big.dxf"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QFileInfo(opened.first().at(0).toString()).fileName(), QStringLiteral("big.dxf"));
    EXPECT_TRUE(messages.isEmpty());
}

// Compare on a tab whose drawing is still being read says that it waits, and runs once the drawing is
// there.
TEST_F(DrawingReadTest, CompareDuringTheReadRunsOnceTheDrawingIsThere)
{
    answerPartner();
    QSignalSpy compared(frame->compareAction(), &ViewActionForCompare::sigCompare);
    frame->openFile(s_big);
    auto* page = qobject_cast<DrawingReadPage*>(frame->currentViewer());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(frame->compareAction()->QueryEnable());
    EXPECT_TRUE(frame->compareAction()->doAction());
    EXPECT_EQ(frame->compareAction()->waitingFor(), s_big);
    auto* note = page->findChild<QLabel*>(QStringLiteral("DrawingReadNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisibleTo(page));
    EXPECT_FALSE(note->text().isEmpty());
    EXPECT_TRUE(compared.isEmpty());

    ASSERT_TRUE(QTest::qWaitFor([&] { return compared.size() == 1; }, 90000));
    EXPECT_EQ(compared.first().at(0).toString(), s_big);
    EXPECT_EQ(compared.first().at(1).toString(), path(QStringLiteral("partner.dxf")));
    EXPECT_EQ(picked, QStringList{s_big + QStringLiteral("|1")});
    EXPECT_TRUE(frame->compareAction()->waitingFor().isEmpty());
}

// A compare that waits goes with its tab, and with a read that fails (the frame says why); a later read
// of the same file does not bring it back.
TEST_F(DrawingReadTest, CompareWaitingOnAClosedTabOrAFailedReadDoesNotRun)
{
    answerPartner();
    writeFile(path(QStringLiteral("broken.dxf")), "this is not a drawing\n");
    QSignalSpy compared(frame->compareAction(), &ViewActionForCompare::sigCompare);

    frame->openFile(s_big);
    const QPointer<QWidget> page = frame->currentViewer();
    EXPECT_TRUE(frame->compareAction()->doAction());
    frame->onTabClosed(0);
    ASSERT_TRUE(waitForWorkers());
    // The closed tab's page goes once control is back in the event loop, which the wait for the workers
    // may never reach: a dropped read can end before the first look.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.isNull(); }, 30000));
    EXPECT_TRUE(frame->compareAction()->waitingFor().isEmpty());
    openAndWait(frame, s_big);

    frame->openFile(path(QStringLiteral("broken.dxf")));
    // So small a file can fail inside openFile (it handles events) on a busy machine; its tab is gone then,
    // and a compare would rightly take the drawing shown. Only a compare asked for during the read is ours.
    const bool reading = qobject_cast<DrawingReadPage*>(frame->currentViewer()) != nullptr;
    if (reading) {
        EXPECT_TRUE(frame->compareAction()->doAction());
    }
    ASSERT_TRUE(waitForReads(frame));
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->compareAction()->waitingFor().isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("broken.dxf")));

    EXPECT_TRUE(compared.isEmpty()) << "reading broken.dxf when compare was asked: " << reading;
    EXPECT_TRUE(picked.isEmpty());
}

} // namespace
