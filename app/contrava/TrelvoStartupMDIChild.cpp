/*
 * Supplies the start page as the window's workspace frame, parented to the window; startupFrame()
 * returns null until createWorkSpaceFrame() has run.
 */
#include "TrelvoStartupMDIChild.h"

#include "ContravaStartupFrame.h"

TrelvoStartupMDIChild::TrelvoStartupMDIChild(IVNLMainForm* mainForm) : VNLMDIChild(mainForm, nullptr) {}

TrelvoStartupMDIChild::~TrelvoStartupMDIChild() = default;

VNLWorkSpaceFrame* TrelvoStartupMDIChild::createWorkSpaceFrame()
{
    m_startupFrame = new ContravaStartupFrame();
    m_startupFrame->setParent(this);
    return m_startupFrame;
}
