/*
 * Draws an enlarged patch of a shared screen picture around the cursor, with a cross-hair, the
 * last reported size and the pixel's colour. onPostionChange drives it: it stores the cursor
 * point, moves the widget beside the cursor and requests a repaint, while onSizeChange only stores
 * numbers for a later paint. The cursor point indexes the picture directly, so the parent widget
 * and the picture must share one coordinate system.
 */
#include "OEAmplifier.h"

#include "OEScreenshot.h"

#include <QPainter>

OEAmplifier::OEAmplifier(std::shared_ptr<QPixmap> originPainting, QWidget* parent)
    : QWidget(parent), m_originPainting(std::move(originPainting))
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
    const float hf = OEScreenshot::heightScale();
    m_sideLength = int(hf * 122);
    m_imageHeight = int(hf * 90);
    setFixedSize(m_sideLength, m_sideLength);
    setMouseTracking(true);
    hide();
}

void OEAmplifier::onSizeChange(int w, int h)
{
    m_width = w;
    m_height = h;
}

void OEAmplifier::onPostionChange(int x, int y)
{
    m_cursorPoint = QPoint(x, y);
    raise();
    int dx = x + 4;
    int dy = y + 26;
    const QWidget* parent = parentWidget();
    // Keep the magnifier inside the desktop: jump to the other side of the cursor near the right and bottom.
    if (parent && parent->width() < x + 4 + m_sideLength)
        dx = x - m_sideLength - 4;
    // At scale 1 the side is 122, so with y = 1000 on a parent 1080 high, 1080 < 1148 holds and
    // the top goes to 1000 - 122 - 26 = 852.
    if (parent && parent->height() < y + m_sideLength + 26)
        dy = y - m_sideLength - 26;
    move(dx, dy);
    update();
}

void OEAmplifier::paintImage(QPainter& painter)
{
    const QWidget* parent = parentWidget();
    const int x = m_cursorPoint.x();
    const int y = m_cursorPoint.y();
    if (!parent || !m_originPainting ||
        !(15 < x && x < parent->width() - 15 && 11 < y && y < parent->height() - 11))
        return;
    // Both corner points of this QRect are inclusive, so it takes 30 by 22 pixels, about a
    // fourfold enlargement at scale 1 (122 by 90). The check above keeps the patch inside the
    // parent; closer to an edge only the dark background shows.
    const QPixmap area = m_originPainting->copy(QRect(QPoint(x - 15, y - 11), QPoint(x + 14, y + 10)));
    painter.drawPixmap(
        0, 0, area.scaled(m_sideLength, m_imageHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void OEAmplifier::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 160));
    paintImage(painter);

    painter.setPen(QPen(QColor(0, 180, 255, 180), 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawLine(m_sideLength / 2, 0, m_sideLength / 2, m_imageHeight - 4);
    painter.drawLine(0, m_imageHeight / 2, m_sideLength, m_imageHeight / 2);

    painter.setPen(QPen(Qt::white, 2));
    painter.drawRect(2, 2, width() - 4, m_imageHeight - 4);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(0, 0, width() - 1, height() - 1);

    // Sized with the magnifier, so that the widest colour line fits its width.
    QFont small = painter.font();
    small.setPixelSize(qMax(8, int(OEScreenshot::heightScale() * 11)));
    painter.setFont(small);
    painter.setPen(Qt::white);
    painter.drawText(QPoint(6, m_imageHeight + 14), QStringLiteral("%1×%2").arg(m_width).arg(m_height));
    painter.drawText(QPoint(6, m_imageHeight + 27), colourText());
}

QString OEAmplifier::colourText() const
{
    // Black is the answer when there is no picture or the cursor lies outside it.
    QColor colour(Qt::black);
    if (m_originPainting && m_originPainting->rect().contains(m_cursorPoint))
        colour = m_originPainting->copy(QRect(m_cursorPoint, QSize(1, 1))).toImage().pixelColor(0, 0);
    return QStringLiteral("RGB:(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}
