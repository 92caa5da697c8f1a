// Actions: a modal window blocks them, usage collection through the collector's recording server, the log
// lines, names, global shortcuts and the layout items.
#include "IKVXRhyServer.h"
#include "KVXCollector.h"
#include "KVXGlobalShortCut.h"
#include "KVXRhyClient.h"
#include "KVXSeparatorAction.h"
#include "LogCapture.h"
#include "hxSpacerAction.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The usage-experience server of these tests: keeps every record, and when it arrived.
struct Recorded
{
    QString category;
    QJsonObject record;
    // The value of g_actionsRun when the record arrived; 0 means it was sent before the action
    // ran.
    int actionsRunBefore;
};
// Global because the client creates the server through a factory and the tests never hold the
// object. SetUp resets both variables.
std::vector<Recorded> g_records;
int g_actionsRun = 0;

class RecordingServer : public IKVXRhyServer
{
public:
    void start(const QString&, const QString&) override {}
    void logAction(const QString& category, const QString& record) override
    {
        g_records.push_back({category, QJsonDocument::fromJson(record.toUtf8()).object(), g_actionsRun});
    }
    void logActCount(const QString&, long) override {}
    // Reports that there is no answer text.
    void lastAnswer(QString* text, bool* hasText) override
    {
        text->clear();
        *hasText = false;
    }
    void activate() override {}
};

// Counts its runs and returns a result the test chooses. Q_OBJECT in a .cpp file is the reason
// ActionTest.moc is included at the end.
class CountingAction : public hxBaseAction
{
    Q_OBJECT
public:
    bool result = true;
    bool doAction() override
    {
        ++g_actionsRun;
        return result;
    }
    using hxBaseAction::setShortcut;
    // Has to be called before setShortcut for that call to make a hotkey.
    void enableGlobalShortcut() { m_bGlobalShortcut = true; }
};

class ActionTest : public ::testing::Test
{
protected:
    // The factory is set before collecting starts, so that the recording server is the one
    // created. TearDown ends collecting first, then removes the factory and the collector, which
    // gives the next test a new one.
    void SetUp() override
    {
        g_records.clear();
        g_actionsRun = 0;
        KVXRhyClient::setServerFactory([] { return new RecordingServer; });
        KVXCollector::getInstance()->startCollecting("Contrava", "1.0", "PC", KVXCollector::RhyCollectorType);
    }
    void TearDown() override
    {
        KVXCollector::getInstance()->endCollecting();
        KVXRhyClient::setServerFactory({});
        KVXCollector::delInstance();
    }
    LogCapture log;
};

// The action is set up just as in the test below that does produce a record, so an empty list here
// is due to the modal window and not to a missing setting.
TEST_F(ActionTest, ModalWindowBlocksEverything)
{
    CountingAction action;
    action.setIsSupportCollection(true);
    action.setGroupName("Tool");
    action.setFnCode(4242);
    QDialog dialog;
    // open makes the dialog modal and returns at once; exec would hold the test in its own event
    // loop.
    dialog.open();
    ASSERT_NE(QApplication::activeModalWidget(), nullptr);
    action.execute();
    action.run();
    dialog.reject();
    EXPECT_EQ(g_actionsRun, 0);
    EXPECT_TRUE(g_records.empty());
    EXPECT_TRUE(log.lines().isEmpty()) << log.text();
}

TEST_F(ActionTest, CollectedBeforeTheActionRuns)
{
    CountingAction action;
    action.setIsSupportCollection(true);
    action.setGroupName("Tool");
    action.setCaption("Zoom in");
    action.setFnCode(4242);
    // One call must send the record and then run the action: the record saw a counter of 0, and
    // the counter is 1 afterwards.
    action.execute();
    ASSERT_EQ(g_records.size(), 1u);
    EXPECT_EQ(g_records[0].category, "Tool");
    EXPECT_EQ(g_records[0].record.value("fngroup").toString(), "Tool");
    EXPECT_EQ(g_records[0].record.value("fnname").toString(), "Zoom in");
    EXPECT_EQ(g_records[0].record.value("fncode").toInt(), 4242);
    // No query was supplied, so the field is left out rather than sent empty.
    EXPECT_FALSE(g_records[0].record.contains("query"));
    EXPECT_EQ(g_records[0].actionsRunBefore, 0);
    EXPECT_EQ(g_actionsRun, 1);
    EXPECT_EQ(log.text(), "[Action]: Zoom in done.");
}

// Collection is never switched on here, which shows that it is off by default. The action still
// runs, and its false result changes the log line.
TEST_F(ActionTest, CollectionOffSendsNothing)
{
    CountingAction action;
    action.setGroupName("Tool");
    action.setFnCode(4242);
    action.result = false;
    action.setCaption("Measure");
    action.run();
    EXPECT_TRUE(g_records.empty());
    EXPECT_EQ(g_actionsRun, 1);
    EXPECT_EQ(log.text(), "[Action]: Measure run failed");
}

