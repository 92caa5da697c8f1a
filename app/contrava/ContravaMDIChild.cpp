/*
 * Supplies the document window's workspace frame, created with the main form's default item.
 */
#include "ContravaMDIChild.h"

#include "ContravaMainForm.h"
#include "ContravaWorkspaceFrame.h"

ContravaMDIChild::ContravaMDIChild(IVNLMainForm* mainForm, IVNLUIPluginFacadeManager* facadeManager)
    : VNLMDIChild(mainForm, facadeManager)
{
}

ContravaMDIChild::~ContravaMDIChild() = default;

VNLWorkSpaceFrame* ContravaMDIChild::createWorkSpaceFrame()
{
    auto* form = dynamic_cast<ContravaMainForm*>(mainForm());
    // Under a main form of another type the cast gives null and the frame starts with an empty
    // item.
    auto* frame = new ContravaWorkspaceFrame(form ? form->getDefaultItem() : QString());
    frame->setUIPluginFacadeManager(facadeManager());
    return frame;
}

void ContravaMDIChild::extensionHook() {}
