// The ribbon bar builder on a real kit ribbon: routing of the special page names, warnings, group
// settings, record removal, the direct kit operations and refresh.
#include "RibbonTestSupport.h"

#include "VNLGroup.h"
#include "VNLMenuPath.h"
#include "VNLPage.h"
#include "VNLPageManager.h"
#include "VNLRibbonBarBuilder.h"

#include "RibbonQuickAccessBar.h"
#include "RibbonSystemButton.h"

#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

using namespace RibbonTest;
using HarloRibbon::RibbonBar;

namespace {

// Runs a builder on a real ribbon bar and checks the outcome from the kit's side, through a dump
// of the bar, the system menu and the quick access bar. Ordinary page names lead to page and group
// records, while MenuFile, QuickAccessBar and Options are routed to the system button's menu, the
// quick access bar and a menu path. The fixture gives the system button its menu before it creates
// the builder. Members are destroyed in reverse order: the builder first, then the bar it works
// on, and last the owner of the actions.
struct BuilderFixture
{
    BuilderFixture()
    {
        QAction* system = bar.addSystemButton("File");
        // QAction::setMenu() does not take ownership, so the bar is made the menu's parent.
        system->setMenu(new QMenu(&bar));
        builder = std::make_unique<VNLRibbonBarBuilder>(&bar);
    }
    // Text and object name are the same, so a lookup by either finds the action. It belongs to the
    // fixture and must survive its removal from the ribbon.
    QAction* action(const QString& name)
    {
        auto* a = new QAction(name, &owner);
        a->setObjectName(name);
        return a;
    }
    QMenu* systemMenu() { return bar.getSystemButton()->defaultAction()->menu(); }

    QObject owner;
    RibbonBar bar;
    std::unique_ptr<VNLRibbonBarBuilder> builder;
};

} // namespace

TEST(VNLRibbonBarBuilder, SpecialPagesAreRoutedInAnyCaseWithOneWarningPerCall)
{
    BuilderFixture f;
    QAction* open = f.action("Open");
    QAction* save = f.action("Save");
    QAction* help = f.action("Help");
    {
        // The inner scope ends this counter before the one for removals starts, so the two counts
        // stay apart.
        WarningCounter warnings("lose efficacy");
        f.builder->addAction("menufile", "", open, "", 0, 0, "", false);
        EXPECT_EQ(warnings.count(), 1);
        f.builder->addAction("QUICKACCESSBAR", "", save, "", 0, 0, "", false);
        EXPECT_EQ(warnings.count(), 2);
        // Options makes use of the path argument and adds without a warning, so the count stays at
        // 2; on removal, with a group name given, all three names warn.
        f.builder->addAction("options", "", help, "More|Help", 0, 0, "", false);
        EXPECT_EQ(warnings.count(), 2);
    }
    EXPECT_TRUE(f.systemMenu()->actions().contains(open));
    EXPECT_TRUE(f.bar.getQuickAccessBar()->actions().contains(save));
    QMenu* more = findMenuByPath("More|Help", &f.bar, false);
    ASSERT_NE(more, nullptr);
    EXPECT_TRUE(more->actions().contains(help));
    // None of the special names has made a page on the bar.
    EXPECT_EQ(f.bar.getPageCount(), 0);

    WarningCounter warnings("The pageName and groupName lose efficacy!");
    f.builder->removeAction("MenuFile", "x", open, "");
    f.builder->removeAction("quickaccessbar", "x", save, "");
    f.builder->removeAction("OPTIONS", "x", help, "More|Help");
    EXPECT_EQ(warnings.count(), 3);
    EXPECT_FALSE(f.systemMenu()->actions().contains(open));
    EXPECT_FALSE(f.bar.getQuickAccessBar()->actions().contains(save));
    EXPECT_FALSE(more->actions().contains(help));
}

