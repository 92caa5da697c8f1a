/*
 * Compares the product style's metrics, painting and widget placement with fixed numbers or with
 * what the kit's style answers for the same query. Dynamic properties set on otherwise ordinary
 * widgets pick the special cases, so most tests need no real popup or reduced group. Painting
 * tests draw into a white QImage, or grab a widget, and then read single pixels or count exact
 * colours. Where a theme matters, its file has to be written before setCurrentTheme names it,
 * because that call is what loads it.
 */
#include "HWMRibbonStyle.h"
#include "HWMRibbonStylePrivate.h"
#include "StyleTestSupport.h"

#include <RibbonBar.h>
#include <RibbonGroup.h>
#include <RibbonGroupOption.h>
#include <RibbonPageSystemPopup.h>
#include <RibbonQuickAccessBar.h>
#include <RibbonStylePrivate.h>
#include <RibbonSystemButton.h>
#include <RibbonSystemPopupBar.h>
#include <StyleOptionRibbonTitleBar.h>
#include <StyleOptionRibbonToolButton.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include <gtest/gtest.h>

namespace {

// Creates missing folders first, since QImage::save does not. ASSERT_TRUE leaves just this helper
// when it fails: the calling test is marked failed but runs on. The files stay in the shared
// program folder for later tests.
void writePicture(const QString& relativePath, const QSize& size, const QColor& color)
{
    const QString path = testProgramDir() + relativePath;
    QDir().mkpath(QFileInfo(path).path());
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(color);
    ASSERT_TRUE(picture.save(path, "PNG"));
}

// googletest builds a new fixture for each test, so a theme set on style does not carry over. The
// style exists before the test body runs, and theme files and pictures written there must
// therefore be picked up after construction.
class StyleMetrics : public ::testing::Test
{
protected:
    // Asks a separate kit style with the same arguments, which lets a test state a product metric
    // as an offset from the kit's, whatever font or platform the run has.
    int kit(QStyle::PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
    {
        return base.pixelMetric(metric, option, widget);
    }
    // Row height is taken from the style's own private data, so the group heights below are
    // checked as formulas and hold for any font.
    int row(const QWidget* widget) const { return style.ribbonPrivate()->rowHeight(widget); }

    HWMRibbonStyle style;
    JTRRibbonStyle base;
};

// The marker is a dynamic property: the widget's class does not matter, but the name must match
// the spelling the style looks up, odd letters included.
QWidget* marked(QWidget* widget, const char* marker)
{
    widget->setProperty(marker, true);
    return widget;
}

} // namespace

TEST_F(StyleMetrics, MenuMarginsFollowTheSystemPopupMarkers)
{
    struct Case
    {
        const char* marker;
        int h;
        int v;
    };
    const Case cases[] = {{"HWMRibbonSystemPopupBar", 1, 9},
                          {"HWMRibbonPageSystemPopup", 1, 2},
                          {"HWMRibbonPageSystemRecentFileList", 5, 10}};
    for (const Case& c : cases) {
        // A new widget for each case keeps the markers from piling up on one widget.
        QWidget widget;
        marked(&widget, c.marker);
        EXPECT_EQ(style.pixelMetric(QStyle::PM_MenuHMargin, nullptr, &widget), c.h) << c.marker;
        EXPECT_EQ(style.pixelMetric(QStyle::PM_MenuVMargin, nullptr, &widget), c.v) << c.marker;
    }
    // Without a marker, and also without any widget at all, the kit's margins must come through
    // unchanged.
    QWidget plain;
    EXPECT_EQ(style.pixelMetric(QStyle::PM_MenuHMargin, nullptr, &plain),
              kit(QStyle::PM_MenuHMargin, nullptr, &plain));
    EXPECT_EQ(style.pixelMetric(QStyle::PM_MenuVMargin), kit(QStyle::PM_MenuVMargin, nullptr, nullptr));
}

TEST_F(StyleMetrics, GroupMetricsFollowTheGroupMarkers)
{
    // These metrics have no names in QStyle, so they are addressed as offsets from PM_CustomBase
    // and need the cast.
    const auto custom = [](int n) { return QStyle::PixelMetric(QStyle::PM_CustomBase + n); };
    QWidget plain, popup, reducedPopup, bottom, top;
    marked(&popup, "VNLPopupRibbonGroup");
    marked(&reducedPopup, "VNLRibbonReducedPopup");
    marked(&bottom, "VNLReduedGroupWidgetBottom");
    marked(&top, "VNLReduedGroupWidgetTop");
    QStyleOption option;
    // Gives the option the plain widget's font metrics, on which the expected height for custom(3)
    // further down is based.
    option.initFrom(&plain);

    // Popup and bottom groups are two rows high, unmarked ones three, with a different constant
    // added. With a row of 20 the three results would be 42, 44 and 64.
    EXPECT_EQ(style.pixelMetric(custom(2), nullptr, &popup), 2 * row(&popup) + 2);
    EXPECT_EQ(style.pixelMetric(custom(2), nullptr, &bottom), 2 * row(&bottom) + 4);
    EXPECT_EQ(style.pixelMetric(custom(2), nullptr, &plain), 3 * row(&plain) + 4);

    // The marked widgets have fixed heights and need no option; the unmarked one follows the font,
    // so a font height of 15 gives 18.
    EXPECT_EQ(style.pixelMetric(custom(3), nullptr, &popup), 19);
    EXPECT_EQ(style.pixelMetric(custom(3), nullptr, &reducedPopup), 19);
    EXPECT_EQ(style.pixelMetric(custom(3), nullptr, &bottom), 18);
    EXPECT_EQ(style.pixelMetric(custom(3), nullptr, &top), 4);
    EXPECT_EQ(style.pixelMetric(custom(3), &option, &plain), option.fontMetrics.height() + 3);

    EXPECT_EQ(style.pixelMetric(custom(4), nullptr, &plain), kit(custom(4), nullptr, &plain) - 4);
    EXPECT_EQ(style.pixelMetric(custom(5), nullptr, &popup), 1);
    EXPECT_EQ(style.pixelMetric(custom(5), nullptr, &bottom), 1);
    EXPECT_EQ(style.pixelMetric(custom(5), nullptr, &plain), 0);

    // The icon extent depends on the button style carried in the option: 32 with the text under
    // the icon, 16 with it beside. A plain QStyleOption is not a ribbon tool button option and
    // yields 0.
    HarloRibbon::StyleOptionRibbonToolButton button;
    button.toolButtonStyle = Qt::ToolButtonTextUnderIcon;
    EXPECT_EQ(style.pixelMetric(custom(7), &button, &plain), 32);
    button.toolButtonStyle = Qt::ToolButtonTextBesideIcon;
    EXPECT_EQ(style.pixelMetric(custom(7), &button, &plain), 16);
    EXPECT_EQ(style.pixelMetric(custom(7), &option, &plain), 0);
}

TEST_F(StyleMetrics, FixedAndThemedMetrics)
{
    EXPECT_EQ(style.pixelMetric(QStyle::PM_TitleBarHeight),
              kit(QStyle::PM_TitleBarHeight, nullptr, nullptr) - 7);
    // No theme file has been loaded yet, so 4 is the built-in handle width. The last check of this
    // test repeats the query after a switch on the same style object and must see 9, so the value
    // may not be kept from the first call.
    EXPECT_EQ(style.pixelMetric(QStyle::PM_DockWidgetSeparatorExtent), 4);
    EXPECT_EQ(style.pixelMetric(QStyle::PixelMetric(0xF0002000)), 6);
    EXPECT_EQ(style.pixelMetric(QStyle::PixelMetric(0xF0002001)), 0);
    EXPECT_EQ(style.pixelMetric(QStyle::PixelMetric(0xF0002002)), -1);
    EXPECT_EQ(style.pixelMetric(QStyle::PixelMetric(0xF0002003)), 0);
    writeTheme(QStringLiteral("WideHandle"),
               "[DockWidgetResizeHandle]\nnIndicatorDockWidgetResizeHandleWidth=9\n");
    style.setCurrentTheme(QStringLiteral("WideHandle"));
    EXPECT_EQ(style.pixelMetric(QStyle::PM_DockWidgetSeparatorExtent), 9);
}

TEST_F(StyleMetrics, TitleIsDrawnInTheThemeColoursOverItsBand)
{
    writeTheme(QStringLiteral("Title"),
               "[RibbonBar]\nclrRibbonBarTop=#204060\n[TitleBar]\nclrRibbonTitleText=#f0e010\n");
    style.setCurrentTheme(QStringLiteral("Title"));
    HarloRibbon::RibbonBar bar;
    QImage image(300, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    HarloRibbon::StyleOptionRibbonTitleBar option;
    option.rect = QRect(0, 0, 300, 60);
    // Covers x 50 to 249 and y 5 to 54; the pixel checks below rely on these bounds.
    option.rcTitleText = QRect(50, 5, 200, 50);
    option.text = QStringLiteral("IIII");
    {
        QPainter painter(&image);
        QFont font = painter.font();
        // Large bold strokes have solid interiors. Thin antialiased text would blend with the band
        // and might leave no pixel in the exact theme colour.
        font.setPixelSize(40);
        font.setBold(true);
        painter.setFont(font);
        // Red appears nowhere in the theme, so finding it again after the call shows that the pen
        // was restored rather than left at the title colour.
        painter.setPen(Qt::red);
        EXPECT_TRUE(style.drawTitleBar(&option, &painter, &bar));
        EXPECT_EQ(painter.pen().color(), QColor(Qt::red)); // the caller's pen comes back
    }
    // Column 249 is the last one inside the title rectangle, so the band colour must reach its
    // right edge.
    EXPECT_EQ(image.pixelColor(249, 6), QColor(QStringLiteral("#204060")));
    int glyph = 0;
    // Scans exactly the title rectangle; each comparison adds 1 or 0 to the count.
    for (int y = 5; y < 55; ++y)
        for (int x = 50; x < 250; ++x)
            glyph += image.pixelColor(x, y) == QColor(QStringLiteral("#f0e010"));
    EXPECT_GT(glyph, 20);
    // Outside the title rectangle the kit's band is left as the kit drew it.
    EXPECT_NE(image.pixelColor(10, 30), QColor(QStringLiteral("#204060")));
}

TEST_F(StyleMetrics, PopupGroupFrameAndFill)
{
    writeTheme(QStringLiteral("Frame"),
               "[ReducedGroup]\nclrReduedGroupWidgetFrame=#112233\nclrReduedGroupWidgetBackground=#445566\n");
    style.setCurrentTheme(QStringLiteral("Frame"));
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QStyleOption option;
    option.rect = QRect(0, 0, 40, 30);
    {
        QPainter painter(&image);
        style.drawPrimitive(HWMRibbonStyle::PE_PopupGroupFrame, &option, &painter);
    }
    // The corner, the middle of the left edge and the last pixel of the 40 by 30 rectangle must
    // all be frame, which shows that the right and bottom edges are drawn inside the rectangle.
    // The centre shows the fill.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(QStringLiteral("#112233")));
    EXPECT_EQ(image.pixelColor(0, 15), QColor(QStringLiteral("#112233")));
    EXPECT_EQ(image.pixelColor(39, 29), QColor(QStringLiteral("#112233")));
    EXPECT_EQ(image.pixelColor(20, 15), QColor(QStringLiteral("#445566")));
}

TEST_F(StyleMetrics, RecentFileRemovePictureAndIcon)
{
    writePicture(QStringLiteral("res/deleteDefault.png"), QSize(16, 16), QColor(10, 200, 10));
    writePicture(QStringLiteral("res/deleteHover.png"), QSize(16, 16), QColor(200, 10, 10));
    writePicture(QStringLiteral("res/recentFile.png"), QSize(32, 32), QColor(1, 2, 3));
    QWidget list;
    list.setProperty("HWMRibbonPageSystemRecentFileList", true);
    QStyleOptionMenuItem item;
    item.rect = QRect(0, 0, 200, 44);
    // Returns one pixel from the middle of the picture. Its left edge is the item's right edge
    // less 19, 199 - 19 = 180, and its top is 8, so the 16 by 16 picture is sampled at (188, 16).
    const auto draw = [&](QStyle::State state) {
        QImage image(200, 44, QImage::Format_ARGB32);
        image.fill(Qt::white);
        item.state = state;
        QPainter painter(&image);
        style.drawPrimitive(HWMRibbonStyle::PE_RecentFileRemovePicture, &item, &painter, &list);
        painter.end();
        return image.pixelColor(199 - 19 + 8, 8 + 8);
    };
    // With State_Enabled set nothing is painted at that spot. Without it, selection switches to
    // the hover picture, and pressing a selected item goes back to the default one.
    EXPECT_EQ(draw(QStyle::State_Enabled | QStyle::State_Selected), QColor(Qt::white));
    EXPECT_EQ(draw(QStyle::State_None), QColor(10, 200, 10));
    EXPECT_EQ(draw(QStyle::State_Selected), QColor(200, 10, 10));
    EXPECT_EQ(draw(QStyle::State_Selected | QStyle::State_Sunken), QColor(10, 200, 10));

    const QPixmap icon = style.standardPixmap(HWMRibbonStyle::SP_RecentFileIcon);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.toImage().pixelColor(5, 5), QColor(1, 2, 3));
}

TEST_F(StyleMetrics, SystemButtonFaceIsTheThemeLogo)
{
    writePicture(QStringLiteral("res/logoDefault.png"), QSize(50, 44), QColor(0, 0, 200));
    writePicture(QStringLiteral("res/logoHover.png"), QSize(50, 44), QColor(0, 200, 0));
    writePicture(QStringLiteral("res/logoPressed.png"), QSize(30, 20), QColor(200, 0, 0));
    HarloRibbon::RibbonBar bar;
    HarloRibbon::RibbonSystemButton button(&bar);
    // Each call starts with a new option and image, so one state cannot leave traces in the next.
    const auto draw = [&](QStyle::State state) {
        QImage image(60, 50, QImage::Format_ARGB32);
        image.fill(Qt::white);
        HarloRibbon::StyleOptionRibbonToolButton option;
        option.rect = QRect(0, 0, 60, 50);
        option.state = QStyle::State_Enabled | state;
        QPainter painter(&image);
        style.drawPrimitive(HWMRibbonStyle::PE_SystemButtonFace, &option, &painter, &button);
        painter.end();
        // The test never sets iconSize, so the size has to come out of the draw call, and it must
        // be the full 50 by 44 box even for the smaller pressed logo.
        EXPECT_EQ(option.iconSize, QSize(50, 44));
        return image;
    };
    EXPECT_EQ(draw(QStyle::State_None).pixelColor(25, 22), QColor(0, 0, 200));
    EXPECT_EQ(draw(QStyle::State_MouseOver).pixelColor(25, 22), QColor(0, 200, 0));
    const QImage pressed = draw(QStyle::State_Sunken);
    // A 30 by 20 logo is centred in the 50 by 44 box.
    // ((2 * left - 30 + 49) / 2, (2 * top - 20 + 44) / 2) = (9, 12).
    EXPECT_EQ(pressed.pixelColor(9, 12), QColor(200, 0, 0));
    // The logo covers x 9 to 38 (9 + 30 - 1) and y 12 to 31 (12 + 20 - 1). The checks take its
    // first and last pixels and the neighbours just outside.
    EXPECT_EQ(pressed.pixelColor(8, 12), QColor(Qt::white));
    EXPECT_EQ(pressed.pixelColor(9, 11), QColor(Qt::white));
    EXPECT_EQ(pressed.pixelColor(38, 31), QColor(200, 0, 0));
    EXPECT_EQ(pressed.pixelColor(39, 31), QColor(Qt::white));
    // A button outside a ribbon bar gets no face from the style.
    HarloRibbon::RibbonSystemButton loose;
    QImage image(60, 50, QImage::Format_ARGB32);
    image.fill(Qt::white);
    HarloRibbon::StyleOptionRibbonToolButton option;
    option.rect = QRect(0, 0, 60, 50);
    QPainter painter(&image);
    style.drawPrimitive(HWMRibbonStyle::PE_SystemButtonFace, &option, &painter, &loose);
    painter.end();
    EXPECT_EQ(image.pixelColor(25, 22), QColor(Qt::white));
}

// Draws a caption through the style from its own paint event, where the painter's device is the group.
class CaptionProbe : public HarloRibbon::RibbonGroup
{
public:
    // Not owned, and used without a null check, so it must be set before the first paint.
    HWMRibbonStyle* captionStyle = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The white ground lets the test prove that a marked group draws nothing: every pixel must
        // then still be white.
        painter.fillRect(rect(), Qt::white);
        QFont font = painter.font();
        font.setPixelSize(30);
        font.setBold(true);
        painter.setFont(font);
        captionStyle->drawItemText(&painter, rect(), Qt::AlignCenter, palette(), true, QStringLiteral("IIII"),
                                   QPalette::WindowText);
    }
};

