/*
 * Exercises the tab bar navigator, the tree navigator and the tool bar against a fake plugin and a
 * fake settings store. The fake plugin records each request it gets in "asked" as name and params
 * joined by a bar, and accepts, refuses or throws as the test sets it. Tests drive a widget either
 * as a user would, through its own tab bar or tree, or as the frame would, through the navigator.
 * They then compare the selection with what the plugin was asked. The settings tests fill the
 * store's integers directly and read "writes" to see whether saving touched it.
 */
#include "workspaces/tests/NavigatorFakes.h"

#include "workspaces/shared/VNLTabBar.h"
#include "workspaces/shared/VNLTabBarNavigator.h"
#include "workspaces/shared/VNLToolBar.h"
#include "workspaces/shared/VNLTreeNavigator.h"

#include "VNLAction.h"
#include "VNLActionContainer.h"

#include <QCoreApplication>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The first string of each pair becomes the item's name and the second its text2, which the
// navigators show as the caption.
QList<VNLFrameInfo> itemsOf(const QList<QPair<QString, QString>>& namesAndCaptions)
{
    QList<VNLFrameInfo> items;
    for (const auto& nc : namesAndCaptions) {
        VNLFrameInfo info;
        info.name = nc.first;
        info.text2 = nc.second;
        items.append(info);
    }
    return items;
}

// The order matters, as the tests refer to these items by index 0 to 2. "View" differs from
// "viewer" by more than case, so a search for "view" can match only the caption.
const QList<VNLFrameInfo> ThreeItems = itemsOf({{"viewer", "View"}, {"compare", "Compare"}, {"log", "Log"}});

// A tree navigator whose nodes name the items by their text.
class TextTreeNavigator : public VNLTreeNavigator
{
public:
    using VNLTreeNavigator::VNLTreeNavigator;

    // Children are added in item order, so child 1 of the group is "Compare".
    void initTreeWidget(QTreeWidget* tree) override
    {
        auto* group = new QTreeWidgetItem(tree, {"Group"});
        for (const VNLFrameInfo& item : items())
            new QTreeWidgetItem(group, {captionOf(item)});
    }
    // A node is reported by its shown text, so the plugin sees "Compare" and not "compare". The
    // fixed params let a test recognise a request that came through here.
    void getTreeNodeInfo(QTreeWidgetItem* item, QTreeWidgetItem*, QString& name, QString& params) override
    {
        name = item ? item->text(0) : QString();
        params = "p";
    }
};

} // namespace

// A refusal is undone in two steps: the tab bar stays in the changing state until a posted event
// puts the old tab back. That return must not ask the plugin again.
TEST(NavigatorTest, RefusedTabChoiceReturnsToThePreviousTabOnce)
{
    FakeChangePlugin plugin;
    VNLTabBarNavigator navigator(ThreeItems, &plugin, VNLAbstractNavigator::Top);
    navigator.resize(600, 30);
    navigator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&navigator));
    navigator.setCurrentIndex(0);
    plugin.accept = false;
    navigator.tabBar()->setCurrentIndex(2);
    EXPECT_EQ(plugin.asked, QStringList({"log|"}));
    EXPECT_TRUE(navigator.isChanging());
    // Delivers the pending return to the navigator; before this call the change is still open.
    QCoreApplication::sendPostedEvents(&navigator);
    EXPECT_EQ(navigator.tabBar()->currentIndex(), 0);
    EXPECT_FALSE(navigator.isChanging());
    EXPECT_EQ(plugin.asked.size(), 1);

    // An accepted change ends at once, with no posted event to wait for.
    plugin.accept = true;
    navigator.tabBar()->setCurrentIndex(1);
    EXPECT_EQ(plugin.asked.last(), "compare|");
    EXPECT_FALSE(navigator.isChanging());
}

// The throw must not escape from the tab bar's signal, and the changing flag must drop without
// events being processed, or later choices could be taken for part of this one.
TEST(NavigatorTest, PluginExceptionIsLoggedAndClearsTheFlag)
{
    FakeChangePlugin plugin;
    plugin.throws = true;
    VNLTabBarNavigator navigator(ThreeItems, &plugin, VNLAbstractNavigator::Top);
    navigator.tabBar()->setCurrentIndex(1);
    EXPECT_EQ(plugin.asked.size(), 1);
    EXPECT_FALSE(navigator.isChanging());
}

