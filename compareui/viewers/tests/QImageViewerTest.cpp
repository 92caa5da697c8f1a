/*
 * Drives a QImageViewer with synthetic wheel, mouse and resize events and checks its scale,
 * offset, rotation, selection and painted pixels. The geometry tests share a fixture with a
 * two-coloured picture; the tests of opening and painting build their own viewers. On a new viewer
 * setImage() leaves the offset at (0, 0), so a test that needs the fitted view calls zoom()
 * itself. Painted results are read back with grab(), which renders the widget without showing it.
 */
#include "viewers/QImageViewer.h"
#include "viewers/tests/ViewerEvents.h"

#include <QPainter>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace viewerevents;

namespace {

// A picture whose left half is red and right half blue.
QImage halves(int w, int h)
{
    // RGB32 pixels are opaque, so they compare equal to qRgb() values. With an odd width the
    // middle column stays blue, as w / 2 rounds down.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

// The picture is twice as wide as high, so in the square window the width decides the fit: 505 /
// 1005 against 505 / 505 for the height.
struct ImageViewerTest : ::testing::Test
{
    ImageViewerTest()
    {
        viewer.resize(505, 505);
        viewer.setImage(picture);
    }
    QImage picture = halves(1000, 500);
    QImageViewer viewer;
};

TEST_F(ImageViewerTest, FitsWithFivePixelsToSpareAndCentres)
{
    QSignalSpy moved(&viewer, &QImageViewer::imagePositionChanged);
    viewer.zoom();
    // The five pixels are added to the picture's side: 505 / (1000 + 5) is about 0.5025. The
    // picture then covers about 502.5 x 251.2 pixels, leaving margins of 1.26 at the left and
    // 126.9 at the top.
    const double s = 505.0 / 1005.0;
    EXPECT_DOUBLE_EQ(viewer.scale(), s);
    EXPECT_NEAR(viewer.offset().x(), (505 - 1000 * s) / 2, 1e-9);
    EXPECT_NEAR(viewer.offset().y(), (505 - 500 * s) / 2, 1e-9);
    EXPECT_EQ(moved.count(), 1);
    // Corners of the picture land symmetrically in the window.
    const QPointF tl = viewer.worldToScreen(QPointF(0, 0), true),
                  br = viewer.worldToScreen(QPointF(1000, 500), true);
    EXPECT_NEAR(tl.y(), 505 - br.y(), 1e-9);
    EXPECT_NEAR(viewer.screenToWorld(br, true).x(), 1000, 1e-9);
}

TEST_F(ImageViewerTest, WheelForwardAndBackRestoresScaleAndOffset)
{
    viewer.zoom();
    wheel(&viewer, QPointF(300, 200), 120, Qt::ShiftModifier); // turned: the cursor point must still hold
    const double scale = viewer.scale();
    const QPointF offset = viewer.offset();
    const QPointF cursor(123, 321);
    // The picture point under the cursor is taken before zooming and mapped forward afterwards; it
    // lands on the cursor again only if the offset was corrected for the new scale.
    const QPointF under = viewer.screenToWorld(cursor, true);
    wheel(&viewer, cursor, 120);
    // A notch forward divides the scale by 0.618 and a notch back multiplies by it, so the pair
    // cancels out but for rounding.
    EXPECT_NEAR(viewer.scale(), scale / 0.618, 1e-12);
    const QPointF after = viewer.worldToScreen(under, true);
    EXPECT_NEAR(after.x(), cursor.x(), 1e-9);
    EXPECT_NEAR(after.y(), cursor.y(), 1e-9);
    wheel(&viewer, cursor, -120);
    EXPECT_NEAR(viewer.scale(), scale, 1e-12);
    EXPECT_NEAR(viewer.offset().x(), offset.x(), 1e-9);
    EXPECT_NEAR(viewer.offset().y(), offset.y(), 1e-9);
}

TEST_F(ImageViewerTest, ShiftWheelTurnsFifteenDegreesPerNotch)
{
    // Qt counts wheel travel in eighths of a degree, so the expected turn is delta / 8 cut towards
    // zero: 120 gives 15, 240 gives 30, 7 and -7 give 0.
    const struct
    {
        int delta;
        double degrees;
    } cases[] = {{-120, -15}, {7, 0}, {120, 15}, {-7, 0}, {240, 30}};
    for (const auto& c : cases) {
        QImageViewer v;
        v.setImage(picture);
        const double scale = v.scale();
        wheel(&v, QPointF(10, 10), c.delta, Qt::ShiftModifier);
        EXPECT_EQ(v.rotation(), c.degrees) << c.delta;
        EXPECT_EQ(v.scale(), scale);
    }
}

TEST_F(ImageViewerTest, LeftDragPansOnlyWithDragEnableMiddleAlways)
{
    // The setting governs the left button alone: the middle one pans either way, the right one
    // neither way.
    const struct
    {
        bool dragEnable;
        Qt::MouseButton button;
        bool moves;
    } cases[] = {{false, Qt::LeftButton, false},  {true, Qt::LeftButton, true},
                 {false, Qt::MiddleButton, true}, {true, Qt::MiddleButton, true},
                 {false, Qt::RightButton, false}, {true, Qt::RightButton, false}};
    for (const auto& c : cases) {
        QImageViewer v;
        v.setImage(picture);
        v.setDragEnable(c.dragEnable);
        QSignalSpy moved(&v, &QImageViewer::imagePositionChanged);
        drag(&v, c.button, QPointF(10, 10), QPointF(40, 30));
        // The offset follows the drag in window pixels: (40, 30) - (10, 10) = (30, 20). A whole
        // drag reports one move, a drag that does not pan none.
        EXPECT_EQ(v.offset(), c.moves ? QPointF(30, 20) : QPointF(0, 0)) << c.dragEnable << c.button;
        EXPECT_EQ(moved.count(), c.moves ? 1 : 0);
        EXPECT_EQ(v.cursor().shape(), Qt::ArrowCursor); // the default cursor is back after the release
    }
}

TEST_F(ImageViewerTest, RightReleaseClearsSelectionLeftDoesNot)
{
    viewer.setSelection(QRect(1, 2, 3, 4));
    mouse(&viewer, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(5, 5));
    mouse(&viewer, QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(5, 5));
    EXPECT_EQ(viewer.getSelection(), QRect(1, 2, 3, 4));
    mouse(&viewer, QEvent::MouseButtonPress, Qt::RightButton, QPointF(5, 5));
    mouse(&viewer, QEvent::MouseButtonRelease, Qt::RightButton, QPointF(5, 5));
    EXPECT_TRUE(viewer.getSelection().isNull());
}

TEST_F(ImageViewerTest, OneSignalPerResize)
{
    QSignalSpy moved(&viewer, &QImageViewer::imagePositionChanged);
    for (int i = 1; i <= 3; ++i) {
        // sendEvent() delivers at once, so the count can be read straight after it. The new size
        // differs each time (301, 302, 303 wide), so no event repeats the one before.
        QResizeEvent event(QSize(300 + i, 200), QSize(300, 200));
        QApplication::sendEvent(&viewer, &event);
        EXPECT_EQ(moved.count(), i);
    }
}

TEST_F(ImageViewerTest, SelectionImageFollowsTheTurnedPicture)
{
    QImage small = halves(200, 100);
    QImageViewer v;
    v.setImage(small);
    v.setSelection(QRect(10, 20, 30, 40));
    EXPECT_EQ(v.getSelectionImage(), small.copy(10, 20, 30, 40));
    // Turned clockwise by 90 degrees about its centre the picture spans (50, -50) to (150, 150): its top
    // half is the former left (red) half, its bottom half the blue one.
    for (int notch = 0; notch < 6; ++notch)
        wheel(&v, QPointF(0, 0), 120, Qt::ShiftModifier);
    ASSERT_EQ(v.rotation(), 90);
    v.setSelection(QRect(50, -50, 100, 100));
    QImage top = v.getSelectionImage();
    ASSERT_EQ(top.size(), QSize(100, 100));
    // Both corners must be red: turned the other way the picture would show blue here, and
    // unturned it would be blue at (99, 99).
    EXPECT_EQ(top.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(top.pixel(99, 99), qRgb(255, 0, 0));
    v.setSelection(QRect(50, 50, 100, 100));
    QImage bottom = v.getSelectionImage();
    EXPECT_EQ(bottom.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(bottom.pixel(99, 99), qRgb(0, 0, 255));
}

TEST(ImageViewerOpen, UnreadableRasterLeavesANullPictureAndIgnoresTheWheel)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.png");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG\r\n\x1a\n not really");
    file.close();
    QImageViewer v;
    v.resize(100, 100);
    EXPECT_FALSE(v.open(path));
    EXPECT_TRUE(v.getImage().isNull());
    // Without a picture there is no size to fit or zoom, so the scale must stay at 1.0 and the
    // window show its grey background.
    wheel(&v, QPointF(5, 5), 120);
    v.zoom();
    EXPECT_EQ(v.scale(), 1.0);
    EXPECT_TRUE(v.getSelectionImage().isNull());
    EXPECT_EQ(v.grab().toImage().pixel(50, 50), QColor(Qt::gray).rgb());
}

TEST(ImageViewerOpen, PaintsThePictureUnderTheTransform)
{
    QImageViewer v;
    v.resize(505, 505);
    QImage image = halves(1000, 500);
    v.setImage(image);
    v.zoom();
    const QImage shot = v.grab().toImage();
    // The fitted picture covers about rows 127 to 378 and changes colour near column 252, so the
    // three points lie well away from any edge.
    EXPECT_EQ(shot.pixel(5, 5), QColor(Qt::gray).rgb()); // above the centred picture
    EXPECT_EQ(shot.pixel(100, 252), qRgb(255, 0, 0));    // left half
    EXPECT_EQ(shot.pixel(400, 252), qRgb(0, 0, 255));    // right half
}

// A picture with transparency is shown as it lies on the white page, like the opaque original it was made
// from, whatever colour its transparent pixels store.
TEST(ImageViewerOpen, TransparentPictureShowsLikeItsOpaqueOriginal)
{
    const QString folder = QStringLiteral(CONTRAVA_SOURCE_DIR "/tests/data/images/");
    QImageViewer v;
    v.resize(200, 150);
    ASSERT_TRUE(v.open(folder + "picture_lines.png"));
    v.zoom();
    const QImage original = v.grab().toImage();
    for (const char* copy : {"picture_lines.transparent.png", "picture_lines.transparent_black.png",
                             "picture_lines.transparent_palette.png"}) {
        SCOPED_TRACE(copy);
        ASSERT_TRUE(v.open(folder + copy));
        // The viewer is reused, so the fit is redone after each open(); every grab is then taken
        // under the same fit and can be compared pixel for pixel.
        v.zoom();
        EXPECT_EQ(v.grab().toImage(), original);
    }
}

// A picture of lines one pixel wide, its edges among them, fitted into a window a tenth of its size, then
// zoomed in by two wheel notches (about a quarter), then turned by 30 degrees: every line shows all along,
// in its colour (turned, at least half its ink), on white paper and on dark (a screen export of a CAD
// program) alike.
TEST(ImageViewerOpen, ThinLinesShowAllAlongWhenShownSmall)
{
    struct Line
    {
        QPoint from, to;
        QRgb colour;
    };
    const struct
    {
        QRgb paper, ink;
    } papers[] = {{0xFFFFFFFF, 0xFF000000}, {0xFF202020, 0xFFFFFFFF}};
    for (const auto& paper : papers) {
        SCOPED_TRACE(QString::number(paper.paper, 16).toStdString());
        const Line lines[] = {{{0, 0}, {2999, 0}, paper.ink},
                              {{2999, 0}, {2999, 1999}, paper.ink},
                              {{150, 700}, {2800, 701}, paper.ink},
                              {{1501, 100}, {1501, 600}, paper.ink},
                              {{200, 1900}, {2700, 900}, 0xFFFF0000}};
        QImage picture(3000, 2000, QImage::Format_RGB32);
        picture.fill(paper.paper);
        QPainter painter(&picture);
        for (const Line& line : lines) {
            painter.setPen(QPen(QColor::fromRgb(line.colour), 0));
            painter.drawLine(line.from, line.to);
        }
        painter.end();
        // At least halfway from the paper to the colour, in each channel.
        const auto halfInk = [&](QRgb seen, QRgb colour) {
            for (const int shift : {0, 8, 16}) {
                const int want = int(colour >> shift) & 0xFF, got = int(seen >> shift) & 0xFF;
                // The limit is half the distance from paper to ink, plus 2 for rounding. Black on
                // white allows 255 / 2 + 2 = 129, so a channel value up to 129 passes. Red on
                // white has no distance in the red channel, where a difference of 2 is all that is
                // allowed.
                if (std::abs(got - want) > std::abs((int(paper.paper >> shift) & 0xFF) - want) / 2 + 2)
                    return false;
            }
            return true;
        };
        QImageViewer v;
        v.resize(305, 205);
        v.setImage(picture);
        v.zoom();
        const struct
        {
            int zoomNotches, turnNotches;
        } steps[] = {{0, 0}, {2, 0}, {0, 2}};
        // The steps build on one another, as the viewer is not reset: first the fit, 305 / 3005 or
        // about 0.1015; then that divided twice by 0.618, about 0.266; then the same scale turned
        // by 2 x 15 degrees.
        for (const auto& step : steps) {
            for (int i = 0; i < step.zoomNotches; ++i)
                wheel(&v, QPointF(152, 102), 120);
            for (int i = 0; i < step.turnNotches; ++i)
                wheel(&v, QPointF(152, 102), 120, Qt::ShiftModifier);
            const bool turned = v.rotation() != 0;
            const QImage shot = v.grab().toImage();
            for (const Line& line : lines) {
                // Half a pixel leads to the middle of the picture's pixel, where a line one pixel
                // wide has its centre.
                const QPointF a = v.worldToScreen(QPointF(line.from) + QPointF(0.5, 0.5), true);
                const QPointF b = v.worldToScreen(QPointF(line.to) + QPointF(0.5, 0.5), true);
                // One sample for each pixel along the longer screen axis, so neighbouring samples
                // lie about a pixel apart and a break in the line cannot slip between them.
                const int count = int(std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
                int gaps = 0;
                for (int i = 1; i < count; ++i) {
                    const QPointF at = a + (b - a) * (double(i) / count);
                    // Samples outside the window or on its outermost pixels are skipped, as the 3
                    // x 3 search below must not read beyond the grab. Once zoomed in, parts of the
                    // lines are out of view and count as no gap.
                    if (!shot.rect().adjusted(1, 1, -1, -1).contains(at.toPoint()))
                        continue;
                    bool seen = false;
                    for (int dy = -1; dy <= 1 && !seen; ++dy)
                        for (int dx = -1; dx <= 1 && !seen; ++dx) {
                            const QRgb p = shot.pixel(at.toPoint() + QPoint(dx, dy));
                            // Unturned, the exact colour is demanded; turned, a line may be mixed
                            // with the paper, so half its ink will do.
                            seen = turned ? halfInk(p, line.colour) : p == line.colour;
                        }
                    gaps += !seen;
                }
                EXPECT_EQ(gaps, 0) << "the line from (" << line.from.x() << ", " << line.from.y()
                                   << ") at scale " << v.scale() << ", turned by " << v.rotation();
            }
        }
    }
}

} // namespace