// Matches colours exactly, so blended pixels at glyph edges are not counted.
int countColor(const QImage& image, const QColor& color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == color;
    return n;
}

TEST_F(StyleMetrics, GroupCaptionTextTakesTheThemeColourAndMarkedGroupsNone)
{
    writeTheme(QStringLiteral("Caption"), "[Group]\nclrGroupTitleText=#a01020\n");
    style.setCurrentTheme(QStringLiteral("Caption"));
    CaptionProbe group;
    group.captionStyle = &style;
    group.resize(160, 50);
    // grab() runs the paint event although the group was never shown.
    const QImage drawn = group.grab().toImage();
    EXPECT_GT(countColor(drawn, QColor(QStringLiteral("#a01020"))), 20);
    // Set between two grabs of the same widget, so the marker has to be looked up at drawing time.
    group.setProperty("VNLRibbonGroup", true);
    const QImage marked = group.grab().toImage();
    EXPECT_EQ(countColor(marked, QColor(Qt::white)), marked.width() * marked.height());
}

TEST_F(StyleMetrics, MovedRibbonWidgetsGoBackToTheirPlaces)
{
    HarloRibbon::RibbonBar bar;
    bar.resize(600, 150);
    bar.show();
    auto* quick = new HarloRibbon::RibbonQuickAccessBar(&bar);
    auto* system = new HarloRibbon::RibbonSystemButton(&bar);
    auto* group = new HarloRibbon::RibbonGroup(&bar);
    group->setGeometry(100, 40, 120, 90);
    group->show();
    auto* option = new HarloRibbon::RibbonGroupOption(group);
    // setStyle does not take ownership. These widgets are deleted with the local bar, before the
    // fixture destroys the style they use.
    for (QWidget* w :
         {static_cast<QWidget*>(quick), static_cast<QWidget*>(system), static_cast<QWidget*>(option)}) {
        w->setStyle(&style);
        w->show();
    }
    // Each move goes to a place the style does not want; the checks then expect the style's own
    // geometry instead of the requested one.
    quick->move(120, 7);
    system->move(13, 9);
    option->move(60, 3);
    // The quick access bar starts at x 50, directly right of the 50 pixel wide system button.
    EXPECT_EQ(quick->pos(), QPoint(50, 0));
    EXPECT_EQ(quick->width(), quick->sizeHint().width() + 19);
    EXPECT_EQ(system->geometry(), QRect(0, 0, 50, 44));
    // The group is 90 high, so its bottom row is 89 and the 18 by 18 option button starts at y 71.
    EXPECT_EQ(option->geometry(), QRect(1, 89 - 18, 18, 18));

    HarloRibbon::RibbonPageSystemPopup page(QStringLiteral("Save As"));
    page.setProperty("HWMRibbonPageSystemPopup", true);
    page.setGeometry(100, 100, 200, 150);
    QMenu sub(&page);
    sub.setStyle(&style);
    sub.show();
    sub.move(20, 140);
    // The submenu's x is replaced by the page's right edge, 100 + 200 - 1 = 299, while the
    // requested y of 140 is kept.
    EXPECT_EQ(sub.pos(), QPoint(page.geometry().right(), 140));
}
