/*
 * Drives a ribbon bar through a real main window and checks what a caller can observe: the page
 * table with its current index, the change signals, the answer to bad arguments, the controls at
 * the right end of the tab row, the minimised popup, and the system button with its backstage. The
 * fixture builds a new window for each test and borrows the bar from it, so a test starts with no
 * pages. Checks on positions or visibility come after the window has been shown and exposed,
 * because layout settles then. The last test uses a status bar without a window.
 */
#include "RibbonBar.h"
#include "RibbonBackstageView.h"
#include "RibbonButton.h"
#include "RibbonGroup.h"
#include "RibbonMainWindow.h"
#include "RibbonPage.h"
#include "RibbonStatusBar.h"
#include "RibbonSystemButton.h"
#include "RibbonTestSupport.h"

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace HarloRibbon;

namespace {

QStringList titles(const RibbonBar& bar)
{
    QStringList result;
    for (int i = 0; i < bar.getPageCount(); ++i)
        result << bar.getPage(i)->title();
    return result;
}

class RibbonBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        useFusion();
        window = std::make_unique<RibbonMainWindow>();
        bar = window->ribbonBar();
        window->resize(900, 400);
    }
    std::unique_ptr<RibbonMainWindow> window;
    RibbonBar* bar = nullptr;
};

} // namespace

TEST_F(RibbonBarTest, PageTableAddInsertDetachMove)
{
    // -1 stands for no current page; the first page added becomes current by itself, which is why
    // the index is 0 further down without any call to setCurrentPage.
    EXPECT_EQ(bar->currentIndexPage(), -1);
    bar->addPage(QStringLiteral("A"));
    bar->addPage(QStringLiteral("C"));
    RibbonPage* b = bar->insertPage(1, QStringLiteral("B"));
    EXPECT_EQ(titles(*bar), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(bar->currentIndexPage(), 0);

    // The second argument is the index the page ends up at: A, B, C with A moved from 0 to 2 gives
    // B, C, A. The current index follows page A from 0 to 2 instead of staying on the slot.
    bar->movePage(0, 2);
    EXPECT_EQ(titles(*bar), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(bar->currentIndexPage(), 2) << "the current page stays current when it moves";

    // QPointer turns null when its page is deleted, so it can tell detaching from deleting. A
    // detached page has no parent, which leaves the test holding it until insertPage puts it back.
    QPointer<RibbonPage> detached = b;
    bar->detachPage(0);
    ASSERT_TRUE(detached) << "a detached page survives";
    EXPECT_EQ(detached->parentWidget(), nullptr);
    EXPECT_EQ(titles(*bar), (QStringList{"C", "A"}));
    bar->insertPage(0, detached.data());
    EXPECT_EQ(titles(*bar), (QStringList{"B", "C", "A"}));
    EXPECT_FALSE(detached->isTabHidden()) << "a page put back shows its tab";
    EXPECT_EQ(bar->getPage(2)->title(), QStringLiteral("A"));

    // The order is B, C, A here, so this hides C. A hidden page keeps its slot in the table:
    // tabRect(1) becomes null while A is still found at index 2.
    bar->getPage(1)->setVisible(false); // hidden from outside: its tab goes
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return bar->tabRect(1).isNull() && bar->tabRect(2).isValid(); }, 30000));
    EXPECT_TRUE(bar->tabRect(1).isNull());
    EXPECT_TRUE(bar->tabRect(2).isValid());
    bar->getPage(1)->setVisible(true);
    EXPECT_TRUE(bar->tabRect(1).isValid());
}

TEST_F(RibbonBarTest, SetCurrentPageSignalsOnce)
{
    for (const char* t : {"A", "B", "C"})
        bar->addPage(QString::fromLatin1(t));
    QSignalSpy pages(bar, &RibbonBar::currentPageChanged);
    QSignalSpy indexes(bar, &RibbonBar::currentPageIndexChanged);
    // Page 0 is current, so the first call is a real change. Repeating 2 changes nothing, and -1
    // and 7 lie outside 0 to 2, so one signal of each kind is expected in total.
    bar->setCurrentPage(2);
    bar->setCurrentPage(2);
    bar->setCurrentPage(-1);
    bar->setCurrentPage(7);
    ASSERT_EQ(pages.count(), 1);
    EXPECT_EQ(pages.at(0).at(0).value<RibbonPage*>(), bar->getPage(2));
    ASSERT_EQ(indexes.count(), 1);
    EXPECT_EQ(indexes.at(0).at(0).toInt(), 2);
}

TEST_F(RibbonBarTest, BadInputIsANoOp)
{
    bar->addPage(QStringLiteral("A"));
    EXPECT_EQ(bar->getPage(-1), nullptr);
    EXPECT_EQ(bar->getPage(1), nullptr);
    EXPECT_EQ(bar->addAction(nullptr, Qt::ToolButtonIconOnly), nullptr);
    EXPECT_EQ(bar->addWidget(nullptr), nullptr);
    bar->insertPage(0, static_cast<RibbonPage*>(nullptr));
    bar->detachPage(5);
    bar->movePage(0, 4);
    bar->removePage(-2);
    EXPECT_EQ(bar->getPageCount(), 1);
    RibbonPage* page = bar->getPage(0);
    EXPECT_EQ(page->getGroup(0), nullptr);
    page->removeGroup(nullptr);
    page->moveGroup(0, 3);
    EXPECT_EQ(page->groupIndex(nullptr), -1);
}

