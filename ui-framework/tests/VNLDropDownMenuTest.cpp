// Drop-down menus: the current entry and its history, the main action mirroring it, the clear flags and
// the enabled state; separators and refused objects.
#include "RibbonTestSupport.h"

#include "VNLDropDownMenu.h"
#include "VNLDropDownMenuSeparatorAction.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

using namespace RibbonTest;

namespace {

// A menu with three entries owned by the container. Members are destroyed in reverse order, so the
// main action goes first, then the menu, its host widget and last the container with the entries.
struct MenuFixture
{
    MenuFixture() : container(makeContainer({"Line", "Arc", "Circle"})), menu(&host)
    {
        // Set before the entries are added; the first of them, "Line", becomes the current one
        // that the main action shows.
        menu.setMainAction(&main);
        for (const char* name : {"Line", "Arc", "Circle"})
            EXPECT_TRUE(menu.addAction(static_cast<IVNLAction*>(action(name))));
    }
    // The cast inside vnlAction holds because makeContainer creates nothing but SwitchableAction
    // objects.
    SwitchableAction* action(const QString& name) { return vnlAction(container.get(), name); }
    QAction* qAction(const QString& name) { return action(name)->qAction(); }

    std::unique_ptr<VNLActionContainer> container;
    QWidget host;
    VNLDropDownMenu menu;
    QAction main;
};

} // namespace

// Option one is off unless set, so triggering "Arc" and "Circle" leaves "Line" current and does
// not run it. The main action then passes its trigger on to "Line".
TEST(VNLDropDownMenu, OptionOneOffKeepsFirstEntryWhichTheMainActionTriggers)
{
    MenuFixture f;
    QSignalSpy line(f.action("Line"), qOverload<bool>(&VNLAction::triggered));
    f.qAction("Arc")->trigger();
    f.qAction("Circle")->trigger();
    EXPECT_EQ(f.menu.currentAction(), f.qAction("Line"));
    EXPECT_EQ(f.main.text(), "Line");
    EXPECT_EQ(line.count(), 0);
    f.main.trigger();
    EXPECT_EQ(line.count(), 1);
}

TEST(VNLDropDownMenu, ChoosingSwitchesAndRemovalFallsBackToFirst)
{
    MenuFixture f;
    f.menu.setOption1(true);
    f.qAction("Circle")->trigger();
    EXPECT_EQ(f.menu.currentAction(), f.qAction("Circle"));
    EXPECT_EQ(f.main.text(), "Circle");
    EXPECT_TRUE(f.menu.removeAction(static_cast<IVNLAction*>(f.action("Circle"))));
    EXPECT_EQ(f.menu.currentAction(), f.qAction("Line"));
    EXPECT_FALSE(f.menu.history().contains(f.qAction("Circle")));
    // The container still owns "Circle", so the pointer is valid, but the menu no longer has the
    // entry and refuses.
    EXPECT_FALSE(f.menu.removeAction(static_cast<IVNLAction*>(f.action("Circle"))));
}

TEST(VNLDropDownMenu, UpdateFallsBackToTheMostRecentEnabledEntry)
{
    MenuFixture f;
    f.menu.setOption1(true);
    f.qAction("Arc")->trigger();
    f.qAction("Circle")->trigger();
    f.action("Circle")->setEnabledFlag(false);
    // The flag alone changes nothing in the menu; this call reads it. "Circle" is off, so the
    // choice goes back to "Arc", used just before it, and not to the first entry "Line".
    f.menu.updateMainAction();
    EXPECT_EQ(f.menu.currentAction(), f.qAction("Arc"));
    EXPECT_TRUE(f.main.isEnabled());

    for (const char* name : {"Line", "Arc"})
        f.action(name)->setEnabledFlag(false);
    f.menu.updateMainAction();
    // "Circle" is still off from above, so no enabled entry is left to fall back to.
    EXPECT_FALSE(f.main.isEnabled());
}

TEST(VNLDropDownMenu, ClearFlagsDecideWhatAnEmptyMenuLeaves)
{
    for (bool clear : {true, false}) {
        MenuFixture f;
        f.menu.setClearTextWhenEmpty(clear);
        f.menu.setClearIconWhenEmpty(clear);
        // Set after the entries, which would otherwise have replaced them. Removals on the way may
        // change text and icon again, so the checks ask just whether something is left.
        f.main.setText("Shapes");
        f.main.setIcon(QIcon(QPixmap(8, 8)));
        for (const char* name : {"Line", "Arc", "Circle"})
            f.menu.removeAction(static_cast<IVNLAction*>(f.action(name)));
        EXPECT_EQ(f.menu.currentAction(), nullptr);
        EXPECT_EQ(f.main.text().isEmpty(), clear) << clear;
        EXPECT_EQ(f.main.icon().isNull(), clear) << clear;
    }
}

TEST(VNLDropDownMenu, DestroyedEntryIsForgotten)
{
    MenuFixture f;
    f.menu.setOption1(true);
    f.qAction("Arc")->trigger();
    // Fetched before the removal, because afterwards the container no longer finds "Arc" by name.
    QAction* arc = f.qAction("Arc");
    EXPECT_TRUE(f.container->removeAction("Arc"));
    // The framework action is gone at once, its QAction a little later: the menu forgets it at once.
    f.menu.updateMainAction();
    EXPECT_EQ(f.menu.actions().size(), 2);
    // No event loop runs in the test, so deferred deletions have to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f.menu.history().contains(arc));
    EXPECT_EQ(f.menu.currentAction(), f.qAction("Line"));
    EXPECT_EQ(f.menu.actions().size(), 2);
}

TEST(VNLDropDownMenu, SeparatorsAndRefusedObjects)
{
    MenuFixture f;
    // Position 1 puts the separator between "Line" and "Arc".
    VNLDropDownMenuSeparatorAction* separator = f.menu.addSeparator(1);
    ASSERT_NE(separator, nullptr);
    EXPECT_EQ(f.menu.actions().at(1), separator->separator());
    EXPECT_TRUE(f.menu.removeSeparator(separator));
    EXPECT_EQ(f.menu.actions().size(), 3);
    // This separator was not made by the menu, which must refuse it both as an entry and for
    // removal.
    VNLDropDownMenuSeparatorAction foreign(new QAction(nullptr));
    EXPECT_FALSE(f.menu.addAction(static_cast<IVNLAction*>(&foreign)));
    EXPECT_FALSE(f.menu.removeSeparator(&foreign));

    // With neither a host widget nor a main action there is nothing to hold a text, so setting one
    // reports false.
    VNLDropDownMenu bare(nullptr);
    EXPECT_FALSE(bare.setText("x"));
    EXPECT_TRUE(bare.getText().isEmpty());
}
