/*
 * Shows a tool button whose current colour is painted as a bar over the finished button and
 * changed from a drop-down menu. Swatches and the colour dialog both end in setColor(), which
 * stores the colour, asks for a repaint and emits the signal.
 */
#include "PopupColorButton.h"

#include "RibbonToolTipRequest.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QWidgetAction>

namespace HarloRibbon {

PopupColorButton::PopupColorButton(QWidget* parent) : QToolButton(parent)
{
    setPopupMode(QToolButton::MenuButtonPopup);
    setAutoRaise(true);
    buildMenu();
}

void PopupColorButton::buildMenu()
{
    auto* menu = new QMenu(this);
    auto* swatches = new QWidget(menu);
    auto* grid = new QGridLayout(swatches);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(3);
    static const Qt::GlobalColor colors[] = {Qt::black,    Qt::white,    Qt::darkGray,  Qt::gray,
                                             Qt::red,      Qt::green,    Qt::blue,      Qt::cyan,
                                             Qt::magenta,  Qt::yellow,   Qt::darkRed,   Qt::darkGreen,
                                             Qt::darkBlue, Qt::darkCyan, Qt::darkYellow};
    int i = 0;
    for (Qt::GlobalColor c : colors) {
        auto* swatch = new QToolButton(swatches);
        swatch->setAutoRaise(true);
        swatch->setFixedSize(18, 18);
        QPixmap face(12, 12);
        face.fill(c);
        swatch->setIcon(QIcon(face));
        swatch->setToolTip(QColor(c).name());
        const QColor color(c);
        // A click inside an embedded widget does not close the menu by itself, so the handler
        // hides it.
        connect(swatch, &QToolButton::clicked, this, [this, color, menu] {
            setColor(color);
            menu->hide();
        });
        // Five to a row: the 15 colours fill three rows, and blue, at index 6, goes to row 1,
        // column 1.
        grid->addWidget(swatch, i / 5, i % 5);
        ++i;
    }
    auto* swatchAction = new QWidgetAction(menu);
    swatchAction->setDefaultWidget(swatches);
    menu->addAction(swatchAction);
    menu->addSeparator();
    menu->addAction(tr("More Colors..."), this, [this] {
        const QColor chosen = QColorDialog::getColor(m_color, this);
        // A cancelled dialog returns an invalid colour, which leaves the current one alone.
        if (chosen.isValid())
            setColor(chosen);
    });
    setMenu(menu);
}

void PopupColorButton::setColor(const QColor& color)
{
    // An unchanged colour emits nothing, so a listener that sets the same colour back does not
    // loop.
    if (!color.isValid() || color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged(color);
}

void PopupColorButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    QPainter painter(this);
    const int side = iconSize().width();
    const int x = toolButtonStyle() == Qt::ToolButtonTextUnderIcon ? (width() - side) / 2 : 3;
    // With a 16 px icon the bar starts at y 16 when text is underneath; otherwise, in a button 24
    // px high, at (24 + 16) / 2 - 3 = 17.
    const int y = toolButtonStyle() == Qt::ToolButtonTextUnderIcon ? 3 + side - 3 : (height() + side) / 2 - 3;
    painter.fillRect(QRect(x, y, side, 4), m_color);
}

bool PopupColorButton::event(QEvent* event)
{
    if (RibbonToolTipRequest::handle(this, event))
        return true;
    return QToolButton::event(event);
}

} // namespace HarloRibbon
