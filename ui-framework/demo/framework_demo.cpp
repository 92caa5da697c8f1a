// The UI framework's main window: a VNLMainForm with its ribbon, status bar, quick access bar and system
// button, holding two documents in VNLMdiSubWindows. Each document is a workspace frame whose items sit in a
// VNLNormalFrameLayout (a navigator list beside the item, behind a splitter); the items' tool bars fill the
// shared ribbon through the ribbon bar builder (large and small buttons, a drop-down menu, a combo button, a
// menu path) and put commands into the system menu, the quick access bar and the end of the tab row. The
// ribbon follows the active document. The desktop is saved on close and found again at the next start.
//
//   framework_demo                      the window, to try by hand
//   framework_demo --screenshot DIR     writes the screenshot sheet to DIR and exits (the desktop goes to
//                                       DIR/DefaultDesktop unless CONTRAVA_PROGRAM_DIR names a folder)
//   ... --check                         exits 1 when a shot is blank, the ribbon differs after a document
//                                       round trip, or a refused command ran
//   ... --expect-saved-desktop          with --check: also fails when no saved desktop was found
#include "HWMRibbonPageSystemRecentFileList.h"
#include "HWMRibbonSystemPopupBar.h"
#include "IVNLDocumentContext.h"
#include "IVNLDropDownMenu.h"
#include "IVNLFrameFactory.h"
#include "IVNLFrameNavigator.h"
#include "IVNLStatusBar.h"
#include "VNLAction.h"
#include "VNLActionContainer.h"
#include "VNLAppDesktop.h"
#include "VNLComboButton.h"
#include "VNLGroup.h"
#include "VNLGroupOptionButton.h"
#include "VNLMDIChild.h"
#include "VNLMainForm.h"
#include "VNLMainToolBar.h"
#include "VNLMdiArea.h"
#include "VNLMdiSubWindow.h"
#include "VNLMenuPath.h"
#include "VNLNormalFrameLayout.h"
#include "VNLPaths.h"
#include "VNLReduedGroupWidget.h"
#include "VNLWorkSpaceFrame.h"

#include "RibbonBar.h"
#include "RibbonDefaultGroupButton.h"
#include "RibbonGroup.h"
#include "RibbonPage.h"
#include "RibbonQuickAccessBar.h"
#include "RibbonStyle.h"
#include "RibbonSystemButton.h"
#include "ShotSheet.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using namespace HarloRibbon;

namespace {

// One row of a command table. DemoItemFrame::createToolBar() turns each row into a VNLAction, and
// from then on the build functions, the refusal handlers in main and the qAction() lookup speak of
// the command by name, never by caption.
struct Command
{
    // The key of the command. It must match, letter for letter, the string the build function
    // passes to addAction(), addMenuAction() or addAction2Widget(). Both texts point at string
    // literals, so copies of the table stay valid for the whole run.
    const char* name;
    const char* caption;
    QStyle::StandardPixmap icon;
};

// The order of the rows does not place anything in the ribbon: buildDrawingFrame() does that. A
// command may appear in several places from its one row, as "Undo" does in the combo button and
// the quick access bar. "Delete" is also named in main, where its execution is refused and
// counted.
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
    {"Offset", "Offset", QStyle::SP_ArrowLeft},
    {"Mirror", "Mirror", QStyle::SP_BrowserStop},
    {"Undo", "Undo", QStyle::SP_ArrowBack},
    {"Redo", "Redo", QStyle::SP_ArrowForward},
    {"LayerColours", "Layer colours", QStyle::SP_DesktopIcon},
    {"Units", "Units", QStyle::SP_FileDialogDetailedView},
    {"Preferences", "Preferences...", QStyle::SP_FileDialogListView},
    {"About", "About Contrava", QStyle::SP_MessageBoxInformation},
};

// The commands of the second document's Compare item, placed by buildCompareFrame(). A new row
// needs a matching call there to get a button.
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

