// The paint manager's reduced groups, panels, corner buttons, indicators and kit colour file,
// checked pixel by pixel against a theme of distinct colours.
#include "HWMRibbonPaintManager.h"
#include "HWMRibbonStyle.h"
#include "HWMRibbonStylePrivate.h"
#include "StyleTestSupport.h"

#include <CommonStylePrivate.h>
#include <DrawHelpers.h>
#include <RibbonGroup.h>
#include <RibbonTitleButton.h>
#include <StyleOptionRibbonToolButton.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>
#include <QToolButton>

#include <gtest/gtest.h>

using HarloRibbon::StyleOptionRibbonToolButton;

namespace {

// Nearly every test below names a theme key by its colour, so the values must stay distinct: a
// pixel then tells which key painted it. Two keys sharing a colour would let a mix-up pass.
// clrCustomToolButton is written as three decimal numbers, so the test that looks for QColor(1, 2,
// 250) covers that notation too.
const QByteArray kButtonsTheme = "[ToolButton]\n"
                                 "clrToolButtonBorder=#0000A1\n"
                                 "clrToolButtonPressedBorder=#0000A2\n"
                                 "clrToolButtonCheckedBorder=#0000A3\n"
                                 "clrToolButtonPressDown=#0000B1\n"
                                 "clrToolButtonhighlight=#0000B2\n"
                                 "clrToolButtonChecked=#0000B3\n"
                                 "clrIndicatorArrowDown=#0000C1\n"
                                 "clrToolButtonHasMenuSplitUpPressDown=#001001\n"
                                 "clrToolButtonHasMenuSplitUpPressDown_SplitDown=#001002\n"
                                 "clrToolButtonHasMenuSplitUpHigtLight=#001003\n"
                                 "clrToolButtonHasMenuSplitUpHigtLight_SplitDown=#001004\n"
                                 "clrToolButtonHasMenuChecked=#001005\n"
                                 "clrToolButtonHasMenuSplitDownPressDown=#001006\n"
                                 "clrToolButtonHasMenuSplitDownPressDown_SplitUp=#001007\n"
                                 "clrToolButtonHasMenuSplitDownHigtLight=#001008\n"
                                 "clrToolButtonHasMenuSplitDownHigtLight_SplitUp=#001009\n"
                                 "clrCloseButtonhighlight=#00C0C1\n"
                                 "clrCustomToolButton=1 2 250\n"
                                 "[PopGroupToolButton]\n"
                                 "clrPopGroupToolButtonBorder=#002001\n"
                                 "clrPopGroupToolButtonHoverBorder=#002002\n"
                                 "clrPopGroupToolButtonHasMenuSplitDownHigtLight=#002003\n"
                                 "clrPopGroupToolButtonHasMenuSplitDownHigtLight_SplitUp=#002004\n"
                                 "[PopGroup]\n"
                                 "clrPopGroupButtonBorder=#003001\n"
                                 "clrPopGroupButtonBackground=#003002\n"
                                 "clrPopGroupButtonHoverBorder=#003003\n"
                                 "clrPopGroupButtonHoverBackground=#003004\n"
                                 "clrPopGroupButtonIndicatorHover=#003005\n"
                                 "clrPopGroupLockButtonHoverBorder=#003006\n"
                                 "clrPopGroupLockButtonHoverBackground=#003007\n"
                                 "clrPopGroupLockButtonBorder=#003008\n"
                                 "clrPopGroupLockButtonBackground=#003009\n"
                                 "[Group]\n"
                                 "clrGroupTitleText=#000000\n"
                                 "[SystemPopupBar]\n"
                                 "clrHWMRibbonSystemPopupBarIndicatorArrow=#004001\n"
                                 "[OtherMenu]\n"
                                 "clrMenuitemSeparator=#005001\n"
                                 "clrIndicatorMenuCheckMark=#005002\n"
                                 "[ReducedGroup]\n"
                                 "clrReducedGroupHoverBorder=#006001\n"
                                 "clrReducedGroupHoverBackground=#006002\n"
                                 "clrReducedGroupPopUpBorder=#006003\n"
                                 "clrReducedGroupPopUpBackground=#006004\n"
                                 "clrReducedGroupText=#006005\n"
                                 "clrRibbonGroupSeparator=#006006\n"
                                 "clrReducedGroupIndicatorArrowDown=#006007\n"
                                 "clrReducedGroupHoverIndicatorArrowDown=#006008\n"
                                 "clrReducedGroupPopUpIndicatorArrowDown=#006009\n";

// The colour file lies under the test program's own folder, so it is shared by the tests that run
// there. A test that writes it has to remove it again.
QString officeThemePath()
{
    return testProgramDir() + QStringLiteral("res/OfficeTheme.ini");
}

// The file is closed when the function returns, so a style made afterwards finds the whole
// content. A failed ASSERT_TRUE leaves just this helper; the calling test runs on and fails at its
// own checks.
void writeOfficeTheme(const QByteArray& content)
{
    QDir().mkpath(testProgramDir() + QStringLiteral("res"));
    QFile file(officeThemePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// One flat colour lets boundsOf find the exact rectangle where the icon was painted.
QIcon solidIcon(int side, const QColor& color)
{
    QPixmap pixmap(side, side);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// Holds a style with the theme of distinct colours and a white 100 x 100 image to paint on. White
// is not among the theme's colours, so a white pixel means that nothing was painted there. The
// image keeps its content between draws, which is why tests fill it with white again before the
// next one.
class PaintManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixture's style was constructed before this line, so it can pick up the theme by
        // name here, but not a colour file that a test writes later.
        writeTheme(QStringLiteral("Buttons"), kButtonsTheme);
        style.setCurrentTheme(QStringLiteral("Buttons"));
        image.fill(Qt::white);
    }
    // The cast is not checked at run time. It relies on HWMRibbonStyle having an
    // HWMRibbonPaintManager as its paint manager, which gives the tests access to the draw
    // methods.
    HWMRibbonPaintManager* manager() { return static_cast<HWMRibbonPaintManager*>(style.paintManager()); }
    QColor at(int x, int y) const { return image.pixelColor(x, y); }
    // Counts exact matches, so blended pixels at the edges of text and glyphs don't count.
    int count(const QColor& color) const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == color;
        return n;
    }
    // The smallest rectangle holding every pixel of the colour.
    QRect boundsOf(const QColor& color) const
    {
        // Starts as a null rectangle; uniting that with the first pixel gives the pixel itself. If
        // the colour is missing the result stays null, so tests check isEmpty before they compare
        // positions. Gaps between matching pixels don't show in the result.
        QRect bounds;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == color)
                    bounds |= QRect(x, y, 1, 1);
        return bounds;
    }

