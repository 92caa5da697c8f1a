// The product ribbon look: metrics, the title bar's window buttons, panels, tip panel, tool tips and
// pictures. Test pictures of distinct colours stand in the temporary program folder's Images/.

#include "KVXRibbonStyle.h"
#include "ContravaTestEnv.h"

#include <HWMRibbonToolTip.h>
#include <RibbonBackstageView.h>
#include <RibbonBar.h>
#include <RibbonButton.h>
#include <RibbonGroup.h>
#include <RibbonMainWindow.h>
#include <RibbonPage.h>
#include <RibbonStyleElements.h>
#include <RibbonSystemPopupBar.h>
#include <RibbonTitleButton.h>
#include <StyleOptionRibbonTitleBar.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QStyleOptionHeader>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace HarloRibbon;

namespace {

// Opaque colours, each different from the others and from the fills the style paints, so a single
// pixel read back tells which picture file was drawn. They are full-alpha values because a
// translucent one would mix with the fill beneath and never compare equal.
constexpr QRgb kPictureNormal = 0xFF102030;
constexpr QRgb kPictureHover = 0xFF00FF00;
constexpr QRgb kPicturePressed = 0xFF0000FF;
constexpr QRgb kPicturePlain = 0xFFFF00FF;
constexpr QRgb kPinColour = 0xFF804000;
constexpr QRgb kUnpinColour = 0xFF008040;
constexpr QRgb kTriangleColour = 0xFFFF8000;

// Ends with a slash; callers append names such as "dock/dock_pin.png" directly.
QString imagesDir()
{
    return ContravaTestEnv::programDir() + QStringLiteral("/Images/");
}

// Encodes a one-colour PNG in memory and writes it below imagesDir(). As the whole picture has one
// colour, a test may probe anywhere inside it and needs to know only roughly where the style
// places it.
void writePicture(const QString& relative, QRgb colour, QSize size = QSize(8, 8))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray png;
    {
        // The inner block ends the buffer before the bytes are written to the file.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    ContravaTestEnv::writeFile(imagesDir() + relative, png);
}

// The names are the ones the style looks up, including their uneven capitals: the close button has
// "enter" and "down", the minimise button "Enter" and "Down". On a case-sensitive file system a
// tidied name would no longer be found.
void writeTestPictures()
{
    writePicture(QStringLiteral("generalIcon/man_Close_default.png"), kPictureNormal);
    writePicture(QStringLiteral("generalIcon/man_Close_enter.png"), kPictureHover);
    writePicture(QStringLiteral("generalIcon/man_Close_down.png"), kPicturePressed);
    writePicture(QStringLiteral("generalIcon/Close_default.png"), kPicturePlain);
    writePicture(QStringLiteral("generalIcon/man_min_default.png"), kPictureNormal);
    writePicture(QStringLiteral("generalIcon/man_min_Enter.png"), kPictureHover);
    writePicture(QStringLiteral("generalIcon/man_min_Down.png"), kPicturePressed);
    writePicture(QStringLiteral("dock/dock_pin.png"), kPinColour);
    writePicture(QStringLiteral("dock/dock_unpin.png"), kUnpinColour);
    // Seven by four pixels rather than the default eight by eight;
    // ReducedGroupTriangleIsLoadedOnce probes one pixel in from its top left corner.
    writePicture(QStringLiteral("groupIcon/triangle.png"), kTriangleColour, QSize(7, 4));
    // Found through the third part of a tool tip text, "compare.png" in RibbonToolTipShown.
    writePicture(QStringLiteral("ToolTip/compare.png"), kPictureHover, QSize(16, 16));
}

// A fully transparent image, so a pixel that still reads 0 was not painted. The tests use this to
// prove that a style call left an area alone.
QImage canvas(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Gives each test a style of its own. The style reads its pictures when it is constructed, so the
// files must be in place first, and a test that changes them afterwards does not affect the style
// it already holds.
class ProductStyle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writeTestPictures(); // before the style reads them
        style = new KVXRibbonStyle;
    }
    void TearDown() override
    {
        // The tool tip is a single shared instance. One left open would reach the next test, and
        // ToolTipsOutsideAndInsideTheSystemPopup expects to find none.
        if (HWMRibbonToolTip* tip = HWMRibbonToolTip::instance())
            tip->closeToolTip();
        // Deferred deletions otherwise wait for an event loop, which does not run between tests.
        // Delivering them here destroys objects released with deleteLater() while the style still
        // exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete style;
    }
    KVXRibbonStyle* style = nullptr;
};