// Runs inside createToolBar(), after the frame's commands have become actions, so every name used
// here already has its action. Pages and groups are addressed by their text. The groups come out
// as Clipboard, Draw, Output, and main fetches them by index (1 is Draw, 2 is Output), so a group
// put in between shifts what main opens.
void buildDrawingFrame(VNLMainToolBar& t)
{
    t.addPage(QStringLiteral("Home"), QString());
    t.addGroup(QStringLiteral("Home"), QStringLiteral("Clipboard"), QString(), false, false);
    t.addAction(QStringLiteral("Home"), QStringLiteral("Clipboard"), QStringLiteral("Paste"), QString(),
                Qt::ToolButtonTextUnderIcon, 0, QString(), false);
    for (const char* name : {"Copy", "Cut", "Delete"})
        t.addAction(QStringLiteral("Home"), QStringLiteral("Clipboard"), QString::fromLatin1(name), QString(),
                    Qt::ToolButtonTextBesideIcon, 0, QString(), false);

    // The third text names the group this one follows. "Draw" follows "Clipboard" and "Output"
    // follows "Draw", a chain that breaks when one of them is renamed alone.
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
        // Comes after the loop because the face is taken from the menu's entries, which have to be
        // there first.
        shapes->updateMainAction();
    }
    t.addSeparator(QStringLiteral("Home"), QStringLiteral("Draw"), QString(), false, false);
    // Commands the group does not show: its option button drops them down.
    for (const char* name : {"Offset", "Mirror"})
        t.addAction(QStringLiteral("Home"), QStringLiteral("Draw"), QString::fromLatin1(name), QString(),
                    Qt::ToolButtonTextBesideIcon, 0, QString(), true);
    // A combo button: Undo and Redo behind one button that shows the command chosen last.
    auto* history = new VNLComboButton;
    // The object name is the link to this button: addAction2Widget() below passes it to say which
    // widget gets Undo and Redo, and main finds the button by it for the screenshot. Change it in
    // all three places together.
    history->setObjectName(QStringLiteral("History_Container"));
    history->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    history->setChangeFlags(3);
    t.addWidget(QStringLiteral("Home"), QStringLiteral("Draw"), history);
    for (const char* name : {"Undo", "Redo"})
        t.addAction2Widget(QStringLiteral("Home"), QStringLiteral("Draw"), QString::fromLatin1(name),
                           QStringLiteral("History_Container"), reinterpret_cast<void*>(1), 0);

    // A menu path: the "Export" button of the group opens "Export|As" with the two formats.
    t.addGroup(QStringLiteral("Home"), QStringLiteral("Output"), QStringLiteral("Draw"), false, false);
    // The bar in a path separates menu levels: "Export|As" is a menu "Export" holding a sub-menu
    // "As", and both formats share it since they give the same path.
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
    // "Help" comes into being with this call, yet Preferences above already names it as the entry
    // to stand before. On the first build there is no such menu to stand before; on a rebuild
    // after a document switch the kept "Help" is there, and the name keeps Preferences ahead of
    // it.
    t.addAction(QStringLiteral("Options"), QString(), QStringLiteral("About"), QStringLiteral("Options|Help"),
                Qt::ToolButtonTextBesideIcon, 0, QString(), false);
}

