#pragma once

#include "WQCADImporter.h"

#include <QList>
#include <QString>
#include <QVector>

namespace wqcad {

class MTextMeasure;

// The lines of an MTEXT as it shows them: the plain text of each line (as MTextPlainText gives it) with the
// runs that the inline codes make of it (colour \C \c, height \H, stacked fractions \S, lines under, over
// and through \L \O \K, width \W, slant \Q, bold and italic \f...|b1|i1; each kept inside its braces)
// and the alignment, indents and tab stops of its paragraph (\pxq.,i.,l.,r.,t.; with or without the
// commas). Tabs (^I) stay in the text as tab characters, non-breaking spaces (\~) as kNoBreakSpace until
// wrap.
class MTextFormat
{
public:
    enum Alignment
    {
        AlignDefault = -1, // as the attachment point says
        AlignLeft = 0,
        AlignCentre = 1,
        AlignRight = 2,
        AlignJustified = 3 // flush on both sides, but for a paragraph's last line, which stands left
    };

    enum TabKind
    {
        TabLeft,   // the text after the tab starts at the stop
        TabCentre, // is centred on it
        TabRight   // ends at it
    };
    struct TabStop
    {
        double at = 0.0; // in MTEXT heights from the left of the text's box
        TabKind kind = TabLeft;
    };
    // What \p sets of a paragraph, in MTEXT heights.
    struct Paragraph
    {
        double first = 0.0;    // the first line's indent, from the left indent
        double left = 0.0;     // the other lines' indent, from the left of the box
        double right = 0.0;    // from the right of the box
        QVector<TabStop> tabs; // in order; none: a stop every four heights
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
        // Wrapping broke the paragraph after this line: it goes on in the next one.
        bool wrapped = false;
        Paragraph paragraph;
        // Where the line starts, in MTEXT heights from the left of the box: the first line of a paragraph at
        // its first indent, the lines it wraps into at its left indent.
        double indent = 0.0;
    };

    // A space that no line breaks at; it is drawn as a plain one.
    static constexpr char16_t kNoBreakSpace = 0x00A0;
    // The text as it is drawn: each non-breaking space a plain one.
    static QString drawn(QString text);

    // The lines of a formatted MTEXT string, before wrapping. height: the MTEXT's height, which absolute
    // \H values are taken relative to; face: the bold and italic bits of its style's font, which hold until
    // a \f code sets a font.
    static QList<Line> lines(const QString& formatted, double height, uint8_t face = 0);

    // Breaks lines that end beyond width (in MTEXT heights, less the paragraph's right indent) at spaces and
    // between East Asian characters, as measure says they are drawn, never at a non-breaking space; a word
    // (or words bound by non-breaking spaces) longer than the width keeps a line of its own, and width <= 0
    // leaves the lines as they are. Each piece keeps its runs, alignment, paragraph and room, its text as
    // drawn; no line ends in spaces; each but a paragraph's last is marked wrapped.
    static QList<Line> wrap(const QList<Line>& lines, double width, const MTextMeasure& measure);

    // Characters [from, to) of a line, with the parts of its runs that cover them.
    static Line slice(const Line& line, int from, int to);
};

} // namespace wqcad
