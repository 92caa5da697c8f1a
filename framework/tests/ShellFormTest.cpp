// The family's shell: main form, document window, UI facade, the help-and-question area, and the
// workspace and module frames that take their content from the UI configuration.
#include "FrameworkTestEnv.h"
#include "KVXAppInfo.h"
#include "KVXCollector.h"
#include "KVXQAService.h"
#include "KVXSeparatorAction.h"
#include "KVXUiConfig.h"
#include "KVXUtilityMDIChild.h"
#include "KVXUtilityMainForm.h"
#include "KVXUtilityModuleFrame.h"
#include "KVXUtilityUiFacade.h"
#include "KVXUtilityWorkSpaceFrame.h"
#include "KVXZipFile.h"
#include "LogCapture.h"
#include "ShellTestSupport.h"
#include "TestToolBar.h"
#include "VNLActionContainer.h"
#include "VNLPaths.h"
#include "hxBizEngine.h"
#include "hxSpacerAction.h"
#include "hxUser.h"

#include "IVNLFrameFactory.h"
#include "IVNLToolBar.h"
#include "IVNLToolBarWidget.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

using FrameworkTestEnv::app;

namespace {

// A main form whose default item the test can set. It starts empty, which leaves the choice to the
// configuration.
class ShellForm : public KVXUtilityMainForm
{
public:
    QString getDefaultItem() override { return defaultItem; }
    QString defaultItem;
};

// Actions the configuration makes by class name.
class ShellPlainAction : public hxBaseAction
{
    Q_OBJECT
public:
    ShellPlainAction() = default;
    // A QObject cannot be copied, so the copy constructor has to be written out. It builds a new
    // default action and takes nothing from its source.
    ShellPlainAction(const ShellPlainAction&) : hxBaseAction() {}
    bool QueryEnable() override { return enabledNow; }
    bool QueryVisible() override { return visibleNow; }
    // The actions are created by class name from the configuration, so a test steers all of them
    // through these static flags. They outlive a test and must be set back to true.
    static bool enabledNow;
    static bool visibleNow;
};
bool ShellPlainAction::enabledNow = true;
bool ShellPlainAction::visibleNow = true;

// Behaves like any ordinary action; RefusingContainer recognises it by its class name alone.
class ShellRefusedAction : public hxBaseAction
{
    Q_OBJECT
public:
    ShellRefusedAction() = default;
    ShellRefusedAction(const ShellRefusedAction&) : hxBaseAction() {}
};

// A spacer that brings no widget: it has nothing to show.
class ShellWidgetlessSpacer : public hxBaseAction
{
    Q_OBJECT
public:
    ShellWidgetlessSpacer() { m_nActionType = SpacerAction; }
    // Delegating to the default constructor keeps the action type, which a plain base
    // initialisation would leave out.
    ShellWidgetlessSpacer(const ShellWidgetlessSpacer&) : ShellWidgetlessSpacer() {}
};

// A frame tool bar that writes down what goes onto it; a widget tool bar of its own.
class RecordingToolBar : public TestToolBar
{
public:
    // One text for each call, its arguments separated by "|" and flags written as 0 or 1. A test
    // can thus compare the whole sequence, order included.
    QStringList calls;