// The counterpart of buildDrawingFrame() for the second document. Its page takes the first place
// in the ribbon while that document is active, which is why main can select page 0 for either
// document.
void buildCompareFrame(VNLMainToolBar& t)
{
    t.addPage(QStringLiteral("Compare"), QStringLiteral("Home"));
    t.addGroup(QStringLiteral("Compare"), QStringLiteral("Run"), QString(), false, false);
    t.addAction(QStringLiteral("Compare"), QStringLiteral("Run"), QStringLiteral("Compare"), QString(),
                Qt::ToolButtonTextUnderIcon, 0, QString(), false);
    t.addAction(QStringLiteral("Compare"), QStringLiteral("Run"), QStringLiteral("Swap"), QString(),
                Qt::ToolButtonTextBesideIcon, 0, QString(), false);
    t.addAction(QStringLiteral("Compare"), QStringLiteral("Run"), QStringLiteral("CompareLog"), QString(),
                Qt::ToolButtonTextBesideIcon, 0, QString(), false);
    t.addGroup(QStringLiteral("Compare"), QStringLiteral("View"), QStringLiteral("Run"), false, false);
    // With InstantPopup a press anywhere on the button opens the menu, unlike "Shapes", whose
    // arrow is separate from its face. The result is therefore just tested, with no
    // updateMainAction() call: the button keeps its own caption.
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

// Lets the window catch up before a grab or a geometry query. Handling one event often posts
// another, such as a layout request after a resize, so a single round may stop halfway. The fixed
// five rounds also end when something keeps posting events. No time is waited for, so a timer that
// is not yet due does not fire here.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Gives null both when no action has this text and when the action found has no menu. Callers test
// the result and leave out that screenshot.
QMenu* menuOf(QWidget* root, const QString& text)
{
    QAction* action = findActionByText(root, text);
    return action ? action->menu() : nullptr;
}

// Opens the menu at the point and then each named sub-menu beside the one before.
QList<QWidget*> openMenu(QMenu* menu, const QPoint& at, const QStringList& subMenus = {})
{
    // Filled in opening order, the outermost menu first; closeMenus() relies on this. A null menu
    // gives an empty list, and a sub-menu name that is not found ends the walk with the menus
    // opened so far.
    QList<QWidget*> open;
    if (!menu)
        return open;
    // popup() returns at once, whereas exec() would block until the menu closed and the screenshot
    // could never be taken.
    menu->popup(at);
    settle();
    open << menu;
    for (const QString& name : subMenus) {
        QAction* action = findActionByText(menu, name);
        if (!action || !action->menu())
            break;
        // Highlights the entry the sub-menu belongs to, so that the picture shows the path that
        // led there.
        menu->setActiveAction(action);
        const QRect item = menu->actionGeometry(action);
        QMenu* sub = action->menu();
        QPoint where = menu->mapToGlobal(item.topRight());
        // Near the right edge of the screen a sub-menu opens to the left of its menu.
        const QRect screen = menu->screen()->geometry();
        // Say the screen ends at x = 1919, the entry spans 1650 to 1800 and the sub-menu is 200
        // wide. 1800 + 200 passes the edge, so the menu starts at 1650 - 200 = 1450 and ends where
        // the entry begins.
        if (where.x() + sub->sizeHint().width() > screen.right())
            where = menu->mapToGlobal(item.topLeft()) - QPoint(sub->sizeHint().width(), 0);
        sub->popup(where);
        settle();
        open << sub;
        // The next name is looked up in the sub-menu just opened, which makes the list of names a
        // path rather than a set of siblings.
        menu = sub;
    }
    return open;
}

void closeMenus(const QList<QWidget*>& menus)
{
    // Goes backwards so that a sub-menu is hidden before the menu it hangs from. An empty list is
    // fine: nothing is hidden.
    for (int i = menus.size() - 1; i >= 0; --i)
        menus.at(i)->hide();
    settle();
}

// The command log of the demo, shared by every item frame.
QPointer<QPlainTextEdit> g_log;

void logLine(const QString& line)
{
    // The log widget lives inside the Home frame and can be deleted before the last line is
    // written. The QPointer turns null at that moment, and later lines are dropped instead of
    // reaching a dead widget.
    if (g_log)
        g_log->appendPlainText(line);
}

// One item of a document: its commands, its tool bar on the main window's builder and a content widget.
class DemoItemFrame : public VNLFrame
{
public:
    using Builder = std::function<void(VNLMainToolBar&)>;
    // Both build and content may be null. Without build the tool bar stays empty; without content
    // initialize() makes a label. The name goes into the frame info here, so it is known before
    // init() gives the frame its place in the tree.
    DemoItemFrame(const QString& name, const QList<Command>& commands, Builder build, QWidget* content)
        : m_commands(commands), m_build(std::move(build)), m_content(content)
    {
        VNLFrameInfo info;
        info.name = name;
        setFrameInfo(info);
    }

    // Needs the UI service, which DemoFactory::createFrame() passes in through init(). The order
    // inside matters: first the commands become actions in the container, then the tool bar is
    // made on that container, and last the build function refers to the actions by name.
    IVNLToolBar* createToolBar() override
    {
        for (const Command& c : m_commands) {
            // The last text joins caption and name: the row for ExportDxf gives "DXF drawing
            // (ExportDxf)". Passing both values in one arg() call replaces both markers in a
            // single pass, so a percent sign in a caption cannot disturb the second one.
            VNLAction* action =
                addAction(c.name, c.caption, QString(), QStringLiteral("%1 (%2)").arg(c.caption, c.name));
            action->setIcon(QApplication::style()->standardIcon(c.icon));
        }
        auto* container = static_cast<VNLActionContainer*>(getActionContainer());
        // The container is also the context object of the connection, so the handler goes when the
        // container goes. Home gets two more handlers on the same container in main; this one
        // writes the log line for commands of any item.
        QObject::connect(container, &VNLActionContainer::afterExecute, container,
                         [](IVNLAction* a) { logLine(QStringLiteral("ran: %1").arg(a->getName())); });
        auto* toolBar = new VNLMainToolBar(container, getUIService()->getToolBarBuilder());
        // An empty function would throw when called. Items such as Layers and Differences pass
        // nullptr for it and end up with a tool bar that adds nothing to the ribbon.
        if (m_build)
            m_build(*toolBar);
        return toolBar;
    }

    void initialize() override
    {
        // The label shows where the frame sits in the tree, and the URL is built from what init()
        // was given; in the constructor it would be too early to ask for it.
        if (!m_content)
            m_content = new QLabel(QStringLiteral("%1\n\n%2").arg(getFrameURL(), getFrameName()));
        // Home passes the command log as its content. That is no QLabel, so the cast gives null
        // and the log keeps its own look, while the labels made above get the large centred text.
        if (auto* label = qobject_cast<QLabel*>(m_content)) {
            label->setAlignment(Qt::AlignCenter);
            label->setStyleSheet(QStringLiteral("font-size: 20px; color: #2c5d8f; background: #f4f8fc;"));
        }
        getFrameLayout()->addWidget(m_content);
    }

private:
    QList<Command> m_commands;
    Builder m_build;
    QWidget* m_content;
};

// Puts off the making of an item: the workspace registers one factory per item, and the frame,
// with its actions and content, comes into being when createFrame() is called. Each call runs the
// maker again and returns a new frame.
class DemoFactory : public IVNLFrameFactory
{
public:
    using Maker = std::function<DemoItemFrame*()>;
    DemoFactory(VNLFrame* owner, const QString& name, Maker make) : m_owner(owner), m_name(name), m_make(make)
    {
    }
    IVNLFrame* createFrame() override
    {
        DemoItemFrame* frame = m_make();
        // init() has to come before the frame is handed out, since createToolBar() uses the UI
        // service and initialize() the URL. Both are read from the owner now, not in the factory's
        // constructor, so they are the values at the time of opening.
        frame->init(m_owner, m_owner->getUIService(), m_owner->getFrameURL());
        return frame;
    }
    // Returns a reference to the member, valid as long as the factory lives.
    const QString& frameName() override { return m_name; }

private:
    VNLFrame* m_owner;
    QString m_name;
    Maker m_make;
};

// The item list beside a document's items; a click picks the item.
class DemoNavigator : public QListWidget, public IVNLFrameNavigator
{
public:
    explicit DemoNavigator(IVNLNavigatorChangePlugin* frame) : m_frame(frame)
    {
        // With the preferred width of 150 from sizeHint(), the splitter can widen the list by 20
        // pixels at most; the rest of the room goes to the item.
        setMaximumWidth(170);
        connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            // By the time the click arrives the list has already moved its highlight. When the
            // frame turns the change down, the highlight goes back to m_current, which still holds
            // the old name because nothing but setCurrent() writes it.
            if (!m_frame->navigatorChanged(item->text(), QString()))
                setCurrent(m_current, QString());
        });
    }
    bool setCurrent(const QString& name, const QString&) override
    {
        // The name is kept even when the list does not hold it yet, so that refresh() can select
        // it once the entry appears. In that case the highlight is cleared and the result is
        // false.
        m_current = name;
        const QList<QListWidgetItem*> found = findItems(name, Qt::MatchExactly);
        setCurrentItem(found.isEmpty() ? nullptr : found.first());
        return !found.isEmpty();
    }
    void loadState() override {}
    void saveState() override {}
    // clear() drops the highlight but leaves m_current alone, so the last line can put it back. If
    // "Layers" was current and is among the new names, it is highlighted again; if it is gone,
    // nothing is.
    void refresh(const QStringList& itemNames) override
    {
        clear();
        addItems(itemNames);
        setCurrent(m_current, QString());
    }
    QSize sizeHint() const override { return QSize(150, 200); }

