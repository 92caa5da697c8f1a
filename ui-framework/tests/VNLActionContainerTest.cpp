// The action container: veto before execution, lookups by name, and each action deleted exactly once
// whichever way it leaves (ASan reports a second delete).
#include "VNLActionContainer.h"
#include "VNLAction.h"

#include <QAction>
#include <QCoreApplication>
#include <QPair>
#include <QPointer>
#include <QSignalMapper>
#include <QVector>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// An action whose execute result the test chooses.
class ScriptedAction : public VNLAction
{
public:
    ScriptedAction(const QString& name, bool result, int* runs)
        : VNLAction(name, name, ""), m_result(result), m_runs(runs)
    {
    }
    bool execute() override
    {
        ++*m_runs;
        return m_result;
    }

private:
    bool m_result;
    int* m_runs;
};

// An action that is not a QObject.
class PlainAction : public IVNLAction
{
public:
    explicit PlainAction(bool* deleted) : m_deleted(deleted) {}
    ~PlainAction() override { *m_deleted = true; }
    QString getName() const override { return "plain"; }
    QString getCaption() const override { return "Plain"; }
    QString getHint() const override { return "Plain hint"; }
    QIcon getIcon(IconType) const override { return QIcon(); }
    QString getShortCut() const override { return "Ctrl+P"; }
    bool isVisible() const override { return true; }
    bool isEnabled() const override { return false; }
    bool execute() override { return true; }
    bool isChecked() const override { return false; }

private:
    bool* m_deleted;
};

// An action that runs a function; nothing of the action is used after it, which may delete the action.
class FunctionAction : public VNLAction
{
public:
    FunctionAction(const QString& name, std::function<void()> run) : VNLAction(name, name, ""), m_run(run) {}
    bool execute() override
    {
        const std::function<void()> run = m_run;
        run();
        return true;
    }

private:
    std::function<void()> m_run;
};

} // namespace

TEST(VNLActionContainer, VetoAndExecuteResultDecideAfterExecute)
{
    struct Case
    {
        bool canDo;
        bool result;
        int runs;
        int after;
    };
    const Case cases[] = {{true, true, 1, 1}, {false, true, 0, 0}, {true, false, 1, 0}, {false, false, 0, 0}};
    for (const Case& c : cases) {
        VNLActionContainer container;
        int runs = 0;
        int after = 0;
        container.addAction(new ScriptedAction("cmd", c.result, &runs));
        QObject::connect(&container, &VNLActionContainer::beforeExecute,
                         [&](IVNLAction*, bool& canDo) { canDo = c.canDo; });
        QObject::connect(&container, &VNLActionContainer::afterExecute, [&](IVNLAction*) { ++after; });
        container.qAction(0)->trigger();
        EXPECT_EQ(runs, c.runs) << c.canDo << c.result;
        EXPECT_EQ(after, c.after) << c.canDo << c.result;
    }
}

TEST(VNLActionContainer, CopiesTextsAndFindsTheFirstOfDuplicateNames)
{
    VNLActionContainer container;
    int first = 0;
    int second = 0;
    auto* a = new ScriptedAction("dup", true, &first);
    a->setHint("first");
    container.addAction(a);
    container.addAction(new ScriptedAction("dup", true, &second));
    EXPECT_FALSE(container.addAction(nullptr));
    ASSERT_EQ(container.count(), 2);
    EXPECT_EQ(container.findAction("dup"), a);
    EXPECT_EQ(container.indexOf("dup"), 0);
    EXPECT_EQ(container.indexOf("none"), -1);
    EXPECT_EQ(container.findAction("none"), nullptr);
    EXPECT_EQ(container.qAction(0)->objectName(), "dup");
    EXPECT_EQ(container.qAction(0)->toolTip(), "first");
    EXPECT_EQ(a->qAction(), container.qAction(0));
    container.qAction(1)->trigger();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_THROW(container.action(container.count()), std::out_of_range);
    EXPECT_THROW(container.action(-1), std::out_of_range);
    try {
        container.action(2);
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
    }
}

TEST(VNLActionContainer, RefreshCopiesStatesAndPlainActionsWork)
{
    VNLActionContainer container;
    bool deleted = false;
    container.addAction(new PlainAction(&deleted));
    QAction* q = container.qAction(0);
    EXPECT_FALSE(q->isEnabled());
    EXPECT_EQ(q->shortcut(), QKeySequence("Ctrl+P"));
    EXPECT_EQ(q->text(), "Plain");
    q->setEnabled(true);
    container.refresh();
    EXPECT_FALSE(q->isEnabled());
    QPointer<QAction> guard(q);
    EXPECT_TRUE(container.removeAction("plain"));
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(guard.isNull());
    EXPECT_FALSE(container.removeAction("plain"));
}

