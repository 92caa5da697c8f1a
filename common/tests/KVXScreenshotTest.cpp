/*
 * Drives the screen capture with simulated mouse and key events and checks the selection, the
 * clipboard and the complete signal. A test starts a capture through the fixture, hovers or drags
 * to choose a rectangle, then ends it by a double click, right click, Escape or save. The picture
 * comes from a replaceable capture source, so copied pixels can be compared with a known image.
 * The capture is a single shared instance, which is why tests that need a fresh one must end the
 * current one first.
 */
#include "KVXScreenshot.h"
#include "CaptureTestSupport.h"
#include "OEScreenshot.h"

#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using ScreenshotTest = CaptureFixture;

QImage clipboardImage()
{
    // Both sides of a comparison are converted to RGB32, since images of different formats would
    // not compare equal.
    return QApplication::clipboard()->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST_F(ScreenshotTest, RightClickWithoutSelectionCompletes)
{
    // A spy records only what is emitted after its creation, so it must exist before the click.
    QSignalSpy spy(KVXScreenshot::getInstance(), &KVXScreenshot::complete);
    OEScreenshot* capture = start();
    ASSERT_TRUE(capture->isVisible());
    EXPECT_EQ(capture->geometry(), QRect(0, 0, 1920, 1080));
    click(capture, QPoint(50, 50), Qt::RightButton);
    ASSERT_EQ(spy.count(), 1);
    // The signal carries the argument given to start: false here by default, true in the tests
    // that pass it.
    EXPECT_EQ(spy.at(0).at(0).toBool(), false);
    EXPECT_FALSE(OEScreenshot::isActive());
    EXPECT_FALSE(capture->isVisible());
}

TEST_F(ScreenshotTest, ClickOnDetectedWindowSelectsAndCopiesExactlyIt)
{
    OEScreenshot* capture = start();
    QSignalSpy found(capture, &OEScreenshot::findChildWind);
    // This point lies in the outer window, x 100 to 500 and y 100 to 400, but below the inner one,
    // which ends at y 230.
    moveTo(capture, QPoint(300, 350));
    ASSERT_EQ(capture->windowRect(), QRect(100, 100, 400, 300));
    EXPECT_EQ(found.last().at(0).toRect(), QRect(100, 100, 400, 300));
    EXPECT_EQ(capture->amplifier()->sizeValues(), QSize(400, 300));
    // The deepest window wins.
    moveTo(capture, QPoint(200, 200));
    EXPECT_EQ(capture->windowRect(), QRect(150, 150, 100, 80));
    // Moving back makes the outer window current again before the click selects it.
    moveTo(capture, QPoint(300, 350));

    click(capture, QPoint(300, 350));
    ASSERT_TRUE(capture->selection());
    EXPECT_TRUE(capture->selection()->isVisible());
    EXPECT_EQ(capture->selection()->geometry(), QRect(100, 100, 400, 300));
    // Once a selection exists, the hover highlight is cleared.
    EXPECT_FALSE(capture->windowRect().isValid());
    EXPECT_EQ(capture->sizeLabel()->text(), QStringLiteral("400 × 300"));

    QSignalSpy spy(KVXScreenshot::getInstance(), &KVXScreenshot::complete);
    sendMouse(capture->selection(), QEvent::MouseButtonDblClick, QPoint(10, 10));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(clipboardImage(),
              m_source.m_picture.copy(100, 100, 400, 300).toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(ScreenshotTest, CrossHairCursorWithCentreHotSpot)
{
    const QCursor cursor = start()->cursor();
    EXPECT_EQ(cursor.pixmap().size(), QSize(29, 45));
    // The centre of 29 by 45 is 14.5, 22.5, rounded up to 15, 23.
    EXPECT_EQ(cursor.hotSpot(), QPoint(15, 23));
}

TEST_F(ScreenshotTest, DragRemovesHighlightAndSelectsDraggedRectangle)
{
    OEScreenshot* capture = start();
    moveTo(capture, QPoint(1000, 600));
    sendMouse(capture, QEvent::MouseButtonPress, QPoint(1000, 600), Qt::LeftButton, Qt::LeftButton);
    // The drag first goes up and left of its start, then down and right. Only the release point
    // counts: from 1000, 600 to 1100, 650 is 100 by 50.
    moveTo(capture, QPoint(700, 300), Qt::LeftButton);
    EXPECT_FALSE(capture->windowRect().isValid());
    moveTo(capture, QPoint(1100, 650), Qt::LeftButton);
    sendMouse(capture, QEvent::MouseButtonRelease, QPoint(1100, 650));
    ASSERT_TRUE(capture->selection());
    EXPECT_EQ(capture->selection()->geometry(), QRect(1000, 600, 100, 50));
    EXPECT_FALSE(capture->amplifier()->isVisible());

    capture->selection()->onSaveScreen();
    EXPECT_EQ(clipboardImage(),
              m_source.m_picture.copy(1000, 600, 100, 50).toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(ScreenshotTest, SecondRequestCompletesOnce)
{
    QSignalSpy spy(KVXScreenshot::getInstance(), &KVXScreenshot::complete);
    OEScreenshot* first = start(true);
    OEScreenshot* second = start(true);
    // While a capture is active, a second request returns the same object and causes no extra
    // signal.
    EXPECT_EQ(first, second);
    // An ordinary key must not end the capture; Escape does.
    QTest::keyClick(first, Qt::Key_A);
    EXPECT_EQ(spy.count(), 0);
    QTest::keyClick(first, Qt::Key_Escape);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toBool(), true);
    EXPECT_FALSE(OEScreenshot::isActive());

    // A new request after the end takes a new capture; the old one goes with the event loop.
    QPointer<OEScreenshot> old(first);
    OEScreenshot* third = start();
    EXPECT_TRUE(third->isVisible());
    // No event loop runs here, so the pending deferred deletions are carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
}

TEST_F(ScreenshotTest, ScaleFollowsDesktopHeight)
{
    struct Case
    {
        QSize desktop;
        float hf;
        int side;
    } cases[] = {{QSize(1920, 1080), 1.0f, 122}, {QSize(3840, 2160), 2.0f, 244}};
    for (const Case& c : cases) {
        // The scale is shared between captures, so it is reset before the desktop size changes. A
        // height of 2160 against 1080 gives 2, which doubles the side from 122 to 244 and the
        // image height from 90 to 180.
        OEScreenshot::resetScale();
        FakeCaptureSource source(c.desktop);
        OECaptureSource::install(&source);
        OEScreenshot* capture = start();
        EXPECT_FLOAT_EQ(OEScreenshot::heightScale(), c.hf);
        EXPECT_EQ(capture->amplifier()->width(), c.side);
        EXPECT_EQ(capture->amplifier()->imageHeight(), int(c.hf * 90));
        EXPECT_EQ(capture->sizeLabel()->size(), QSize(int(c.hf * 95), int(c.hf * 20)));
        // The source lives only for this pass of the loop, so the capture that used it is closed
        // and destroyed first.
        capture->close();
        OEScreenshot::destroyInstance();
    }
}

TEST_F(ScreenshotTest, FailedGrabOpensNothingAndCompletesAtOnce)
{
    m_source.m_failGrab = true;
    QSignalSpy spy(KVXScreenshot::getInstance(), &KVXScreenshot::complete);
    OEScreenshot* capture = start(true);
    EXPECT_TRUE(capture->grabFailed());
    EXPECT_FALSE(capture->isVisible());
    EXPECT_FALSE(OEScreenshot::isActive());
    // Completion may arrive during start or later from the event loop. The wait runs only if
    // nothing has been recorded yet.
    ASSERT_TRUE(spy.count() == 1 || spy.wait(30000));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toBool(), true);
}

TEST_F(ScreenshotTest, OffscreenPlatformCannotGrab)
{
    // Removing the installed source still leaves a current one to call. It reports failure by a
    // null picture and a reason.
    OECaptureSource::install(nullptr);
    QString reason;
    EXPECT_TRUE(OECaptureSource::current()->grab(QRect(0, 0, 10, 10), &reason).isNull());
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_TRUE(OECaptureSource::current()->windowAt(QPoint(1, 1), nullptr).isNull());
}