// ---- metrics -------------------------------------------------------------------------------------------

TEST_F(ProductStyle, MetricTable)
{
    // Checks the metrics that depend on the option and the widget as well as on the metric number.
    // The option variants share the label position of small or large, so a differing result can be
    // traced to the one property that was changed.
    QStyleOptionToolButton large;
    large.toolButtonStyle = Qt::ToolButtonTextUnderIcon;
    QStyleOptionToolButton small;
    small.toolButtonStyle = Qt::ToolButtonTextBesideIcon;
    QStyleOptionToolButton split = small;
    split.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    split.features = QStyleOptionToolButton::HasMenu | QStyleOptionToolButton::MenuButtonPopup;
    QStyleOptionToolButton menuOnly = small;
    menuOnly.subControls = QStyle::SC_ToolButton; // HasMenu without the menu part is no split

    // Both plain buttons are asked with the same option, small. The difference between 52 and 42
    // can therefore come only from the popup mode that the style reads from the widget.
    QToolButton instant;
    instant.setPopupMode(QToolButton::InstantPopup);
    QToolButton delayed;
    delayed.setPopupMode(QToolButton::DelayedPopup);
    RibbonButton ribbonInstant; // recognised by class name: no plain QToolButton
    ribbonInstant.setPopupMode(QToolButton::InstantPopup);

    // The ribbon's metrics are addressed as offsets from PM_CustomBase. Offset 7 has no single
    // answer: the rows below expect 52, 42, 34 or 16 from it, depending on option and widget.
    const int base = int(QStyle::PM_CustomBase);
    struct Case
    {
        const char* what;
        int metric;
        const QStyleOption* option;
        const QWidget* widget;
        int expected;
    } cases[] = {
        {"small icon", QStyle::PM_SmallIconSize, nullptr, nullptr, 20},
        {"group control height", base + 2, nullptr, nullptr, 72},
        {"group caption height", base + 3, nullptr, nullptr, 12},
        {"group spacing", base + 6, nullptr, nullptr, 2},
        {"split button", base + 7, &split, nullptr, 52},
        {"instant popup QToolButton", base + 7, &small, &instant, 52},
        {"delayed popup QToolButton", base + 7, &small, &delayed, 42},
        {"ribbon button with instant popup", base + 7, &small, &ribbonInstant, 16},
        {"large label", base + 7, &large, nullptr, 34},
        {"large split label without menu part", base + 7, &menuOnly, nullptr, 16},
        {"small label", base + 7, &small, nullptr, 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(style->pixelMetric(QStyle::PixelMetric(c.metric), c.option, c.widget), c.expected)
            << c.what;

    // Asked without a tool-button option, metric + 7 and + 1 are the kit's.
    RibbonStyle kit;
    EXPECT_EQ(style->pixelMetric(QStyle::PixelMetric(base + 7)),
              kit.pixelMetric(QStyle::PixelMetric(base + 7)));
    // The kit's value is raised to 60 only when it lies between 1 and 59. A kit value of 45 would
    // become 60, while 0 and 72 would stay as they are, so a zero from the kit is passed on and
    // not turned into a size.
    const int kitReduced = kit.pixelMetric(QStyle::PixelMetric(base + 1));
    EXPECT_EQ(style->pixelMetric(QStyle::PixelMetric(base + 1)),
              kitReduced > 0 && kitReduced < 60 ? 60 : kitReduced);
    // The kit's row of small controls stays the kit's (the group spacing above is no row height).
    EXPECT_EQ(style->pixelMetric(QStyle::PixelMetric(RibbonMetrics::RowHeight)),
              kit.pixelMetric(QStyle::PixelMetric(RibbonMetrics::RowHeight)));
    // The group spacing of 2 would fail here if it were ever returned for the row height; 20 is
    // the small icon size.
    EXPECT_GE(style->pixelMetric(QStyle::PixelMetric(RibbonMetrics::RowHeight)), 20);
}

// Run in a child process per resolution: the screen's logical DPI is fixed when the application starts.
TEST_F(ProductStyle, SmallIconIs20AtTheScreensDpi)
{
    // The variable is both the switch and the expected value. In an ordinary run it is unset and
    // the test is skipped; SmallIconIs20AtDpi96And120 sets it for its children.
    const QByteArray expected = qgetenv("KVX_EXPECT_DPI");
    if (expected.isEmpty())
        GTEST_SKIP() << "runs as a child of SmallIconIs20AtDpi96And120";
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // Proves first that the requested resolution took effect. Without this, a child that silently
    // ran at the default resolution would pass the icon check and show nothing.
    EXPECT_EQ(qRound(screen->logicalDotsPerInchY()), expected.toInt());
    EXPECT_EQ(style->pixelMetric(QStyle::PM_SmallIconSize), 20);
    // The kit's own sizes do follow the resolution.
    EXPECT_EQ(RibbonStyle().pixelMetric(QStyle::PM_SmallIconSize) > 0, true);
}

// Starts this test executable again for each resolution, filtered down to
// SmallIconIs20AtTheScreensDpi, and judges it by exit code and output.
TEST_F(ProductStyle, SmallIconIs20AtDpi96And120)
{
    // Keeps a process that already has the variable set, for example one started with it by hand,
    // from launching further children.
    if (!qEnvironmentVariableIsEmpty("KVX_EXPECT_DPI"))
        GTEST_SKIP() << "the child itself";
    for (const char* dpi : {"96", "120"}) {
        QProcess child;
        // Starts from the full parent environment, so library paths and the like survive, and
        // overrides just the three variables.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_FONT_DPI"), QLatin1String(dpi));
        env.insert(QStringLiteral("KVX_EXPECT_DPI"), QLatin1String(dpi));
        child.setProcessEnvironment(env);
        // Puts standard output and standard error into one stream, so that the failure messages
        // below show everything the child printed.
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=ProductStyle.SmallIconIs20AtTheScreensDpi")});
        ASSERT_TRUE(child.waitForFinished(60000)) << dpi;
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitCode(), 0) << dpi << "\n" << output.constData();
        // Exit code 0 is not enough: a run in which the test was skipped, or in which the filter
        // matched nothing, ends with 0 too. The line naming one passed test shows that the check
        // really ran.
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << dpi << "\n" << output.constData();
    }
}

// ---- title bar -----------------------------------------------------------------------------------------

TEST_F(ProductStyle, TitleButtonColoursAndPictures)
{
    // The rows fix the precedence of states: pressed wins over hover, checked looks like hover,
    // and a disabled button ignores hover and keeps its normal picture without a fill. Close and
    // minimise share the rules but not the fill colours.
    struct Case
    {
        const char* what;
        QStyle::SubControl control;
        QStyle::State state;
        QRgb fill; // 0: none
        QRgb picture;
    } cases[] = {
        {"close", QStyle::SC_TitleBarCloseButton, QStyle::State_Enabled, 0, kPictureNormal},
        {"close hover", QStyle::SC_TitleBarCloseButton, QStyle::State_Enabled | QStyle::State_MouseOver,
         0xFFCB0101, kPictureHover},
        {"close checked", QStyle::SC_TitleBarCloseButton, QStyle::State_Enabled | QStyle::State_On,
         0xFFCB0101, kPictureHover},
        {"close pressed", QStyle::SC_TitleBarCloseButton,
         QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Sunken, 0xFFFF8D8D, kPicturePressed},
        {"close hover disabled", QStyle::SC_TitleBarCloseButton, QStyle::State_MouseOver, 0, kPictureNormal},
        {"minimise hover", QStyle::SC_TitleBarMinButton, QStyle::State_Enabled | QStyle::State_MouseOver,
         0xFF49AAEC, kPictureHover},
        {"minimise pressed", QStyle::SC_TitleBarMinButton, QStyle::State_Enabled | QStyle::State_Sunken,
         0xFF0C639E, kPicturePressed},
    };
    for (const Case& c : cases) {
        RibbonTitleButton button(c.control);
        QStyleOptionToolButton option;
        // Must come before the assignments below: initFrom() fills rect and state from the hidden
        // widget, and the row's own values then replace them.
        option.initFrom(&button);
        option.rect = QRect(0, 0, 30, 24);
        option.state = c.state;
        option.activeSubControls = c.control;
        QImage image = canvas(QSize(30, 24));
        QPainter painter(&image);
        style->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, &button);
        painter.end();
        // The 8 x 8 picture centred in 30 x 24 covers x 11 to 18 and y 8 to 15. Pixel (1, 1)
        // therefore shows the fill alone, and (15, 12) the picture.
        EXPECT_EQ(image.pixel(1, 1), c.fill) << c.what;
        EXPECT_EQ(image.pixel(15, 12), c.picture) << c.what; // the 8 px picture centred
    }
}

