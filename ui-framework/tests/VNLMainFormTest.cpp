// The main form and its documents on the real kit: hook order, slots, arranging, closing, the switch
// between document sub-windows, the ribbon bar's update counter, and the MDI child's forwarding.
#include "FrameTestSupport.h"
#include "ProgramDir.h"

#include "IVNLAppDesktop.h"
#include "IVNLDocumentContext.h"
#include "IVNLSubWindowObject.h"
#include "VNLException.h"
#include "VNLMDIChild.h"
#include "VNLMainForm.h"
#include "VNLMdiArea.h"
#include "VNLMdiSubWindow.h"
#include "VNLRibbonBar.h"
#include "VNLRibbonBarBuilder.h"
#include "VNLRibbonStatusBar.h"

#include "RibbonPage.h"
#include "RibbonStyle.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStyleFactory>
#include <QTabBar>

#include <gtest/gtest.h>

using namespace FrameTest;

namespace {

// Writes to the same list as the form, so a refresh shows up at its exact place among the form's
// hooks. The base refresh is not run.
class LogBuilder : public VNLRibbonBarBuilder
{
public:
    LogBuilder(HarloRibbon::RibbonBar* bar, QStringList* log) : VNLRibbonBarBuilder(bar), m_log(log) {}
    void refresh() override { *m_log << "builder:refresh"; }

private:
    QStringList* m_log;
};

// Keeps the last list it was given and does not pass it on to the base class, so a test can read
// what a document sent.
class RecordingStatusBar : public VNLRibbonStatusBar
{
public:
    void setItems(const QStringList& list) override { items = list; }
    QStringList items;
};

// Each override logs its name. The title and desktop overrides then call the base, so those tests
// run the real code; the others only log or put a recording object in place.
class TestForm : public VNLMainForm
{
public:
    void initUIFacade() override { log << "initUIFacade"; }
    void createActions() override { log << "createActions"; }
    void createMenuFile() override { log << "createMenuFile"; }
    void createMainRibbonBar() override { log << "createMainRibbonBar"; }
    // Uses ribbonBar(), so the form must have its ribbon bar before this hook runs.
    IVNLToolBarBuilder* createToolBarBuilder() override
    {
        log << "createToolBarBuilder";
        return new LogBuilder(ribbonBar(), &log);
    }
    void createQuickAccessBar() override { log << "createQuickAccessBar"; }
    void createOptions() override { log << "createOptions"; }
    void createStatusBar() override
    {
        log << "createStatusBar";
        // The inner assignment keeps a typed pointer for the tests while the form receives the
        // same object.
        setStatusBar(statusBarRecorder = new RecordingStatusBar());
    }
    QString getWindowTitle() override
    {
        log << "getWindowTitle";
        return VNLMainForm::getWindowTitle();
    }
    void updateMenus() override { log << "updateMenus"; }
    void loadDesktop() override
    {
        log << "loadDesktop";
        VNLMainForm::loadDesktop();
    }
    void saveDesktop() override
    {
        log << "saveDesktop";
        VNLMainForm::saveDesktop();
    }
    void hook4() override { log << "hook4"; }
    QStringList log;
    RecordingStatusBar* statusBarRecorder = nullptr;
};

// The smallest document context: it supplies a title and nothing else.
class Context : public IVNLDocumentContext
{
public:
    explicit Context(const QString& title) : m_title(title) {}
    QString getTitle() const override { return m_title; }

private:
    QString m_title;
};

// A document over a test tree; it logs what the main window calls.
class TestDoc : public VNLMDIChild
{
public:
    TestDoc(IVNLMainForm* form, const QString& name, QStringList* log)
        : VNLMDIChild(form, nullptr), m_name(name), m_log(log)
    {
        // The workspace WS has one child, A, which is why the saveState and execute entries below
        // name these two.
        tree.items["WS"] = QStringList{"A"};
    }
    // The frames log into the tree: they go before it.
    ~TestDoc() override { delete workSpaceFrame(); }
    VNLWorkSpaceFrame* createWorkSpaceFrame() override
    {
        // The throw comes before anything is made, so in this case the document has no frame to
        // clean up.
        if (throwOnCreate)
            throw VNLException("no frame");
        return madeFrame = new TestWorkSpace(&tree);
    }
    // Logs first and then runs the real method, as activate and deactivate do, so the entry stands
    // ahead of whatever the base call adds to the log.
    void customMainForm() override
    {
        *m_log << m_name + ":customMainForm";
        VNLMDIChild::customMainForm();
    }
    void activate() override
    {
        *m_log << m_name + ":activate";
        VNLMDIChild::activate();
    }
    void deactivate() override
    {
        *m_log << m_name + ":deactivate";
        VNLMDIChild::deactivate();
    }
    // Tests set refuse to play a document that will not let itself be closed.
    bool canCloseDocument() override { return !refuse; }
    Tree tree;
    bool refuse = false;
    bool throwOnCreate = false;
    QPointer<VNLWorkSpaceFrame> madeFrame;

private:
    QString m_name;
    QStringList* m_log;
};

// Stands for the object tied to a sub-window. One instance may be given to several windows, and
// the log then tells a move inside the same object (reentry) from a change of object (exit, then
// entry).
class LogObject : public IVNLSubWindowObject
{
public:
    LogObject(const QString& name, QStringList* log) : m_name(name), m_log(log) {}
    void exit() override { *m_log << m_name + ":exit"; }
    void entry() override { *m_log << m_name + ":entry"; }
    void reentry() override { *m_log << m_name + ":reentry"; }

private:
    QString m_name;
    QStringList* m_log;
};

// The order counts: the document is initialized first, and the associated object is set before the
// window joins the area, so the first activation already finds both. WA_DeleteOnClose makes a
// closed window delete itself and the document in it. The object may be null and is not handed
// over; the callers keep it on the stack.
VNLMdiSubWindow* addDocument(TestForm& form, TestDoc* doc, IVNLSubWindowObject* object)
{
    doc->initialize(nullptr, nullptr);
    auto* window = new VNLMdiSubWindow();
    window->setWidget(doc);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setAssociatedObject(object);
    form.mdiArea()->addSubWindow(window);
    window->show();
    return window;
}

// The default desktop's file: the desktop's path, then its name as a folder, then Desktop.ini.
QString desktopIni()
{
    return FrameTest::programDir() + "DefaultDesktop/Desktop.ini";
}

} // namespace

