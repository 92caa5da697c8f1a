/*
 * Fills three lookup tables (colours, integers and texts) from one static list of theme entries,
 * so that painting code can ask for a value by key. The constructor first stores the built-in
 * value of each entry and then tries the Default theme's file; a later loadTheme call overwrites
 * the same tables. Both loops hand setEntry a position in the list and a text, and setEntry turns
 * that text into a typed value. The background picture is handled apart: loading stores only its
 * path, and ribbonBarBackImage reads the picture when first asked.
 */
#include "HWMRibbonStylePrivate.h"

#include "HWMRibbonPaintManager.h"

#include <VNLPaths.h>

#include <QFile>
#include <QSettings>
#include <QStringList>

namespace {

// Selects how setEntry parses an entry's text and which of the three hashes receives it. A new
// kind needs its own case there: the switch has no default and would store nothing for it.
enum class ThemeKind
{
    // Text for QColor::setNamedColor, such as "#58A7F7"; text that it cannot parse leaves an
    // invalid colour.
    Name,
    Rgb,
    // Like Rgb, with a fourth number for the alpha: "255 255 255 153" is white at 153/255, which
    // is 60 % opacity.
    Rgba,
    // Parsed with QVariant::toInt, so text that is not a whole number becomes 0 and not the
    // entry's default.
    Integer,
    Text
};

// One row of the table, with two separate fallbacks. clrStatusBarBackground is #FFFFFF as long as
// no theme file has been loaded, but #CACED2 after loading a file that lacks the key. An empty
// "absent", as for clrTabShapeHoverText, turns the black built-in colour into an invalid one, so
// code that uses a colour must be ready for that.
struct ThemeEntry
{
    // Group name in the ini file. It is not part of the hash key, so two entries of the same kind
    // and key in different sections would overwrite each other.
    const char* section;
    // Serves both as the name looked up in the file and as the name callers pass to color(),
    // integer() or text(). If the spelling changes only here, callers get the unknown-key result.
    const char* key;
    ThemeKind kind;
    const char* builtIn; // empty: an invalid colour or an empty text
    const char* absent;  // the value when the file exists but lacks the key
};

// In the order the file is read; section and key spellings are those of the shipped files.
const ThemeEntry kThemeEntries[] = {
    {"RibbonTabBar", "clrTabShapeBorder", ThemeKind::Name, "#58A7F7", "#58A7F7"},
    {"RibbonTabBar", "clrTabShapeBackground", ThemeKind::Name, "#58A7F7", "#58A7F7"},
    {"RibbonTabBar", "clrTabShapeSelectedText", ThemeKind::Name, "#FFFFFF", "#FFFFFF"},
    {"RibbonTabBar", "clrTabShapeHoverText", ThemeKind::Name, "#000000", ""},
    {"RibbonTabBar", "clrTabShapeNormalText", ThemeKind::Name, "#000000", ""},
    {"RibbonBar", "clrRibbonBarBackgroundtop", ThemeKind::Name, "#FFFFFF", "#FFFFFF"},
    {"RibbonBar", "clrRibbonBarBackgroundbottom", ThemeKind::Name, "#E8EDEE", "#E8EDEE"},
    {"RibbonBar", "clrRibbonBarBackgroundmiddle", ThemeKind::Name, "", ""},
    {"RibbonBar", "strRibbonBarBackImagePath", ThemeKind::Text, "", ""},
    {"RibbonBar", "nRibbonBarTopHeight", ThemeKind::Integer, "0", "0"},
    {"RibbonBar", "clrRibbonBarTop", ThemeKind::Name, "#FFFFFF", "#FFFFFF"},
    {"RibbonBar", "nRibbonBarBackImageToRightDistance", ThemeKind::Integer, "0", "0"},
    {"RibbonBar", "nRibbonBarBackImageHeight", ThemeKind::Integer, "-1", "-1"},
    {"Group", "clrGroupSplitLinetop", ThemeKind::Name, "#F2F2F2", "#F2F2F2"},
    {"Group", "clrGroupSplitLinebottom", ThemeKind::Name, "#C1C1C1", "#C1C1C1"},
    {"Group", "clrGroupSplitLineBothSide", ThemeKind::Rgba, "255 255 255 153", ""},
    {"Group", "clrGroupsBottomLine", ThemeKind::Name, "#898E94", "#898E94"},
    {"Group", "clrGroupsTopLine", ThemeKind::Name, "#DBDADA", "#DBDADA"},
    // Written on the popup-group buttons and the group captions, which are white or nearly so here.
    {"Group", "clrGroupTitleText", ThemeKind::Name, "#333333", ""},
    {"TitleBar", "clrRibbonTitleText", ThemeKind::Name, "#000000", ""},
    {"QuickQccessBar", "clrQuickAccessButtonArrowDown", ThemeKind::Name, "#6e6e6e", "#6E6E6E"},
    {"QuickQccessBar", "clrQuickAccessButtonHoverBackground", ThemeKind::Name, "#e7e7e7", ""},
    {"QuickQccessBar", "clrQuickAccessButtonPressedBackGround", ThemeKind::Name, "#dbdbdb", ""},
    {"SystemPopupBar", "clrPageSystemSecondPopupTitleBackground", ThemeKind::Name, "#FFFFFF", "#FFFFFF"},
    {"SystemPopupBar", "clrHWMRibbonSystemSecondPopupBarTitle", ThemeKind::Name, "#2C80E2", "#2C80E2"},
    {"SystemPopupBar", "clrHWMRibbonSystemPopupBarMenuItemHover", ThemeKind::Name, "#EAF4FF", "#EAF4FF"},
    {"SystemPopupBar", "clrHWMRibbonSystemPopupBarMenuItemHasSubHover", ThemeKind::Name, "#f2f2f2",
     "#F2F2F2"},
    {"SystemPopupBar", "clrHWMRibbonSystemPopupBarMenuItemHoverBorder", ThemeKind::Name, "#5096E6",
     "#5096E6"},
    {"SystemPopupBar", "clrHWMRibbonPageSystemPopupSeparator", ThemeKind::Name, "#C8C8C8", "#C8C8C8"},
    {"SystemPopupBar", "clrHWMRibbonSystemPopupBarFrame", ThemeKind::Name, "#C8C8C8", "#C8C8C8"},
    {"SystemPopupBar", "clrHWMRibbonSystemPopupBarIndicatorArrow", ThemeKind::Name, "#8C8C8C", "#8C8C8C"},
    {"SystemPopupBar", "clrHWMRibbonSystemPopupBarInnerFrame", ThemeKind::Name, "#FFFFFF", "#FFFFFF"},
    {"SystemPopupBar", "clrHWMRibbonSystemPopupBarEnableText", ThemeKind::Name, "", ""},
    {"SystemPopupBar", "clrHWMRibbonSystemPopupBarUnenableText", ThemeKind::Name, "", ""},
    {"SystemPopupBar", "clrHWMRibbonSystemPopupBarMenuItemIndicator", ThemeKind::Name, "#d1e7ff", ""},
    {"ToolButton", "clrCloseButtonPressDown", ThemeKind::Name, "#f84c4c", "#f84c4c"},
    {"ToolButton", "clrCloseButtonhighlight", ThemeKind::Name, "#f67777", "#f67777"},
    {"ToolButton", "clrToolButtonPressDown", ThemeKind::Name, "#dbdbdb", "#dbdbdb"},
    {"ToolButton", "clrToolButtonhighlight", ThemeKind::Name, "#e7e7e7", "#e7e7e7"},
    {"ToolButton", "clrToolButtonChecked", ThemeKind::Name, "", "#e7e7e7"},
    {"ToolButton", "clrIndicatorArrowDown", ThemeKind::Name, "#6e6e6e", "#6e6e6e"},
    {"ToolButton", "clrCustomToolButton", ThemeKind::Rgb, "110 167 234", ""},
    {"ToolButton", "clrRightBottonCornerGrip", ThemeKind::Rgb, "112 118 126", ""},
    {"ToolButton", "clrToolButtonBorder", ThemeKind::Name, "#88c0f7", "#88c0f7"},
    {"ToolButton", "clrToolButtonPressedBorder", ThemeKind::Name, "#ff0000", ""},
    {"ToolButton", "clrToolButtonCheckedBorder", ThemeKind::Name, "#00ff00", ""},
    {"ToolButton", "clrToolButtonEnabledText", ThemeKind::Name, "", ""},
    {"ToolButton", "clrToolButtonNotEnabledText", ThemeKind::Name, "", ""},
    {"ToolButton", "clrToolButtonHasMenuSplitUpPressDown", ThemeKind::Name, "#dbdbdb", ""},
    {"ToolButton", "clrToolButtonHasMenuSplitUpPressDown_SplitDown", ThemeKind::Name, "#dbdbdb", ""},
    {"ToolButton", "clrToolButtonHasMenuSplitUpHigtLight", ThemeKind::Name, "#e7e7e7", ""},
    {"ToolButton", "clrToolButtonHasMenuSplitUpHigtLight_SplitDown", ThemeKind::Name, "#e7e7e7", ""},
    {"ToolButton", "clrToolButtonHasMenuChecked", ThemeKind::Name, "#c6dff7", ""},
    {"ToolButton", "clrToolButtonHasMenuSplitUpUnable", ThemeKind::Name, "", ""},
    {"ToolButton", "clrToolButtonHasMenuSplitDownPressDown", ThemeKind::Name, "#dbdbdb", ""},
    {"ToolButton", "clrToolButtonHasMenuSplitDownPressDown_SplitUp", ThemeKind::Name, "#dbdbdb", ""},
    {"ToolButton", "clrToolButtonHasMenuSplitDownHigtLight", ThemeKind::Name, "#e7e7e7", ""},
    {"ToolButton", "clrToolButtonHasMenuSplitDownHigtLight_SplitUp", ThemeKind::Name, "#e7e7e7", ""},
    {"ToolButton", "clrToolButtonHasMenuSplitDownUnable", ThemeKind::Name, "", ""},
    {"ToolBar", "clrToolBarTopQuarterGradient", ThemeKind::Name, "#ADB1B6", "#ADB1B6"},
    {"ToolBar", "clrToolBarTopHalfGradient", ThemeKind::Name, "#BBBFC5", "#BBBFC5"},
    {"ToolBar", "clrToolBarTopThree_fourthsGradient", ThemeKind::Name, "#C5C9CE", "#C5C9CE"},
    {"ToolBar", "clrToolBarBottomGradient", ThemeKind::Name, "#CACED3", "#CACED3"},
    {"SystemButton", "logoDefault", ThemeKind::Text, "res/logoDefault.png", ""},
    {"SystemButton", "logoPressed", ThemeKind::Text, "res/logoPressed.png", ""},
    {"SystemButton", "logoHover", ThemeKind::Text, "res/logoHover.png", ""},
    {"StatusBar", "clrStatusBarText", ThemeKind::Name, "#474747", "#474747"},
    {"StatusBar", "clrStatusBarBackground", ThemeKind::Name, "#FFFFFF", "#CACED2"},
    {"PopGroup", "clrPopGroupButtonBorder", ThemeKind::Name, "#ffffff", ""},
    {"PopGroup", "clrPopGroupButtonBackground", ThemeKind::Name, "#ffffff", ""},
    {"PopGroup", "clrPopGroupButtonPressedBorder", ThemeKind::Name, "#a8d0f7", ""},
    {"PopGroup", "clrPopGroupButtonPressedBackground", ThemeKind::Name, "#a8d0f7", ""},
    {"PopGroup", "clrPopGroupButtonHoverBorder", ThemeKind::Name, "#88c0f7", ""},
    {"PopGroup", "clrPopGroupButtonHoverBackground", ThemeKind::Name, "#edf5ff", ""},
    {"PopGroup", "clrPopGroupButtonIndicator", ThemeKind::Name, "#000000", ""},
    {"PopGroup", "clrPopGroupButtonIndicatorHover", ThemeKind::Name, "#000000", ""},
    {"PopGroup", "clrPopGroupButtonIndicatorPressed", ThemeKind::Name, "#000000", ""},
    {"PopGroup", "clrPopGroupButtonIndicatorUnenable", ThemeKind::Name, "", ""},
    {"PopGroup", "clrPopGroupLockButtonPressedBorder", ThemeKind::Name, "#edf5ff", ""},
    {"PopGroup", "clrPopGroupLockButtonPressedBackground", ThemeKind::Name, "#88c0f7", ""},
    {"PopGroup", "clrPopGroupLockButtonHoverBorder", ThemeKind::Name, "#88c0f7", ""},
    {"PopGroup", "clrPopGroupLockButtonHoverBackground", ThemeKind::Name, "#edf5ff", ""},
    {"PopGroup", "clrPopGroupLockButtonBorder", ThemeKind::Name, "#efefef", ""},
    {"PopGroup", "clrPopGroupLockButtonBackground", ThemeKind::Name, "#efefef", ""},
    {"PopGroup", "clrPopGroupBackground", ThemeKind::Name, "#FFFFFF", ""},
    {"PopGroup", "clrPopGroupBottomBackground", ThemeKind::Name, "#EFEFEF", ""},
    {"PopGroup", "clrPopGroupTopBorder", ThemeKind::Name, "#CECFD1", ""},
    {"PopGroup", "clrPopGroupBottomBorder", ThemeKind::Name, "#A2A2A2", ""},
    {"PopGroup", "clrPopGroupLeftBorder", ThemeKind::Name, "#A2A2A2", ""},
    {"PopGroup", "clrPopGroupRightBorder", ThemeKind::Name, "#A2A2A2", ""},
    {"PopGroup", "clrPopGroupSplitBorder", ThemeKind::Name, "#CECFD1", ""},
    {"PopGroupToolButton", "clrPopGroupToolButtonBorder", ThemeKind::Name, "#cecfd1", ""},
    {"PopGroupToolButton", "clrPopGroupToolButtonHoverBorder", ThemeKind::Name, "#88c0f7", ""},
    {"PopGroupToolButton", "clrPopGroupToolButtonPressedBorder", ThemeKind::Name, "#FF0000", ""},
    {"PopGroupToolButton", "clrPopGroupToolButtonCheckedBorder", ThemeKind::Name, "#00ff00", ""},
    {"PopGroupToolButton", "clrPopGroupToolButtonPressDown", ThemeKind::Name, "#a8d0f7", ""},
    {"PopGroupToolButton", "clrPopGroupToolButtonhighlight", ThemeKind::Name, "#edf5ff", ""},
    {"PopGroupToolButton", "clrPopGroupToolButtonChecked", ThemeKind::Name, "#c6dff7", ""},
    {"PopGroupToolButton", "clrPopGroupToolButtonHasMenuSplitUpPressDown", ThemeKind::Name, "#dbdbdb", ""},
    {"PopGroupToolButton", "clrPopGroupToolButtonHasMenuSplitUpPressDown_SplitDown", ThemeKind::Name,
     "#dbdbdb", ""},
    {"PopGroupToolButton", "clrPopGroupToolButtonHasMenuSplitUpHigtLight", ThemeKind::Name, "#e7e7e7", ""},
    {"PopGroupToolButton", "clrPopGroupToolButtonHasMenuSplitUpHigtLight_SplitDown", ThemeKind::Name,
     "#e7e7e7", ""},
    {"PopGroupToolButton", "clrPopGroupToolButtonHasMenuChecked", ThemeKind::Name, "#c6dff7", ""},
    {"PopGroupToolButton", "clrPopGroupToolButtonHasMenuSplitUpUnable", ThemeKind::Name, "", ""},
    {"PopGroupToolButton", "clrPopGroupToolButtonHasMenuSplitDownPressDown", ThemeKind::Name, "#dbdbdb", ""},
    {"PopGroupToolButton", "clrPopGroupToolButtonHasMenuSplitDownPressDown_SplitUp", ThemeKind::Name,
     "#dbdbdb", ""},
    {"PopGroupToolButton", "clrPopGroupToolButtonHasMenuSplitDownHigtLight", ThemeKind::Name, "#e7e7e7", ""},
    {"PopGroupToolButton", "clrPopGroupToolButtonHasMenuSplitDownHigtLight_SplitUp", ThemeKind::Name,
     "#e7e7e7", ""},
    {"PopGroupToolButton", "clrPopGroupToolButtonHasMenuSplitDownUnable", ThemeKind::Name, "", ""},
    {"RibbonMainWindow", "clrRibbonMainWindowFace", ThemeKind::Name, "#f1f1f1", ""},
    {"RibbonMainWindow", "clrRibbonMainWindowFrameActiveBorder", ThemeKind::Name, "#204173", ""},
    {"RibbonMainWindow", "clrRibbonMainWindowFrameInActiveBorder", ThemeKind::Name, "#d9d9d9", ""},
    {"RibbonBarMenu", "clrRibbonBarMenuItemEnabledText", ThemeKind::Name, "", ""},
    {"RibbonBarMenu", "clrRibbonBarMenuItemNotEnabledText", ThemeKind::Name, "", ""},
    {"RibbonBarMenu", "clrRibbonBarMenuBackground", ThemeKind::Name, "", ""},
    {"RibbonBarMenu", "clrRibbonBarMenuBorder", ThemeKind::Name, "", ""},
    {"RibbonBarMenu", "clrRibbonBarMenuItemCheckedBackground", ThemeKind::Name, "", ""},
    {"RibbonBarMenu", "clrRibbonBarMenuItemHoverBackground", ThemeKind::Name, "", ""},
    {"RibbonBarMenu", "clrRibbonBarMenuitemSeparator", ThemeKind::Name, "", ""},
    {"OtherMenu", "clrMenuItemEnabledText", ThemeKind::Name, "", ""},
    {"OtherMenu", "clrMenuItemNotEnabledText", ThemeKind::Name, "", ""},
    {"OtherMenu", "clrMenuBackground", ThemeKind::Name, "", ""},
    {"OtherMenu", "clrMenuBorder", ThemeKind::Name, "", ""},
    {"OtherMenu", "clrMenuItemCheckedBackground", ThemeKind::Name, "", ""},
    {"OtherMenu", "clrMenuItemHoverBackground", ThemeKind::Name, "", ""},
    {"OtherMenu", "clrMenuitemSeparator", ThemeKind::Name, "", "#d9d9d9"},
    {"OtherMenu", "clrIndicatorMenuCheckMark", ThemeKind::Name, "#7d7d7d", "#7d7d7d"},
    {"ReducedGroup", "clrReducedGroupHoverBorder", ThemeKind::Name, "", ""},
    {"ReducedGroup", "clrReducedGroupHoverBackground", ThemeKind::Name, "", ""},
    {"ReducedGroup", "clrReducedGroupPopUpBorder", ThemeKind::Name, "", ""},
    {"ReducedGroup", "clrReducedGroupPopUpBackground", ThemeKind::Name, "", ""},
    {"ReducedGroup", "clrReducedGroupText", ThemeKind::Name, "", ""},
    {"ReducedGroup", "clrRibbonGroupSeparator", ThemeKind::Name, "", ""},
    {"ReducedGroup", "clrReducedGroupIndicatorArrowDown", ThemeKind::Name, "", ""},
    {"ReducedGroup", "clrReducedGroupHoverIndicatorArrowDown", ThemeKind::Name, "", ""},
    {"ReducedGroup", "clrReducedGroupPopUpIndicatorArrowDown", ThemeKind::Name, "", ""},
    {"ReducedGroup", "clrReduedGroupWidgetFrame", ThemeKind::Name, "", ""},
    {"ReducedGroup", "clrReduedGroupWidgetBackground", ThemeKind::Name, "", ""},
    {"ReducedGroup", "clrReduedGroupWidgetSeparator", ThemeKind::Name, "", ""},
    {"ReducedGroup", "clrReduedGroupWidgetOptionButtonBackground", ThemeKind::Name, "", ""},
    {"DockWidgetResizeHandle", "clrIndicatorDockWidgetResizeHandleBackground", ThemeKind::Name, "",
     "#ffffff"},
    {"DockWidgetResizeHandle", "nIndicatorDockWidgetResizeHandleWidth", ThemeKind::Integer, "4", "4"},
};

} // namespace

