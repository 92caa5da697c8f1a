/*
 * Checks that a ribbon group stays in step with its list of actions: layout item i must show
 * action i through adding, inserting, removing and deletion from outside. A shared helper compares
 * the two lists after such changes. Further tests cover null and unknown arguments, relayout after
 * a changed text, the group's own signals, how large and small buttons are placed, and a page
 * losing its groups. The fixture hangs one group on one page of a new window for each test.
 */
#include "RibbonGroup.h"
#include "RibbonBar.h"
#include "RibbonButton.h"
#include "RibbonMainWindow.h"
#include "RibbonPage.h"
#include "RibbonTestSupport.h"

#include <QActionEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <memory>

using namespace HarloRibbon;

namespace {

// Layout item i must show action i: a button for the action, a line for a separator, the
// widget of a widget action.
void expectItemsFollowActions(RibbonGroup* group)
{
    const QList<QAction*> actions = group->actions();
    // A fatal check leaves this helper but not the test that called it; the caller runs on with
    // the failure recorded. Equal counts come first because the loop indexes both lists by i.
    ASSERT_EQ(group->layout()->count(), actions.size());
    for (int i = 0; i < actions.size(); ++i) {
        QWidget* widget = group->layout()->itemAt(i)->widget();
        ASSERT_NE(widget, nullptr) << "item " << i;
        if (auto* widgetAction = qobject_cast<QWidgetAction*>(actions.at(i))) {
            EXPECT_EQ(widget, widgetAction->defaultWidget()) << "item " << i;
        } else if (actions.at(i)->isSeparator()) {
            EXPECT_TRUE(widget->inherits("HarloRibbon::RibbonGroupSeparator")) << "item " << i;
        } else {
            auto* button = qobject_cast<RibbonButton*>(widget);
            ASSERT_NE(button, nullptr) << "item " << i;
            EXPECT_EQ(button->defaultAction(), actions.at(i)) << "item " << i;
        }
    }
}

class RibbonGroupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        useFusion();
        window = std::make_unique<RibbonMainWindow>();
        page = window->ribbonBar()->addPage(QStringLiteral("Home"));
        group = page->addGroup(QStringLiteral("Edit"));
        window->resize(1200, 300);
    }
    std::unique_ptr<RibbonMainWindow> window;
    RibbonPage* page = nullptr;
    RibbonGroup* group = nullptr;
};

} // namespace

TEST_F(RibbonGroupTest, LayoutItemIsActionAfterMixedChanges)
{
    auto* open = new QAction(QStringLiteral("Open"), group);
    auto* save = new QAction(QStringLiteral("Save"), group);
    auto* plain = new QAction(QStringLiteral("Plain"), group);
    // How the list grows: Open, separator, edit; Save goes before Open; Plain is appended; Paste
    // goes before the separator; Cut is appended. That gives Save, Open, Paste, separator, edit,
    // Plain, Cut, with Save at 0 and Paste at 2.
    group->addAction(open, Qt::ToolButtonTextUnderIcon);
    QAction* separator = group->addSeparator();
    auto* edit = new QLineEdit;
    QAction* editAction = group->addWidget(edit);
    group->insertAction(open, save, Qt::ToolButtonTextBesideIcon);
    // The qualified call goes past the group's own overloads, so the group learns of the action
    // through the event QWidget sends and must still give it a button.
    group->QWidget::addAction(plain);
    QAction* pasted =
        group->insertAction(separator, new QAction(QStringLiteral("Paste"), group), Qt::ToolButtonIconOnly);
    group->addAction(QIcon(), QStringLiteral("Cut"), Qt::ToolButtonTextBesideIcon, new QMenu(group),
                     QToolButton::InstantPopup);
    expectItemsFollowActions(group);
    EXPECT_EQ(group->actions().indexOf(save), 0);
    EXPECT_EQ(group->actions().indexOf(pasted), 2);

    // Seven entries shrink to four: the separator, Open and the edit's action go one by one, the
    // last two by plain delete, leaving Save, Paste, Plain and Cut.
    group->removeAction(separator);
    expectItemsFollowActions(group);
    delete open; // deleted from outside
    expectItemsFollowActions(group);
    delete editAction; // the widget action takes its widget along
    expectItemsFollowActions(group);
    EXPECT_EQ(group->actions().size(), 4);
}

