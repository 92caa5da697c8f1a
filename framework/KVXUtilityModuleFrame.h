#pragma once

#include "KVXFrameworkExport.h"
#include "VNLFrame.h"

// A module frame whose ribbon content comes from the UI configuration: the configuration entry named like
// the frame lists its actions, which go into the frame's action container and onto its tool bar.
class KVXFRAMEWORK_EXPORT KVXUtilityModuleFrame : public VNLFrame
{
public:
    KVXUtilityModuleFrame();

    void initialize() override;
    // Asks every configured action whether it is enabled and visible now.
    void updateActions() override;

protected:
    // Fills the tool bar from the configuration entry; false when the frame has no tool bar or entry, no
    // action could be made, or the container refused an ordinary action (the rest are left out then).
    bool CustomActions();
};
