/*
 * Adds a frame's new item to a stack layout and shows it, and works out the area left below the
 * layout's menu bar.
 */
#include "VNLNormalFrameLayoutAnimate.h"

#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QWidget>

VNLNormalFrameLayoutAnimate::VNLNormalFrameLayoutAnimate(QLayout* stack, QObject* parent)
    : QObject(parent), m_stack(stack), m_label(new QLabel()), m_geometry(0, 0, 0, 0)
{
    m_label->hide();
}

VNLNormalFrameLayoutAnimate::~VNLNormalFrameLayoutAnimate()
{
    delete m_label;
    delete m_picture;
}

void VNLNormalFrameLayoutAnimate::capture() {}

void VNLNormalFrameLayoutAnimate::showWidget(QWidget* widget)
{
    if (!widget || !m_stack || m_picture)
        return;
    m_stack->addWidget(widget);
    widget->setVisible(true);
}

QRect VNLNormalFrameLayoutAnimate::contentRect() const
{
    // An 800 by 600 parent with a 24 pixel menu bar gives (0, 24, 800, 576); without a parent the
    // rectangle is null.
    QWidget* parent = m_stack ? m_stack->parentWidget() : nullptr;
    if (!parent)
        return QRect();
    QWidget* menuBar = m_stack->menuBar();
    const int top = menuBar ? menuBar->height() : 0;
    return QRect(0, top, parent->width(), parent->height() - top);
}