TEST(VNLActionContainer, EachDeletionRoadDeletesOnce)
{
    // 1: removeAction takes the QAction with the action.
    {
        VNLActionContainer container;
        auto* a = new VNLAction("a", "A", "");
        container.addAction(a);
        QPointer<QAction> q(container.qAction(0));
        QPointer<VNLAction> guard(a);
        EXPECT_TRUE(container.removeAction("a"));
        EXPECT_TRUE(guard.isNull());
        EXPECT_TRUE(q.isNull());
        EXPECT_EQ(container.count(), 0);
    }
    // 2: the QAction deleted from outside takes its action and entry.
    {
        VNLActionContainer container;
        auto* a = new VNLAction("a", "A", "");
        container.addAction(a);
        container.addAction(new VNLAction("b", "B", ""));
        QPointer<VNLAction> guard(a);
        delete container.qAction(0);
        EXPECT_TRUE(guard.isNull());
        ASSERT_EQ(container.count(), 1);
        EXPECT_EQ(container.action(0)->getName(), "b");
    }
    // 3: the container's destructor.
    {
        auto* container = new VNLActionContainer;
        auto* a = new VNLAction("a", "A", "");
        container->addAction(a);
        container->addAction(new VNLAction("b", "B", ""));
        QPointer<VNLAction> guard(a);
        delete container;
        EXPECT_TRUE(guard.isNull());
    }
    // 4: the action deleted directly leaves no entry behind.
    {
        VNLActionContainer container;
        auto* a = new VNLAction("a", "A", "");
        container.addAction(a);
        delete a;
        EXPECT_EQ(container.count(), 0);
    }
}

namespace {
// An action whose name its owner changes after it was added.
class RenamableAction : public VNLAction
{
public:
    explicit RenamableAction(const QString& name) : VNLAction(name, name, "") {}
    void rename(const QString& name) { m_sName = name; }
};
} // namespace

// Lookups by name stay those of a front-to-back search through adds, removals and renames: the first of
// duplicate names, exact case, positions after a removal.
TEST(VNLActionContainer, LookupsByNameFollowAddsRemovalsAndRenames)
{
    VNLActionContainer container;
    auto* a = new RenamableAction("a");
    auto* b1 = new RenamableAction("b");
    auto* b2 = new RenamableAction("b");
    auto* c = new RenamableAction("c");
    for (IVNLAction* action : {static_cast<IVNLAction*>(a), static_cast<IVNLAction*>(b1),
                               static_cast<IVNLAction*>(b2), static_cast<IVNLAction*>(c)})
        container.addAction(action);

    struct Step
    {
        const char* what;
        std::function<void()> change;
        QVector<QPair<QString, int>> lookups;
    };
    const Step steps[] = {
        {"added", [] {}, {{"a", 0}, {"b", 1}, {"c", 3}, {"B", -1}, {"", -1}}},
        {"first b removed", [&] { container.removeAction("b"); }, {{"b", 1}, {"c", 2}}},
        {"a renamed to z", [&] { a->rename("z"); }, {{"a", -1}, {"z", 0}, {"b", 1}}},
        {"c renamed to b", [&] { c->rename("b"); }, {{"b", 1}, {"c", -1}}},
        {"b removed again", [&] { container.removeAction("b"); }, {{"b", 1}, {"z", 0}}},
        {"d added", [&] { container.addAction(new RenamableAction("d")); }, {{"d", 2}, {"b", 1}}},
        {"z removed", [&] { container.removeAction("z"); }, {{"z", -1}, {"b", 0}, {"d", 1}}},
    };
    for (const Step& step : steps) {
        step.change();
        for (const auto& lookup : step.lookups) {
            EXPECT_EQ(container.indexOf(lookup.first), lookup.second)
                << step.what << ": " << lookup.first.toStdString();
            EXPECT_EQ(container.findAction(lookup.first),
                      lookup.second < 0 ? nullptr : container.action(lookup.second))
                << step.what << ": " << lookup.first.toStdString();
        }
    }
}

// A command that runs an event loop may see its window, and the container, go meanwhile: the signal
// mapper that called the command is still mapping then, and goes only after it has returned (a freed
// mapper is what the sanitizer build reports, and what crashed the program in a release build).
TEST(VNLActionContainer, ContainerGoingWhileItsActionRunsKeepsTheMapperUntilItReturns)
{
    auto* container = new VNLActionContainer;
    QPointer<QSignalMapper> mapper = container->findChild<QSignalMapper*>();
    ASSERT_TRUE(mapper);
    int runs = 0;
    container->addAction(new FunctionAction("close", [&]() {
        ++runs;
        delete container;
        container = nullptr;
    }));
    container->qAction(0)->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(container, nullptr);
    EXPECT_TRUE(mapper);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(mapper);
}
