/*
 * Checks the styled list, scroll bar, tab, edit, combo and table controls against fixed sizes,
 * names and style sheets. The scroll bar case works on two things that outlive a single control:
 * the sheet file under the program folder and the static text held by KVXScrollBar. It removes the
 * file and empties the text when it ends, so that nothing of it reaches a case run later in the
 * same process. Tab widths are compared with those of a plain QTabBar, because the absolute
 * numbers depend on font and style.
 */
#include "KVXCombobox.h"
#include "KVXCustomTabWidget.h"
#include "KVXDateEdit.h"
#include "KVXListWidget.h"
#include "KVXScrollBar.h"
#include "KVXTabBar.h"
#include "KVXTabWidget.h"
#include "KVXTableView.h"
#include "KVXTextEdit.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QPointer>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Exposes the protected hint for the comparison with a plain tab bar.
class OpenTabBar : public KVXTabBar
{
public:
    using KVXTabBar::tabSizeHint;
};

// The yardstick for OpenTabBar: tabSizeHint is protected in QTabBar too, so it needs the same
// using declaration to be called from a test.
class PlainTabBar : public QTabBar
{
public:
    using QTabBar::tabSizeHint;
};

QString scrollSheetPath()
{
    return testProgramDir() + QStringLiteral("/res/Theme_Default/Qss/ScrollBar.qss");
}

// A failed ASSERT_TRUE leaves only this helper, not the test that called it. The file is closed
// when the function returns, so the text is on disk before the next scroll bar is built.
void writeScrollSheet(const QByteArray& text)
{
    QDir().mkpath(testProgramDir() + QStringLiteral("/res/Theme_Default/Qss"));
    QFile file(scrollSheetPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}
} // namespace

TEST(KVXListWidgetTest, AddNewItemGivesTheRowHeightAndAppends)
{
    KVXListWidget list;
    EXPECT_EQ(list.objectName(), QStringLiteral("KVXListWidget"));
    list.addItem(QStringLiteral("first"));
    auto* item = new QListWidgetItem(QStringLiteral("second"));
    // The height starts at 18 and must become 26, while the width of 120 must survive; this shows
    // that only the height is overwritten.
    item->setSizeHint(QSize(120, 18));
    list.addNewItem(item);
    EXPECT_EQ(item->sizeHint(), QSize(120, 26));
    EXPECT_EQ(list.item(list.count() - 1), item);
    EXPECT_EQ(list.getItemFromIndex(list.getIndexFromItem(item)), item);
    // A null item must be ignored: the count stays at 2, one from addItem and one from addNewItem.
    list.addNewItem(nullptr);
    EXPECT_EQ(list.count(), 2);
}

TEST(KVXScrollBarTest, SheetIsReadOnceAndAMissingFileIsTriedAgain)
{
    // The text is shared by all instances, so it must be empty here or the first bar would not
    // read the file.
    KVXScrollBar::m_strQSSContent.clear();
    writeScrollSheet("QScrollBar{width:8px;}");
    KVXScrollBar first;
    // The file now says 20px, but the second bar must still carry 8px, which proves that it took
    // the stored text.
    writeScrollSheet("QScrollBar{width:20px;}");
    KVXScrollBar second(Qt::Horizontal);
    EXPECT_EQ(first.styleSheet(), QStringLiteral("QScrollBar{width:8px;}"));
    EXPECT_EQ(second.styleSheet(), first.styleSheet());
    EXPECT_EQ(second.orientation(), Qt::Horizontal);

    // Second half: with neither text nor file the bar gets no sheet. That empty result must not
    // count as loaded, so the next bar reads the new file and gets 9px.
    KVXScrollBar::m_strQSSContent.clear();
    QFile::remove(scrollSheetPath());
    KVXScrollBar missing;
    EXPECT_TRUE(missing.styleSheet().isEmpty());
    writeScrollSheet("QScrollBar{width:9px;}");
    KVXScrollBar retried;
    EXPECT_EQ(retried.styleSheet(), QStringLiteral("QScrollBar{width:9px;}"));
    QFile::remove(scrollSheetPath());
    KVXScrollBar::m_strQSSContent.clear();
}

