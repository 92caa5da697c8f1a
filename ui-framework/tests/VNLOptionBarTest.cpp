// The three option bars on a real kit ribbon: menu paths made and reused, removal with skipped segments,
// insertion before a text, double adds, clear after a menu was deleted, and actions deleted elsewhere.
#include "VNLMenuPath.h"
#include "VNLQuickAccessOptionBar.h"
#include "VNLSystemButtonOptionBar.h"
#include "VNLSystemOptionBar.h"

#include "RibbonBackstageView.h"
#include "RibbonBar.h"
#include "RibbonQuickAccessBar.h"
#include "RibbonSystemButton.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

using HarloRibbon::RibbonBar;

namespace {
// Looks at the entries of root only, not at nested menus, so deeper paths are walked one call at a
// time. Null means that there is no such entry or that the entry has no menu.
QMenu* menuNamed(QWidget* root, const QString& text)
{
    QAction* a = findActionByText(root, text);
    return a ? a->menu() : nullptr;
}
} // namespace

TEST(VNLOptionBar, QuickAccessPathMadeThenReused)
{
    RibbonBar ribbon;
    VNLQuickAccessOptionBar bar(ribbon.quickAccessBar());
    QAction a("Alpha");
    QAction b("Beta");
    // Neither menu exists yet, so both levels of the path are created.
    bar.insertAction(&a, "Tools|More", "");
    QMenu* tools = menuNamed(ribbon.quickAccessBar(), "Tools");
    ASSERT_NE(tools, nullptr);
    QMenu* more = menuNamed(tools, "More");
    ASSERT_NE(more, nullptr);
    // Letter case and the & shortcut mark are ignored when a segment is compared, so this path
    // leads to the same two menus, and both actions end up in the one More menu.
    bar.insertAction(&b, "tools|&More", "");
    EXPECT_EQ(menuNamed(ribbon.quickAccessBar(), "Tools"), tools);
    EXPECT_EQ(more->actions(), (QList<QAction*>{&a, &b}));

    // A missing middle segment is skipped on removal: the action leaves the first segment's menu.
    QAction c("Gamma");
    bar.insertAction(&c, "Tools", "");
    ASSERT_TRUE(tools->actions().contains(&c));
    bar.removeAction(&c, "Tools|Missing");
    EXPECT_FALSE(tools->actions().contains(&c));
}

TEST(VNLOptionBar, FindMenuByPathEdges)
{
    QWidget root;
    // An empty path or a null root gives null even when creation is asked for; there is nothing to
    // name or nowhere to put it.
    EXPECT_EQ(findMenuByPath("", &root, true), nullptr);
    EXPECT_EQ(findMenuByPath("A", nullptr, true), nullptr);
    EXPECT_EQ(findMenuByPath("A", &root, false), nullptr);
    QAction plain("Plain");
    root.addAction(&plain);
    // An entry with the right text but without a menu is not a match as long as nothing may be
    // created.
    EXPECT_EQ(findMenuByPath("Plain", &root, false), nullptr);
    QMenu* made = findMenuByPath("Plain", &root, true);
    ASSERT_NE(made, nullptr);
    // With creation allowed, the menu is attached to the existing entry, so the title does not
    // appear twice.
    EXPECT_EQ(plain.menu(), made);
    EXPECT_EQ(findMenuByPath("plain", &root, false), made);
}

TEST(VNLOptionBar, SystemButtonInsertsBeforeTextAndBackstageWins)
{
    RibbonBar ribbon;
    QAction* systemAction = ribbon.addSystemButton("File");
    auto* menu = new QMenu(&ribbon);
    systemAction->setMenu(menu);
    VNLSystemButtonOptionBar bar(ribbon.getSystemButton());
    QAction open("Open");
    QAction close("Close");
    QAction save("Save");
    bar.insertAction(&open, "", "");
    bar.insertAction(&close, "", "");
    // The position is found by text without regard to case, so "close" puts Save in front of
    // Close.
    bar.insertAction(&save, "", "close");
    EXPECT_EQ(menu->actions(), (QList<QAction*>{&open, &save, &close}));

    // With a backstage view the actions go there instead of the default-action menu.
    auto* backstage = new HarloRibbon::RibbonBackstageView(&ribbon);
    // The backstage is set after the bar was built, and the next insertion already goes there, so
    // the target is chosen at each call and not once at the start.
    ribbon.getSystemButton()->setBackstage(backstage);
    QAction print("Print");
    bar.insertAction(&print, "", "");
    EXPECT_TRUE(backstage->actions().contains(&print));
    EXPECT_FALSE(menu->actions().contains(&print));
    // Clearing also reaches the backstage and takes Print out of the place it was put in.
    bar.clear();
    EXPECT_FALSE(backstage->actions().contains(&print));
}