private:
    IVNLNavigatorChangePlugin* m_frame;
    QString m_current;
};

// What a workspace needs to offer an item before the item exists. The name goes to the factory and
// the maker gives its frame a name of its own; main uses the same text for both, and the two
// should stay equal.
struct ItemSpec
{
    QString name;
    DemoFactory::Maker make;
};

// A document's root frame: its items in a normal frame layout, the navigator on the left behind a splitter.
class DemoWorkSpace : public VNLWorkSpaceFrame
{
public:
    DemoWorkSpace(const QString& name, const QList<ItemSpec>& items) : m_items(items)
    {
        VNLFrameInfo info;
        info.name = name;
        setFrameInfo(info);
    }
    // Registers factories, not frames, in the order of the specs. main counts on that order when
    // it picks the navigator's entry 1 as the second item of the comparison document.
    void registerFrameFactory() override
    {
        for (const ItemSpec& item : m_items)
            factoryList().push_back(new DemoFactory(this, item.name, item.make));
    }
    IVNLFrameNavigator* createFrameNavigator() override
    {
        // Must run before createFrameLayout(), which hands m_navigator to the layout; until this
        // line the member is null. The type is kept as DemoNavigator so that it can be given the
        // workspace as its parent widget.
        m_navigator = new DemoNavigator(this);
        m_navigator->setParent(this);
        return m_navigator;
    }
    IVNLFrameLayout* createFrameLayout() override
    {
        return new VNLNormalFrameLayout(this, m_navigator, VNLNormalFrameLayout::NavigatorLeft, true);
    }
    // Fills the navigator with the item names. This overrides the overload without arguments and
    // hides initialize(void*) for callers that hold a DemoWorkSpace; through the VNLWorkSpaceFrame
    // pointer that DemoDocument returns, both can be called.
    void initialize() override { refreshNavigator(); }
    // Appends to the list instead of replacing it, so names already put there by others survive.
    void getStatusBarItems(QStringList& items) override { items << QStringLiteral("Document"); }

private:
    QList<ItemSpec> m_items;
    DemoNavigator* m_navigator = nullptr;
};

// The least a document context can be: a title. main keeps one for each document on its stack and
// passes its address to addDocument().
class DemoContext : public IVNLDocumentContext
{
public:
    explicit DemoContext(const QString& title) : m_title(title) {}
    QString getTitle() const override { return m_title; }

private:
    QString m_title;
};

// Supplies the one thing in which the demo's documents differ, their workspace. The name
// ("Drawing", "Comparison") becomes the root frame's name and is separate from the title, which is
// in the context.
class DemoDocument : public VNLMDIChild
{
public:
    DemoDocument(IVNLMainForm* form, const QString& name, const QList<ItemSpec>& items)
        : VNLMDIChild(form, nullptr), m_name(name), m_items(items)
    {
    }
    VNLWorkSpaceFrame* createWorkSpaceFrame() override { return new DemoWorkSpace(m_name, m_items); }

private:
    QString m_name;
    QList<ItemSpec> m_items;
};

// The demo's main window: the system button and its status field; the rest comes from the documents.
class DemoForm : public VNLMainForm
{
public:
    QString getWindowTitle() override { return QStringLiteral("Contrava - framework demo"); }
    // Each step may come back null, and then recent stays null as well; main tests it before
    // filling the list of recent files.
    void createMenuFile() override
    {
        QAction* system = createSystemButton(QStringLiteral("File"), QStringLiteral("Contrava"));
        auto* popup = system ? qobject_cast<HWMRibbonSystemPopupBar*>(system->menu()) : nullptr;
        if (!popup)
            return;
        recent = qobject_cast<HWMRibbonPageSystemRecentFileList*>(popup->addRecentFilePage(QString()));
        if (recent) {
            recent->setMaxFileCount(9);
            QObject::connect(recent, &HWMRibbonPageSystemRecentFileList::openRecentFile, recent,
                             [](const QString& file) { logLine(QStringLiteral("open recent: ") + file); });
        }
    }
    void createStatusBar() override
    {
        // The base class makes the status bar, so it has to run before getStatusBar() is used. The
        // stretch of 1 lets the label take the free width.
        VNLMainForm::createStatusBar();
        status = new QLabel(QStringLiteral("Ready"));
        getStatusBar()->addWidget(status, 1);
    }
    void hook4() override
    {
        // Needs the label from createStatusBar(). With no active document the text stays as it
        // was.
        if (IVNLMDIChild* child = activeMDIChild())
            status->setText(QStringLiteral("Active document: %1").arg(child->getTitle()));
    }
    QLabel* status = nullptr;
    HWMRibbonPageSystemRecentFileList* recent = nullptr;
};

