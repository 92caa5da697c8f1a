// The system popup and its recent-file list on the kit: entry counts, texts and icons, missing files and
// their removal, geometry (content height, the bar's height, the bottom row), keys and mnemonics, the page
// popup's place, and the parent event that no real parent change is taken for.
#include "HWMRibbonSystemPopupBar.h"
#include "HWMRibbonPageSystemPopup.h"
#include "HWMRibbonPageSystemRecentFileList.h"
#include "HWMSysPopupRibbonButton.h"
#include "QtnEventParent.h"

#include <QFile>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyleOptionMenuItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Menu items 44 pixels high, as the product's ribbon style makes them in the recent-file list.
class ItemHeightStyle : public QProxyStyle
{
public:
    // Fusion comes with Qt Widgets, so the base sizes do not come from the platform's native
    // style.
    ItemHeightStyle() : QProxyStyle(QStringLiteral("Fusion")) {}
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        const QSize base = QProxyStyle::sizeFromContents(type, option, size, widget);
        // Only the height is replaced; the width still follows the text and icon.
        return type == CT_MenuItem ? QSize(base.width(), 44) : base;
    }
    QPixmap standardPixmap(StandardPixmap pixmap, const QStyleOption* option,
                           const QWidget* widget) const override
    {
        // The list asks for its picture by a value of its own, outside Qt's enumeration, hence the
        // cast. Plain blue can be recognised by a single pixel.
        if (pixmap == StandardPixmap(HWMRibbonPageSystemRecentFileList::SP_RecentFile)) {
            QPixmap recent(16, 16);
            recent.fill(Qt::blue);
            return recent;
        }
        return QProxyStyle::standardPixmap(pixmap, option, widget);
    }
};

struct Files
{
    // Paths of n files; those whose index is in missing are never created.
    QStringList make(int n, const QList<int>& missing = {}, const QString& suffix = "dxf")
    {
        QStringList paths;
        // Indexes count from 0 but names from 1: make(3, {1}) returns drawing-1, drawing-2 and
        // drawing-3, and leaves drawing-2 off the disk.
        for (int i = 0; i < n; ++i) {
            const QString path = dir.filePath(QStringLiteral("drawing-%1.%2").arg(i + 1).arg(suffix));
            if (!missing.contains(i)) {
                QFile file(path);
                // Opening for writing is enough to create an empty file; it is closed when the
                // QFile goes out of scope.
                file.open(QIODevice::WriteOnly);
            }
            paths << path;
        }
        return paths;
    }
    QTemporaryDir dir;
};

// The style is declared before the list so that it is destroyed after it, since setStyle does not
// take ownership.
struct ListFixture
{
    ListFixture()
    {
        list.setStyle(&style);
        list.setMaxFileCount(10);
    }
    int visibleEntries() const
    {
        int n = 0;
        // Counts visible actions because the list also holds hidden ones for entries that have no
        // file.
        for (QAction* action : list.entryActions())
            n += action->isVisible() ? 1 : 0;
        return n;
    }
    ItemHeightStyle style;
    HWMRibbonPageSystemRecentFileList list{QString()};
    Files files;
};

} // namespace

TEST(HWMRibbonPageSystemRecentFileList, EntryCountsOutsideZeroToTwentyAreRefused)
{
    ListFixture f;
    QList<QAction*> before = f.list.entryActions();
    // One value past each end of the range. Comparing the action pointers as well shows that a
    // refused count does not rebuild the entries.
    for (const int refused : {21, -1}) {
        f.list.setMaxFileCount(refused);
        EXPECT_EQ(f.list.fileCount(), 10) << refused;
        EXPECT_EQ(f.list.entryActions(), before) << refused;
    }
    f.list.setMaxFileCount(20);
    EXPECT_EQ(f.list.fileCount(), 20);
    f.list.setMaxFileCount(0);
    EXPECT_EQ(f.list.fileCount(), 0);
    f.list.updateRecentFileActions(f.files.make(2)); // no entries: nothing happens
    EXPECT_TRUE(f.list.files().isEmpty());
}