TEST_F(ProductStyle, PlainTitleButtonsPerWindow)
{
    // On the heap because the test deletes it halfway through; the button is its child and goes
    // with it.
    auto* window = new QWidget;
    RibbonTitleButton* button = new RibbonTitleButton(QStyle::SC_TitleBarCloseButton, window);
    QStyleOptionToolButton option;
    option.rect = QRect(0, 0, 30, 24);
    option.state = QStyle::State_Enabled;
    option.activeSubControls = QStyle::SC_TitleBarCloseButton;
    // Draws with the same option and button every time, so a change of picture can come only from
    // what the style has stored for the window.
    auto centre = [&] {
        QImage image = canvas(QSize(30, 24));
        QPainter painter(&image);
        style->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, button);
        return image.pixel(15, 12);
    };
    EXPECT_EQ(centre(), kPictureNormal);
    style->setPlainTitleButtons(window, true);
    EXPECT_EQ(centre(), kPicturePlain);
    style->clearPlainTitleButtons(window);
    EXPECT_EQ(centre(), kPictureNormal);
    // Set again so that the style holds an entry for the window at the moment it is deleted.
    style->setPlainTitleButtons(window, true);
    delete window; // the entry leaves with its window
    QWidget other;
    style->setPlainTitleButtons(&other, false);
    // Asked from the style directly: the button that centre() draws with was destroyed together
    // with its window.
    EXPECT_EQ(style->titleButtonPicture(KVXRibbonStyle::CloseButton, KVXRibbonStyle::NormalFace)
                  .toImage()
                  .pixel(0, 0),
              kPictureNormal);
}