// Each case starts from index 0, so a failed search shows as an unchanged index. For "view" the
// index stays 0 either way, and only the returned flag proves the match.
TEST(NavigatorTest, SetCurrentMatchesNameOrCaptionIgnoringCase)
{
    FakeChangePlugin plugin;
    VNLTabBarNavigator navigator(ThreeItems, &plugin, VNLAbstractNavigator::Left);
    struct Case
    {
        QString name;
        bool found;
        int index;
    } cases[] = {
        {"COMPARE", true, 1}, {"log", true, 2}, {"view", true, 0}, {"", false, 0}, {"nothing", false, 0}};
    for (const Case& c : cases) {
        navigator.setCurrentIndex(0);
        EXPECT_EQ(navigator.setCurrent(c.name, QString()), c.found) << c.name.toStdString();
        EXPECT_EQ(navigator.currentIndex(), c.index) << c.name.toStdString();
        EXPECT_EQ(navigator.tabBar()->currentIndex(), c.index);
    }
    // Selecting from code moves the tab without asking the plugin.
    EXPECT_TRUE(plugin.asked.isEmpty());
}

// "log" moves from index 2 to 1 when "viewer" goes, and the selection follows the item, not the
// number. Since setCurrentIndex asks nothing, the single request comes from the refresh.
TEST(NavigatorTest, RefreshKeepsTheCurrentItemAndTellsTheFrame)
{
    FakeChangePlugin plugin;
    VNLTabBarNavigator navigator(ThreeItems, &plugin, VNLAbstractNavigator::Bottom);
    navigator.setCurrentIndex(2);
    navigator.refresh(QStringList({"compare", "log"}));
    EXPECT_EQ(navigator.tabBar()->count(), 2);
    EXPECT_EQ(navigator.tabBar()->tabText(1), "Log"); // known items keep their captions
    EXPECT_EQ(navigator.currentIndex(), 1);
    EXPECT_EQ(plugin.asked, QStringList({"log|"}));
}

TEST(NavigatorTest, RefreshOfAnEmptyNavigatorChangesNothing)
{
    FakeChangePlugin plugin;
    VNLTabBarNavigator navigator({}, &plugin, VNLAbstractNavigator::Top);
    navigator.refresh(QStringList({"viewer"}));
    EXPECT_TRUE(navigator.items().isEmpty());
    EXPECT_EQ(navigator.tabBar()->count(), 0);
    EXPECT_TRUE(plugin.asked.isEmpty());
}

// Tabs under the minimum are each counted at the length of the longest such tab: 40 and 50 give 2
// * 50, and eight of 80 give 640, in all 740. A lone short tab of 59 counts as itself, so 100 + 59
// = 159.
TEST(NavigatorTest, TabExtentCountsShortTabsWithTheLongestShortOne)
{
    QList<int> hints{40, 50};
    for (int i = 0; i < 8; ++i)
        hints.append(80);
    EXPECT_EQ(VNLTabBarNavigator::tabExtent(hints, VNLAbstractNavigator::MinimumTabLength), 740);
    EXPECT_EQ(VNLTabBarNavigator::tabExtent({}, 60), 0);
    EXPECT_EQ(VNLTabBarNavigator::tabExtent({100, 59}, 60), 159);
}

TEST(NavigatorTest, TabShapesAndSizesFollowThePosition)
{
    FakeChangePlugin plugin;
    struct Case
    {
        VNLAbstractNavigator::NaviPosition position;
        QTabBar::Shape shape;
        bool vertical;
    } cases[] = {{VNLAbstractNavigator::Top, QTabBar::RoundedNorth, false},
                 {VNLAbstractNavigator::Bottom, QTabBar::RoundedSouth, false},
                 {VNLAbstractNavigator::Left, QTabBar::RoundedWest, true},
                 {VNLAbstractNavigator::Right, QTabBar::RoundedEast, true}};
    for (const Case& c : cases) {
        VNLTabBarNavigator navigator(itemsOf({{"a", "A"}}), &plugin, c.position);
        EXPECT_EQ(navigator.tabBar()->shape(), c.shape);
        if (c.vertical)
            EXPECT_EQ(navigator.maximumWidth(), VNLAbstractNavigator::DefaultNavigatorSize);
        else
            EXPECT_EQ(navigator.maximumHeight(), VNLAbstractNavigator::DefaultNavigatorSize);
        // On a vertical bar the tab's thickness is its width, on a horizontal one its height.
        const QSize tab = navigator.tabBar()->tabRect(0).size();
        EXPECT_GE(c.vertical ? tab.width() : tab.height(), VNLTabBar::MinimumThickness);
    }
}

