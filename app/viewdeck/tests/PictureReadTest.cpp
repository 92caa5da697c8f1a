// Pictures are read on the drawings' reader thread as drawings are: the tab shows the read, then the
// picture, and the window goes on answering meanwhile. A read that waits for its file stops when its tab or
// its window goes.
#include "viewers/DrawingReadPage.h"
#include "SlowPictureFile.h"
#include "TPdfViewer.h"
#include "ViewActionForCompare.h"
#include "ViewDeckTestSupport.h"
#include "viewers/PDFViewer.h"
#include "viewers/tests/SidewaysPhoto.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace ViewDeckTest;

namespace {

class PictureReadTest : public ViewerFrameFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ViewerFrameFixture::SetUp();
    }
    void TearDown() override
    {
        ws.reset();
        ASSERT_TRUE(waitForWorkers());
        ViewerFrameFixture::TearDown();
        ViewActionForCompare::setPartnerPicker(nullptr);
    }
    static bool waitForWorkers()
    {
        return QTest::qWaitFor([] { return DrawingReadPage::readsRunning() == 0; }, 90000);
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

TEST_F(PictureReadTest, TabShowsTheReadThenThePicture)
{
    writePng(path(QStringLiteral("scan.png")));
    QSignalSpy opened(frame, &ViewerModuleGroupFrame::fileOpened);
    frame->openFile(path(QStringLiteral("scan.png")));
    ASSERT_EQ(frame->tabBar()->count(), 1);
    EXPECT_EQ(frame->tabBar()->tabText(0), QStringLiteral(" scan.png "));
    EXPECT_NE(qobject_cast<DrawingReadPage*>(frame->currentViewer()), nullptr);
    ASSERT_TRUE(waitForReads(frame));
    TPdfViewer* shown = frame->currentPdfViewer();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->viewer()->fileName(), path(QStringLiteral("scan.png")));
    EXPECT_EQ(shown->viewer()->getImage().size(), QSize(64, 48));
    EXPECT_EQ(shown->viewer()->pageCount(), 1);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().at(1).toBool());
    EXPECT_TRUE(messages.isEmpty());
}

// A phone photo read on the reader thread shows upright, as its orientation tag turns it.
TEST_F(PictureReadTest, PhotoShowsUprightAsItsOrientationTagSays)
{
    for (const int orientation : {3, 6, 8}) {
        SCOPED_TRACE(orientation);
        const QString photo = path(QStringLiteral("photo%1.jpg").arg(orientation));
        ASSERT_TRUE(sidewaysphoto::write(photo, orientation));
        frame->openFile(photo);
        ASSERT_TRUE(waitForReads(frame));
        TPdfViewer* shown = frame->currentPdfViewer();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->viewer()->fileName(), photo);
        EXPECT_TRUE(sidewaysphoto::upright(shown->viewer()->getImage(), orientation));
    }
    EXPECT_TRUE(messages.isEmpty());
}

// The picture's file does not come (a stalled share): the window goes on answering, and closing the tab
// stops the read, which could never end by itself.
TEST_F(PictureReadTest, ClosingTheTabStopsAReadThatWaitsForItsFile)
{
    SlowPictureFile picture(path(QStringLiteral("stalled.png")));
    ASSERT_TRUE(picture.isMade());
    QSignalSpy opened(frame, &ViewerModuleGroupFrame::fileOpened);
    frame->openFile(path(QStringLiteral("stalled.png")));
    ASSERT_EQ(frame->drawingReadsRunning(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picture.halfRead(); }, 30000));
    EXPECT_EQ(DrawingReadPage::readsRunning(), 1);
    frame->onTabClosed(0);
    EXPECT_TRUE(waitForWorkers());
    EXPECT_EQ(frame->tabBar()->count(), 0);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

// Compare on a picture tab still being read waits for the picture, then asks for a partner picture.
TEST_F(PictureReadTest, CompareDuringTheReadAsksForAPicturePartner)
{
    writePng(path(QStringLiteral("scan.png")));
    QStringList asked;
    ViewActionForCompare::setPartnerPicker([&](const QString& file, bool isDwg, QWidget*) {
        asked << QStringLiteral("%1|%2").arg(QFileInfo(file).fileName()).arg(isDwg);
        return QString();
    });
    // The reader is held until Compare is pressed: so small a picture is read in a moment.
    const auto held = std::make_shared<QSemaphore>();
    DrawingReadPage::runOnReaderThread([held] { held->acquire(); });
    const auto letGo = qScopeGuard([held] { held->release(); });
    frame->openFile(path(QStringLiteral("scan.png")));
    ASSERT_NE(qobject_cast<DrawingReadPage*>(frame->currentViewer()), nullptr);
    EXPECT_TRUE(frame->compareAction()->doAction());
    EXPECT_TRUE(asked.isEmpty());
    held->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.isEmpty(); }, 30000));
    EXPECT_EQ(asked, QStringList{QStringLiteral("scan.png|0")});
}

} // namespace
