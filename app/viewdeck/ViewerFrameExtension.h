#pragma once

#include "VNLFrameExtension.h"

// The viewer plug-in's extension of the workspace frame: contributes the frame factory "VIEW".
class VIEWDECK_EXPORT ViewerFrameExtension : public VNLFrameExtension
{
    Q_OBJECT

public:
    explicit ViewerFrameExtension(IVNLUIService* owner);

    // Appends a ViewerModuleGroupFrameFactory (owned by the frame from then on).
    void registerFrameFactory(std::vector<IVNLFrameFactory*>& factories) override;
};
