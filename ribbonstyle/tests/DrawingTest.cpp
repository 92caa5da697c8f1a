/*
 * Checks what the ribbon style paints by reading single pixels back from an image, and checks the
 * rectangles and label texts it calculates for tool buttons. The Drawing fixture writes a small
 * theme, loads it and supplies a white image, so a colour found at a point shows which theme entry
 * was painted there. Tests call the paint manager directly with hand-filled options, mostly
 * without a widget. The last two tests use styles of their own, for the built-in theme and for the
 * caching of the background picture.
 */
#include "HWMRibbonPaintManager.h"
#include "HWMRibbonStyle.h"
#include "HWMRibbonStylePrivate.h"
#include "StyleTestSupport.h"

#include <StyleOptionRibbonToolButton.h>

#include <QImage>
#include <QPainter>
#include <QStyleOption>

#include <gtest/gtest.h>

namespace {

// Records where the down arrows are drawn.
class ArrowRecordingStyle : public HWMRibbonStyle
{
public:
    // Mutable because drawPrimitive is const. The real drawing still runs after the rectangle is
    // noted.
    mutable QList<QRect> arrows;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override
    {
        if (element == PE_IndicatorArrowDown)
            arrows.append(option->rect);
        HWMRibbonStyle::drawPrimitive(element, option, painter, widget);
    }
};

class Drawing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The theme has to be written before setCurrentTheme loads it. The entries differ in
        // colour wherever a test must tell them apart, and they use both the "#rrggbb" form and
        // plain number lists.
        writeTheme(QStringLiteral("Pixels"),
                   "[RibbonTabBar]\nclrTabShapeBorder=#102030\n"
                   "clrTabShapeBackground=#203040\n"
                   "[Group]\nclrGroupSplitLineBothSide=1 2 3 255\n"
                   "clrGroupSplitLinetop=#405060\nclrGroupSplitLinebottom=#405060\n"
                   "[StatusBar]\nclrStatusBarBackground=#506070\n"
                   "[ToolButton]\nclrRightBottonCornerGrip=7 8 9\n"
                   "[PopGroup]\nclrPopGroupLeftBorder=#0a0b0c\n"
                   "clrPopGroupBackground=#1a1b1c\nclrPopGroupBottomBackground=#2a2b2c\n");
        style.setCurrentTheme(QStringLiteral("Pixels"));
        image.fill(Qt::white);
    }
    // The cast is unchecked: it relies on the style having an HWMRibbonPaintManager installed.
    HWMRibbonPaintManager* manager() { return static_cast<HWMRibbonPaintManager*>(style.paintManager()); }
    QColor at(int x, int y) const { return image.pixelColor(x, y); }

    ArrowRecordingStyle style;
    QImage image{80, 60, QImage::Format_ARGB32};
};

} // namespace

TEST_F(Drawing, SelectedTabFillsItsShape)
{
    QStyleOptionHeader option;
    option.rect = QRect(0, 0, 60, 24);
    option.state = QStyle::State_Enabled | QStyle::State_Selected;
    {
        // The inner block ends the painter before the image is read or filled again; the other
        // tests that read pixels do the same.
        QPainter painter(&image);
        manager()->drawTabShape(&option, &painter, nullptr);
    }
    EXPECT_EQ(at(30, 12), QColor("#203040"));
    // An unselected tab is the kit's: never the selected fill.
    image.fill(Qt::white);
    option.state = QStyle::State_Enabled;
    {
        QPainter painter(&image);
        manager()->drawTabShape(&option, &painter, nullptr);
    }
    EXPECT_NE(at(30, 12), QColor("#203040"));
}

TEST_F(Drawing, GroupSeparatorColumns)
{
    QStyleOption option;
    option.rect = QRect(0, 0, 50, 50);
    {
        QPainter painter(&image);
        manager()->drawGroup(&option, &painter, nullptr);
    }
    // The rectangle is 50 wide, so its last column is 49. The separator takes the last three
    // columns, side, middle and side, and column 46 must still be white.
    EXPECT_EQ(at(47, 20), QColor(1, 2, 3));
    EXPECT_EQ(at(48, 20), QColor("#405060"));
    EXPECT_EQ(at(49, 20), QColor(1, 2, 3));
    EXPECT_EQ(at(46, 20), QColor(Qt::white));
}

