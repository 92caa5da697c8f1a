// The UI framework on a kit ribbon window: two frames put their pages on the shared ribbon through their
// tool bars and the ribbon bar builder (large and small buttons, a drop-down menu, a combo button, a menu
// path), and their commands in the system menu, on the quick access bar and at the end of the tab row
// through the option bars. The window's command log shows what ran and what beforeExecute refused.
//
//   framework_demo                      the window, to try by hand
//   framework_demo --screenshot DIR     writes the screenshot sheet to DIR and exits
//   ... --check                         exits 1 when a shot is blank or the ribbon differs after hide/show
#include "IVNLDropDownMenu.h"
#include "VNLAction.h"
#include "VNLActionContainer.h"
#include "VNLComboButton.h"
#include "VNLMainToolBar.h"
#include "VNLMenuPath.h"
#include "VNLRibbonBarBuilder.h"

#include "RibbonBar.h"
#include "RibbonGroup.h"
#include "RibbonMainWindow.h"
#include "RibbonPage.h"
#include "RibbonQuickAccessBar.h"
#include "RibbonStyle.h"
#include "RibbonSystemButton.h"
#include "RibbonSystemPopupBar.h"
#include "ShotSheet.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTextStream>
#include <QToolButton>

#include <memory>

using namespace HarloRibbon;

namespace {

struct Command
{
    const char* name;
    const char* caption;
    QStyle::StandardPixmap icon;
};

// One frame: its commands and its tool bar on the shared builder.
struct Frame
{
    Frame(IVNLToolBarBuilder* builder, const QList<Command>& commands, QPlainTextEdit* log)
        : container(new VNLActionContainer)
    {
        for (const Command& c : commands) {
            auto* action = new VNLAction(c.name, c.caption, QString());
            action->setIcon(QApplication::style()->standardIcon(c.icon));
            action->setHint(QStringLiteral("%1 (%2)").arg(c.caption, c.name));
            container->addAction(action);
        }
        QObject::connect(container.get(), &VNLActionContainer::afterExecute, log, [log](IVNLAction* a) {
            log->appendPlainText(QStringLiteral("ran: %1").arg(a->getName()));
        });
        toolBar = std::make_unique<VNLMainToolBar>(container.get(), builder);
    }
    ~Frame() { toolBar.reset(); }

