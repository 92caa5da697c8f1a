#pragma once
// Dynamic properties that mark a ribbon group's reduced state; the reduce manager, the popup group and
// the reduced group's button all read them.

// Set on a group whose popup stays open (pinned) after a click.
constexpr char kLocked[] = "VNLPopupRibbonGroupLocked";
