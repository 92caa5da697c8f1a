#pragma once

#include "Affine2d.h"
#include "DxfDocument.h"

#include <cstdint>
#include <vector>

namespace wqcad {

// A paper-space viewport as its VIEWPORT entity gives it: where it stands on the paper and which part of
// the model space it shows, looked at along its view direction, turned by its twist, at its scale.
struct ViewportView
{
    enum StatusFlag : int32_t
    {
        kNonRectangularClip = 0x10000,
        kViewportOff = 0x20000
    };

    Vec2 centre;        // on the paper
    double width = 0.0; // on the paper
    double height = 0.0;
    Vec2 viewCentre; // in the view's display coordinates
    double target[3] = {0.0, 0.0, 0.0};
    double direction[3] = {0.0, 0.0, 1.0};
    double viewHeight = 0.0; // model units the height shows
    double twist = 0.0;      // degrees
    // 0 for a viewport that is off, but also for every viewport of a layout that was not the current one
    // when the drawing was saved (their ids are 0 then too): the off flag tells.
    int32_t status = 1;
    int32_t id = 0; // 1 the layout's own paper-space view
    int32_t flags = 0;
    uint64_t clipBoundary = 0; // handle of the entity that bounds a non-rectangular viewport
    std::vector<uint64_t> frozenLayers;

    // False when the entity is no viewport.
    static bool read(const DxfDocument& doc, const Entity& e, ViewportView& out);

    bool isOn() const { return !(flags & kViewportOff); }
    bool clipsToBoundary() const { return (flags & kNonRectangularClip) && clipBoundary != 0; }
    // Model space to paper space; false when the viewport shows nothing (no size, no scale).
    bool modelToPaper(Affine2d& out) const;
    // Its outline on the paper, counter-clockwise.
    std::vector<Vec2> rectangle() const;
};

} // namespace wqcad
