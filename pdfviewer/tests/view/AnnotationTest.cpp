/*
 * Drives annotation items through a viewer that shows a real page: drawing, stacking, zooming,
 * moving, finding, deleting and rotating. An item comes from newItem, gets its actual coordinates
 * and goes to appendItem, which puts it into the scene. Actual coordinates are those at 100 % and
 * stay put when the zoom changes, while position and display coordinates scale with it. Many
 * expected numbers below are therefore the actual ones times two.
 */
#include "../TestSupport.h"
#include "KVXDiagramPixmapItem.h"
#include "KVXDiagramRectItem.h"
#include "KVXDiagramTextItem.h"
#include "KVXPdfViewer.h"
#include "ViewerFixture.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// GoogleTest builds a new fixture for each test, so zoom, rotation and items do not carry over
// from one test to the next.
class Annotations : public ::testing::Test
{
protected:
    // A skip or a failed assertion here keeps the test body from running, so the tests can count
    // on an open page.
    void SetUp() override
    {
        path = testsupport::corpusPdf(QStringLiteral("qcad_flange.pdf"));
        if (path.isEmpty())
            GTEST_SKIP() << "corpus PDF qcad_flange.pdf is absent";
        viewer.resize(800, 600);
        viewer.show();
        ASSERT_EQ(viewer.open(path), 0);
        viewer.showPage(1);
        QCoreApplication::processEvents();
    }

    KVXDiagramRectItem* addRect(const QRectF& actual, int id = 0)
    {
        auto* item = static_cast<KVXDiagramRectItem*>(viewer.newItem(KVXDiagramRect));
        item->setActualCoords(actual);
        item->setItemID(id);
        viewer.appendItem(item);
        return item;
    }

    // Takes viewport pixels, not scene coordinates. The move event is built by hand so that it
    // names the left button as held, which makes it a drag and not a hover. Delivery is
    // synchronous, so the result can be checked on return.
    void drag(QPoint from, QPoint to)
    {
        QWidget* port = viewer.viewport();
        QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, from);
        QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(port, &move);
        QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, to);
    }

    QString path;
    KVXPdfViewer viewer;
};

} // namespace

TEST_F(Annotations, DrawnRectanglesBelowTenPixelsAreDiscarded)
{
    viewer.setPdfDragMode(QGraphicsView::NoDrag);
    QSignalSpy before(&viewer, &VNLPdfViewer::beforeDrawItemSignal);
    QSignalSpy drawn(&viewer, &VNLPdfViewer::afterDrawItemSignal);
    // From (100, 100) the first drag spans 9 by 9 pixels and is dropped. The second spans 10 by 2
    // and is kept, so one side of ten is enough. The third ends far outside the 800 by 600 viewer
    // and is dropped despite its size.
    const struct
    {
        QPoint to;
        bool kept;
    } cases[] = {{{109, 109}, false}, {{110, 102}, true}, {{5000, 5000}, false}};
    int kept = 0;
    for (const auto& c : cases) {
        drag(QPoint(100, 100), c.to);
        kept += c.kept;
        EXPECT_EQ(viewer.findItems(KVXDiagramRect).size(), kept) << c.to.x();
        EXPECT_EQ(viewer.drawingItem(), nullptr);
    }
    // The signal before drawing comes for each drag, the one after it only for the rectangle that
    // was kept.
    EXPECT_EQ(before.count(), 3);
    ASSERT_EQ(drawn.count(), 1);
    auto* item = dynamic_cast<KVXDiagramItem*>(viewer.findItems(KVXDiagramRect).first());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->displayCoords().size(), QSizeF(10, 2));
    EXPECT_EQ(item->actualCoords().size(), QSizeF(10, 2));
}

TEST_F(Annotations, SmallerRectanglesLieAboveLargerOnes)
{
    auto* a = addRect(QRectF(10, 10, 10, 10));
    auto* b = addRect(QRectF(30, 30, 20, 20));
    auto* c = addRect(QRectF(60, 60, 10, 5));
    // The areas are 100, 400 and 50, so the largest, b, lies at the bottom with 30 and the
    // smallest, c, on top. The order of appending plays no part.
    EXPECT_EQ(a->zValue(), 31);
    EXPECT_EQ(b->zValue(), 30);
    EXPECT_EQ(c->zValue(), 32);
}

