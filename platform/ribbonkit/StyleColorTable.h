#pragma once

#include "HarloRibbonExport.h"

#include <QColor>
#include <QHash>
#include <QPalette>
#include <QString>

namespace HarloRibbon {

// The kit's colours, keyed like the sections and keys of a colour file ("Ribbon", "TabNormalText").
// Two layers: the theme's own colours, rebuilt whenever the theme changes, and colours loaded over
// them (from a colour file); a loaded colour that is invalid lets the theme's colour show.
// Gradient pairs are kept as palettes: the colours sit in the roles Dark, Light and Shadow.
class HARLORIBBON_EXPORT StyleColorTable
{
public:
    QColor color(const QString& section, const QString& key) const;
    QPalette palette(const QString& section, const QString& name) const;

    // The theme's layer.
    void clearTheme();
    void setThemeColor(const QString& section, const QString& key, const QColor& color);
    void setThemeGradient(const QString& section, const QString& name, const QColor& dark,
                          const QColor& light, const QColor& shadow = QColor());

    // The loaded layer.
    void clearLoaded();
    void setColor(const QString& section, const QString& key, const QColor& color);
    void setGradientColor(const QString& section, const QString& name, QPalette::ColorRole role,
                          const QColor& color);
    QColor loadedColor(const QString& section, const QString& key) const;

private:
    static QString id(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }
    QHash<QString, QColor> m_theme;
    QHash<QString, QColor> m_loaded;
    QHash<QString, QPalette> m_themeGradients;
    QHash<QString, QPalette> m_loadedGradients;
};

} // namespace HarloRibbon
