/*
 * Drives the view that lays picture 2 over picture 1, and reads the outcome from pixels, the
 * offset, the parameter panel's boxes and the moves it reports. The fixture hands mouse and key
 * events straight to the view, so no window needs to be shown. Comparisons have to finish before
 * their marks are read, which is why rastertest::compared() comes before looking at shownImage1()
 * or shownImage2(). Two directions of y meet here: the offset counts downwards in picture pixels,
 * while the camera's world counts upwards, so a picture 50 high spans -50 to 0.
 */
#include "workspaces/tests/RasterTestSupport.h"
#include "workspaces/tests/ViewPartsTestSupport.h"

#include "scene/ISceneCamera.h"
#include "workspaces/picture/ImageCombineViewWidget.h"
#include "workspaces/picture/ImageCompareParameterWidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>

namespace {

// qRgb() sets alpha to 255, so a canvas pixel nothing was drawn on equals this value exactly.
const QRgb Background = qRgb(255, 0, 255);

// Builds one row of equal tiles. With width 50 and columns 2 the picture is 100 wide and its
// second tile starts at x = 50.
QMultiImage filled(int width, int height, QColor colour, int columns = 1)
{
    QMultiImage image(1, columns);
    for (int c = 0; c < columns; ++c) {
        QImage tile(width, height, QImage::Format_ARGB32);
        tile.fill(colour);
        image.setTile(0, c, tile);
    }
    return image;
}

// One tile holds the whole picture, so a test reaches its pixels through tiles().first().
QMultiImage single(const QImage& picture)
{
    QMultiImage image(1, 1);
    image.setTile(0, 0, picture);
    return image;
}

class ImageCombineViewWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        viewparts::ensureApp();
        m_view = std::make_unique<ImageCombineViewWidget>(&m_panel);
        // A hidden widget gets its resize event only once it is shown, so tests that depend on the
        // zoom also call setViewSize() on the camera.
        m_view->resize(400, 300);
    }

    // The view's pictures drawn without camera onto a colour no picture here has.
    QImage draw()
    {
        // Wide enough for picture 1 at x 0 to 100 and for a picture 2 moved 200 to the right.
        QImage canvas(400, 100, QImage::Format_ARGB32);
        canvas.fill(Background);
        QPainter painter(&canvas);
        m_view->drawImages(&painter);
        return canvas;
    }

    // As in Qt, button is the one that changed and buttons are those held after the event: a move
    // passes NoButton with the held button, a release passes the button with nothing held.
    // sendEvent() returns after delivery, so the effects can be checked at once.
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, m_view->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_view.get(), &event);
    }

    // Sends the press alone and directly to the view, so keyboard focus does not matter.
    void key(int code)
    {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(m_view.get(), &event);
    }

    // Every imageTransformed, as reported.
    QList<HarlDiffer::Point2d> listenMoves()
    {
        // The moves collect in m_moves, and only those emitted after this call. Tests therefore
        // place picture 2 first and listen afterwards, which keeps the set-up out of the count.
        QObject::connect(m_view.get(), &ImageCombineViewWidget::imageTransformed,
                         [this](const HarlDiffer::Point2d& mv, double) { m_moves << mv; });
        return {};
    }

    // Declared before m_view, so it is destroyed after the view that was given its address.
    ImageCompareParameterWidget m_panel;
    std::unique_ptr<ImageCombineViewWidget> m_view;
    QList<HarlDiffer::Point2d> m_moves;
};

// With picture 2 moved by 200, x = 50 lies only in picture 1 and x = 250 only in picture 2, so
// each pixel answers for one bit of the mask: 1 for picture 1, 2 for picture 2.
TEST_F(ImageCombineViewWidgetTest, ShowMaskTable)
{
    m_view->setImages(filled(100, 50, Qt::black), filled(100, 50, Qt::black));
    m_view->setImageTransform(HarlDiffer::Point2d(200, 0), 1);
    GDWGCompareOptions options;
    options.setOffset(HarlDiffer::Point2d(200, 0));
    // Gives the panel the same offset as the view, so the two agree before the mask changes.
    m_panel.updateOptions(options);
    const struct
    {
        int mask;
        bool drawn1, drawn2;
    } cases[] = {{3, true, true}, {1, true, false}, {2, false, true}, {0, false, false}};
    for (const auto& c : cases) {
        m_view->setShowMask(c.mask);
        ASSERT_TRUE(rastertest::compared(m_view.get()));
        const QImage canvas = draw();
        EXPECT_EQ(canvas.pixel(50, 25) != Background, c.drawn1) << c.mask;
        EXPECT_EQ(canvas.pixel(250, 25) != Background, c.drawn2) << c.mask;
    }
}

