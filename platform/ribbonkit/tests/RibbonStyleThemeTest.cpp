/*
 * Checks the colour side of the ribbon style at three levels: pixels of a rendered bar under
 * several themes, the lifetime of the style's private object and paint manager, and the table that
 * resolves colour names. The fixture installs a RibbonStyle on the application, shows a small
 * ribbon and samples points of the rendered image. The other two suites need no window: one counts
 * live recording objects, the other lays loaded colours over theme colours.
 */
#include "CommonStylePrivate.h"
#include "RecordingStyle.h"
#include "RibbonBar.h"
#include "RibbonGroup.h"
#include "RibbonMainWindow.h"
#include "RibbonPage.h"
#include "RibbonTestSupport.h"
#include "StyleColorTable.h"

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

using namespace HarloRibbon;

namespace {

class RibbonStyleThemeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QPointer covers both cases: if setStyle deletes the old style, the pointer turns null
        // and the delete below does nothing; if not, the old one is freed here.
        QPointer<QStyle> old = QApplication::style();
        style = new RibbonStyle;
        // The application takes ownership, so the fixture keeps a plain pointer for calls and
        // never deletes it.
        QApplication::setStyle(style);
        delete old.data(); // set before the application existed, it has no owner
        window = std::make_unique<RibbonMainWindow>();
        bar = window->ribbonBar();
        RibbonPage* page = bar->addPage(QStringLiteral("Home"));
        bar->addPage(QStringLiteral("View"));
        page->addGroup(QStringLiteral("Clipboard"))
            ->addAction(QApplication::style()->standardIcon(QStyle::SP_DialogOpenButton),
                        QStringLiteral("Paste"), Qt::ToolButtonTextUnderIcon);
        window->resize(800, 300);
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes first, while the style its widgets use is still alive; useFusion then
        // replaces that style for the tests that follow.
        window.reset();
        useFusion();
    }
    QImage render()
    {
        QImage image(bar->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        bar->render(&image);
        return image;
    }
    // A point on the selected tab clear of its text, and one on the page's group area.
    QRgb tabColor(const QImage& image) const
    {
        const QRect tab = bar->tabRect(0);
        return image.pixel(tab.left() + 3, tab.center().y());
    }
    QRgb groupAreaColor(const QImage& image) const
    {
        // The page's geometry is used directly as image coordinates, which holds as long as the
        // page is a direct child of the bar.
        const QRect page = bar->getPage(0)->geometry();
        return image.pixel(page.right() - 20, page.top() + 12);
    }

    RibbonStyle* style = nullptr;
    std::unique_ptr<RibbonMainWindow> window;
    RibbonBar* bar = nullptr;
};

} // namespace

TEST_F(RibbonStyleThemeTest, EachThemeHasItsOwnTabAndGroupColours)
{
    EXPECT_EQ(style->theme(), OfficeStyle::Office2010Silver);
    const int themes[] = {OfficeStyle::Office2010Silver, OfficeStyle::Office2010Blue,
                          OfficeStyle::ProgramTheme};
    QList<QRgb> tabs, groups;
    for (int theme : themes) {
        style->setTheme(theme);
        EXPECT_EQ(style->theme(), theme);
        const QImage image = render();
        tabs.append(tabColor(image));
        groups.append(groupAreaColor(image));
        // The bar itself shows the theme's own face colour somewhere on the tab row.
        const QColor face =
            style->stylePrivate()->colorTable().color(QStringLiteral("Ribbon"), QStringLiteral("RibbonFace"));
        // Sampled 60 pixels from the right end at tab height, where the row holds neither tab nor
        // text, so the bare face colour must come through exactly.
        EXPECT_EQ(image.pixel(bar->width() - 60, bar->tabRect(0).center().y()), face.rgb()) << theme;
    }
    // Compares the pairs (0,1), (0,2) and (1,2), so no two themes may share a tab or group colour.
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 3; ++j) {
            EXPECT_NE(tabs.at(i), tabs.at(j)) << "tabs of themes " << themes[i] << " and " << themes[j];
            EXPECT_NE(groups.at(i), groups.at(j)) << "groups of themes " << themes[i] << " and " << themes[j];
        }
    }
}

