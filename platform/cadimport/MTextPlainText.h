#pragma once

#include <QString>
#include <QStringList>

namespace wqcad {

// Removes the inline formatting of an MTEXT string (fonts, heights, colours, stacking, grouping braces)
// and splits it into its lines at paragraph and column breaks; a tab becomes a space.
class MTextPlainText
{
public:
    static QStringList lines(const QString& formatted);

    // Estimated advance of a text at the given character height.
    static double estimatedWidth(const QString& text, double height);
    // An East Asian wide character, at which a line may break.
    static bool isWide(QChar c);
};

} // namespace wqcad
