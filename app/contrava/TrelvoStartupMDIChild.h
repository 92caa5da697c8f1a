#pragma once

#include "VNLMDIChild.h"
#include "VNLWorkSpaceFrame.h"

class ContravaStartupFrame;

// A document window that shows the start page. It has no UI plug-ins, so no module frames.
class TrelvoStartupMDIChild : public VNLMDIChild
{
    Q_OBJECT

public:
    explicit TrelvoStartupMDIChild(IVNLMainForm* mainForm);
    ~TrelvoStartupMDIChild() override;

    VNLWorkSpaceFrame* createWorkSpaceFrame() override;
    ContravaStartupFrame* startupFrame() const { return m_startupFrame; }

private:
    ContravaStartupFrame* m_startupFrame = nullptr;
};
