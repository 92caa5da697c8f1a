/*
 * Paints the background behind the viewers: a plain fill without tabs, else a thin frame starting
 * at the tab bar's lower edge.
 */
#include "ViewWidget.h"

#include <QPainter>
#include <QTabBar>

ViewWidget::ViewWidget(QTabBar* tabBar, QWidget* parent) : QWidget(parent), m_tabBar(tabBar) {}

void ViewWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_tabBar || m_tabBar->count() == 0) {
        painter.fillRect(rect(), emptyColor());
        return;
    }
    painter.setPen(Qt::darkGray);
    const int left = 0;
    const int top = m_tabBar->height();
    // The last pixel column is width() - 1, so a widget 200 wide draws its right edge at 199.
    const int right = width() - 1;
    const int bottom = height() - 1;
    painter.drawLine(left, top, right, top);
    painter.drawLine(right, top, right, bottom);
    painter.drawLine(right, bottom, left, bottom);
    painter.drawLine(left, bottom, left, top);
}
