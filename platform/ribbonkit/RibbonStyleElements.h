#pragma once

#include <QStyle>
#include <QStyleOption>

// The kit's own numbers in the QStyle enumerations. Kit widgets paint through them whenever
// their style is a RibbonStyle; a style derived from it may answer any of them itself.
namespace HarloRibbon {
namespace StyleElement {

// Option types: the kit's options share Qt's type numbers (0xF0003 is SO_ToolButton, 0xF0005
// SO_TitleBar); the kit's title-bar option tells itself apart by its version.
constexpr int SO_RibbonToolButton = QStyleOption::SO_ToolButton;
constexpr int SO_RibbonTitleBar = QStyleOption::SO_TitleBar;
constexpr int RibbonTitleBarVersion = 2; // QStyleOptionTitleBar::Version + the title-text rect

// Primitive elements.
constexpr QStyle::PrimitiveElement PE_MdiAreaBackground = QStyle::PrimitiveElement(QStyle::PE_CustomBase + 1);
constexpr QStyle::PrimitiveElement PE_SystemPopupBarButton = QStyle::PrimitiveElement(0xFF000001);
// The system button's face (a QStyleOptionToolButton of the whole button).
constexpr QStyle::PrimitiveElement PE_SystemButton = QStyle::PrimitiveElement(0xFF000002);
constexpr QStyle::PrimitiveElement PE_GroupOptionButton = QStyle::PrimitiveElement(0xFF000003);
constexpr QStyle::PrimitiveElement PE_RibbonGroups = QStyle::PrimitiveElement(QStyle::PE_CustomBase + 0x10);
constexpr QStyle::PrimitiveElement PE_RibbonGroup = QStyle::PrimitiveElement(QStyle::PE_CustomBase + 0x11);
constexpr QStyle::PrimitiveElement PE_RibbonReducedGroup =
    QStyle::PrimitiveElement(QStyle::PE_CustomBase + 0x12);
constexpr QStyle::PrimitiveElement PE_RibbonQuickAccessButton =
    QStyle::PrimitiveElement(QStyle::PE_CustomBase + 0x13);

// Control elements.
constexpr QStyle::ControlElement CE_RibbonBar = QStyle::ControlElement(0xF0000003);
constexpr QStyle::ControlElement CE_RibbonTab = QStyle::ControlElement(0xF0000010);      // QStyleOptionTab
constexpr QStyle::ControlElement CE_RibbonTabLabel = QStyle::ControlElement(0xF0000011); // QStyleOptionHeader

// Style hints.
constexpr QStyle::StyleHint SH_RibbonGroupClientText = QStyle::StyleHint(0xF0000000); // a QRgb

} // namespace StyleElement
} // namespace HarloRibbon
