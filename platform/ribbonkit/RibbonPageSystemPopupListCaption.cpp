/*
 * Paints a caption band, whose text is kept as the window title, over an otherwise empty
 * base-coloured panel; paintCaption is separate from paintEvent so that a derived panel can draw
 * the same band above its own contents.
 */
#include "RibbonPageSystemPopupListCaption.h"

#include <QPainter>
#include <QStyle>

namespace HarloRibbon {

RibbonPageSystemPopupListCaption::RibbonPageSystemPopupListCaption(const QString& caption, QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(caption);
}

int RibbonPageSystemPopupListCaption::captionHeight() const
{
    return fontMetrics().height() + 12;
}

QSize RibbonPageSystemPopupListCaption::sizeHint() const
{
    // Measured in bold because paintCaption draws in bold; the 24 pixels cover its insets of 10
    // and 6 and leave 8 spare.
    QFont bold = font();
    bold.setBold(true);
    return QSize(qMax(200, QFontMetrics(bold).horizontalAdvance(windowTitle()) + 24), captionHeight());
}

void RibbonPageSystemPopupListCaption::paintCaption(QPainter& painter)
{
    const QRect band(0, 0, width(), captionHeight());
    painter.fillRect(band, palette().color(QPalette::Window).darker(104));
    painter.save();
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    style()->drawItemText(&painter, band.adjusted(10, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, palette(),
                          isEnabled(), windowTitle(), QPalette::WindowText);
    painter.restore();
    painter.setPen(palette().color(QPalette::Mid));
    // The line lies on the band's last pixel row, so contents can start at captionHeight().
    painter.drawLine(6, band.bottom(), width() - 7, band.bottom());
}

void RibbonPageSystemPopupListCaption::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    paintCaption(painter);
}

} // namespace HarloRibbon
