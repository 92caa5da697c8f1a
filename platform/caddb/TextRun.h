#pragma once

#include <cstdint>
#include <vector>

namespace caddb {

// A run of an MTEXT line as the importer reports it (WQDXFTextRun): characters [start, start + length) of
// the line's plain text, at scale times the text's height, in its own colour when hasColour is set, and
// stacked as a fraction or tolerance when stack is not WQ_STACK_NONE; lined, bold or italic as format says,
// width times as wide as the plain characters and slanted by oblique.
struct TextRun
{
    int32_t start = 0;
    int32_t length = 0;
    float scale = 1.0f;
    uint32_t rgb = 0; // 0x00RRGGBB
    bool hasColour = false;
    uint8_t stack = 0;
    uint8_t format = 0;   // WQDXFRunFormat bits
    float width = 1.0f;   // in widths of the plain characters
    float oblique = 0.0f; // radians, clockwise
};

using TextRuns = std::vector<TextRun>;

} // namespace caddb
