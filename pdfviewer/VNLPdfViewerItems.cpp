// The annotation items over the page: creating, placing for the zoom, ordering, drawing, moving, deleting.
#include "VNLPdfViewer.h"

#include "KVXDiagramPixmapItem.h"
#include "KVXDiagramRectItem.h"
#include "KVXDiagramTextItem.h"
#include "KVXPdfScence.h"

#include <QFontMetrics>
#include <QGraphicsPixmapItem>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

// Creates, places, orders, draws, moves and deletes the annotation items that lie over a page. An
// item's actual coordinates are its lasting place in page units; position and display coordinates
// are derived from them by a scale, and updateItemPosition goes the other way after a draw or a
// move. Mouse drawing runs from startDrawing to finishDrawing, with m_drawingItem holding the item
// in between. Appending, listing and clearing work on the scene that pdfScene picks, while
// selection, stacking and zoom updates work on the main scene.
KVXDiagramItem* asDiagram(QGraphicsItem* item)
{
    // The result is null for an item of another class, which is how the loops below skip scene
    // items that are not annotations.
    return dynamic_cast<KVXDiagramItem*>(item);
}

bool isZeroPoint(const QPointF& p)
{
    return std::abs(p.x()) <= 1e-12 && std::abs(p.y()) <= 1e-12;
}

} // namespace

// In print mode, appendItem, findItems, allItems and clearItems therefore act on the print
// composition and leave the annotations on screen alone. preparePage switches the mode on and
// printPages switches it off.
KVXPdfScence* VNLPdfViewer::pdfScene() const
{
    return m_printMode ? m_printScene : m_scene;
}

// Scales position and size alike about the origin: at scale 1.5, a rectangle at (10, 20) of 40 by
// 30 becomes one at (15, 30) of 60 by 45.
QRectF VNLPdfViewer::real2Display(const QRectF& rect, double scale)
{
    return QRectF(rect.x() * scale, rect.y() * scale, rect.width() * scale, rect.height() * scale);
}

// Inverse of real2Display; the scale must not be zero.
QRectF VNLPdfViewer::display2Real(const QRectF& rect, double scale)
{
    return QRectF(rect.x() / scale, rect.y() / scale, rect.width() / scale, rect.height() / scale);
}

// Only the width of the rectangle counts for the size: the height is that of the text wrapped into
// the scaled width, so the height in rect is ignored.
QRectF VNLPdfViewer::calTextDisplayCoord(const QRectF& rect, const QString& text, const QFont& font,
                                         double scale)
{
    QFont scaled = font;
    // The scaled size is cut to whole pixels, 14 at 0.75 giving 10. The lower bound of 1 matters
    // at small zooms, because QFont rejects a pixel size of 0.
    scaled.setPixelSize(std::max(1, int(font.pixelSize() * scale)));
    const QRect box =
        QFontMetrics(scaled).boundingRect(QRect(0, 0, int(rect.width() * scale), 0), Qt::TextWordWrap, text);
    return QRectF(rect.x() * scale, rect.y() * scale, rect.width() * scale, box.height());
}

// Turns a rectangle dragged left or upwards into one with a positive size. Position (100, 80) with
// size (-30, 20) gives (70, 80) with 30 by 20. If either side is zero, the position stays as it
// is.
QRectF VNLPdfViewer::calDiaplayPos(const QPointF& pos, const QSizeF& size)
{
    QPointF p = pos;
    if (size.width() != 0 && size.height() != 0) {
        if (size.width() < 0)
            p.rx() += size.width();
        if (size.height() < 0)
            p.ry() += size.height();
    }
    return QRectF(p, QSizeF(std::abs(size.width()), std::abs(size.height())));
}

// The z values set the layers: areas at 30, pixmaps at 35, texts at 40. The item belongs to no
// scene yet, and another type yields null, which appendItem answers with false.
KVXDiagramItem* VNLPdfViewer::newItem(KVXDiagramType type)
{
    KVXDiagramItem* item = nullptr;
    switch (type) {
    case KVXDiagramRect:
        item = new KVXDiagramRectItem(nullptr, 0, 0);
        item->setZValue(30);
        break;
    case KVXDiagramText:
        item = new KVXDiagramTextItem(nullptr, 0, 0);
        item->setZValue(40);
        break;
    case KVXDiagramPixmap:
        item = new KVXDiagramPixmapItem(nullptr, 0, 0);
        item->setZValue(35);
        break;
    default:
        break;
    }
    return item;
}

