#pragma once

#include "KVXFrameworkExport.h"
#include "VNLMDIChild.h"

// A document window of the family's main window: its workspace is the application's one workspace frame.
class KVXFRAMEWORK_EXPORT KVXUtilityMDIChild : public VNLMDIChild
{
public:
    explicit KVXUtilityMDIChild(IVNLMainForm* mainForm);

    // The application's workspace frame (null outside a KVXUtilityApp).
    VNLWorkSpaceFrame* createWorkSpaceFrame() override;
};
