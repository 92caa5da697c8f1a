/*
 * Checks the sizes and the pixels that the style gives menu items, depending on the dynamic
 * property set on the widget it is asked about. The fixture writes a theme of distinct colours,
 * selects it and marks three widgets. Each test then builds an option with menuItem and passes it
 * through sizeOf or draw, or calls the style directly. Sizes are compared as numbers, while
 * painting goes to a white image whose pixels are compared with the theme's colours.
 */
#include "HWMRibbonStyle.h"
#include "StyleTestSupport.h"

#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include <gtest/gtest.h>

namespace {

// Starts each item from the same base, so that a test changes just what it is about. With
// maxIconWidth 0 the width formula falls back to its minimum icon column of 16: contents 100 wide
// give 100 - 6 + 16 + 15 = 125.
QStyleOptionMenuItem menuItem(QStyleOptionMenuItem::MenuItemType type, const QString& text)
{
    QStyleOptionMenuItem item;
    item.menuItemType = type;
    item.text = text;
    item.state = QStyle::State_Enabled;
    // The last pixel of this rectangle is (199, 45), which is why the hover tests count columns
    // back from 199.
    item.rect = QRect(0, 0, 200, 46);
    item.maxIconWidth = 0;
    return item;
}

class MenuItems : public ::testing::Test
{
protected:
    // The style member already exists when this runs, so the theme is written first and then
    // selected by the same name. The properties tell the three widgets apart; sysbar and page are
    // both QMenu and would otherwise look the same to the style.
    void SetUp() override
    {
        writeTheme(QStringLiteral("Menus"), "[SystemPopupBar]\n"
                                            "clrHWMRibbonSystemPopupBarMenuItemHover=#101112\n"
                                            "clrHWMRibbonSystemPopupBarMenuItemHasSubHover=#202122\n"
                                            "clrHWMRibbonSystemPopupBarMenuItemHoverBorder=#303132\n"
                                            "clrHWMRibbonSystemPopupBarMenuItemIndicator=#404142\n"
                                            "clrHWMRibbonPageSystemPopupSeparator=#505152\n"
                                            "clrPageSystemSecondPopupTitleBackground=#606162\n");
        style.setCurrentTheme(QStringLiteral("Menus"));
        sysbar.setProperty("HWMRibbonSystemPopupBar", true);
        page.setProperty("HWMRibbonPageSystemPopup", true);
        recent.setProperty("HWMRibbonPageSystemRecentFileList", true);
    }
    // The default contents of 100 x 20 are the source of the 100 in the expected widths; the
    // expected heights show that 20 is replaced for these items.
    QSize sizeOf(const QStyleOptionMenuItem& item, const QWidget* widget,
                 QSize contents = QSize(100, 20)) const
    {
        return style.sizeFromContents(QStyle::CT_MenuItem, &item, contents, widget);
    }
    // Also expects drawMenuItem to return true, so an item that the style declines fails here,
    // before its pixels are compared. The item's rectangle must start at (0, 0), as the image has
    // just its size.
    QImage draw(const QStyleOptionMenuItem& item, const QWidget* widget)
    {
        QImage image(item.rect.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        EXPECT_TRUE(style.drawMenuItem(&item, &painter, widget));
        return image;
    }

    HWMRibbonStyle style;
    QMenu sysbar;
    QMenu page;
    QWidget recent;
};

} // namespace

TEST_F(MenuItems, SizesOfSystemPopupItems)
{
    const auto normal = menuItem(QStyleOptionMenuItem::Normal, QStringLiteral("Open"));
    const auto separator = menuItem(QStyleOptionMenuItem::Separator, QString());
    const auto withTab = menuItem(QStyleOptionMenuItem::Normal, QStringLiteral("Open\tCtrl+O"));
    const auto subMenu = menuItem(QStyleOptionMenuItem::SubMenu, QStringLiteral("Open"));
    const auto title = menuItem(QStyleOptionMenuItem::Normal, QStringLiteral("PopupLable_Recent"));

    // Width: contents - 6 (no icon) + max(maxIconWidth, 16) + 15.
    EXPECT_EQ(sizeOf(normal, &sysbar), QSize(100 - 6 + 16 + 15, 46));
    // The same separator is 3 high in the popup bar but 9 in the page popup, so the height comes
    // from the widget and not from the option.
    EXPECT_EQ(sizeOf(separator, &sysbar).height(), 3);
    EXPECT_EQ(sizeOf(separator, &page).height(), 9);
    EXPECT_EQ(sizeOf(normal, &page), QSize(100 - 6 + 16 + 15, 34));
    // A tab in the text marks a shortcut and adds 20: 125 becomes 145. A submenu adds 12 instead
    // and gives 137.
    EXPECT_EQ(sizeOf(withTab, &sysbar).width(), sizeOf(normal, &sysbar).width() + 20);
    EXPECT_EQ(sizeOf(subMenu, &sysbar).width(), sizeOf(normal, &sysbar).width() + 12);
    // The recent file list keeps the contents width and replaces just the height.
    EXPECT_EQ(sizeOf(normal, &recent), QSize(100, 44));
    // A width of 1 keeps the title from deciding how wide the page popup becomes.
    EXPECT_EQ(sizeOf(title, &page).width(), 1);
    // A title marker means nothing in the popup bar itself.
    EXPECT_EQ(sizeOf(title, &sysbar).height(), 46);
    // Other options in those menus keep the contents size.
    QStyleOption plain;
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_MenuItem, &plain, QSize(70, 13), &sysbar), QSize(70, 13));
}