TEST_F(RibbonStyleThemeTest, AnUnknownThemeNumberChangesNothing)
{
    // Blue is set first because it is not the starting theme: a fall back to silver on an unknown
    // number would show.
    style->setTheme(OfficeStyle::Office2010Blue);
    const QImage before = render();
    for (int unknown : {-1, 0, 4, 7, 9, 42}) {
        style->setTheme(unknown);
        EXPECT_EQ(style->theme(), OfficeStyle::Office2010Blue) << unknown;
    }
    EXPECT_EQ(render(), before);
}

TEST(RibbonStylePrivateTest, ReplacedPrivateAndPaintManagerAreFreedOnce)
{
    // The counters are shared by the whole process; zero here means later counts belong to this
    // test alone.
    ASSERT_EQ(RecordingPaintManager::alive(), 0);
    ASSERT_EQ(RecordingStylePrivate::alive(), 0);
    // This style is not handed to the application, so the test owns it and deletes it at the end.
    auto* style = new RecordingStyle;
    EXPECT_EQ(RecordingPaintManager::alive(), 1);
    EXPECT_EQ(RecordingStylePrivate::alive(), 1);
    ASSERT_NE(dynamic_cast<RecordingPaintManager*>(style->paintManager()), nullptr);
    EXPECT_EQ(style->paintManager()->baseStyle(), style);
    EXPECT_EQ(style->stylePrivate()->baseStyle(), style);

    style->replacePrivate();
    EXPECT_EQ(RecordingPaintManager::alive(), 1);
    EXPECT_EQ(RecordingStylePrivate::alive(), 1);

    // setPaintManager takes ownership: the one held before goes, the same one again stays.
    CommonStylePrivate* d = style->stylePrivate();
    d->setPaintManager(new RecordingPaintManager(style));
    EXPECT_EQ(RecordingPaintManager::alive(), 1);
    // Passing the manager already held must not free it; the count stays 1 and the theme change
    // below still uses it.
    d->setPaintManager(d->paintManager());
    EXPECT_EQ(RecordingPaintManager::alive(), 1);
    // A theme change reruns the colours on the paint manager the style holds now.
    style->setTheme(OfficeStyle::ProgramTheme);
    EXPECT_EQ(d->colorTable().color(QStringLiteral("Ribbon"), QStringLiteral("RibbonFace")),
              QColor(0x2B, 0x57, 0x9A));

    delete style;
    EXPECT_EQ(RecordingPaintManager::alive(), 0);
    EXPECT_EQ(RecordingStylePrivate::alive(), 0);
}

TEST(StyleColorTableTest, LoadedColoursOverTheThemeAndInvalidOnesLetItShow)
{
    StyleColorTable table;
    const QString ribbon = QStringLiteral("Ribbon");
    table.setThemeColor(ribbon, QStringLiteral("RibbonText"), Qt::black);
    table.setThemeColor(ribbon, QStringLiteral("TabNormalText"), Qt::gray);
    table.setColor(ribbon, QStringLiteral("RibbonText"), Qt::red);
    table.setColor(ribbon, QStringLiteral("TabNormalText"), QColor()); // missing from the file
    EXPECT_EQ(table.color(ribbon, QStringLiteral("RibbonText")), QColor(Qt::red));
    EXPECT_EQ(table.color(ribbon, QStringLiteral("TabNormalText")), QColor(Qt::gray));
    EXPECT_FALSE(table.color(ribbon, QStringLiteral("Nothing")).isValid());

    // Gradient pairs are palettes: Dark, Light and Shadow; a loaded role replaces only itself.
    const QString window = QStringLiteral("Window");
    table.setThemeGradient(window, QStringLiteral("HighlightSelected"), Qt::darkBlue, Qt::blue);
    table.setGradientColor(window, QStringLiteral("HighlightSelected"), QPalette::Light, Qt::cyan);
    const QPalette pal = table.palette(window, QStringLiteral("HighlightSelected"));
    EXPECT_EQ(pal.color(QPalette::Dark), QColor(Qt::darkBlue));
    EXPECT_EQ(pal.color(QPalette::Light), QColor(Qt::cyan));

    // A new theme keeps the loaded layer; clearing it lets the theme show again.
    table.clearTheme();
    EXPECT_EQ(table.color(ribbon, QStringLiteral("RibbonText")), QColor(Qt::red));
    table.clearLoaded();
    // Both layers are empty by now, so the result is an invalid colour and not the black set for
    // the theme at the start.
    EXPECT_FALSE(table.color(ribbon, QStringLiteral("RibbonText")).isValid());
}
