/*
 * Shows the selected part of the frozen screen as a child widget that the user can move, resize,
 * copy to the clipboard or save as a JPEG. Hovering picks the edge or corner under the cursor and
 * its fixed opposite point; a drag then either resizes through onMouseChange or moves the widget.
 * m_currentRect follows the widget's geometry and is also the area cut from the picture, so parent
 * and picture must share coordinates. A successful copy or save and quitting all end in finish(),
 * which closes the selection and its parent before reporting completion.
 */
#include "OEScreen.h"

#include "KVXLog.h"
#include "OECaptureSource.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QMenu>
#include <QPainter>
#include <QSaveFile>

namespace {

// Set while a selection is shown; the capture widget detects windows only while it is clear.
bool s_isInit = false;

// Cursor distance from an edge, inside the selection, that still counts as the edge.
constexpr int kBand = 6;

Qt::CursorShape cursorFor(OEScreen::DIRECTION region)
{
    // The numeric value of DIRECTION is the index, so this order must follow the enum and each of
    // its values needs an entry.
    static const Qt::CursorShape shapes[] = {Qt::SizeVerCursor,   Qt::SizeVerCursor,   Qt::SizeHorCursor,
                                             Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeBDiagCursor,
                                             Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeAllCursor};
    return shapes[region];
}

} // namespace

OEScreen::OEScreen(std::shared_ptr<QPixmap> originPainting, QPoint pos, QWidget* parent)
    : QWidget(parent), m_originPoint(pos), m_originPainting(std::move(originPainting)),
      m_menu(new QMenu(this))
{
    m_menu->addAction(tr("Complete"), this, &OEScreen::onSaveScreen);
    m_menu->addAction(tr("Save"), this, &OEScreen::onSaveScreenOther);
    m_menu->addSeparator();
    m_menu->addAction(tr("Quit"), this, &OEScreen::quitScreenshot);
    connect(this, &OEScreen::doubleClick, this, &OEScreen::onSaveScreen);
    setMouseTracking(true);
    hide();
}

OEScreen::~OEScreen()
{
    s_isInit = false;
}

bool OEScreen::state()
{
    return s_isInit;
}

void OEScreen::selectRect(const QRect& rect)
{
    m_currentRect = rect;
    setGeometry(rect);
    show();
    if (parentWidget())
        parentWidget()->update();
}

// Takes a point in the parent's coordinates. For a selection at (100, 100) of 200 by 100, the left
// band is x 100 to 106 and the right band 293 to 299, so (103, 104) gives LEFTUPPER.
OEScreen::DIRECTION OEScreen::regionAt(const QPoint& point) const
{
    if (!s_isInit)
        return NONE;
    const QRect r = geometry();
    const int x = point.x();
    const int y = point.y();
    const bool nearLeft = x >= r.left() && x <= r.left() + kBand;
    const bool nearRight = x >= r.right() - kBand && x <= r.right();
    const bool nearTop = y >= r.top() && y <= r.top() + kBand;
    const bool nearBottom = y >= r.bottom() - kBand && y <= r.bottom();
    // Corners come before edges, because a point in a corner also passes two of the edge tests.
    if (nearLeft && nearTop)
        return LEFTUPPER;
    if (nearRight && nearBottom)
        return RIGHTLOWER;
    if (nearLeft && nearBottom)
        return LEFTLOWER;
    if (nearRight && nearTop)
        return RIGHTUPPER;
    if (nearLeft)
        return LEFT;
    if (nearRight)
        return RIGHT;
    if (nearTop)
        return UPPER;
    return nearBottom ? LOWER : NONE;
}

// Gives the corner that stays in place while the region is dragged; onMouseChange spans the new
// rectangle between it and the cursor.
QPoint OEScreen::anchorFor(DIRECTION region) const
{
    const QRect r = geometry();
    switch (region) {
    case UPPER:
    case LEFTUPPER:
        return r.bottomRight();
    case LEFT:
    case LEFTLOWER:
        return r.topRight();
    case RIGHTUPPER:
        return r.bottomLeft();
    default:
        return r.topLeft();
    }
}

QString OEScreen::getFileName()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss"));
}

// Spans the selection between m_originPoint and the given point in either direction: origin (300,
// 200) and point (120, 260) give a rectangle at (120, 200) of 180 by 60. Dragging past the origin
// therefore flips the selection instead of giving a negative size. A negative coordinate leaves
// the rectangle as it was.
void OEScreen::onMouseChange(int x, int y)
{
    show();
    if (x < 0 || y < 0)
        return;
    const int rx = qMin(x, m_originPoint.x());
    const int ry = qMin(y, m_originPoint.y());
    m_currentRect = QRect(rx, ry, qAbs(x - m_originPoint.x()), qAbs(y - m_originPoint.y()));
    setGeometry(m_currentRect);
    if (parentWidget())
        parentWidget()->update();
}

void OEScreen::onSaveScreen()
{
    // A sliver this thin is almost always a stray click, not a wanted picture.
    if (m_currentRect.width() < 5 || m_currentRect.height() < 5)
        return;
    // The copy must come before finish(), since hiding the widget clears m_currentRect.
    QApplication::clipboard()->setPixmap(m_originPainting->copy(m_currentRect), QClipboard::Clipboard);
    finish();
}