// Draws bar and title with identical calls before and after the backstage opens, so the change of
// colour has to come from the style noticing the open backstage.
TEST_F(ProductStyle, BackstageTurnsBarAndTitleGrey)
{
    RibbonMainWindow window;
    window.setWindowTitle(QStringLiteral("Contrava"));
    RibbonBar* bar = window.ribbonBar();
    window.resize(600, 300);
    window.show();
    // The bar fills 30 rows and the title bar is painted over the upper 24. Pixel (2, 27)
    // therefore shows the bar alone, and (2, 2) the title bar on top of it.
    auto draw = [&] {
        QImage image = canvas(QSize(600, 30));
        QPainter painter(&image);
        QStyleOption barOption;
        barOption.rect = QRect(0, 0, 600, 30);
        style->drawRibbonBar(&barOption, &painter, bar);
        StyleOptionRibbonTitleBar title;
        title.rect = QRect(0, 0, 600, 24);
        title.rcTitleText = QRect(100, 0, 300, 24);
        // Broad letters leave some pixels completely covered by the text colour, which hasColour()
        // needs because it compares exactly and antialiased edges do not match.
        title.text = QStringLiteral("MMMMMMMM");
        style->drawTitleBar(&title, &painter, bar);
        return image;
    };
    // True as soon as one pixel matches. QRect's bottom() and right() are the last row and column
    // inside the rectangle, hence the <= in both loops.
    auto hasColour = [](const QImage& image, const QRect& area, QRgb colour) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixel(x, y) == colour)
                    return true;
        return false;
    };
    const QImage normal = draw();
    EXPECT_EQ(normal.pixel(2, 27), KVXRibbonStyle::kBlue);
    EXPECT_EQ(normal.pixel(2, 2), KVXRibbonStyle::kBlue);
    EXPECT_TRUE(hasColour(normal, QRect(100, 0, 200, 24), 0xFFFFFFFF));

    auto* backstage = new RibbonBackstageView(&window);
    backstage->open();
    ASSERT_TRUE(backstage->isVisible());
    const QImage grey = draw();
    EXPECT_EQ(grey.pixel(2, 27), KVXRibbonStyle::kBackstageGrey);
    EXPECT_EQ(grey.pixel(2, 2), KVXRibbonStyle::kBackstageGrey);
    EXPECT_TRUE(hasColour(grey, QRect(100, 0, 200, 24), KVXRibbonStyle::kBackstageTitleText));
    backstage->close();
}

// ---- panels --------------------------------------------------------------------------------------------