TEST_F(ActionTest, EmptyCaptionLogsEmptyText)
{
    CountingAction action;
    EXPECT_EQ(action.getCaption(), "");
    action.run();
    // The two spaces stand on either side of the empty caption.
    EXPECT_EQ(log.text(), "[Action]:  done.");
}

// The name comes from the class, so two objects share it, and no caption is needed.
TEST_F(ActionTest, OneClassOneName)
{
    CountingAction a;
    CountingAction b;
    KVXSeparatorAction separator;
    EXPECT_EQ(a.getName(), "CountingAction");
    EXPECT_EQ(a.getName(), b.getName());
    EXPECT_EQ(separator.getName(), "KVXSeparatorAction");
    EXPECT_EQ(separator.actionType(), hxBaseAction::SeparatorAction);
    EXPECT_EQ(a.actionType(), hxBaseAction::OrdinaryAction);
    EXPECT_TRUE(separator.doAction());
}

// Even with the switch on, an empty key text gives a null pointer, not a hotkey without a key.
TEST_F(ActionTest, EmptyShortcutMakesNoGlobalShortcut)
{
    CountingAction action;
    action.enableGlobalShortcut();
    action.setShortcut("");
    EXPECT_EQ(action.getShortCut(), "");
    EXPECT_EQ(action.getGlobalShortCut(), nullptr);
}

TEST_F(ActionTest, SecondGlobalShortcutReplacesTheFirst)
{
    CountingAction action;
    action.setCaption("Capture");
    action.enableGlobalShortcut();
    action.setShortcut("Ctrl+Shift+F5");
    // A QPointer turns null when its object is destroyed. No event loop runs before the check
    // below, so the old hotkey must be deleted within setShortcut itself, not later.
    QPointer<KVXGlobalShortCut> first = action.getGlobalShortCut();
    ASSERT_FALSE(first.isNull());
    action.setShortcut("Ctrl+Shift+F6");
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(action.getGlobalShortCut(), nullptr);
    EXPECT_TRUE(log.contains("set global shortcut[Ctrl+Shift+F6] for action: Capture")) << log.text();
    // The hotkey runs the action like its button.
    emit action.getGlobalShortCut()->activated();
    // Emitting the signal by hand stands for the key press, so the test doesn't depend on the
    // system delivering it.
    EXPECT_EQ(g_actionsRun, 1);
    // An empty text also removes a hotkey that already exists.
    action.setShortcut("");
    EXPECT_EQ(action.getGlobalShortCut(), nullptr);
    // Without the switch no hotkey is made.
    CountingAction plain;
    plain.setShortcut("Ctrl+Shift+F7");
    EXPECT_EQ(plain.getGlobalShortCut(), nullptr);
}

TEST_F(ActionTest, SpacerStretchesOverTheFreeSpace)
{
    hxSpacerAction spacer;
    ASSERT_NE(spacer.getWidget(), nullptr);
    EXPECT_EQ(spacer.actionType(), hxBaseAction::SpacerAction);
    QWidget group;
    group.resize(400, 40);
    auto* layout = new QHBoxLayout(&group);
    // Margins and spacing are zero, so the spacer gets exactly what the button leaves: 400 - 60 =
    // 340.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* button = new QPushButton("A");
    button->setFixedWidth(60);
    layout->addWidget(button);
    layout->addWidget(spacer.getWidget());
    group.show();
    // Lets the pending layout work finish before the width is read.
    QApplication::processEvents();
    EXPECT_EQ(spacer.getWidget()->width(), 340);
    spacer.setCaption("gap");
    EXPECT_EQ(spacer.getWidget()->objectName(), "gap");
    spacer.setEnable(false);
    EXPECT_FALSE(spacer.getWidget()->isEnabled());
    EXPECT_FALSE(spacer.isEnabled());
}

// The copy constructors take over nothing: the copied spacer has an empty caption and a widget of
// its own, and the copied separator has an empty group name.
TEST_F(ActionTest, CopiesForTheMetaTypeSystemStartFresh)
{
    hxSpacerAction original;
    original.setCaption("x");
    hxSpacerAction copy(original);
    EXPECT_EQ(copy.getCaption(), "");
    EXPECT_NE(copy.getWidget(), original.getWidget());
    KVXSeparatorAction separator;
    separator.setGroupName("g");
    KVXSeparatorAction separatorCopy(separator);
    EXPECT_EQ(separatorCopy.getGroupName(), "");
}

} // namespace

#include "ActionTest.moc"