TEST(HWMRibbonPageSystemRecentFileList, FilesFillTheEntriesInOrder)
{
    ListFixture f;
    // Two files more than the ten entries: the surplus is not shown, and the tenth entry carries
    // drawing-10.
    f.list.updateRecentFileActions(f.files.make(12));
    EXPECT_EQ(f.visibleEntries(), 10);
    EXPECT_EQ(f.list.entryActions().at(9)->text(), "&10 drawing-10.dxf");
    // A shorter list replaces the longer one, so entries four to ten must be hidden again.
    f.list.updateRecentFileActions(f.files.make(3));
    EXPECT_EQ(f.visibleEntries(), 3);
    QAction* first = f.list.entryActions().first();
    EXPECT_EQ(first->text(), "&1 drawing-1.dxf");
    EXPECT_EQ(first->data().toString(), f.files.dir.filePath("drawing-1.dxf"));
    EXPECT_TRUE(first->isEnabled());
    // Three entries of 44 pixels make 132, and with the fixed 27 the height is 159. Hidden entries
    // add nothing, and the rectangle of the fourth one is empty.
    EXPECT_EQ(f.list.contentHeight(), 27 + 3 * 44);
    EXPECT_TRUE(f.list.entryRect(3).isEmpty());
}

TEST(HWMRibbonPageSystemRecentFileList, SuffixIconsIgnoreLetterCase)
{
    ListFixture f;
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString iconPath = f.files.dir.filePath("dwg.png");
    ASSERT_TRUE(red.save(iconPath));
    f.list.setSuffixIcon("DWG", iconPath);
    // Both calls start numbering at 1, so the two paths differ only in their suffix. No icon is
    // set for pdf, which therefore falls back to the style's blue picture.
    const QStringList paths = f.files.make(1, {}, "DWG") + f.files.make(1, {}, "pdf");
    f.list.updateRecentFileActions(paths);
    const QImage dwg = f.list.entryActions().at(0)->icon().pixmap(8, 8).toImage();
    const QImage other = f.list.entryActions().at(1)->icon().pixmap(8, 8).toImage();
    EXPECT_EQ(QColor(dwg.pixel(4, 4)), QColor(Qt::red));
    EXPECT_EQ(QColor(other.pixel(4, 4)), QColor(Qt::blue)) << "the style's recent-file picture";
}

TEST(HWMRibbonPageSystemRecentFileList, MissingFileIsDisabledAndRemovedOnlyFromItsCorner)
{
    ListFixture f;
    const QStringList paths = f.files.make(3, {1});
    f.list.updateRecentFileActions(paths);
    QAction* missing = f.list.entryActions().at(1);
    EXPECT_FALSE(missing->isEnabled());
    QSignalSpy deleted(&f.list, &HWMRibbonPageSystemRecentFileList::deleteRecentFile);
    const QRect r = f.list.entryRect(1);

    // Three presses close in on the edge of the remove area: first too far left, then in the right
    // column but one pixel too low, then on its last row at top + 8. Only the third may emit the
    // signal.
    QTest::mousePress(&f.list, Qt::LeftButton, {}, QPoint(r.right() - 19 - 5, r.top() + 4));
    EXPECT_EQ(deleted.count(), 0) << "5 pixels left of the remove area";
    QTest::mousePress(&f.list, Qt::LeftButton, {}, QPoint(r.right() - 19, r.top() + 9));
    EXPECT_EQ(deleted.count(), 0) << "below the remove area";
    QTest::mousePress(&f.list, Qt::LeftButton, {}, QPoint(r.right() - 19, r.top() + 8));
    ASSERT_EQ(deleted.count(), 1);
    EXPECT_EQ(deleted.first().first().toString(), paths.at(1));
    EXPECT_EQ(f.list.files(), (QStringList{paths.at(0), paths.at(2)}));
    EXPECT_FALSE(f.list.entryActions().contains(missing));
    // The removed action has left the list's entries but is still its child, so this pointer can
    // still be read here.
    EXPECT_EQ(missing->parent(), &f.list);

    // An existing file's corner does not remove it.
    const QRect kept = f.list.entryRect(0);
    // Two pixels inside the corner lies within the area that worked above, so only the file's
    // existence makes the difference.
    QTest::mousePress(&f.list, Qt::LeftButton, {}, QPoint(kept.right() - 2, kept.top() + 2));
    EXPECT_EQ(deleted.count(), 1);
}

