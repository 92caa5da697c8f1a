/*
 * Tests how a ribbon page folds whole groups into buttons when it gets too narrow and unfolds them
 * when it widens. The fixture builds one page with six groups; setWidth() resizes the window and
 * forces a layout, after which tests read the groups' state. A reduced group turns into a popup
 * window that its page button opens, and the tests follow it through opening, closing, changed
 * window flags and the return to the row. The last test checks that layout requests die down after
 * a resize.
 */
#include "RibbonBar.h"
#include "RibbonDefaultGroupButton.h"
#include "RibbonGroup.h"
#include "RibbonMainWindow.h"
#include "RibbonPage.h"
#include "RibbonTestSupport.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace HarloRibbon;

namespace {

constexpr int kGroups = 6;

// Each test starts with a new window 2400 wide, a width at which no group is reduced.
class ReductionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        useFusion();
        window = std::make_unique<RibbonMainWindow>();
        page = window->ribbonBar()->addPage(QStringLiteral("Home"));
        for (int g = 0; g < kGroups; ++g) {
            RibbonGroup* group = page->addGroup(QStringLiteral("Group %1").arg(g));
            group->addAction(QIcon(), QStringLiteral("Large %1").arg(g), Qt::ToolButtonTextUnderIcon);
            for (int b = 0; b < 3; ++b)
                group->addAction(QIcon(), QStringLiteral("Command %1").arg(b), Qt::ToolButtonTextBesideIcon);
        }
        window->resize(2400, 300);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void setWidth(int width)
    {
        window->resize(width, 300);
        // The resize itself is delivered at once; what it posted (layout requests, the window system's
        // answer) arrives before the page lays itself out again.
        QCoreApplication::processEvents();
        // Lays the page out now, so the checks after setWidth() need no further wait.
        page->relayout();
    }

    int reducedCount() const
    {
        int count = 0;
        for (int g = 0; g < kGroups; ++g)
            count += page->getGroup(g)->isReduced() ? 1 : 0;
        return count;
    }

    // Searches from the right, where reduction starts, and gives null when no group is reduced;
    // callers assert on that before using it.
    RibbonGroup* lastReduced() const
    {
        for (int g = kGroups - 1; g >= 0; --g) {
            if (page->getGroup(g)->isReduced())
                return page->getGroup(g);
        }
        return nullptr;
    }

    std::unique_ptr<RibbonMainWindow> window;
    RibbonPage* page = nullptr;
};

} // namespace

TEST_F(ReductionTest, WholeGroupsReduceFromTheRight)
{
    // The width the page asks for marks the edge: at exactly this width nothing may reduce, and
    // one pixel less must reduce exactly one group.
    const int full = page->sizeHint().width();
    const struct
    {
        // The last two columns are inclusive bounds. Two thirds of the full width allows 1 to 5,
        // as the exact count depends on fonts and style; 220 and 0 must reduce all six.
        int width;
        int minReduced;
        int maxReduced;
    } table[] = {
        {2400, 0, 0},         {full, 0, 0}, {full - 1, 1, 1}, {full * 2 / 3, 1, 5}, {220, kGroups, kGroups},
        {0, kGroups, kGroups}};
    for (const auto& row : table) {
        setWidth(row.width);
        const int reduced = reducedCount();
        EXPECT_GE(reduced, row.minReduced) << "width " << row.width;
        EXPECT_LE(reduced, row.maxReduced) << "width " << row.width;
        for (int g = 0; g < kGroups; ++g) {
            RibbonGroup* group = page->getGroup(g);
            // With 2 groups reduced, 6 - 2 = 4, so groups 4 and 5 must be reduced and 0 to 3 must
            // not.
            const bool shouldReduce = g >= kGroups - reduced;
            ASSERT_EQ(group->isReduced(), shouldReduce) << "width " << row.width << " group " << g;
            EXPECT_EQ(group->parentWidget(), page) << "a reduced group stays a child of its page";
            if (!shouldReduce) {
                EXPECT_TRUE(group->isVisible());
                EXPECT_EQ(group->reducedButton(), nullptr);
                continue;
            }
            EXPECT_EQ(group->windowType(), Qt::Popup);
            // The qualified call asks for Qt's own visible state, that of the popup window,
            // whatever the group's isVisible() answers.
            EXPECT_FALSE(group->QWidget::isVisible());
            RibbonDefaultGroupButton* button = group->reducedButton();
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->parentWidget(), page);
            EXPECT_EQ(button->text(), group->title());
            EXPECT_TRUE(button->isVisible());
        }
    }
    setWidth(2400);
    EXPECT_EQ(reducedCount(), 0) << "widening restores every group";
}