    HWMRibbonStyle style;
    QImage image{100, 100, QImage::Format_ARGB32};
};

// Describes a reduced group on a 60 x 90 button. The side of the icon is the parameter because it
// decides whether the icon gets a box: 16 does, 32 does not.
StyleOptionRibbonToolButton reducedGroupOption(int iconSide)
{
    StyleOptionRibbonToolButton option;
    option.rect = QRect(0, 0, 60, 90);
    option.state = QStyle::State_Enabled;
    option.iconSize = QSize(iconSide, iconSide);
    option.icon = solidIcon(iconSide, QColor(250, 0, 0));
    option.text = QStringLiteral("Clipboard");
    option.fontMetrics = QFontMetrics(option.font);
    return option;
}

} // namespace

TEST_F(PaintManager, ReducedGroupBoxesOnlyASmallIcon)
{
    // Gives the box border a colour of its own, so that its bounds can be measured.
    writeOfficeTheme("[Ribbon]\nMenuPopupSeparator=#123456\n");
    HWMRibbonStyle boxed; // reads the colour file as it is made
    // The style has read the file by now. Removing it at once keeps these colours out of the
    // styles that later tests create.
    QFile::remove(officeThemePath());
    // The fixture's style can't serve here, because it was made before the colour file existed.
    // The new one needs the theme selected again.
    boxed.setCurrentTheme(QStringLiteral("Buttons"));
    auto* pm = static_cast<HWMRibbonPaintManager*>(boxed.paintManager());

    StyleOptionRibbonToolButton option = reducedGroupOption(16);
    {
        // The block ends the painter before the image is read; the other tests scope their
        // painters in the same way.
        QPainter painter(&image);
        pm->drawReducedGroup(&option, &painter, nullptr);
    }
    // The box: 5 pixels round the icon, centred on the button, from y 5 to 16 + 15.
    const QRect box(QPoint(17, 5), QPoint(42, 31));
    // The icon starts at (60 - 16) / 2 = 22 and ends at 37, so 5 pixels on each side give 17 to
    // 42. Vertically the icon covers 10 to 25, and the box reaches one pixel further below it than
    // above.
    EXPECT_EQ(boundsOf(QColor("#123456")), box);
    // This point is inside the box but outside the icon, so it shows the box's ground colour.
    EXPECT_EQ(at(20, 8), pm->baseColor(4));
    EXPECT_EQ(boundsOf(QColor(250, 0, 0)), QRect(22, 10, 16, 16));

    image.fill(Qt::white);
    option = reducedGroupOption(32);
    {
        QPainter painter(&image);
        pm->drawReducedGroup(&option, &painter, nullptr);
    }
    // An icon of 32 gets no box at all, so the border colour must not appear anywhere.
    EXPECT_EQ(count(QColor("#123456")), 0);
    const QRect icon = boundsOf(QColor(250, 0, 0));
    EXPECT_EQ(icon.size(), QSize(32, 32));
    // (60 - 32) / 2 = 14: the icon is centred on the whole button, including the separator column
    // at the right.
    EXPECT_EQ(icon.left(), 14);
}