TEST(KVXTabBarTest, TabsAreTenPixelsWider)
{
    OpenTabBar bar;
    PlainTabBar plain;
    for (const QString& title : {QStringLiteral("Drawing"), QStringLiteral("A longer title")}) {
        bar.addTab(title);
        plain.addTab(title);
    }
    // A plain hint of 60 x 24, for example, calls for 70 x 24 here; the height must not change.
    for (int i = 0; i < 2; ++i) {
        const QSize standard = plain.tabSizeHint(i);
        EXPECT_EQ(bar.tabSizeHint(i), QSize(standard.width() + 10, standard.height()));
    }
    KVXCustomTabWidget tabs;
    EXPECT_NE(qobject_cast<KVXTabBar*>(tabs.tabBar()), nullptr);
}

TEST(KVXTabWidgetTest, ClosingATabKeepsItsPage)
{
    KVXTabWidget tabs;
    EXPECT_EQ(tabs.tabPosition(), QTabWidget::South);
    EXPECT_TRUE(tabs.styleSheet().contains(QStringLiteral("/images/TabBar-close.png")));
    // The QPointer turns null if the page is deleted, so the check after the click can tell a
    // removed page from a destroyed one.
    QPointer<QWidget> page = new QWidget;
    tabs.addTab(page, QStringLiteral("one"));
    tabs.addTab(new QWidget(&tabs), QStringLiteral("two"));
    EXPECT_EQ(tabs.tabBar()->tabButton(0, QTabBar::RightSide), nullptr);
    tabs.setTabIsClosable(true);
    auto* close = qobject_cast<QAbstractButton*>(tabs.tabBar()->tabButton(0, QTabBar::RightSide));
    ASSERT_NE(close, nullptr);
    // click() runs the connected slots before it returns, so the count can be checked at once.
    close->click();
    EXPECT_EQ(tabs.count(), 1);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(tabs.indexOf(page), -1);
    // The page has outlived its tab, so the test deletes it itself.
    delete page;
}

TEST(KVXTabWidgetTest, CloseButtonShowTypeHidesOnlyThatTab)
{
    KVXTabWidget tabs;
    for (int i = 0; i < 4; ++i)
        tabs.addTab(new QWidget(&tabs), QStringLiteral("tab %1").arg(i));
    tabs.setTabClosebuttonShowType(2, KVXTabWidget::HideCloseButton); // no buttons yet: nothing happens
    tabs.setTabIsClosable(true);
    tabs.setTabClosebuttonShowType(2, KVXTabWidget::HideCloseButton);
    // The value 0 must leave the button of tab 3 at its normal size.
    tabs.setTabClosebuttonShowType(3, KVXTabWidget::KVXCloseButtonSowType(0));
    // Index 9 is beyond the four tabs and must change nothing.
    tabs.setTabClosebuttonShowType(9, KVXTabWidget::HideCloseButton);
    for (int i = 0; i < 4; ++i) {
        QWidget* button = tabs.tabBar()->tabButton(i, QTabBar::RightSide);
        ASSERT_NE(button, nullptr);
        // A hidden button still exists but has a maximum size of 0 x 0. The comparison is
        // therefore true for i = 2 and false for 0, 1 and 3.
        EXPECT_EQ(button->maximumSize() == QSize(0, 0), i == 2) << i;
    }
}

TEST(KVXStyledControlsTest, EditsComboAndTableDefaults)
{
    KVXDateEdit date;
    KVXTextEdit text;
    EXPECT_EQ(date.size(), QSize(279, 26));
    // The maximum equals the size, so a layout cannot stretch the date edit.
    EXPECT_EQ(date.maximumSize(), QSize(279, 26));
    EXPECT_EQ(text.size(), QSize(279, 26));
    EXPECT_EQ(date.objectName(), QStringLiteral("KVXDateEdit"));
    EXPECT_EQ(text.objectName(), QStringLiteral("KVXTextEdit"));
    EXPECT_EQ(KVXTextEdit(nullptr, 100, 40).size(), QSize(100, 40));

    KVXCombobox combo;
    EXPECT_EQ(combo.objectName(), QStringLiteral("KVXCombobox"));
    EXPECT_NE(qobject_cast<QListView*>(combo.view()), nullptr);
    combo.setAttributes({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(combo.attributes(), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    KVXTableView table(nullptr);
    EXPECT_TRUE(table.objectName().isEmpty());
}