TEST(VNLMainForm, InitializeRunsTheHooksInOrder)
{
    TestForm form;
    form.initialize("/opt/app");
    // The whole list is compared, so an extra, missing or repeated hook fails as well as a wrong
    // order. The ribbon bar comes before the builder that is built on it, and the desktop is
    // loaded last.
    EXPECT_EQ(form.log, (QStringList{"initUIFacade", "createActions", "createMenuFile", "createMainRibbonBar",
                                     "createToolBarBuilder", "createQuickAccessBar", "createOptions",
                                     "createStatusBar", "getWindowTitle", "updateMenus", "loadDesktop"}));
    EXPECT_EQ(form.windowTitle(), "VARNEL");
    EXPECT_EQ(form.getAppPath(), "/opt/app");
    // The form keeps the very builder that the hook returned, not a default one.
    EXPECT_NE(dynamic_cast<LogBuilder*>(form.getToolBarBuilder()), nullptr);
    // The cast brings the recorder to the interface type that getStatusBar() returns, so the same
    // object is compared through the same base.
    EXPECT_EQ(form.getStatusBar(), static_cast<IVNLStatusBar*>(form.statusBarRecorder));
    EXPECT_NE(form.getRibbonBar(), nullptr);
    EXPECT_TRUE(form.getRibbonBar()->isTitleBarVisible());
    EXPECT_EQ(form.getDesktop()->getName(), "DefaultDesktop");
    EXPECT_EQ(form.getDesktop()->getPath(), FrameTest::programDir());
    EXPECT_EQ(form.mdiChildCount(), 0);
    EXPECT_EQ(form.activeMDIChild(), nullptr);
    EXPECT_EQ(form.findUIFacade("Compare"), nullptr);
}