    void addAction(const QString& page, const QString& group, const QString& name, const QString& parent,
                   int style, int popupMode, const QString& before, bool inPopup) override
    {
        // An example: "action|Home|File|ShellPlainAction|More|3|0||0" has parent More, style 3,
        // popup mode 0, no action to stand before, and is not in a popup.
        calls << QStringLiteral("action|%1|%2|%3|%4|%5|%6|%7|%8")
                     .arg(page, group, name, parent)
                     .arg(style)
                     .arg(popupMode)
                     .arg(before)
                     .arg(inPopup);
    }
    QWidgetAction* addWidget(const QString& page, const QString& group, QWidget* widget) override
    {
        calls << QStringLiteral("widget|%1|%2").arg(page, group);
        // The widget becomes a child of the tool bar's widget and is destroyed with it. The caller
        // gets no QWidgetAction back and must cope with null.
        widget->setParent(toolBarWidget());
        return nullptr;
    }
    void addSeparator(const QString& page, const QString& group, const QString& path, bool a, bool b) override
    {
        calls << QStringLiteral("separator|%1|%2|%3|%4|%5").arg(page, group, path).arg(a).arg(b);
    }
};

// A container that will not take actions of the refused class.
class RefusingContainer : public VNLActionContainer
{
public:
    bool addAction(IVNLAction* action) override
    {
        // The null check comes first because getName() is called on the pointer; a null action
        // goes on to the base class.
        if (action && action->getName() == QLatin1String("ShellRefusedAction"))
            return false;
        return VNLActionContainer::addAction(action);
    }
};

class ShellModuleFrame : public KVXUtilityModuleFrame
{
public:
    // A refusing frame gets a container of its own, which it deletes; for the others the pointer
    // stays null and the base class supplies the container.
    ShellModuleFrame(const QString& name, bool refusing)
        : m_refusing(refusing ? new RefusingContainer : nullptr)
    {
        VNLFrameInfo info;
        // The name selects the KVXFrame entry of the configuration. It has to be set before
        // init(), which already fills the tool bar.
        info.name = name;
        setFrameInfo(info);
    }
    ~ShellModuleFrame() override { delete m_refusing; }
    IVNLToolBar* createToolBar() override { return new RecordingToolBar; }
    IVNLActionContainer* getActionContainer() override
    {
        return m_refusing ? m_refusing : KVXUtilityModuleFrame::getActionContainer();
    }
    // The cast holds because createToolBar() makes no other type.
    RecordingToolBar* recorder() { return static_cast<RecordingToolBar*>(getToolBar()); }
    using KVXUtilityModuleFrame::CustomActions;

private:
    RefusingContainer* m_refusing;
};

// Makes a ShellModuleFrame when the workspace first needs the item of that name, and initialises
// it with the service and URL of its owner. The owner is only pointed to, so it must outlive the
// factory.
class ModuleFactory : public IVNLFrameFactory
{
public:
    ModuleFactory(VNLFrame* owner, const QString& name, bool refusing)
        : m_owner(owner), m_name(name), m_refusing(refusing)
    {
    }
    IVNLFrame* createFrame() override
    {
        auto* frame = new ShellModuleFrame(m_name, m_refusing);
        frame->init(m_owner, m_owner->getUIService(), m_owner->getFrameURL());
        return frame;
    }
    // Returns a reference to the member, so it is valid only as long as the factory exists.
    const QString& frameName() override { return m_name; }

private:
    VNLFrame* m_owner;
    QString m_name;
    bool m_refusing;
};

// Seven entries in two groups, with each kind of action among them. The refused one is the last
// but one: whether "After" arrives shows if the filling went on past it.
const char* kActions = R"(
      <KVXAction name="ShellPlainAction" caption="Open" pageName="Home" groupName="File" parentName="More"/>
      <KVXAction name="KVXSeparatorAction" pageName="Home" groupName="File"/>
      <KVXAction name="ShellWidgetlessSpacer" caption="Nothing" pageName="Home" groupName="File"/>
      <KVXAction name="hxSpacerAction" caption="Gap" pageName="Home" groupName="File"/>
      <KVXAction name="ShellPlainAction" caption="Open again" pageName="Home" groupName="View"/>
      <KVXAction name="ShellRefusedAction" caption="Refused" pageName="Home" groupName="View"/>
      <KVXAction name="ShellPlainAction" caption="After" pageName="Home" groupName="View"/>)";

QByteArray configDocument()
{
    // One arg() call replaces every %1, so three frames get the same actions and differ only in
    // their switches and container. SHOWN comes first, which makes it the configuration's default
    // item.
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<UiConfig version="1">
  <Frames>
    <KVXFrame name="SHOWN" showGroupName="true" showActionName="true">%1</KVXFrame>
    <KVXFrame name="HIDDEN" showGroupName="false" showActionName="false">%1</KVXFrame>
    <KVXFrame name="REFUSING" showGroupName="true" showActionName="true">%1</KVXFrame>
    <KVXFrame name="EMPTY"/>
  </Frames>
</UiConfig>
)")
        .arg(QString::fromLatin1(kActions))
        .toUtf8();
}

