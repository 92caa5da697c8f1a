#pragma once

#include "HarlLibExport.h"

#include <QtGlobal>

class IDifferItem;

// The drawing style that batches entities into one scene node. Two keys are equal when every field but
// layerVisible is equal (the size class exactly).
struct HARLLIB_EXPORT GEdoStyle
{
    int layer = 0;
    int color = 0;    // 0xRRGGBB
    int penStyle = 1; // a Qt pen style: the entity's line type as caddb::LineStyle draws it
    int kind = 0;     // CadEdoType
    bool solid = false;
    IDifferItem* item = nullptr;
    // Text: the height; arc and circle: ceil(radius / 10); every other kind: 1.
    double sizeClass = 1.0;
    // The pen width in pixels of the entities' line weight (caddb::LineStyle::weightPixels) in a drawing
    // that shows its line weights; 0, a hairline, in every other.
    int weight = 0;
    bool layerVisible = true;
    bool highlighted = false;
    bool checked = false;

    bool operator==(const GEdoStyle& other) const;
    bool operator!=(const GEdoStyle& other) const { return !(*this == other); }
};

HARLLIB_EXPORT uint qHash(const GEdoStyle& style, uint seed = 0);