TEST(VNLMainForm, DefaultBuilderAndStatusBar)
{
    // The plain class is used here, not TestForm, so the base versions of the builder and status
    // bar hooks run.
    VNLMainForm form;
    form.initialize("");
    EXPECT_NE(dynamic_cast<VNLRibbonBarBuilder*>(form.getToolBarBuilder()), nullptr);
    EXPECT_NE(dynamic_cast<VNLRibbonStatusBar*>(form.getStatusBar()), nullptr);
    QAction* button = form.createSystemButton("File", "Contrava");
    ASSERT_NE(button, nullptr);
    // The system button comes with its menu already attached.
    ASSERT_NE(button->menu(), nullptr);
}

TEST(VNLMainForm, OptionsSelectTheTheme)
{
    TestForm form;
    ASSERT_NE(form.ribbonStyle(), nullptr);
    const struct
    {
        const char* name;
        int theme;
    } rows[] = {{"Office2010Blue", HarloRibbon::OfficeStyle::Office2010Blue},
                {"Office2010Silver", HarloRibbon::OfficeStyle::Office2010Silver},
                {"office2010blue", HarloRibbon::OfficeStyle::Office2010Silver},
                {"", HarloRibbon::OfficeStyle::Office2010Silver}};
    for (const auto& row : rows) {
        // Reset before each row. Three rows expect Silver, and without this a call that did
        // nothing would pass on the theme left by the row before.
        form.ribbonStyle()->setTheme(HarloRibbon::OfficeStyle::ProgramTheme);
        QAction action(nullptr);
        action.setObjectName(row.name);
        // Called by name through the meta-object. Form and caller share a thread, so the slot runs
        // at once and the theme can be read on the next line.
        QMetaObject::invokeMethod(&form, "options", Q_ARG(QAction*, &action));
        EXPECT_EQ(form.ribbonStyle()->theme(), row.theme) << row.name;
    }
}

TEST(VNLMainForm, InstalledKitStyleIsKept)
{
    auto* kept = new HarloRibbon::RibbonStyle();
    // The application takes ownership of the style, so the test must not delete it.
    QApplication::setStyle(kept);
    {
        // The inner scope ends this form before the style it shares with the application is
        // replaced.
        TestForm form;
        EXPECT_EQ(form.ribbonStyle(), kept);
        EXPECT_EQ(QApplication::style(), kept);
    }
    // Replacing the application style deletes the kept one. With no kit style installed, the next
    // form has to make and install its own.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    TestForm form;
    ASSERT_NE(form.ribbonStyle(), nullptr);
    EXPECT_EQ(QApplication::style(), form.ribbonStyle());
}

TEST(VNLMainForm, TabCloseOutsideTheListDoesNothingAndViewModeSwitches)
{
    TestForm form;
    form.initialize("");
    form.show();
    TestDoc* one = new TestDoc(&form, "one", &form.log);
    TestDoc* two = new TestDoc(&form, "two", &form.log);
    addDocument(form, one, nullptr);
    addDocument(form, two, nullptr);
    // With two documents the valid indexes are 0 and 1; 2 is the first one past the end.
    for (int index : {-1, 2, 5})
        QMetaObject::invokeMethod(&form, "tabCloseRequested", Q_ARG(int, index));
    EXPECT_EQ(form.mdiChildCount(), 2);
    for (int index : {-1, 2})
        EXPECT_EQ(form.mdiChild(index), nullptr) << index;
    EXPECT_EQ(form.mdiChild(1), static_cast<IVNLMDIChild*>(two));

    // Mode 2 gives tabs with a frame of 3, mode 1 gives free windows with no frame. Going there
    // and back shows that the line width is reset too.
    QMetaObject::invokeMethod(&form, "switchViewMode", Q_ARG(int, 2));
    EXPECT_EQ(form.mdiArea()->viewMode(), QMdiArea::TabbedView);
    EXPECT_EQ(form.mdiArea()->lineWidth(), 3);
    QMetaObject::invokeMethod(&form, "switchViewMode", Q_ARG(int, 1));
    EXPECT_EQ(form.mdiArea()->viewMode(), QMdiArea::SubWindowView);
    EXPECT_EQ(form.mdiArea()->lineWidth(), 0);

    QMetaObject::invokeMethod(&form, "tabCloseRequested", Q_ARG(int, 0));
    // A closed window is only marked for later deletion. No event loop runs here, so the deferred
    // deletes have to be delivered by hand before the documents are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(form.mdiChildCount(), 1);
    // The list closes up: the second document moves from index 1 to index 0.
    EXPECT_EQ(form.mdiChild(0), static_cast<IVNLMDIChild*>(two));
}