TEST(VNLRibbonBarBuilder, ExistingGroupKeepsItsSettings)
{
    BuilderFixture f;
    f.builder->addGroup("Home", "Draw", "", true, true);
    f.builder->addGroup("Home", "Draw", "", false, false);
    HarloRibbon::RibbonGroup* group = f.bar.getPage(0)->getGroup(0);
    EXPECT_TRUE(group->isControlsCentering());
    EXPECT_TRUE(group->isControlsGrouping());
    // insertGroup() leaves a missing page missing, whereas addGroup() created Home above.
    f.builder->insertGroup("Nowhere", "Draw", "", -1, true, true);
    EXPECT_FALSE(f.builder->hasPage("Nowhere"));
    EXPECT_TRUE(f.builder->hasGroup("Home", "Draw"));
    // Group titles must match in case, unlike the special page names.
    EXPECT_FALSE(f.builder->hasGroup("Home", "draw"));
}

TEST(VNLRibbonBarBuilder, LastActionRemovalDeletesOwnedGroupsOnly)
{
    BuilderFixture f;
    HarloRibbon::RibbonPage* kitPage = f.bar.addPage("Home");
    QPointer<HarloRibbon::RibbonGroup> adopted = kitPage->addGroup("Outside");
    QAction* line = f.action("Line");
    QAction* arc = f.action("Arc");
    // Home is already on the bar and gets adopted, Draw is new and therefore owned, and Outside is
    // adopted in the next call.
    f.builder->addAction("Home", "Draw", line, "", Qt::ToolButtonTextUnderIcon, 0, "", false);
    f.builder->addAction("Home", "Outside", arc, "", Qt::ToolButtonTextUnderIcon, 0, "", false);
    // Index 1, because Draw was placed behind the existing Outside.
    QPointer<HarloRibbon::RibbonGroup> owned = kitPage->getGroup(1);
    EXPECT_EQ(dump(&f.bar), "Home{Outside(Arc) Draw(Line)}");
    f.builder->removeAction("Home", "Draw", line, "");
    f.builder->removeAction("Home", "Outside", arc, "");
    EXPECT_FALSE(f.builder->hasGroup("Home", "Draw"));
    // False although the kit group is still there: hasGroup() goes by the records, and the adopted
    // group has lost its record.
    EXPECT_FALSE(f.builder->hasGroup("Home", "Outside"));
    EXPECT_TRUE(owned.isNull());
    EXPECT_FALSE(adopted.isNull());
    EXPECT_EQ(line->parent(), &f.owner);
}

TEST(VNLRibbonBarBuilder, DirectKitOperations)
{
    BuilderFixture f;
    f.builder->addPageAfter("Home", "");
    f.builder->addPageAfter("View", "");
    f.builder->addPageAfter("Edit", "Home");
    f.builder->addGroupAfter("View", "View", "", false, false);
    f.builder->addGroupAfter("Edit", "Clipboard", "", true, false);
    // An empty neighbour appends, so View followed Home until Edit was put directly after Home.
    EXPECT_EQ(dump(&f.bar), "Home{} Edit{Clipboard()} View{View()}");
    EXPECT_EQ(f.builder->pageIndex("View"), 2);
    // Case counts here, unlike in the page manager's lookups, and a title that is not found gives
    // -1.
    EXPECT_EQ(f.builder->pageIndex("view"), -1);
    EXPECT_TRUE(f.builder->hasRibbonGroup("View"));
    // Edit is a page title that no group carries, so the lookup goes by group titles.
    EXPECT_FALSE(f.builder->hasRibbonGroup("Edit"));
    f.builder->movePage("View", "Nothing");
    EXPECT_EQ(f.builder->pageIndex("View"), 2);
    // The page takes the place of the named one: View moves from 2 to 0, in front of Home, and not
    // behind it as with addPageAfter().
    f.builder->movePage("View", "Home");
    EXPECT_EQ(f.builder->pageIndex("View"), 0);
    EXPECT_EQ(f.builder->pageCount(), 3);
    EXPECT_EQ(f.builder->groupCount("Edit"), 1);
    EXPECT_EQ(f.builder->groupCount("Nothing"), 0);
    f.builder->insertAction("Edit", "Clipboard", f.action("Paste"), Qt::ToolButtonTextUnderIcon, 0, "");
    f.builder->insertAction("MenuFile", "", f.action("Close"), 0, 0, "");
    // The last argument names the action to insert before; "close" finds Close despite the case,
    // so Open comes first in the menu.
    f.builder->insertAction("MenuFile", "", f.action("Open"), 0, 0, "close");
    EXPECT_EQ(f.systemMenu()->actions().size(), 2);
    EXPECT_EQ(f.systemMenu()->actions().first()->text(), "Open");
    EXPECT_EQ(dump(&f.bar), "View{View()} Home{} Edit{Clipboard(Paste)}");
    EXPECT_TRUE(f.builder->setOptionFlag(true));
    EXPECT_TRUE(f.builder->optionFlag());
    EXPECT_FALSE(f.builder->spare1(nullptr, nullptr));
}