bool VNLPdfViewer::appendItem(KVXDiagramItem* item)
{
    if (!item)
        return false;
    KVXPdfScence* target = pdfScene();
    // The print scale is the one preparePage computed for the current page, so items for printing
    // must be appended after it and before printPages, which clears the print scene.
    const double scale = m_printMode ? m_printScene->m_pageScale : itemScale();
    QRectF display;
    switch (item->diagramType()) {
    case KVXDiagramRect:
        target->addItem(item);
        display = real2Display(item->actualCoords(), scale);
        item->setPrintScale(m_printScene->m_paperScale);
        break;
    case KVXDiagramText: {
        auto* text = static_cast<KVXDiagramTextItem*>(item);
        target->addItem(item);
        if (m_printMode) {
            text->setBorderVisible(false);
            text->setPrintScale(m_printScene->m_paperScale);
            text->setPrintStatus(true);
        }
        display = calTextDisplayCoord(item->actualCoords(), text->text(), text->textFont(), scale);
        break;
    }
    case KVXDiagramPixmap:
        // A pixmap is not added to the print scene, yet the result is still true; in print mode
        // the item then stays with the caller. Its position is left to updateTemplatePosition.
        if (!m_printMode)
            m_scene->addItem(item);
        return true;
    default:
        return true;
    }
    item->setPos(display.topLeft());
    item->setDisplayCoords(QRectF(0, 0, display.width(), display.height()));
    if (item->diagramType() == KVXDiagramRect)
        adjItemZValuebyArea();
    return true;
}

QList<QGraphicsItem*> VNLPdfViewer::findItems(KVXDiagramType type) const
{
    QList<QGraphicsItem*> found;
    for (QGraphicsItem* item : pdfScene()->items(Qt::DescendingOrder)) {
        KVXDiagramItem* diagram = asDiagram(item);
        if (diagram && diagram->diagramType() == type)
            found.append(item);
    }
    return found;
}

QList<KVXDiagramItem*> VNLPdfViewer::allItems() const
{
    QList<KVXDiagramItem*> found;
    for (QGraphicsItem* item : pdfScene()->items(Qt::DescendingOrder))
        if (KVXDiagramItem* diagram = asDiagram(item))
            found.append(diagram);
    return found;
}

QList<QGraphicsItem*> VNLPdfViewer::selectedItems() const
{
    return m_scene->selectedItems();
}

QList<KVXDiagramItem*> VNLPdfViewer::getSelectedIdentifyAreas() const
{
    QList<KVXDiagramItem*> found;
    for (QGraphicsItem* item : m_scene->selectedItems()) {
        KVXDiagramItem* diagram = asDiagram(item);
        if (diagram && diagram->diagramType() == KVXDiagramRect)
            found.append(diagram);
    }
    return found;
}

// Covers selected annotations of every kind, unlike getSelectedIdentifyAreas, which takes only
// rectangles.
QList<int> VNLPdfViewer::getSelectItemsID() const
{
    QList<int> ids;
    for (QGraphicsItem* item : m_scene->selectedItems())
        if (KVXDiagramItem* diagram = asDiagram(item))
            ids.append(diagram->itemID());
    return ids;
}

void VNLPdfViewer::setSelectItems(const QList<int>& ids)
{
    for (QGraphicsItem* item : m_scene->items())
        if (KVXDiagramItem* diagram = asDiagram(item))
            diagram->setSelected(ids.contains(diagram->itemID()));
}

void VNLPdfViewer::clearItems()
{
    for (KVXDiagramItem* item : allItems()) {
        // The item being drawn is in the scene too; without this reset m_drawingItem would point
        // to a deleted object.
        if (item == m_drawingItem)
            m_drawingItem = nullptr;
        pdfScene()->removeItem(item);
        delete item;
    }
}

void VNLPdfViewer::clearItems(KVXDiagramType type)
{
    for (QGraphicsItem* item : findItems(type))
        pdfScene()->removeItem(item);
}

void VNLPdfViewer::deleteSelectedItems()
{
    // Only rectangles are deleted; selected texts and pixmaps stay, and with no rectangle selected
    // no signal is sent.
    const QList<KVXDiagramItem*> areas = getSelectedIdentifyAreas();
    if (areas.isEmpty())
        return;
    QList<int> ids;
    for (KVXDiagramItem* item : areas)
        ids.append(item->itemID());
    emit afterDelItemSignal(ids);
    // Receivers read the items during the signal; afterwards nothing refers to them.
    for (KVXDiagramItem* item : areas) {
        m_scene->removeItem(item);
        item->deleteLater();
    }
}

