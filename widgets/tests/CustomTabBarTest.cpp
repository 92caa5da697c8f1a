/*
 * Drives the button, the tab bar and the tab widget through their public calls and through mouse
 * presses sent straight to the bar. The bar tests record tabChanged and compare it, by way of
 * changes(), with pairs of previous and new tab id, where 0 means that no tab is current. Tab ids
 * count up from 1 as tabs are appended, so the table of behaviours builds a new window and bar for
 * every case. The widget test then checks that page visibility follows the bar's current tab.
 */
#include "KVXCustomUIButton.h"
#include "KVXCustomUITabBar.h"
#include "KVXCustomUITabItem.h"
#include "KVXCustomUITabWidget.h"
#include "TestSupport.h"

#include <QFontMetrics>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using customui::KVXCustomUIButton;
using customui::KVXCustomUITabBar;
using customui::KVXCustomUITabItem;
using customui::KVXCustomUITabWidget;

namespace {
using Changes = QList<QPair<int, int>>;

// Reads the two integer arguments of each recorded signal, so {1, 2} means tab 1 was current and
// tab 2 is now. Comparing the whole list also catches extra or reordered signals.
Changes changes(const QSignalSpy& spy)
{
    Changes out;
    for (const QList<QVariant>& args : spy)
        out.append({args.at(0).toInt(), args.at(1).toInt()});
    return out;
}

// Has to match the font the bar measures titles with, otherwise the width expected in
// TabWidthFollowsTheTitle is off.
QFont tabFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    return font;
}
} // namespace

TEST(KVXCustomUIButtonTest, SizeFollowsTheTitleWithinItsBounds)
{
    KVXCustomUIButton button;
    QSignalSpy clicked(&button, &KVXCustomUIButton::clicked);
    // The pixmap does not exist until the button is first made visible, so a caller has to expect
    // null before that.
    EXPECT_EQ(button.getPixMap(), nullptr);
    button.setVisible(true);
    ASSERT_NE(button.getPixMap(), nullptr);
    EXPECT_EQ(button.getPixMap()->size(), QSize(100, 30));
    // The requested 80x40 does not stick. With no title set the button ends up 20x30, and its
    // pixmap is resized to match.
    button.setSize(80, 40);
    EXPECT_EQ(QSize(button.width(), button.height()), QSize(20, 30));
    EXPECT_EQ(button.getPixMap()->size(), QSize(20, 30));

    // A fixed size pins both bounds, so the long title set next cannot widen the button past 70.
    button.setFixedSize(70, 25);
    button.setTitle(QStringLiteral("a much longer title than seventy pixels"));
    EXPECT_EQ(QSize(button.width(), button.height()), QSize(70, 25));
    button.setMinSize(300, 40); // the maximum is raised to the minimum
    EXPECT_EQ(QSize(button.width(), button.height()), QSize(300, 40));

    button.setStatus(customui::Hover);
    EXPECT_TRUE(button.hover());
    EXPECT_EQ(clicked.count(), 0);
    // Only the change into Press emits clicked. Setting Press again while already pressed adds
    // nothing, so the count stays at 1, and the earlier Hover did not emit either.
    button.setStatus(customui::Press);
    button.setStatus(customui::Press);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), button.title());
}

