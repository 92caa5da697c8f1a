/*
 * Builds frames from a table of names and records the calls made on them in one shared log. A
 * frame looks up its own name when it registers factories and pushes one factory per item. Each
 * factory makes a frame with that item's name, which looks itself up in turn, so the table unrolls
 * level by level from the root "WS". Facades and extensions write to the same log, so the order of
 * calls across frames and plug-ins can be compared. The Tree is held by plain pointer and must
 * outlive the frames and factories, whose destructors still write to it.
 */
#pragma once

// Test frames built from a table of item names, with a log of what the framework calls on them.
#include "IVNLFrameExtension.h"
#include "IVNLFrameFactory.h"
#include "IVNLFrameNavigator.h"
#include "IVNLUIPlugin.h"
#include "IVNLUIPluginFacade.h"
#include "IVNLUIPluginFacadeManager.h"
#include "VNLFrame.h"
#include "VNLWorkSpaceFrame.h"

#include <QMap>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace FrameTest {

// What a test tree is made of: the item names under each frame name, and a shared call log.
struct Tree
{
    QMap<QString, QStringList> items;
    QStringList log;
    int factoriesDeleted = 0;
    // Frame names whose canClose answers false.
    QStringList refuseClose;
    // Frame names that handle a command (doExecute sets handled).
    QStringList handlers;
    // Frame names that keep their items when another becomes current.
    QStringList keepItems;
    // May stay empty: createFrameLayout then answers null instead of calling it.
    std::function<IVNLFrameLayout*(VNLFrame*)> layoutFor;
};

class TestFrame : public VNLFrame
{
public:
    // The name must be set here, because the table lookup, the log entries and the answer lists
    // all go by frameInfo().name.
    TestFrame(Tree* tree, const QString& name) : m_tree(tree)
    {
        VNLFrameInfo info;
        info.name = name;
        setFrameInfo(info);
    }
    ~TestFrame() override { m_tree->log << "destroyed:" + frameInfo().name; }

    void registerFrameFactory() override;
    IVNLFrameLayout* createFrameLayout() override
    {
        return m_tree->layoutFor ? m_tree->layoutFor(this) : nullptr;
    }
    void doExecute(const QString& command, bool& handled, int a, int b) override
    {
        VNLFrame::doExecute(command, handled, a, b);
        m_tree->log << "execute:" + frameInfo().name;
        // Overwrites whatever the base class put into handled, so the handlers list alone decides
        // the answer. The call is logged either way.
        handled = m_tree->handlers.contains(frameInfo().name);
    }
    bool canClose() override
    {
        // A listed name refuses at once, without asking the base class; other names still get the
        // base class's answer.
        return !m_tree->refuseClose.contains(frameInfo().name) && VNLFrame::canClose();
    }
    // The list is inverted here: a frame not named in keepItems answers true and lets its items be
    // freed.
    bool getFreeOnChange() override { return !m_tree->keepItems.contains(frameInfo().name); }
    void saveState() override { m_tree->log << "saveState:" + frameInfo().name; }
    void afterActivate() override { m_tree->log << "afterActivate:" + frameInfo().name; }
    void setParams(const QString& params) override
    {
        m_tree->log << "params:" + frameInfo().name + "=" + params;
    }
    using VNLFrame::factoryList;

protected:
    Tree* m_tree;
};

// Makes frames of FrameT named after the item.
template <typename FrameT> class TestFactoryOf : public IVNLFrameFactory
{
public:
    TestFactoryOf(Tree* tree, VNLFrame* owner, const QString& name)
        : m_tree(tree), m_owner(owner), m_name(name)
    {
    }
    ~TestFactoryOf() override { ++m_tree->factoriesDeleted; }
    IVNLFrame* createFrame() override
    {
        auto* frame = new FrameT(m_tree, m_name);
        m_tree->log << "created:" + m_name;
        // The creation is logged before init, so "created:" comes ahead of anything that init
        // itself causes to be logged.
        frame->init(m_owner, m_owner->getUIService(), m_owner->getFrameURL());
        return frame;
    }
    const QString& frameName() override { return m_name; }

private:
    Tree* m_tree;
    VNLFrame* m_owner;
    QString m_name;
};

using TestFactory = TestFactoryOf<TestFrame>;