// Recent drawings in the program folder; the second one is missing, so its entry offers removal.
QStringList makeRecentFiles()
{
    QStringList files;
    for (const char* name :
         {"site-plan-rev-c.dxf", "site-plan-rev-b.dwg", "elevations.pdf", "survey-2024.png"}) {
        // The folder name is joined without a slash, so exePath() has to end with one; the path of
        // Desktop.ini in main depends on the same.
        const QString path = exePath() + QStringLiteral("recent/") + QString::fromLatin1(name);
        files << path;
        // The path is added before this test. After "site-plan-rev-b.dwg" the list holds two
        // entries and the loop moves on, so that file is listed but never created.
        if (files.size() == 2)
            continue;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // Opening for writing is enough to create an empty file; the QFile closes itself at the
        // end of the pass.
        file.open(QIODevice::WriteOnly);
    }
    return files;
}

// Presses the page button of a reduced group with the mouse over it, as a person would.
void pressPageButton(QToolButton* button)
{
    QCursor::setPos(button->mapToGlobal(QPoint(5, 5)));
    QMouseEvent press(QEvent::MouseButtonPress, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    // Qt's rule for a release: button() names the one let go, while buttons() lists those still
    // down, here none. The press above carries the left button in both.
    QMouseEvent release(QEvent::MouseButtonRelease, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &release);
    settle();
}

// The document is initialized first because the window title is read from it afterwards. The
// returned window is what main later activates, maximizes and arranges.
VNLMdiSubWindow* addDocument(DemoForm& form, DemoDocument* document, IVNLDocumentContext* context)
{
    document->initialize(context, nullptr);
    auto* window = new VNLMdiSubWindow();
    window->setWidget(document);
    window->setWindowTitle(document->getTitle());
    form.mdiArea()->addSubWindow(window);
    window->resize(760, 300);
    window->show();
    return window;
}

// Compares the action's name kept in a property, not its caption, so a button whose face changes,
// like "Shapes", is still found. Null when nothing matches, which the caller's qobject_cast passes
// on as null.
QWidget* findButton(RibbonGroup* group, const QString& name)
{
    for (QAction* a : group->actions()) {
        if (a->property("ACTION_ONLYNAME").toString() == name)
            return group->widgetByAction(a);
    }
    return nullptr;
}

} // namespace