TEST_F(PaintManager, ReducedGroupFillsByState)
{
    // A null colour means that the pixel must stay white. The last two rows expect the same
    // colours, which shows that an open popup wins over the mouse.
    struct Case
    {
        const char* name;
        QStyle::State state;
        bool open;
        const char* fill;
        const char* border;
        const char* arrow;
    } cases[] = {
        {"rest", QStyle::State_Enabled, false, nullptr, nullptr, "#006007"},
        {"hover", QStyle::State_Enabled | QStyle::State_MouseOver, false, "#006002", "#006001", "#006008"},
        {"open", QStyle::State_Enabled, true, "#006004", "#006003", "#006009"},
        {"open under the mouse", QStyle::State_Enabled | QStyle::State_MouseOver, true, "#006004", "#006003",
         "#006009"},
    };
    for (const Case& c : cases) {
        image.fill(Qt::white);
        StyleOptionRibbonToolButton option = reducedGroupOption(32);
        option.state = c.state;
        // An open popup reaches the paint manager through the HasMenu feature and not through a
        // state flag.
        if (c.open)
            option.features |= QStyleOptionToolButton::HasMenu;
        {
            QPainter painter(&image);
            manager()->drawReducedGroup(&option, &painter, nullptr);
        }
        // The fill is sampled at (2, 2), inside the frame, and the border at both of its sides,
        // columns 0 and 54.
        EXPECT_EQ(at(2, 2), c.fill ? QColor(c.fill) : QColor(Qt::white)) << c.name;
        EXPECT_EQ(at(0, 50), c.border ? QColor(c.border) : QColor(Qt::white)) << c.name;
        EXPECT_EQ(at(54, 50), c.border ? QColor(c.border) : QColor(Qt::white)) << c.name;
        // The body ends 5 pixels before the separator column at right - 1.
        EXPECT_EQ(at(56, 50), QColor(Qt::white)) << c.name;
        // The separator is expected in every state, also at rest, when the body has neither fill
        // nor border.
        EXPECT_EQ(at(58, 50), QColor("#006006")) << c.name;
        // The test asks for some ink in the right colour and leaves the shape of the arrow open.
        // Each state has its own arrow colour, so an arrow of another state would not count.
        EXPECT_GT(count(QColor(c.arrow)), 0) << c.name;
        EXPECT_GT(count(QColor("#006005")), 0) << c.name; // the group's text
    }
}

TEST_F(PaintManager, SplitButtonColoursByState)
{
    // A large split button: the menu part is the strip under the icon.
    StyleOptionRibbonToolButton option;
    option.rect = QRect(0, 0, 44, 66);
    option.features = QStyleOptionToolButton::MenuButtonPopup;
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    option.toolButtonStyle = Qt::ToolButtonTextUnderIcon;
    option.iconSize = QSize(32, 32);
    // The strip is taken from the style's own layout, so the sample point below follows if its
    // height changes.
    const QRect menu = style.subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu);
    const QPoint inMain(20, 10);
    // The button's last row is 65, so this is about the middle of the strip at the bottom. A strip
    // 20 high would give y = 55.
    const QPoint inMenu(20, 65 - menu.height() / 2);
    const auto on = QStyle::State_Enabled;
    const auto hover = QStyle::State_MouseOver;
    const auto down = QStyle::State_Sunken;
    // The active sub-control decides which half gets the main colour of the state; the other half
    // gets the partner colour. With the menu part hovered, the menu is #001008 and the button part
    // #001009. The border depends on the state alone and not on the half. The checked row has no
    // active part and gives both halves one colour, and the last row shows that a disabled button
    // ignores the mouse.
    struct Case
    {
        const char* name;
        QStyle::State state;
        QStyle::SubControls active;
        const char* main;
        const char* menu;
        const char* border;
    } cases[] = {
        {"rest", on, QStyle::SC_None, nullptr, nullptr, nullptr},
        {"button hover", on | hover, QStyle::SC_ToolButton, "#001003", "#001004", "#0000A1"},
        {"menu hover", on | hover, QStyle::SC_ToolButtonMenu, "#001009", "#001008", "#0000A1"},
        {"button pressed", on | hover | down, QStyle::SC_ToolButton, "#001001", "#001002", "#0000A2"},
        {"menu pressed", on | down, QStyle::SC_ToolButtonMenu, "#001007", "#001006", "#0000A2"},
        {"checked", on | QStyle::State_On, QStyle::SC_None, "#001005", "#001005", "#0000A3"},
        {"disabled under the mouse", hover, QStyle::SC_ToolButton, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        image.fill(Qt::white);
        option.state = c.state;
        option.activeSubControls = c.active;
        {
            QPainter painter(&image);
            // True is expected even in the rows where nothing is painted: the button counts as
            // handled, and an empty panel is its correct look.
            EXPECT_TRUE(manager()->drawPanelButtonTool(&option, &painter, nullptr)) << c.name;
        }
        EXPECT_EQ(at(inMain.x(), inMain.y()), c.main ? QColor(c.main) : QColor(Qt::white)) << c.name;
        EXPECT_EQ(at(inMenu.x(), inMenu.y()), c.menu ? QColor(c.menu) : QColor(Qt::white)) << c.name;
        // Columns 0 and 43 are the two outer edges of the 44 pixel wide button.
        EXPECT_EQ(at(0, 30), c.border ? QColor(c.border) : QColor(Qt::white)) << c.name;
        EXPECT_EQ(at(43, 30), c.border ? QColor(c.border) : QColor(Qt::white)) << c.name;
    }
}