TEST_F(ImageCombineViewWidgetTest, TilesUnderPictureTwoAreNotDrawn)
{
    // Picture 2 is see-through: where picture 1's tile was skipped the background shows.
    m_view->setImages(filled(50, 50, Qt::red, 2), filled(50, 50, Qt::transparent));
    // Picture 2 covers x 0 to 50, exactly picture 1's first tile. So x = 25 tests the skipped tile
    // and x = 75 the one that is still drawn.
    QImage canvas = draw();
    EXPECT_EQ(canvas.pixel(25, 25), Background);
    EXPECT_EQ(canvas.pixel(75, 25), qRgb(255, 0, 0));
    // Only picture 1 shown: nothing is skipped.
    m_view->setShowMask(ImageCombineViewWidget::ShowImage1);
    ASSERT_TRUE(rastertest::compared(m_view.get()));
    canvas = draw();
    // Asks only for something other than the background, because a comparison shows grey copies
    // and the red need not survive it.
    EXPECT_NE(canvas.pixel(25, 25), Background);
}

TEST_F(ImageCombineViewWidgetTest, BoundingBoxOfBothPictures)
{
    m_view->setImage1(filled(100, 50, Qt::red));
    // Box2d takes the lower left corner, then the upper right. A 100 by 50 picture hangs below the
    // origin, hence y from -50 to 0.
    EXPECT_EQ(m_view->boundingBox(), HarlDiffer::Box2d(0, -50, 100, 0));
    m_view->setImage2(filled(100, 50, Qt::blue));
    m_view->setImageTransform(HarlDiffer::Point2d(10.7, 20.2), 1);
    // The fraction is cut off, not rounded: 10.7 gives 10.
    EXPECT_EQ(m_view->offset(), QPoint(10, 20));
    // The union of both pictures: picture 2 reaches 10 + 100 = 110 to the right and 20 + 50 = 70
    // down, while picture 1 still supplies the corner at the origin.
    EXPECT_EQ(m_view->boundingBox(), HarlDiffer::Box2d(0, -70, 110, 0));
    m_view->clear();
    EXPECT_TRUE(m_view->boundingBox().IsNull());
    EXPECT_TRUE(m_view->selectionBox().IsNull());
}

TEST_F(ImageCombineViewWidgetTest, ComparisonMarksGreyCopiesAndStartsAfreshEachTime)
{
    m_view->setImages(single(rastertest::drawing(200, 100, false)),
                      single(rastertest::drawing(200, 100, true)));
    m_view->compare();
    ASSERT_TRUE(rastertest::compared(m_view.get()));
    const rastertest::Marks marks = rastertest::findMarks(m_view->shownImage2());
    EXPECT_GT(marks.count, 0);
    // The marks go into the shown copy, and the source stays unmarked for the next comparison.
    EXPECT_EQ(rastertest::findMarks(m_view->sourceImage2()).count, 0);
    m_view->compare();
    ASSERT_TRUE(rastertest::compared(m_view.get()));
    // The same pictures at the same offset must give the same count, so marks from the first run
    // may not add to the second.
    EXPECT_EQ(rastertest::findMarks(m_view->shownImage2()).count, marks.count);
    // Without picture 2 nothing is compared.
    m_view->setImage2(QMultiImage());
    m_view->compare();
    ASSERT_TRUE(rastertest::compared(m_view.get()));
    EXPECT_EQ(rastertest::findMarks(m_view->shownImage1()).count, 0);
}

// The drawing as a screenshot on a dark background shows it: light grey lines on dark grey.
QImage onDarkScreen(const QImage& drawing)
{
    // The loop reads each line as QRgb values, which fits only a 32-bit format.
    QImage dark = drawing.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < dark.height(); ++y) {
        // scanLine() detaches shared pixels, so the caller's drawing stays as it was even if the
        // conversion had nothing to change.
        auto* line = reinterpret_cast<QRgb*>(dark.scanLine(y));
        for (int x = 0; x < dark.width(); ++x) {
            // Inverts and narrows the range: white paper (255) becomes 30 and black ink (0)
            // becomes 30 + 190 = 220. The slight blue tint adds 6, at most 226, so no channel
            // overflows.
            const int g = 30 + (255 - qGray(line[x])) * 190 / 255;
            line[x] = qRgb(g, g, g + 6);
        }
    }
    return dark;
}