TEST_F(Drawing, PopupGroupFrameAndFills)
{
    QWidget group;
    // This property marks the widget as a popup group; the other group test passes no widget and
    // expects the separator instead.
    group.setProperty("VNLPopupRibbonGroup", true);
    QStyleOption option;
    option.rect = QRect(0, 0, 50, 50);
    // Asked from the style rather than written as a number, so the probe in the lower fill follows
    // the metric. If it were 17, the row read would be 49 - 17 + 3 = 35.
    const int caption = style.pixelMetric(QStyle::PixelMetric(QStyle::PM_CustomBase + 3), &option, &group);
    {
        QPainter painter(&image);
        manager()->drawGroup(&option, &painter, &group);
    }
    EXPECT_EQ(at(0, 10), QColor("#0a0b0c"));
    EXPECT_EQ(at(20, 5), QColor("#1a1b1c"));
    EXPECT_EQ(at(20, 49 - caption + 3), QColor("#2a2b2c"));
}

TEST_F(Drawing, StatusBarAndGripDots)
{
    QStyleOption option;
    option.rect = QRect(0, 0, 40, 20);
    {
        QPainter painter(&image);
        manager()->drawPanelStatusBar(&option, &painter, nullptr);
        // Drawn over the status bar, so the points between the dots must still show the bar's
        // colour.
        manager()->drawSizeGrip(&option, &painter, nullptr);
    }
    EXPECT_EQ(at(10, 5), QColor("#506070"));
    const QColor dot(7, 8, 9);
    // Three dots on the lowest row, two above, one on top.
    for (const QPoint& p : {QPoint(34, 14), QPoint(31, 14), QPoint(28, 14), QPoint(34, 11), QPoint(31, 11),
                            QPoint(34, 8), QPoint(35, 15)})
        EXPECT_EQ(at(p.x(), p.y()), dot) << p.x() << "," << p.y();
    // The places a full square of dots would also fill, and the one to the left of the lowest row.
    for (const QPoint& p : {QPoint(28, 11), QPoint(31, 8), QPoint(25, 14)})
        EXPECT_EQ(at(p.x(), p.y()), QColor("#506070")) << p.x() << "," << p.y();
}

// Only text under the icon is split into two lines at the space. The other two kinds tested lose
// their spaces and keep everything in the first line.
TEST(ToolButtonText, DealWithMenuText)
{
    HWMRibbonStyle style;
    struct Case
    {
        const char* text;
        Qt::ToolButtonStyle kind;
        const char* first;
        const char* second;
    } cases[] = {
        {"Open Drawing", Qt::ToolButtonTextUnderIcon, "Open", "Drawing"},
        {"Compare", Qt::ToolButtonTextUnderIcon, "Compare", ""},
        {"Open Drawing", Qt::ToolButtonTextBesideIcon, "OpenDrawing", ""},
        {" a b ", Qt::ToolButtonIconOnly, "ab", ""},
    };
    for (const Case& c : cases) {
        const QStringList lines = style.dealWithMenuText(QString::fromLatin1(c.text), c.kind);
        // Two entries are expected even when the second is empty; the assertion stops the test
        // before at(1) could go out of range.
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines.at(0), QString::fromLatin1(c.first)) << c.text;
        EXPECT_EQ(lines.at(1), QString::fromLatin1(c.second)) << c.text;
    }
}

TEST_F(Drawing, SplitButtonSubControls)
{
    HarloRibbon::StyleOptionRibbonToolButton option;
    option.rect = QRect(10, 5, 60, 22);
    option.features = QStyleOptionToolButton::MenuButtonPopup;
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    option.toolButtonStyle = Qt::ToolButtonTextBesideIcon;
    option.iconSize = QSize(16, 16);
    option.text = QStringLiteral("Compare");
    const int mbi = style.pixelMetric(QStyle::PM_MenuButtonIndicator, &option);
    // The rectangle ends at column 69 and row 26. The two parts overlap by three columns: with an
    // indicator of 12 the menu covers 55 to 69 and the button 10 to 57.
    EXPECT_EQ(style.subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu),
              QRect(QPoint(69 - mbi - 2, 5), QPoint(69, 26)));
    EXPECT_EQ(style.subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton),
              QRect(QPoint(10, 5), QPoint(69 - mbi, 26)));

    // Under the icon: the menu part starts 8 pixels below the icon and is at least the button's width.
    option.toolButtonStyle = Qt::ToolButtonTextUnderIcon;
    option.rect = QRect(10, 5, 44, 66);
    option.iconSize = QSize(32, 32);
    const QRect menu = style.subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu);
    EXPECT_EQ(menu.top(), 5 + 32 + 8);
    EXPECT_EQ(menu.left(), 10);
    EXPECT_GE(menu.width(), 44);
    // The last row is 70. If the menu fills rows 45 to 70 it is 26 high, and the button part ends
    // at 44, directly above it.
    EXPECT_EQ(style.subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton).bottom(),
              70 - menu.height());
}

