/*
 * Paints one tab in two layers, background with underline and then title, coloured by its selected
 * and hover state.
 */
#include "KVXCustomUITabItem.h"

#include <QPainter>

namespace customui {

namespace {
const QColor kSelected(QStringLiteral("#1f92d5"));
} // namespace

void KVXCustomUITabItem::drawBackground(QPainter* painter)
{
    painter->fillRect(0, 0, width(), height(), backgroundColor());
    // The underline takes the bottom three rows: at a height of 25 it fills y = 22 to 24.
    if (isSelected())
        painter->fillRect(0, height() - 3, width(), 3, kSelected);
}

void KVXCustomUITabItem::drawForeground(QPainter* painter)
{
    QColor color(QStringLiteral("#444444"));
    // Selection is tested before hover, so a selected tab keeps its blue title under the mouse.
    if (isSelected())
        color = kSelected;
    else if (hover())
        color = QColor(QStringLiteral("#000000"));
    drawTitle(painter, color);
}

} // namespace customui
