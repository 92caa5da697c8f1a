/*
 * Checks how diagram items handle geometry, hovering, resizing and drawing, and how the PDF scene
 * limits dragging near its edges. The hover and resize tests send hand-made Qt events through two
 * helpers, while the scene tests send theirs to the scene itself. Tables of cases pair an input
 * with the expected result, and where events are involved each case gets a fresh scene, so no
 * handle, focus or selection carries over to the next. Items added to a scene belong to it and are
 * deleted with it; the others live on the stack.
 */
#include "KVXDiagramPixmapItem.h"
#include "KVXDiagramRectItem.h"
#include "KVXDiagramTextItem.h"
#include "KVXPdfScence.h"

#include <QCoreApplication>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Sends a hover move at item position p and returns the handle found.
int hoverAt(KVXDiagramItem& item, QPointF p)
{
    QGraphicsSceneHoverEvent event(QEvent::GraphicsSceneHoverMove);
    event.setPos(p);
    QGraphicsItem* g = &item;
    // The item must already be in a scene, as its scene pointer is used unchecked. Sending through
    // the scene reaches the item's event handler, which is protected in QGraphicsItem.
    g->scene()->sendEvent(g, &event);
    return item.handle();
}

// Sends one mouse event with the left button held, straight to the item if there is one, else to
// the scene. The direct way skips the scene's search for the item under the pointer, so a press
// and a later move reach the same item wherever they lie.
void mouse(QGraphicsScene& scene, QGraphicsItem* item, QEvent::Type type, QPointF scenePos)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(scenePos);
    // Last and current position are equal, so a handler cannot read the dragged distance from a
    // move event alone; it depends on the press sent before.
    event.setLastScenePos(scenePos);
    event.setPos(item ? item->mapFromScene(scenePos) : scenePos);
    // Qt reports the button that caused an event apart from the buttons held down: a move is
    // caused by none, yet the left one stays held.
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
    event.setButtons(Qt::LeftButton);
    if (item)
        scene.sendEvent(item, &event);
    else
        QCoreApplication::sendEvent(&scene, &event);
}

} // namespace

TEST(DiagramItem, StartsNeutral)
{
    KVXDiagramRectItem rect;
    EXPECT_EQ(rect.diagramType(), KVXDiagramRect);
    EXPECT_EQ(rect.itemID(), 0);
    EXPECT_EQ(rect.itemType(), 0);
    EXPECT_EQ(rect.rotateAngle(), 0.0);
    EXPECT_TRUE(rect.bResizeable());
    EXPECT_EQ(rect.borderColor(), QColor(2, 142, 71));
    EXPECT_STREQ(rect.metaObject()->className(), "KVXDiagramRectItem");
    // The cast by name returns null for a class outside the inheritance chain, so this pins the
    // base class as well.
    EXPECT_NE(rect.qt_metacast("KVXGraphicsItem"), nullptr);
    KVXDiagramTextItem text;
    EXPECT_EQ(text.diagramType(), KVXDiagramText);
    EXPECT_EQ(text.textFont().pixelSize(), 12);
    // 132 is Qt::AlignCenter, that is AlignVCenter (128) plus AlignHCenter (4).
    EXPECT_EQ(int(text.textAlign()), 132);
    KVXDiagramPixmapItem pix;
    EXPECT_FALSE(pix.borderVisible());
    // Only the size of the pixmap matters here: it becomes the actual rectangle, placed at the
    // origin.
    pix.setPixmap(QPixmap(30, 20));
    EXPECT_EQ(pix.actualCoords(), QRectF(0, 0, 30, 20));
}