class ShellFormTest : public ::testing::Test
{
protected:
    // Once for the suite is enough, since the action types are registered by name for the whole
    // process.
    static void SetUpTestSuite()
    {
        hxBaseAction::registerBuiltinActions();
        hxBaseAction::registerActionType<ShellPlainAction>("ShellPlainAction");
        hxBaseAction::registerActionType<ShellRefusedAction>("ShellRefusedAction");
        hxBaseAction::registerActionType<ShellWidgetlessSpacer>("ShellWidgetlessSpacer");
    }
    void TearDown() override
    {
        QFile::remove(shipped());
        // Dropped after the shipped file is gone, so the next test cannot pick up this
        // configuration.
        KVXUiConfig::delInstance();
        KVXQAService::delInstance();
        app()->qaSupported = false;
    }
    static QString shipped() { return KVXAppInfo::getInstance()->appInfoData(ConfigsPath) + "UiConfig.xml"; }
    // Ships the document (or none) and reloads the configuration.
    void useConfig(const QByteArray& xml)
    {
        // An old archive is removed even when no new one follows: an empty document stands for a
        // program without a shipped configuration.
        QFile::remove(shipped());
        if (!xml.isEmpty()) {
            const QString path = m_dir.path() + "/UiConfig.xml";
            FrameworkTestEnv::writeFile(path, xml);
            QDir().mkpath(QFileInfo(shipped()).absolutePath());
            // The shipped UiConfig.xml is itself an archive that holds an entry of the same name.
            // A failing ASSERT leaves only this helper, not the calling test.
            ASSERT_TRUE(KVXZipFile::compressFiles(shipped(), {{"UiConfig.xml", path}}, QString()));
        }
        // The next getInstance() then loads what was just shipped.
        KVXUiConfig::delInstance();
    }
    QTemporaryDir m_dir;
};

// Counts the signals of the help service while it is in scope. The lambdas write into this object,
// so the destructor has to cut the connections before it goes. It disconnects every receiver of
// the service's signals, not just these two, and relies on the service not being replaced in the
// meantime.
struct QaCounter
{
    QaCounter()
    {
        KVXQAService* qa = KVXQAService::getInstance();
        QObject::connect(qa, &KVXQAService::initRequested, qa, [this](const QRect& area) {
            ++inits;
            lastArea = area;
        });
        QObject::connect(qa, &KVXQAService::freed, qa, [this] { ++frees; });
    }
    ~QaCounter() { KVXQAService::getInstance()->disconnect(); }
    int inits = 0;
    int frees = 0;
    QRect lastArea;
};

} // namespace

TEST_F(ShellFormTest, NeverShownFormSendsOpenAndClose)
{
    ShellTest::useRecordingRhyServer();
    // The log is shared between tests, so it is emptied before collecting starts.
    ShellTest::rhyLog() = {};
    KVXCollector::getInstance()->startCollecting("CONTRAVA", "2.1.0.0", "4711",
                                                 KVXCollector::RhyCollectorType);
    {
        // Built and destroyed without being shown: the constructor and destructor alone must
        // account for both records.
        ShellForm form;
    }
    KVXCollector::getInstance()->endCollecting();
    // The factory is reset only after collecting has ended, so the closing record still reaches
    // the recording server.
    KVXRhyClient::setServerFactory({});
    const QStringList records = ShellTest::rhyLog().records;
    // An ASSERT, because the lines below index both records.
    ASSERT_EQ(records.size(), 2) << records.join('\n').toStdString();
    EXPECT_TRUE(records[0].startsWith("Application ") && records[0].contains("\"fnname\":\"Open\""));
    EXPECT_TRUE(records[1].startsWith("Application ") && records[1].contains("\"fnname\":\"Close\""));
}