TEST_F(RibbonBarTest, PagesDeletedFromOutsideLeaveNothingDangling)
{
    bar->addPage(QStringLiteral("A"));
    RibbonPage* b = bar->addPage(QStringLiteral("B"));
    bar->addPage(QStringLiteral("C"));
    bar->setCurrentPage(1);
    QSignalSpy pages(bar, &RibbonBar::currentPageChanged);
    // The current page goes away by plain delete. C slides from 2 to 1, so the index still reads
    // 1, yet the page behind it is another one and currentPageChanged must fire once.
    delete b;
    EXPECT_EQ(titles(*bar), (QStringList{"A", "C"}));
    EXPECT_EQ(bar->currentIndexPage(), 1);
    EXPECT_EQ(pages.count(), 1);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get())); // lays out and paints with the page gone
}

TEST_F(RibbonBarTest, TabRowRightEndHoldsActionsWidgetsMenusAndSeparators)
{
    bar->addPage(QStringLiteral("Home"));
    QAction* help = bar->addAction(QIcon(), QStringLiteral("Help"), Qt::ToolButtonTextOnly);
    auto* label = new QLabel(QStringLiteral("user"));
    QAction* widgetAction = bar->addWidget(label);
    QMenu* menu = bar->addMenu(QStringLiteral("Style"));
    QAction* separator = bar->addSeparator();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const int tabsRight = bar->tabRect(0).right();
    // Four kinds of entry are looked up the same way, through their action; a menu is reached
    // through its menuAction. Tab 0 is the sole tab, so its right edge ends the tabs.
    for (QAction* action : {help, widgetAction, menu->menuAction(), separator}) {
        QWidget* control = bar->widgetByAction(action);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->isVisible());
        EXPECT_GT(control->x(), tabsRight);
    }
    EXPECT_EQ(bar->widgetByAction(widgetAction), label);
    EXPECT_LT(bar->widgetByAction(help)->x(), bar->widgetByAction(separator)->x())
        << "first added stands leftmost";
    delete help;
    EXPECT_EQ(bar->widgetByAction(help), nullptr);
}

TEST_F(RibbonBarTest, MinimisedRibbonShowsPagePopupOnTabClickAndCommandClosesIt)
{
    RibbonPage* home = bar->addPage(QStringLiteral("Home"));
    RibbonPage* view = bar->addPage(QStringLiteral("View"));
    QAction* zoom = view->addGroup(QStringLiteral("Zoom"))
                        ->addAction(QIcon(), QStringLiteral("Zoom In"), Qt::ToolButtonTextUnderIcon);
    home->addGroup(QStringLiteral("Clipboard"))
        ->addAction(QIcon(), QStringLiteral("Paste"), Qt::ToolButtonTextUnderIcon);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const int fullHeight = bar->height();

    QSignalSpy minimized(bar, &RibbonBar::minimizationChanged);
    bar->setMinimized(true);
    bar->setMinimized(true);
    ASSERT_EQ(minimized.count(), 1);
    EXPECT_TRUE(minimized.at(0).at(0).toBool());
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->height() < fullHeight; }, 30000))
        << "only the tab row shows";
    EXPECT_FALSE(home->isVisible());

    // mouseClick takes coordinates of the bar, the same ones tabRect answers in. One click on a
    // tab of a minimised ribbon does two things: it makes View current and opens that same page
    // widget as a Popup window.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(bar->currentIndexPage(), 1);
    ASSERT_TRUE(view->isVisible());
    EXPECT_EQ(view->windowType(), Qt::Popup);

    auto* button = qobject_cast<RibbonButton*>(view->getGroup(0)->widgetByAction(zoom));
    ASSERT_NE(button, nullptr);
    QSignalSpy triggered(zoom, &QAction::triggered);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_FALSE(view->isVisible()) << "a command closes the page popup";

    // Restoring has to turn the popup back into a child of the ribbon, so isWindow is false again,
    // and View stays the visible page since the click made it current.
    bar->setMinimized(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->height() == fullHeight && view->isVisible(); }, 30000));
    EXPECT_FALSE(view->isWindow());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(bar->height(), fullHeight);
}

TEST_F(RibbonBarTest, SystemButtonAndBackstage)
{
    EXPECT_EQ(bar->getSystemButton(), nullptr);
    QAction* action = bar->addSystemButton(QStringLiteral("File"));
    ASSERT_NE(bar->getSystemButton(), nullptr);
    EXPECT_EQ(bar->getSystemButton()->defaultAction(), action);
    // A second call makes no second button: it renames the existing action and returns it.
    EXPECT_EQ(bar->addSystemButton(QStringLiteral("Start")), action) << "one system button";
    EXPECT_EQ(action->text(), QStringLiteral("Start"));
    EXPECT_EQ(bar->getSystemButton()->backstage(), nullptr);

    auto* backstage = new RibbonBackstageView(window.get());
    bar->getSystemButton()->setBackstage(backstage);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QSignalSpy shown(backstage, &RibbonBackstageView::aboutToShow);
    QTest::mouseClick(bar->getSystemButton(), Qt::LeftButton);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(backstage->isVisible());
    EXPECT_EQ(backstage->geometry(), window->rect());
    QTest::keyClick(backstage, Qt::Key_Escape);
    EXPECT_FALSE(backstage->isVisible());
}

TEST(RibbonStatusBar, SeparatorIsAnActionWithAWidget)
{
    useFusion();
    RibbonStatusBar status;
    QAction* zoom = status.addAction(QStringLiteral("100%"));
    QAction* separator = status.addSeparator();
    ASSERT_NE(separator, nullptr);
    EXPECT_TRUE(separator->isSeparator());
    EXPECT_EQ(status.actions(), (QList<QAction*>{zoom, separator}));
    EXPECT_NE(status.widgetByAction(separator), nullptr);
    // actions() returns a copy of the list, so removing entries inside the loop does not upset the
    // iteration.
    for (QAction* action : status.actions())
        status.removeAction(action);
    EXPECT_EQ(status.widgetByAction(zoom), nullptr);
}
