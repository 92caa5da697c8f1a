// A ribbon main window painted by the product style: the blue bar, white page area and groups, the
// shipped pictures, and a rich tool tip from a real tool-tip event. With KVX_SHOT_DIR set the window is
// saved there as kvx-ribbon-window.png (run under xvfb-run to look at it).

#include "ContravaTestEnv.h"
#include "KVXRibbonStyle.h"

#include <HWMRibbonToolTip.h>
#include <RibbonBar.h>
#include <RibbonGroup.h>
#include <RibbonMainWindow.h>
#include <RibbonPage.h>
#include <RibbonQuickAccessBar.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

using namespace HarloRibbon;

namespace {

// The pictures the program ships, into the test program folder.
void copyShippedPictures()
{
    const QString source = QStringLiteral(CONTRAVA_SOURCE_DIR "/app/contrava/data/Images");
    const QString target = ContravaTestEnv::programDir() + QStringLiteral("/Images");
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString copy = target + file.mid(source.size());
        QDir().mkpath(QFileInfo(copy).absolutePath());
        QFile::remove(copy);
        QFile::copy(file, copy);
    }
}

QIcon standard(QStyle::StandardPixmap pixmap)
{
    return QApplication::style()->standardIcon(pixmap);
}

class ProductStyleWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        copyShippedPictures();
        auto* style = new KVXRibbonStyle;
        style->setTheme(OfficeStyle::ProgramTheme);
        // The application owns it from here; a style set before the application existed has no owner.
        QPointer<QStyle> old = QApplication::style();
        QApplication::setStyle(style);
        delete old.data();
    }
    void TearDown() override
    {
        if (HWMRibbonToolTip* tip = HWMRibbonToolTip::instance())
            tip->closeToolTip();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }
};

QToolButton* buildRibbon(RibbonMainWindow& window)
{
    window.setWindowTitle(QStringLiteral("Harlo CONTRAVA - [site-plan-rev-A.dxf <> site-plan-rev-B.dxf]"));
    RibbonBar* bar = window.ribbonBar();
    bar->addSystemButton(QStringLiteral("File"));
    if (RibbonQuickAccessBar* quick = bar->getQuickAccessBar()) {
        quick->addAction(standard(QStyle::SP_DialogSaveButton), QStringLiteral("Save"));
        quick->addAction(standard(QStyle::SP_ArrowBack), QStringLiteral("Undo"));
    }
    // The tab row's help and new-feature buttons are the style's pictures alone.
    for (const char* tip : {"Help", "What's new"})
        bar->addAction(QIcon(), QString(), Qt::ToolButtonIconOnly)->setToolTip(QLatin1String(tip));

    RibbonPage* home = bar->addPage(QStringLiteral("Home"));
    bar->addPage(QStringLiteral("View"));
    bar->addPage(QStringLiteral("Help"));
    RibbonGroup* drawings = home->addGroup(QStringLiteral("Drawings"));
    drawings->addAction(standard(QStyle::SP_DialogOpenButton), QStringLiteral("Open Drawing"),
                        Qt::ToolButtonTextUnderIcon);
    auto* recent = new QMenu(&window);
    recent->addAction(QStringLiteral("site-plan-rev-A.dxf"));
    drawings->addAction(standard(QStyle::SP_FileDialogDetailedView), QStringLiteral("Recent Files"),
                        Qt::ToolButtonTextUnderIcon, recent);
    RibbonGroup* compare = home->addGroup(QStringLiteral("Compare"));
    QAction* run = compare->addAction(standard(QStyle::SP_BrowserReload), QStringLiteral("Compare"),
                                      Qt::ToolButtonTextUnderIcon);
    run->setShortcut(QKeySequence(QStringLiteral("Ctrl+M")));
    run->setToolTip(QStringLiteral("Compare|Compare the two drawings and list what changed"));
    compare->addAction(standard(QStyle::SP_ArrowRight), QStringLiteral("Next Change"),
                       Qt::ToolButtonTextBesideIcon);
    compare->addAction(standard(QStyle::SP_ArrowLeft), QStringLiteral("Previous Change"),
                       Qt::ToolButtonTextBesideIcon);
    compare->addAction(standard(QStyle::SP_DialogApplyButton), QStringLiteral("Check All"),
                       Qt::ToolButtonTextBesideIcon);
    RibbonGroup* view = home->addGroup(QStringLiteral("View"));
    view->addAction(standard(QStyle::SP_TitleBarMaxButton), QStringLiteral("Side by Side"),
                    Qt::ToolButtonTextUnderIcon);
    view->addAction(standard(QStyle::SP_TitleBarNormalButton), QStringLiteral("Overlay"),
                    Qt::ToolButtonTextUnderIcon);
    RibbonGroup* output = home->addGroup(QStringLiteral("Output"));
    output->addAction(standard(QStyle::SP_DriveFDIcon), QStringLiteral("Export PDF"),
                      Qt::ToolButtonTextUnderIcon);
    output->addAction(standard(QStyle::SP_FileIcon), QStringLiteral("Print"), Qt::ToolButtonTextUnderIcon);
    output->setIcon(standard(QStyle::SP_DriveFDIcon));
    auto* central = new QLabel(QStringLiteral("drawing area"));
    central->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(central);
    return qobject_cast<QToolButton*>(compare->widgetByAction(run));
}

TEST_F(ProductStyleWindow, PaintsTheRibbonAndShowsItsToolTip)
{
    RibbonMainWindow window;
    QToolButton* compareButton = buildRibbon(window);
    ASSERT_NE(compareButton, nullptr);
    window.resize(1100, 420);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 30000));

    RibbonBar* bar = window.ribbonBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible() && bar->height() > 40; }, 30000));
    QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect barRect = bar->geometry();
    // Title row and tab row in the product blue, the page area white.
    EXPECT_EQ(shot.pixel(barRect.center().x(), barRect.top() + 3), KVXRibbonStyle::kBlue);
    const QPoint pageArea = bar->mapTo(&window, QPoint(bar->width() - 20, bar->height() - 20));
    EXPECT_EQ(shot.pixel(pageArea), 0xFFFFFFFFu);

    // A real tool-tip event on a group button shows the product's rich tip.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), compareButton->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(compareButton, &help);
    HWMRibbonToolTip* tip = HWMRibbonToolTip::instance();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->text(), QStringLiteral("Compare (Ctrl+M)|Compare the two drawings and list what changed"));

    const QString dir = qEnvironmentVariable("KVX_SHOT_DIR");
    if (!dir.isEmpty()) {
        QTest::qWait(100); // for the pictures only: nothing is checked after it
        QDir().mkpath(dir);
        window.grab().save(dir + QStringLiteral("/kvx-ribbon-window.png"));
        // The whole screen, with the tip over the window.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            screen->grabWindow(0, window.x(), window.y(), window.width() + 40, window.height() + 120)
                .save(dir + QStringLiteral("/kvx-ribbon-window-tip.png"));
    }
}

} // namespace