TEST_F(MenuItems, DefaultItemIsWiderByItsBoldText)
{
    auto item = menuItem(QStyleOptionMenuItem::DefaultItem, QStringLiteral("Recent Documents"));
    auto normal = menuItem(QStyleOptionMenuItem::Normal, QStringLiteral("Recent Documents"));
    QFont bold = item.font;
    bold.setWeight(75);
    // The gain is measured instead of written as a number, because it depends on the font of the
    // machine. Both items get the same contents width, so the bold text is the sole source of the
    // difference.
    const int extra = QFontMetrics(bold).horizontalAdvance(item.text) -
                      QFontMetrics(item.font).horizontalAdvance(item.text);
    EXPECT_EQ(sizeOf(item, &page).width(), sizeOf(normal, &page).width() + extra);
}

TEST_F(MenuItems, HoveredSubMenuItemOfThePopupBar)
{
    // The text is empty so that no letters cover the sampled pixels.
    auto item = menuItem(QStyleOptionMenuItem::SubMenu, QString());
    item.state |= QStyle::State_Selected;
    const QImage image = draw(item, &sysbar);
    const QColor fill(QStringLiteral("#202122"));
    const QColor border(QStringLiteral("#303132"));
    const QColor indicator(QStringLiteral("#404142"));
    EXPECT_EQ(image.pixelColor(0, 0), border);
    EXPECT_EQ(image.pixelColor(199, 45), border);
    // This must be the colour for items with a submenu; the plain hover colour #101112 here would
    // mean that the item type was ignored.
    EXPECT_EQ(image.pixelColor(40, 20), fill);
    EXPECT_EQ(image.pixelColor(199 - 24, 20), border); // the line before the indicator area
    // The indicator area is sampled near its top left at (176, 3) and near its bottom right at
    // (197, 43), just right of the dividing line at x 175.
    EXPECT_EQ(image.pixelColor(199 - 23, 3), indicator);
    EXPECT_EQ(image.pixelColor(199 - 2, 43), indicator);
}

TEST_F(MenuItems, HoveredItemWithoutSubMenuHasNoIndicatorArea)
{
    auto item = menuItem(QStyleOptionMenuItem::Normal, QString());
    item.state |= QStyle::State_Selected;
    const QImage image = draw(item, &sysbar);
    EXPECT_EQ(image.pixelColor(40, 20), QColor(QStringLiteral("#101112")));
    // Column 189 lies inside the indicator area of a submenu item, so the plain hover fill here
    // shows that no such area was painted.
    EXPECT_EQ(image.pixelColor(199 - 10, 20), QColor(QStringLiteral("#101112")));
}