TEST(DiagramItem, DisplayCoordsKeepOnlySizeAndOffsetsAreEdgeDifferences)
{
    KVXDiagramRectItem rect;
    rect.setDisplayCoords(QRectF(5, 6, 40, 30));
    EXPECT_EQ(rect.displayCoords(), QRectF(0, 0, 40, 30));
    // The scale is display size over actual size: 40 / 20 = 30 / 15 = 2.
    rect.setActualCoords(QRectF(0, 0, 20, 15));
    EXPECT_DOUBLE_EQ(rect.scale(), 2.0);
    // Offsets are the second rectangle's edges minus the first's: left 12 - 10 = 2, top 9 - 10 =
    // -1, right 32 - 30 = 2, bottom 34 - 30 = 4.
    rect.calcOffset(QRectF(10, 10, 20, 20), QRectF(12, 9, 20, 25));
    double l, t, r, b;
    rect.offset(l, t, r, b);
    // QRectF serves only as a holder of four numbers here; its width and height are the right and
    // bottom offsets.
    EXPECT_EQ(QRectF(l, t, r, b), QRectF(2, -1, 2, 4));
    EXPECT_TRUE(rect.isHasOffset());
    // Equal rectangles give four zero offsets, which must also clear the flag set by the call
    // before.
    rect.calcOffset(QRectF(1, 1, 1, 1), QRectF(1, 1, 1, 1));
    EXPECT_FALSE(rect.isHasOffset());
}

TEST(DiagramItem, HandlesAndCursorsOnHover)
{
    struct Case
    {
        QPointF at;
        int angle;
        int handle;
        Qt::CursorShape shape;
    };
    // Handles count down the left side (1 to 3), then top and bottom middle (4, 5), then down the
    // right side (6 to 8); 0 is the inside. Points a little outside still hit, such as (205, 105)
    // for the corner at (200, 100). Rotation keeps the handle number but turns the cursor: handle
    // 1 changes from one diagonal to the other at 90 degrees.
    const Case cases[] = {
        {{0, 0}, 0, 1, Qt::SizeFDiagCursor},   {{-1, 50}, 0, 2, Qt::SizeHorCursor},
        {{2, 98}, 0, 3, Qt::SizeBDiagCursor},  {{100, 3}, 0, 4, Qt::SizeVerCursor},
        {{100, 100}, 0, 5, Qt::SizeVerCursor}, {{196, 0}, 0, 6, Qt::SizeBDiagCursor},
        {{203, 50}, 0, 7, Qt::SizeHorCursor},  {{205, 105}, 0, 8, Qt::SizeFDiagCursor},
        {{100, 50}, 0, 0, Qt::SizeAllCursor},  {{0, 0}, 90, 1, Qt::SizeBDiagCursor},
        {{-1, 50}, 270, 2, Qt::SizeVerCursor}, {{100, 3}, 90, 4, Qt::SizeHorCursor},
    };
    for (const Case& c : cases) {
        QGraphicsScene scene;
        auto* rect = new KVXDiagramRectItem;
        scene.addItem(rect);
        rect->setDisplayCoords(QRectF(0, 0, 200, 100));
        rect->setRotateAngle(c.angle);
        // Without focus the hover would take the view's cursor instead of a resize cursor, as the
        // next test shows.
        rect->setFocus(true);
        EXPECT_EQ(hoverAt(*rect, c.at), c.handle) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(rect->cursor().shape(), c.shape) << c.at.x() << "," << c.at.y();
    }
}

TEST(DiagramItem, UnfocusedItemTakesTheViewCursorAndASceneWithoutViewIsSafe)
{
    QGraphicsScene scene;
    auto* rect = new KVXDiagramRectItem;
    scene.addItem(rect);
    rect->setDisplayCoords(QRectF(0, 0, 50, 50));
    hoverAt(*rect, QPointF(0, 0)); // no view: keeps its own cursor, no crash
    EXPECT_EQ(rect->cursor().shape(), Qt::SizeAllCursor);
    // Once a view shows the scene, the same hover on the same unfocused item copies the view's
    // cursor.
    QGraphicsView view(&scene);
    view.setCursor(Qt::PointingHandCursor);
    hoverAt(*rect, QPointF(0, 0));
    EXPECT_EQ(rect->cursor().shape(), Qt::PointingHandCursor);
}

