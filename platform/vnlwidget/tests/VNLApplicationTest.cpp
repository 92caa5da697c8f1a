/*
 * Checks that an exception thrown in an event handler is logged and counted while the program goes
 * on. A test object throws on one event type and counts another, first with direct delivery, then
 * through the queue.
 */
#include "VNLApplication.h"
#include "KVXLog.h"

#include <QEvent>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Has no Q_OBJECT macro, so its meta object reports the class name "QObject", which the log check
// at the end expects.
class ThrowingObject : public QObject
{
public:
    int handled = 0;
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("handler failed");
        if (e->type() == QEvent::User + 1) {
            ++handled;
            return true;
        }
        return QObject::event(e);
    }
};

} // namespace

TEST(VNLApplicationTest, ExceptionLeavingAHandlerIsLoggedNotFatal)
{
    // QApplication keeps a reference to argc, so the variable must outlive it.
    int argc = 1;
    char name[] = "VNLWidget_tests";
    char* argv[] = {name, nullptr};
    VNLApplication app(argc, argv);
    QTemporaryDir dir;
    ASSERT_TRUE(KVXLog::initLog(dir.path() + "/log.txt", "T", 0));
    const int errors = KVXLog::errorCount();

    ThrowingObject target;
    QEvent bad(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&target, &bad));
    EXPECT_EQ(KVXLog::errorCount(), errors + 1);

    // The program goes on: queued events are still delivered.
    QCoreApplication::postEvent(&target, new QEvent(QEvent::Type(QEvent::User + 1)));
    // The throwing event sits between two counted ones; a count of 2 shows that the queue survived
    // it.
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&target, new QEvent(QEvent::Type(QEvent::User + 1)));
    QCoreApplication::processEvents();
    EXPECT_EQ(target.handled, 2);
    KVXLog::closeLog();

    QFile log(dir.path() + "/log.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("[ERROR] Unhandled exception in an event handler of QObject"));
}
