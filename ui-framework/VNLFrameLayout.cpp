#include "VNLFrameLayout.h"

#include "IVNLFrame.h"
#include "IVNLFrameNavigator.h"
#include "IVNLToolBar.h"
#include "IVNLToolBarWidget.h"

#include <QLayout>
#include <QToolBar>

VNLFrameLayout::VNLFrameLayout(QWidget* frame, IVNLFrameNavigator* navigator)
    : m_frame(frame), m_navigator(dynamic_cast<QWidget*>(navigator))
{
}

VNLFrameLayout::~VNLFrameLayout() = default;

void VNLFrameLayout::initLayout()
{
    setUpLayout(m_layout);
}

void VNLFrameLayout::setUpLayout(QLayout* layout)
{
    if (!layout)
        return;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    if (m_frame && !m_frame->layout())
        m_frame->setLayout(layout);
    // On top of what the frame shows: a frame that laid itself out before keeps its own layout, and that
    // layout carries the tool bar.
    if (QToolBar* toolBar = frameToolBarWidget(m_frame))
        m_frame->layout()->setMenuBar(toolBar);
}

QToolBar* VNLFrameLayout::frameToolBarWidget(QWidget* frame)
{
    auto* ipFrame = dynamic_cast<IVNLFrame*>(frame);
    auto* toolBar = ipFrame ? dynamic_cast<IVNLToolBarWidget*>(ipFrame->getToolBar()) : nullptr;
    return toolBar ? toolBar->toolBarWidget() : nullptr;
}

bool VNLFrameLayout::acceptItem(const QString&)
{
    return true;
}

void VNLFrameLayout::setLayoutOption(int option)
{
    m_option = option;
}

void VNLFrameLayout::refreshLayout() {}
