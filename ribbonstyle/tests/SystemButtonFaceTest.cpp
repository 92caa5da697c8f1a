// The system button of a running ribbon window asks its style for its face: the product style shows
// the theme's logo there, the kit's own style keeps its highlight-coloured button.

#include "HWMRibbonStyle.h"
#include "StyleTestSupport.h"

#include <RibbonBar.h>
#include <RibbonMainWindow.h>
#include <RibbonPage.h>
#include <RibbonSystemButton.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr QRgb kLogo = 0xFF12AB34;

void writeLogo(const QString& name, QRgb colour)
{
    QDir().mkpath(testProgramDir() + QStringLiteral("res"));
    QImage logo(50, 44, QImage::Format_ARGB32);
    logo.fill(colour);
    ASSERT_TRUE(logo.save(testProgramDir() + QStringLiteral("res/") + name));
}

int countPixels(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

// Shows a ribbon window under the style (installed application-wide, as the program does) and grabs
// its system button.
QImage systemButtonIn(QStyle* style, const QString& shot)
{
    // A style set before the application existed has no owner: it goes here.
    QPointer<QStyle> old = QApplication::style();
    QApplication::setStyle(style);
    delete old.data();
    QImage face;
    {
        HarloRibbon::RibbonMainWindow window;
        window.setWindowTitle(QStringLiteral("Contrava"));
        HarloRibbon::RibbonBar* bar = window.ribbonBar();
        bar->addSystemButton(QStringLiteral("File"));
        bar->addPage(QStringLiteral("Home"))->addGroup(QStringLiteral("Drawings"));
        window.resize(800, 300);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        HarloRibbon::RibbonSystemButton* button = bar->getSystemButton();
        EXPECT_NE(button, nullptr);
        if (button)
            face = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QString dir = qEnvironmentVariable("HWM_SHOT_DIR");
        if (!dir.isEmpty() && !shot.isEmpty()) {
            QDir().mkpath(dir);
            window.grab().save(dir + QLatin1Char('/') + shot);
        }
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    return face;
}

TEST(SystemButtonFace, RunningWindowShowsTheThemeLogo)
{
    writeLogo(QStringLiteral("logoDefault.png"), kLogo);
    writeLogo(QStringLiteral("logoHover.png"), 0xFF0000FF);
    writeLogo(QStringLiteral("logoPressed.png"), 0xFFFF0000);
    const QImage face = systemButtonIn(new HWMRibbonStyle, QStringLiteral("hwm-system-button.png"));
    ASSERT_FALSE(face.isNull());
    // The logo fills the button from its top-left corner (50 by 44, cut to the button's height).
    EXPECT_EQ(face.pixel(2, 2), kLogo);
    EXPECT_EQ(face.pixel(qMin(48, face.width() - 1), face.height() - 2), kLogo);
    EXPECT_GT(countPixels(face, kLogo), face.width() * face.height() / 2);
}

TEST(SystemButtonFace, KitStyleKeepsItsOwnFace)
{
    writeLogo(QStringLiteral("logoDefault.png"), kLogo);
    auto* kit = new HarloRibbon::RibbonStyle;
    const QColor highlight = kit->standardPalette().color(QPalette::Highlight);
    const QImage face = systemButtonIn(kit, QString());
    ASSERT_FALSE(face.isNull());
    EXPECT_EQ(countPixels(face, kLogo), 0);
    EXPECT_GT(countPixels(face, QApplication::palette().color(QPalette::Highlight).rgb()) +
                  countPixels(face, highlight.rgb()),
              face.width() * face.height() / 3);
}

} // namespace
