#pragma once

class QObject;
class VNLGroup;

// Where the pinnable popup groups and the reduced-group tracking join the group record. Until a style
// fills these in, a popup addition is refused with a warning and a group has no reduce manager.
struct VNLGroupHooks
{
    // Makes the popup group of owner and returns its own group record; destroyPopup deletes it.
    VNLGroup* (*createPopup)(VNLGroup* owner) = nullptr;
    void (*destroyPopup)(VNLGroup* popup) = nullptr;
    // The popup group's part of a reduce-state change.
    void (*setPopupReduceState)(VNLGroup* popup, bool pinned) = nullptr;
    // Makes the reduce manager of owner (a child of nothing; the group deletes it).
    QObject* (*createReduceManager)(VNLGroup* owner, bool reduced) = nullptr;
    void (*setReduceState)(QObject* reduceManager, bool pinned) = nullptr;
};

VNLGroupHooks& vnlGroupHooks();
