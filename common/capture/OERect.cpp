/*
 * Paints the selection's size on a half-transparent label and places it by the reported top-left
 * corner. onSizeChange sets the text, while onPostionChange makes the hidden label visible.
 */
#include "OERect.h"

#include "OEScreenshot.h"

#include <QPainter>

OERect::OERect(QWidget* parent) : QWidget(parent)
{
    const float hf = OEScreenshot::heightScale();
    setFixedSize(int(hf * 95), int(hf * 20));
    m_backgroundPixmap = QPixmap(size());
    m_backgroundPixmap.fill(QColor(8, 8, 8, 160));
    hide();
}

void OERect::onPostionChange(int x, int y)
{
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    // With a height of 20, y = 100 puts the label at 79, while y = 10 gives -11 and leaves it at
    // 10.
    const int above = y - height() - 1;
    if (above < 0) {
        // No room above the selection: the label goes over its top edge.
        move(x, y);
        raise();
    } else {
        move(x, above);
    }
    show();
}

void OERect::onSizeChange(int w, int h)
{
    m_info = QStringLiteral("%1 × %2").arg(w).arg(h);
    update();
}

void OERect::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), m_backgroundPixmap);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, m_info);
}
