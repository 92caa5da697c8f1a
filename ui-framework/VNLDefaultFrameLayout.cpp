#include "VNLDefaultFrameLayout.h"

#include <QVBoxLayout>

VNLDefaultFrameLayout::VNLDefaultFrameLayout(QWidget* frame, IVNLFrameNavigator* navigator)
    : VNLFrameLayout(frame, navigator)
{
    // Installed on the frame by initLayout, so that a frame that already has a layout keeps it quietly.
    m_layout = new QVBoxLayout();
}

VNLDefaultFrameLayout::~VNLDefaultFrameLayout()
{
    delete m_layout;
}

void VNLDefaultFrameLayout::setWidgets(const QList<QWidget*>& widgets)
{
    for (QWidget* widget : widgets)
        addWidget(widget);
}

void VNLDefaultFrameLayout::addWidget(QWidget* widget)
{
    if (m_layout && widget)
        m_layout->addWidget(widget);
}
