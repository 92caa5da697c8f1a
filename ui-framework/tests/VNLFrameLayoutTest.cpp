// Frame layouts on real widgets: navigator side and splitter, the widget tool bar on top, the shown item
// kept, appending in the default layout; the frame context menu and the framework status bar.
#include "FrameTestSupport.h"
#include "TestToolBar.h"

#include "VNLAction.h"
#include "VNLActionContainer.h"
#include "VNLDefaultFrameLayout.h"
#include "VNLMenuBar.h"
#include "VNLMenuPath.h"
#include "VNLNetScapeSplitter.h"
#include "VNLNormalFrameLayout.h"
#include "VNLRibbonStatusBar.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QStackedLayout>
#include <QToolBar>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using FrameTest::TestNavigator;

namespace {

// A plain frame widget with a tool bar of its own.
class ToolBarFrame : public VNLFrame
{
public:
    // Hands out whatever pointer the test assigned, null until then. The frame does not own the
    // tool bar; the tests keep it on their own stack.
    IVNLToolBar* getToolBar() override { return toolBar; }
    IVNLToolBar* toolBar = nullptr;
};

// One row of the table. The type and the splitter flag go into the layout, while the other two
// fields say what must come out.
struct SideCase
{
    unsigned type;
    bool splitter;
    // True expects the navigator at index 0, so above or left of the content, and false expects it
    // at index 1.
    bool navigatorFirst;
    Qt::Orientation orientation;
};

// GoogleTest finds this function through the argument's namespace and prints a failing row with it
// instead of dumping the raw bytes of the struct.
void PrintTo(const SideCase& c, std::ostream* os)
{
    *os << "type " << c.type << (c.splitter ? " with splitter" : " in a box");
}

// Test names must be unique and made of letters and digits. Type and splitter flag together differ
// in all eight rows, so type 3 with a splitter becomes "Type3Splitter".
std::string sideName(const ::testing::TestParamInfo<SideCase>& info)
{
    return "Type" + std::to_string(info.param.type) + (info.param.splitter ? "Splitter" : "Box");
}

} // namespace

class NormalLayoutSides : public ::testing::TestWithParam<SideCase>
{
};