TEST(VNLOptionBar, DoubleAddRemovedInOneCallAndDeadActionsSkipped)
{
    RibbonBar ribbon;
    VNLSystemOptionBar bar(&ribbon);
    QAction twice("Twice");
    bar.insertAction(&twice, "Options|Sub", Qt::ToolButtonTextOnly, "");
    // The same action and path again. A single removal below must be enough to take the action
    // out, with no leftover from the second add.
    bar.insertAction(&twice, "Options|Sub", Qt::ToolButtonTextOnly, "");
    QMenu* options = menuNamed(&ribbon, "Options");
    ASSERT_NE(options, nullptr);
    // The menu made for the path has a parent widget, which ties its lifetime to that widget.
    EXPECT_NE(options->parentWidget(), nullptr);
    QMenu* sub = menuNamed(options, "Sub");
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->actions().contains(&twice));
    bar.removeAction(&twice, "Options|Sub");
    EXPECT_FALSE(sub->actions().contains(&twice));

    // Allocated on the heap so that it can be deleted while the bar still has it on record. Both
    // the removal and the clear that follow must cope with the dead entry.
    auto* doomed = new QAction("Doomed");
    bar.insertAction(doomed, "", Qt::ToolButtonTextOnly, "");
    delete doomed;
    bar.removeAction(doomed, ""); // a dangling pointer is never touched
    bar.clear();
    // There is no value to compare; getting this far without a crash is the result.
    SUCCEED();
}

TEST(VNLOptionBar, ClearRecreatesADeletedMenu)
{
    RibbonBar ribbon;
    VNLSystemOptionBar bar(&ribbon);
    QAction a("A");
    bar.insertAction(&a, "Help|About", Qt::ToolButtonTextOnly, "");
    QMenu* help = menuNamed(&ribbon, "Help");
    ASSERT_NE(help, nullptr);
    // Only the inner menu is deleted; the Help menu and the bar's record of the path remain.
    delete menuNamed(help, "About");
    bar.clear();
    // Clearing walks the recorded path again and creates what is missing on the way, so About is
    // back, but empty.
    QMenu* about = menuNamed(menuNamed(&ribbon, "Help"), "About");
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->actions().isEmpty());
}

// A menu already on the bar is reused whatever the order of one- and two-level paths: nothing added
// under it earlier is lost, and the bar keeps one menu per title.
TEST(VNLOptionBar, ExistingMenusForPathsAreReused)
{
    // Each pair is two paths used one after the other on a fresh ribbon. Between them they cover
    // the short path after the long one, the reverse, the same path twice, a change of case, and
    // two submenus under one title.
    struct Case
    {
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"Options|Display", "Options"},      {"Options", "Options"},
        {"Options", "Options|Display"},      {"Options|Display", "options|Display"},
        {"Options|Display", "Options|Grid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        RibbonBar ribbon;
        VNLSystemOptionBar bar(&ribbon);
        QAction first("First");
        QAction second("Second");
        bar.insertAction(&first, c.first, Qt::ToolButtonTextOnly, "");
        // For a two-part path this is the inner menu. The QPointer turns null if the second
        // insertion deletes that menu, so a replacement is caught before the menu is used.
        QPointer<QMenu> holder = findMenuByPath(c.first, &ribbon, false);
        ASSERT_FALSE(holder.isNull());
        bar.insertAction(&second, c.second, Qt::ToolButtonTextOnly, "");
        ASSERT_FALSE(holder.isNull()) << "the menu holding the first entry was replaced";
        EXPECT_TRUE(holder->actions().contains(&first));
        QMenu* target = findMenuByPath(c.second, &ribbon, false);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(target->actions().contains(&second));
        // Each top-level entry adds 1 if it has a menu and is titled exactly Options, otherwise 0.
        // A second menu made for the same title would bring the sum to 2.
        int optionMenus = 0;
        for (QAction* action : ribbon.actions())
            optionMenus += action->menu() && action->text() == "Options";
        EXPECT_EQ(optionMenus, 1);
        bar.clear();
        // Clearing empties the menus but leaves them in place, so the holder can still be asked
        // here and the second path is still found.
        EXPECT_FALSE(holder->actions().contains(&first));
        EXPECT_FALSE(findMenuByPath(c.second, &ribbon, false)->actions().contains(&second));
    }
}
