/*
 * Holds the kit's colours as constant tables with one column per theme and copies the chosen
 * column into a StyleColorTable. The fill methods walk a table, pick each row's value for the
 * theme and store it under the row's section and key. Gradients are stored the same way as pairs
 * of dark and light colours, and the base colours are looked up directly without a colour table.
 * Nothing is kept between calls, so a theme change means calling the fill methods again with the
 * new number.
 */
#include "OfficeThemeColors.h"

#include "StyleColorTable.h"

namespace HarloRibbon {

namespace {

// Columns: Office2010Silver (5), Office2010Blue (6), the program's flat theme (8).
struct Entry
{
    // Section and key together name the colour; both are plain string literals, so they must stay
    // Latin-1 for the conversion in fill().
    const char* section;
    const char* key;
    // These three follow the column order that column() and pick() rely on. A new theme needs a
    // field here, a value in every row, a column in kBase and a case in column() and
    // isKnownTheme().
    QRgb silver;
    QRgb blue;
    QRgb flat;
};

int column(int theme)
{
    // Any number other than 6 or 8 lands in the silver column, so an unknown theme still gets a
    // full set of colours instead of reading past the row.
    return theme == 6 ? 1 : theme == 8 ? 2 : 0;
}

QColor pick(const Entry& e, int theme)
{
    // The order must match column(): theme 8 gives index 2, which is the flat value.
    const QRgb values[] = {e.silver, e.blue, e.flat};
    // The table values carry no alpha byte. This QColor constructor ignores alpha and makes the
    // colour opaque, so 0xF0F2F5 does not turn out transparent; QColor::fromRgba() would make it
    // so.
    return QColor(values[column(theme)]);
}

// clang-format off
const Entry kOffice[] = {
    {"Window", "ButtonFace", 0xF0F2F5, 0xE3EDF9, 0xF3F3F3},
    {"Window", "BorderActive0", 0xB6BABF, 0x8DB2E3, 0x2B579A},
    {"Window", "BorderInactive0", 0xCDD0D4, 0xB9CDE7, 0xC8C8C8},
    {"Window", "HighlightSelectedBorder", 0xF2CA58, 0xF2CA58, 0x88C0F7},
    {"Window", "HighlightPressedBorder", 0xC29B29, 0xC29B29, 0x5596D6},
    {"Window", "HighlightCheckedBorder", 0xC29B29, 0xC29B29, 0x5596D6},
    {"Window", "HighlightSelected", 0xFDE9A8, 0xFDE9A8, 0xE5F1FB},
    {"Window", "HighlightPressed", 0xFBCB6A, 0xFBCB6A, 0xC5DDF5},
    {"Window", "HighlightChecked", 0xFCD986, 0xFCD986, 0xCCE4F7},
    {"Window", "CaptionTextActive", 0x3B3B3B, 0x1E395B, 0xFFFFFF},
    {"Window", "CaptionTextInActive", 0x8A8A8A, 0x6D86A6, 0xC9D6EA},
    {"Window", "TooltipLight", 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
    {"Window", "TooltipDark", 0xE4E4F0, 0xE4ECF7, 0xF3F3F3},
    {"Window", "TooltipBorder", 0x767676, 0x76839A, 0x9A9A9A},
    {"Toolbar", "ToolbarFace", 0xEEF0F3, 0xDDE8F6, 0xF3F3F3},
    {"Toolbar", "ToolbarGripper", 0x8E959E, 0x6E8AB2, 0xA0A0A0},
    {"Toolbar", "ToolbarSeparator", 0xC5C9CE, 0xA9C2E0, 0xD5D5D5},
    {"Toolbar", "MenuPopupBorder", 0xA7ABB0, 0x96A9C5, 0xC6C6C6},
    {"Toolbar", "MenuBarText", 0x3B3B3B, 0x15428B, 0x262626},
    {"Toolbar", "ControlGalleryBorder", 0xC5C9CE, 0xA9C2E0, 0xD5D5D5},
    {"Toolbar", "ControlGalleryNormal", 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
    {"Toolbar", "ControlGallerySelected", 0xFDE9A8, 0xFDE9A8, 0xE5F1FB},
    {"Toolbar", "ControlGalleryBk", 0xF6F6F6, 0xF6F9FD, 0xFFFFFF},
    {"PopupControl", "BackgroundLight", 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
    {"PopupControl", "BackgroundDark", 0xF0F2F5, 0xE9F1FB, 0xFAFAFA},
    {"StatusBar", "StatusBarText", 0x3B3B3B, 0x15428B, 0xFFFFFF},
    {"StatusBar", "StatusBarShadow", 0xB6BABF, 0x8DB2E3, 0x1E4A85},
    {"DockingPane", "WordSplitter", 0xC5C9CE, 0xA9C2E0, 0xD5D5D5},
};

// Gradients: section, name, dark, light (no shadow unless given).
struct Gradient
{
    // The name may equal a colour key in the same section, as with HighlightSelected and
    // ToolbarFace, so a theme's plain colour and its gradient should be changed together.
    const char* section;
    const char* name;
    // Entry is reused here just for its three theme columns. The section and key inside are null
    // in the rows below, and pick() does not read them.
    Entry dark;
    Entry light;
};

// In the flat column dark and light are equal, which gives an even face, except for the splitter,
// which runs from 0xD5D5D5 to 0xF3F3F3.
const Gradient kOfficeGradients[] = {
    {"Window", "HighlightSelected", {nullptr, nullptr, 0xFDE39A, 0xFDE39A, 0xE5F1FB},
                                    {nullptr, nullptr, 0xFFF6D5, 0xFFF6D5, 0xE5F1FB}},
    {"Window", "HighlightPressed", {nullptr, nullptr, 0xF9B24B, 0xF9B24B, 0xC5DDF5},
                                   {nullptr, nullptr, 0xFCD67E, 0xFCD67E, 0xC5DDF5}},
    {"Window", "HighlightChecked", {nullptr, nullptr, 0xFCC85E, 0xFCC85E, 0xCCE4F7},
                                   {nullptr, nullptr, 0xFDE7A8, 0xFDE7A8, 0xCCE4F7}},
    {"Toolbar", "ToolbarFace", {nullptr, nullptr, 0xDFE3E8, 0xCADBEE, 0xF3F3F3},
                               {nullptr, nullptr, 0xF7F8FA, 0xEDF3FB, 0xF3F3F3}},
    {"StatusBar", "StatusBarFaceTop", {nullptr, nullptr, 0xE2E5E9, 0xCFDDEE, 0x2B579A},
                                      {nullptr, nullptr, 0xF4F5F7, 0xE4EDF8, 0x2B579A}},
    {"StatusBar", "StatusBarFaceBottom", {nullptr, nullptr, 0xD5D9DE, 0xBCD0E8, 0x2B579A},
                                         {nullptr, nullptr, 0xE2E5E9, 0xCFDDEE, 0x2B579A}},
    {"DockingPane", "Splitter", {nullptr, nullptr, 0xC5C9CE, 0xA9C2E0, 0xD5D5D5},
                                {nullptr, nullptr, 0xEEF0F3, 0xE3EDF9, 0xF3F3F3}},
};

const Entry kRibbon[] = {
    // The bar, its title row and the tab row.
    {"Ribbon", "RibbonFace", 0xE9ECEF, 0xDBE6F4, 0x2B579A},
    {"Ribbon", "TitleBarFace", 0xDFE3E8, 0xCFDDEE, 0x2B579A},
    {"Ribbon", "RibbonText", 0x3B3B3B, 0x15428B, 0x262626},
    {"Ribbon", "TabNormalText", 0x3B3B3B, 0x15428B, 0xFFFFFF},
    {"Ribbon", "TabHighlightText", 0x1F1F1F, 0x0E2C5E, 0xFFFFFF},
    {"Ribbon", "TabSelectedText", 0x1F1F1F, 0x0E2C5E, 0x2B579A},
    {"Ribbon", "TabSelectedFace", 0xFDFDFD, 0xF5F9FE, 0xF3F3F3},
    {"Ribbon", "TabHighlightFace", 0xF4F6F8, 0xEBF2FB, 0x3E6DB5},
    {"Ribbon", "TabBorder", 0xB6BABF, 0x8DB2E3, 0x2B579A},
    // The page under the tabs and its groups.
    {"Ribbon", "GroupsFaceTop", 0xFDFDFD, 0xF5F9FE, 0xF3F3F3},
    {"Ribbon", "GroupsFaceBottom", 0xE5E9EE, 0xD8E5F4, 0xF3F3F3},
    {"Ribbon", "GroupsBorder", 0xB6BABF, 0x8DB2E3, 0xD5D5D5},
    {"Ribbon", "GroupSeparator", 0xC5C9CE, 0xA9C2E0, 0xD5D5D5},
    {"Ribbon", "GroupClientText", 0x4C535C, 0x3E6AAA, 0x666666},
    {"Ribbon", "GroupPopupFace", 0xF7F8FA, 0xEEF4FC, 0xFFFFFF},
    // Menus.
    {"Ribbon", "MenuPopupText", 0x3B3B3B, 0x1E395B, 0x262626},
    {"Ribbon", "MenuPopupSeparator", 0xC5C9CE, 0xC5D3E6, 0xD7D7D7},
    {"Ribbon", "MenuPopupGripper", 0xF0F2F5, 0xE9F1FB, 0xFAFAFA},
    {"Ribbon", "MenuPopupGripperShadow", 0xC5C5C5, 0xC5C5C5, 0xE1E1E1},
    {"Ribbon", "ControlEditNormal", 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
    // The area behind documents.
    {"Workspace", "AppWorkspace", 0x9BA1A8, 0x8DA4C4, 0xE6E6E6},
    {"Workspace", "WorkspaceClientTop", 0xDFE3E8, 0xCFDDEE, 0xE6E6E6},
    {"Workspace", "WorkspaceClientMiddle", 0xD3D8DE, 0xBFD2EA, 0xE6E6E6},
    {"Workspace", "WorkspaceClientBottom", 0xC5CBD2, 0xAFC6E4, 0xE6E6E6},
};

// Rows are base colours 1 to 4, columns the themes in the order of Entry.
const QRgb kBase[4][3] = {
    {0xFBCB6A, 0xFBCB6A, 0xC5DDF5},
    {0xE3E6EA, 0xDCE7F5, 0xEBEBEB},
    {0xFAFAFB, 0xF5F9FE, 0xFFFFFF},
    {0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
};
// clang-format on

void fill(const Entry* entries, size_t count, int theme, StyleColorTable& table)
{
    // The count is passed in because the array has decayed to a pointer here.
    for (size_t i = 0; i < count; ++i) {
        const Entry& e = entries[i];
        table.setThemeColor(QLatin1String(e.section), QLatin1String(e.key), pick(e, theme));
    }
}

} // namespace

bool OfficeThemeColors::isKnownTheme(int theme)
{
    // Keep this in step with column(): a number accepted here but not handled there would silently
    // show the silver colours.
    return theme == 5 || theme == 6 || theme == 8;
}

void OfficeThemeColors::fillOffice(int theme, StyleColorTable& table)
{
    // The row count is worked out from the array, so rows can be added without touching this call.
    fill(kOffice, sizeof(kOffice) / sizeof(kOffice[0]), theme, table);
    for (const Gradient& g : kOfficeGradients)
        table.setThemeGradient(QLatin1String(g.section), QLatin1String(g.name), pick(g.dark, theme),
                               pick(g.light, theme));
}

void OfficeThemeColors::fillRibbon(int theme, StyleColorTable& table)
{
    fill(kRibbon, sizeof(kRibbon) / sizeof(kRibbon[0]), theme, table);
}

QColor OfficeThemeColors::baseColor(int theme, int index)
{
    // Indexes start at 1, so 0 and 5 are both out of range and give an invalid colour, which a
    // caller can detect with isValid().
    if (index < 1 || index > 4)
        return QColor();
    // For example, theme 8 with index 2 reads row 1, column 2, which is 0xEBEBEB.
    return QColor(kBase[index - 1][column(theme)]);
}

} // namespace HarloRibbon