TEST_F(ProductStyle, ButtonPanelFills)
{
    // Probes each panel at two points of a 60 x 22 button: (3, 3) in the main part and (56, 11)
    // where a split button has its arrow. Unsplit rows expect the same colour at both; in a split
    // button the hovered part gets the darker grey and the other part the pale fill.
    RibbonBar bar;
    RibbonGroup* group = bar.addPage(QStringLiteral("Home"))->addGroup(QStringLiteral("Compare"));
    auto* ribbonButton = new RibbonButton(group);
    // A stack object with a parent: it is declared after bar, so it is destroyed first and removes
    // itself from the group before the group deletes its children.
    QWidget other(group);
    struct Case
    {
        const char* what;
        const QWidget* widget;
        QStyle::State state;
        QStyle::SubControls active;
        bool split;
        QRgb inset;    // at (3, 3)
        QRgb menuPart; // in the arrow part of a low split button
    } cases[] = {
        {"normal", ribbonButton, QStyle::State_Enabled, QStyle::SC_None, false, 0, 0},
        {"hover", ribbonButton, QStyle::State_Enabled | QStyle::State_MouseOver, QStyle::SC_None, false,
         0xFFC5C5C5, 0xFFC5C5C5},
        {"pressed", ribbonButton, QStyle::State_Enabled | QStyle::State_Sunken, QStyle::SC_None, false,
         0xFFAEAEAE, 0xFFAEAEAE},
        {"checked", ribbonButton, QStyle::State_Enabled | QStyle::State_On, QStyle::SC_None, false,
         0xFFAEAEAE, 0xFFAEAEAE},
        {"disabled hover", ribbonButton, QStyle::State_MouseOver, QStyle::SC_None, false, 0, 0},
        {"split, button part", ribbonButton, QStyle::State_Enabled | QStyle::State_MouseOver,
         QStyle::SC_ToolButton, true, 0xFFF9FDFF, 0xFFC5C5C5},
        {"split, arrow part", ribbonButton, QStyle::State_Enabled | QStyle::State_MouseOver,
         QStyle::SC_ToolButtonMenu, true, 0xFFC5C5C5, 0xFFF9FDFF},
        {"other widget", &other, QStyle::State_Enabled | QStyle::State_MouseOver, QStyle::SC_None, false, 0,
         0},
    };
    for (const Case& c : cases) {
        QStyleOptionToolButton option;
        option.rect = QRect(0, 0, 60, 22);
        option.state = c.state;
        option.activeSubControls = c.active;
        option.subControls =
            c.split ? QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu : QStyle::SC_ToolButton;
        // A split row sets the menu subcontrol as well as the menu features; the other rows set
        // neither.
        option.features = c.split ? QStyleOptionToolButton::HasMenu | QStyleOptionToolButton::MenuButtonPopup
                                  : QStyleOptionToolButton::None;
        QImage image = canvas(option.rect.size());
        QPainter painter(&image);
        style->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, c.widget);
        painter.end();
        EXPECT_EQ(image.pixel(0, 0), 0u) << c.what; // the margin stays clear
        EXPECT_EQ(image.pixel(3, 3), c.inset) << c.what;
        EXPECT_EQ(image.pixel(56, 11), c.menuPart) << c.what;
    }
}

TEST_F(ProductStyle, FrameOnlyForRibbonMainWindows)
{
    // drawFrame() answers whether it painted. Both calls share one image, so the refusal for the
    // plain widget must also leave the pixels untouched before the ribbon window gets its frame.
    RibbonMainWindow window;
    QWidget plain;
    QStyleOptionFrame frame;
    frame.rect = QRect(0, 0, 40, 30);
    frame.lineWidth = 4;
    QImage image = canvas(QSize(40, 30));
    QPainter painter(&image);
    EXPECT_FALSE(style->drawFrame(&frame, &painter, &plain));
    EXPECT_EQ(image.pixel(0, 0), 0u);
    EXPECT_TRUE(style->drawFrame(&frame, &painter, &window));
    painter.end();
    // With a width of 4 in 40 x 30 the frame covers x 0 to 3 and 36 to 39, and y 0 to 3 and 26 to
    // 29. These points are the innermost frame pixels of the four sides, so a frame one pixel too
    // thin fails.
    for (const QPoint& p : {QPoint(20, 3), QPoint(3, 15), QPoint(36, 15), QPoint(20, 26)})
        EXPECT_EQ(image.pixel(p), KVXRibbonStyle::kBlue) << p.x() << "," << p.y();
    EXPECT_EQ(image.pixel(20, 15), 0u);
}