// Stacks smaller rectangles above larger ones, so that an area lying inside another can still be
// seen and clicked.
void VNLPdfViewer::adjItemZValuebyArea()
{
    QList<KVXDiagramItem*> rects;
    for (QGraphicsItem* item : m_scene->items()) {
        KVXDiagramItem* diagram = asDiagram(item);
        if (diagram && diagram->diagramType() == KVXDiagramRect)
            rects.append(diagram);
    }
    // Taken from the actual coordinates, so the order does not depend on the zoom.
    auto area = [](const KVXDiagramItem* item) {
        return item->actualCoords().width() * item->actualCoords().height();
    };
    std::stable_sort(rects.begin(), rects.end(),
                     [&](const KVXDiagramItem* a, const KVXDiagramItem* b) { return area(a) > area(b); });
    int v = 0;
    for (KVXDiagramItem* item : rects) {
        // The largest rectangle keeps its z value and the following ones count up from it:
        // starting at 30, the next two get 31 and 32.
        v = v == 0 ? int(item->zValue()) : v + 1;
        item->setZValue(v);
    }
}

void VNLPdfViewer::zoomAllDiagramRectItem()
{
    // Each pass starts again from the actual coordinates, so rounding does not build up over
    // repeated zooms. In the continuous layout the scale is 1, since the view itself does the
    // zooming.
    const double scale = itemScale();
    for (QGraphicsItem* item : m_scene->items()) {
        KVXDiagramItem* diagram = asDiagram(item);
        if (!diagram || diagram->diagramType() != KVXDiagramRect)
            continue;
        const QRectF display = real2Display(diagram->actualCoords(), scale);
        diagram->setPos(display.topLeft());
        diagram->setDisplayCoords(display);
        diagram->update();
    }
}

void VNLPdfViewer::zoomAllDiagramTextItem()
{
    const double scale = itemScale();
    for (QGraphicsItem* item : m_scene->items()) {
        auto* text = dynamic_cast<KVXDiagramTextItem*>(item);
        if (!text)
            continue;
        // The height has to be measured anew at each zoom, because the whole-pixel font size can
        // make the lines wrap differently.
        const QRectF display =
            calTextDisplayCoord(text->actualCoords(), text->text(), text->textFont(), scale);
        text->setPos(display.topLeft());
        text->setDisplayCoords(display);
        text->update();
    }
}

void VNLPdfViewer::updateTemplatePosition()
{
    const QList<QGraphicsItem*> pixmaps = findItems(KVXDiagramPixmap);
    if (pixmaps.isEmpty())
        return;
    // The list runs from the top of the stack down, so only the topmost pixmap is turned and
    // placed.
    auto* item = asDiagram(pixmaps.first());
    const int angle = int(m_rotateAngle);
    item->setRotateAngle(angle);
    const QRectF s = pdfScene()->sceneRect();
    QPointF pos(0, 0);
    // The origin moves to the corner belonging to the angle. In a scene of 600 by 800, 90 gives
    // (0, 800), 180 gives (600, 800) and 270 gives (600, 0); other angles leave it at (0, 0).
    if (angle == 90)
        pos = QPointF(0, s.height());
    else if (angle == 180)
        pos = QPointF(s.width(), s.height());
    else if (angle == 270)
        pos = QPointF(s.width(), 0);
    item->setPos(pos);
}

// The new zoom must already be stored in m_zoom, because the scale is read from there.
void VNLPdfViewer::afterZoomChange()
{
    zoomAllDiagramRectItem();
    zoomAllDiagramTextItem();
    updateTemplatePosition();
}

void VNLPdfViewer::updateItemPosition(KVXDiagramItem* item)
{
    // Read before setActualCoords overwrites it, since calcOffset needs both the old and the new
    // rectangle.
    const QRectF old = item->actualCoords();
    const QRectF r = calDiaplayPos(item->pos(), item->displayCoords().size());
    item->setPos(r.topLeft());
    item->setDisplayCoords(QRectF(0, 0, r.width(), r.height()));
    // In the single-page display at 200 percent, a width of 60 scene units is stored as 30.
    const QRectF now = display2Real(r, itemScale());
    item->setActualCoords(now);
    item->calcOffset(old, now);
    auto* text = dynamic_cast<KVXDiagramTextItem*>(item);
    // A text position at the origin is left alone; any other is shifted by the right and bottom
    // offsets just calculated.
    if (text && !isZeroPoint(text->textPos())) {
        double left, top, right, bottom;
        item->offset(left, top, right, bottom);
        text->setTextPos(text->textPos() + QPointF(right, bottom));
    }
}

// A single item counts as uniform whatever its class. In longer lists, items that are not
// annotations are passed over.
bool VNLPdfViewer::selItemsIsSameType(const QList<QGraphicsItem*>& items) const
{
    if (items.isEmpty())
        return false;
    if (items.size() == 1)
        return true;
    int first = -1;
    for (QGraphicsItem* item : items) {
        KVXDiagramItem* diagram = asDiagram(item);
        if (!diagram)
            continue;
        if (first < 0)
            first = diagram->diagramType();
        else if (diagram->diagramType() != first)
            return false;
    }
    return true;
}