// Defined after the factory template because it needs TestFactory. With items {"A": {"B", "C"}},
// frame "A" pushes a factory for "B" and then one for "C"; a name without an entry yields an empty
// list and pushes none.
inline void TestFrame::registerFrameFactory()
{
    for (const QString& item : m_tree->items.value(frameInfo().name))
        factoryList().push_back(new TestFactory(m_tree, this, item));
}

// The root of a test tree: a workspace frame named "WS".
class TestWorkSpace : public VNLWorkSpaceFrame
{
public:
    explicit TestWorkSpace(Tree* tree) : m_tree(tree)
    {
        VNLFrameInfo info;
        info.name = QStringLiteral("WS");
        setFrameInfo(info);
    }
    void registerFrameFactory() override
    {
        for (const QString& item : m_tree->items.value("WS"))
            factoryList().push_back(new TestFactory(m_tree, this, item));
    }
    IVNLFrameLayout* createFrameLayout() override
    {
        return m_tree->layoutFor ? m_tree->layoutFor(this) : nullptr;
    }
    void getStatusBarItems(QStringList& items) override
    {
        items << "User"
              << "Legend";
    }
    void doExecute(const QString& command, bool& handled, int a, int b) override
    {
        VNLWorkSpaceFrame::doExecute(command, handled, a, b);
        m_tree->log << "execute:WS";
        handled = m_tree->handlers.contains("WS");
    }
    void saveState() override { m_tree->log << "saveState:WS"; }
    using VNLFrame::factoryList;

private:
    Tree* m_tree;
};

// An extension that logs its calls under a tag and may push factories.
class LogExtension : public IVNLFrameExtension
{
public:
    LogExtension(Tree* tree, const QString& tag) : m_tree(tree), m_tag(tag) {}
    void registerFrameFactory(std::vector<IVNLFrameFactory*>&) override
    {
        m_tree->log << m_tag + ":register";
    }
    void initActions(IVNLActionContainer*) override { m_tree->log << m_tag + ":initActions"; }
    void initToolBar(IVNLToolBar*) override { m_tree->log << m_tag + ":initToolBar"; }
    void initPopupMenu(IVNLMenuBar* menu) override
    {
        // A null menu gets an entry of its own, so a test can tell the two kinds of call apart.
        m_tree->log << m_tag + (menu ? ":initPopupMenu" : ":initPopupMenu(null)");
    }
    void activate() override { m_tree->log << m_tag + ":activate"; }
    void deactivate() override { m_tree->log << m_tag + ":deactivate"; }

private:
    Tree* m_tree;
    QString m_tag;
};

// A plug-in that answers one extension for one frame URL.
class LogPlugin : public IVNLUIPlugin
{
public:
    LogPlugin(Tree* tree, const QString& tag, const QString& url) : m_extension(tree, tag), m_url(url) {}
    IVNLFrameExtension* getFrameExtension(const QString& frameURL) override
    {
        // Points into this plug-in, so the extension lives exactly as long as the plug-in and must
        // not be deleted separately.
        return frameURL == m_url ? &m_extension : nullptr;
    }

private:
    LogExtension m_extension;
    QString m_url;
};

class LogFacade : public IVNLUIPluginFacade
{
public:
    LogFacade(Tree* tree, const QString& tag, const QString& url) : m_tree(tree), m_tag(tag), m_url(url) {}
    void releaseHook() override {}
    IVNLUIPlugin* createUIPlugin(IVNLUIService*) override
    {
        m_tree->log << m_tag + ":plugin";
        // Each call makes a new plug-in and keeps no pointer to it, so the number of ":plugin"
        // entries is the number of plug-ins made.
        return new LogPlugin(m_tree, m_tag, m_url);
    }

private:
    Tree* m_tree;
    QString m_tag;
    QString m_url;
};

class FacadeManager : public IVNLUIPluginFacadeManager
{
public:
    // Hands out the member itself, not a copy: facades that a test appends are seen through the
    // pointer, which is valid only while this manager lives.
    QList<IVNLUIPluginFacade*>* getUIPluginFacades() override { return &facades; }
    QList<IVNLUIPluginFacade*> facades;
};

// A navigator widget that records what the frame tells it.
class TestNavigator : public QWidget, public IVNLFrameNavigator
{
public:
    bool setCurrent(const QString& name, const QString&) override
    {
        current = name;
        return true;
    }
    void loadState() override {}
    void saveState() override {}
    void refresh(const QStringList& itemNames) override { listed = itemNames; }
    QString current;
    QStringList listed;
};

} // namespace FrameTest