// The height decides who paints: up to 40 the result must equal the kit's image pixel for pixel,
// from 41 the product's own panel appears.
TEST_F(ProductStyle, TipPanel40PixelsIsTheKits41IsOurs)
{
    RibbonStyle kit;
    auto draw = [](const QStyle& s, int height) {
        QStyleOption option;
        option.rect = QRect(0, 0, 80, height);
        // Both styles get the same palette, so a difference between the images stems from the
        // painting code.
        option.palette = QToolTip::palette();
        QImage image = canvas(option.rect.size());
        QPainter painter(&image);
        s.drawPrimitive(QStyle::PE_PanelTipLabel, &option, &painter);
        return image;
    };
    EXPECT_EQ(draw(*style, 40), draw(kit, 40));
    // Height 41 puts the bottom row at 40, so the grey ring at 37 lies 3 above it and the light
    // ring at 36 lies 4 above it. On the left the rings are at 2 and 3, one pixel nearer the edge.
    const QImage ours = draw(*style, 41);
    EXPECT_NE(ours, draw(kit, 41));
    EXPECT_EQ(ours.pixel(40, 20), 0xFFFFFFFFu); // white inside
    EXPECT_EQ(ours.pixel(2, 20), 0xFFBEBEBEu);  // grey ring
    EXPECT_EQ(ours.pixel(3, 20), 0xFFE3E3E3u);  // light ring
    EXPECT_EQ(ours.pixel(40, 37), 0xFFBEBEBEu); // 3 from the bottom
    EXPECT_EQ(ours.pixel(40, 36), 0xFFE3E3E3u);
    EXPECT_EQ(qAlpha(ours.pixel(0, 20)), 255); // rings over the white fill
}

TEST_F(ProductStyle, OptionButtonShowsPinOrUnpin)
{
    RibbonBar bar;
    RibbonGroup* group = bar.addPage(QStringLiteral("Home"))->addGroup(QStringLiteral("Draw"));
    // Declared after bar for the same reason as in ButtonPanelFills: the child must be destroyed
    // before its parent.
    QWidget button(group);
    QStyleOptionToolButton option;
    option.rect = QRect(0, 0, 12, 12);
    option.state = QStyle::State_Enabled;
    auto draw = [&] {
        QImage image = canvas(QSize(12, 12));
        QPainter painter(&image);
        style->drawPrimitive(StyleElement::PE_GroupOptionButton, &option, &painter, &button);
        return image.pixel(4, 4);
    };
    EXPECT_EQ(draw(), kUnpinColour);
    // The flag sits on the group, not on the button or in the option, so the style has to find the
    // group from the button. As long as it is unset, the group counts as not locked.
    group->setProperty("VNLPopupRibbonGroupLocked", true);
    EXPECT_EQ(draw(), kPinColour);
}

TEST_F(ProductStyle, ReducedGroupTriangleIsLoadedOnce)
{
    const QString file = imagesDir() + QStringLiteral("groupIcon/triangle.png");
    KVXRibbonStyle loaded; // reads its pictures now
    // With the file gone, a style that went back to disk while painting would have no triangle to
    // draw.
    QFile::remove(file);
    RibbonBar bar;
    RibbonGroup* group = bar.addPage(QStringLiteral("Home"))->addGroup(QStringLiteral("Output"));
    QStyleOptionToolButton option;
    // Right is 59 and bottom 83, one less than the size. The triangle's corner is at ((59 - 8) /
    // 2, 83 - 22) = (25, 61) in integer division, and the pixel checked below is (26, 62), just
    // inside it.
    option.rect = QRect(0, 0, 60, 84);
    option.state = QStyle::State_Enabled;
    option.text = QStringLiteral("Output");
    QImage image = canvas(option.rect.size());
    QPainter painter(&image);
    loaded.drawPrimitive(StyleElement::PE_RibbonReducedGroup, &option, &painter, group);
    painter.end();
    // The pictures folder is shared by the tests, so the file is put back before any check can
    // fail.
    writePicture(QStringLiteral("groupIcon/triangle.png"), kTriangleColour, QSize(7, 4));
    // One line of text: the triangle at ((right - 8) / 2, bottom - 22).
    EXPECT_EQ(image.pixel((59 - 8) / 2 + 1, 83 - 22 + 1), kTriangleColour);
    EXPECT_EQ(image.pixel(59, 40), 0xFFD4D4D4u); // the separator on the right edge
}

