/*
 * Checks that the class-name strings in ClassName match what Qt's meta-objects report. Code such
 * as RibbonWidgetContext hands these strings to QObject::inherits(), which simply answers false
 * for a name that matches no class, so a wrong string would break lookups without any error.
 */
#include "OfficePopupMenu.h"
#include "PopupColorButton.h"
#include "RibbonBackstageButton.h"
#include "RibbonBackstageView.h"
#include "RibbonBar.h"
#include "RibbonButton.h"
#include "RibbonClassNames.h"
#include "RibbonDefaultGroupButton.h"
#include "RibbonGallery.h"
#include "RibbonGroup.h"
#include "RibbonGroupOption.h"
#include "RibbonMainWindow.h"
#include "RibbonPage.h"
#include "RibbonPageSystemPopup.h"
#include "RibbonPageSystemPopupListCaption.h"
#include "RibbonPageSystemRecentFileList.h"
#include "RibbonQuickAccessBar.h"
#include "RibbonStatusBar.h"
#include "RibbonSystemButton.h"
#include "RibbonSystemPopupBar.h"
#include "RibbonTitleButton.h"

#include <gtest/gtest.h>

using namespace HarloRibbon;

// Renaming a class, moving it to another namespace or dropping its Q_OBJECT changes the reported
// name and fails its row. Without Q_OBJECT, staticMetaObject is the one inherited from the base
// class.
TEST(RibbonClassNames, EqualEachKitClassName)
{
    // The rows are kept by hand: a new kit class is checked only once it has a row here.
    const std::pair<const char*, const QMetaObject*> table[] = {
        {ClassName::RibbonMainWindow, &RibbonMainWindow::staticMetaObject},
        {ClassName::RibbonBar, &RibbonBar::staticMetaObject},
        {ClassName::RibbonPage, &RibbonPage::staticMetaObject},
        {ClassName::RibbonGroup, &RibbonGroup::staticMetaObject},
        {ClassName::RibbonButton, &RibbonButton::staticMetaObject},
        {ClassName::RibbonDefaultGroupButton, &RibbonDefaultGroupButton::staticMetaObject},
        {ClassName::RibbonGroupOption, &RibbonGroupOption::staticMetaObject},
        {ClassName::RibbonSystemButton, &RibbonSystemButton::staticMetaObject},
        {ClassName::RibbonBackstageView, &RibbonBackstageView::staticMetaObject},
        {ClassName::RibbonBackstageButton, &RibbonBackstageButton::staticMetaObject},
        {ClassName::RibbonQuickAccessBar, &RibbonQuickAccessBar::staticMetaObject},
        {ClassName::RibbonStatusBar, &RibbonStatusBar::staticMetaObject},
        {ClassName::RibbonSystemPopupBar, &RibbonSystemPopupBar::staticMetaObject},
        {ClassName::RibbonPageSystemPopup, &RibbonPageSystemPopup::staticMetaObject},
        {ClassName::RibbonPageSystemPopupListCaption, &RibbonPageSystemPopupListCaption::staticMetaObject},
        {ClassName::RibbonPageSystemRecentFileList, &RibbonPageSystemRecentFileList::staticMetaObject},
        {ClassName::RibbonGallery, &RibbonGallery::staticMetaObject},
        {ClassName::PopupColorButton, &PopupColorButton::staticMetaObject},
        {ClassName::RibbonTitleButton, &RibbonTitleButton::staticMetaObject},
        {ClassName::OfficePopupMenu, &OfficePopupMenu::staticMetaObject},
    };
    // EXPECT_STREQ compares the characters, not the pointers, and a mismatch does not stop the
    // remaining rows.
    for (const auto& [name, meta] : table)
        EXPECT_STREQ(name, meta->className());
}