// Checks the structure first, meaning direction, order and stretch, and then real sizes, because a
// correct stretch value only matters if the shown item really gets more room than the navigator.
TEST_P(NormalLayoutSides, OrderStretchAndHandle)
{
    const SideCase c = GetParam();
    VNLFrame frame;
    // Not deleted here: once placed in the box or the splitter, the navigator has a parent below
    // the frame and goes with it.
    auto* navigator = new TestNavigator();
    VNLNormalFrameLayout layout(&frame, navigator, c.type, c.splitter);
    layout.initLayout();
    auto* box = qobject_cast<QBoxLayout*>(frame.layout());
    ASSERT_NE(box, nullptr);
    const bool horizontal = c.orientation == Qt::Horizontal;
    EXPECT_EQ(box->direction(), horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // There are only two places, so one index gives the other. With the navigator first, the
    // content is at 1 and the navigator at 1 - 1 = 0.
    const int contentIndex = c.navigatorFirst ? 1 : 0;
    const int navigatorIndex = 1 - contentIndex;
    // With a splitter the box holds just that one widget, and the two sides sit inside it. Without
    // one the two sides are direct items of the box.
    if (c.splitter) {
        VNLNetScapeSplitter* splitter = layout.splitter();
        ASSERT_NE(splitter, nullptr);
        ASSERT_EQ(box->count(), 1);
        EXPECT_EQ(box->itemAt(0)->widget(), splitter);
        EXPECT_EQ(splitter->orientation(), c.orientation);
        EXPECT_EQ(splitter->handleWidth(), 8);
        ASSERT_EQ(splitter->count(), 2);
        EXPECT_EQ(splitter->widget(navigatorIndex), navigator);
        QWidget* content = splitter->widget(contentIndex);
        // The content widget is recognised by its layout, which must be the stack that shows the
        // items.
        EXPECT_EQ(content->layout(), layout.stack());
        const QSizePolicy policy = content->sizePolicy();
        // QSplitter keeps a child's stretch in the child's size policy, so the value is read along
        // the axis of the splitter.
        EXPECT_EQ(horizontal ? policy.horizontalStretch() : policy.verticalStretch(), 1);
    } else {
        EXPECT_EQ(layout.splitter(), nullptr);
        ASSERT_EQ(box->count(), 2);
        EXPECT_EQ(box->itemAt(navigatorIndex)->widget(), navigator);
        EXPECT_EQ(box->itemAt(contentIndex)->widget()->layout(), layout.stack());
        // A box layout keeps the stretch per index itself. With 1 against 0 the extra room goes to
        // the content.
        EXPECT_EQ(box->stretch(contentIndex), 1);
        EXPECT_EQ(box->stretch(navigatorIndex), 0);
    }
    // The content takes the extra room.
    frame.resize(600, 500);
    frame.show();
    QWidget* item = new QWidget();
    layout.setWidgets({item});
    // The item is added after the frame was shown, so layout requests are still pending. They are
    // delivered, the layout is activated, and a second round delivers what the activation posted;
    // measuring earlier could read old sizes.
    QCoreApplication::sendPostedEvents();
    frame.layout()->activate();
    QCoreApplication::sendPostedEvents();
    if (horizontal)
        EXPECT_GT(item->width(), navigator->width());
    else
        EXPECT_GT(item->height(), navigator->height());
}

// Type 1 puts the navigator above the content, 2 below, 3 to the left and 4 to the right; each
// type runs once in a box and once with a splitter.
INSTANTIATE_TEST_SUITE_P(
    Table, NormalLayoutSides,
    ::testing::Values(SideCase{1, false, true, Qt::Vertical}, SideCase{2, false, false, Qt::Vertical},
                      SideCase{3, false, true, Qt::Horizontal}, SideCase{4, false, false, Qt::Horizontal},
                      SideCase{1, true, true, Qt::Vertical}, SideCase{2, true, false, Qt::Vertical},
                      SideCase{3, true, true, Qt::Horizontal}, SideCase{4, true, false, Qt::Horizontal}),
    sideName);

// Type 7 is none of the four sides. With a navigator given, the frame gets no layout at all, and
// asking for a splitter makes none.
TEST(VNLNormalFrameLayout, OtherTypeWithNavigatorLaysOutNothing)
{
    VNLFrame frame;
    // Declared after the frame and so destroyed before it, which keeps the frame from ever
    // deleting this stack object.
    TestNavigator navigator;
    VNLNormalFrameLayout layout(&frame, &navigator, 7, true);
    layout.initLayout();
    EXPECT_EQ(frame.layout(), nullptr);
    EXPECT_EQ(layout.splitter(), nullptr);
}

// Without a navigator there is nothing to divide, so type 3 and the splitter flag have no effect
// and only the stack is laid out.
TEST(VNLNormalFrameLayout, NoNavigatorGivesTheStackUnderTheToolBar)
{
    ToolBarFrame frame;
    TestToolBar toolBar;
    frame.toolBar = &toolBar;
    VNLNormalFrameLayout layout(&frame, nullptr, 3, true);
    layout.initLayout();
    ASSERT_NE(frame.layout(), nullptr);
    // The menu bar of a QLayout is placed above the layout's items without being one of them,
    // which is how the tool bar gets on top.
    EXPECT_EQ(frame.layout()->menuBar(), toolBar.toolBarWidget());
    EXPECT_EQ(layout.splitter(), nullptr);
    QWidget* item = new QWidget();
    layout.setWidgets({item});
    frame.resize(400, 300);
    frame.show();
    frame.layout()->activate();
    EXPECT_EQ(item->parentWidget(), layout.content());
    EXPECT_TRUE(item->isVisible());
    const QRect bar = toolBar.toolBarWidget()->geometry();
    // QRect::bottom() is top + height - 1. A bar at 0 with height 30 ends at 29, and an item
    // starting at 30 passes.
    EXPECT_GE(item->mapTo(&frame, QPoint(0, 0)).y(), bar.bottom());
}

TEST(VNLNormalFrameLayout, ShownWidgetAgainKeepsTheStack)
{
    VNLFrame frame;
    TestNavigator navigator;
    VNLNormalFrameLayout layout(&frame, &navigator, 1, false);
    layout.initLayout();
    // QPointer turns null when the widget is deleted, which the last check of this test relies on.
    QPointer<QWidget> first = new QWidget();
    layout.setWidgets({first});
    // Taking the widget out and adding it again would make a new layout item, so the same pointer
    // afterwards shows that the stack was left alone.
    QLayoutItem* shown = layout.stack()->itemAt(0);
    layout.setWidgets({first});
    EXPECT_EQ(layout.stack()->itemAt(0), shown);
    EXPECT_EQ(layout.stack()->count(), 1);

    // An empty list changes nothing; another widget replaces the first, which is not deleted.
    layout.setWidgets({});
    EXPECT_EQ(layout.stack()->count(), 1);
    QWidget* second = new QWidget();
    // Only the first widget of the list is shown: two are passed, yet the stack holds one.
    layout.setWidgets({second, first});
    ASSERT_EQ(layout.stack()->count(), 1);
    EXPECT_EQ(layout.stack()->widget(0), second);
    EXPECT_FALSE(first.isNull());
}

// Goes from type 3, navigator left, to type 2, navigator below, while an item is shown. The guards
// show that neither widget is deleted with the old arrangement.
TEST(VNLNormalFrameLayout, SetLayoutTypeRebuildsAndKeepsNavigatorAndItem)
{
    VNLFrame frame;
    TestNavigator* navigator = new TestNavigator();
    navigator->setParent(&frame);
    QPointer<TestNavigator> guard(navigator);
    VNLNormalFrameLayout layout(&frame, navigator, 3, true);
    layout.initLayout();
    QPointer<QWidget> item = new QWidget();
    layout.setWidgets({item});
    layout.setLayoutType(2);
    ASSERT_FALSE(guard.isNull());
    ASSERT_FALSE(item.isNull());
    EXPECT_EQ(layout.layoutType(), 2u);
    ASSERT_NE(layout.splitter(), nullptr);
    EXPECT_EQ(layout.splitter()->orientation(), Qt::Vertical);
    // Index 1 is the lower place in the vertical splitter, where type 2 puts the navigator.
    EXPECT_EQ(layout.splitter()->widget(1), navigator);
    EXPECT_EQ(layout.stack()->widget(0), item);
    // The same type again changes nothing.
    VNLNetScapeSplitter* splitter = layout.splitter();
    layout.setLayoutType(2);
    EXPECT_EQ(layout.splitter(), splitter);
    layout.prepareSwitch();
}

// Unlike the normal layout, which replaces the shown widget, this one adds to what is there: {a,
// b} and then {c} give three items in call order.
TEST(VNLDefaultFrameLayout, AppendsWidgetsOfEveryCall)
{
    ToolBarFrame frame;
    TestToolBar toolBar;
    frame.toolBar = &toolBar;
    VNLDefaultFrameLayout layout(&frame, nullptr);
    layout.initLayout();
    ASSERT_EQ(frame.layout(), layout.layout());
    EXPECT_EQ(frame.layout()->menuBar(), toolBar.toolBarWidget());
    EXPECT_EQ(frame.layout()->spacing(), 1);
    auto* a = new QWidget();
    auto* b = new QWidget();
    auto* c = new QWidget();
    layout.setWidgets({a, b});
    layout.setWidgets({c});
    QLayout* box = frame.layout();
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemAt(0)->widget(), a);
    EXPECT_EQ(box->itemAt(1)->widget(), b);
    EXPECT_EQ(box->itemAt(2)->widget(), c);
}