TEST(VNLMainForm, ArrangingGivesEqualBands)
{
    TestForm form;
    form.initialize("");
    for (int i = 0; i < 3; ++i)
        addDocument(form, new TestDoc(&form, QString::number(i), &form.log), nullptr);
    // Without scroll bars the viewport is the full 600 by 300, which the expected rectangles
    // depend on. The assertion below stops the test if that does not hold.
    form.mdiArea()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    form.mdiArea()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    form.mdiArea()->setFixedSize(600, 300);
    form.resize(900, 900);
    form.show();
    // Delivers the pending layout and resize events, so the area has its final size before it is
    // measured.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(form.mdiArea()->viewport()->size(), QSize(600, 300));
    QMetaObject::invokeMethod(&form, "horArrangeWindow");
    QList<QMdiSubWindow*> windows = form.mdiArea()->subWindowList();
    // Three windows share a height of 300, so each gets 100 and the full width, with tops at 0,
    // 100 and 200. The vertical arrangement splits the width of 600 the same way, into columns of
    // 200 at 0, 200 and 400.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(windows.at(i)->geometry(), QRect(0, 100 * i, 600, 100)) << i;
    QMetaObject::invokeMethod(&form, "verArrangeWindow");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(windows.at(i)->geometry(), QRect(200 * i, 0, 200, 300)) << i;
}

TEST(VNLMainForm, SubWindowSwitchOrder)
{
    TestForm form;
    form.initialize("");
    form.show();
    QStringList& log = form.log;
    // The first two windows share X and the third has Y, so the switches below cover both the same
    // object and a change of object.
    LogObject shared("X", &log);
    LogObject other("Y", &log);
    TestDoc* one = new TestDoc(&form, "one", &log);
    TestDoc* two = new TestDoc(&form, "two", &log);
    TestDoc* three = new TestDoc(&form, "three", &log);
    VNLMdiSubWindow* w1 = addDocument(form, one, &shared);
    VNLMdiSubWindow* w2 = addDocument(form, two, &shared);
    VNLMdiSubWindow* w3 = addDocument(form, three, &other);

    // Adding the windows has already activated some of them. Starting from a known window with a
    // cleared log leaves just the one switch to compare.
    form.mdiArea()->setActiveSubWindow(w1);
    log.clear();
    form.mdiArea()->setActiveSubWindow(w2);
    // With the object shared, X gets a single reentry and the builder is not refreshed. The old
    // document is deactivated before the new one customizes the form.
    EXPECT_EQ(log, (QStringList{"one:deactivate", "X:reentry", "two:customMainForm", "two:activate",
                                "updateMenus", "hook4"}));
    log.clear();
    form.mdiArea()->setActiveSubWindow(w3);
    // When the object changes, X leaves first, the builder refreshes, and only then does Y enter.
    // The new document customizes the form after that, so its changes come on top of the refreshed
    // ribbon.
    EXPECT_EQ(log, (QStringList{"two:deactivate", "X:exit", "builder:refresh", "Y:entry",
                                "three:customMainForm", "three:activate", "updateMenus", "hook4"}));
    EXPECT_EQ(form.activeMDIChild(), static_cast<IVNLMDIChild*>(three));
    EXPECT_EQ(form.activeSubWindowObject(), &other);
    EXPECT_EQ(form.subWindowList().size(), 3);

    // A plain sub-window is not followed.
    log.clear();
    auto* plain = form.mdiArea()->addSubWindow(new QWidget());
    plain->show();
    form.mdiArea()->setActiveSubWindow(plain);
    // The document that loses the focus is still told so, but nothing is customized for the plain
    // window. subWindowList() stays at 3 while mdiChildCount() counts the plain window too, giving
    // 4.
    EXPECT_EQ(log.filter("deactivate"), QStringList{"three:deactivate"});
    EXPECT_TRUE(log.filter("customMainForm").isEmpty());
    EXPECT_EQ(form.subWindowList().size(), 3);
    EXPECT_EQ(form.mdiChildCount(), 4);
}