HWMRibbonStylePrivate::HWMRibbonStylePrivate() : currentTheme(QStringLiteral("Default"))
{
    int index = 0;
    for (const ThemeEntry& entry : kThemeEntries)
        setEntry(index++, QString::fromLatin1(entry.builtIn));
    // Has to come after the loop, or the built-in values would overwrite those of the file. If the
    // file exists, no built-in value survives this call as such, because keys it lacks get their
    // "absent" text.
    loadTheme(themeFilePath(currentTheme));
}

HWMRibbonStylePrivate::~HWMRibbonStylePrivate() = default;

// For "Default" the result is exePath() followed by "res/Theme_Default/HWMRibbonStyle.ini". No
// separator is put between the two, so exePath() has to end with one. Whether the file exists is
// tested in loadTheme.
QString HWMRibbonStylePrivate::themeFilePath(const QString& name)
{
    return exePath() + QStringLiteral("res/Theme_") + name + QStringLiteral("/HWMRibbonStyle.ini");
}

// Replaces the whole table in one pass, so no value of the previous theme stays behind once a file
// is found. currentTheme is neither read nor set here; keeping it in step is up to the caller.
void HWMRibbonStylePrivate::loadTheme(const QString& path)
{
    // QSettings accepts a path that does not exist and simply finds no keys. Without this test a
    // missing file would put the "absent" text into each entry, for example turning
    // clrRibbonTitleText from #000000 into an invalid colour.
    if (!QFile::exists(path))
        return;
    // The new theme may name another picture.
    m_backImage = QPixmap();
    // Dropping the pixmap alone is not enough: with the flag still true, ribbonBarBackImage would
    // keep returning the null picture set above.
    m_backImageRead = false;
    QSettings file(path, QSettings::IniFormat);
    int index = 0;
    for (const ThemeEntry& entry : kThemeEntries) {
        // Groups nest in QSettings, so each beginGroup needs the endGroup below; otherwise the
        // second entry would be looked up under "RibbonTabBar/RibbonTabBar".
        file.beginGroup(QString::fromLatin1(entry.section));
        // The "absent" text applies only if the key is not in the file. A key with nothing after
        // its equals sign counts as present and yields an empty text, which becomes an invalid
        // colour, 0 or an empty string.
        const QVariant value = file.value(QString::fromLatin1(entry.key), QString::fromLatin1(entry.absent));
        file.endGroup();
        // A value with commas comes back as a list; join it back to the text the file holds.
        setEntry(index++, value.type() == QVariant::StringList ? value.toStringList().join(QLatin1Char(','))
                                                               : value.toString());
    }
}