void OEScreen::onSaveScreenOther()
{
    OECaptureSource* source = OECaptureSource::current();
    const QString fileName =
        source->saveFileName(this, tr("Save"), getFileName(), QStringLiteral("JPEG Files (*.jpg)"));
    if (fileName.isEmpty())
        return;
    // QSaveFile replaces the target only in commit(), so a failed encoding or write leaves an
    // existing file of that name as it was.
    QSaveFile file(fileName);
    QString error;
    if (!file.open(QIODevice::WriteOnly))
        error = file.errorString();
    else if (!m_originPainting->copy(m_currentRect).save(&file, "jpg"))
        error = tr("the picture could not be encoded");
    else if (!file.commit())
        error = file.errorString();
    if (!error.isEmpty()) {
        // The capture stays open, so the user can pick another place.
        KVXLog::logError(QStringLiteral("Screenshot not saved: %1").arg(error));
        source->showError(this, tr("The screenshot could not be saved to %1: %2").arg(fileName, error));
        return;
    }
    finish();
}

void OEScreen::quitScreenshot()
{
    finish();
}

// Closing hides the widget and resets the selection, so callers must be done with m_currentRect.
// The signal comes last, when the parent has been asked to close too.
void OEScreen::finish()
{
    close();
    if (parentWidget())
        parentWidget()->close();
    emit complete();
}

void OEScreen::contextMenuEvent(QContextMenuEvent* event)
{
    m_menu->popup(event->globalPos());
}

void OEScreen::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    emit doubleClick();
    event->accept();
}

void OEScreen::mousePressEvent(QMouseEvent* event)
{
    // Every press stays here: the capture widget below must not see it as a press outside the selection.
    if (event->button() == Qt::LeftButton) {
        m_isPressed = true;
        // Offset from the selection's corner to the cursor: a press at (150, 140) on a selection
        // at (100, 100) stores (50, 40), and a cursor at (170, 150) then moves it to (120, 110).
        m_movePos = event->globalPos() - pos();
    }
}

void OEScreen::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_isPressed = false;
        if (m_direction != NONE)
            setCursor(Qt::SizeAllCursor);
    }
}

void OEScreen::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint cursor = mapToParent(event->pos());
    // Region and anchor are chosen only while no button is held, so a drag keeps the edge it began
    // with even when the cursor leaves the band. This relies on mouse tracking.
    if (!m_isPressed) {
        m_direction = regionAt(cursor);
        setCursor(cursorFor(m_direction));
        m_originPoint = anchorFor(m_direction);
    } else if (m_direction != NONE) {
        resizeFromEdge(cursor);
        return;
    } else {
        move(event->globalPos() - m_movePos);
        m_movePos = event->globalPos() - pos();
    }
    // Keeps the cut-out area in step with the moved widget; the resize branch returns earlier
    // because onMouseChange has already set it.
    m_currentRect = geometry();
}

void OEScreen::resizeFromEdge(const QPoint& cursor)
{
    const QRect r = geometry();
    switch (m_direction) {
    case UPPER:
        onMouseChange(r.topLeft().x(), cursor.y());
        break;
    case LOWER:
        // QRect's right edge is left + width - 1, so the added 1 keeps the width: left 100 and
        // right 299 give 300 - 100 = 200. LEFT and RIGHT do the same for the height.
        onMouseChange(r.bottomRight().x() + 1, cursor.y());
        break;
    case LEFT:
        onMouseChange(cursor.x(), r.bottomLeft().y() + 1);
        break;
    case RIGHT:
        onMouseChange(cursor.x(), r.bottomRight().y() + 1);
        break;
    default:
        onMouseChange(cursor.x(), cursor.y());
        break;
    }
}

void OEScreen::moveEvent(QMoveEvent*)
{
    emit postionChange(x(), y());
}

void OEScreen::resizeEvent(QResizeEvent*)
{
    const int w = width();
    const int h = height();
    m_listMarker.clear();
    // Handles at the four corners and the edge midpoints, in widget coordinates, so a plain move
    // needs no new ones.
    m_listMarker << QPoint(0, 0) << QPoint(w, 0) << QPoint(0, h) << QPoint(w, h) << QPoint(w / 2, 0)
                 << QPoint(w / 2, h) << QPoint(0, h / 2) << QPoint(w, h / 2);
    emit sizeChange(w, h);
}

void OEScreen::showEvent(QShowEvent*)
{
    s_isInit = true;
}

void OEScreen::hideEvent(QHideEvent*)
{
    // The empty rectangle also makes onSaveScreen do nothing until a new selection is set.
    m_currentRect = QRect();
    m_movePos = QPoint();
    m_originPoint = QPoint();
    s_isInit = false;
}

void OEScreen::enterEvent(QEvent*)
{
    setCursor(Qt::SizeAllCursor);
}

void OEScreen::leaveEvent(QEvent*)
{
    setCursor(Qt::ArrowCursor);
}

void OEScreen::closeEvent(QCloseEvent*)
{
    // A widget that is already hidden gets a close event but no hide event, so the flag is cleared
    // here as well.
    s_isInit = false;
}

void OEScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Copies the selected area unscaled to the widget's corner, so the picture lines up with the
    // screen position it was taken from.
    painter.drawPixmap(QPoint(0, 0), *m_originPainting, m_currentRect);
    painter.setPen(QPen(QColor(0, 174, 255, 255), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRect(rect());
    painter.setPen(QPen(Qt::red, 4));
    painter.drawPoints(m_listMarker);
}