// A frame that laid itself out keeps its layout, and the tool bar goes on top of that one.
TEST(VNLDefaultFrameLayout, FrameWithItsOwnLayoutCarriesTheToolBar)
{
    ToolBarFrame frame;
    // Constructing the layout with the frame as parent installs it at once. This has to happen
    // before initLayout(), which then finds a layout already in place.
    auto* own = new QVBoxLayout(&frame);
    auto* content = new QWidget();
    own->addWidget(content);
    TestToolBar toolBar;
    frame.toolBar = &toolBar;
    VNLDefaultFrameLayout layout(&frame, nullptr);
    layout.initLayout();
    ASSERT_EQ(frame.layout(), own);
    EXPECT_EQ(own->menuBar(), toolBar.toolBarWidget());
    frame.resize(400, 300);
    frame.show();
    own->activate();
    EXPECT_GT(content->geometry().top(), toolBar.toolBarWidget()->geometry().bottom());
}

// The path names nested menus separated by "|", so "View|Scale" is the menu Scale inside View, and
// both are made when the action is added.
TEST(VNLMenuBar, TwoLevelPathMadeAndKeptAfterRemoval)
{
    QWidget frame;
    VNLActionContainer container;
    container.addAction(new VNLAction("Zoom", "Zoom", ""));
    VNLMenuBar bar(&container, &frame);
    QAction* zoom = container.qAction(0);

    bar.addAction("View|Scale", "Zoom");
    // With false as the last argument the search creates nothing, as the null result for "Other"
    // further down shows.
    QMenu* inner = findMenuByPath("View|Scale", bar.menu(), false);
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->actions().contains(zoom));
    // The action is also added to the frame widget. It stays there after leaving the menu, so
    // taking it out of a menu does not take it from the frame.
    EXPECT_TRUE(frame.actions().contains(zoom));

    bar.removeAction("View|Scale", "Zoom");
    // The emptied menu is kept, and the same path still leads to the same object.
    EXPECT_EQ(findMenuByPath("View|Scale", bar.menu(), false), inner);
    EXPECT_FALSE(inner->actions().contains(zoom));
    EXPECT_TRUE(frame.actions().contains(zoom));

    // A name the container lacks changes nothing; no path puts the action into the menu itself.
    const int before = bar.menu()->actions().size();
    // The path is new but the action is unknown, so no empty menu "Other" may be left behind.
    bar.addAction("Other", "Missing");
    EXPECT_EQ(bar.menu()->actions().size(), before);
    EXPECT_EQ(findMenuByPath("Other", bar.menu(), false), nullptr);
    bar.addAction("", "Zoom");
    EXPECT_TRUE(bar.menu()->actions().contains(zoom));
    EXPECT_NE(bar.addSeparator("View"), nullptr);
}

TEST(VNLRibbonStatusBar, ClearActionsAndItems)
{
    VNLRibbonStatusBar bar;
    bar.addAction("One");
    bar.addSeparator();
    bar.addAction("Two");
    // A separator is an action too, so two commands and one separator make three.
    ASSERT_EQ(bar.actions().size(), 3);
    bar.setItems({"User", "Legend"});
    // The items are kept apart from the actions: setting two of them leaves the count at three.
    EXPECT_EQ(bar.actions().size(), 3);
    bar.clearActions();
    EXPECT_TRUE(bar.actions().isEmpty());
    IVNLStatusBar* ip = &bar;
    auto* label = new QWidget();
    ip->addWidget(label, 1);
    EXPECT_TRUE(bar.isAncestorOf(label));
    ip->removeWidget(label);
    // After removal the label is deleted by the test itself.
    delete label;
}