TEST_F(ReductionTest, PageButtonShowsThePopupAndAPressOutsideClosesIt)
{
    setWidth(400);
    RibbonGroup* group = lastReduced();
    ASSERT_NE(group, nullptr);
    RibbonDefaultGroupButton* button = group->reducedButton();
    ShowHideCounter events(group);

    // The popup must open on the press alone, so it is checked before the release.
    QTest::mousePress(button, Qt::LeftButton);
    ASSERT_TRUE(group->QWidget::isVisible());
    EXPECT_TRUE(group->isVisible());
    EXPECT_EQ(group->windowType(), Qt::Popup);
    EXPECT_EQ(group->parentWidget(), page);
    EXPECT_EQ(events.shows, 1);
    // The popup's top left corner meets the button's bottom left, in global coordinates since the
    // popup is a window.
    EXPECT_EQ(group->geometry().topLeft(), button->mapToGlobal(QPoint(0, button->height())));
    QTest::mouseRelease(button, Qt::LeftButton);

    // Through the window system, as a real press reaches the application while a popup is open.
    const QPoint outside(5, window->height() - 5);
    // Guards the test itself: a point inside the popup would prove nothing about closing it.
    ASSERT_FALSE(group->geometry().contains(window->mapToGlobal(outside)));
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, outside);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, outside);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !group->QWidget::isVisible(); }, 30000))
        << "a press outside closes the popup";
    EXPECT_EQ(events.hides, 1);

    // The flags are set once, when the group reduces: opening again does not set them.
    group->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    group->showReducedPopup(button);
    EXPECT_EQ(group->windowFlags(), Qt::Window | Qt::FramelessWindowHint);
    EXPECT_TRUE(group->QWidget::isVisible());
    group->hidePopup();
    EXPECT_FALSE(group->QWidget::isVisible());
}

TEST_F(ReductionTest, CommandInThePopupClosesIt)
{
    setWidth(400);
    RibbonGroup* group = lastReduced();
    ASSERT_NE(group, nullptr);
    // The press is not followed by a release here, as opening needs only the press.
    QTest::mousePress(group->reducedButton(), Qt::LeftButton);
    ASSERT_TRUE(group->QWidget::isVisible());
    QWidget* command = group->widgetByAction(group->actions().at(1));
    QTest::mouseClick(command, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(group->QWidget::isVisible());
}

TEST_F(ReductionTest, GroupWhoseFlagsWereSwitchedComesBackWhenWidened)
{
    setWidth(400);
    RibbonGroup* group = lastReduced();
    ASSERT_NE(group, nullptr);
    // What the framework does for a pinnable popup: a frameless window it shows itself.
    group->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    group->show();
    ASSERT_TRUE(group->isWindow());
    // A QPointer turns null when the button is destroyed, so its removal can be checked below
    // without touching a dead object.
    QPointer<RibbonDefaultGroupButton> button = group->reducedButton();

    setWidth(2400);
    EXPECT_FALSE(group->isReduced());
    EXPECT_FALSE(group->isWindow());
    EXPECT_EQ(group->parentWidget(), page);
    EXPECT_TRUE(group->QWidget::isVisible());
    // Moves the group's rectangle into the coordinates of the page's parent, in which
    // page->geometry() is given.
    EXPECT_TRUE(page->geometry().contains(group->geometry().translated(page->pos())));
    EXPECT_TRUE(button.isNull()) << "the page button goes";
}

TEST_F(ReductionTest, HiddenGroupsLeaveTheRowAndComeBack)
{
    RibbonGroup* second = page->getGroup(1);
    // The third group's x serves as the gauge: it must drop while the second group is hidden and
    // return to exactly this value.
    const int x = page->getGroup(2)->x();
    second->setVisible(false);
    EXPECT_FALSE(second->isVisible());
    // No relayout() is called here, so the visibility change has to bring about the new layout by
    // itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->getGroup(2)->x() < x; }, 30000));
    second->setVisible(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->getGroup(2)->x() == x; }, 30000));
    EXPECT_EQ(page->getGroup(2)->x(), x);
}

namespace {

// Counts layout requests without swallowing them: returning false lets each event go on to its
// widget.
class LayoutRequestCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::LayoutRequest ? 1 : 0;
        return false;
    }
};

} // namespace

TEST_F(ReductionTest, LayoutSettlesAfterAResize)
{
    LayoutRequestCounter counter;
    // Watches three levels, since requests may circle between a group, its page and the bar.
    page->installEventFilter(&counter);
    page->getGroup(0)->installEventFilter(&counter);
    window->ribbonBar()->installEventFilter(&counter);
    // Covers a width with no reduction, two narrower ones and a widening at the end.
    for (int width : {2400, 700, 300, 1500}) {
        setWidth(width);
        // A quiet 50 ms comes however busy the machine, unless the ribbon keeps asking for layouts. The
        // fixed wait is on purpose: within it nothing may ask.
        const bool settled = QTest::qWaitFor(
            [&] {
                // Reset at each attempt, so only requests within this 50 ms count and earlier ones
                // do not spoil the result.
                counter.count = 0;
                QTest::qWait(50);
                return counter.count == 0;
            },
            30000);
        EXPECT_TRUE(settled) << "width " << width << ": the ribbon keeps asking for layouts";
    }
}
