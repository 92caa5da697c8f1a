/*
 * Tests the crash handlers by letting a copy of this test program crash. runChild starts the
 * program again with a filter that selects CrashChild.Dies, and passes the way to die and the
 * report folder in environment variables. The parent then checks how the child ended, what it
 * wrote to stderr and what the report file holds. The remaining tests cover the unread mark across
 * two later starts and an installation into a folder that cannot be made, the latter in this very
 * process.
 */
#include "UICommonTestApp.h"
#include "program/HDCrashHandler.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Set by runChild and read by CrashChild.Dies; an empty kind is how that test knows it runs in an
// ordinary test run.
const char* const kKindVariable = "HD_CRASH_CHILD_KIND";
const char* const kFolderVariable = "HD_CRASH_CHILD_FOLDER";

// Address 16 lies in the lowest page, which is not mapped, so the write raises SIGSEGV. The
// volatile access keeps the write from being dropped, and the attributes keep a sanitizer's own
// check from reporting it before the signal comes.
__attribute__((noinline, no_sanitize("address", "undefined"))) void writeToLowAddress()
{
    *reinterpret_cast<volatile int*>(std::uintptr_t(16)) = 1;
}

// Uses up the stack: with at least 512 bytes a call, a stack of 8 MiB is gone after at most 16384
// calls. The handler can then run only because it was given an alternate stack. Depth counts up
// from 0, so the return in the middle is not reached before the stack ends.
__attribute__((noinline, no_sanitize("address", "undefined"))) int recurseForever(int depth)
{
    volatile char pad[512];
    pad[0] = char(depth);
    if (pad[0] == 1 && depth < 0)
        return 0;
    // The addition after the call leaves work to do in each frame, so the recursion cannot be
    // turned into a loop that needs no stack.
    return recurseForever(depth + 1) + pad[0];
}

[[noreturn]] void throwNobodyCatches()
{
    // The text must turn up in the report behind "unhandled exception: ", where the terminate
    // handler puts it.
    throw std::runtime_error("drawing index out of range");
}

// Runs only as the child of CrashHandlerTest: installs the handlers as the program's main does, then dies
// the way the parent asked.
TEST(CrashChild, Dies)
{
    const QByteArray kind = qgetenv(kKindVariable);
    if (kind.isEmpty())
        GTEST_SKIP() << "runs only as the child process of CrashHandlerTest";
    ASSERT_TRUE(installCrashHandlers(QString::fromLocal8Bit(qgetenv(kFolderVariable))));
    if (kind == "segv")
        writeToLowAddress();
    else if (kind == "overflow")
        std::exit(recurseForever(0));
    else if (kind == "abort")
        std::abort();
    else if (kind == "throw")
        throwNobodyCatches();
    else if (kind == "fpe")
        std::raise(SIGFPE);
    else if (kind == "take") {
        // The next start: what it tells the user, asked twice.
        const QString first = takeUnreadCrashReport();
        // The first call removed the mark, so this one must come back empty even within the same
        // process.
        const QString second = takeUnreadCrashReport();
        std::printf("first=%s\nsecond=%s\n", qPrintable(first), qPrintable(second));
        std::fflush(stdout);
        std::exit(0);
    }
    // Reached for an unknown kind, or when the chosen way to die did not end the process. This is
    // a normal exit, so the parent's check for a crash fails.
    std::exit(3);
}

// Runs CrashChild.Dies of this program with the kind and folder; whether it finished in time.
bool runChild(QProcess& child, const char* kind, const QString& folder)
{
    ensureUICommonApp(); // the program's own path comes from the application object
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kKindVariable), QString::fromLatin1(kind));
    env.insert(QString::fromLatin1(kFolderVariable), folder);
    // The sanitizers would take these signals themselves.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               QStringLiteral("handle_segv=0:handle_sigbus=0:handle_sigfpe=0:"
                              "handle_sigill=0:handle_abort=0:detect_leaks=0"));
    env.insert(QStringLiteral("UBSAN_OPTIONS"),
               QStringLiteral("handle_segv=0:handle_sigfpe=0:handle_sigill=0"));
    child.setProcessEnvironment(env);
    // Uncaught means uncaught: the test framework must not catch the exception first.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=CrashChild.Dies"),
                                                          QStringLiteral("--gtest_catch_exceptions=0")});
    // Also bounds a handler that hangs: after 30 seconds the answer is false, and the QProcess
    // destructor kills a child still running.
    return child.waitForFinished(30000);
}

// One way to die, the signal the child must end by, and a piece of text the report must contain.
struct CrashCase
{
    const char* kind;
    int signal;
    const char* cause;
};

class CrashHandlerTest : public ::testing::TestWithParam<CrashCase>
{
};

