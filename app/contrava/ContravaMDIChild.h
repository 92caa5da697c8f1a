#pragma once

#include "VNLMDIChild.h"
#include "VNLWorkSpaceFrame.h"

// A document window of the product's main forms. Its workspace frame shows the module frame named after
// the form's mode ("VIEW" or "COMPARE"), made by the UI plug-ins of the form's facade.
class ContravaMDIChild : public VNLMDIChild
{
    Q_OBJECT

public:
    ContravaMDIChild(IVNLMainForm* mainForm, IVNLUIPluginFacadeManager* facadeManager);
    ~ContravaMDIChild() override;

    VNLWorkSpaceFrame* createWorkSpaceFrame() override;
    // Kept for documents that want a hook of their own; nothing calls it.
    virtual void extensionHook();
};