// Draws the same button at x = 0 and x = 120 and expects the arrow to move by exactly that
// distance, so a position calculated without the button's left edge fails.
TEST_F(Drawing, MenuArrowFollowsAButtonNotAtZero)
{
    HarloRibbon::StyleOptionRibbonToolButton option;
    option.features = QStyleOptionToolButton::MenuButtonPopup;
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    option.toolButtonStyle = Qt::ToolButtonTextUnderIcon;
    option.iconSize = QSize(32, 32);
    option.state = QStyle::State_Enabled;
    option.text = QStringLiteral("Paste");
    // Set by hand because there is no widget from which the option could take its metrics.
    option.fontMetrics = QFontMetrics(option.font);
    QImage wide(200, 80, QImage::Format_ARGB32);
    QPainter painter(&wide);
    option.rect = QRect(0, 0, 44, 66);
    style.drawToolButton(&option, &painter, nullptr);
    option.rect = QRect(120, 0, 44, 66);
    style.drawToolButton(&option, &painter, nullptr);
    ASSERT_EQ(style.arrows.size(), 2);
    EXPECT_EQ(style.arrows.at(1).left() - style.arrows.at(0).left(), 120);
    // For a button 44 wide with its last row at 65, this is columns 20 to 24 and rows 54 to 57.
    EXPECT_EQ(style.arrows.at(0), QRect(QPoint(44 / 2 - 2, 65 - 11), QPoint(44 / 2 + 2, 65 - 8)));
}

TEST(DrawingDefaults, UnsetMiddleColourLeavesAPlainGradient)
{
    // The built-in theme has no middle colour for the group area: it must not turn black.
    HWMRibbonStyle style;
    QImage image(40, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QStyleOption option;
    option.rect = image.rect();
    {
        QPainter painter(&image);
        static_cast<HWMRibbonPaintManager*>(style.paintManager())
            ->drawRibbonGroups(&option, &painter, nullptr);
    }
    // Halfway down the area, where a middle colour would show most. Black has a lightness of 0, so
    // the limit of 200 separates it clearly from a light gradient.
    const QColor middle = image.pixelColor(20, 50);
    EXPECT_GT(middle.lightness(), 200);
}

// The ribbon bar's background picture is read once per theme: a later paint does not read the file again,
// loading a theme does.
TEST(RibbonBarPicture, ReadOncePerTheme)
{
    const QString path = testProgramDir() + QStringLiteral("ribbon-back.png");
    // Pictures of different sizes: Qt's own cache knows a file by its time stamp and size.
    const auto writePicture = [&](const QColor& color, int side) {
        QImage picture(side, side, QImage::Format_ARGB32);
        picture.fill(color);
        return picture.save(path);
    };
    ASSERT_TRUE(writePicture(Qt::red, 10));
    const QByteArray theme = "[RibbonBar]\nstrRibbonBarBackImagePath=" + path.toUtf8() + "\n";
    writeTheme(QStringLiteral("PictureA"), theme);
    // Both themes have the same content and name the same file, so a different result can only
    // come from loading a theme again.
    writeTheme(QStringLiteral("PictureB"), theme);
    HWMRibbonStyle style;
    style.setCurrentTheme(QStringLiteral("PictureA"));
    auto* manager = static_cast<HWMRibbonPaintManager*>(style.paintManager());
    // The picture sits at the bar's right end, from its top.
    const auto painted = [&] {
        QImage bar(80, 30, QImage::Format_ARGB32);
        bar.fill(Qt::white);
        QStyleOption option;
        option.rect = bar.rect();
        {
            QPainter painter(&bar);
            manager->drawRibbonBar(&option, &painter, nullptr);
        }
        // The point lies under either picture: at the right end of an 80 pixel bar, the 10 pixel
        // one starts at column 70 and the 30 pixel one at column 50, both from row 0.
        return bar.pixelColor(75, 5);
    };
    EXPECT_EQ(painted(), QColor(Qt::red));
    ASSERT_TRUE(writePicture(Qt::blue, 30));
    // The file is blue by now, so red here proves that the picture was kept from the first paint.
    EXPECT_EQ(painted(), QColor(Qt::red));
    style.setCurrentTheme(QStringLiteral("PictureB"));
    EXPECT_EQ(painted(), QColor(Qt::blue));
}
