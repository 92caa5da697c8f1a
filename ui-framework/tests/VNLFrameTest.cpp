// Frames: URLs, items made on demand and freed, activation handing the extension its objects once, the
// command walk, closing, URL lookup, and an item whose own command switches it away.
#include "FrameTestSupport.h"
#include "TestToolBar.h"

#include "VNLAction.h"
#include "VNLActionContainer.h"
#include "VNLMasterSlaveFrameLayout.h"
#include "VNLMenuBar.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include <memory>

using namespace FrameTest;

namespace {

// Deferred deletions wait for an event loop, which these tests do not run, so they are delivered
// here by naming their event type. The null receiver means for any object. Until this call a freed
// item is still alive.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A workspace over a tree, initialised without plug-ins.
std::unique_ptr<TestWorkSpace> makeWorkSpace(Tree& tree, FacadeManager* manager = nullptr)
{
    // The workspace keeps working with the caller's tree, so the tree has to be declared first and
    // outlive it.
    auto ws = std::make_unique<TestWorkSpace>(&tree);
    // Set before initialize(), during which the facades already register and receive their first
    // calls.
    ws->setUIPluginFacadeManager(manager);
    ws->initialize(nullptr);
    return ws;
}

// Gives null for an unknown name as well, since a dynamic_cast of null is null. Callers that are
// not sure of the item have to check.
VNLFrame* child(VNLFrame* frame, const QString& name)
{
    return dynamic_cast<VNLFrame*>(frame->getChildFrame(name));
}

// Stands in for a master-slave layout in the item change table. Its two overrides do nothing, so
// the outcome depends on the kind of layout and not on any widget placed in it.
class StubMasterSlave : public VNLMasterSlaveFrameLayout
{
public:
    using VNLMasterSlaveFrameLayout::VNLMasterSlaveFrameLayout;
    void setWidgets(const QList<QWidget*>&) override {}
    void addWidget(QWidget*) override {}
};

} // namespace

TEST(VNLFrame, UrlsFollowTheTree)
{
    Tree tree;
    // The map goes from a frame's name to the names of its items. The first one listed is the item
    // shown after initialising.
    tree.items["WS"] = QStringList{"A"};
    tree.items["A"] = QStringList{"A1"};
    auto ws = makeWorkSpace(tree);
    EXPECT_EQ(ws->getFrameURL(), "WS");
    VNLFrame* a = child(ws.get(), "A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getFrameURL(), "WS|A");
    VNLFrame* a1 = child(a, "A1");
    ASSERT_NE(a1, nullptr);
    EXPECT_EQ(a1->getFrameURL(), "WS|A|A1");
    EXPECT_EQ(a1->getOwner(), a);
    EXPECT_EQ(a->getUIService(), static_cast<IVNLUIService*>(ws.get()));
    // The key is built from the frame's own name, not its URL: the frame at "WS|A" has a key
    // ending in "A" alone.
    EXPECT_EQ(a->getExtensionKey(), "pqw4://Extension|A");
    // Every frame of the tree is active, the initial items shown.
    EXPECT_TRUE(a1->isActive());
    EXPECT_EQ(ws->getCurrentItemName(), "A");
}

// An empty tree gives the workspace no items. Asking for one must then fail quietly, with false or
// null, and leave no trace.
TEST(VNLFrame, WithoutFactoriesNoItemIsChanged)
{
    Tree tree;
    auto ws = makeWorkSpace(tree);
    EXPECT_TRUE(ws->getDefaultItemName().isNull());
    EXPECT_EQ(ws->getCurrentFrame(), nullptr);
    EXPECT_FALSE(ws->changeItem("Nothing"));
    EXPECT_EQ(ws->getChildFrame("Nothing"), nullptr);
    // Hiding an unknown name must not enter it in the list of visible items.
    ws->setItemVisible("Nothing", false);
    EXPECT_TRUE(ws->visibleItemNames().isEmpty());
}

TEST(VNLFrame, ExtensionGetsActionsToolBarAndMenuOnFirstActivationOnly)
{
    Tree tree;
    tree.items["WS"] = QStringList{"A"};
    FacadeManager manager;
    // The facade is bound to the URL "WS|A" and writes its calls to the log under the prefix "P:".
    LogFacade facade(&tree, "P", "WS|A");
    manager.facades = {&facade};
    auto ws = makeWorkSpace(tree, &manager);
    // The pattern is anchored after the prefix, so "P:deactivate" does not match and other calls
    // logged in between do not disturb the expected order.
    const QStringList first = tree.log.filter(QRegExp("^P:(init|activate|register)"));
    EXPECT_EQ(first, (QStringList{"P:register", "P:initActions", "P:initPopupMenu", "P:activate"}));
    VNLFrame* a = child(ws.get(), "A");
    ASSERT_NE(a, nullptr);
    auto* menu = dynamic_cast<VNLMenuBar*>(a->getPopupMenu());
    ASSERT_NE(menu, nullptr);
    // A missing dynamic property reads as false, so this passes only if the menu was really
    // marked.
    EXPECT_TRUE(menu->menu()->property("ContextMenu").toBool());

    // With the log emptied, the second activation stands alone. Had the actions or the menu been
    // handed over again, the unrestricted filter below would show it.
    tree.log.clear();
    ws->deactivate();
    ws->activate();
    EXPECT_EQ(tree.log.filter(QRegExp("^P:")), (QStringList{"P:deactivate", "P:activate"}));
}

// One row of the item change table. The first flags and the target set up the case, and the
// remaining fields are what must hold when it is over.
struct ChangeCase
{
    const char* label;
    bool keepA;
    bool masterSlave;
    const char* target;
    // What the first changeItem() returns; the way back to A is not judged by it.
    bool result;
    // The item shown at the very end, after any switch back to A. It is empty with a master-slave
    // layout.
    const char* current;
    int createdA; // times A was made over the whole case
    // Tells whether A was destroyed at any time, even if it was made again afterwards.
    bool aDestroyed;
};

void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.label;
}

