// Builds a ribbon window with six pages and writes a screenshot sheet of it at three widths,
// with a reduced group's popup, the minimised ribbon's page popup and the system popup open.
//   ribbonkit_demo --out <folder> [--style fusion|ribbon] [--theme 5|6|8] [--check]
// With --style ribbon the kit's RibbonStyle draws everything in the given theme (5
// Office2010Silver, 6 Office2010Blue, 8 the program's theme); the sheet is named after the theme.
// --check makes the exit code tell whether every shot has something drawn on it.

#include "PopupColorButton.h"
#include "RibbonBar.h"
#include "RibbonDefaultGroupButton.h"
#include "RibbonGallery.h"
#include "RibbonGalleryItem.h"
#include "RibbonGroup.h"
#include "RibbonMainWindow.h"
#include "RibbonPage.h"
#include "RibbonPageSystemRecentFileList.h"
#include "RibbonQuickAccessBar.h"
#include "RibbonStatusBar.h"
#include "RibbonStyle.h"
#include "RibbonSystemButton.h"
#include "RibbonSystemPopupBar.h"
#include "ShotSheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFontComboBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTextStream>

using namespace HarloRibbon;

namespace {

// Runs the event loop for at least the given time, so that layouts, repaints and timers started by
// earlier events get their turn before a shot. One round runs even for 0 ms, and each round is
// limited to about 10 ms so the clock is checked often.
void settle(int ms = 60)
{
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (timer.elapsed() < ms);
}

// Takes the icon from the style in force at the time of the call, which is why main() installs its
// style before it builds the window.
QIcon icon(QStyle::StandardPixmap pixmap)
{
    return QApplication::style()->standardIcon(pixmap);
}

// The menu is a child of the given widget and is deleted with it; the actions belong to the menu.
QMenu* menuOf(QWidget* parent, const QStringList& entries)
{
    auto* menu = new QMenu(parent);
    for (const QString& entry : entries)
        menu->addAction(entry);
    return menu;
}

// Fills the first page with a wide mix of content: large and small buttons, the menu modes, plain
// widgets, a gallery, separators and option buttons. Six groups are enough for the narrow window
// to run out of room, which the reduced-group shot in main() relies on.
void fillHome(RibbonPage* page)
{
    RibbonGroup* clipboard = page->addGroup(icon(QStyle::SP_DialogSaveButton), QStringLiteral("Clipboard"));
    clipboard->addAction(icon(QStyle::SP_DialogSaveButton), QStringLiteral("Paste"),
                         Qt::ToolButtonTextUnderIcon,
                         menuOf(clipboard, {QStringLiteral("Paste"), QStringLiteral("Paste Special...")}));
    clipboard->addAction(icon(QStyle::SP_DialogDiscardButton), QStringLiteral("Cut"),
                         Qt::ToolButtonTextBesideIcon);
    clipboard->addAction(icon(QStyle::SP_FileDialogContentsView), QStringLiteral("Copy"),
                         Qt::ToolButtonTextBesideIcon);
    clipboard->addAction(icon(QStyle::SP_BrowserReload), QStringLiteral("Format Painter"),
                         Qt::ToolButtonTextBesideIcon);
    clipboard->setOptionButtonVisible(true);

    RibbonGroup* drawing = page->addGroup(QStringLiteral("Drawing"));
    drawing->addAction(icon(QStyle::SP_DialogOpenButton), QStringLiteral("Open Drawing"),
                       Qt::ToolButtonTextUnderIcon);
    // InstantPopup opens the menu from the whole button; "Find Text" further down uses
    // MenuButtonPopup, where the arrow is a part of its own.
    drawing->addAction(icon(QStyle::SP_FileDialogDetailedView), QStringLiteral("Recent Drawings"),
                       Qt::ToolButtonTextUnderIcon,
                       menuOf(drawing, {QStringLiteral("plan-a.dxf"), QStringLiteral("plan-b.dwg")}),
                       QToolButton::InstantPopup);
    drawing->addSeparator();
    drawing->addAction(icon(QStyle::SP_DialogCloseButton), QStringLiteral("Close"),
                       Qt::ToolButtonTextBesideIcon);
    drawing->addAction(icon(QStyle::SP_DialogApplyButton), QStringLiteral("Save"),
                       Qt::ToolButtonTextBesideIcon);

    RibbonGroup* font = page->addGroup(QStringLiteral("Font"));
    font->setControlsGrouping(true);
    font->setControlsCentering(true);
    auto* family = new QFontComboBox;
    // Long font names would otherwise set the width of the combo box, and it would differ with the
    // installed fonts.
    family->setMaximumWidth(150);
    font->addWidget(family);
    auto* size = new QSpinBox;
    size->setRange(6, 72);
    size->setValue(10);
    font->addWidget(size);
    QAction* bold = font->addAction(icon(QStyle::SP_ArrowUp), QStringLiteral("Bold"), Qt::ToolButtonIconOnly);
    bold->setCheckable(true);
    font->addAction(icon(QStyle::SP_ArrowRight), QStringLiteral("Italic"), Qt::ToolButtonIconOnly);
    font->addAction(icon(QStyle::SP_ArrowDown), QStringLiteral("Underline"), Qt::ToolButtonIconOnly);
    auto* color = new PopupColorButton;
    color->setIcon(icon(QStyle::SP_DriveCDIcon));
    color->setIconSize(QSize(16, 16));
    font->addWidget(color);

    RibbonGroup* styles = page->addGroup(QStringLiteral("Styles"));
    auto* gallery = new RibbonGallery;
    const QStyle::StandardPixmap pictures[] = {
        QStyle::SP_ComputerIcon, QStyle::SP_DriveHDIcon, QStyle::SP_DirIcon,      QStyle::SP_FileIcon,
        QStyle::SP_TrashIcon,    QStyle::SP_DesktopIcon, QStyle::SP_DriveNetIcon, QStyle::SP_MediaPlay};
    const char* names[] = {"Normal", "Heading", "Title", "Note", "Removed", "Plain", "Linked", "Moving"};
    // The count must match the length of both arrays above, which are read in step.
    for (int i = 0; i < 8; ++i)
        gallery->addItem(icon(pictures[i]), QString::fromLatin1(names[i]));
    // Index 0 exists only once the items have been added.
    gallery->setCheckedItem(0);
    gallery->setColumnCount(4);
    styles->addWidget(gallery);

    RibbonGroup* layers = page->addGroup(QStringLiteral("Layers"));
    auto* all = new QCheckBox(QStringLiteral("All layers"));
    all->setChecked(true);
    layers->addWidget(all);
    layers->addWidget(new QCheckBox(QStringLiteral("Frozen layers")));
    layers->addWidget(new QCheckBox(QStringLiteral("Hidden layers")));
    layers->addSeparator();
    layers->addAction(icon(QStyle::SP_FileDialogListView), QStringLiteral("Layer Manager"),
                      Qt::ToolButtonTextUnderIcon);

    RibbonGroup* tools = page->addGroup(QStringLiteral("Tools"));
    tools->addAction(icon(QStyle::SP_ToolBarHorizontalExtensionButton), QStringLiteral("Measure Distance"),
                     Qt::ToolButtonTextUnderIcon);
    tools->addAction(icon(QStyle::SP_FileDialogContentsView), QStringLiteral("Find Text"),
                     Qt::ToolButtonTextUnderIcon,
                     menuOf(tools, {QStringLiteral("Find..."), QStringLiteral("Replace...")}),
                     QToolButton::MenuButtonPopup);
    tools->addAction(icon(QStyle::SP_MessageBoxInformation), QStringLiteral("Properties"),
                     Qt::ToolButtonTextBesideIcon);
    tools->addAction(icon(QStyle::SP_MessageBoxQuestion), QStringLiteral("Help"),
                     Qt::ToolButtonTextBesideIcon);
    tools->setOptionButtonVisible(true);
}

// Adds one group of three buttons for each title. The icons rotate by group: group n takes
// pictures n, n + 1 and n + 2, modulo 5. The fourth group (n = 3) thus gets reload, home and play.
// An empty list leaves the page without groups.
void fillPage(RibbonPage* page, const QStringList& groups)
{
    const QStyle::StandardPixmap pictures[] = {QStyle::SP_MediaPlay, QStyle::SP_MediaStop,
                                               QStyle::SP_MediaSeekForward, QStyle::SP_BrowserReload,
                                               QStyle::SP_DirHomeIcon};
    int n = 0;
    for (const QString& title : groups) {
        RibbonGroup* group = page->addGroup(title);
        group->addAction(icon(pictures[n % 5]), title + QStringLiteral(" Now"), Qt::ToolButtonTextUnderIcon);
        group->addAction(icon(pictures[(n + 1) % 5]), QStringLiteral("Next"), Qt::ToolButtonTextBesideIcon);
        group->addAction(icon(pictures[(n + 2) % 5]), QStringLiteral("Previous"),
                         Qt::ToolButtonTextBesideIcon);
        ++n;
    }
}

// Builds the "File" button and its popup, and ties them together through the button's action. The
// entries come in the order of the calls, and "Save As" has to exist before its sub-page, because
// addPopupPage takes that action.
RibbonSystemPopupBar* buildSystemPopup(RibbonBar* bar)
{
    QAction* system = bar->addSystemButton(QStringLiteral("File"));
    auto* popup = new RibbonSystemPopupBar(bar);
    popup->addAction(icon(QStyle::SP_FileIcon), QStringLiteral("New"));
    popup->addAction(icon(QStyle::SP_DialogOpenButton), QStringLiteral("Open..."));
    popup->addAction(icon(QStyle::SP_DialogSaveButton), QStringLiteral("Save"));
    QAction* saveAs = popup->addAction(icon(QStyle::SP_DriveFDIcon), QStringLiteral("Save As"));
    QMenu* formats = popup->addPopupPage(QStringLiteral("Save a copy of the drawing"), saveAs, true);
    formats->addAction(QStringLiteral("DXF drawing"));
    formats->addAction(QStringLiteral("PDF document"));
    popup->addSeparator();
    popup->addAction(icon(QStyle::SP_DialogCloseButton), QStringLiteral("Close"));
    auto* recent = qobject_cast<RibbonPageSystemRecentFileList*>(
        popup->addRecentFilePage(QStringLiteral("Recent Documents")));
    recent->updateRecentFileActions({QStringLiteral("/home/site/plans/ground-floor-rev-c.dxf"),
                                     QStringLiteral("/home/site/plans/ground-floor-rev-b.dxf"),
                                     QStringLiteral("/home/site/plans/roof-details.dwg"),
                                     QStringLiteral("/home/site/survey/site-plan.pdf"),
                                     QStringLiteral("/home/site/survey/aerial.png")});
    popup->addBarButton(QStringLiteral("Options"));
    // The action is created by hand, so the popup is given as its parent to have it deleted along
    // with the popup.
    popup->addBarAction(new QAction(icon(QStyle::SP_DialogCloseButton), QStringLiteral("Exit"), popup),
                        Qt::ToolButtonTextBesideIcon);
    // This link is how main() finds the popup again: it asks the system button's default action
    // for its menu.
    system->setMenu(popup);
    return popup;
}

// Assembles the window with its bar, pages, drawing area and status bar, but doesn't show it. The
// caller owns the result and deletes it. The style must already be set, since the icons are
// fetched here.
RibbonMainWindow* buildWindow()
{
    auto* window = new RibbonMainWindow;
    window->setWindowTitle(QStringLiteral("ground-floor-rev-c.dxf - Contrava"));
    RibbonBar* bar = window->ribbonBar();
    buildSystemPopup(bar);
    bar->quickAccessBar()->addAction(icon(QStyle::SP_DialogSaveButton), QStringLiteral("Save"));
    bar->quickAccessBar()->addAction(icon(QStyle::SP_ArrowBack), QStringLiteral("Undo"));
    bar->quickAccessBar()->addAction(icon(QStyle::SP_ArrowForward), QStringLiteral("Redo"));
    bar->addMenu(QStringLiteral("Style"))
        ->addActions({new QAction(QStringLiteral("Office 2010 Blue"), bar),
                      new QAction(QStringLiteral("Office 2010 Silver"), bar)});
    bar->addAction(icon(QStyle::SP_TitleBarContextHelpButton), QStringLiteral("About"),
                   Qt::ToolButtonIconOnly);

    // main() addresses pages by index: 0 is searched for a reduced group, and 1 is opened from the
    // minimised ribbon under a caption that names "Compare". Keep these two in place or change
    // main() as well.
    fillHome(bar->addPage(QStringLiteral("Home")));
    fillPage(bar->addPage(QStringLiteral("Compare")),
             {QStringLiteral("Compare"), QStringLiteral("Align"), QStringLiteral("Differences"),
              QStringLiteral("Report")});
    fillPage(bar->addPage(QStringLiteral("View")),
             {QStringLiteral("Zoom"), QStringLiteral("Layout"), QStringLiteral("Windows")});
    fillPage(bar->addPage(QStringLiteral("Annotate")), {QStringLiteral("Markup"), QStringLiteral("Text")});
    fillPage(bar->addPage(QStringLiteral("Review")), {QStringLiteral("Check"), QStringLiteral("Remarks")});
    fillPage(bar->addPage(QStringLiteral("Help")), {QStringLiteral("Support"), QStringLiteral("Updates")});

    auto* area = new QLabel(QStringLiteral("Drawing area"));
    area->setAlignment(Qt::AlignCenter);
    // A label doesn't paint its background by itself; without this the dark Window colour set
    // below wouldn't show.
    area->setAutoFillBackground(true);
    QPalette pal = area->palette();
    pal.setColor(QPalette::Window, QColor(40, 44, 52));
    pal.setColor(QPalette::WindowText, QColor(200, 200, 200));
    area->setPalette(pal);
    window->setCentralWidget(area);
    auto* status = new RibbonStatusBar;
    status->showMessage(QStringLiteral("Ready"));
    status->addAction(QStringLiteral("100%"));
    status->addSeparator();
    status->addAction(QStringLiteral("Model"));
    window->setStatusBar(status);
    return window;
}

// Sends a left click straight to the widget, without the window system or the real pointer.
// sendEvent() returns after the event has been handled, so the press is done before the release is
// sent. The position is in the widget's own coordinates.
void press(QWidget* widget, const QPoint& pos)
{
    const QPoint global = widget->mapToGlobal(pos);
    QMouseEvent down(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
    // The buttons argument is the state after the event: the left button is down during the press
    // and no longer during the release.
    QMouseEvent up(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &up);
}

} // namespace

// Leaks inside the platform plugins and system libraries are not ours (sanitized builds only).
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen\nleak:libqxcb\nleak:libxcb\nleak:QScreen::QScreen\nleak:libfontconfig\n"
           "leak:libdbus\nleak:libglib\n";
}

