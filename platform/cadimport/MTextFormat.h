#pragma once

#include "WQCADImporter.h"

#include <QList>
#include <QString>
#include <QVector>

namespace wqcad {

// The lines of an MTEXT as it shows them: the plain text of each line (as MTextPlainText gives it) with the
// runs that the inline codes make of it (colour \C \c, height \H, stacked fractions \S, lines under, over
// and through \L \O \K, width \W, slant \Q, bold and italic \f...|b1|i1; each kept inside its braces)
// and the alignment of its paragraph (\pxq.;).
class MTextFormat
{
public:
    enum Alignment
    {
        AlignDefault = -1, // as the attachment point says
        AlignLeft = 0,
        AlignCentre = 1,
        AlignRight = 2
    };

    struct Line
    {
        QString text;
        // Cover the text in order; empty when the whole line is plain (one height, the entity's colour).
        QVector<WQDXFTextRun> runs;
        int alignment = AlignDefault;
        // The tallest run, in MTEXT heights: the line takes that much room.
        double scale = 1.0;
        // The line starts a new column (\N).
        bool columnBreak = false;
    };

    // The lines of a formatted MTEXT string, before wrapping. height: the MTEXT's height, which absolute
    // \H values are taken relative to; face: the bold and italic bits of its style's font, which hold until
    // a \f code sets a font.
    static QList<Line> lines(const QString& formatted, double height, uint8_t face = 0);

    // Breaks lines longer than width (in MTEXT heights times height) as MTextPlainText::wrap does, each
    // piece keeping its runs, alignment and room.
    static QList<Line> wrap(const QList<Line>& lines, double width, double height);
};

} // namespace wqcad