TEST_F(PaintManager, AutoRaisePanelByState)
{
    StyleOptionRibbonToolButton option;
    option.rect = QRect(0, 0, 30, 22);
    option.toolButtonStyle = Qt::ToolButtonIconOnly;
    // The rows fix the order of precedence: pressed wins over hover, and a disabled button shows
    // no panel even when it is checked and under the mouse.
    struct Case
    {
        QStyle::State state;
        const char* fill;
        const char* border;
    } cases[] = {
        {QStyle::State_Enabled, nullptr, nullptr},
        {QStyle::State_Enabled | QStyle::State_MouseOver, "#0000B2", "#0000A1"},
        {QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Sunken, "#0000B1", "#0000A2"},
        {QStyle::State_Enabled | QStyle::State_On, "#0000B3", "#0000A3"},
        {QStyle::State_MouseOver | QStyle::State_On, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        image.fill(Qt::white);
        // Added to each row here, so that the table lists just the flags that differ.
        option.state = c.state | QStyle::State_AutoRaise;
        {
            QPainter painter(&image);
            manager()->drawPanelButtonTool(&option, &painter, nullptr);
        }
        // The streamed state number identifies the failing row, as these cases have no names.
        EXPECT_EQ(at(10, 10), c.fill ? QColor(c.fill) : QColor(Qt::white)) << int(c.state);
        EXPECT_EQ(at(0, 10), c.border ? QColor(c.border) : QColor(Qt::white)) << int(c.state);
    }
}

TEST_F(PaintManager, ButtonOf34PixelsIsSmallOnTheRibbonAndLargeInAPopupGroup)
{
    // The parents are declared before their buttons, so each button is destroyed first and leaves
    // its parent. In the reverse order the parent would delete a button that lives on the stack.
    QWidget ribbonGroup;
    QToolButton onRibbon(&ribbonGroup);
    QWidget popupGroup;
    // The mark sits on the parent and not on the button, so the paint manager has to look at the
    // button's surroundings to find it.
    popupGroup.setProperty("VNLPopupRibbonGroup", true);
    QToolButton inPopup(&popupGroup);

    // One option serves both buttons. Differences in the result therefore come from the parent and
    // the colour set, not from size or state.
    StyleOptionRibbonToolButton option;
    option.rect = QRect(0, 0, 60, 34);
    option.features = QStyleOptionToolButton::MenuButtonPopup;
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    option.toolButtonStyle = Qt::ToolButtonTextBesideIcon;
    option.iconSize = QSize(16, 16);
    option.state = QStyle::State_Enabled | QStyle::State_MouseOver;
    // With the menu part hovered, the two halves of a split button get different colours, which
    // shows where the division runs.
    option.activeSubControls = QStyle::SC_ToolButtonMenu;

    EXPECT_TRUE(
        HWMRibbonPaintManager::isSmallButton(&option, &onRibbon, HWMRibbonPaintManager::PanelColors::Ribbon));
    EXPECT_FALSE(HWMRibbonPaintManager::isSmallButton(&option, &inPopup,
                                                      HWMRibbonPaintManager::PanelColors::PopupGroup));
    {
        QPainter painter(&image);
        manager()->drawPanelButtonTool(&option, &painter, &onRibbon);
    }
    // Side by side: the main part left, the menu part at the right edge.
    EXPECT_EQ(at(5, 17), QColor("#001009"));
    // The main part at x 5 has the partner colour and x 58 has the menu colour, both on row 17:
    // the division is vertical.
    EXPECT_EQ(at(58, 17), QColor("#001008"));

    image.fill(Qt::white);
    {
        QPainter painter(&image);
        manager()->drawPanelButtonTool(&option, &painter, &inPopup);
    }
    // One above the other: the menu part (the whole height of this button) runs across the width.
    EXPECT_EQ(at(5, 17), QColor("#002003"));
    // Both ends of the row now have the menu colour, in the popup group's own set. A button
    // divided side by side would give #002004 at x 5.
    EXPECT_EQ(at(58, 17), QColor("#002003"));
    EXPECT_EQ(at(0, 17), QColor("#002002"));
}

TEST_F(PaintManager, GroupPopupButtonFramesAndTitle)
{
    // Declared before the button, its child, so that the button is destroyed first and the group
    // does not delete an object on the stack.
    HarloRibbon::RibbonGroup group;
    group.setTitle(QStringLiteral("Layers"));
    // This mark makes drawOptionButton paint the button with the group's title. The lock button
    // test sends its button through the same method with another mark.
    group.setProperty("VNLRibbonGroup", true);
    QToolButton button(&group);
    QStyleOptionToolButton option;
    option.rect = QRect(0, 0, 80, 20);
    option.fontMetrics = QFontMetrics(option.font);
    // A button without State_Enabled gets neither border nor fill, but the loop still expects its
    // title to be drawn.
    struct Case
    {
        QStyle::State state;
        const char* border;
        const char* fill;
    } cases[] = {
        {QStyle::State_Enabled, "#003001", "#003002"},
        {QStyle::State_Enabled | QStyle::State_MouseOver, "#003003", "#003004"},
        {QStyle::State_None, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        image.fill(Qt::white);
        option.state = c.state;
        {
            QPainter painter(&image);
            manager()->drawOptionButton(&option, &painter, &button);
        }
        // The first and the last pixel of the 80 x 20 button lie on the frame; (1, 1) is the first
        // pixel inside it.
        EXPECT_EQ(at(0, 0), c.border ? QColor(c.border) : QColor(Qt::white)) << int(c.state);
        EXPECT_EQ(at(79, 19), c.border ? QColor(c.border) : QColor(Qt::white)) << int(c.state);
        EXPECT_EQ(at(1, 1), c.fill ? QColor(c.fill) : QColor(Qt::white)) << int(c.state);
        EXPECT_GT(count(QColor(Qt::black)), 0) << "the title";
    }
    // The glyph follows the title, inside the button.
    image.fill(Qt::white);
    // The hover state is used because it paints the glyph in a colour that nothing else on the
    // button has, so its bounds can be found.
    option.state = QStyle::State_Enabled | QStyle::State_MouseOver;
    {
        QPainter painter(&image);
        manager()->drawOptionButton(&option, &painter, &button);
    }
    const QRect glyph = boundsOf(QColor("#003005"));
    ASSERT_FALSE(glyph.isEmpty());
    EXPECT_LT(glyph.right(), 79);
    // Title and glyph side by side, centred together.
    const QRect title = boundsOf(QColor(Qt::black));
    ASSERT_FALSE(title.isEmpty());
    EXPECT_LT(title.right(), glyph.left());
    // Compares the free space on the left with that on the right. A title starting at x 16 and a
    // glyph ending at 64 leave 15 on each side. The 6 pixels of tolerance allow for the space that
    // the font leaves round its letters.
    EXPECT_NEAR(title.left() - 1, 79 - glyph.right(), 6);
}

// The built-in look writes a popup group's title readably on its button, in each look of the button.
TEST(DefaultLook, PopupGroupTitleReads)
{
    // No theme is selected, so the colours under test are the built-in ones. The assertion below
    // stops the test if another theme is current, as the contrast would then say nothing about the
    // default look.
    HWMRibbonStyle style;
    ASSERT_EQ(style.qtn_d()->currentTheme, QStringLiteral("Default"));
    auto* manager = static_cast<HWMRibbonPaintManager*>(style.paintManager());
    HarloRibbon::RibbonGroup group;
    const QString title = QStringLiteral("Layers");
    group.setTitle(title);
    group.setProperty("VNLRibbonGroup", true);
    QToolButton button(&group);
    QStyleOptionToolButton option;
    option.rect = QRect(0, 0, 80, 20);
    const QStyle::State states[] = {QStyle::State_Enabled, QStyle::State_Enabled | QStyle::State_MouseOver,
                                    QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Sunken};
    for (const QStyle::State state : states) {
        QImage image(80, 20, QImage::Format_ARGB32);
        // Unlike in the fixture, the ground is grey, so pixels that the button leaves unpainted
        // are neither black nor white and can't supply the highest contrast by accident.
        image.fill(Qt::gray);
        option.state = state;
        // Will hold the right end of the title, so that the scan stops before the glyph and a
        // readable glyph can't stand in for an unreadable title. The text is centred in 79 - 19 =
        // 60 pixels: a title 40 wide ends at (60 + 40) / 2 = 50. It is worked out inside the block
        // because it needs the metrics of an active painter.
        int titleEnd = 0;
        {
            QPainter painter(&image);
            // The title is centred left of the glyph's square; the glyph follows it.
            titleEnd = (79 - 19 + painter.fontMetrics().size(Qt::TextHideMnemonic, title).width()) / 2;
            manager->drawOptionButton(&option, &painter, &button);
        }
        // The pixel just inside the frame gives the colour that the title is written on in this
        // state.
        const QColor ground = image.pixelColor(1, 1);
        // A ratio of 1 means equal colours and is the lowest possible value. The highest ratio
        // found is kept, because smoothed edges of letters blend into the ground and just the core
        // of a stroke shows the text colour.
        qreal best = 1;
        for (int y = 1; y < 19; ++y)
            for (int x = 1; x <= titleEnd; ++x)
                best = qMax(best, HarloRibbon::DrawHelpers::contrastRatio(image.pixelColor(x, y), ground));
        // 4.5 is the minimum contrast that the WCAG level AA asks for text of normal size.
        EXPECT_GE(best, 4.5) << int(state);
    }
}

TEST_F(PaintManager, LockButtonShowsThePin)
{
    HarloRibbon::RibbonGroup group;
    // The popup mark on the group turns the same drawOptionButton call into a lock button.
    group.setProperty("VNLPopupRibbonGroup", true);
    QToolButton button(&group);
    QStyleOptionToolButton option;
    option.rect = QRect(0, 0, 16, 16);
    option.state = QStyle::State_Enabled | QStyle::State_MouseOver;
    // Clears the image before each draw, so that two results can be compared as a whole without
    // traces of the earlier one. The painter ends with the call, before any pixel is read.
    auto draw = [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        manager()->drawOptionButton(&option, &painter, &button);
    };
    draw();
    EXPECT_EQ(at(0, 0), QColor("#003006"));
    EXPECT_EQ(at(15, 15), QColor("#003006"));
    EXPECT_EQ(at(1, 1), QColor("#003007"));
    // Copied before the next draw overwrites the image.
    const QImage open = image.copy(0, 0, 16, 16);
    // The pinned state is read from the group's property at paint time; neither the option nor the
    // button changes between the two draws.
    group.setProperty("VNLPopupRibbonGroupLocked", true);
    draw();
    EXPECT_NE(image.copy(0, 0, 16, 16), open) << "a pinned popup shows the closed lock";
    option.state = QStyle::State_Enabled;
    draw();
    // The group is still pinned here, so the background follows the hover state and not the lock.
    EXPECT_EQ(at(1, 1), QColor("#003009"));
}

TEST_F(PaintManager, CheckMarkAndArrowsSitInTheirCells)
{
    QStyleOption option;
    // An offset rectangle shows that the glyph's place is worked out from the option: a position
    // counted from the image's origin would miss the expected cell.
    option.rect = QRect(10, 10, 20, 20);
    option.state = QStyle::State_Enabled;
    {
        QPainter painter(&image);
        EXPECT_TRUE(manager()->drawIndicatorMenuCheckMark(&option, &painter, nullptr));
    }
    // x = 10 + ceil((29 - 10 - 8) / 2), y = 10 + 1 + ceil((29 - 10 - 10) / 2).
    const QRect mark = boundsOf(QColor("#005002"));
    ASSERT_FALSE(mark.isEmpty());
    // The ceilings give 10 + 6 = 16 and 10 + 1 + 5 = 16, so the mark has to stay within columns
    // and rows 16 to 24. Containment is tested instead of equality, as the glyph need not fill its
    // cell.
    EXPECT_TRUE(QRect(16, 16, 9, 9).contains(mark)) << mark.x() << "," << mark.y();

    HarloRibbon::RibbonGroup group;
    // Being inside a RibbonGroup is what gives this button the ribbon's arrow colour; the check
    // mark above was drawn without any widget.
    QToolButton button(&group);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        EXPECT_TRUE(manager()->drawIndicatorArrow(QStyle::PE_IndicatorArrowDown, &option, &painter, &button));
    }
    const QRect down = boundsOf(QColor("#0000C1"));
    ASSERT_FALSE(down.isEmpty());
    EXPECT_TRUE(QRect(16, 16, 9, 9).contains(down));

    // Disabled: the kit's grey glyph, never the theme's arrow colour.
    image.fill(Qt::white);
    option.state = QStyle::State_None;
    {
        QPainter painter(&image);
        manager()->drawIndicatorArrow(QStyle::PE_IndicatorArrowDown, &option, &painter, &button);
    }
    // The return value is not tested here, just that the theme's colour is absent.
    EXPECT_EQ(count(QColor("#0000C1")), 0);

    // The system popup bar belongs to the ribbon.
    QWidget systemBar(&group);
    systemBar.setProperty("HWMRibbonSystemPopupBar", true);
    image.fill(Qt::white);
    // The disabled case above cleared the state, so it has to be enabled again for the theme's
    // arrow colour to appear.
    option.state = QStyle::State_Enabled;
    {
        QPainter painter(&image);
        EXPECT_TRUE(
            manager()->drawIndicatorArrow(QStyle::PE_IndicatorArrowRight, &option, &painter, &systemBar));
    }
    EXPECT_TRUE(QRect(16, 16, 9, 9).contains(boundsOf(QColor("#004001"))));
    EXPECT_GT(count(QColor("#004001")), 0);
}

TEST_F(PaintManager, SystemPopupBarSeparatorIsWider)
{
    QStyleOptionMenuItem option;
    // The left edge is well away from 0, because the wider line starts before the item does and
    // must still fall inside the image.
    option.rect = QRect(20, 10, 40, 10);
    option.menuItemType = QStyleOptionMenuItem::Separator;
    QWidget plain;
    QWidget systemBar;
    systemBar.setProperty("HWMRibbonSystemPopupBar", true);
    const QColor line("#005001");
    {
        QPainter painter(&image);
        manager()->drawMenuSeparator(&option, &painter, &plain);
    }
    // y = top + height / 2 - 1; from x + 2 to x + w - 4.
    EXPECT_EQ(boundsOf(line), QRect(QPoint(22, 14), QPoint(56, 14)));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        manager()->drawMenuSeparator(&option, &painter, &systemBar);
    }
    // x 3 less and w 9 more: from 19 to 62, nine pixels wider than 22 to 56.
    EXPECT_EQ(boundsOf(line), QRect(QPoint(19, 14), QPoint(62, 14)));
}