// Screenshots on a dark background: each picture's own paper tells its ink, so the change is marked.
TEST_F(ImageCombineViewWidgetTest, PicturesOnDarkPaperShowTheirChange)
{
    m_view->setImages(single(onDarkScreen(rastertest::drawing(200, 100, false))),
                      single(onDarkScreen(rastertest::drawing(200, 100, true))));
    m_view->compare();
    ASSERT_TRUE(rastertest::compared(m_view.get()));
    // Looks for marks in both shown pictures, since a change may be marked in either of them.
    const rastertest::Marks marks = rastertest::findMarks(m_view->shownImage1(), m_view->shownImage2());
    EXPECT_GT(marks.count, 50);
    // Only the line that picture 2 adds, from (100, 50) to (190, 90).
    EXPECT_TRUE(QRect(QPoint(97, 47), QPoint(193, 93)).contains(rastertest::bounds(marks)));
}

// Scans stored in grey (8 bits, here on paper of grey 245) or in one bit are compared, and stay shown
// after the comparison.
TEST_F(ImageCombineViewWidgetTest, GreyAndOneBitScansAreComparedAndStayShown)
{
    for (const QImage::Format format : {QImage::Format_Grayscale8, QImage::Format_Mono}) {
        SCOPED_TRACE(format);
        const auto scan = [format](bool extra) {
            const QImage drawing = rastertest::drawing(200, 100, extra);
            // A threshold decides each pixel on its own. A diffusing dither could scatter dots
            // differently in the two scans and so add false changes.
            if (format == QImage::Format_Mono)
                return drawing.convertToFormat(format, Qt::ThresholdDither);
            QImage grey(drawing.size(), format);
            for (int y = 0; y < grey.height(); ++y)
                for (int x = 0; x < grey.width(); ++x)
                    grey.scanLine(y)[x] = uchar(qGray(drawing.pixel(x, y)) * 245 / 255);
            return grey;
        };
        m_view->setImages(single(scan(false)), single(scan(true)));
        m_view->compare();
        ASSERT_TRUE(rastertest::compared(m_view.get()));
        // Both pictures must still have their single tile with pixels in it, whatever format they
        // came in.
        for (const QMultiImage* shown : {&m_view->shownImage1(), &m_view->shownImage2()}) {
            ASSERT_EQ(shown->tiles().size(), 1);
            EXPECT_FALSE(shown->tiles().first().image.isNull());
        }
        const rastertest::Marks marks = rastertest::findMarks(m_view->shownImage1(), m_view->shownImage2());
        EXPECT_GT(marks.count, 50);
        // The added line runs from (100, 50) to (190, 90), and the rectangle allows three pixels
        // around it, for instance 100 - 3 = 97 and 90 + 3 = 93.
        EXPECT_TRUE(QRect(QPoint(97, 47), QPoint(193, 93)).contains(rastertest::bounds(marks)));
    }
}

