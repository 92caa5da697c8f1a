/*
 * Wraps a panel's content in an inner frame whose object name serves as the hook for style rules.
 * One pixel is left free around the content for the frame's border.
 */
#include "KVXDockableWidget.h"

#include <QVBoxLayout>

KVXDockableWidget::KVXDockableWidget(QWidget* parent) : KVXBaseWidget(parent) {}

KVXDockableWidget::KVXDockableWidget(const KVXDockableWidget& other)
    : KVXBaseWidget(other), m_frame(other.m_frame)
{
}

KVXDockableWidget::~KVXDockableWidget() = default;

void KVXDockableWidget::addCenterContent(QWidget* content)
{
    // Meant for one call per widget: a second QVBoxLayout on this widget would not be installed.
    m_frame = new QWidget(this);
    m_frame->setObjectName(QStringLiteral("DockableFrame"));

    auto* inner = new QVBoxLayout(m_frame);
    inner->setContentsMargins(1, 1, 1, 1);
    inner->setSpacing(0);
    inner->addWidget(content);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_frame);
}

// Before addCenterContent there is no frame and the call is lost, not remembered.
void KVXDockableWidget::addTopBorder()
{
    if (m_frame)
        m_frame->setObjectName(QStringLiteral("DockableFrame_WithTopBorder"));
}