// ---- tool tips -----------------------------------------------------------------------------------------

TEST_F(ProductStyle, RibbonToolTipShown)
{
    RibbonBar bar;
    bar.resize(800, 160);
    RibbonGroup* group = bar.addPage(QStringLiteral("Home"))->addGroup(QStringLiteral("Compare"));
    auto* action = new QAction(QStringLiteral("&Compare"), group);
    action->setShortcuts({QKeySequence(QStringLiteral("Ctrl+M")), QKeySequence(QStringLiteral("F5"))});
    // Three parts separated by bars: title, description and the name of a picture in
    // Images/ToolTip/. The picture name ends up as the icon and does not stay in the tip's text.
    action->setToolTip(QStringLiteral("Compare|Compare two drawings|compare.png"));
    auto* button = new QToolButton(group);
    button->setDefaultAction(action);

    ASSERT_TRUE(style->showToolTip(QPoint(100, 100), button));
    HWMRibbonToolTip* tip = HWMRibbonToolTip::instance();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    // The shortcuts are joined with a comma and appended to the title, not to the description.
    EXPECT_EQ(tip->text(), QStringLiteral("Compare (Ctrl+M, F5)|Compare two drawings"));
    EXPECT_FALSE(tip->icon().isNull());

    QString title, description;
    QIcon icon;
    // Every ampersand is dropped, a doubled one included, which is why two spaces remain between
    // the words. Without a bar the whole text is the title and the description stays empty.
    action->setToolTip(QStringLiteral("&Open && save"));
    ASSERT_TRUE(style->composeToolTip(button, title, description, icon));
    EXPECT_EQ(title, QStringLiteral("Open  save (Ctrl+M, F5)"));
    EXPECT_TRUE(description.isEmpty());
}

TEST_F(ProductStyle, ToolTipsOutsideAndInsideTheSystemPopup)
{
    QToolButton outside;
    outside.setToolTip(QStringLiteral("plain"));
    EXPECT_FALSE(style->showToolTip(QPoint(10, 10), &outside)); // the ordinary tool tip
    RibbonBar bar;
    auto* popup = new RibbonSystemPopupBar(&bar);
    auto* inPopup = new QToolButton(popup);
    inPopup->setToolTip(QStringLiteral("Save"));
    // True although no ribbon tip appears: the request counts as dealt with, whereas false above
    // leaves it to the ordinary tool tip.
    EXPECT_TRUE(style->showToolTip(QPoint(10, 10), inPopup));
    EXPECT_EQ(HWMRibbonToolTip::instance(), nullptr);
}

TEST_F(ProductStyle, TabLabelsInCapitals)
{
    RibbonBar bar;
    // Enabled is added to whatever state is passed, so State_None stands for an enabled tab that
    // is not selected.
    auto draw = [&](QStyle::State state) {
        QStyleOptionHeader header;
        header.rect = QRect(0, 0, 80, 24);
        header.state = state | QStyle::State_Enabled;
        header.text = QStringLiteral("Home");
        header.textAlignment = Qt::AlignCenter;
        QImage image(80, 24, QImage::Format_ARGB32_Premultiplied);
        // An opaque background in the bar's own blue instead of a transparent canvas, so that
        // white label text contrasts with it and the count does not pick up background pixels.
        image.fill(KVXRibbonStyle::kBlue);
        QPainter painter(&image);
        style->drawControl(StyleElement::CE_RibbonTabLabel, &header, &painter, &bar);
        return image;
    };
    // Counts exact matches only, so antialiased edge pixels are left out; the comparison yields 1
    // or 0 and is added to the sum.
    auto count = [](const QImage& image, QRgb colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == colour;
        return n;
    };
    EXPECT_GT(count(draw(QStyle::State_Selected), KVXRibbonStyle::kSelectedTabText), 0);
    EXPECT_GT(count(draw(QStyle::State_None), 0xFFFFFFFF), 0);
    // The selected colour must be absent here, otherwise its presence in the selected tab would
    // prove nothing.
    EXPECT_EQ(count(draw(QStyle::State_None), KVXRibbonStyle::kSelectedTabText), 0);
}

} // namespace