TEST_F(Annotations, ZoomMovesDisplayNotActualCoordinates)
{
    auto* a = addRect(QRectF(40, 50, 100, 60));
    auto* text = static_cast<KVXDiagramTextItem*>(viewer.newItem(KVXDiagramText));
    text->setText(QStringLiteral("note"));
    text->setActualCoords(QRectF(200, 100, 80, 20));
    viewer.appendItem(text);
    const QRectF textBefore = text->displayCoords();
    viewer.zoomTo(200);
    EXPECT_EQ(a->pos(), QPointF(80, 100));
    // Display coordinates are relative to the item's own position, so they start at (0, 0) and
    // only the size doubles.
    EXPECT_EQ(a->displayCoords(), QRectF(0, 0, 200, 120));
    EXPECT_EQ(a->actualCoords(), QRectF(40, 50, 100, 60));
    EXPECT_EQ(text->pos(), QPointF(400, 200));
    EXPECT_EQ(text->displayCoords().width(), 160);
    EXPECT_GT(text->displayCoords().height(), textBefore.height());
}

TEST_F(Annotations, AttributesOfTheSelectedItem)
{
    auto* a = addRect(QRectF(40, 50, 100, 60));
    a->setTitleText(QStringLiteral("A-1"));
    EXPECT_TRUE(viewer.getAttributes(QStringLiteral("KV")).isEmpty()); // nothing selected
    a->setSelected(true);
    // The prefix is case-sensitive: "kv" finds nothing even with an item selected.
    EXPECT_TRUE(viewer.getAttributes(QStringLiteral("kv")).isEmpty());
    const QHash<QString, QString> kv = viewer.getAttributes(QStringLiteral("KV"));
    EXPECT_EQ(kv.value("title"), QStringLiteral("A-1"));
    EXPECT_EQ(kv.value("width"), QStringLiteral("100"));
    EXPECT_EQ(kv.value("height"), QStringLiteral("60"));
    // "left" and "top" are viewport positions with 50 and 30 added, so they depend on scrolling,
    // unlike the width and height above.
    const QPoint corner = viewer.mapFromScene(QPointF(40, 50));
    EXPECT_EQ(kv.value("left"), QString::number(corner.x() + 50));
    EXPECT_EQ(kv.value("top"), QString::number(corner.y() + 30));
}

TEST_F(Annotations, FindAndDeleteByID)
{
    auto* low = addRect(QRectF(10, 10, 100, 100), 7);
    auto* high = addRect(QRectF(20, 20, 10, 10), 7);
    addRect(QRectF(50, 50, 10, 10), 8);
    EXPECT_EQ(viewer.findItem(7), high); // the smaller lies above
    EXPECT_EQ(viewer.findItem(99), nullptr);
    EXPECT_EQ(viewer.newItem(static_cast<KVXDiagramType>(104)), nullptr);
    QSignalSpy deleted(&viewer, &VNLPdfViewer::afterDelItemSignal);
    // The item is freed through a deferred delete, so the pointer turns null only once that event
    // is delivered by hand below.
    QPointer<KVXDiagramItem> gone(low);
    low->setSelected(true);
    viewer.deleteSelectedItems();
    ASSERT_EQ(deleted.count(), 1);
    // Deletion goes by selection, not by ID: the other item with ID 7 stays, which leaves two
    // rectangles.
    EXPECT_EQ(deleted.first().first().value<QList<int>>(), QList<int>{7});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(viewer.findItems(KVXDiagramRect).size(), 2);
    viewer.clearItems();
    EXPECT_TRUE(viewer.allItems().isEmpty());
}

TEST(AnnotationGeometry, DisplayPositionOfNegativeSizes)
{
    // A negative width moves the left edge to 100 - 30 = 70 and the size turns positive.
    EXPECT_EQ(VNLPdfViewer::calDiaplayPos(QPointF(100, 100), QSizeF(-30, 20)), QRectF(70, 100, 30, 20));
    EXPECT_EQ(VNLPdfViewer::calDiaplayPos(QPointF(100, 100), QSizeF(-30, -20)), QRectF(70, 80, 30, 20));
    // With one side zero the corner is not shifted, although the width still loses its sign.
    EXPECT_EQ(VNLPdfViewer::calDiaplayPos(QPointF(100, 100), QSizeF(-30, 0)), QRectF(100, 100, 30, 0));
}

