/*
 * Checks the compare options as a plain value: the defaults, setters that keep what they are
 * given, copies that share nothing, a clone and an assign without effect, and the registration
 * that lets the type travel in queued signals. Two helpers carry several of the tests: one fills
 * an object with values other than the defaults, the other compares two objects getter by getter.
 * The threaded test also needs an application object, which a global test environment sets up
 * before the first test and removes after the last.
 */
#include "compare/GDWGCompareOptions.h"
#include "OptionsSignalProbe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

namespace {

// Each value differs from the one the Defaults test expects, so a field that a copy leaves out
// shows up as a mismatch in expectSame. A new option needs a line here and in expectSame, or its
// loss goes unnoticed.
GDWGCompareOptions nonDefaultOptions()
{
    GDWGCompareOptions o;
    o.setText1("a");
    o.setText2("b");
    o.setText3("c");
    o.setText4("d");
    o.setDistTolerance(0.0025);
    o.setCompareColor(true);
    o.setCompareLineType(true);
    o.setCompareLayer(true);
    o.setPageNo1(3);
    o.setPageNo2(-2);
    o.setSelectRect(Box2d(10, 20, 5, 7)); // normalised by Box2d to (5, 7, 10, 20)
    o.setOffset(Point2d(123456.78, -0.1));
    o.setScale(2.5);
    o.setRotate(0.75);
    o.setGridSize(16);
    o.setGridThreshold(4);
    o.setPixelThreshold(9);
    o.setRenderSize(4096);
    return o;
}

// Doubles are compared exactly: a copy does no arithmetic, so even 0.0025 or -0.1 must come back
// unchanged.
void expectSame(const IDWGCompareOptions& a, const IDWGCompareOptions& b)
{
    EXPECT_EQ(a.getText1(), b.getText1());
    EXPECT_EQ(a.getText2(), b.getText2());
    EXPECT_EQ(a.getText3(), b.getText3());
    EXPECT_EQ(a.getText4(), b.getText4());
    EXPECT_EQ(a.getDistTolerance(), b.getDistTolerance());
    EXPECT_EQ(a.getCompareColor(), b.getCompareColor());
    EXPECT_EQ(a.getCompareLineType(), b.getCompareLineType());
    EXPECT_EQ(a.getCompareLayer(), b.getCompareLayer());
    EXPECT_EQ(a.getPageNo1(), b.getPageNo1());
    EXPECT_EQ(a.getPageNo2(), b.getPageNo2());
    EXPECT_EQ(a.getSelectRect(), b.getSelectRect());
    EXPECT_EQ(a.getOffset(), b.getOffset());
    EXPECT_EQ(a.getScale(), b.getScale());
    EXPECT_EQ(a.getRotate(), b.getRotate());
    EXPECT_EQ(a.getGridSize(), b.getGridSize());
    EXPECT_EQ(a.getGridThreshold(), b.getGridThreshold());
    EXPECT_EQ(a.getPixelThreshold(), b.getPixelThreshold());
    EXPECT_EQ(a.getRenderSize(), b.getRenderSize());
}

} // namespace

TEST(GDWGCompareOptions, Defaults)
{
    GDWGCompareOptions o;
    EXPECT_TRUE(o.getText1().isEmpty());
    EXPECT_TRUE(o.getText2().isEmpty());
    EXPECT_TRUE(o.getText3().isEmpty());
    EXPECT_TRUE(o.getText4().isEmpty());
    EXPECT_EQ(o.getDistTolerance(), 1.0);
    EXPECT_FALSE(o.getCompareColor());
    EXPECT_FALSE(o.getCompareLineType());
    EXPECT_FALSE(o.getCompareLayer());
    EXPECT_EQ(o.getPageNo1(), 1);
    EXPECT_EQ(o.getPageNo2(), 1);
    // The all-zero rectangle, not the null box.
    const Box2d r = o.getSelectRect();
    EXPECT_EQ(r.minx, 0.0);
    EXPECT_EQ(r.miny, 0.0);
    EXPECT_EQ(r.maxx, 0.0);
    EXPECT_EQ(r.maxy, 0.0);
    EXPECT_EQ(o.getOffset(), Point2d(0, 0));
    EXPECT_EQ(o.getScale(), 1.0);
    EXPECT_EQ(o.getRotate(), 0.0);
    EXPECT_EQ(o.getGridSize(), 8);
    EXPECT_EQ(o.getGridThreshold(), 0);
    EXPECT_EQ(o.getPixelThreshold(), 0);
    EXPECT_EQ(o.getRenderSize(), 2000);
}

