#pragma once

#include <QByteArray>
#include <QString>

struct JhfGlyph;

// Turns Hershey glyphs into SHX byte codes. A shape keeps the Hershey integer grid and scales itself with
// codes 4 and 3 by 128/315: a capital of the Roman sets (21 grid units) is then 128/15 font units high,
// which the font set's 15 glyph units per font unit and 96 glyph units per 0.75 x text height turn into
// exactly the text height. Each shape restores the scale before it ends.
class HersheyShape
{
public:
    // The font information's height above and extent below the baseline, in scaled font units.
    static constexpr int kAbove = 9;
    static constexpr int kBelow = 3;

    // False with a message when a stroke step does not fit the format's signed bytes.
    static bool encode(const JhfGlyph& glyph, QByteArray& codes, QString* error);
    // The diameter sign, which no Hershey set holds: a circle (an octant arc of eight octants) and a
    // stroke through it, on the same grid.
    static QByteArray diameter();
};