TEST(VNLRibbonBarBuilder, DeletingWrappedKitPagesAndGroupsGoesThroughTheRecords)
{
    BuilderFixture f;
    f.builder->addAction("Home", "Draw", f.action("Line"), "", 0, 0, "", false);
    f.builder->addAction("Home", "Edit", f.action("Copy"), "", 0, 0, "", false);
    f.builder->deleteGroup("Home", "Draw");
    EXPECT_FALSE(f.builder->hasGroup("Home", "Draw"));
    EXPECT_EQ(dump(&f.bar), "Home{Edit(Copy)}");
    // The page still has the group Edit with an action in it, so a page that is not empty can be
    // deleted as well.
    f.builder->deletePage("Home");
    EXPECT_FALSE(f.builder->hasPage("Home"));
    EXPECT_EQ(f.bar.getPageCount(), 0);
    // Nothing dangles: the builder goes on working on the same names.
    f.builder->addAction("Home", "Draw", f.action("Arc"), "", 0, 0, "", false);
    EXPECT_EQ(dump(&f.bar), "Home{Draw(Arc)}");
}

TEST(VNLRibbonBarBuilder, RefreshFollowsAutoRefresh)
{
    BuilderFixture f;
    f.bar.addPage("Outside");
    QAction* save = f.action("Save");
    f.builder->addAction("Home", "Draw", f.action("Line"), "", 0, 0, "", false);
    f.builder->addAction("Outside", "Draw", f.action("Arc"), "", 0, 0, "", false);
    f.builder->addAction("QuickAccessBar", "", save, "", 0, 0, "", false);
    f.builder->setAutoRefresh(false);
    EXPECT_FALSE(f.builder->isAutoRefresh());
    // With auto refresh off this call changes nothing, as the dump shows.
    f.builder->refresh();
    EXPECT_EQ(dump(&f.bar), "Outside{Draw(Arc)} Home{Draw(Line)}");
    f.builder->setAutoRefresh(true);
    f.builder->refresh();
    // Now the builder's work is taken back: the owned page Home goes, and the adopted Outside
    // stays but loses the group Draw that the builder had made on it.
    EXPECT_EQ(dump(&f.bar), "Outside{}");
    EXPECT_FALSE(f.bar.getQuickAccessBar()->actions().contains(save));
    // Null although the page is still on the bar, because the builder no longer has a record of
    // it.
    EXPECT_EQ(f.builder->getRibbonPage("Outside"), nullptr);
}

TEST(VNLRibbonBarBuilder, LookupsOfMissingThingsChangeNothing)
{
    BuilderFixture f;
    EXPECT_EQ(f.builder->addSeparator("Home", "Draw", "", false, false), nullptr);
    EXPECT_EQ(f.builder->getActionWidget("Home", "Draw", f.action("x")), nullptr);
    EXPECT_FALSE(f.builder->setGroupVisible("Home", "Draw", false));
    EXPECT_EQ(f.builder->getActionMenu("Home", "Draw", "Shapes"), nullptr);
    EXPECT_FALSE(f.builder->removeActionMenu("Home", "Draw", "Shapes"));
    EXPECT_FALSE(f.builder->removeGroup("Home", "Draw"));
    EXPECT_FALSE(f.builder->removePage("Home"));
    EXPECT_EQ(f.builder->addDropDownMenu("Home", "Draw", "", 0, 1, "", -1, nullptr, false), nullptr);
    // Checked after all the calls on Home, so it covers them together: not even the add calls
    // created the page as a side effect.
    EXPECT_EQ(f.bar.getPageCount(), 0);
    EXPECT_EQ(f.builder->getRibbonPage(""), nullptr);
}