TEST(HWMRibbonPageSystemRecentFileList, FilesAreCheckedOnShowAndNeverWhilePainting)
{
    ListFixture f;
    const QStringList paths = f.files.make(2);
    f.list.updateRecentFileActions(paths);
    f.list.resize(340, 200);
    f.list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.list));
    ASSERT_TRUE(QFile::remove(paths.at(0)));
    // repaint paints at once instead of queuing, so the next line already sees its effect. The
    // file was deleted after the first show, and the entry must stay enabled until the list is
    // shown again.
    f.list.repaint();
    EXPECT_TRUE(f.list.entryActions().first()->isEnabled()) << "a paint changes nothing";
    f.list.hide();
    f.list.show();
    EXPECT_FALSE(f.list.entryActions().first()->isEnabled());
    // A file that comes back is enabled again.
    QFile file(paths.at(0));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The list stays visible here, so it is the update, not another show, that finds the file
    // again.
    f.list.updateRecentFileActions(paths);
    EXPECT_TRUE(f.list.entryActions().first()->isEnabled());
}

TEST(HWMRibbonPageSystemRecentFileList, KeysMoveAndOpenAndMnemonicsOpenOneEntry)
{
    ListFixture f;
    const QStringList paths = f.files.make(3);
    f.list.updateRecentFileActions(paths);
    QSignalSpy opened(&f.list, &HWMRibbonPageSystemRecentFileList::openRecentFile);

    // With no current entry, the first Down goes to index 0; the second goes to index 1, which
    // Return then opens.
    QTest::keyClick(&f.list, Qt::Key_Down);
    EXPECT_EQ(f.list.currentAction(), f.list.entryActions().at(0));
    QTest::keyClick(&f.list, Qt::Key_Down);
    QTest::keyClick(&f.list, Qt::Key_Return);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.last().first().toString(), paths.at(1));

    // The digit opens the entry whose text starts with "&3", index 2, without Return and although
    // index 1 was current.
    QTest::keyClick(&f.list, Qt::Key_3);
    ASSERT_EQ(opened.count(), 2);
    EXPECT_EQ(opened.last().first().toString(), paths.at(2));

    // Built by hand so that its accepted flag can be read afterwards. A key event starts out
    // accepted, so false means that the list ignored it.
    QKeyEvent none(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(&f.list, &none);
    EXPECT_FALSE(none.isAccepted()) << "no entry has that mnemonic: the popup bar sees the key";
    EXPECT_EQ(opened.count(), 2);
}