TEST(GDWGCompareOptions, SettersStoreUnvalidatedValues)
{
    GDWGCompareOptions o;
    o.setDistTolerance(0.0);
    o.setScale(-3.0);
    o.setPageNo1(-1);
    // The corners are written straight into the members because the Box2d constructor would sort
    // them; minx 5 above maxx -5 must survive the setter.
    Box2d reversed;
    reversed.minx = 5;
    reversed.maxx = -5;
    o.setSelectRect(reversed);
    EXPECT_EQ(o.getDistTolerance(), 0.0);
    EXPECT_EQ(o.getScale(), -3.0);
    EXPECT_EQ(o.getPageNo1(), -1);
    EXPECT_EQ(o.getSelectRect(), reversed);
}

TEST(GDWGCompareOptions, CopiesCarryEveryFieldAndStayIndependent)
{
    const GDWGCompareOptions src = nonDefaultOptions();
    GDWGCompareOptions copied(src);
    expectSame(copied, src);

    GDWGCompareOptions assigned;
    assigned = src;
    expectSame(assigned, src);

    // No shared state: changing a copy leaves the source alone.
    copied.setText1("changed");
    copied.setOffset(Point2d(1, 1));
    EXPECT_EQ(src.getText1(), "a");
    EXPECT_EQ(src.getOffset(), Point2d(123456.78, -0.1));
}

TEST(GDWGCompareOptions, CloneIsNullAndAssignDoesNothing)
{
    const GDWGCompareOptions src = nonDefaultOptions();
    EXPECT_EQ(src.clone(), nullptr);

    // The target starts with defaults and no field of the source has its default, so a single
    // field taken over by assign would fail the check.
    GDWGCompareOptions target;
    target.assign(&src);
    expectSame(target, GDWGCompareOptions());
}

TEST(GDWGCompareOptions, RegisteredUnderItsName)
{
    // The lookup by name comes first because qMetaTypeId can itself register the type, which would
    // hide a missing registration.
    const int id = QMetaType::type("GDWGCompareOptions");
    ASSERT_NE(id, QMetaType::UnknownType);
    EXPECT_EQ(id, qMetaTypeId<GDWGCompareOptions>());
    EXPECT_EQ(GDWGCompareOptions::registerMetaType(), id);
}

namespace {

// One application for the whole test program, torn down after the last test: destroying
// an application takes Qt's global thread pool with it, which later tests use.
class CoreApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Qt allows one application object per process. If one exists already, m_app stays empty
        // and TearDown leaves that one alone.
        if (!QCoreApplication::instance())
            m_app = std::make_unique<QCoreApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    // QCoreApplication refers to argc and argv for its whole life, so both are members, declared
    // before m_app and therefore destroyed after it.
    int m_argc = 1;
    char m_arg0[5] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    std::unique_ptr<QCoreApplication> m_app;
};

// Runs during static initialisation, so the environment is registered before the tests start.
// GoogleTest owns the object and deletes it.
const ::testing::Environment* const kCoreApplication =
    ::testing::AddGlobalTestEnvironment(new CoreApplicationEnvironment);

} // namespace

TEST(GDWGCompareOptions, TravelsByValueThroughQueuedSignalBetweenThreads)
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);

    OptionsSignalProbe sender;
    OptionsSignalProbe receiver;
    // The string form needs the type known by name, as the workspaces connect it.
    ASSERT_TRUE(QObject::connect(&sender, SIGNAL(done(GDWGCompareOptions)), &receiver,
                                 SLOT(onDone(GDWGCompareOptions)), Qt::QueuedConnection));

    const GDWGCompareOptions sent = nonDefaultOptions();
    std::unique_ptr<QThread> worker(QThread::create([&sender, sent]() {
        GDWGCompareOptions local = sent;
        sender.fire(local);
        // The queued copy must not depend on the emitter's value staying alive.
        local.setText1("gone");
        local.setScale(99.0);
    }));
    worker->start();
    // The worker is joined before any event is processed, so by the time the slot runs, local has
    // been changed and destroyed. Matching values can then only come from the copy held by the
    // queued event.
    ASSERT_TRUE(worker->wait(30000));

    QElapsedTimer timer;
    timer.start();
    // The receiver lives in this thread, so its slot runs only while events are processed here;
    // the time limit turns a lost signal into a failure instead of a hang.
    while (receiver.receivedCount == 0 && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    ASSERT_EQ(receiver.receivedCount, 1);
    EXPECT_EQ(receiver.receivedOn, QThread::currentThreadId());
    expectSame(receiver.received, sent);
}
