// The capture on a real X server (run under xvfb-run with QT_QPA_PLATFORM=xcb): the screen is grabbed and
// the window under the cursor is found through the X window tree.
#include "CaptureTestSupport.h"
#include "KVXScreenshot.h"
#include "OEScreenshot.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A window of our own with a pattern that shows any shifted or scaled copy.
class PatternWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (int y = 0; y < height(); y += 10)
            for (int x = 0; x < width(); x += 10)
                painter.fillRect(x, y, 10, 10, QColor((x * 3) % 256, (y * 5) % 256, ((x + y) * 7) % 256));
    }
};

void savePicture(const QPixmap& picture, const QString& name)
{
    const QString dir = qEnvironmentVariable("CAPTURE_PNG_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    picture.save(dir + QLatin1Char('/') + name);
}

} // namespace

TEST(CaptureOnX11, ClickTakesOwnWindowAndCopiesExactlyItsPixels)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
    OEScreenshot::resetScale();
    // A light desktop behind, so that the darkening shows in the saved pictures.
    QWidget desktop;
    desktop.setWindowFlags(Qt::FramelessWindowHint);
    desktop.setStyleSheet(QStringLiteral("background: #d8dce4"));
    desktop.setGeometry(QGuiApplication::primaryScreen()->geometry());
    desktop.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&desktop, 30000));
    PatternWindow window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setGeometry(220, 160, 300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 30000));
    const QImage expected = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect own = window.geometry();
    // The X server shows the window's pixels before the capture grabs the screen.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return QGuiApplication::primaryScreen()
                       ->grabWindow(0, own.x(), own.y(), own.width(), own.height())
                       .toImage()
                       .convertToFormat(QImage::Format_RGB32) == expected;
        },
        30000));

    QSignalSpy spy(KVXScreenshot::getInstance(), &KVXScreenshot::complete);
    KVXScreenshot::getInstance()->slotScreenshot(true);
    OEScreenshot* capture = OEScreenshot::instance();
    ASSERT_FALSE(capture->grabFailed());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(capture, 30000));
    const QPoint inside = own.center() - capture->geometry().topLeft();
    moveTo(capture, inside);
    const QRect ownInCapture = own.translated(-capture->geometry().topLeft());
    EXPECT_TRUE(QTest::qWaitFor([&] { return capture->windowRect() == ownInCapture; }, 30000));
    EXPECT_EQ(capture->windowRect(), ownInCapture);
    savePicture(capture->grab(), "capture-highlight.png");

    click(capture, inside);
    ASSERT_TRUE(capture->selection());
    EXPECT_EQ(capture->selection()->geometry(), own);
    capture->amplifier()->onPostionChange(own.right() - 20, own.bottom() + 10);
    capture->amplifier()->show();
    QTest::qWait(100); // for the picture only: nothing is checked after it
    savePicture(capture->grab(), "capture-selection.png");

    sendMouse(capture->selection(), QEvent::MouseButtonDblClick, QPoint(20, 20));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toBool(), true);
    const QImage copied = QApplication::clipboard()->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(copied.size(), expected.size());
    EXPECT_TRUE(copied == expected);
    OEScreenshot::destroyInstance();
    OEScreenshot::resetScale();
}