TEST(HWMRibbonSystemPopupBar, GeometryFollowsTheRecentFileListAndTheBottomRow)
{
    ItemHeightStyle style;
    HWMRibbonSystemPopupBar bar;
    bar.setStyle(&style);
    EXPECT_EQ(bar.property("HWMRibbonSystemPopupBar").toInt(), 1);
    bar.addAction("Open");
    auto* list = qobject_cast<HWMRibbonPageSystemRecentFileList*>(bar.addRecentFilePage("Recent"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->property("HWMRibbonPageSystemRecentFileList").toInt(), 1);
    EXPECT_TRUE(list->inherits("IRibbonStylePageSystemRecentFileList"));
    // Set on the list too, because a style set on a widget is not passed on to its children.
    list->setStyle(&style);
    list->setMaxFileCount(10);
    Files files;
    list->updateRecentFileActions(files.make(3));
    EXPECT_EQ(list->contentHeight(), 159);
    EXPECT_GE(bar.sizeHint().height(), 211);

    QAction* exit = bar.addBarButton("Exit");
    auto* options = new QAction("Options", &bar);
    bar.addBarAction(options, Qt::ToolButtonTextBesideIcon);
    bar.addBarAction(new QAction("Hidden", &bar), Qt::ToolButtonTextUnderIcon);
    ASSERT_EQ(bar.buttons().size(), 2) << "a text-under-icon button is refused";
    EXPECT_EQ(bar.buttons().at(0)->defaultAction(), exit);
    EXPECT_EQ(bar.buttons().at(1)->defaultAction(), options);

    bar.resize(600, 400);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    HWMSysPopupRibbonButton* first = bar.buttons().at(0);
    const int b = first->sizeHint().width();
    // In a bar of 600 by 400 the first button starts at x = 595 - b and y = 375 and is b + 1 wide,
    // so its right edge is at 595 whatever its text. The first button added is the rightmost.
    EXPECT_EQ(first->geometry(), QRect(600 - 6 + 1 - b, 400 - 29 + 4, b + 1, 23));
    // The second button ends at 589 - b, which leaves five free pixels before the first one.
    EXPECT_EQ(bar.buttons().at(1)->geometry().right(), 600 - 6 + 1 - b - 6);
    EXPECT_EQ(list->geometry().top(), 12);
    // The list spans rows 12 to 364, ten pixels short of the button row that starts at 375.
    EXPECT_EQ(list->geometry().bottom(), 400 - 36);
    EXPECT_EQ(list->geometry().width(), list->sizeHint().width());
}

TEST(HWMRibbonSystemPopupBar, PagePopupAlwaysCoversThePageArea)
{
    HWMRibbonSystemPopupBar bar;
    auto* command = bar.addAction("Export");
    QMenu* page = bar.addPopupPage("Export as", command, true);
    auto* popup = qobject_cast<HWMRibbonPageSystemPopup*>(page);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->popupBar(), &bar) << "told by the parent event";
    EXPECT_EQ(command->menu(), page);
    EXPECT_EQ(command->objectName(), "SplitActionPopup_");
    EXPECT_EQ(page->property("HWMRibbonPageSystemPopup").toInt(), 1);
    ASSERT_FALSE(page->actions().isEmpty());
    EXPECT_EQ(page->actions().last()->text(), "HWMRibbonPageSystemPopupSeparator");
    page->addAction("DXF drawing");

    bar.move(100, 50);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    // Asks for a place well away from the page area; the popup must end up at the bar's own point
    // (186, 4) all the same.
    page->popup(QPoint(700, 500));
    const QPoint pageArea = bar.mapToGlobal(QPoint(186, 4));
    // The place may be corrected only after further events, so this waits for up to 30 seconds.
    // The checks that follow repeat the condition to print the actual values on a failure.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return page->geometry().topLeft() == pageArea && page->width() == 338; }, 30000));
    EXPECT_EQ(page->geometry().topLeft(), pageArea);
    EXPECT_EQ(page->width(), 338);
    // A later move must be undone as well, not just the first placing.
    page->move(10, 10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->geometry().topLeft() == pageArea; }, 30000));
    EXPECT_EQ(page->geometry().topLeft(), pageArea);
}

TEST(QtnEventParent, HasATypeOfItsOwnSoRealParentChangesAreNotTakenForIt)
{
    // Qt sends ParentChange itself on each setParent, so sharing that type would make the popup
    // read an ordinary event as a QtnEventParent. Custom types start at QEvent::User.
    EXPECT_NE(QtnEventParent::eventType(), QEvent::ParentChange);
    EXPECT_GE(int(QtnEventParent::eventType()), int(QEvent::User));

    HWMRibbonSystemPopupBar bar;
    HWMRibbonPageSystemPopup popup("Page");
    QWidget other;
    // The flags are passed along because setParent with one argument resets them.
    popup.setParent(&other, popup.windowFlags()); // a real parent change
    EXPECT_EQ(popup.popupBar(), nullptr);
    QtnEventParent event(&bar);
    // sendEvent delivers before it returns and does not take ownership, so the event can live on
    // the stack.
    QApplication::sendEvent(&popup, &event);
    EXPECT_EQ(popup.popupBar(), &bar);
    HWMRibbonSystemPopupBar second;
    QtnEventParent again(&second);
    QApplication::sendEvent(&popup, &again);
    EXPECT_EQ(popup.popupBar(), &bar) << "the first bar stays";
    // Detaches the popup before the scope ends: other is destroyed first and would otherwise
    // delete its child, which lives on the stack.
    popup.setParent(nullptr);
}
