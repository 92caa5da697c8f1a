#pragma once

// The regions of a frame dock area and the places where its saved layouts are kept.
namespace hxFrameDock {
enum dockType
{
    Left = 0,
    CentralTop = 1,
    CentralBottom = 2,
    Right = 3,
    Bottom = 4,
    Top = 5, // custom placement only
    WholeRight = 6,
    LeftTab = 7,
};

enum serializeType
{
    DefaultLayout = 0,
    CompareLayout = 1,
    ViewerLayout = 2,
};
} // namespace hxFrameDock
