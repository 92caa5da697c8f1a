/*
 * Keeps a button's look as a cached image and redraws it whenever something visible changes.
 * Setters that affect the size go through updateSize, which measures the title, and then
 * updatePix, which paints; the others only repaint. Painting calls the virtual background and
 * foreground steps, so a subclass changes the look there. While the button is hidden nothing is
 * painted, and setVisible(true) brings the image up to date.
 */
#include "KVXCustomUIButton.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace customui {

KVXCustomUIButton::KVXCustomUIButton() : QObject(nullptr), m_titleFont(QStringLiteral("Arial"))
{
    m_titleFont.setPixelSize(12);
}

KVXCustomUIButton::~KVXCustomUIButton()
{
    delete m_pixmap;
}

void KVXCustomUIButton::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    updateSize();
    updatePix();
}

void KVXCustomUIButton::setSize(int w, int h)
{
    m_fixedSize = false;
    if (w == m_width && h == m_height)
        return;
    m_width = w;
    m_height = h;
    updateSize();
    updatePix();
}

// Raises the maximum where needed so that the bounds never cross: a minimum width of 250 lifts the
// default maximum of 200 to 250.
void KVXCustomUIButton::setMinSize(int w, int h)
{
    m_fixedSize = false;
    m_minWidth = w;
    m_minHeight = h;
    m_maxWidth = std::max(m_maxWidth, w);
    m_maxHeight = std::max(m_maxHeight, h);
    updateSize();
    updatePix();
}

// The counterpart of setMinSize: a maximum height of 24 pulls the default minimum of 30 down to
// 24.
void KVXCustomUIButton::setMaxSize(int w, int h)
{
    m_fixedSize = false;
    m_maxWidth = w;
    m_maxHeight = h;
    m_minWidth = std::min(m_minWidth, w);
    m_minHeight = std::min(m_minHeight, h);
    updateSize();
    updatePix();
}

void KVXCustomUIButton::setFixedSize(int w, int h)
{
    // Set before the comparison, so that asking for the current size still stops the title from
    // changing it.
    m_fixedSize = true;
    if (w == m_width && h == m_height)
        return;
    m_width = w;
    m_height = h;
    updatePix();
}

// Hiding keeps the old image; showing repaints it, since changes made while hidden were not drawn.
void KVXCustomUIButton::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    updatePix();
}

void KVXCustomUIButton::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    // The drawing in this class does not read m_selected; the repaint is for subclasses that do.
    updatePix();
}

void KVXCustomUIButton::setStatus(KVXButtonStatus status)
{
    if (status == m_status)
        return;
    m_status = status;
    updatePix();
    // Comes last, so receivers see the new status and image. A repeated Press returns above
    // without a signal; the status must change in between for another click.
    if (status == Press)
        emit clicked(m_title, this);
}

void KVXCustomUIButton::setTitleFont(QFont font)
{
    m_titleFont = std::move(font);
    updateSize();
    updatePix();
}

void KVXCustomUIButton::setContentMargins(int left, int top, int right, int bottom)
{
    const QMargins margins(left, top, right, bottom);
    if (margins == m_margins)
        return;
    m_margins = margins;
    updateSize();
    updatePix();
}

void KVXCustomUIButton::setTitleColor(QColor color)
{
    m_titleColor = std::move(color);
    updatePix();
}

void KVXCustomUIButton::setBackgroundColor(QColor color)
{
    m_backgroundColor = std::move(color);
    updatePix();
}

void KVXCustomUIButton::setPos(int x, int y)
{
    m_pos = QPoint(x, y);
}

// Computes the size from font, title and margins. A title 40 px wide with margins of 5 gives 40 +
// 5 + 5 + 2 = 52, which is then clamped to the bounds. A fixed size is left alone.
void KVXCustomUIButton::updateSize()
{
    if (m_fixedSize)
        return;
    const QFontMetrics metrics(m_titleFont);
    int w = metrics.horizontalAdvance(m_title) + m_margins.left() + m_margins.right() + 2;
    int h = metrics.height() + m_margins.top() + m_margins.bottom() + 2;
    // The minimum wins over the maximum.
    w = std::max(std::min(w, m_maxWidth), m_minWidth);
    h = std::max(std::min(h, m_maxHeight), m_minHeight);
    m_width = w;
    m_height = h;
}

void KVXCustomUIButton::updatePix()
{
    if (!m_visible)
        return;
    // The pixmap is replaced only when the size changed, so a pointer from getPixMap may dangle
    // after a size change. Otherwise the old image is painted over, and drawBackground has to
    // cover it fully.
    if (!m_pixmap || m_pixmap->size() != QSize(m_width, m_height)) {
        delete m_pixmap;
        m_pixmap = new QPixmap(m_width, m_height);
    }
    QPainter painter(m_pixmap);
    drawCustomButton(&painter);
}

// The background goes first, or it would hide the title.
void KVXCustomUIButton::drawCustomButton(QPainter* painter)
{
    drawBackground(painter);
    drawForeground(painter);
}

void KVXCustomUIButton::drawBackground(QPainter* painter)
{
    painter->fillRect(0, 0, m_width, m_height, m_backgroundColor);
}

QRect KVXCustomUIButton::titleRect() const
{
    QPoint topLeft(m_margins.left(), m_margins.top());
    // QRect's corner is inclusive, hence the -1: width 100 with margins of 5 spans 5 to 94, which
    // is 90 px.
    const QPoint bottomRight(m_width - m_margins.right() - 1, m_height - m_margins.bottom() - 1);
    // Only the top-left corner moves while the other stays, so the centred title shifts by about 1
    // px.
    if (m_status == Press)
        topLeft += QPoint(2, 2);
    return QRect(topLeft, bottomRight);
}

void KVXCustomUIButton::drawTitle(QPainter* painter, const QColor& color)
{
    painter->setFont(m_titleFont);
    painter->setPen(color);
    painter->drawText(titleRect(), Qt::AlignCenter, m_title);
}

void KVXCustomUIButton::drawForeground(QPainter* painter)
{
    drawTitle(painter, m_titleColor);
}

} // namespace customui
