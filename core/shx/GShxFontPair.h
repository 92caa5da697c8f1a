#pragma once

class GShxFontSlot;

// Two fonts of the set that draw a text together: "txt.shx" first, then the script font.
struct GShxFontPair
{
    // The script font, tried second; null for the pair of "txt.shx" alone.
    GShxFontSlot* first = nullptr;
    // Always the slot of "txt.shx".
    GShxFontSlot* second = nullptr;
};
