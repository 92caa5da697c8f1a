/*
 * Holds widget class names as constant strings, one per class, in a namespace of their own so that
 * they can share the spelling of the classes. The texts include the HarloRibbon:: prefix because
 * Qt's meta-object reports a class declared in a namespace by its qualified name, and a comparison
 * without the prefix would not match.
 */
#pragma once

// Meta-object class names of the kit's widgets. Code that recognises kit widgets by name
// (QObject::inherits, className comparisons) uses these instead of spelling the names out.
namespace HarloRibbon {
namespace ClassName {
inline constexpr char RibbonMainWindow[] = "HarloRibbon::RibbonMainWindow";
inline constexpr char RibbonBar[] = "HarloRibbon::RibbonBar";
inline constexpr char RibbonPage[] = "HarloRibbon::RibbonPage";
inline constexpr char RibbonGroup[] = "HarloRibbon::RibbonGroup";
// QObject::inherits() with this text also accepts subclasses, while comparing className() accepts
// the exact class only. The compiler does not tie the text to the class, so a renamed class needs
// its string changed by hand.
inline constexpr char RibbonButton[] = "HarloRibbon::RibbonButton";
inline constexpr char RibbonDefaultGroupButton[] = "HarloRibbon::RibbonDefaultGroupButton";
inline constexpr char RibbonGroupOption[] = "HarloRibbon::RibbonGroupOption";
inline constexpr char RibbonSystemButton[] = "HarloRibbon::RibbonSystemButton";
inline constexpr char RibbonBackstageView[] = "HarloRibbon::RibbonBackstageView";
inline constexpr char RibbonBackstageButton[] = "HarloRibbon::RibbonBackstageButton";
inline constexpr char RibbonQuickAccessBar[] = "HarloRibbon::RibbonQuickAccessBar";
inline constexpr char RibbonStatusBar[] = "HarloRibbon::RibbonStatusBar";
inline constexpr char RibbonSystemPopupBar[] = "HarloRibbon::RibbonSystemPopupBar";
inline constexpr char RibbonPageSystemPopup[] = "HarloRibbon::RibbonPageSystemPopup";
inline constexpr char RibbonPageSystemPopupListCaption[] = "HarloRibbon::RibbonPageSystemPopupListCaption";
inline constexpr char RibbonPageSystemRecentFileList[] = "HarloRibbon::RibbonPageSystemRecentFileList";
inline constexpr char RibbonGallery[] = "HarloRibbon::RibbonGallery";
inline constexpr char PopupColorButton[] = "HarloRibbon::PopupColorButton";
inline constexpr char RibbonTitleButton[] = "HarloRibbon::RibbonTitleButton";
inline constexpr char OfficePopupMenu[] = "HarloRibbon::OfficePopupMenu";
} // namespace ClassName
} // namespace HarloRibbon
