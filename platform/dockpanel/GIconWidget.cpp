/*
 * Keeps an icon and a size and renders the label's pixmap again whenever either is set, starting
 * at 16 by 16.
 */
#include "GIconWidget.h"

GIconWidget::GIconWidget(QWidget* parent) : QLabel(parent), m_size(16, 16)
{
    setObjectName("dock_icon");
}

void GIconWidget::setIcon(const QIcon& icon)
{
    m_icon = icon;
    refresh();
}

void GIconWidget::setIconSize(const QSize& size)
{
    m_size = size;
    refresh();
}

void GIconWidget::refresh()
{
    setFixedSize(m_size);
    setPixmap(m_icon.isNull() ? QPixmap() : m_icon.pixmap(m_size));
}
