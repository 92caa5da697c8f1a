#pragma once

#include <set>
#include <string>
#include <vector>

namespace contrava::pdfforge {

// A stretch of a text shown with one font: the text's own font (its UTF-16 units) or the fallback font
// (the glyph ids of its characters).
struct TextRun
{
    bool fallback = false;
    std::u16string units;
    std::vector<unsigned> glyphs;
};

// Cuts a text where it moves between characters its own font encodes (the CJK font: those UniGB-UTF16-H
// maps; a base-14 font: those of Windows-1252) and characters only the fallback font has. Characters
// neither has stay with the text's own font. Adds the fallback font's characters to `fallbackChars`.
std::vector<TextRun> splitTextRuns(const std::u16string& text, bool cjk, std::set<char32_t>* fallbackChars);

// Whether the CJK font's encoding, UniGB-UTF16-H, gives this character a CID.
bool cjkEncodes(char32_t c);

} // namespace contrava::pdfforge