TEST_F(Annotations, MovedItemsKeepTheirNewPlaceAtFullScale)
{
    // Zooming first checks that items appended at 200 % are placed scaled: a lands at (80, 100)
    // with a size of 200 by 120.
    viewer.zoomTo(200);
    auto* a = addRect(QRectF(40, 50, 100, 60), 1);
    auto* b = addRect(QRectF(300, 50, 20, 20), 2);
    for (KVXDiagramRectItem* item : {a, b}) {
        item->setMovable(true);
        item->setItemFocus(true);
        item->setSelected(true);
    }
    QSignalSpy moved(&viewer, &VNLPdfViewer::afterMoveItemSignal);
    QSignalSpy ended(&viewer, &VNLPdfViewer::afterMoveItemEndSignal);
    const QPoint from = viewer.mapFromScene(QPointF(180, 160)); // inside a at zoom 200
    drag(from, from + QPoint(30, 20));
    // One signal for each of the two moved items, but a single end signal for the whole drag.
    EXPECT_EQ(moved.count(), 2);
    EXPECT_EQ(ended.count(), 1);
    // 30 by 20 screen pixels at 200 % are 15 by 10 at full scale; both selected items moved.
    EXPECT_EQ(a->actualCoords(), QRectF(55, 60, 100, 60));
    EXPECT_EQ(b->actualCoords(), QRectF(315, 60, 20, 20));
    EXPECT_EQ(a->pos(), QPointF(110, 120));
    EXPECT_EQ(a->displayCoords(), QRectF(0, 0, 200, 120));
    double left, top, right, bottom;
    a->offset(left, top, right, bottom);
    // offset() gives the shift of each edge at full scale. QRectF merely carries the four numbers
    // here; the last two are right and bottom, not a size.
    EXPECT_EQ(QRectF(left, top, right, bottom), QRectF(15, 10, 15, 10));
    // A click without a move is no move.
    QTest::mouseClick(viewer.viewport(), Qt::LeftButton, Qt::NoModifier,
                      viewer.mapFromScene(QPointF(150, 150)));
    EXPECT_EQ(moved.count(), 2);
}

TEST_F(Annotations, ClearingOneTypeHandsTheItemsToTheCaller)
{
    auto* rect = addRect(QRectF(10, 10, 100, 100));
    KVXDiagramItem* text = viewer.newItem(KVXDiagramText);
    text->setActualCoords(QRectF(200, 200, 80, 20));
    viewer.appendItem(text);
    QPointer<KVXDiagramItem> kept(rect);
    // Fetched before the clear, because clearing by type takes the items out of the scene without
    // deleting them. Afterwards the viewer no longer finds them, and this list is what the caller
    // frees them through.
    const QList<QGraphicsItem*> rects = viewer.findItems(KVXDiagramRect);
    viewer.clearItems(KVXDiagramRect);
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(rect->scene(), nullptr);
    EXPECT_TRUE(viewer.findItems(KVXDiagramRect).isEmpty());
    EXPECT_EQ(viewer.allItems(), QList<KVXDiagramItem*>{text});
    qDeleteAll(rects);
    viewer.clearItems();
    EXPECT_TRUE(viewer.allItems().isEmpty());
}

TEST_F(Annotations, TemplatePixmapFollowsTheRotation)
{
    auto* stamp = static_cast<KVXDiagramPixmapItem*>(viewer.newItem(KVXDiagramPixmap));
    stamp->setPixmap(QPixmap(60, 40));
    ASSERT_TRUE(viewer.appendItem(stamp));
    EXPECT_EQ(stamp->zValue(), 35);
    const QRectF s = viewer.scene()->sceneRect();
    // Each position is the scene corner that appears at the top left of the turned view: bottom
    // left at 90, bottom right at 180, top right at 270. At 45, which is no quarter turn, the
    // angle is stored but the item stays at the origin.
    const struct
    {
        double angle;
        QPointF pos;
    } cases[] = {{90, {0, s.height()}},
                 {180, {s.width(), s.height()}},
                 {270, {s.width(), 0}},
                 {45, {0, 0}},
                 {0, {0, 0}}};
    for (const auto& c : cases) {
        // Absolute sets the angle itself; otherwise the angles of the cases would add up.
        viewer.rotate(c.angle, VNLPdfViewer::Absolute);
        EXPECT_EQ(stamp->rotateAngle(), int(c.angle)) << c.angle;
        EXPECT_EQ(stamp->pos(), c.pos) << c.angle;
    }
    // A zoom places it again, by the scene of the new zoom.
    viewer.rotate(180, VNLPdfViewer::Absolute);
    viewer.zoomTo(200);
    EXPECT_EQ(stamp->pos(), viewer.scene()->sceneRect().bottomRight());
}
