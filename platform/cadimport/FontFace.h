#pragma once

#include <cstdint>
#include <string>

namespace wqcad {

// The face (bold, italic: WQDXFRunFormat bits) that a text style draws in. A TrueType style names the file
// of one face of its family (arialbd.ttf is Arial Bold), and may say the face again in its extended data.
class FontFace
{
public:
    // The face of a font file by its name: the Windows files of the common families (arialbd.ttf,
    // ariali.ttf, arialbi.ttf, verdanaz.ttf, ...) and names that spell it out ("DejaVuSans-BoldOblique.ttf").
    // 0 for a regular face, a shape font or a name that does not tell.
    static uint8_t ofFile(const std::string& fileName);
    // The face the flags of a style's extended data (the ACAD application's 1071 value) give.
    static uint8_t ofFlags(int32_t flags);
    // Whether a style's font file is a shape font (an .shx file, or a name without extension).
    static bool isShapeFont(const std::string& fileName);
};

} // namespace wqcad