namespace {
// A button built on the kit's title button: it draws itself.
class OwnTitleButton : public HarloRibbon::RibbonTitleButton
{
    Q_OBJECT
public:
    // Takes the same sub-control as the kit's button in the test, so the two differ by class
    // alone. Q_OBJECT gives the subclass its own meta-object and class name, by which it can be
    // told from its base; it is also why the moc output is included at the end of the file.
    OwnTitleButton() : HarloRibbon::RibbonTitleButton(QStyle::SC_TitleBarCloseButton) {}
};
} // namespace

TEST_F(PaintManager, TitleButtonsOnlyForTheKitsOwnClass)
{
    HarloRibbon::RibbonTitleButton kit(QStyle::SC_TitleBarCloseButton);
    OwnTitleButton own;
    QStyleOptionToolButton option;
    option.rect = QRect(0, 0, 30, 20);
    option.state = QStyle::State_Enabled | QStyle::State_MouseOver;
    option.activeSubControls = QStyle::SC_TitleBarCloseButton;
    QPainter painter(&image);
    // The subclass goes first, while the image is still white: besides returning false, the call
    // must leave the sampled pixel untouched.
    EXPECT_FALSE(manager()->drawPanelButtonTool(&option, &painter, &own));
    EXPECT_EQ(at(5, 5), QColor(Qt::white));
    EXPECT_TRUE(manager()->drawPanelButtonTool(&option, &painter, &kit));
    // The close button has its own highlight colour for hover.
    EXPECT_EQ(at(5, 5), QColor("#00C0C1"));
    // The other title glyphs take the custom colour; an unknown part is left to the kit.
    option.activeSubControls = QStyle::SC_TitleBarMinButton;
    EXPECT_TRUE(manager()->drawPanelButtonTool(&option, &painter, &kit));
    // Ends painting before the whole image is scanned; the painter is started again below for the
    // last call.
    painter.end();
    EXPECT_GT(count(QColor(1, 2, 250)), 0);
    painter.begin(&image);
    // The system menu part is not handled, so false is expected even for the kit's own class,
    // which was accepted for the two parts before.
    option.activeSubControls = QStyle::SC_TitleBarSysMenu;
    EXPECT_FALSE(manager()->drawPanelButtonTool(&option, &painter, &kit));
}

