/*
 * Reads the colours of "OfficeTheme.ini" into the kit's colour table each time the paint manager
 * refreshes its colours. A fixed list names every key to read and says whether its value is a
 * colour of its own or one role of a gradient. modifyColors walks that list between opening and
 * closing the file: each key is read with its default and stored under the same section in the
 * table. The base manager's own refresh runs last, after the table has been filled. Adding a
 * colour takes one more row in the list, plus a default if "not set" will not do.
 */
#include "HWMRibbonPaintManager.h"

#include <CommonStyle.h>
#include <CommonStylePrivate.h>
#include <StyleColorTable.h>
#include <StyleHelper.h>
#include <VNLPaths.h>

#include <QPalette>

namespace {

// One key of "OfficeTheme.ini". Keys of a gradient pair go into the palette `gradient` in `role`;
// the others are single colours.
struct OfficeKey
{
    // Section and key are used for reading the file, and the section is also the section in the
    // colour table. Both are turned into strings as Latin-1, so they must stay within that
    // character set.
    const char* section;
    const char* key;
    // When null, the value is stored as a single colour under `key`. Otherwise the value is stored
    // under this name and `key` serves for reading alone.
    const char* gradient = nullptr;
    // Used together with `gradient`; a row without a gradient leaves it at NoRole and it is not
    // looked at.
    QPalette::ColorRole role = QPalette::NoRole;
};

constexpr auto Dark = QPalette::Dark;
constexpr auto Light = QPalette::Light;
constexpr auto Shadow = QPalette::Shadow;

// In the order the file is read.
const OfficeKey kOfficeKeys[] = {
    {"DockingPane", "WordSplitter"},
    {"Window", "ButtonFace"},
    {"Window", "BorderActive0"},
    {"Window", "BorderActive1"},
    {"Window", "BorderActive2"},
    {"Window", "BorderActive3"},
    {"Window", "BorderInactive0"},
    {"Window", "BorderInactive1"},
    {"Window", "BorderInactive2"},
    {"Window", "BorderInactive3"},
    {"Window", "HighlightSelectedBorder"},
    {"Window", "HighlightPressedBorder"},
    {"Window", "HighlightCheckedBorder"},
    {"Window", "HighlightPressed"},
    {"Window", "HighlightSelected"},
    {"Window", "HighlightChecked"},
    {"Window", "HighlightSelectedDark", "HighlightSelected", Dark},
    {"Window", "HighlightSelectedLight", "HighlightSelected", Light},
    {"Window", "HighlightPressedDark", "HighlightPressed", Dark},
    {"Window", "HighlightPressedLight", "HighlightPressed", Light},
    {"Window", "HighlightCheckedDark", "HighlightChecked", Dark},
    {"Window", "HighlightCheckedLight", "HighlightChecked", Light},
    {"Window", "CaptionTextInActive"},
    {"Window", "CaptionTextActive"},
    {"Window", "TooltipLight"},
    {"Window", "TooltipDark"},
    {"Window", "TooltipBorder"},
    {"Workspace", "AppWorkspace"},
    {"Workspace", "WorkspaceClientTop"},
    {"Workspace", "WorkspaceClientMiddle"},
    {"Workspace", "WorkspaceClientBottom"},
    {"Ribbon", "ControlEditNormal"},
    {"Ribbon", "MenuPopupText"},
    {"Ribbon", "TabNormalText"},
    {"Ribbon", "TabHighlightText"},
    {"Ribbon", "RibbonText"},
    {"Ribbon", "TabSelectedText"},
    {"Ribbon", "MenuPopupText"},
    {"Ribbon", "MenuPopupGripperShadow"},
    {"Ribbon", "MenuPopupGripper"},
    {"Ribbon", "MenuPopupSeparator"},
    {"Toolbar", "ControlEditBorder"},
    {"Toolbar", "ControlEditDisabledBorder"},
    {"Toolbar", "MenuBarText"},
    {"Toolbar", "ToolbarGripper"},
    {"Toolbar", "ControlGallerySelected"},
    {"Toolbar", "ControlGalleryNormal"},
    {"Toolbar", "ControlGalleryBorder"},
    {"Toolbar", "ControlGalleryBk"},
    {"Toolbar", "ControlLabel"},
    {"Toolbar", "DockBarFace"},
    {"Toolbar", "MenuPopupBorder"},
    {"Toolbar", "ToolbarFace"},
    {"Toolbar", "ToolbarSeparator"},
    {"PopupControl", "BackgroundLight"},
    {"PopupControl", "BackgroundDark"},
    {"PopupControl", "CaptionLight"},
    {"PopupControl", "CaptionDark"},
    {"ShortcutBar", "FrameBorder"},
    {"Toolbar", "ToolbarFaceDark", "ToolbarFace", Dark},
    {"Toolbar", "ToolbarFaceLight", "ToolbarFace", Light},
    {"Toolbar", "ToolbarFaceShadow", "ToolbarFace", Shadow},
    {"Toolbar", "ControlHighlightPopupedDark", "ControlHighlightPopuped", Dark},
    {"Toolbar", "ControlHighlightPopupedLight", "ControlHighlightPopuped", Light},
    {"DockingPane", "NormalCaptionDark", "NormalCaption", Dark},
    {"DockingPane", "NormalCaptionLight", "NormalCaption", Light},
    {"DockingPane", "NormalCaptionText"},
    {"DockingPane", "ActiveCaptionDark", "ActiveCaption", Dark},
    {"DockingPane", "ActiveCaptionLight", "ActiveCaption", Light},
    {"DockingPane", "ActiveCaptionText"},
    {"DockingPane", "SplitterDark", "Splitter", Dark},
    {"DockingPane", "SplitterLight", "Splitter", Light},
    {"StatusBar", "StatusBarText"},
    {"StatusBar", "StatusBarShadow"},
    {"StatusBar", "StatusBarFaceTopDark", "StatusBarFaceTop", Dark},
    {"StatusBar", "StatusBarFaceTopLight", "StatusBarFaceTop", Light},
    {"StatusBar", "StatusBarFaceBottomDark", "StatusBarFaceBottom", Dark},
    {"StatusBar", "StatusBarFaceBottomLight", "StatusBarFaceBottom", Light},
    {"Controls", "GroupBoxFrame"},
    {"Controls", "TickSlider"},
    {"ReportControl", "NormalColumnDark", "NormalColumn", Dark},
    {"ReportControl", "NormalColumnLight", "NormalColumn", Light},
    {"ReportControl", "ColumnShadow", "NormalColumn", Shadow},
    {"ReportControl", "PressedColumnDark", "PressedColumn", Dark},
    {"ReportControl", "PressedColumnLight", "PressedColumn", Light},
    {"ReportControl", "ColumnSeparator"},
    {"PropertyGrid", "GridLine"},
    {"ReportControl", "SelectionBackground"},
};

// The only keys whose default is a colour; every other one defaults to "not set".
QColor defaultOf(const char* key)
{
    // The wrapper makes == compare the characters; between two plain char pointers it would
    // compare addresses. The section is not part of the test, so a key of the same name in another
    // section would get the same default.
    const QByteArray k(key);
    if (k == "MenuPopupGripperShadow")
        return QColor(197, 197, 197);
    if (k == "ControlEditDisabledBorder")
        return QColor(177, 187, 198);
    if (k == "ControlGalleryBk")
        return QColor(246, 246, 246);
    // An invalid colour is the "not set" value, which is stored like any other and lets the kit's
    // colour show through.
    return QColor();
}

} // namespace

