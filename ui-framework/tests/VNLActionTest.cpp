// The framework's action: texts before and after a QAction is attached, triggers, and a QAction that
// disappears from under it.
#include "VNLAction.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

// The hint falls back to the caption and the caption to the name, so an action built with just
// "Open" answers "Open" for both.
TEST(VNLAction, CaptionAndHintFallBack)
{
    VNLAction named("Open", "", "");
    EXPECT_EQ(named.getCaption(), "Open");
    EXPECT_EQ(named.getHint(), "Open");
    // The hint was never set, so it moves on with the caption; once set, it stands by itself.
    named.setCaption("Open file");
    EXPECT_EQ(named.getHint(), "Open file");
    named.setHint("Opens a drawing");
    EXPECT_EQ(named.getHint(), "Opens a drawing");
    EXPECT_TRUE(named.isVisible());
    EXPECT_TRUE(named.isEnabled());
    EXPECT_TRUE(named.getIcon(IVNLAction::SmallIcon).isNull());
}

// The checked state and the data need a QAction and are lost without one, while the shortcut text
// is kept by the action itself.
TEST(VNLAction, WithoutQActionSettersOnlyStore)
{
    VNLAction action("a", "A", "icon.png");
    EXPECT_EQ(action.qAction(), nullptr);
    EXPECT_FALSE(action.isChecked());
    action.setChecked(true);
    action.setData(5);
    action.setShortcut("Ctrl+O");
    EXPECT_FALSE(action.isChecked());
    EXPECT_FALSE(action.data().isValid());
    EXPECT_EQ(action.getShortCut(), "Ctrl+O");
    EXPECT_EQ(action.getMenu(nullptr, true), nullptr);
}

TEST(VNLAction, AttachedQActionFollowsTheSetters)
{
    VNLAction action("a", "A", "");
    auto* q = new QAction;
    action.attachQAction(q);
    // The action becomes the parent, so it owns q and the test must not delete it.
    EXPECT_EQ(q->parent(), &action);
    action.setCaption("Caption");
    action.setHint("Hint");
    action.setShortcut("Ctrl+Shift+O");
    // Without this the QAction could not be checked, and isChecked() below would stay false.
    action.setCheckable(true);
    action.setChecked(true);
    EXPECT_EQ(q->text(), "Caption");
    EXPECT_EQ(q->iconText(), "Caption");
    EXPECT_EQ(q->toolTip(), "Hint");
    EXPECT_EQ(q->shortcut(), QKeySequence("Ctrl+Shift+O"));
    EXPECT_EQ(q->shortcutContext(), Qt::ApplicationShortcut);
    EXPECT_TRUE(action.isChecked());
    QWidget parent;
    QMenu* menu = action.getMenu(&parent, true);
    ASSERT_NE(menu, nullptr);
    // Asking with false still returns a menu that exists; the flag matters just for making one.
    EXPECT_EQ(action.getMenu(&parent, false), menu);
}

TEST(VNLAction, QActionDeletedFromOutsideLeavesActionUsable)
{
    VNLAction action("a", "A", "");
    action.attachQAction(new QAction);
    // The action has to notice this deletion by itself, or the calls below would reach a freed
    // QAction.
    delete action.qAction();
    EXPECT_EQ(action.qAction(), nullptr);
    action.setCaption("still fine");
    EXPECT_FALSE(action.isChecked());
    EXPECT_EQ(action.getCaption(), "still fine");
}

TEST(VNLAction, TriggersReachTheBoolSignalWithFalse)
{
    VNLAction action("a", "A", "");
    QSignalSpy spy(&action, qOverload<bool>(&VNLAction::triggered));
    // The signal without an argument must be passed on to the bool one. With the emission from
    // execute() that makes two, both carrying false.
    emit action.triggered();
    EXPECT_TRUE(action.execute());
    ASSERT_EQ(spy.count(), 2);
    EXPECT_FALSE(spy.at(0).at(0).toBool());
    EXPECT_FALSE(spy.at(1).at(0).toBool());
    EXPECT_NE(action.qt_metacast("IVNLAction"), nullptr);
    EXPECT_NE(action.qt_metacast("VNLAction"), nullptr);
}

TEST(VNLAction, IconSetBeforeAttachReachesTheQAction)
{
    VNLAction action("a", "A", "");
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::red);
    // No QAction exists yet, so the icon has to be kept and handed over by attachQAction.
    action.setIcon(QIcon(pixmap));
    EXPECT_FALSE(action.getIcon(IVNLAction::SmallIcon).isNull());
    auto* qAction = new QAction("A");
    action.attachQAction(qAction);
    EXPECT_FALSE(qAction->icon().isNull());
}

TEST(VNLAction, ShortcutIsApplicationWideAndMenuIsMadeOnRequest)
{
    VNLAction action("a", "A", "");
    QWidget parent;
    EXPECT_EQ(action.getMenu(&parent, true), nullptr); // no QAction yet
    auto* qAction = new QAction("A");
    action.attachQAction(qAction);
    action.setShortcut("Ctrl+K");
    EXPECT_EQ(qAction->shortcut(), QKeySequence("Ctrl+K"));
    EXPECT_EQ(qAction->shortcutContext(), Qt::ApplicationShortcut);
    // Both conditions are needed for a new menu: the flag (missing here) and a parent widget
    // (missing in the next line).
    EXPECT_EQ(action.getMenu(&parent, false), nullptr);
    EXPECT_EQ(action.getMenu(nullptr, true), nullptr);
    QMenu* menu = action.getMenu(&parent, true);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(action.getMenu(&parent, true), menu);
    // The menu must relay its context menu request to the parent widget, where the listener is.
    QSignalSpy spy(&parent, &QWidget::customContextMenuRequested);
    emit menu->customContextMenuRequested(QPoint(1, 2));
    EXPECT_EQ(spy.count(), 1);
}