TEST(KitColourFile, ReadOverTheKitsColours)
{
    // Covers both notations, hexadecimal and three decimal numbers, and one value that is no
    // colour. A key can also carry a palette role at its end: HighlightSelectedDark is read back
    // as the Dark role of HighlightSelected.
    writeOfficeTheme("[Ribbon]\nMenuPopupSeparator=#123456\n"
                     "[Window]\nHighlightSelectedDark=#010203\nHighlightSelectedLight=#040506\n"
                     "[Toolbar]\nToolbarFaceShadow=10 20 30\nControlGalleryBk=#0A0B0C\n"
                     "[StatusBar]\nStatusBarText=notacolour\n");
    HWMRibbonStyle style;
    // The style has taken in the file while it was constructed, so the checks below work without
    // it and later tests don't find it.
    QFile::remove(officeThemePath());
    const HarloRibbon::StyleColorTable& table = style.stylePrivate()->colorTable();
    EXPECT_EQ(table.color("Ribbon", "MenuPopupSeparator"), QColor("#123456"));
    EXPECT_EQ(table.palette("Window", "HighlightSelected").color(QPalette::Dark), QColor("#010203"));
    EXPECT_EQ(table.palette("Window", "HighlightSelected").color(QPalette::Light), QColor("#040506"));
    EXPECT_EQ(table.palette("Toolbar", "ToolbarFace").color(QPalette::Shadow), QColor(10, 20, 30));
    // This key has a preset value of its own when there is no file, so the check also shows that
    // the file wins over the preset.
    EXPECT_EQ(table.color("Toolbar", "ControlGalleryBk"), QColor("#0A0B0C"));
    // A bad value is "not set": the kit's own colour shows.
    EXPECT_FALSE(table.loadedColor("StatusBar", "StatusBarText").isValid());
    // loadedColor gives just what was loaded or preset, while color falls back to the kit's own
    // value. Both are needed to tell a rejected entry from a missing colour.
    EXPECT_TRUE(table.color("StatusBar", "StatusBarText").isValid());
}