// Handles built-in texts and file texts alike. The index is not checked and must be a position in
// kThemeEntries. Inserting replaces whatever an earlier call stored under the key.
void HWMRibbonStylePrivate::setEntry(int index, const QString& value)
{
    const ThemeEntry& entry = kThemeEntries[index];
    // The hashes compare key contents, not char pointers, so a caller's own literal with the same
    // spelling finds the entry.
    const QByteArray key(entry.key);
    switch (entry.kind) {
    case ThemeKind::Name: {
        QColor color;
        // An empty text is a normal case here and gives an invalid colour. That colour is inserted
        // too, so the previous theme's colour does not linger under the key.
        color.setNamedColor(value);
        m_colors.insert(key, color);
        break;
    }
    case ThemeKind::Rgb:
    case ThemeKind::Rgba:
        m_colors.insert(key, colorFromNumbers(value, entry.kind == ThemeKind::Rgba));
        break;
    case ThemeKind::Integer:
        m_integers.insert(key, QVariant(value).toInt());
        break;
    case ThemeKind::Text:
        m_texts.insert(key, value);
        break;
    }
}

// Const for callers, yet it fills the mutable cache on the first call after a load. The reference
// points at the member itself, so a later loadTheme empties the picture behind it; take a copy to
// keep it longer.
const QPixmap& HWMRibbonStylePrivate::ribbonBarBackImage() const
{
    if (!m_backImageRead) {
        // Set before the read, so a picture that cannot be loaded is tried once per theme load and
        // not on each paint.
        m_backImageRead = true;
        const QString path = text("strRibbonBarBackImagePath");
        m_backImage = path.isEmpty() ? QPixmap() : QPixmap(path);
    }
    return m_backImage;
}

