#pragma once

#include "VNLUIPlugin.h"

// The viewer plug-in of one document: its extension of the workspace frame ("workspace").
class VIEWDECK_EXPORT ViewerUIPlugin : public VNLUIPlugin
{
public:
    explicit ViewerUIPlugin(IVNLUIService* owner);

    void initialize() override;
};