TEST(KVXCustomUITabBarTest, TheTabBehaviourTable)
{
    struct Case
    {
        const char* name;
        std::function<void(KVXCustomUITabBar&, QSignalSpy&)> run;
    };
    const Case cases[] = {
        {"ids continue after clear",
         [](KVXCustomUITabBar& bar, QSignalSpy& spy) {
             EXPECT_EQ(bar.appendTab(QStringLiteral("a"), false), 1);
             EXPECT_EQ(bar.appendTab(QStringLiteral("b"), false), 2);
             bar.clear();
             EXPECT_EQ(bar.getPageCount(), 0);
             // Ids are not reused: 1 and 2 are gone after clear(), yet the next tab gets 3. An id
             // kept from before the clear can therefore not point at a newer tab.
             EXPECT_EQ(bar.appendTab(QStringLiteral("c"), false), 3);
             EXPECT_TRUE(spy.isEmpty());
         }},
        {"selected append is silent, then a change",
         [](KVXCustomUITabBar& bar, QSignalSpy& spy) {
             EXPECT_EQ(bar.getCurrentPageIndex(), 0);
             bar.appendTab(QStringLiteral("a"), true);
             bar.appendTab(QStringLiteral("b"), false);
             EXPECT_TRUE(spy.isEmpty());
             EXPECT_EQ(bar.getCurrentPageIndex(), 1);
             // Choosing the tab that is already current, or an id that does not exist, leaves the
             // selection alone and emits nothing.
             bar.setCurrentTab(1);
             bar.setCurrentTab(99);
             EXPECT_TRUE(spy.isEmpty());
             bar.setCurrentTab(2);
             EXPECT_EQ(changes(spy), Changes({{1, 2}}));
             EXPECT_EQ(bar.getCurrentPageIndex(), 2);
         }},
        {"a press makes the tab current at press time",
         [](KVXCustomUITabBar& bar, QSignalSpy& spy) {
             bar.appendTab(QStringLiteral("a"), true);
             bar.appendTab(QStringLiteral("b"), false);
             KVXCustomUITabItem* second = bar.items().at(1);
             // Three pixels in from the left edge is enough to land on the tab. The signal is
             // checked before the release is sent, which proves that the press alone switches.
             QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(second->pos().x() + 3, 5));
             EXPECT_EQ(changes(spy), Changes({{1, 2}}));
             QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(second->pos().x() + 3, 5));
             QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(bar.items().at(0)->pos().x() + 3, 5));
             EXPECT_EQ(changes(spy), Changes({{1, 2}, {2, 1}}));
             QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(10, 5)); // left of the tabs: nothing
             EXPECT_EQ(spy.count(), 2);
         }},
        {"removing the current tab",
         [](KVXCustomUITabBar& bar, QSignalSpy& spy) {
             bar.appendTab(QStringLiteral("a"), true);
             bar.appendTab(QStringLiteral("b"), false);
             // An unknown id is ignored. Removing current tab 1 hands over to tab 2 and reports
             // {1, 2}; removing the last tab reports {2, 0}, and the current index falls back to
             // 0.
             bar.removeTab(42);
             bar.removeTab(1);
             bar.removeTab(2);
             EXPECT_EQ(changes(spy), Changes({{1, 2}, {2, 0}}));
             EXPECT_EQ(bar.getCurrentPageIndex(), 0);
         }},
        {"page queries count from 1",
         [](KVXCustomUITabBar& bar, QSignalSpy& spy) {
             bar.appendTab(QStringLiteral("first"), false);
             bar.appendTab(QStringLiteral("second"), false);
             EXPECT_EQ(bar.getPageText(2), QStringLiteral("second"));
             EXPECT_TRUE(bar.getPageVisible(1));
             // With two tabs the valid pages are 1 and 2, so these values lie just past both ends
             // and below zero. Each query answers with an empty or zero value, and the centre is a
             // plain (0, 0) that is not mapped to the screen.
             for (int bad : {0, 3, -1}) {
                 EXPECT_TRUE(bar.getPageText(bad).isEmpty());
                 EXPECT_FALSE(bar.getPageVisible(bad));
                 EXPECT_EQ(bar.getTabCenterPos(bad), QPoint(0, 0));
             }
             bar.selectPage(5);
             EXPECT_TRUE(spy.isEmpty());
             // Both tabs were appended unselected, so the previous id in the signal is 0.
             bar.selectPage(2);
             EXPECT_EQ(changes(spy), Changes({{0, 2}}));
             const KVXCustomUITabItem* item = bar.items().at(1);
             // Repeats the integer rounding of QRect::center(), where the right edge is x + width
             // - 1. A tab at x 50 with width 41 gives (100 + 41 - 1) / 2 = 70, and a height of 25
             // gives 12.
             const QPoint centre((2 * item->pos().x() + item->width() - 1) / 2, (item->height() - 1) / 2);
             EXPECT_EQ(bar.getTabCenterPos(2), bar.mapToGlobal(centre));
         }},
    };
    for (const Case& c : cases) {
        // Moving the window off the origin makes global and local positions differ, so a missing
        // mapToGlobal would show. The bar is a child of the window and is deleted with it at the
        // end of the pass, after the spy has gone.
        QWidget window;
        window.move(30, 40);
        auto* bar = new KVXCustomUITabBar(&window);
        bar->setGeometry(10, 10, 400, 25);
        window.show();
        QSignalSpy spy(bar, &KVXCustomUITabBar::tabChanged);
        SCOPED_TRACE(c.name);
        c.run(*bar, spy);
    }
}