// Unusable input of whatever sort ends in the same invalid colour, so one isValid() test is enough
// for a caller. "110 167 234" without alpha gives those three values and alpha 255.
QColor HWMRibbonStylePrivate::colorFromNumbers(const QString& text, bool withAlpha)
{
    if (text.isEmpty())
        return QColor();
    // The split keeps empty parts, so a doubled space spoils the colour: "110  167 234" becomes
    // "110", "", "167", "234", and the empty part fails in toUInt. Numbers joined by commas form a
    // single part and fail the size test.
    const QStringList parts = text.split(QLatin1Char(' '));
    // Only a lower limit: surplus parts are not read, so "1 2 3 4" without alpha gives 1, 2, 3 and
    // alpha 255.
    if (parts.size() < (withAlpha ? 4 : 3))
        return QColor();
    int values[4] = {0, 0, 0, 255};
    for (int i = 0; i < (withAlpha ? 4 : 3); ++i) {
        bool ok = false;
        const uint value = parts.at(i).toUInt(&ok, 10);
        // A negative number already fails in toUInt; 256 parses but is stopped by the range test
        // before it reaches QColor.
        if (!ok || value > 255)
            return QColor();
        values[i] = int(value);
    }
    return QColor(values[0], values[1], values[2], values[3]);
}

// Hands the new manager straight to setPaintManager and keeps no pointer of its own.
void HWMRibbonStylePrivate::createPaintManager()
{
    setPaintManager(new HWMRibbonPaintManager(baseStyle()));
}