void HWMRibbonPaintManager::modifyColors()
{
    // The colour file sits over the kit's own theme colours: an entry it leaves unset lets the
    // kit's colour show. The layer is rebuilt from the file on every refresh.
    HarloRibbon::CommonStylePrivate* d = baseStyle() ? baseStyle()->stylePrivate() : nullptr;
    // Without a base style or its private part the file is skipped, but the base refresh at the
    // end still takes place.
    if (d) {
        HarloRibbon::StyleHelper& helper = d->styleHelper();
        helper.openIniFile(exePath() + QStringLiteral("res/OfficeTheme.ini"));
        HarloRibbon::StyleColorTable& table = colors();
        // Emptied before reading, so that no value loaded by an earlier refresh outlives the key
        // it came from.
        table.clearLoaded();
        for (const OfficeKey& entry : kOfficeKeys) {
            const QString section = QLatin1String(entry.section);
            // The row {"Window", "HighlightSelectedDark", "HighlightSelected", Dark} reads the key
            // HighlightSelectedDark of section Window and stores it as the Dark role of the
            // gradient HighlightSelected. The row {"Window", "HighlightSelected"} has no gradient,
            // so its value goes in as a single colour under that same name.
            const QColor value = helper.getColor(section, QLatin1String(entry.key), defaultOf(entry.key));
            if (entry.gradient)
                table.setGradientColor(section, QLatin1String(entry.gradient), entry.role, value);
            else
                table.setColor(section, QLatin1String(entry.key), value);
        }
        helper.close();
    }
    // Kept outside the condition and after the loading, so the base manager's refresh runs in
    // every case and finds the new entries already in the table.
    HarloRibbon::RibbonPaintManager2013::modifyColors();
}