// QApplication takes "--style X" for itself: the demo's own --style is taken out first.
static QString takeStyleArgument(int& argc, char** argv)
{
    QString style = QStringLiteral("fusion");
    // The program name in argv[0] stays, so copying starts at 1.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // A "--style" at the very end has no value to take; it is kept in argv like an ordinary
        // argument.
        if ((arg == QLatin1String("--style") || arg == QLatin1String("-style")) && i + 1 < argc) {
            style = QString::fromLocal8Bit(argv[++i]);
            continue;
        }
        if (arg.startsWith(QLatin1String("--style="))) {
            // 8 is the length of "--style=", so "--style=ribbon" gives "ribbon".
            style = arg.mid(8);
            continue;
        }
        // kept can't run ahead of i, so this doesn't overwrite an argument that is still to be
        // read.
        argv[kept++] = argv[i];
    }
    argc = kept;
    // argv stays null-terminated at its new length. At most this is the slot that already held the
    // closing null.
    argv[argc] = nullptr;
    return style;
}

// Sets the style, builds one window and drives it through the states to be photographed, undoing
// each popup before the next shot. Returns 0 on success, 1 when --check finds a blank or missing
// shot, and 2 for an unknown theme or a sheet that can't be saved.
int main(int argc, char** argv)
{
    // Has to come before QApplication is constructed, because that reads the arguments too.
    const QString styleArgument = takeStyleArgument(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("out"), QStringLiteral("Folder for the sheet."),
                      QStringLiteral("folder"), QStringLiteral("ribbonkit_sheet")});
    parser.addOption({QStringLiteral("check"), QStringLiteral("Fail when a shot is blank.")});
    parser.addOption({QStringLiteral("style"), QStringLiteral("fusion or ribbon."), QStringLiteral("style"),
                      QStringLiteral("fusion")}); // listed for --help; taken out before Qt sees it
    parser.addOption({QStringLiteral("theme"), QStringLiteral("Theme of the ribbon style (5, 6 or 8)."),
                      QStringLiteral("number"), QStringLiteral("5")});
    // Ends the program itself for --help and for options it doesn't know.
    parser.process(app);
    QString sheetName = QStringLiteral("ribbonkit");
    QString styleName = QStringLiteral("Fusion");
    // Every other value of --style leaves Fusion in place.
    if (styleArgument == QLatin1String("ribbon")) {
        auto* style = new RibbonStyle;
        // Text that isn't a number becomes 0 here; the message below prints what was typed.
        const int theme = parser.value(QStringLiteral("theme")).toInt();
        style->setTheme(theme);
        // Reading the theme back shows whether the style accepted it.
        if (style->theme() != theme) {
            QTextStream(stderr) << "ribbonkit_demo: unknown theme " << parser.value(QStringLiteral("theme"))
                                << Qt::endl;
            // The style hasn't been handed to the application yet, so it is still ours to delete.
            delete style;
            return 2;
        }
        // The QPointer turns null if setStyle() deletes the old style itself; the delete below
        // then does nothing.
        QPointer<QStyle> fusion = QApplication::style(); // set before the application: nobody owns it
        QApplication::setStyle(style);
        delete fusion.data();
        sheetName = QStringLiteral("ribbonkit_theme%1").arg(theme);
        styleName = QStringLiteral("RibbonStyle, theme %1").arg(theme);
    }

    QTextStream out(stdout);
    RibbonMainWindow* window = buildWindow();
    RibbonBar* bar = window->ribbonBar();
    ContravaTest::ShotSheet sheet(QStringLiteral("Ribbon kit (HarloRibbon), %1, under %2")
                                      .arg(styleName, QApplication::platformName()));
    window->move(0, 0);
    window->show();

    // The order matters: 640 comes last, and the next step needs the window at that width.
    // settle() lets the groups adapt before each grab.
    for (int width : {1920, 1024, 640}) {
        window->resize(width, 420);
        settle();
        sheet.add(QStringLiteral("%1 px wide").arg(width), ContravaTest::ShotSheet::grab(window));
    }

    // At 640 px groups are reduced: open the popup of the rightmost one.
    RibbonGroup* reduced = nullptr;
    RibbonPage* home = bar->getPage(0);
    // Runs from the last group to the first and stops at the first reduced one. A page without
    // groups starts at -1 and skips the loop.
    for (int i = home->groupCount() - 1; i >= 0 && !reduced; --i) {
        if (home->getGroup(i)->isReduced())
            reduced = home->getGroup(i);
    }
    // When no group is reduced, this shot is left out; the sheet then has five shots, and --check
    // reports failure.
    if (reduced) {
        RibbonDefaultGroupButton* button = reduced->reducedButton();
        // Draws the button pressed, as it looks when a user opens the popup.
        button->setDown(true);
        reduced->showReducedPopup(button);
        settle();
        // The qualified call asks for QWidget's own visibility, that is, whether the popup is
        // really shown.
        if (!reduced->QWidget::isVisible()) { // see the page popup below
            reduced->showReducedPopup(button);
            settle();
        }
        // The popup is a window of its own, so it is passed along to appear in the shot.
        sheet.add(QStringLiteral("640 px, the reduced group \"%1\" open").arg(reduced->title()),
                  ContravaTest::ShotSheet::grab(window, {reduced}));
        reduced->hide();
        settle();
    }

    window->resize(1024, 420);
    bar->setMinimized(true);
    // The tab positions asked for in the next line must already be those of the resized, minimised
    // bar.
    settle();
    // A real click on the second tab, so the shot goes through the bar's own mouse handling; the
    // direct call below is just the fallback.
    press(bar, bar->tabRect(1).center());
    settle();
    if (!bar->getPage(1)->isVisible()) {
        // Under a bare X server (no window manager) a focus change can close a fresh popup.
        out << "the page popup closed at once; opening it again" << Qt::endl;
        bar->showPagePopup();
        settle();
    }
    sheet.add(QStringLiteral("1024 px, minimised ribbon with the page \"Compare\" open"),
              ContravaTest::ShotSheet::grab(window, {bar->getPage(1)}));
    // Puts the ribbon back: page popup closed, full height, "Home" current, so that the system
    // popup is shown over the normal window.
    bar->getPage(1)->hide();
    bar->setMinimized(false);
    bar->setCurrentPage(0);
    settle();

    auto* popup = qobject_cast<RibbonSystemPopupBar*>(bar->getSystemButton()->defaultAction()->menu());
    // The point (0, height) is the button's bottom-left corner, so the popup hangs directly below
    // it. popup() returns at once, where exec() would wait for the user and block the shot.
    popup->popup(bar->getSystemButton()->mapToGlobal(QPoint(0, bar->getSystemButton()->height())));
    settle();
    sheet.add(QStringLiteral("1024 px, the system popup"), ContravaTest::ShotSheet::grab(window, {popup}));
    popup->hide();
    settle();

    QString error;
    const QString folder = parser.value(QStringLiteral("out"));
    if (!sheet.save(folder, sheetName, &error)) {
        out << "ribbonkit_demo: " << error << Qt::endl;
        return 2;
    }
    out << "ribbonkit_demo: " << sheet.count() << " shots written to " << folder << Qt::endl;
    // Blank shots are listed with or without --check; the option affects just the exit code.
    const QStringList blank = sheet.blankShots();
    for (const QString& caption : blank)
        out << "blank shot: " << caption << Qt::endl;
    delete window;
    // Six shots are three widths, the reduced group, the page popup and the system popup. Adding
    // or removing a shot means changing this number.
    if (parser.isSet(QStringLiteral("check")) && (!blank.isEmpty() || sheet.count() != 6))
        return 1;
    return 0;
}