// Drops what a GoogleTest name may not contain, so "free on change" becomes "freeonchange". Labels
// must still differ after that.
std::string changeName(const ::testing::TestParamInfo<ChangeCase>& info)
{
    std::string name;
    for (const char* p = info.param.label; *p; ++p) {
        // The cast matters because isalnum() is undefined for negative values, which a plain char
        // can hold.
        if (std::isalnum(static_cast<unsigned char>(*p)))
            name += *p;
    }
    return name;
}

class FrameChangeItem : public ::testing::TestWithParam<ChangeCase>
{
};

// Switches to the target and, if that was B, back to A. The round trip tells a kept item from a
// freed one, because only a freed one has to be made twice.
TEST_P(FrameChangeItem, Table)
{
    const ChangeCase c = GetParam();
    Tree tree;
    tree.items["WS"] = QStringList{"A", "B"};
    if (c.keepA)
        tree.keepItems << "A";
    // Has to be set before the workspace is made, because initialising it already builds the
    // layout.
    if (c.masterSlave)
        tree.layoutFor = [](VNLFrame* frame) { return new StubMasterSlave(frame, nullptr); };
    auto ws = makeWorkSpace(tree);
    const QString before = ws->getCurrentItemName();
    EXPECT_EQ(ws->changeItem(c.target), c.result) << c.label;
    // Carries out the deletion of the item just left, before A is asked for again.
    flushDeletes();
    if (c.result && QString(c.target) == "B")
        ws->changeItem("A");
    flushDeletes();
    EXPECT_EQ(ws->getCurrentItemName(), QString(c.current)) << c.label << " before " << before.toStdString();
    EXPECT_EQ(tree.log.count("created:A"), c.createdA) << c.label;
    EXPECT_EQ(tree.log.contains("destroyed:A"), c.aDestroyed) << c.label;
}

// In "free on change" A is made at the start, destroyed after the switch to B and made again, so
// the count is 2. Kept, it is made once. In the master-slave row the change succeeds although A is
// never made.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameChangeItem,
    ::testing::Values(ChangeCase{"current item", false, false, "A", true, "A", 1, false},
                      ChangeCase{"master-slave", false, true, "B", true, "", 0, false},
                      ChangeCase{"free on change", false, false, "B", true, "A", 2, true},
                      ChangeCase{"kept on change", true, false, "B", true, "A", 1, false},
                      ChangeCase{"unknown name", false, false, "Zed", false, "A", 1, false}),
    changeName);