void VNLPdfViewer::startDrawing(const QPointF& scenePos)
{
    // Sent before the selection is cleared, so directly connected receivers still find the old
    // one.
    emit beforeDrawItemSignal();
    m_scene->clearSelection();
    m_drawingItem = new KVXDiagramRectItem(nullptr, 0, 0);
    m_scene->addItem(m_drawingItem);
    m_drawingItem->setZValue(30);
    m_drawingItem->setRotateAngle(int(m_rotateAngle));
    m_drawingItem->startDraw(scenePos);
}

void VNLPdfViewer::finishDrawing(const QPointF& scenePos)
{
    KVXDiagramRectItem* item = m_drawingItem;
    // Reset before the signal below, so that receivers asking drawingItem() do not get an item
    // that is already finished.
    m_drawingItem = nullptr;
    const int w = int(std::abs(item->displayCoords().width()));
    const int h = int(std::abs(item->displayCoords().height()));
    // One side of 10 scene units is enough: 200 by 4 is kept, 9 by 9 is dropped as a stray click.
    // The release point must also lie on the page item.
    if ((w >= 10 || h >= 10) && m_pageItem && m_pageItem->sceneBoundingRect().contains(scenePos)) {
        updateItemPosition(item);
        adjItemZValuebyArea();
        emit afterDrawItemSignal(item);
        return;
    }
    m_scene->removeItem(item);
    delete item;
}

void VNLPdfViewer::finishMoves(QMouseEvent* event)
{
    bool passed = false;
    for (QGraphicsItem* selected : m_scene->selectedItems()) {
        KVXDiagramItem* item = asDiagram(selected);
        if (!item)
            continue;
        updateItemPosition(item);
        adjItemZValuebyArea();
        if (!passed) {
            // One release for the view: it ends the move of every selected item at once.
            QGraphicsView::mouseReleaseEvent(event);
            passed = true;
        }
        emit afterMoveItemSignal(item);
    }
    // With no annotation selected, the view still needs the release to end its own press handling.
    if (!passed)
        QGraphicsView::mouseReleaseEvent(event);
    emit afterMoveItemEndSignal();
}

QHash<QString, QString> VNLPdfViewer::getAttributes(const QString& key)
{
    QHash<QString, QString> attributes;
    const QList<QGraphicsItem*> selected = m_scene->selectedItems();
    // An empty result stands for an unknown key or no selection; otherwise only the first selected
    // item is described.
    if (key != QLatin1String("KV") || selected.isEmpty())
        return attributes;
    KVXDiagramItem* item = asDiagram(selected.first());
    if (!item)
        return attributes;
    if (auto* rect = dynamic_cast<KVXDiagramRectItem*>(item)) {
        attributes.insert(QStringLiteral("title"), rect->titleText());
    } else if (auto* text = dynamic_cast<KVXDiagramTextItem*>(item)) {
        const QFont font = text->textFont();
        attributes.insert(QStringLiteral("text"), text->text());
        attributes.insert(QStringLiteral("textFont"), font.family());
        attributes.insert(QStringLiteral("textSize"), QString::number(font.pixelSize()));
        attributes.insert(QStringLiteral("textUnderLine"), font.underline() ? "1" : "0");
        attributes.insert(QStringLiteral("textItalic"), font.italic() ? "1" : "0");
        attributes.insert(QStringLiteral("textBold"), font.bold() ? "1" : "0");
    }
    // Placed in scene units, measured in pixels on screen.
    const QRectF r = real2Display(item->actualCoords(), itemScale());
    const QRectF shown = real2Display(item->actualCoords(), m_zoom / 100);
    const QPoint q = mapFromScene(r.topLeft());
    attributes.insert(QStringLiteral("width"), QStringLiteral("%1").arg(shown.width()));
    attributes.insert(QStringLiteral("height"), QStringLiteral("%1").arg(shown.height()));
    // Left and top hold the centre of the item, not its corner: a corner at x 40 with a width of
    // 60 gives 100 minus 30, which is 70.
    attributes.insert(QStringLiteral("left"), QStringLiteral("%1").arg(q.x() + shown.width() * 0.5));
    attributes.insert(QStringLiteral("top"), QStringLiteral("%1").arg(q.y() + shown.height() * 0.5));
    return attributes;
}

// Set by startDrawing and back to null after finishDrawing or clearItems, so callers must test it.
KVXDiagramItem* VNLPdfViewer::drawingItem() const
{
    return m_drawingItem;
}
