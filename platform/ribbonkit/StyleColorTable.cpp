/*
 * Resolves the kit's colours and gradients from two hash layers that share "section/key" ids.
 * Lookups prefer the loaded layer and fall back to the theme, for gradients role by role. Clearing
 * one layer leaves the other untouched, so a theme rebuild keeps the loaded colours.
 */
#include "StyleColorTable.h"

namespace HarloRibbon {

namespace {

const QPalette::ColorRole kGradientRoles[] = {QPalette::Dark, QPalette::Light, QPalette::Shadow};

void setRole(QPalette& palette, QPalette::ColorRole role, const QColor& color)
{
    // An invalid colour becomes a NoBrush brush, the mark palette() tests for. A default QBrush
    // still reports a valid black, so its colour alone would not show that the role is unset.
    palette.setBrush(QPalette::All, role, color.isValid() ? QBrush(color) : QBrush());
}

} // namespace

QColor StyleColorTable::color(const QString& section, const QString& key) const
{
    const QString k = id(section, key);
    const QColor loaded = m_loaded.value(k);
    return loaded.isValid() ? loaded : m_theme.value(k);
}

QPalette StyleColorTable::palette(const QString& section, const QString& name) const
{
    const QString k = id(section, name);
    QPalette result = m_themeGradients.value(k, QPalette(Qt::transparent));
    const auto loaded = m_loadedGradients.constFind(k);
    if (loaded != m_loadedGradients.constEnd()) {
        for (QPalette::ColorRole role : kGradientRoles) {
            // Reading the Active group is enough, because setRole() writes all groups alike.
            const QBrush brush = loaded->brush(QPalette::Active, role);
            if (brush.style() != Qt::NoBrush && brush.color().isValid())
                setRole(result, role, brush.color());
        }
    }
    return result;
}

void StyleColorTable::clearTheme()
{
    m_theme.clear();
    m_themeGradients.clear();
}

void StyleColorTable::setThemeColor(const QString& section, const QString& key, const QColor& color)
{
    m_theme.insert(id(section, key), color);
}

void StyleColorTable::setThemeGradient(const QString& section, const QString& name, const QColor& dark,
                                       const QColor& light, const QColor& shadow)
{
    QPalette palette(Qt::transparent);
    setRole(palette, QPalette::Dark, dark);
    setRole(palette, QPalette::Light, light);
    setRole(palette, QPalette::Shadow, shadow);
    m_themeGradients.insert(id(section, name), palette);
}

void StyleColorTable::clearLoaded()
{
    m_loaded.clear();
    m_loadedGradients.clear();
}

void StyleColorTable::setColor(const QString& section, const QString& key, const QColor& color)
{
    m_loaded.insert(id(section, key), color);
}

void StyleColorTable::setGradientColor(const QString& section, const QString& name, QPalette::ColorRole role,
                                       const QColor& color)
{
    auto it = m_loadedGradients.find(id(section, name));
    if (it == m_loadedGradients.end()) {
        QPalette empty(Qt::transparent);
        // QPalette(Qt::transparent) fills these roles with real brushes, which would pass for
        // loaded colours. Unset first, a gradient with only Light loaded keeps the theme's Dark
        // and Shadow.
        for (QPalette::ColorRole r : kGradientRoles)
            setRole(empty, r, QColor());
        it = m_loadedGradients.insert(id(section, name), empty);
    }
    setRole(*it, role, color);
}

QColor StyleColorTable::loadedColor(const QString& section, const QString& key) const
{
    return m_loaded.value(id(section, key));
}

} // namespace HarloRibbon
