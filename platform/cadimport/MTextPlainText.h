#pragma once

#include <QString>
#include <QStringList>

namespace wqcad {

// Removes the inline formatting of an MTEXT string (fonts, heights, colours, stacking, grouping braces)
// and splits it into its lines at paragraph and column breaks.
class MTextPlainText
{
public:
    static QStringList lines(const QString& formatted);

    // Breaks lines longer than the text's reference width at spaces (and between East Asian characters),
    // as the MTEXT is shown; a word longer than the width keeps a line of its own. Widths are estimated
    // from the character height; width <= 0 leaves the lines as they are.
    static QStringList wrap(const QStringList& lines, double width, double height);
    // Estimated advance of a text at the given character height.
    static double estimatedWidth(const QString& text, double height);
};

} // namespace wqcad