TEST(VNLMainForm, RefusedCloseStillSavesDesktopAndStates)
{
    // Removed first, so that finding the file later proves that the refused close wrote it.
    QFile::remove(desktopIni());
    auto form = std::make_unique<TestForm>();
    form->initialize("");
    form->show();
    TestDoc* doc = new TestDoc(form.get(), "doc", &form->log);
    doc->refuse = true;
    addDocument(*form, doc, nullptr);
    // Both logs are emptied after the setup, so the entries checked below can only come from the
    // close.
    doc->tree.log.clear();
    form->log.clear();
    // The form stays open, yet the desktop and the frame states are already saved: saving does not
    // wait for the documents to agree.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->log.contains("saveDesktop"));
    EXPECT_TRUE(QFile::exists(desktopIni()));
    EXPECT_TRUE(doc->tree.log.contains("saveState:WS"));

    doc->refuse = false;
    EXPECT_TRUE(form->close());
    // The second close saves again, so the file is cleaned up here and is not found by a later
    // form that loads its desktop.
    QFile::remove(desktopIni());
}

TEST(VNLMainForm, DocumentTakesStatusBarItemsAndBuilder)
{
    TestForm form;
    form.initialize("");
    TestDoc* doc = new TestDoc(&form, "doc", &form.log);
    addDocument(form, doc, nullptr);
    // Nothing in this test passes the items by hand; they reach the status bar while the
    // document's window is added and shown.
    EXPECT_EQ(form.statusBarRecorder->items, (QStringList{"User", "Legend"}));
    IVNLUIService* service = doc->getUIService();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->getStatusBar(), static_cast<IVNLStatusBar*>(form.statusBarRecorder));
    // The document's service hands out the form's own builder, status bar and desktop, not copies
    // of them.
    EXPECT_EQ(service->getToolBarBuilder(), form.getToolBarBuilder());
    EXPECT_EQ(service->getDesktop(), form.getDesktop());
}

TEST(VNLRibbonBar, UpdateCounterCoversInsertedPages)
{
    QWidget parent;
    VNLRibbonBar bar(&parent);
    HarloRibbon::RibbonPage* first = bar.addPage("First");
    // beginUpdate returns the depth from before the call: 0 for the first, 1 for the nested one.
    EXPECT_EQ(bar.beginUpdate(), 0);
    EXPECT_TRUE(first->isUpdating());
    EXPECT_EQ(bar.beginUpdate(), 1);
    HarloRibbon::RibbonPage* second = bar.insertPage(0, "Second");
    // Second was not there at either beginUpdate, yet it is held as soon as it is inserted into a
    // bar that is updating.
    EXPECT_TRUE(second->isUpdating());
    auto* third = new HarloRibbon::RibbonPage(&bar, "Third");
    bar.insertPage(2, third);
    bar.insertPage(2, third); // already there: held once
    EXPECT_TRUE(third->isUpdating());
    bar.endUpdate();
    // One of the two levels is closed, so the counter is at 1 and the bar and its pages remain
    // held.
    EXPECT_TRUE(bar.isUpdating());
    EXPECT_TRUE(first->isUpdating());
    // Detaching releases the page although the bar itself is still updating; otherwise the page
    // would stay frozen with nobody left to end its update. The index is looked up because
    // insertions shift the positions.
    bar.detachPage(bar.pageIndex(third));
    EXPECT_FALSE(third->isUpdating());
    bar.endUpdate();
    EXPECT_FALSE(bar.isUpdating());
    EXPECT_FALSE(first->isUpdating());
    EXPECT_FALSE(second->isUpdating());
    EXPECT_EQ(bar.updateCounter()->loadAcquire(), 0);
    bar.endUpdate(); // unbalanced: stays at 0
    EXPECT_EQ(bar.updateCounter()->loadAcquire(), 0);
    // A detached page is no longer the bar's to manage, so the test deletes it.
    delete third;
}

