/*
 * Checks a viewer that shows a tiled picture through a camera. World y points up, so picture row r
 * lies at world y = -r, and the camera's scale is in world units per screen pixel. Synthetic mouse
 * and wheel events go in; the camera, the selection box, the picked points and the signals
 * recorded by the fixture are then compared. The painting tests grab the widget and read its
 * pixels.
 */
#include "viewers/QMultiImageViewer.h"
#include "model/ICadEdo.h"
#include "scene/ISceneCamera.h"
#include "viewers/tests/ViewerEvents.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <cmath>

#include <gtest/gtest.h>

using namespace viewerevents;
using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

namespace {

const QRgb Background = qRgb(160, 160, 164);

QMultiImage plainPicture(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return QMultiImage::fromImage(image, QSize(512, 512));
}

// A viewer with its signals recorded.
struct MultiViewerTest : ::testing::Test
{
    MultiViewerTest()
    {
        viewer.resize(400, 300);
        viewer.setImage(plainPicture(1000, 500, qRgb(255, 255, 255)));
        // The viewer also has a syncTempEdo() that takes a box from outside, so the signal must be
        // picked by its parameter types. The box comes by reference; the list keeps a copy.
        QObject::connect(&viewer, qOverload<QMultiImageViewer*, Box2d&>(&QMultiImageViewer::syncTempEdo),
                         [this](QMultiImageViewer* v, Box2d& box) {
                             EXPECT_EQ(v, &viewer);
                             synced.append(box);
                         });
        QObject::connect(&viewer, &QMultiImageViewer::selectTwoPoints,
                         [this](ICadEdo* edo, Point2d a, Point2d b) {
                             pairs.append({edo, a, b});
                         });
    }
    struct Pair
    {
        ICadEdo* edo;
        Point2d a, b;
    };
    QMultiImageViewer viewer;
    QList<Box2d> synced;
    QList<Pair> pairs;
};

TEST_F(MultiViewerTest, BoundingBoxTurnsPictureRowsIntoWorldY)
{
    EXPECT_EQ(QMultiImageViewer().boundingBox(), Box2d());
    const Box2d box = viewer.boundingBox();
    EXPECT_EQ(box.minx, 0);
    // The box reaches one unit past the picture at the right and bottom: 1001 x 501 for 1000 x 500
    // pixels.
    EXPECT_EQ(box.maxx, 1001);
    EXPECT_EQ(box.miny, -501);
    EXPECT_EQ(box.maxy, 0);
    viewer.zoomAll();
    // The tighter axis sets the scale, with a fifth added as margin: 1001 * 1.2 / 400 is about 3.0
    // units a pixel, against about 2.0 for the height (501 * 1.2 / 300).
    EXPECT_NEAR(viewer.camera()->getScale(), 1001 * 1.2 / 400, 1e-12);
}

TEST_F(MultiViewerTest, DragInDrawTempModeSpansTheBoxAndAClickClearsIt)
{
    // Pan has to be off, since with it on a left drag pans and draws no box.
    viewer.setPanEnable(false);
    viewer.drawTemp(true);
    EXPECT_EQ(viewer.cursor().shape(), Qt::CrossCursor);
    mouse(&viewer, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(100, 100));
    mouse(&viewer, QEvent::MouseMove, Qt::LeftButton, QPointF(150, 120));
    mouse(&viewer, QEvent::MouseMove, Qt::LeftButton, QPointF(180, 160));
    mouse(&viewer, QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(180, 160));
    // Each move reports the box once and the release adds nothing: two moves, two boxes.
    ASSERT_EQ(synced.size(), 2);
    const Point2d a = viewer.camera()->screenToWorld(Point2d(100, 100));
    const Point2d b = viewer.camera()->screenToWorld(Point2d(180, 160));
    EXPECT_EQ(viewer.selectionBox(), Box2d(a, b)); // anchored at the press point
    EXPECT_EQ(synced.last(), Box2d(a, b));
    // A click (press and release on one pixel) clears it and tells the other views.
    mouse(&viewer, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(50, 50));
    mouse(&viewer, QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(50, 50));
    ASSERT_EQ(synced.size(), 3);
    EXPECT_EQ(viewer.selectionBox(), Box2d());
    EXPECT_EQ(synced.last(), Box2d());
}

TEST_F(MultiViewerTest, WithPanEnabledALeftDragPansEvenInDrawTempMode)
{
    viewer.drawTemp(true);
    const Point2d before = viewer.camera()->screenToWorld(Point2d(200, 150));
    drag(&viewer, Qt::LeftButton, QPointF(200, 150), QPointF(230, 170));
    EXPECT_TRUE(synced.isEmpty());
    EXPECT_EQ(viewer.selectionBox(), Box2d());
    // The world point that was under the press is now under the release.
    const Point2d after = viewer.camera()->screenToWorld(Point2d(230, 170));
    EXPECT_NEAR(after.x, before.x, 1e-9);
    EXPECT_NEAR(after.y, before.y, 1e-9);
    // Without pan the middle button still pans; the left button alone does nothing.
    viewer.setPanEnable(false);
    viewer.drawTemp(false);
    drag(&viewer, Qt::LeftButton, QPointF(100, 100), QPointF(140, 100));
    // The first pan left before.x under screen x 230. The left drag must keep it there; the middle
    // drag, 40 pixels to the right, takes it to 270.
    EXPECT_NEAR(viewer.camera()->screenToWorld(Point2d(230, 170)).x, before.x, 1e-9);
    drag(&viewer, Qt::MiddleButton, QPointF(100, 100), QPointF(140, 100));
    EXPECT_NEAR(viewer.camera()->screenToWorld(Point2d(270, 170)).x, before.x, 1e-9);
}

TEST_F(MultiViewerTest, TwoPointPickingIgnoresPicksFarFromEveryCandidate)
{
    viewer.setSelectEnable(true);
    // Made-up addresses that serve to tell the candidates apart; they point at no object, so
    // nothing may dereference them.
    ICadEdo* first = reinterpret_cast<ICadEdo*>(0x10);
    ICadEdo* second = reinterpret_cast<ICadEdo*>(0x20);
    // The candidates must follow setSelectEnable(true), which empties the list, as the end of this
    // test checks; in the other order there would be nothing to pick.
    viewer.setSnapCandidates({GSnapPoint(Point2d(0, 0), first), GSnapPoint(Point2d(1000, 0), second)});
    auto clickAtWorld = [this](double x, double y) {
        const Point2d s = viewer.camera()->worldToScreen(Point2d(x, y));
        // Rounding to a whole pixel shifts the click by at most half a pixel on each axis, about 2
        // units at the scale set below.
        const QPointF p(std::round(s.x), std::round(s.y));
        mouse(&viewer, QEvent::MouseMove, Qt::NoButton, p);
        mouse(&viewer, QEvent::MouseButtonPress, Qt::LeftButton, p);
        mouse(&viewer, QEvent::MouseButtonRelease, Qt::LeftButton, p);
    };
    viewer.camera()->zoomToBox(Box2d(-300, -300, 1300, 300)); // both candidates on screen, ~4 units a pixel
    clickAtWorld(10, 5);
    ASSERT_EQ(viewer.pickedPoints().size(), 1);
    clickAtWorld(500, 0); // 500 from both: ignored
    EXPECT_EQ(viewer.pickedPoints().size(), 1);
    EXPECT_TRUE(pairs.isEmpty());
    // About 22 units, or some 6 pixels, from the second candidate, which still snaps, while 500
    // units are some 125 pixels. The signal carries the candidates' exact points, not the places
    // clicked, and the first candidate's ICadEdo.
    clickAtWorld(990, -20);
    ASSERT_EQ(pairs.size(), 1);
    EXPECT_EQ(pairs[0].edo, first);
    EXPECT_EQ(pairs[0].a, Point2d(0, 0));
    EXPECT_EQ(pairs[0].b, Point2d(1000, 0));
    EXPECT_TRUE(viewer.pickedPoints().isEmpty());
    // Turning select mode on again starts afresh.
    clickAtWorld(0, 0);
    viewer.setSelectEnable(true);
    EXPECT_TRUE(viewer.pickedPoints().isEmpty());
    EXPECT_TRUE(viewer.snapCandidates().isEmpty());
}

TEST_F(MultiViewerTest, WheelForwardAndBackRestoresTheCameraScale)
{
    viewer.zoomAll();
    const double scale = viewer.camera()->getScale();
    const Point2d under = viewer.camera()->screenToWorld(Point2d(77, 55));
    wheel(&viewer, QPointF(77, 55), 120);
    // The scale is units per pixel, so zooming in makes it smaller: a notch forward multiplies by
    // 0.618.
    EXPECT_NEAR(viewer.camera()->getScale(), scale * 0.618, 1e-12);
    wheel(&viewer, QPointF(77, 55), -120);
    EXPECT_NEAR(viewer.camera()->getScale(), scale, 1e-12);
    const Point2d back = viewer.camera()->screenToWorld(Point2d(77, 55));
    EXPECT_NEAR(back.x, under.x, 1e-9);
    EXPECT_NEAR(back.y, under.y, 1e-9);
}

TEST_F(MultiViewerTest, MouseMovesReportTheWorldPosition)
{
    QList<QPointF> reported;
    QObject::connect(&viewer, &QMultiImageViewer::refreshMouse,
                     [&](double x, double y) { reported.append(QPointF(x, y)); });
    mouse(&viewer, QEvent::MouseMove, Qt::NoButton, QPointF(210, 140));
    ASSERT_EQ(reported.size(), 1);
    const Point2d expected = viewer.camera()->screenToWorld(Point2d(210, 140));
    EXPECT_EQ(reported[0], QPointF(expected.x, expected.y));
    EXPECT_EQ(viewer.curPosition(), expected);
}

// Paints a second viewer from inside its own paint, as two compare views do when one repaints the other.
class NestingViewer : public QMultiImageViewer
{
public:
    // Null ends the nesting; in the test below outer alone gets another viewer to paint.
    QMultiImageViewer* other = nullptr;
    int painted = 0;
    void drawImages(QPainter* painter) override
    {
        ++painted;
        if (other) {
            QPixmap pixmap(other->size());
            // render() paints the other viewer at once, while this one's paint is still running. A
            // guard against nested painting shared between viewers would drop it and leave
            // inner.painted at 0.
            other->render(&pixmap);
        }
        QMultiImageViewer::drawImages(painter);
    }
};

TEST(MultiViewerPaint, APaintInsideAnotherViewersPaintIsNotDropped)
{
    NestingViewer inner, outer;
    inner.resize(50, 50);
    outer.resize(50, 50);
    outer.other = &inner;
    outer.grab();
    EXPECT_GE(outer.painted, 1);
    EXPECT_GE(inner.painted, 1);
}

TEST(MultiViewerPaint, TiledCorpusPictureShowsTheSourcePixels)
{
    const QString path =
        QDir(QStringLiteral(CONTRAVA_DATA_DIR)).filePath("images/qcad_flange_png_small.a.png");
    if (!QFile::exists(path))
        GTEST_SKIP() << "the drawing corpus (images/qcad_flange_png_small.a.png) is not beside the checkout";
    const QImage source = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QMultiImageViewer viewer;
    viewer.resize(640, 480);
    viewer.setImage(QMultiImage::fromImage(source, QSize(512, 512)));
    ASSERT_EQ(viewer.image().rows(), 2);
    // 1:1 with the picture's point (300, 200) in the middle: the tile seams at 512 are on screen.
    viewer.camera()->pan(-300, 200);
    const QImage shot = viewer.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage expected(1, 1, QImage::Format_ARGB32_Premultiplied);
    int checked = 0;
    for (int sy = 2; sy < 478; sy += 3) {
        for (int sx = 2; sx < 638; sx += 3) {
            // The middle of the screen pixel is mapped, which keeps floor() away from the border
            // between two pixels: screen (320, 240) gives world (300.5, -200.5) and so picture
            // pixel (300, 200).
            const Point2d w = viewer.camera()->screenToWorld(Point2d(sx + 0.5, sy + 0.5));
            const QPoint p(int(std::floor(w.x)), int(std::floor(-w.y)));
            if (!source.rect().contains(p))
                continue;
            // The picture drawn over the viewer's background.
            expected.fill(Background);
            // Drawing the one pixel over the background blends it as the viewer should, so partly
            // transparent pixels can be compared exactly too.
            QPainter(&expected).drawImage(0, 0, source, p.x(), p.y(), 1, 1);
            ASSERT_EQ(shot.pixel(sx, sy), expected.pixel(0, 0))
                << "screen " << sx << "," << sy << " picture " << p.x() << "," << p.y();
            ++checked;
        }
    }
    // The grid has 212 x 159 = 33708 points, less those beside the picture. The limit keeps the
    // test from passing when hardly anything was compared.
    EXPECT_GT(checked, 20000);
}

TEST(MultiViewerPaint, SelectionIsDrawnInWorldCoordinates)
{
    QMultiImageViewer viewer;
    viewer.resize(200, 200);
    viewer.setImage(plainPicture(100, 100, qRgb(255, 255, 255)));
    viewer.setImageTransform(Point2d(0, 0), 0.5); // the picture is drawn at half size about its centre
    viewer.camera()->pan(-50, 50);                // picture centre in the middle of the window, 1:1
    viewer.syncTempEdo(Box2d(10, -90, 90, -10), Point2d(), 0);
    const QImage shot = viewer.grab().toImage();
    // World x = 10 is screen x = 60, over the background; under the image scale it would be at 80.
    auto blueish = [](QRgb c) { return qBlue(c) > 180 && qRed(c) < 140; };
    // Screen x is 100 + (10 - 50) = 60. A line on the border between two pixels may fall on
    // either, so both are tried. The background's blue, 164, stays below the limit of 180.
    EXPECT_TRUE(blueish(shot.pixel(59, 100)) || blueish(shot.pixel(60, 100)));
    // With the image scale applied the edge would be at 100 + (10 - 50) * 0.5 = 80, where the
    // white picture, spanning 75 to 125, must show instead.
    EXPECT_EQ(shot.pixel(80, 100), qRgb(255, 255, 255));
    EXPECT_EQ(shot.pixel(100, 100), qRgb(255, 255, 255)); // the half-size picture
    // This point lies inside the selection box (60 to 140), so it also shows that the box is not
    // filled.
    EXPECT_EQ(shot.pixel(70, 70), Background);            // outside it
}

} // namespace