TEST(VNLFrame, ChangeItemShowsDeactivatesAndTellsTheNavigator)
{
    Tree tree;
    tree.items["WS"] = QStringList{"A", "B"};
    // Keeping A also keeps the pointer taken below valid after the switch to B.
    tree.keepItems << "A";
    auto* navigator = new TestNavigator();
    // Passes in a navigator made by the test, so that the test can read what the workspace told
    // it.
    struct NavWorkSpace : TestWorkSpace
    {
        NavWorkSpace(Tree* t, TestNavigator* n) : TestWorkSpace(t), nav(n) {}
        IVNLFrameNavigator* createFrameNavigator() override { return nav; }
        TestNavigator* nav;
    };
    NavWorkSpace ws(&tree, navigator);
    // With the workspace as parent, the navigator is deleted along with it.
    navigator->setParent(&ws);
    ws.initialize(nullptr);
    EXPECT_EQ(navigator->current, "A");
    VNLFrame* a = child(&ws, "A");
    // Plays the user's pick in the navigator. The workspace changes the item and then reports the
    // new current name back.
    EXPECT_TRUE(ws.navigatorChanged("B", ""));
    EXPECT_EQ(navigator->current, "B");
    EXPECT_FALSE(a->isActive());
    EXPECT_TRUE(a->isHidden());
    EXPECT_TRUE(child(&ws, "B")->isActive());
    // This affects only what the navigator lists, and it is read there after the refresh. The
    // hidden item can still be selected, as the last lines show.
    ws.setItemVisible("A", false);
    ws.refreshNavigator();
    EXPECT_EQ(navigator->listed, QStringList{"B"});
    // Picked again, the kept item comes back as it was.
    EXPECT_TRUE(ws.selectItem("A"));
    EXPECT_EQ(ws.getCurrentFrame(), a);
}

TEST(VNLFrame, HandledCommandStopsTheWalk)
{
    Tree tree;
    tree.items["WS"] = QStringList{"A", "B"};
    tree.items["A"] = QStringList{"A1"};
    tree.keepItems << "A";
    auto ws = makeWorkSpace(tree);
    ws->changeItem("B"); // A stays, inactive
    ws->changeItem("A"); // B stays (workspace frees? B is freed: not kept)
    flushDeletes();
    child(ws.get(), "A")->activate();
    tree.items.clear();

    // Pairs the names of the frames that handle the command with the frames it must reach.
    struct Row
    {
        QStringList handlers;
        QStringList walk;
    };
    // The command goes from the workspace down the shown items. A handler still logs its own call
    // and then ends the walk: with A as handler, A1 is not reached.
    const Row rows[] = {
        {{}, {"execute:WS", "execute:A", "execute:A1"}},
        {{"A"}, {"execute:WS", "execute:A"}},
        {{"WS"}, {"execute:WS"}},
    };
    for (const Row& row : rows) {
        tree.handlers = row.handlers;
        tree.log.clear();
        bool handled = false;
        ws->execute("Cmd", handled, 0, 0);
        EXPECT_EQ(tree.log.filter("execute:"), row.walk);
        // The flag stays false only when no frame took the command.
        EXPECT_EQ(handled, !row.handlers.isEmpty());
    }
    // An inactive frame runs its own doExecute and passes nothing down.
    tree.handlers.clear();
    ws->deactivate();
    tree.log.clear();
    bool handled = false;
    ws->execute("TXF_CustomMainForm", handled, -1, -1);
    EXPECT_EQ(tree.log.filter("execute:"), QStringList{"execute:WS"});
}

// The whole tree is asked before anything is saved, so a refusal by the child A also keeps the
// workspace from saving.
TEST(VNLFrame, RefusedCloseSavesNothing)
{
    Tree tree;
    tree.items["WS"] = QStringList{"A"};
    tree.refuseClose << "A";
    auto ws = makeWorkSpace(tree);
    tree.log.clear();
    EXPECT_FALSE(ws->canClose());
    EXPECT_TRUE(tree.log.filter("saveState").isEmpty());
    tree.refuseClose.clear();
    EXPECT_TRUE(ws->canClose());
    // Children save before their owner.
    EXPECT_EQ(tree.log.filter("saveState"), (QStringList{"saveState:A", "saveState:WS"}));
}

// Names ahead of the frame's own are skipped, so "Root|WS|A" is found from WS, while "Other|A"
// never names WS and gives null. Case counts, and an empty URL finds nothing.
TEST(VNLFrame, FindFrameByUrlTable)
{
    Tree tree;
    tree.items["WS"] = QStringList{"A"};
    tree.items["A"] = QStringList{"A1"};
    auto ws = makeWorkSpace(tree);
    VNLFrame* a = child(ws.get(), "A");
    VNLFrame* a1 = child(a, "A1");
    const struct
    {
        const char* url;
        VNLFrame* found;
    } rows[] = {
        {"WS", ws.get()},      {"WS|A", a},          {"WS|A|A1", a1}, {"Root|WS|A", a},  {"WS|B", nullptr},
        {"WS|A|Zed", nullptr}, {"Other|A", nullptr}, {"", nullptr},   {"ws|A", nullptr},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ws->findFrameByURL(row.url), row.found) << row.url;
    // The search may start lower down with a full URL: from A, the leading "WS" is skipped.
    EXPECT_EQ(a->findFrameByURL("WS|A|A1"), a1);
}