TEST(KVXCustomUITabBarTest, TabWidthFollowsTheTitle)
{
    KVXCustomUITabBar bar;
    bar.resize(600, 25);
    const QFontMetrics metrics(tabFont());
    bar.appendTab(QStringLiteral("Drawing"), false);
    bar.appendTab(QString(), false);
    // The width is the text's advance plus 12 pixels. An empty title would give 12 by that sum,
    // but the tab is held at a minimum of 20.
    EXPECT_EQ(bar.items().at(0)->width(), metrics.horizontalAdvance(QStringLiteral("Drawing")) + 12);
    EXPECT_EQ(bar.items().at(1)->width(), 20);
    EXPECT_EQ(bar.items().at(0)->height(), 25);
}

TEST(KVXCustomUITabBarTest, ScrollsOneTabInTenPixelSteps)
{
    KVXCustomUITabBar bar;
    // Of the 300 pixels the tabs may use 226: the first tab starts at 50, which leaves 24 on the
    // right.
    bar.resize(300, 25);
    for (int i = 0; i < 5; ++i)
        bar.appendTab(QStringLiteral("Drawing %1").arg(i), false);
    int total = 0;
    for (KVXCustomUITabItem* item : bar.items())
        total += item->width();
    ASSERT_GT(total, 226) << "the tabs must not fit the 226-pixel area";
    // At rest the overflow is on the right only, so the next side is enabled and shown while the
    // previous side is disabled and hidden.
    EXPECT_EQ(bar.items().at(0)->pos().x(), 50);
    EXPECT_TRUE(bar.moveNextButton()->isEnabled());
    EXPECT_FALSE(bar.selNextButton()->isHidden());
    EXPECT_FALSE(bar.movePreButton()->isEnabled());
    EXPECT_TRUE(bar.selPreButton()->isHidden());

    const int first = bar.items().at(0)->width();
    QList<int> steps;
    bar.moveNextButton()->click();
    ASSERT_TRUE(bar.isScrolling());
    bar.moveNextButton()->click(); // ignored while scrolling
    // Runs the event loop one pass at a time and notes each change of position. The position falls
    // as the tabs move left, so before minus now is a positive step.
    while (bar.isScrolling()) {
        const int before = bar.scrollPos();
        QCoreApplication::processEvents(); // one pass delivers the scroll timer at most once
        if (bar.scrollPos() != before)
            steps.append(before - bar.scrollPos());
    }
    int sum = 0;
    for (int s : steps) {
        EXPECT_LE(s, 10);
        sum += s;
    }
    EXPECT_EQ(sum, first);
    // This is division rounded up. A tab 73 pixels wide needs (73 + 9) / 10 = 8 steps, such as
    // seven of 10 and one of 3.
    EXPECT_EQ(steps.size(), (first + 9) / 10);
    // The position is where the first tab starts, so it went from 50 down by one whole tab width.
    // Tabs now lie hidden on the left, which is why the previous side comes alive.
    EXPECT_EQ(bar.scrollPos(), 50 - first);
    EXPECT_TRUE(bar.movePreButton()->isEnabled());
    EXPECT_FALSE(bar.selPreButton()->isHidden());

    bar.clear();
    EXPECT_TRUE(bar.selPreButton()->isHidden());
    EXPECT_TRUE(bar.selNextButton()->isHidden());
}

TEST(KVXCustomUITabWidgetTest, APageShowsOnlyWhileItsTabIsCurrent)
{
    KVXCustomUITabWidget tabs;
    tabs.resize(400, 300);
    tabs.show();
    auto* one = new QWidget;
    auto* two = new QWidget;
    const int idOne = tabs.addTab(one, QStringLiteral("one"));
    tabs.addTab(two, QStringLiteral("two"));
    EXPECT_EQ(tabs.tabBar()->height(), 25);
    // Adding a page does not select it, so both pages stay hidden even though the tab widget
    // itself is shown.
    EXPECT_FALSE(one->isVisible());
    EXPECT_FALSE(two->isVisible());
    tabs.setCurrentWidget(one);
    EXPECT_TRUE(one->isVisible());
    tabs.setCurrentWidget(two);
    EXPECT_FALSE(one->isVisible());
    EXPECT_TRUE(two->isVisible());
    tabs.removeTab(idOne);
    // The page was already removed by id, so this second removal must do nothing; the count of 1
    // below shows that the other tab survived.
    tabs.removeTab(one);
    tabs.setCurrentWidget(one); // forgotten: nothing
    EXPECT_EQ(tabs.tabBar()->getPageCount(), 1);
    tabs.clear();
    // Clearing the tabs does not delete the page or detach it: it still has a parent, which in Qt
    // means that the parent will delete it.
    EXPECT_EQ(two->parentWidget() != nullptr, true);
}
