#pragma once

#include "HarlLibExport.h"

#include <QString>

#include <cstdint>

struct GShxGlyph;

// Glyphs of the characters that no SHX font of the set holds, made from the outline fonts installed on the
// machine: the family the program draws its other texts with, and whatever the font configuration falls
// back to for a script that family lacks (Chinese, say). The outline of the character becomes line
// segments in glyph units, scaled so that a capital stands as tall as a capital of the SHX text font and a
// Chinese, Japanese or Korean character as tall as a big font draws it, on the baseline. So a text keeps
// its height and its width, and the same character always gives the same segments.
//
// Outline fonts need a GUI application; without one nothing is made and the caller keeps its "?". Not
// locked: the caller serialises its use (the font set makes glyphs under its lock).
class HARLLIB_EXPORT GShxOutlineSource
{
public:
    // capUnits: the height of a capital of the SHX text font, in glyph units.
    explicit GShxOutlineSource(double capUnits);

    // Outline fonts can be used: the process has a GUI application.
    static bool available();

    // An installed font has a visible character for the code (a 16-bit code; control characters and
    // surrogate halves never count).
    bool covers(int32_t code);
    // The segments and width of the code's glyph; false, with the glyph untouched, when covers is false.
    bool makeGlyph(int32_t code, GShxGlyph& glyph);

    // The font size the outlines are taken at; large enough that the curves flatten finely.
    static constexpr int kPixelSize = 256;

private:
    struct Scale
    {
        double factor = 0.0;   // glyph units per pixel
        double baseline = 0.0; // pixels below the font's baseline that go to y = 0
    };

    void measure();
    Scale scaleFor(int32_t code) const;
    static bool isWide(int32_t code);

    double m_capUnits;
    QString m_family;
    bool m_measured = false;
    Scale m_narrow;
    Scale m_wide;
};