TEST(NavigatorTest, TreeNavigatorKeepsASavedWidthThatIsNotTheDefault)
{
    FakeChangePlugin plugin;
    FakeDesktop desktop;
    desktop.integers["workspace|VIEW/TreeNavWidth"] = 250;
    TextTreeNavigator navigator(ThreeItems, &plugin, VNLAbstractNavigator::Left);
    navigator.setSettingsStore(&desktop, "workspace|VIEW");
    navigator.loadState();
    EXPECT_EQ(navigator.treeWidth(), 250);
    EXPECT_EQ(navigator.sizeHint(), QSize(250, 400));
    // Until the window is shown, treeWidth gives the loaded value; afterwards it gives the real
    // width, here 200.
    navigator.resize(200, 300);
    navigator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&navigator));
    EXPECT_EQ(navigator.treeWidth(), 200);
    // A width of 200 is not written, so the stored 250 survives; 260 below is.
    navigator.saveState();
    EXPECT_EQ(desktop.integers["workspace|VIEW/TreeNavWidth"], 250);
    EXPECT_EQ(desktop.writes, 0);
    navigator.resize(260, 300);
    QCoreApplication::processEvents();
    navigator.saveState();
    EXPECT_EQ(desktop.integers["workspace|VIEW/TreeNavWidth"], 260);
}

TEST(NavigatorTest, NavigatorSizeIsSavedOnlyWhenNotTheDefault)
{
    FakeChangePlugin plugin;
    FakeDesktop desktop;
    VNLTabBarNavigator navigator(ThreeItems, &plugin, VNLAbstractNavigator::Top);
    navigator.setSettingsStore(&desktop, "frame");
    navigator.loadState();
    EXPECT_EQ(navigator.navigatorSize(), 30);
    navigator.saveState();
    EXPECT_EQ(desktop.writes, 0);
    // Set directly in the store, so the one write counted below comes from saveState.
    desktop.integers["frame/NavigatorSize"] = 44;
    navigator.loadState();
    navigator.saveState();
    EXPECT_EQ(navigator.navigatorSize(), 44);
    EXPECT_EQ(desktop.writes, 1);
}

TEST(NavigatorTest, TreeNavigatorReportsTreeChoicesAndSelectsByCaption)
{
    FakeChangePlugin plugin;
    TextTreeNavigator navigator(ThreeItems, &plugin, VNLAbstractNavigator::Left);
    navigator.connectTree();
    QTreeWidget* tree = navigator.tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    EXPECT_EQ(plugin.asked, QStringList({"Compare|p"}));

    plugin.asked.clear();
    navigator.setCurrentIndex(2);
    EXPECT_EQ(tree->currentItem()->text(0), "Log");
    EXPECT_TRUE(plugin.asked.isEmpty()); // the frame's own choice is not reported back to it

    // With an item map, the item under the key text wins.
    navigator.setItemMap({{"key", tree->topLevelItem(0)}});
    navigator.setKeyText("key");
    navigator.setCurrentIndex(0);
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));

    // One group afterwards shows that the tree is emptied before it is filled again.
    navigator.rebuild();
    EXPECT_EQ(tree->topLevelItemCount(), 1);
}

TEST(NavigatorTest, ToolBarPlacesOnlyActionsTheContainerHolds)
{
    VNLActionContainer container;
    container.addAction(new VNLAction("open", "Open", QString()));
    container.addAction(new VNLAction("save", "Save", QString()));
    container.addAction(new VNLAction("export", "Export", QString()));
    QWidget parent;
    VNLToolBar bar(&container, &parent);
    QToolBar* toolBar = bar.toolBar();

    bar.addAction("", "", "unknown", "", Qt::ToolButtonTextOnly, QToolButton::InstantPopup, "", false);
    EXPECT_TRUE(toolBar->actions().isEmpty());
    // The index counts the container's actions: "save" is second there while the tool bar is still
    // empty.
    EXPECT_EQ(bar.indexOfAction("", "save"), 1);
    EXPECT_EQ(bar.indexOfAction("", "unknown"), -1);

    bar.addAction("", "", "save", "", Qt::ToolButtonTextOnly, QToolButton::InstantPopup, "", false);
    // "SAVE" names the action to insert before and matches "save" regardless of case, so "Open"
    // comes first although it was added later.
    bar.addAction("", "", "open", "", Qt::ToolButtonTextBesideIcon, QToolButton::MenuButtonPopup, "SAVE",
                  false);
    ASSERT_EQ(toolBar->actions().size(), 2);
    EXPECT_EQ(toolBar->actions()[0]->text(), "Open");
    auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(toolBar->actions()[0]));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);

    // The path creates nested menus: "File" becomes the third tool bar entry, and "More" inside it
    // takes the action.
    bar.addAction("", "", "export", "File|More", 0, 0, "", false);
    bar.addSeparator("", "", "File", false, false);
    QMenu* file = toolBar->actions().size() > 2 ? toolBar->actions()[2]->menu() : nullptr;
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->actions().size(), 2); // "More" and the separator
    // A path that leads to no menu removes nothing from the bar. Only "save" goes, which takes the
    // three entries to two.
    bar.removeAction("", "", "export", "Missing");
    bar.removeAction("", "", "save", "");
    EXPECT_EQ(toolBar->actions().size(), 2);
    bar.clear();
    EXPECT_TRUE(toolBar->actions().isEmpty());
}
