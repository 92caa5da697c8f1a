/*
 * Drives the quick access bar's customize menu and the system button's popup through real, exposed
 * windows. The first test follows commands as they are hidden, shown again and deleted, reading
 * the menu's texts each time it is announced. The others share a fixture that hangs a system popup
 * on the ribbon bar; they add bottom buttons or pages first, then open the popup and send it mouse
 * events or check positions.
 */
#include "RibbonBar.h"
#include "RibbonMainWindow.h"
#include "RibbonPageSystemPopup.h"
#include "RibbonPageSystemRecentFileList.h"
#include "RibbonQuickAccessBar.h"
#include "RibbonSystemPopupBar.h"
#include "RibbonTestSupport.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace HarloRibbon;

namespace {

QStringList texts(const QMenu* menu)
{
    QStringList result;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            result << action->text();
    }
    return result;
}

// Call this just before showMenu(), which for a QToolButton returns only when the menu closes. The
// zero timer then fires inside the menu's own event loop and closes it; without it the test would
// hang there.
void closeActivePopupSoon()
{
    QTimer::singleShot(0, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
}

} // namespace

TEST(RibbonQuickAccessBar, CustomizeButtonAnnouncesTheMenuItShows)
{
    useFusion();
    // Lets QSignalSpy keep the signal's QMenu* argument in a QVariant, from which it is read back
    // below.
    qRegisterMetaType<QMenu*>();
    RibbonMainWindow window;
    RibbonQuickAccessBar* bar = window.ribbonBar()->quickAccessBar();
    QAction* save = bar->addAction(QStringLiteral("Save"));
    QAction* undo = bar->addAction(QStringLiteral("Undo"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QSignalSpy announced(bar, &RibbonQuickAccessBar::showCustomizeMenu);
    QStringList shown;
    // The texts are taken during the signal, so they show what a listener finds in the menu at
    // that moment. Each announcement overwrites the earlier list.
    QObject::connect(bar, &RibbonQuickAccessBar::showCustomizeMenu,
                     [&shown](QMenu* menu) { shown = texts(menu); });
    closeActivePopupSoon();
    bar->customizeButton()->showMenu();
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced.at(0).at(0).value<QMenu*>(), bar->customizeButton()->menu());
    EXPECT_TRUE(shown.contains(QStringLiteral("Save")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Undo")));

    bar->setActionVisible(undo, false);
    EXPECT_FALSE(bar->isActionVisible(undo));
    EXPECT_FALSE(bar->actions().contains(undo));
    bar->setActionVisible(undo, true);
    EXPECT_EQ(bar->actions(), (QList<QAction*>{save, undo}));
    // Hiding the first command tells restoring from appending: an append would give {undo, save}.
    bar->setActionVisible(save, false);
    bar->setActionVisible(save, true);
    EXPECT_EQ(bar->actions(), (QList<QAction*>{save, undo})) << "a command comes back at its place";

    bar->removeAction(save); // the framework removes it first, then deletes it from the bar
    bar->deleteAction(save);
    // A null action must be tolerated, as the checks after it still have to run.
    bar->deleteAction(nullptr);
    closeActivePopupSoon();
    bar->customizeButton()->showMenu();
    EXPECT_FALSE(shown.contains(QStringLiteral("Save")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Undo")));
    EXPECT_FALSE(bar->actions().contains(save));
}

namespace {

// Each test gets a new window. The window is owned here, while popup is a plain pointer that the
// fixture does not delete.
class SystemPopupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        useFusion();
        window = std::make_unique<RibbonMainWindow>();
        window->resize(900, 500);
        RibbonBar* bar = window->ribbonBar();
        QAction* system = bar->addSystemButton(QStringLiteral("File"));
        popup = new RibbonSystemPopupBar(bar);
        system->setMenu(popup);
        // This is the first entry of the popup; the tests measure the place of buttons and pages
        // against it.
        popup->addAction(QStringLiteral("New"));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Called after a test has added its buttons or pages, so the popup opens with them in place.
    void open()
    {
        popup->popup(window->mapToGlobal(QPoint(0, 30)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    }

    std::unique_ptr<RibbonMainWindow> window;
    RibbonSystemPopupBar* popup = nullptr;
};

} // namespace

TEST_F(SystemPopupTest, BottomButtonsRunTheirCommandAndClose)
{
    QAction* options = popup->addBarButton(QStringLiteral("Options"));
    auto* exit = new QAction(QStringLiteral("Exit"), popup);
    popup->addBarAction(exit, Qt::ToolButtonTextBesideIcon);
    // A null action adds no button, which is why two are expected and not three.
    popup->addBarAction(nullptr);
    ASSERT_EQ(popup->barButtons().size(), 2);
    EXPECT_EQ(options->text(), QStringLiteral("Options"));
    open();
    QToolButton* first = popup->barButtons().at(0);
    QToolButton* second = popup->barButtons().at(1);
    EXPECT_GT(first->x(), second->x()) << "laid out from the right in the order added";
    EXPECT_GT(first->y(), popup->actionGeometry(popup->actions().at(0)).bottom());
    QSignalSpy triggered(exit, &QAction::triggered);
    // The click lands on Exit, the second button: it must trigger the action once and also close
    // the popup.
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(SystemPopupTest, RecentFileEntryOpensAndClosesThePopup)
{
    auto* list =
        qobject_cast<RibbonPageSystemRecentFileList*>(popup->addRecentFilePage(QStringLiteral("Recent")));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->parentWidget(), popup);
    list->setSize(21); // refused
    // The size is still 9 after asking for 21, so a size out of range is ignored rather than
    // clamped.
    EXPECT_EQ(list->getSize(), 9);
    list->setSize(4);
    // Five paths meet a size of 4, so only four entries may be visible.
    list->updateRecentFileActions({QStringLiteral("/plans/a.dxf"), QStringLiteral("/plans/b.dwg"),
                                   QStringLiteral("/plans/c.pdf"), QStringLiteral("/plans/d.png"),
                                   QStringLiteral("/plans/e.png")});
    int visible = 0;
    for (QAction* action : list->actions())
        visible += action->isVisible() ? 1 : 0;
    EXPECT_EQ(visible, 4);
    // The entry text has a numbered mnemonic and the bare file name, while openRecentFile below
    // must carry the full path.
    EXPECT_EQ(list->actions().at(0)->text(), QStringLiteral("&1 a.dxf"));
    open();
    EXPECT_TRUE(list->isVisible());
    EXPECT_GE(list->x(), popup->actionGeometry(popup->actions().at(0)).right());

    QSignalSpy opened(list, &RibbonPageSystemRecentFileList::openRecentFile);
    // Index 1 is the second entry, so the signal must name b.dwg.
    const QPoint entry = list->entryRect(1).center();
    QTest::mouseMove(list, entry);
    EXPECT_EQ(list->getCurrentAction(), list->actions().at(1));
    QTest::mouseClick(list, Qt::LeftButton, {}, entry);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), QStringLiteral("/plans/b.dwg"));
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(SystemPopupTest, PopupPageCoversThePageArea)
{
    QAction* saveAs = popup->addAction(QStringLiteral("Save As"));
    QMenu* page = popup->addPopupPage(QStringLiteral("Save a copy"), saveAs, true);
    EXPECT_EQ(popup->addPopupPage(QStringLiteral("Nothing"), nullptr), nullptr);
    auto* systemPage = qobject_cast<RibbonPageSystemPopup*>(page);
    ASSERT_NE(systemPage, nullptr);
    EXPECT_EQ(saveAs->menu(), page);
    EXPECT_EQ(systemPage->caption(), QStringLiteral("Save a copy"));
    EXPECT_EQ(systemPage->popupBar(), popup);
    page->addAction(QStringLiteral("DXF drawing"));
    popup->addRecentFilePage(QStringLiteral("Recent"));
    open();
    // The position passed here must not decide where the page lands: it has to end at the top left
    // of pageArea(). The wait allows for a move that arrives after the page is exposed.
    page->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    const QPoint pageArea = popup->mapToGlobal(popup->pageArea().topLeft());
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->pos() == pageArea; }, 30000));
    // Repeats the comparison so that a failure prints both positions.
    EXPECT_EQ(page->pos(), pageArea);
    page->hide();
    popup->hide();
}