TEST_F(ShellFormTest, HelpServiceOnlyWhenSupported)
{
    LogCapture log;
    app()->getUser()->setUserName("jane@example.com", false);
    // A distinctive text, searched for in the captured log at the end.
    app()->getUser()->setPassword("s3cret-pass");
    QaCounter qa;
    hxBizEngine* engine = app()->getBizEngine();
    {
        ShellForm form;
        // The signal is sent while a form is alive, so the zero counts come from the switch and
        // not from a missing receiver.
        emit engine->sigLoginFinished(true);
    }
    EXPECT_EQ(qa.inits, 0);
    EXPECT_EQ(qa.frees, 0);

    app()->qaSupported = true;
    {
        ShellForm form;
        // Each login frees the service first, then starts it over the caption area.
        emit engine->sigLoginFinished(true);
        EXPECT_EQ(qa.frees, 1);
        EXPECT_EQ(qa.inits, 1);
        // A failed login is treated like a successful one: the service is freed and started again.
        emit engine->sigLoginFinished(false);
        EXPECT_EQ(qa.frees, 2);
        EXPECT_EQ(qa.inits, 2);
        const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
        const int left = KVXUtilityMainForm::qaMinLeftForDpi(dpi);
        const int right = KVXUtilityMainForm::qaMaxRightForDpi(dpi);
        // Top and height are 0; only the left edge and the width carry information. At 96 dpi that
        // is 100 and 130 - 100 = 30.
        EXPECT_EQ(qa.lastArea, QRect(left, 0, right - left, 0));
        if (qFuzzyCompare(dpi, 96.0)) {
            EXPECT_EQ(qa.lastArea, QRect(100, 0, 30, 0));
        }
    }
    // Destroying the form frees the service once more, from 2 to 3, and starts nothing.
    EXPECT_EQ(qa.frees, 3);
    EXPECT_EQ(qa.inits, 2);
    EXPECT_FALSE(log.text().find("s3cret-pass") != std::string::npos) << log.text();
}

TEST_F(ShellFormTest, HelpAreaFollowsTheResolution)
{
    struct Case
    {
        qreal dpi;
        int left;
        // The left edge shrinks with the resolution and the right edge grows: at 128 dpi, 100 * 96
        // / 128 = 75 and 130 * 128 / 96 = 173.3, cut to 173. Zero and negative values give the
        // same result as 96 dpi.
        int right;
    } cases[] = {{96, 100, 130}, {128, 75, 173}, {192, 50, 260}, {0, 100, 130}, {-5, 100, 130}};
    for (const Case& c : cases) {
        EXPECT_EQ(KVXUtilityMainForm::qaMinLeftForDpi(c.dpi), c.left) << c.dpi;
        EXPECT_EQ(KVXUtilityMainForm::qaMaxRightForDpi(c.dpi), c.right) << c.dpi;
    }
}

TEST_F(ShellFormTest, InitializeMakesTheDefaultFacade)
{
    ShellForm form;
    // Before initialize() there is no facade to ask, and the call must still return null.
    EXPECT_EQ(form.openFile("a.dxf", false, QString(), QString()), nullptr);
    form.initialize(exePath());
    ASSERT_NE(form.uiFacade(), nullptr);
    EXPECT_EQ(form.getUIFacadeList()->size(), 1);
    EXPECT_EQ(form.findUIFacade("KVXUtilityUiFacade"), form.uiFacade());
    EXPECT_EQ(form.windowTitle(), app()->windowTitle());
    // Now a facade exists, but the default one opens no files, so the answer is the same.
    EXPECT_EQ(form.openFile("a.dxf", false, QString(), QString()), nullptr);
    EXPECT_NE(form.getStatusBar(), nullptr);

    KVXUtilityUiFacade facade(&form);
    KVXUtilityUiFacade copy(facade);
    EXPECT_EQ(copy.mainForm(), &form);
    EXPECT_TRUE(facade.init());
    EXPECT_EQ(facade.getVersion(), 1);
    // Each of these must answer false. The chain stops at the first true one, so a failure does
    // not tell which call it was.
    EXPECT_FALSE(facade.login() || facade.openFile("a.dxf") || facade.openFileBySelectDialog() ||
                 facade.openRecentFile("a") || facade.updateRecentFileList() || facade.closeFile("a") ||
                 facade.close() || facade.needSave() || facade.autoSave() ||
                 facade.supportOpenFileBySuffix("dxf") || facade.startActivateState() ||
                 facade.stopActivateState() || facade.refreshActivateState());
    EXPECT_EQ(facade.currentFileName(), "");
    EXPECT_EQ(facade.getUiPluginFacadeMgr(), nullptr);
}