TEST(DiagramItem, ResizeByHandle)
{
    struct Case
    {
        QPointF at;
        QPointF to;
        QRectF display;
        QPointF pos;
    };
    // The item is at (100, 100), 200 by 100; each case drags one handle by the difference.
    const Case cases[] = {
        {{100, 100}, {110, 120}, {0, 0, 190, 80}, {110, 120}},
        {{100, 150}, {90, 170}, {0, 0, 210, 100}, {90, 100}},
        {{100, 200}, {110, 210}, {0, 0, 190, 110}, {110, 100}},
        {{200, 100}, {230, 90}, {0, 0, 200, 110}, {100, 90}},
        {{200, 200}, {230, 230}, {0, 0, 200, 130}, {100, 100}},
        {{300, 100}, {320, 110}, {0, 0, 220, 90}, {100, 110}},
        {{300, 150}, {280, 190}, {0, 0, 180, 100}, {100, 100}},
        {{300, 200}, {310, 220}, {0, 0, 210, 120}, {100, 100}},
        {{300, 200}, {0, 0}, {0, 0, 5, 5}, {100, 100}},       // never below 5 by 5
        {{100, 100}, {400, 100}, {0, 0, 5, 100}, {100, 100}}, // too narrow: the left edge stays
    };
    // First case: the top left corner moves by (10, 20), so the size shrinks to 190 by 80 and the
    // position follows to (110, 120). Side handles ignore the other axis: the left one dragged by
    // (-10, 20) only widens the item to 210.
    for (const Case& c : cases) {
        QGraphicsScene scene;
        auto* rect = new KVXDiagramRectItem;
        scene.addItem(rect);
        rect->setPos(100, 100);
        rect->setDisplayCoords(QRectF(0, 0, 200, 100));
        rect->setFocus(true);
        // The hover has to find a handle before the press; 0 would mean the start point missed
        // them all and the drag would not test resizing.
        ASSERT_NE(hoverAt(*rect, rect->mapFromScene(c.at)), 0);
        mouse(scene, rect, QEvent::GraphicsSceneMousePress, c.at);
        mouse(scene, rect, QEvent::GraphicsSceneMouseMove, c.to);
        EXPECT_EQ(rect->displayCoords(), c.display) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(rect->pos(), c.pos) << c.at.x() << "," << c.at.y();
    }
}

TEST(DiagramItem, DrawingFromAStartPoint)
{
    KVXDiagramRectItem rect;
    rect.startDraw(QPointF(50, 60));
    EXPECT_EQ(rect.pos(), QPointF(50, 60));
    EXPECT_EQ(rect.data(0).toInt(), 100);
    EXPECT_EQ(rect.data(1).toPointF(), QPointF(50, 60));
    // Sizes drop their fraction: 80.7 - 50 = 30.7 becomes 30, and 100.2 - 60 = 40.2 becomes 40.
    rect.drawing(QPointF(80.7, 100.2));
    EXPECT_EQ(rect.displayCoords(), QRectF(0, 0, 30, 40));
    QGraphicsSceneMouseEvent back(QEvent::GraphicsSceneMouseMove);
    // This point lies left of the start, where the width would be 20 - 50 = -30; it stops at 0
    // while the height is still 100 - 60 = 40.
    back.setScenePos(QPointF(20, 100));
    rect.drawing(&back);
    EXPECT_EQ(rect.displayCoords(), QRectF(0, 0, 0, 40));
}

