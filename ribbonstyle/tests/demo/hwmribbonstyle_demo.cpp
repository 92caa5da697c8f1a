// Builds a ribbon window under HWMRibbonStyle and writes a screenshot sheet of it: a page with large
// and small buttons, a button menu open, a tooltip, the status bar; then the same after switching to a
// theme of distinct colours written into a temporary program folder.
//   hwmribbonstyle_demo --out <folder> [--check]

#include "HWMRibbonStyle.h"

#include <RibbonBar.h>
#include <RibbonGroup.h>
#include <RibbonMainWindow.h>
#include <RibbonPage.h>
#include <RibbonQuickAccessBar.h>
#include <RibbonStatusBar.h>
#include <ShotSheet.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>
#include <QToolTip>

using namespace HarloRibbon;

namespace {

void settle(int ms = 80)
{
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (timer.elapsed() < ms);
}

QIcon icon(QStyle::StandardPixmap pixmap)
{
    return QApplication::style()->standardIcon(pixmap);
}

RibbonMainWindow* buildWindow(QMenu*& pasteMenu)
{
    auto* window = new RibbonMainWindow;
    window->setWindowTitle(QStringLiteral("ground-floor-rev-c.dxf - Contrava"));
    RibbonBar* bar = window->ribbonBar();
    bar->quickAccessBar()->addAction(icon(QStyle::SP_DialogSaveButton), QStringLiteral("Save"));
    bar->quickAccessBar()->addAction(icon(QStyle::SP_ArrowBack), QStringLiteral("Undo"));
    RibbonPage* home = bar->addPage(QStringLiteral("Home"));
    bar->addPage(QStringLiteral("Compare"));
    bar->addPage(QStringLiteral("View"));
    RibbonGroup* clipboard = home->addGroup(QStringLiteral("Clipboard"));
    pasteMenu = new QMenu(clipboard);
    pasteMenu->addAction(icon(QStyle::SP_DialogSaveButton), QStringLiteral("Paste"));
    pasteMenu->addSeparator();
    pasteMenu->addAction(QStringLiteral("Paste Special..."));
    clipboard->addAction(icon(QStyle::SP_DialogSaveButton), QStringLiteral("Paste"),
                         Qt::ToolButtonTextUnderIcon, pasteMenu);
    clipboard->addAction(icon(QStyle::SP_DialogDiscardButton), QStringLiteral("Cut"),
                         Qt::ToolButtonTextBesideIcon);
    clipboard->addAction(icon(QStyle::SP_FileDialogContentsView), QStringLiteral("Copy"),
                         Qt::ToolButtonTextBesideIcon);
    RibbonGroup* drawing = home->addGroup(QStringLiteral("Drawing"));
    drawing->addAction(icon(QStyle::SP_DialogOpenButton), QStringLiteral("Open Drawing"),
                       Qt::ToolButtonTextUnderIcon);
    drawing->addAction(icon(QStyle::SP_FileDialogDetailedView), QStringLiteral("Compare Versions"),
                       Qt::ToolButtonTextUnderIcon);
    drawing->addAction(icon(QStyle::SP_BrowserReload), QStringLiteral("Reload"),
                       Qt::ToolButtonTextBesideIcon);
    drawing->addAction(icon(QStyle::SP_DialogCloseButton), QStringLiteral("Close"),
                       Qt::ToolButtonTextBesideIcon);

    auto* area = new QLabel(QStringLiteral("Drawing area"));
    area->setAlignment(Qt::AlignCenter);
    window->setCentralWidget(area);
    auto* status = new RibbonStatusBar;
    status->showMessage(QStringLiteral("Ready"));
    status->addAction(QStringLiteral("100%"));
    window->setStatusBar(status);
    return window;
}

QWidget* shownTip()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible())
            return w;
    return nullptr;
}