TEST(VNLMDIChild, TitleAndForwardingWithoutFrame)
{
    QStringList log;
    TestDoc doc(nullptr, "doc", &log);
    EXPECT_EQ(doc.getTitle(), "unnamed");
    EXPECT_EQ(doc.getUIService(), nullptr);
    // Called before initialize, when there is neither a frame nor a service: these calls have to
    // return without doing harm.
    doc.customMainForm();
    doc.refreshActions();
    doc.setCurrentPage("Home");
    doc.initialize(nullptr, nullptr);
    // Initializing with a null context is allowed and leaves the default title in place.
    EXPECT_EQ(doc.getTitle(), "unnamed");
    TestDoc named(nullptr, "named", &log);
    Context context("drawing-a.dxf");
    named.initialize(&context, nullptr);
    EXPECT_EQ(named.getTitle(), "drawing-a.dxf");
    // The context given to initialize supplies the title and is also reachable through the
    // service, as the same object.
    EXPECT_EQ(named.getUIService()->getContext(), &context);
}

TEST(VNLMDIChild, ExceptionInInitializeDeletesTheFrameAndPropagates)
{
    QStringList log;
    TestDoc doc(nullptr, "doc", &log);
    doc.tree.items["WS"] = QStringList{"A"};
    // A workspace whose URL opening fails inside initialize: the frame is made, then the throw comes.
    struct ThrowingWorkSpace : TestWorkSpace
    {
        using TestWorkSpace::TestWorkSpace;
        // The tree has no Zed under WS, so opening this path throws after the frame has been
        // created.
        void initialize() override { openFrameURL("WS|Zed|A", ""); }
    };
    struct ThrowingDoc : TestDoc
    {
        using TestDoc::TestDoc;
        VNLWorkSpaceFrame* createWorkSpaceFrame() override { return made = new ThrowingWorkSpace(&tree); }
        // This override bypasses the one that fills madeFrame, so it tracks its frame itself. The
        // QPointer turns null when the frame is deleted, which tells a deleted frame from one that
        // was merely forgotten.
        QPointer<VNLWorkSpaceFrame> made;
    };
    ThrowingDoc throwing(nullptr, "t", &log);
    EXPECT_THROW(throwing.initialize(nullptr, nullptr), VNLException);
    EXPECT_TRUE(throwing.made.isNull());
    EXPECT_EQ(throwing.workSpaceFrame(), nullptr);
    EXPECT_EQ(throwing.getTitle(), "unnamed");

    // The other failure point: creation itself throws, so there is no frame at any time and the
    // accessor stays null.
    doc.throwOnCreate = true;
    EXPECT_THROW(doc.initialize(nullptr, nullptr), VNLException);
    EXPECT_EQ(doc.workSpaceFrame(), nullptr);
}

TEST(VNLMDIChild, RefusedCloseStillSavesStatesAndInactiveFrameKeepsCommand)
{
    QStringList log;
    TestDoc doc(nullptr, "doc", &log);
    doc.initialize(nullptr, nullptr);
    doc.refuse = true;
    doc.tree.log.clear();
    QCloseEvent refused;
    QCoreApplication::sendEvent(&doc, &refused);
    // A close event starts out accepted, so a false here means that the document turned it down.
    EXPECT_FALSE(refused.isAccepted());
    // Both frames save although the close is refused, the workspace before its child.
    EXPECT_EQ(doc.tree.log.filter("saveState"), (QStringList{"saveState:WS", "saveState:A"}));

    doc.deactivate();
    doc.tree.log.clear();
    doc.customMainForm();
    // While the document is inactive only the workspace command runs. After activate() the same
    // call also runs the one for A.
    EXPECT_EQ(doc.tree.log.filter("execute:"), QStringList{"execute:WS"});
    doc.activate();
    doc.tree.log.clear();
    doc.customMainForm();
    EXPECT_EQ(doc.tree.log.filter("execute:"), (QStringList{"execute:WS", "execute:A"}));
}