TEST(VNLFrame, FactoriesAreDestroyedWithTheFrame)
{
    Tree tree;
    tree.items["WS"] = QStringList{"A", "B"};
    tree.items["A"] = QStringList{"A1"};
    {
        // The inner block ends the workspace's life while the tree, which does the counting, is
        // still there.
        auto ws = makeWorkSpace(tree);
    }
    // Two factories for the items of WS and one for A1. B counts although it was never shown,
    // because the factories exist per listed item.
    EXPECT_EQ(tree.factoriesDeleted, 3);
}

namespace {
// An item whose own command makes its owner switch to another item, then goes on using itself.
class SelfSwitchingFrame : public TestFrame
{
public:
    using TestFrame::TestFrame;
    void doExecute(const QString& command, bool& handled, int a, int b) override
    {
        if (command != "SwitchAway")
            return TestFrame::doExecute(command, handled, a, b);
        // The owner drops this item in the middle of the item's own call. The lines that follow
        // read its members, so deletion has to be put off until the call has returned.
        dynamic_cast<VNLFrame*>(getOwner())->changeItem("B");
        handled = true;
        m_tree->log << "after switch:" + getFrameName() + ":" + QString::number(isActive());
    }
};

class SelfSwitchWorkSpace : public TestWorkSpace
{
public:
    using TestWorkSpace::TestWorkSpace;
    // Runs from initialize(), not from the constructor, so the tree pointer can be set in between.
    void registerFrameFactory() override
    {
        factoryList().push_back(new TestFactoryOf<SelfSwitchingFrame>(m_treeRef, this, "A"));
        factoryList().push_back(new TestFactory(m_treeRef, this, "B"));
    }
    // Null until the test assigns it, which must happen before initialize().
    Tree* m_treeRef = nullptr;
};
} // namespace

TEST(VNLFrame, ItemWhoseOwnCommandSwitchesTheItemLivesThroughIt)
{
    Tree tree;
    SelfSwitchWorkSpace ws(&tree);
    ws.m_treeRef = &tree;
    ws.initialize(nullptr);
    // A weak pointer shows both that A outlives its command and that it is deleted later.
    QPointer<QWidget> a = ws.getCurrentFrame();
    ASSERT_FALSE(a.isNull());
    bool handled = false;
    ws.execute("SwitchAway", handled, 0, 0);
    EXPECT_TRUE(handled);
    // The trailing 0 is isActive(): A was already deactivated when its handler went on.
    EXPECT_TRUE(tree.log.contains("after switch:A:0"));
    EXPECT_EQ(ws.getCurrentItemName(), "B");
    // The owner no longer knows the item, although the object still exists for now.
    EXPECT_EQ(ws.getChildFrame("A"), nullptr);
    ASSERT_FALSE(a.isNull());
    EXPECT_TRUE(a->isHidden());
    flushDeletes();
    EXPECT_TRUE(a.isNull());
}

TEST(VNLFrame, RefreshAndLanguageChangeReachActionsAndToolBar)
{
    Tree tree;
    struct BarWorkSpace : TestWorkSpace
    {
        using TestWorkSpace::TestWorkSpace;
        // Remembers the bar it hands over, so the pointer is null until initialize() has asked for
        // it.
        IVNLToolBar* createToolBar() override { return bar = new TestToolBar(); }
        TestToolBar* bar = nullptr;
    };
    BarWorkSpace ws(&tree);
    ws.initialize(nullptr);
    VNLAction* action = ws.addAction("Zoom", "Zoom", "", "Zoom in");
    ASSERT_NE(action->qAction(), nullptr);
    EXPECT_TRUE(ws.actions().contains(action->qAction()));
    EXPECT_EQ(action->qAction()->toolTip(), "Zoom in");
    ws.refreshActions();
    EXPECT_EQ(ws.bar->updates, 1);
    action->setCaption("Vergrößern");
    action->setHint("Näher");
    // Written past the VNLAction, so the right text can come back only if the language change
    // applies the stored caption again.
    action->qAction()->setText("stale");
    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers at once, so the results can be checked on the next line.
    QCoreApplication::sendEvent(&ws, &change);
    EXPECT_EQ(ws.bar->applies, 1);
    EXPECT_EQ(action->qAction()->text(), "Vergrößern");
    EXPECT_EQ(action->qAction()->toolTip(), "Näher");
}
