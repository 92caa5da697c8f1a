#pragma once

#include "HarloRibbonExport.h"

#include <QColor>

namespace HarloRibbon {

class StyleColorTable;

// The kit's own colours of each theme (OfficeStyle::Theme numbers), put in the theme layer of a
// colour table, and the four base colours the office paint manager keeps.
class HARLORIBBON_EXPORT OfficeThemeColors
{
public:
    static bool isKnownTheme(int theme);
    // Office sections ([Window], [Toolbar], [StatusBar], ...).
    static void fillOffice(int theme, StyleColorTable& table);
    // The [Ribbon] and [Workspace] sections.
    static void fillRibbon(int theme, StyleColorTable& table);
    // 1: pressed highlight, 2: menu section title, 3: popup page background, 4: icon box.
    static QColor baseColor(int theme, int index);
};

} // namespace HarloRibbon