void shoot(ContravaTest::ShotSheet& sheet, RibbonMainWindow* window, QMenu* menu, const QString& label)
{
    window->resize(1024, 400);
    settle();
    sheet.add(label + QStringLiteral(", 1024 px"), ContravaTest::ShotSheet::grab(window));
    QToolButton* paste = nullptr;
    for (QToolButton* b : window->findChildren<QToolButton*>())
        if (b->text() == QLatin1String("Paste") && b->isVisible())
            paste = b;
    if (paste) {
        menu->popup(paste->mapToGlobal(QPoint(0, paste->height())));
        settle();
        sheet.add(label + QStringLiteral(", the Paste menu open"),
                  ContravaTest::ShotSheet::grab(window, {menu}));
        menu->hide();
        settle();
        window->activateWindow();
        QCursor::setPos(paste->mapToGlobal(paste->rect().center()));
        settle();
        QToolTip::showText(paste->mapToGlobal(QPoint(10, paste->height() + 4)),
                           QStringLiteral("Paste (Ctrl+V)\nPastes the clipboard into the drawing."), paste);
        settle(30);
        QWidget* tip = shownTip();
        sheet.add(label + QStringLiteral(", a tooltip"),
                  ContravaTest::ShotSheet::grab(window, tip ? QList<QWidget*>{tip} : QList<QWidget*>{}));
        QToolTip::hideText();
        settle();
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Themes are read from the program folder: a temporary one holds the demo's second theme.
    QTemporaryDir programDir;
    qputenv("CONTRAVA_PROGRAM_DIR", programDir.path().toUtf8());
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("out"), QStringLiteral("Folder of the sheet."), QStringLiteral("folder")});
    parser.addOption({QStringLiteral("check"), QStringLiteral("Fail when a shot is blank.")});
    parser.process(app);

    const QString themeFolder = programDir.path() + QStringLiteral("/res/Theme_Demo");
    QDir().mkpath(themeFolder);
    QFile theme(themeFolder + QStringLiteral("/HWMRibbonStyle.ini"));
    if (theme.open(QIODevice::WriteOnly))
        theme.write("[RibbonTabBar]\nclrTabShapeBorder=#8B1A1A\nclrTabShapeBackground=#C0392B\n"
                    "clrTabShapeSelectedText=#FFFFFF\nclrTabShapeNormalText=#222222\n"
                    "[RibbonBar]\nclrRibbonBarBackgroundtop=#FFF8E1\nclrRibbonBarBackgroundbottom=#FFE0B2\n"
                    "nRibbonBarTopHeight=4\nclrRibbonBarTop=#C0392B\n"
                    "[Group]\nclrGroupSplitLinetop=#FFE0B2\nclrGroupSplitLinebottom=#8B1A1A\n"
                    "clrGroupSplitLineBothSide=255 255 255 153\n"
                    "[StatusBar]\nclrStatusBarText=#FFFFFF\nclrStatusBarBackground=#8B1A1A\n"
                    "[ToolButton]\nclrRightBottonCornerGrip=255 255 255\n");
    theme.close();

    auto* style = new HWMRibbonStyle;
    QApplication::setStyle(style);
    QMenu* menu = nullptr;
    RibbonMainWindow* window = buildWindow(menu);
    window->move(0, 0);
    window->show();
    ContravaTest::ShotSheet sheet(
        QStringLiteral("HWMRibbonStyle under %1").arg(QApplication::platformName()));
    shoot(sheet, window, menu, QStringLiteral("Default theme"));
    style->setCurrentTheme(QStringLiteral("Demo"));
    window->update();
    for (QWidget* w : window->findChildren<QWidget*>())
        w->update();
    shoot(sheet, window, menu, QStringLiteral("Theme \"Demo\""));

    QTextStream out(stdout);
    QString error;
    if (!sheet.save(parser.value(QStringLiteral("out")), QStringLiteral("hwmribbonstyle"), &error)) {
        out << "hwmribbonstyle_demo: " << error << Qt::endl;
        return 2;
    }
    out << "hwmribbonstyle_demo: " << sheet.count() << " shots" << Qt::endl;
    const QStringList blank = sheet.blankShots();
    for (const QString& caption : blank)
        out << "blank shot: " << caption << Qt::endl;
    delete window;
    return parser.isSet(QStringLiteral("check")) && !blank.isEmpty() ? 1 : 0;
}
