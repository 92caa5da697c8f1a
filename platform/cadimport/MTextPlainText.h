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
};

} // namespace wqcad