    std::unique_ptr<VNLActionContainer> container;
    std::unique_ptr<VNLMainToolBar> toolBar;
};

const QList<Command> kDrawingCommands = {
    {"Open", "Open...", QStyle::SP_DialogOpenButton},
    {"Save", "Save", QStyle::SP_DialogSaveButton},
    {"ExportDxf", "DXF drawing", QStyle::SP_FileIcon},
    {"ExportPdf", "PDF document", QStyle::SP_FileIcon},
    {"Paste", "Paste", QStyle::SP_DialogApplyButton},
    {"Copy", "Copy", QStyle::SP_FileDialogContentsView},
    {"Cut", "Cut", QStyle::SP_DialogDiscardButton},
    {"Delete", "Delete", QStyle::SP_TrashIcon},
    {"Line", "Line", QStyle::SP_ArrowRight},
    {"Arc", "Arc", QStyle::SP_BrowserReload},
    {"Circle", "Circle", QStyle::SP_DialogNoButton},
    {"Polyline", "Polyline", QStyle::SP_ArrowUp},
    {"Undo", "Undo", QStyle::SP_ArrowBack},
    {"Redo", "Redo", QStyle::SP_ArrowForward},
    {"LayerColours", "Layer colours", QStyle::SP_DesktopIcon},
    {"Units", "Units", QStyle::SP_FileDialogDetailedView},
    {"Preferences", "Preferences...", QStyle::SP_FileDialogListView},
    {"About", "About Contrava", QStyle::SP_MessageBoxInformation},
};

const QList<Command> kCompareCommands = {
    {"Compare", "Compare", QStyle::SP_MediaPlay},
    {"Swap", "Swap files", QStyle::SP_BrowserReload},
    {"Overlay", "Overlay", QStyle::SP_TitleBarNormalButton},
    {"SideBySide", "Side by side", QStyle::SP_TitleBarMaxButton},
    {"ZoomIn", "Zoom in", QStyle::SP_ArrowUp},
    {"ZoomOut", "Zoom out", QStyle::SP_ArrowDown},
    {"Fit", "Fit", QStyle::SP_DesktopIcon},
    {"CompareLog", "Compare log", QStyle::SP_FileDialogInfoView},
};

void buildDrawingFrame(Frame& f)
{
    VNLMainToolBar& t = *f.toolBar;
    t.addPage(QStringLiteral("Home"), QString());
    t.addGroup(QStringLiteral("Home"), QStringLiteral("Clipboard"), QString(), false, false);
    t.addAction(QStringLiteral("Home"), QStringLiteral("Clipboard"), QStringLiteral("Paste"), QString(),
                Qt::ToolButtonTextUnderIcon, 0, QString(), false);
    for (const char* name : {"Copy", "Cut", "Delete"})
        t.addAction(QStringLiteral("Home"), QStringLiteral("Clipboard"), QString::fromLatin1(name), QString(),
                    Qt::ToolButtonTextBesideIcon, 0, QString(), false);

    t.addGroup(QStringLiteral("Home"), QStringLiteral("Draw"), QStringLiteral("Clipboard"), false, false);
    t.addAction(QStringLiteral("Home"), QStringLiteral("Draw"), QStringLiteral("Line"), QString(),
                Qt::ToolButtonTextUnderIcon, 0, QString(), false);
    // A drop-down whose face follows the shape chosen last.
    if (IVNLDropDownMenu* shapes =
            t.addDropDownMenu(QStringLiteral("Home"), QStringLiteral("Draw"), QStringLiteral("Shapes"),
                              Qt::ToolButtonTextUnderIcon, QToolButton::MenuButtonPopup, QString(), -1,
                              nullptr, true, true, QString(), true)) {
        for (const char* name : {"Arc", "Circle", "Polyline"})
            t.addMenuAction(QStringLiteral("Home"), QStringLiteral("Draw"), QStringLiteral("Shapes"),
                            QString::fromLatin1(name), -1);
        shapes->updateMainAction();
    }
    t.addSeparator(QStringLiteral("Home"), QStringLiteral("Draw"), QString(), false, false);
    // A combo button: Undo and Redo behind one button that shows the command chosen last.
    auto* history = new VNLComboButton;
    history->setObjectName(QStringLiteral("History_Container"));
    history->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    history->setChangeFlags(3);
    t.addWidget(QStringLiteral("Home"), QStringLiteral("Draw"), history);
    for (const char* name : {"Undo", "Redo"})
        t.addAction2Widget(QStringLiteral("Home"), QStringLiteral("Draw"), QString::fromLatin1(name),
                           QStringLiteral("History_Container"), reinterpret_cast<void*>(1), 0);

    // A menu path: the "Export" button of the group opens "Export|As" with the two formats.
    t.addGroup(QStringLiteral("Home"), QStringLiteral("Output"), QStringLiteral("Draw"), false, false);
    for (const char* name : {"ExportDxf", "ExportPdf"})
        t.addAction(QStringLiteral("Home"), QStringLiteral("Output"), QString::fromLatin1(name),
                    QStringLiteral("Export|As"), Qt::ToolButtonTextUnderIcon, 0, QString(), false);

    // The system menu, the quick access bar and the end of the tab row, each with a two-level path.
    // The option bars keep the menus they made for paths: plain entries go before them by name, so that
    // they come back in the same place after a document switch.
    t.addAction(QStringLiteral("MenuFile"), QString(), QStringLiteral("Open"), QString(), 0, 0,
                QStringLiteral("Export"), false);
    t.addAction(QStringLiteral("MenuFile"), QString(), QStringLiteral("Save"), QString(), 0, 0,
                QStringLiteral("Export"), false);
    for (const char* name : {"ExportDxf", "ExportPdf"})
        t.addAction(QStringLiteral("menufile"), QString(), QString::fromLatin1(name),
                    QStringLiteral("Export|Formats"), 0, 0, QString(), false);
    t.addAction(QStringLiteral("QuickAccessBar"), QString(), QStringLiteral("Save"), QString(), 0, 0,
                QStringLiteral("Tools"), false);
    t.addAction(QStringLiteral("QuickAccessBar"), QString(), QStringLiteral("Undo"), QString(), 0, 0,
                QStringLiteral("Tools"), false);
    t.addAction(QStringLiteral("QuickAccessBar"), QString(), QStringLiteral("Units"),
                QStringLiteral("Tools|More"), 0, 0, QString(), false);
    for (const char* name : {"LayerColours", "Units"})
        t.addAction(QStringLiteral("Options"), QString(), QString::fromLatin1(name),
                    QStringLiteral("Options|Display"), Qt::ToolButtonTextBesideIcon, 0, QString(), false);
    // A one-level path after a two-level one under the same menu: the menu is reused, "Display" stays.
    t.addAction(QStringLiteral("Options"), QString(), QStringLiteral("Preferences"),
                QStringLiteral("Options"), Qt::ToolButtonTextBesideIcon, 0, QStringLiteral("Help"), false);
    t.addAction(QStringLiteral("Options"), QString(), QStringLiteral("About"), QStringLiteral("Options|Help"),
                Qt::ToolButtonTextBesideIcon, 0, QString(), false);
}

void buildCompareFrame(Frame& f)
{
    VNLMainToolBar& t = *f.toolBar;
    t.addPage(QStringLiteral("Compare"), QStringLiteral("Home"));
    t.addGroup(QStringLiteral("Compare"), QStringLiteral("Run"), QString(), false, false);
    t.addAction(QStringLiteral("Compare"), QStringLiteral("Run"), QStringLiteral("Compare"), QString(),
                Qt::ToolButtonTextUnderIcon, 0, QString(), false);
    t.addAction(QStringLiteral("Compare"), QStringLiteral("Run"), QStringLiteral("Swap"), QString(),
                Qt::ToolButtonTextBesideIcon, 0, QString(), false);
    t.addAction(QStringLiteral("Compare"), QStringLiteral("Run"), QStringLiteral("CompareLog"), QString(),
                Qt::ToolButtonTextBesideIcon, 0, QString(), false);
    t.addGroup(QStringLiteral("Compare"), QStringLiteral("View"), QStringLiteral("Run"), false, false);
    if (t.addDropDownMenu(QStringLiteral("Compare"), QStringLiteral("View"), QStringLiteral("Layout"),
                          Qt::ToolButtonTextUnderIcon, QToolButton::InstantPopup, QString(), -1, nullptr,
                          true, true, QString(), true)) {
        for (const char* name : {"Overlay", "SideBySide"})
            t.addMenuAction(QStringLiteral("Compare"), QStringLiteral("View"), QStringLiteral("Layout"),
                            QString::fromLatin1(name), -1);
    }
    t.addGroup(QStringLiteral("Compare"), QStringLiteral("Zoom"), QStringLiteral("View"), false, false);
    t.addAction(QStringLiteral("Compare"), QStringLiteral("Zoom"), QStringLiteral("Fit"), QString(),
                Qt::ToolButtonTextUnderIcon, 0, QString(), false);
    for (const char* name : {"ZoomIn", "ZoomOut"})
        t.addAction(QStringLiteral("Compare"), QStringLiteral("Zoom"), QString::fromLatin1(name), QString(),
                    Qt::ToolButtonTextBesideIcon, 0, QString(), false);
}

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

QMenu* menuOf(QWidget* root, const QString& text)
{
    QAction* action = findActionByText(root, text);
    return action ? action->menu() : nullptr;
}

// Opens the menu at the point and then each named sub-menu beside the one before.
QList<QWidget*> openMenu(QMenu* menu, const QPoint& at, const QStringList& subMenus = {})
{
    QList<QWidget*> open;
    if (!menu)
        return open;
    menu->popup(at);
    settle();
    open << menu;
    for (const QString& name : subMenus) {
        QAction* action = findActionByText(menu, name);
        if (!action || !action->menu())
            break;
        menu->setActiveAction(action);
        const QRect item = menu->actionGeometry(action);
        QMenu* sub = action->menu();
        QPoint where = menu->mapToGlobal(item.topRight());
        // Near the right edge of the screen a sub-menu opens to the left of its menu.
        const QRect screen = menu->screen()->geometry();
        if (where.x() + sub->sizeHint().width() > screen.right())
            where = menu->mapToGlobal(item.topLeft()) - QPoint(sub->sizeHint().width(), 0);
        sub->popup(where);
        settle();
        open << sub;
        menu = sub;
    }
    return open;
}

void closeMenus(const QList<QWidget*>& menus)
{
    for (int i = menus.size() - 1; i >= 0; --i)
        menus.at(i)->hide();
    settle();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The UI framework's ribbon building, on a kit ribbon window."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("screenshot"),
                      QStringLiteral("Write the screenshot sheet to the folder and exit."),
                      QStringLiteral("folder")});
    parser.addOption(
        {QStringLiteral("check"), QStringLiteral("With --screenshot: fail on a blank shot or a ribbon "
                                                 "that differs after a hide-and-show cycle.")});
    parser.process(app);

    auto* style = new RibbonStyle;
    style->setTheme(6);
    QApplication::setStyle(style);

    RibbonMainWindow window;
    window.setWindowTitle(QStringLiteral("Contrava - framework demo"));
    RibbonBar* bar = window.ribbonBar();
    QAction* system = bar->addSystemButton(QStringLiteral("File"));
    auto* systemPopup = new RibbonSystemPopupBar(&window);
    system->setMenu(systemPopup);
    auto* log = new QPlainTextEdit(&window);
    log->setReadOnly(true);
    window.setCentralWidget(log);

    VNLRibbonBarBuilder builder(bar);
    Frame drawing(&builder, kDrawingCommands, log);
    Frame compare(&builder, kCompareCommands, log);
    // The drawing frame refuses to delete: the command must not run.
    int deletesRun = 0;
    QObject::connect(drawing.container.get(), &VNLActionContainer::beforeExecute, log,
                     [log](IVNLAction* action, bool& canDo) {
                         if (action->getName() == QLatin1String("Delete")) {
                             canDo = false;
                             log->appendPlainText(QStringLiteral("refused by beforeExecute: Delete"));
                         }
                     });
    QObject::connect(drawing.container.get(), &VNLActionContainer::afterExecute, log,
                     [&deletesRun](IVNLAction* a) {
                         if (a->getName() == QLatin1String("Delete"))
                             ++deletesRun;
                     });
    buildDrawingFrame(drawing);
    buildCompareFrame(compare);
    bar->setCurrentPage(0);

    window.resize(1180, 440);
    window.move(0, 0);
    window.show();
    settle();
    if (!parser.isSet(QStringLiteral("screenshot")))
        return app.exec();

    QTextStream out(stdout);
    ContravaTest::ShotSheet sheet(
        QStringLiteral("UI framework: frames' tool bars, builder and option bars (%1)")
            .arg(QApplication::platformName()));
    sheet.add(QStringLiteral("The Home page of the drawing frame"), ContravaTest::ShotSheet::grab(&window));
    const QImage before = ContravaTest::ShotSheet::grab(&window);

    // The drop-down menu and the combo button open.
    RibbonGroup* draw = bar->getPage(0)->getGroup(1);
    QToolButton* shapesButton = nullptr;
    for (QAction* a : draw->actions())
        if (a->property("ACTION_ONLYNAME").toString() == QLatin1String("Shapes"))
            shapesButton = qobject_cast<QToolButton*>(draw->widgetByAction(a));
    if (shapesButton && shapesButton->menu()) {
        QWidget* button = shapesButton;
        const QList<QWidget*> open =
            openMenu(shapesButton->menu(), button->mapToGlobal(QPoint(0, button->height())));
        sheet.add(QStringLiteral("The drop-down menu \"Shapes\" open"),
                  ContravaTest::ShotSheet::grab(&window, open));
        closeMenus(open);
    }
    if (auto* history = window.findChild<VNLComboButton*>(QStringLiteral("History_Container"))) {
        const QList<QWidget*> open =
            openMenu(history->comboMenu(), history->mapToGlobal(QPoint(0, history->height())));
        sheet.add(QStringLiteral("The combo button \"History\" open"),
                  ContravaTest::ShotSheet::grab(&window, open));
        closeMenus(open);
    }
    RibbonGroup* output = bar->getPage(0)->getGroup(2);
    if (QMenu* exportMenu = menuOf(output, QStringLiteral("Export"))) {
        QWidget* button = output->widgetByAction(exportMenu->menuAction());
        const QList<QWidget*> open =
            openMenu(exportMenu, button->mapToGlobal(QPoint(0, button->height())), {QStringLiteral("As")});
        sheet.add(QStringLiteral("The menu path \"Export|As\" open"),
                  ContravaTest::ShotSheet::grab(&window, open));
        closeMenus(open);
    }

    // The system menu and the "Options" menu, each with its second level open.
    {
        RibbonSystemButton* button = bar->getSystemButton();
        const QList<QWidget*> open = openMenu(systemPopup, button->mapToGlobal(QPoint(0, button->height())),
                                              {QStringLiteral("Export"), QStringLiteral("Formats")});
        sheet.add(QStringLiteral("The system menu with \"Export|Formats\" open"),
                  ContravaTest::ShotSheet::grab(&window, open));
        closeMenus(open);
    }
    if (QMenu* options = menuOf(bar, QStringLiteral("Options"))) {
        // Under the "Options" entry at the right end of the tab row.
        const QPoint at = bar->mapToGlobal(
            QPoint(bar->width() - options->sizeHint().width() - 4, bar->tabRect(0).bottom() + 1));
        const QList<QWidget*> open = openMenu(options, at, {QStringLiteral("Display")});
        sheet.add(QStringLiteral("The \"Options\" menu with \"Options|Display\" open"),
                  ContravaTest::ShotSheet::grab(&window, open));
        closeMenus(open);
    }
    if (QMenu* tools = menuOf(bar->getQuickAccessBar(), QStringLiteral("Tools"))) {
        QWidget* quick = bar->getQuickAccessBar();
        const QList<QWidget*> open = openMenu(
            tools, quick->mapToGlobal(QPoint(quick->width() / 2, quick->height())), {QStringLiteral("More")});
        sheet.add(QStringLiteral("The quick access menu \"Tools|More\" open"),
                  ContravaTest::ShotSheet::grab(&window, open));
        closeMenus(open);
    }

    // The second frame's page.
    bar->setCurrentPage(1);
    settle();
    sheet.add(QStringLiteral("The Compare page of the compare frame"),
              ContravaTest::ShotSheet::grab(&window));
    bar->setCurrentPage(0);
    settle();

    // A command the frame's beforeExecute refuses does not run.
    if (QAction* del = drawing.container->qAction(drawing.container->indexOf(QStringLiteral("Delete"))))
        del->trigger();
    if (QAction* copy = drawing.container->qAction(drawing.container->indexOf(QStringLiteral("Copy"))))
        copy->trigger();
    settle();
    out << "framework_demo: Delete ran " << deletesRun << " times after one trigger (refused)" << Qt::endl;

    // A document switch: both frames take their items off and put them back.
    compare.toolBar->hideItems(true);
    drawing.toolBar->hideItems(true);
    settle();
    sheet.add(QStringLiteral("Both frames hidden (document switch)"), ContravaTest::ShotSheet::grab(&window));
    drawing.toolBar->showItems();
    compare.toolBar->showItems();
    bar->setCurrentPage(0);
    settle();
    const QImage after = ContravaTest::ShotSheet::grab(&window);
    sheet.add(QStringLiteral("Shown again: the Home page after hide and show"), after);
    // The log differs (it now shows the refused Delete), so only the ribbon is compared.
    const QRect ribbonRect(QPoint(0, 0), QSize(before.width(), bar->height()));
    const bool alike = before.copy(ribbonRect) == after.copy(ribbonRect);
    out << "framework_demo: ribbon before and after hide/show alike: " << (alike ? "yes" : "NO") << Qt::endl;

    QString error;
    const QString folder = parser.value(QStringLiteral("screenshot"));
    if (!sheet.save(folder, QStringLiteral("framework_demo"), &error)) {
        out << "framework_demo: " << error << Qt::endl;
        return 2;
    }
    out << "framework_demo: " << sheet.count() << " shots written to " << folder << Qt::endl;
    const QStringList blank = sheet.blankShots();
    for (const QString& caption : blank)
        out << "blank shot: " << caption << Qt::endl;
    if (parser.isSet(QStringLiteral("check")) && (!blank.isEmpty() || !alike || deletesRun != 0))
        return 1;
    return 0;
}