TEST_P(CrashHandlerTest, LeavesAnOwnerOnlyReportAndDiesByTheSameSignal)
{
    const CrashCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString report = folder.path() + QStringLiteral("/hdf_error_log.dmp");
    // An older, world-readable report is replaced and closed to others.
    {
        // The file exists before the child opens it, so the mode given to open does not apply and
        // only the handler's fchmod can take the read right from others. The block closes the
        // file, and so flushes it, before the child starts.
        QFile old(report);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an earlier report that is much longer than anything else in this test ...");
        old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    }

    QProcess child;
    ASSERT_TRUE(runChild(child, c.kind, folder.path()));
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());

    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << qPrintable(err);
    // After a crash QProcess gives the signal number as the exit code, which shows that the
    // handler passed on the original signal.
    EXPECT_EQ(child.exitCode(), c.signal) << qPrintable(err);
    EXPECT_TRUE(err.contains(
        QStringLiteral("Unknown Software Exception, Check \"%1\" for more information.").arg(report)))
        << qPrintable(err);

    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(report).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("Contrava crash report\n"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QString::fromLatin1(c.cause))) << qPrintable(text);
    // The newline is part of the pattern, so a number that merely begins with the expected digits
    // does not match.
    EXPECT_TRUE(text.contains(QStringLiteral("Signal: %1\n").arg(c.signal))) << qPrintable(text);
    // Text left from the longer old file would mean that it was overwritten without being
    // truncated first.
    EXPECT_FALSE(text.contains(QStringLiteral("earlier report")));
    // backtrace_symbols_fd writes one line a frame with the address in square brackets, so
    // counting "[0x" behind the heading counts the frames.
    const int frames = text.mid(text.indexOf(QStringLiteral("Backtrace:\n"))).count(QStringLiteral("[0x"));
    EXPECT_GE(frames, 3) << qPrintable(text);
}

// A stack overflow arrives as SIGSEGV as well. An uncaught exception ends in SIGABRT, but its
// report keeps the exception's text, because the terminate handler writes it first and the abort
// that follows writes none. The kind also names the test.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CrashHandlerTest,
    ::testing::Values(CrashCase{"segv", SIGSEGV, "SIGSEGV"}, CrashCase{"overflow", SIGSEGV, "SIGSEGV"},
                      CrashCase{"abort", SIGABRT, "SIGABRT"},
                      CrashCase{"throw", SIGABRT, "unhandled exception: drawing index out of range"},
                      CrashCase{"fpe", SIGFPE, "SIGFPE"}),
    [](const ::testing::TestParamInfo<CrashCase>& info) { return std::string(info.param.kind); });

// The start after a crash is told of its report once; a report the user was told of is not told again.
TEST(CrashHandlerTest, NextStartTakesTheReportOnce)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString report = folder.path() + QStringLiteral("/hdf_error_log.dmp");
    {
        QProcess crash;
        runChild(crash, "segv", folder.path());
        ASSERT_EQ(crash.exitStatus(), QProcess::CrashExit);
    }
    // Two starts one after the other: the first must be told the report's path, the second
    // nothing, since the mark was removed by the first.
    for (const QString& told : {report, QString()}) {
        QProcess next;
        runChild(next, "take", folder.path());
        ASSERT_EQ(next.exitStatus(), QProcess::NormalExit) << next.readAllStandardError().toStdString();
        const QString out = QString::fromLocal8Bit(next.readAllStandardOutput());
        // Searched for within the output, because the test framework prints its own lines around
        // it.
        EXPECT_TRUE(out.contains(QStringLiteral("first=%1\nsecond=\n").arg(told))) << qPrintable(out);
        // The report itself stays until the next crash.
        EXPECT_GT(QFileInfo(report).size(), 0);
    }
}

// Installs in this process, so the signal actions, the alternate stack and the terminate handler
// are all saved first and put back at the end.
TEST(CrashHandlerTest, UnwritableFolderStillInstalls)
{
    // This process keeps its own handlers (the sanitizers') once the case is done.
    const int fatal[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
    struct sigaction saved[5];
    for (int i = 0; i < 5; ++i)
        sigaction(fatal[i], nullptr, &saved[i]);
    stack_t savedStack = {};
    sigaltstack(nullptr, &savedStack);
    const std::terminate_handler savedTerminate = std::get_terminate();

    // No folder can be created under /proc, so opening the report fails and the answer is false.
    EXPECT_FALSE(installCrashHandlers(QStringLiteral("/proc/no-such-folder")));
    EXPECT_TRUE(crashDumpPath().isEmpty() || !QFile::exists(crashDumpPath()));
    QTemporaryDir folder;
    // A second installation in the same process must recover from the failed one and switch to the
    // new folder.
    EXPECT_TRUE(installCrashHandlers(folder.path()));
    EXPECT_EQ(crashDumpPath(), folder.path() + QStringLiteral("/hdf_error_log.dmp"));

    for (int i = 0; i < 5; ++i)
        sigaction(fatal[i], &saved[i], nullptr);
    // If no alternate stack was set before, the saved flags say so and this call turns it off
    // again.
    sigaltstack(&savedStack, nullptr);
    std::set_terminate(savedTerminate);
}

} // namespace