// Builds the form and its two documents, then either runs the event loop or plays a fixed sequence
// of steps, each followed by a grab. The steps depend on one another: later ones assume the
// document, page and window state left by earlier ones. The screenshot run returns 0 when done, 1
// when --check finds a failure and 2 when the sheet cannot be written.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The UI framework's main window with two documents."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("screenshot"),
                      QStringLiteral("Write the screenshot sheet to the folder and exit."),
                      QStringLiteral("folder")});
    parser.addOption({QStringLiteral("check"),
                      QStringLiteral("With --screenshot: fail on a blank shot, a ribbon that differs after a "
                                     "document round trip, or a refused command that ran.")});
    parser.addOption({QStringLiteral("expect-saved-desktop"),
                      QStringLiteral("With --check: fail when no desktop of an earlier start was found.")});
    parser.process(app);
    const bool screenshot = parser.isSet(QStringLiteral("screenshot"));
    const QString folder = parser.value(QStringLiteral("screenshot"));
    // The desktop of a screenshot run lives beside its sheet, so that runs never share one by accident.
    if (screenshot && qEnvironmentVariableIsEmpty(VNL_PROGRAM_DIR_ENV)) {
        QDir().mkpath(folder);
        // Has to be set before the form is initialized and reads its desktop. A folder already
        // named from outside is respected, which lets two runs share a desktop and gives
        // --expect-saved-desktop something to find.
        qputenv(VNL_PROGRAM_DIR_ENV, QDir(folder).absolutePath().toLocal8Bit());
        // The style's pictures come along from beside the program.
        const QDir shipped(QCoreApplication::applicationDirPath() + QStringLiteral("/res"));
        QDir().mkpath(folder + QStringLiteral("/res"));
        // QFile::copy() does not overwrite, so a second run into the same folder keeps the
        // pictures already there.
        for (const QString& name : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(name), folder + QStringLiteral("/res/") + name);
    }

    // The main form installs the product's ribbon style.
    DemoForm form;
    form.initialize(QCoreApplication::applicationDirPath());
    IVNLAppDesktop* desktop = form.getDesktop();
    // The number read is the count of earlier starts, not counting this one: the third start reads
    // 2 and writes 3. The new value reaches the next start through the desktop saved on close.
    const long starts = desktop->readInteger(QStringLiteral("Demo"), QStringLiteral("Starts"), 0);
    desktop->writeInteger(QStringLiteral("Demo"), QStringLiteral("Starts"), starts + 1);

    auto* log = new QPlainTextEdit();
    log->setReadOnly(true);
    // Set before the documents are made, so that lines logged while they are built are not lost.
    // The widget itself becomes the content of the Home item.
    g_log = log;
    logLine(starts > 0
                ? QStringLiteral("desktop of an earlier start found: %1 start(s) before this one").arg(starts)
                : QStringLiteral("no saved desktop yet: this is the first start"));

    // The drawing frame refuses to delete: the command must not run.
    int deletesRun = 0;
    const DemoFactory::Maker makeHome = [&deletesRun, log]() {
        auto* frame = new DemoItemFrame(QStringLiteral("Home"), kDrawingCommands, buildDrawingFrame, log);
        auto* container = static_cast<VNLActionContainer*>(frame->getActionContainer());
        // canDo is a reference, and clearing it is how a handler vetoes the command. This works
        // because the call is direct: the container reads the answer back as soon as the handlers
        // return.
        QObject::connect(container, &VNLActionContainer::beforeExecute, container,
                         [](IVNLAction* action, bool& canDo) {
                             if (action->getName() == QLatin1String("Delete")) {
                                 canDo = false;
                                 logLine(QStringLiteral("refused by beforeExecute: Delete"));
                             }
                         });
        // Counts independently of the log, so the check does not hang on any text. The counter is
        // captured by reference and is read by main after the trigger; it stays 0 as long as the
        // veto holds.
        QObject::connect(container, &VNLActionContainer::afterExecute, container,
                         [&deletesRun](IVNLAction* a) {
                             if (a->getName() == QLatin1String("Delete"))
                                 ++deletesRun;
                         });
        return frame;
    };
    // The maker for Layers passes no commands, no build function and no content: it adds nothing
    // to the ribbon and shows the label with its URL.
    const QList<ItemSpec> drawingItems = {
        {QStringLiteral("Home"), makeHome},
        {QStringLiteral("Layers"),
         [] { return new DemoItemFrame(QStringLiteral("Layers"), {}, nullptr, nullptr); }},
    };
    const QList<ItemSpec> compareItems = {
        {QStringLiteral("Compare"),
         [] {
             return new DemoItemFrame(QStringLiteral("Compare"), kCompareCommands, buildCompareFrame,
                                      nullptr);
         }},
        {QStringLiteral("Differences"),
         [] { return new DemoItemFrame(QStringLiteral("Differences"), {}, nullptr, nullptr); }},
    };
    DemoContext drawingTitle(QStringLiteral("drawing-a.dxf"));
    DemoContext compareTitle(QStringLiteral("drawing-a.dxf <> drawing-b.dxf"));
    VNLMdiSubWindow* drawingWindow =
        addDocument(form, new DemoDocument(&form, QStringLiteral("Drawing"), drawingItems), &drawingTitle);
    VNLMdiSubWindow* compareWindow =
        addDocument(form, new DemoDocument(&form, QStringLiteral("Comparison"), compareItems), &compareTitle);
    compareWindow->move(60, 60);

    form.resize(1180, 640);
    form.move(0, 0);
    form.show();
    // The comparison was added last, so the drawing is activated by name of its window rather than
    // left to the order of adding.
    form.mdiArea()->setActiveSubWindow(drawingWindow);
    drawingWindow->showMaximized();
    RibbonBar* bar = form.ribbonBar();
    bar->setCurrentPage(0);
    settle();
    if (!screenshot)
        return app.exec();

    QTextStream out(stdout);
    ContravaTest::ShotSheet sheet(
        QStringLiteral("UI framework: main form, documents, frames and builder (%1)")
            .arg(QApplication::platformName()));
    sheet.add(QStringLiteral("Document \"drawing-a.dxf\" active: its Home item fills the ribbon"),
              ContravaTest::ShotSheet::grab(&form));
    // The reference for the round trip at the end. It is taken before any menu opens or command
    // runs, with page 0 selected, and the later grab has to be made in the same state.
    const QImage before = ContravaTest::ShotSheet::grab(&form);

    // The drop-down menu, the combo button and the menu path open.
    RibbonPage* home = bar->getPage(0);
    if (auto* shapesButton =
            qobject_cast<QToolButton*>(findButton(home->getGroup(1), QStringLiteral("Shapes")))) {
        const QList<QWidget*> open =
            openMenu(shapesButton->menu(), shapesButton->mapToGlobal(QPoint(0, shapesButton->height())));
        sheet.add(QStringLiteral("The drop-down menu \"Shapes\" open"),
                  ContravaTest::ShotSheet::grab(&form, open));
        closeMenus(open);
    }
    if (auto* history = form.findChild<VNLComboButton*>(QStringLiteral("History_Container"))) {
        const QList<QWidget*> open =
            openMenu(history->comboMenu(), history->mapToGlobal(QPoint(0, history->height())));
        sheet.add(QStringLiteral("The combo button \"History\" open"),
                  ContravaTest::ShotSheet::grab(&form, open));
        closeMenus(open);
    }
    RibbonGroup* output = home->getGroup(2);
    if (QMenu* exportMenu = menuOf(output, QStringLiteral("Export"))) {
        // In the group the menu is represented by its menuAction(); asking for that action's
        // widget gives the button to open the menu under.
        QWidget* button = output->widgetByAction(exportMenu->menuAction());
        const QList<QWidget*> open =
            openMenu(exportMenu, button->mapToGlobal(QPoint(0, button->height())), {QStringLiteral("As")});
        sheet.add(QStringLiteral("The menu path \"Export|As\" open"),
                  ContravaTest::ShotSheet::grab(&form, open));
        closeMenus(open);
    }

    // The system menu, the "Options" menu and the quick access menu, each with its second level open.
    if (QMenu* systemPopup =
            bar->getSystemButton() ? bar->getSystemButton()->defaultAction()->menu() : nullptr) {
        RibbonSystemButton* button = bar->getSystemButton();
        const QList<QWidget*> open = openMenu(systemPopup, button->mapToGlobal(QPoint(0, button->height())),
                                              {QStringLiteral("Export"), QStringLiteral("Formats")});
        sheet.add(QStringLiteral("The system menu with \"Export|Formats\" open"),
                  ContravaTest::ShotSheet::grab(&form, open));
        closeMenus(open);
    }
    if (QMenu* options = menuOf(bar, QStringLiteral("Options"))) {
        // Places the menu just below the tab row with its right edge 4 pixels short of the bar's.
        // For a bar 1180 wide and a menu 160 wide, x is 1180 - 160 - 4 = 1016.
        const QPoint at = bar->mapToGlobal(
            QPoint(bar->width() - options->sizeHint().width() - 4, bar->tabRect(0).bottom() + 1));
        const QList<QWidget*> open = openMenu(options, at, {QStringLiteral("Display")});
        sheet.add(QStringLiteral("The \"Options\" menu with \"Options|Display\" open"),
                  ContravaTest::ShotSheet::grab(&form, open));
        closeMenus(open);
    }
    if (QMenu* tools = menuOf(bar->getQuickAccessBar(), QStringLiteral("Tools"))) {
        QWidget* quick = bar->getQuickAccessBar();
        const QList<QWidget*> open = openMenu(
            tools, quick->mapToGlobal(QPoint(quick->width() / 2, quick->height())), {QStringLiteral("More")});
        sheet.add(QStringLiteral("The quick access menu \"Tools|More\" open"),
                  ContravaTest::ShotSheet::grab(&form, open));
        closeMenus(open);
    }

    // A command the frame's beforeExecute refuses does not run; another does.
    auto* homeFrame = dynamic_cast<VNLFrame*>(form.activeMDIChild()->getUIService()->getChildFrame("Home"));
    auto* homeActions =
        homeFrame ? static_cast<VNLActionContainer*>(homeFrame->getActionContainer()) : nullptr;
    // Copy is the counter-test: its line in the log shows that triggering from here does reach a
    // command, so a count of 0 for Delete comes from the veto and not from a dead trigger.
    for (const char* name : {"Delete", "Copy"}) {
        if (QAction* action = homeActions ? homeActions->qAction(homeActions->indexOf(name)) : nullptr)
            action->trigger();
    }
    settle();
    out << "framework_demo: Delete ran " << deletesRun << " times after one trigger (refused)" << Qt::endl;

    // The other document: the ribbon follows it.
    form.mdiArea()->setActiveSubWindow(compareWindow);
    compareWindow->showMaximized();
    bar->setCurrentPage(0);
    settle();
    sheet.add(QStringLiteral("Document \"drawing-a.dxf <> drawing-b.dxf\" active: its Compare item's page"),
              ContravaTest::ShotSheet::grab(&form));
    // Its navigator picks the other item, whose frame brings no tool bar.
    if (auto* navigator = compareWindow->findChild<DemoNavigator*>()) {
        if (QListWidgetItem* item = navigator->item(1)) {
            // Emitting the signal by hand runs the same handler as a click, without any mouse
            // event or a position to compute. The way back to entry 0 below is made alike.
            emit navigator->itemClicked(item);
            settle();
            sheet.add(
                QStringLiteral("The navigator picked \"Differences\": the Compare page left with its item"),
                ContravaTest::ShotSheet::grab(&form));
            emit navigator->itemClicked(navigator->item(0));
            bar->setCurrentPage(0);
            settle();
        }
    }

    // The tabbed view, then the two windows arranged one above the other.
    QMetaObject::invokeMethod(&form, "switchViewMode", Q_ARG(int, Qt::Checked));
    settle();
    sheet.add(QStringLiteral("Tabbed view"), ContravaTest::ShotSheet::grab(&form));
    QMetaObject::invokeMethod(&form, "switchViewMode", Q_ARG(int, Qt::Unchecked));
    // Both windows leave the maximized state first, so that they have a normal size to be arranged
    // in.
    drawingWindow->showNormal();
    compareWindow->showNormal();
    QMetaObject::invokeMethod(&form, "horArrangeWindow");
    settle();
    sheet.add(QStringLiteral("Both documents arranged in bands"), ContravaTest::ShotSheet::grab(&form));

    // Back to the first document, as at the start: the ribbon comes back alike.
    form.mdiArea()->setActiveSubWindow(drawingWindow);
    drawingWindow->showMaximized();
    bar->setCurrentPage(0);
    settle();
    const QImage after = ContravaTest::ShotSheet::grab(&form);
    sheet.add(QStringLiteral("\"drawing-a.dxf\" active again: the Home page as before"), after);
    // Limits the comparison to the ribbon's band at the top, the full width of the form by the
    // height of the bar. Below it the pictures may differ for good reason: the command log has
    // gained lines since the first grab.
    const QRect ribbonRect(QPoint(0, 0), QSize(before.width(), bar->height()));
    const bool alike = before.copy(ribbonRect) == after.copy(ribbonRect);
    out << "framework_demo: ribbon before and after the document round trip alike: " << (alike ? "yes" : "NO")
        << Qt::endl;

    // The popup group of "Draw" under its option button (the round trip made the page anew).
    home = bar->getPage(0);
    RibbonGroup* draw = home->getGroup(1);
    if (auto* option = draw->findChild<VNLGroupOptionButton*>()) {
        QCursor::setPos(option->mapToGlobal(QPoint(4, 2)));
        option->click();
        settle();
        QList<QWidget*> open;
        // The popup is a window of its own and not part of the form's picture, so it is looked up
        // among the top-level widgets by its marker property and passed to the grab separately.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->property("VNLPopupRibbonGroup").toBool())
                open << w;
        sheet.add(QStringLiteral("The popup group of \"Draw\" under its option button"),
                  ContravaTest::ShotSheet::grab(&form, open));
        closeMenus(open);
    }

    // The system popup with recent drawings, one of them missing.
    if (form.recent)
        form.recent->updateRecentFileActions(makeRecentFiles());
    if (RibbonSystemButton* button = bar->getSystemButton()) {
        QMenu* systemPopup = button->defaultAction()->menu();
        const QList<QWidget*> open = openMenu(systemPopup, button->mapToGlobal(QPoint(0, button->height())));
        sheet.add(QStringLiteral("The system popup with recent drawings (the second one missing)"),
                  ContravaTest::ShotSheet::grab(&form, open));
        closeMenus(open);
    }

    // Narrowed until "Draw" and "Output" are reduced: each opens from its page button.
    form.resize(draw->x() + 140, 640);
    settle();
    home->relayout();
    settle();
    // A group that is not reduced at this width is skipped without a shot.
    for (RibbonGroup* group : {home->getGroup(2), draw}) {
        QToolButton* pageButton = group->isReduced() ? group->reducedButton() : nullptr;
        if (!pageButton)
            continue;
        pressPageButton(pageButton);
        settle();
        QList<QWidget*> open;
        // Collects what the press opened: any visible top-level widget except the form itself and
        // the document windows. The list is reused below to hide them before the next group's
        // turn.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != &form && !w->inherits("QMdiSubWindow"))
                open << w;
        // Pinned through the option button, it stays while the mouse is elsewhere.
        if (auto* reduced = form.findChild<VNLReduedGroupWidget*>(); reduced && reduced->isVisible()) {
            // There are two ways to pin. When a visible VNLReduedGroupWidget holds the opened
            // group, the option action of its bottom group does it; otherwise the option button
            // found for the group itself is clicked.
            reduced->bottomGroup()->optionButtonAction()->trigger();
        } else if (QToolButton* pin = VNLGroup::findOptionButton(group)) {
            pin->click();
        }
        QCursor::setPos(form.mapToGlobal(QPoint(form.width() / 2, form.height() - 20)));
        // Real time has to pass here, which settle() does not provide: a popup that closes itself
        // a moment after the mouse has left gets its chance to do so, and the shot shows whether
        // the pin holds.
        QTest::qWait(700);
        sheet.add(
            QStringLiteral("\"%1\" reduced, opened from its page button and pinned").arg(group->title()),
            ContravaTest::ShotSheet::grab(&form, open));
        for (QWidget* w : open)
            w->hide();
        settle();
    }

    // Closing saves the desktop for the next start.
    form.close();
    const QString iniFile = exePath() + QStringLiteral("DefaultDesktop/Desktop.ini");
    const bool saved = QFileInfo::exists(iniFile);
    out << "framework_demo: desktop saved to " << iniFile << ": " << (saved ? "yes" : "NO")
        << "; earlier starts found: " << starts << Qt::endl;

    QString error;
    if (!sheet.save(folder, QStringLiteral("framework_demo"), &error)) {
        out << "framework_demo: " << error << Qt::endl;
        return 2;
    }
    out << "framework_demo: " << sheet.count() << " shots written to " << folder << Qt::endl;
    const QStringList blank = sheet.blankShots();
    for (const QString& caption : blank)
        out << "blank shot: " << caption << Qt::endl;
    // On a first start with --expect-saved-desktop, starts is 0 and this is false even though the
    // desktop was saved; the next start in the same folder reads 1 and passes. Without the option,
    // saving alone decides.
    const bool desktopOk = saved && (!parser.isSet(QStringLiteral("expect-saved-desktop")) || starts > 0);
    // Without --check the findings are printed and the result is still 0.
    if (parser.isSet(QStringLiteral("check")) &&
        (!blank.isEmpty() || !alike || deletesRun != 0 || !desktopOk))
        return 1;
    return 0;
}