TEST_F(ShellFormTest, DocumentWindowsShareTheApplicationWorkspace)
{
    ShellForm form;
    KVXUtilityMDIChild first(&form);
    KVXUtilityMDIChild second(&form);
    // A QPointer turns null when its object is deleted, which the end of this test depends on.
    QPointer<VNLWorkSpaceFrame> workspace = first.createWorkSpaceFrame();
    ASSERT_NE(workspace, nullptr);
    // Both windows get the same object, and it is the one the application holds.
    EXPECT_EQ(workspace.data(), second.createWorkSpaceFrame());
    EXPECT_EQ(workspace.data(), app()->getWorkspace());
    EXPECT_EQ(workspace->getFrameURL(), "KVXUtilityWorkSpaceFrame");
    {
        KVXUtilityMDIChild shown(&form);
        // initialize() puts the shared workspace into this window, which then destroys it at the
        // end of the block.
        shown.initialize(nullptr, nullptr);
        EXPECT_EQ(shown.workSpaceFrame(), workspace.data());
    }
    // The window that showed it took it along: the next request makes a new one.
    EXPECT_TRUE(workspace.isNull());
    EXPECT_NE(app()->getWorkspace(), nullptr);
}

TEST_F(ShellFormTest, DefaultItemFromTheFormBeforeTheConfiguration)
{
    useConfig(configDocument());
    KVXUtilityWorkSpaceFrame workspace;
    // Must come before getMainForm() below, which creates the form. Until then the first frame of
    // the configuration is the answer.
    EXPECT_EQ(workspace.getDefaultItemName(), "SHOWN") << "no main form yet";
    app()->mainFormFactory = [] { return new ShellForm; };
    // The cast relies on the factory set in the line above having made the form.
    auto* form = static_cast<ShellForm*>(app()->getMainForm());
    struct Case
    {
        const char* formItem;
        bool config;
        // The form's item wins with or without a configuration, an empty one falls back to the
        // first configured frame, and with neither the name is empty.
        const char* expected;
    } cases[] = {
        {"", true, "SHOWN"}, {"Compare", true, "Compare"}, {"Compare", false, "Compare"}, {"", false, ""}};
    for (const Case& c : cases) {
        // The configuration is exchanged under the same workspace object, so its answer must be
        // worked out on each call.
        useConfig(c.config ? configDocument() : QByteArray());
        form->defaultItem = c.formItem;
        EXPECT_EQ(workspace.getDefaultItemName(), c.expected) << c.formItem << " " << c.config;
    }
}

TEST_F(ShellFormTest, ModuleFactoriesFromOutside)
{
    KVXUtilityWorkSpaceFrame workspace;
    // Counted relative to the start, since the workspace may bring factories of its own.
    const std::size_t before = workspace.factories().size();
    EXPECT_FALSE(workspace.registModuleFrameFactory(nullptr));
    EXPECT_EQ(workspace.factories().size(), before);
    EXPECT_TRUE(workspace.registModuleFrameFactory(new ModuleFactory(&workspace, "SHOWN", false)));
    EXPECT_EQ(workspace.factories().size(), before + 1);
    // Registering a factory does not open its frame; only changeItem() does.
    EXPECT_EQ(workspace.getToolBarWidget(), nullptr) << "no current module frame";
}