// With picture 2 shown, picture 1 is not marked and is kept without a copy; after a comparison that marked
// it (picture 2 hidden) it is grey again.
TEST_F(ImageCombineViewWidgetTest, PictureOneIsCleanWheneverPictureTwoIsShown)
{
    // Here the extra line is in picture 1, yet with both pictures shown the marks are expected on
    // picture 2.
    m_view->setImages(single(rastertest::drawing(200, 100, true)),
                      single(rastertest::drawing(200, 100, false)));
    const int both = ImageCombineViewWidget::ShowImage1 | ImageCombineViewWidget::ShowImage2;
    m_view->compare();
    ASSERT_TRUE(rastertest::compared(m_view.get()));
    // Only the address is kept, for comparing. constBits() does not detach, so the same address
    // after the next comparison shows that the pixels were not copied.
    const uchar* kept = m_view->shownImage1().tiles().first().image.constBits();
    const int marks2 = rastertest::findMarks(m_view->shownImage2()).count;
    EXPECT_GT(marks2, 0);
    m_view->compare();
    ASSERT_TRUE(rastertest::compared(m_view.get()));
    EXPECT_EQ(m_view->shownImage1().tiles().first().image.constBits(), kept);
    EXPECT_EQ(rastertest::findMarks(m_view->shownImage1()).count, 0);
    // No compare() follows: changing the mask has to start the comparison itself, and picture 1,
    // now alone, carries the marks.
    m_view->setShowMask(ImageCombineViewWidget::ShowImage1);
    ASSERT_TRUE(rastertest::compared(m_view.get()));
    EXPECT_GT(rastertest::findMarks(m_view->shownImage1()).count, 0);
    // Going back must clear picture 1 again and give picture 2 as many marks as before.
    m_view->setShowMask(both);
    ASSERT_TRUE(rastertest::compared(m_view.get()));
    EXPECT_EQ(rastertest::findMarks(m_view->shownImage1()).count, 0);
    EXPECT_EQ(rastertest::findMarks(m_view->shownImage2()).count, marks2);
}