TEST(KitColourFile, MissingFileKeepsOnlyTheThreeDefaults)
{
    // Removed before the style is made, since a file left behind by another run would be read in
    // the constructor.
    QFile::remove(officeThemePath());
    HWMRibbonStyle style;
    const HarloRibbon::StyleColorTable& table = style.stylePrivate()->colorTable();
    // These three colours count as loaded although there is no file. An ordinary key, checked
    // after them, is not loaded but still gets a usable colour from the kit.
    EXPECT_EQ(table.loadedColor("Ribbon", "MenuPopupGripperShadow"), QColor(197, 197, 197));
    EXPECT_EQ(table.loadedColor("Toolbar", "ControlEditDisabledBorder"), QColor(177, 187, 198));
    EXPECT_EQ(table.loadedColor("Toolbar", "ControlGalleryBk"), QColor(246, 246, 246));
    EXPECT_FALSE(table.loadedColor("Ribbon", "MenuPopupSeparator").isValid());
    EXPECT_TRUE(table.color("Ribbon", "MenuPopupSeparator").isValid());
}

TEST(ShippedPictures, SizesOfTheStylesPictures)
{
    // The pictures are read from the source tree, whose path is built in as a macro, so the test
    // needs no copied files beside the program.
    const QString folder = QStringLiteral(CONTRAVA_SOURCE_DIR "/ribbonstyle/data/res/");
    struct Picture
    {
        const char* name;
        QSize size;
    } pictures[] = {
        {"logoDefault.png", {50, 44}},   {"logoHover.png", {50, 44}},   {"logoPressed.png", {50, 44}},
        {"deleteDefault.png", {16, 16}}, {"deleteHover.png", {16, 16}}, {"recentFile.png", {32, 32}},
    };
    for (const Picture& p : pictures) {
        const QImage picture(folder + QLatin1String(p.name));
        // Stops the test at a missing or unreadable picture, whose size and alpha checks would
        // just add misleading failures.
        ASSERT_FALSE(picture.isNull()) << p.name;
        EXPECT_EQ(picture.size(), p.size) << p.name;
        // Looks at the image format, not at the pixels: a picture with an alpha channel passes
        // even if every pixel is opaque.
        EXPECT_TRUE(picture.hasAlphaChannel()) << p.name;
    }
}

#include "PaintManagerTest.moc"