TEST_F(ShellFormTest, ModuleFrameFillsItsToolBarFromTheConfiguration)
{
    useConfig(configDocument());
    struct Case
    {
        const char* frame;
        bool result;
        // Seven entries give six calls, because the spacer without a widget leaves no trace. The
        // separator reaches the tool bar but not the container, so SHOWN has five captions.
        QStringList calls;
        QStringList captions; // of the actions in the container, in order
    } cases[] = {
        {"SHOWN",
         true,
         {"action|Home|File|ShellPlainAction|More|3|0||0", "separator|Home|File||0|0", "widget|Home|File",
          "action|Home|View|ShellPlainAction||3|0||0", "action|Home|View|ShellRefusedAction||3|0||0",
          "action|Home|View|ShellPlainAction||3|0||0"},
         {"Open", "Gap", "Open again", "Refused", "After"}},
        // Switches off: one unnamed group per page, ordinary actions without captions.
        {"HIDDEN",
         true,
         {"action|Home| |ShellPlainAction|More|3|0||0", "separator|Home| ||0|0", "widget|Home| ",
          "action|Home| |ShellPlainAction||3|0||0", "action|Home| |ShellRefusedAction||3|0||0",
          "action|Home| |ShellPlainAction||3|0||0"},
         {"", "Gap", "", "", ""}},
        // A refused ordinary action ends the filling.
        {"REFUSING",
         false,
         {"action|Home|File|ShellPlainAction|More|3|0||0", "separator|Home|File||0|0", "widget|Home|File",
          "action|Home|View|ShellPlainAction||3|0||0"},
         {"Open", "Gap", "Open again"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        KVXUtilityWorkSpaceFrame workspace;
        // Registered before changeItem(), which looks for the factory by the frame's name. Only
        // REFUSING gets the container that turns an action down.
        workspace.registModuleFrameFactory(
            new ModuleFactory(&workspace, c.frame, c.frame == QString("REFUSING")));
        workspace.initialize(nullptr);
        // Opening succeeds for REFUSING too: a filling that broke off does not keep the frame from
        // being shown.
        ASSERT_TRUE(workspace.changeItem(c.frame));
        auto* frame = dynamic_cast<ShellModuleFrame*>(workspace.getCurrentFrame());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->recorder()->calls, c.calls);
        IVNLActionContainer* container = frame->getActionContainer();
        QStringList captions;
        for (int i = 0; i < container->count(); ++i)
            captions << container->action(i)->getCaption();
        EXPECT_EQ(captions, c.captions);
        // Separators and spacers are not counted. SHOWN and HIDDEN have Open, Open again, Refused
        // and After; REFUSING stops after Open and Open again.
        EXPECT_EQ(frame->actions().size(), c.result ? 4 : 2) << "ordinary actions on the frame widget";
        EXPECT_EQ(workspace.getToolBarWidget(), frame->recorder()->toolBarWidget());
        // Filling again gives the same answer; the configuration is read each time.
        EXPECT_EQ(frame->CustomActions(), c.result);
    }
}

TEST_F(ShellFormTest, ModuleFrameWithoutEntryOrToolBarGetsNothing)
{
    useConfig(configDocument());
    // The name has no entry in the configuration, whereas EMPTY below has one without actions.
    // Both give false.
    ShellModuleFrame unknown("NOT-CONFIGURED", false);
    unknown.init(nullptr, nullptr, QString());
    EXPECT_FALSE(unknown.CustomActions());
    ShellModuleFrame empty("EMPTY", false);
    empty.init(nullptr, nullptr, QString());
    EXPECT_FALSE(empty.CustomActions());
    EXPECT_TRUE(empty.recorder()->calls.isEmpty());

    class NoToolBar : public KVXUtilityModuleFrame
    {
    public:
        using KVXUtilityModuleFrame::CustomActions;
    } bare;
    // This frame was never initialised and has no tool bar, so there is nothing to fill.
    EXPECT_FALSE(bare.CustomActions());
}

TEST_F(ShellFormTest, UpdateActionsAsksEachConfiguredAction)
{
    useConfig(configDocument());
    ShellModuleFrame frame("SHOWN", false);
    frame.init(nullptr, nullptr, QString());
    IVNLActionContainer* container = frame.getActionContainer();
    // init() alone has filled the container; five of the seven entries are held there, without the
    // separator and the widgetless spacer.
    ASSERT_EQ(container->count(), 5);
    ShellPlainAction::enabledNow = false;
    ShellPlainAction::visibleNow = false;
    frame.updateActions();
    // Set back before the checks, so a failing check cannot leave the flags false for other tests.
    // The results are already stored in the actions.
    ShellPlainAction::enabledNow = true;
    ShellPlainAction::visibleNow = true;
    for (int i = 0; i < container->count(); ++i) {
        IVNLAction* action = container->action(i);
        // Open, Open again and After follow the flags and are off; the spacer and
        // ShellRefusedAction do not look at them and stay enabled and visible.
        const bool plain = action->getName() == QLatin1String("ShellPlainAction");
        EXPECT_EQ(action->isEnabled(), !plain) << i;
        EXPECT_EQ(action->isVisible(), !plain) << i;
    }
}

#include "ShellFormTest.moc"