TEST_F(ImageCombineViewWidgetTest, DragMovesPictureTwoAndTheOffsetBoxes)
{
    m_view->setImages(single(rastertest::drawing(200, 100, false)),
                      single(rastertest::drawing(200, 100, true)));
    // The drag starts from an offset other than zero, so the test also shows that movement is
    // added to the old offset and does not replace it.
    m_view->setImageTransform(HarlDiffer::Point2d(10, 10), 1);
    m_view->setMoveEnable(true);
    listenMoves();
    send(QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(110, 98), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(115, 96), Qt::NoButton, Qt::LeftButton);
    ASSERT_EQ(m_moves.size(), 2);
    // The pointer went from (100, 100) to (115, 96), that is 15 right and 4 up: 10 + 15 = 25 and
    // 10 - 4 = 6. Press and release report nothing, so there are two entries for two moves.
    EXPECT_EQ(m_moves.last(), HarlDiffer::Point2d(25, 6));
    EXPECT_EQ(m_panel.xOffsetBox()->value(), 25);
    EXPECT_EQ(m_panel.yOffsetBox()->value(), 6);
    EXPECT_EQ(m_view->getImageTranslate(), HarlDiffer::Point2d(25, 6));
    send(QEvent::MouseButtonRelease, QPoint(115, 96), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(m_view->offset(), QPoint(25, 6));
    // After the release the mouse moves nothing.
    send(QEvent::MouseMove, QPoint(150, 150), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(m_moves.size(), 2);
}

// Picture 2 follows the pointer whatever the zoom (fitted, a picture three times the window's size is
// shown at about a third): the offset is the drag in picture 1's pixels, in the panel as well.
TEST_F(ImageCombineViewWidgetTest, DraggedPictureTwoFollowsThePointerAtEveryZoom)
{
    m_view->setImages(single(rastertest::drawing(1200, 900, false)),
                      single(rastertest::drawing(1200, 900, true)));
    // 1200 / 400 and 900 / 300 are both 3, so the fitted view shows about three picture pixels per
    // screen pixel.
    m_view->camera()->setViewSize(400, 300);
    m_view->setMoveEnable(true);
    listenMoves();
    // Camera scales in picture pixels per screen pixel: fitted, then 1:1, then zoomed in twice as far.
    for (const double scale : {0.0, 1.0, 0.5}) {
        m_view->zoomAll();
        if (scale > 0)
            m_view->camera()->zoomAt(scale / m_view->camera()->getScale(), 600, -450);
        const double perPixel = m_view->camera()->getScale();
        if (scale == 0) {
            EXPECT_GT(perPixel, 2.9);
        }
        // The offset carries over from one zoom to the next, so each round is measured from where
        // it starts.
        const QPoint start = m_view->offset();
        const QPoint press(150, 120), drag(100, 30);
        // The point of picture 2 under the pointer, in picture 2's own pixels.
        const HarlDiffer::Point2d grabbed = m_view->camera()->screenToWorld(HarlDiffer::Point2d(press));
        send(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, press + drag / 2, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, press + drag, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, press + drag, Qt::LeftButton, Qt::NoButton);
        // The drag of (100, 30) on screen becomes (300, 90) picture pixels at scale 3, (100, 30)
        // at scale 1 and (50, 15) at scale 0.5.
        const QPoint moved(qRound(drag.x() * perPixel), qRound(drag.y() * perPixel));
        EXPECT_EQ(m_view->offset(), start + moved) << "at " << perPixel << " picture pixels a screen pixel";
        EXPECT_EQ(m_moves.last(), HarlDiffer::Point2d(start.x() + moved.x(), start.y() + moved.y()));
        EXPECT_EQ(m_panel.xOffsetBox()->value(), start.x() + moved.x());
        EXPECT_EQ(m_panel.yOffsetBox()->value(), start.y() + moved.y());
        // That point of picture 2 now lies under the pointer (within the rounding to whole pixels).
        const HarlDiffer::Point2d now(grabbed.x + (m_view->offset() - start).x(),
                                      grabbed.y - (m_view->offset() - start).y());
        const HarlDiffer::Point2d screen = m_view->camera()->worldToScreen(now);
        // Rounding the offset loses at most half a picture pixel, which at scale 0.5 is one screen
        // pixel, hence the tolerance.
        EXPECT_NEAR(screen.x, press.x() + drag.x(), 1.0);
        EXPECT_NEAR(screen.y, press.y() + drag.y(), 1.0);
    }
}

TEST_F(ImageCombineViewWidgetTest, ArrowKeysNudgeByOnePixelAndCompareEachTime)
{
    m_view->setImages(single(rastertest::drawing(200, 100, false)),
                      single(rastertest::drawing(200, 100, true)));
    m_view->setMoveEnable(true);
    listenMoves();
    QList<qint64> shown;
    for (int i = 0; i < 4; ++i) {
        key(Qt::Key_Right);
        ASSERT_TRUE(rastertest::compared(m_view.get()));
        // cacheKey() identifies the pixel data of a QImage, so a picture reused from the press
        // before would show up as a repeated key.
        shown << m_view->shownImage2().tiles().first().image.cacheKey();
    }
    EXPECT_EQ(m_view->offset(), QPoint(4, 0));
    EXPECT_EQ(m_moves.size(), 4);
    EXPECT_EQ(m_panel.xOffsetBox()->value(), 4);
    // Each press made new marked copies.
    EXPECT_EQ(QSet<qint64>(shown.begin(), shown.end()).size(), 4);
    key(Qt::Key_Up);
    key(Qt::Key_Left);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    // From (4, 0), one up and one left give (3, -1), and two down give (3, 1). The offset follows
    // the key at once, without waiting for the comparison.
    EXPECT_EQ(m_view->offset(), QPoint(3, 1));
    key(Qt::Key_A);
    // Four presses to the right and four more since make eight. The letter key adds none.
    EXPECT_EQ(m_moves.size(), 8);
}

TEST_F(ImageCombineViewWidgetTest, MiddleDragPansInMoveMode)
{
    m_view->setImages(filled(100, 50, Qt::red), filled(100, 50, Qt::blue));
    m_view->camera()->setViewSize(400, 300);
    m_view->zoomAll();
    m_view->setMoveEnable(true);
    listenMoves();
    // The world point at the middle of the window stands for the camera's position: it changes
    // when the view pans and stays when only picture 2 moves.
    const HarlDiffer::Point2d before = m_view->camera()->screenToWorld(HarlDiffer::Point2d(200, 150));
    send(QEvent::MouseButtonPress, QPoint(200, 150), Qt::MiddleButton, Qt::MiddleButton);
    send(QEvent::MouseMove, QPoint(240, 150), Qt::NoButton, Qt::MiddleButton);
    send(QEvent::MouseButtonRelease, QPoint(240, 150), Qt::MiddleButton, Qt::NoButton);
    const HarlDiffer::Point2d after = m_view->camera()->screenToWorld(HarlDiffer::Point2d(200, 150));
    EXPECT_NE(before, after);
    EXPECT_EQ(m_moves.size(), 0);
    EXPECT_EQ(m_view->offset(), QPoint(0, 0));
    // Without move mode the left button pans as in every viewer.
    m_view->setMoveEnable(false);
    send(QEvent::MouseButtonPress, QPoint(200, 150), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(220, 150), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(220, 150), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(m_moves.size(), 0);
    // Measured against the position after the middle drag, so this shows that the left drag panned
    // too.
    EXPECT_NE(m_view->camera()->screenToWorld(HarlDiffer::Point2d(200, 150)), after);
}

// The worst difference of one colour channel between two pictures of one size, leaving out the window's
// frame and its title.
int worstDifference(const QImage& a, const QImage& b)
{
    // The bounds come from a, so b must be at least as large. The loop leaves out the top 20 rows
    // and one pixel along the other edges. Alpha is not compared.
    int worst = 0;
    for (int y = 20; y < a.height() - 1; ++y)
        for (int x = 1; x < a.width() - 1; ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max(
                {worst, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

// The overlay as a paint draws it, through its window-sized drawing made on several threads, against the
// two marked pictures drawn straight onto the window: picture 1 whole, picture 2 over it at its offset.
TEST_F(ImageCombineViewWidgetTest, PaintShowsWhatDrawingEachPictureDirectlyShows)
{
    m_view->setImages(single(rastertest::drawing(200, 100, false)),
                      single(rastertest::drawing(200, 100, true)));
    // At this odd size the pictures are not scaled by a whole number, so smooth scaling is tested
    // as well.
    m_view->resize(333, 251);
    m_view->camera()->setViewSize(333, 251);
    m_view->zoomAll();
    m_view->setMoveEnable(true);
    for (int code : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down})
        key(code);
    ASSERT_EQ(m_view->offset(), QPoint(3, 2));
    ASSERT_TRUE(rastertest::compared(m_view.get()));
    // Without marks the two drawings could agree and yet say nothing about how marks are painted.
    ASSERT_GT(rastertest::findMarks(m_view->shownImage2()).count, 0);

    QImage painted(m_view->size(), QImage::Format_ARGB32_Premultiplied);
    m_view->render(&painted);
    EXPECT_TRUE(m_view->lastPaintComposed());

    QImage direct(m_view->size(), QImage::Format_ARGB32_Premultiplied);
    // Must equal the colour the view paints around its pictures, because the comparison covers the
    // empty area too.
    direct.fill(QColor(160, 160, 164));
    QPainter painter(&direct);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_view->camera()->applyToPainter(&painter);
    painter.drawImage(QPoint(0, 0), m_view->shownImage1().tiles().first().image);
    // After the camera is applied the painter works in picture pixels with y downwards, so the
    // offset (3, 2) is used unchanged.
    painter.translate(3, 2);
    painter.drawImage(QPoint(0, 0), m_view->shownImage2().tiles().first().image);
    // Painting has to be finished before the pixels of direct are read.
    painter.end();
    // Equal but for the last bit of a smoothly scaled pixel here and there.
    EXPECT_LE(worstDifference(painted, direct), 2);
}

TEST_F(ImageCombineViewWidgetTest, RepaintWithNothingChangedReusesTheDrawing)
{
    m_view->setImages(single(rastertest::drawing(200, 100, false)),
                      single(rastertest::drawing(200, 100, true)));
    m_view->camera()->setViewSize(400, 300);
    m_view->zoomAll();
    m_view->compare();
    ASSERT_TRUE(rastertest::compared(m_view.get()));
    QImage canvas(m_view->size(), QImage::Format_ARGB32_Premultiplied);
    // Paints once and tells whether that paint had to build the overlay anew (true) or could reuse
    // the last one (false).
    const auto paint = [&] {
        m_view->render(&canvas);
        return m_view->lastPaintComposed();
    };
    EXPECT_TRUE(paint());
    EXPECT_FALSE(paint());
    // A comparison writes new marks.
    m_view->compare();
    ASSERT_TRUE(rastertest::compared(m_view.get()));
    EXPECT_TRUE(paint());
    EXPECT_FALSE(paint());
    // Another camera, another place for picture 2, another mask.
    m_view->camera()->zoomAt(1.25, 50, -50);
    EXPECT_TRUE(paint());
    m_view->setImageTransform(HarlDiffer::Point2d(5, 0), 1);
    EXPECT_TRUE(paint());
    m_view->setShowMask(ImageCombineViewWidget::ShowImage1);
    // Waiting comes before painting, because new marks arriving between the two paints would make
    // the second one build the overlay again.
    ASSERT_TRUE(rastertest::compared(m_view.get()));
    EXPECT_TRUE(paint());
    EXPECT_FALSE(paint());
}

} // namespace