TEST_F(RibbonGroupTest, BadInputIsANoOp)
{
    EXPECT_EQ(group->addAction(static_cast<QAction*>(nullptr), Qt::ToolButtonIconOnly), nullptr);
    EXPECT_EQ(group->insertAction(nullptr, nullptr, Qt::ToolButtonIconOnly), nullptr);
    EXPECT_EQ(group->addWidget(nullptr), nullptr);
    EXPECT_EQ(group->widgetByAction(nullptr), nullptr);
    auto* stranger = new QAction(QStringLiteral("Elsewhere"), group);
    auto* action = new QAction(QStringLiteral("Here"), group);
    // The parent of stranger is the group, but it was never added, and a parent does not make it
    // one of the group's actions.
    group->insertAction(stranger, action, Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(group->actions(), QList<QAction*>{action}) << "an unknown 'before' appends";
    group->addAction(action, Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(group->actions().size(), 1) << "adding again only changes its look";
    EXPECT_TRUE(qobject_cast<RibbonButton*>(group->widgetByAction(action))->isLarge());
    expectItemsFollowActions(group);
}

TEST_F(RibbonGroupTest, PostedActionChangedRelaysTheGroupOut)
{
    QAction* action = group->addAction(QIcon(), QStringLiteral("Go"), Qt::ToolButtonTextBesideIcon);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QWidget* button = group->widgetByAction(action);
    const int before = button->width();
    action->setText(QStringLiteral("Go to the next difference in the list"));
    // The event must come from the heap because postEvent takes ownership. It is delivered from
    // the event loop, hence the wait below.
    QCoreApplication::postEvent(group, new QActionEvent(QEvent::ActionChanged, action));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return button->width() > before && group->width() >= button->geometry().right(); }, 30000));
    EXPECT_GT(button->width(), before);
    EXPECT_GE(group->width(), button->geometry().right());
}

TEST_F(RibbonGroupTest, CommandsAreRelayedAsGroupSignals)
{
    QAction* action = group->addAction(QIcon(), QStringLiteral("Go"), Qt::ToolButtonTextUnderIcon);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Makes the pointer type known to the meta-type system so that the spy can store the signal's
    // argument and the check can read it back.
    qRegisterMetaType<QAction*>();
    QSignalSpy triggered(group, &RibbonGroup::actionTriggered);
    QSignalSpy released(group, &RibbonGroup::released);
    QTest::mouseClick(group->widgetByAction(action), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(triggered.count(), 1);
    EXPECT_EQ(triggered.at(0).at(0).value<QAction*>(), action);
    EXPECT_EQ(released.count(), 1);

    group->setOptionButtonVisible(true);
    QSignalSpy option(group->optionButtonAction(), &QAction::triggered);
    group->optionButtonAction()->trigger();
    EXPECT_EQ(option.count(), 1);
}

TEST_F(RibbonGroupTest, LargeButtonsSpanTheControlAreaAndSmallOnesStackThree)
{
    QAction* large = group->addAction(QIcon(), QStringLiteral("Large"), Qt::ToolButtonTextUnderIcon);
    QList<QAction*> small;
    for (int i = 0; i < 4; ++i)
        small << group->addAction(QIcon(), QStringLiteral("Small %1").arg(i), Qt::ToolButtonTextBesideIcon);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Read after exposure, when the layout has run. A large button takes the full height; of the
    // small ones 0, 1 and 2 share one x and go down, and 3 moves right.
    const QRect area = group->controlArea();
    EXPECT_EQ(group->widgetByAction(large)->height(), area.height());
    const QRect first = group->widgetByAction(small[0])->geometry();
    EXPECT_EQ(group->widgetByAction(small[1])->x(), first.x());
    EXPECT_EQ(group->widgetByAction(small[2])->x(), first.x());
    EXPECT_GT(group->widgetByAction(small[3])->x(), first.x()) << "the fourth starts a new column";
    EXPECT_GT(group->widgetByAction(small[1])->y(), first.y());
}

TEST_F(RibbonGroupTest, GroupsDeletedFromOutsideLeaveThePage)
{
    RibbonGroup* second = page->addGroup(QStringLiteral("View"));
    page->addGroup(QStringLiteral("Tools"));
    EXPECT_EQ(page->groupCount(), 3);
    delete second;
    EXPECT_EQ(page->groupCount(), 2);
    EXPECT_EQ(page->getGroup(1)->title(), QStringLiteral("Tools"));
    // Puts the first group in front of the second: Edit, Tools becomes Tools, Edit. So index 1 is
    // Edit when it is detached, and Tools is what remains for the removal by index.
    page->moveGroup(page->getGroup(1), page->getGroup(0));
    EXPECT_EQ(page->getGroup(0)->title(), QStringLiteral("Tools"));
    QPointer<RibbonGroup> detached = page->getGroup(1);
    page->detachGroup(detached);
    ASSERT_TRUE(detached);
    EXPECT_EQ(page->groupCount(), 1);
    page->removeGroup(0);
    EXPECT_EQ(page->groupCount(), 0);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get())); // lays out and paints without them
}