TEST_F(MenuItems, PageSeparatorSolidOnlyForItsMarkerText)
{
    // Counts the separator-coloured pixels in row 9 / 2 - 1 = 3, from x 2 to 120 - 4 = 116. That
    // is 115 pixels, so a result of 115 means a line without gaps.
    const auto lineOf = [&](const QString& text) {
        auto item = menuItem(QStyleOptionMenuItem::Separator, text);
        item.rect = QRect(0, 0, 120, 9);
        const QImage image = draw(item, &page);
        int ink = 0;
        for (int x = 2; x <= 116; ++x)
            ink += image.pixelColor(x, 9 / 2 - 1) == QColor(QStringLiteral("#505152"));
        return ink;
    };
    EXPECT_EQ(lineOf(QStringLiteral("HWMRibbonPageSystemPopupSeparator")), 115);
    const int dotted = lineOf(QStringLiteral("other"));
    // The limits are loose on purpose: they demand a line with gaps, without fixing the dot
    // pattern.
    EXPECT_GT(dotted, 20);
    EXPECT_LT(dotted, 100);
}

TEST_F(MenuItems, PageTitleIsABand)
{
    auto item = menuItem(QStyleOptionMenuItem::Normal, QStringLiteral("PopupLable_Recent"));
    item.rect = QRect(0, 0, 150, 30);
    const QImage image = draw(item, &page);
    // Points near two opposite corners show that the colour fills the item and not just the ground
    // behind the text.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(QStringLiteral("#606162")));
    EXPECT_EQ(image.pixelColor(148, 28), QColor(QStringLiteral("#606162")));
}

TEST_F(MenuItems, ShortcutIsDrawnRightOfTheText)
{
    // Same item with and without a shortcut: the shortcut adds ink only right of the text rectangle.
    auto plain = menuItem(QStyleOptionMenuItem::Normal, QStringLiteral("W"));
    auto withKey = menuItem(QStyleOptionMenuItem::Normal, QStringLiteral("W\tWWW"));
    // Both items reserve the same shortcut column, so their layout agrees and the images can
    // differ by the shortcut alone.
    plain.tabWidth = withKey.tabWidth = 40;
    plain.rect = withKey.rect = QRect(0, 0, 200, 24);
    QMenu menu;
    const QImage a = draw(plain, &menu);
    const QImage b = draw(withKey, &menu);
    const int checkcol = style.pixelMetric(QStyle::PM_ToolBarIconSize, &plain, &menu);
    // The text starts at checkcol + 5 and leaves 40 for the shortcut and 15 more at the right. The
    // icon column cancels out, so the result is 200 - 55 = 145 for any icon size.
    const int textRight = checkcol + 5 + 200 - (checkcol + 5) - 40 - 15;
    int firstDifference = -1;
    // Scans column by column, so the first hit is the leftmost difference. The break leaves just
    // the inner loop; the outer one stops because firstDifference is no longer negative. Equal
    // images leave -1, which the assertion below catches.
    for (int x = 0; x < 200 && firstDifference < 0; ++x)
        for (int y = 0; y < 24; ++y)
            if (a.pixelColor(x, y) != b.pixelColor(x, y)) {
                firstDifference = x;
                break;
            }
    ASSERT_GE(firstDifference, 0);
    // Six pixels of slack on either side, 139 to 150, allow for where the font puts the first ink
    // of a letter.
    EXPECT_GE(firstDifference, textRight - 6);
    EXPECT_LT(firstDifference, textRight + 6);
}

TEST_F(MenuItems, NonMenuOptionIsLeftToTheKit)
{
    // A bare QStyleOption carries no menu item data, so the style has to return false for a plain
    // menu and a marked one alike. The draw helper can't be used here, since it expects true.
    QStyleOption option;
    QImage image(10, 10, QImage::Format_ARGB32);
    QPainter painter(&image);
    QMenu menu;
    EXPECT_FALSE(style.drawMenuItem(&option, &painter, &menu));
    EXPECT_FALSE(style.drawMenuItem(&option, &painter, &page));
}
