/*
 * Turns mouse events on a window into resizing by its left and top borders. A left press records
 * the region, the global cursor position and the geometry; each move works out a new geometry from
 * those, and a release ends the drag. The border widths start at zero, so setBorderWidths must be
 * called before a point inside the window can hit a border.
 */
#include "viewers/GFramelessWindowDragger.h"

#include <QMouseEvent>
#include <QWidget>

GFramelessWindowDragger::GFramelessWindowDragger(QWidget* widget)
    : QObject(widget), m_widget(widget), m_initialCursor(widget->cursor().shape())
{
    // Without tracking, moves arrive only while a button is down, and the cursor could not change
    // on hover.
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

void GFramelessWindowDragger::setBorderWidths(int left, int top, int right, int bottom)
{
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
}

GFramelessWindowDragger::Region GFramelessWindowDragger::hitTest(const QPoint& pos) const
{
    // With both widths 5, (3, 3) is the corner, (3, 50) the left edge and (50, 3) the top edge.
    if (pos.x() < m_left)
        return pos.y() < m_top ? TopLeftCorner : LeftEdge;
    return pos.y() < m_top ? TopEdge : None;
}

void GFramelessWindowDragger::setCursorFor(Region region)
{
    // Indexed by Region, so the order must match the enum.
    static const Qt::CursorShape shapes[] = {Qt::ArrowCursor, Qt::SizeHorCursor, Qt::SizeVerCursor,
                                             Qt::SizeFDiagCursor};
    m_widget->setCursor(region == None ? m_initialCursor : shapes[region]);
}

bool GFramelessWindowDragger::onMove(const QPoint& pos, const QPoint& global)
{
    if (!m_pressed) {
        const Region region = hitTest(pos);
        setCursorFor(region);
        return region != None;
    }
    // Global positions, because the window's own coordinates shift as it is resized. Measuring
    // from the press keeps rounding or skipped moves from adding up: from left 100 and width 400,
    // a drag of -30 gives left 70 and width 430.
    const int dx = global.x() - m_pressGlobal.x();
    const int dy = global.y() - m_pressGlobal.y();
    QRect g = m_pressGeometry;
    if (m_pressRegion == LeftEdge || m_pressRegion == TopLeftCorner)
        g.setLeft(g.left() + dx);
    if (m_pressRegion == TopEdge || m_pressRegion == TopLeftCorner)
        g.setTop(g.top() + dy);
    const QSize min = m_widget->minimumSize();
    const QSize max = m_widget->maximumSize();
    // A size outside the limits is not clamped; that move is skipped and the last accepted
    // geometry stays.
    if (m_pressRegion != None && g.width() >= min.width() && g.width() <= max.width() &&
        g.height() >= min.height() && g.height() <= max.height())
        m_widget->setGeometry(g);
    return hitTest(pos) != None;
}

bool GFramelessWindowDragger::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_widget)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        return onMove(e->pos(), e->globalPos());
    }
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton)
            break;
        m_pressed = true;
        m_pressRegion = hitTest(e->pos());
        m_pressGlobal = e->globalPos();
        m_pressGeometry = m_widget->geometry();
        return m_pressRegion != None;
    }
    case QEvent::MouseButtonRelease:
        m_pressed = false;
        m_pressRegion = None;
        m_widget->setCursor(m_initialCursor);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