TEST(DiagramItem, TitleTabLiesOutsideTheTopEdgeOfEachRotation)
{
    KVXDiagramRectItem rect;
    rect.setDisplayCoords(QRectF(0, 0, 200, 100));
    // The tab is larger than the size passed in, by 5 along the text and 2 across it: 30 by 14
    // gives 35 by 16. At 90 and 270 degrees the sides swap, and an angle off the quarter turns
    // gives an empty rectangle.
    const double tw = 30, th = 14;
    const struct
    {
        int angle;
        QRectF tab;
    } cases[] = {{0, {0, -16, 35, 16}},
                 {90, {-16, 65, 16, 35}},
                 {180, {165, 100, 35, 16}},
                 {270, {200, 0, 16, 35}},
                 {45, QRectF()}};
    for (const auto& c : cases) {
        rect.setRotateAngle(c.angle);
        EXPECT_EQ(rect.titleTabRect(tw, th), c.tab) << c.angle;
    }
    // Drawn: the tab's fill shows above the item.
    QGraphicsScene scene;
    auto* item = new KVXDiagramRectItem;
    scene.addItem(item);
    item->setPos(20, 40);
    item->setDisplayCoords(QRectF(0, 0, 100, 50));
    item->setTitleText(QStringLiteral("A1"));
    QImage image(200, 120, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Source and target rectangles are equal, so scene coordinates are image pixels.
    scene.render(&painter, QRectF(0, 0, 200, 120), QRectF(0, 0, 200, 120));
    painter.end();
    // The item's top left corner is at (20, 40), so this pixel is 4 above its top edge, where the
    // white background would show without the tab.
    const QColor tab = image.pixelColor(22, 36);
    EXPECT_LT(tab.red(), 150);
    EXPECT_GT(tab.green(), tab.red());
}

TEST(DiagramItem, TextRectTurnsWithTheAngle)
{
    KVXDiagramTextItem text;
    QImage image(10, 10, QImage::Format_ARGB32);
    QPainter painter(&image);
    const QRectF box(0, 0, 40, 20);
    EXPECT_EQ(text.calcTextRect(&painter, box, 0), box);
    // Turned text gets a rectangle centred on the origin, (-20, -10) being half of 40 by 20; a
    // quarter turn also swaps the sides. Only angle 0 returns the box as given.
    EXPECT_EQ(text.calcTextRect(&painter, box, 180), QRectF(-20, -10, 40, 20));
    EXPECT_EQ(text.calcTextRect(&painter, box, 90), QRectF(-10, -20, 20, 40));
    EXPECT_EQ(text.calcTextRect(&painter, box, 33), QRectF());
}

TEST(PdfScence, EdgeGuardKeepsTheSelectionInside)
{
    struct Case
    {
        QPointF itemPos;
        QPointF from, to;
        bool moves;
    };
    // The scene is 500 by 500 and the item 50 by 50, so an item at 445 ends at 495, 5 short of the
    // edge. A move is refused only when it heads for the edge that is near.
    const Case cases[] = {
        {{5, 100}, {20, 120}, {10, 120}, false},     // left edge at 5, going left
        {{5, 100}, {20, 120}, {30, 120}, true},      // going right
        {{200, 200}, {220, 220}, {230, 230}, true},  // touches no edge
        {{445, 100}, {450, 120}, {460, 120}, false}, // 5 from the right edge, going right
        {{100, 5}, {120, 20}, {120, 10}, false},     // top edge at 5, going up
        {{100, 445}, {120, 450}, {120, 460}, false}, // bottom, going down
    };
    for (const Case& c : cases) {
        KVXPdfScence scene;
        scene.setSceneRect(0, 0, 500, 500);
        auto* rect = new KVXDiagramRectItem;
        scene.addItem(rect);
        rect->setMovable(true);
        rect->setPos(c.itemPos);
        rect->setDisplayCoords(QRectF(0, 0, 50, 50));
        QGraphicsView view(&scene); // mouse grabbing needs a view
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setScenePos(c.from);
        // Qt's own item dragging measures from the button-down point, which a hand-made event does
        // not fill in by itself.
        press.setButtonDownScenePos(Qt::LeftButton, c.from);
        press.setButton(Qt::LeftButton);
        press.setButtons(Qt::LeftButton);
        QCoreApplication::sendEvent(&scene, &press);
        // Selection and focus are set after the press, since Qt's press handling may change both.
        rect->setSelected(true);
        rect->setFocus(true);
        QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
        move.setScenePos(c.to);
        move.setLastScenePos(c.from);
        move.setButtonDownScenePos(Qt::LeftButton, c.from);
        move.setButtons(Qt::LeftButton);
        QCoreApplication::sendEvent(&scene, &move);
        EXPECT_EQ(rect->pos() != c.itemPos, c.moves) << c.itemPos.x() << "," << c.itemPos.y();
        // The anchor advances only with an accepted move; in the first case it stays at the press
        // point (20, 120).
        EXPECT_EQ(scene.anchor(), c.moves ? c.to : c.from);
    }
}

TEST(PdfScence, WithoutSelectionMovesPassThrough)
{
    KVXPdfScence scene;
    scene.setSceneRect(0, 0, 100, 100);
    QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
    move.setScenePos(QPointF(1, 1));
    QCoreApplication::sendEvent(&scene, &move);
    // With nothing selected even a move next to the edge leaves the anchor at its initial origin.
    EXPECT_EQ(scene.anchor(), QPointF(0, 0));
    EXPECT_EQ(scene.m_pageScale, 1.0);
    EXPECT_EQ(scene.m_paperScale, 1.0);
}
