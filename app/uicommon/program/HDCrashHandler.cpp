#include "program/HDCrashHandler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>
#include <csignal>
#include <cstring>
#include <exception>
#include <string>

#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kMaxFrames = 128;
constexpr size_t kAltStackBytes = 256 * 1024;

// Everything the handlers touch is prepared at install time: no allocation, no locks afterwards.
int g_fd = -1;
char g_path[4096] = {0};
char g_markPath[4096] = {0};
alignas(16) char g_altStack[kAltStackBytes];
std::atomic<bool> g_crashing{false};
// Set by the terminate handler: the report of the exception is written, the abort that follows adds none.
std::atomic<bool> g_reported{false};

void writeText(int fd, const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0)
            return;
        text += n;
        left -= size_t(n);
    }
}

void writeNumber(int fd, unsigned long value)
{
    char digits[24];
    int at = int(sizeof(digits));
    digits[--at] = '\0';
    do {
        digits[--at] = char('0' + value % 10);
        value /= 10;
    } while (value != 0 && at > 0);
    writeText(fd, digits + at);
}

const char* signalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGSEGV:
        return "SIGSEGV (invalid memory access)";
    case SIGBUS:
        return "SIGBUS (bus error)";
    case SIGFPE:
        return "SIGFPE (arithmetic error)";
    case SIGILL:
        return "SIGILL (illegal instruction)";
    case SIGABRT:
        return "SIGABRT (abort)";
    default:
        return "signal";
    }
}

void tellUser()
{
    writeText(STDERR_FILENO, "Unknown Software Exception, Check \"");
    writeText(STDERR_FILENO, g_path[0] ? g_path : "hdf_error_log.dmp");
    writeText(STDERR_FILENO, "\" for more information.\n");
}

// Ends the process by the signal that brought us here, with its default action.
void dieBy(int signalNumber)
{
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signalNumber, &fallback, nullptr);
    // Pending until the handler returns (the signal is blocked while it runs); a fault that is not raised
    // happens again on return and then ends the process.
    ::raise(signalNumber);
}

void onFatalSignal(int signalNumber, siginfo_t*, void*)
{
    if (!g_crashing.exchange(true)) {
        if (!g_reported.load()) {
            writeCrashDump(signalNumber, signalName(signalNumber));
            tellUser();
        }
    }
    dieBy(signalNumber);
}

void onTerminate()
{
    std::string reason = "unhandled exception";
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            reason += ": ";
            reason += error.what();
        } catch (...) {
            reason += " of an unknown type";
        }
    } else {
        reason = "std::terminate called without an exception";
    }
    writeCrashDump(SIGABRT, reason.c_str());
    g_reported.store(true);
    tellUser();
    std::abort();
}

void installAltStack()
{
    stack_t stack = {};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof(g_altStack);
    stack.ss_flags = 0;
    ::sigaltstack(&stack, nullptr);
}

} // namespace

bool installCrashHandlers(const QString& folder)
{
    QString dir = folder;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    const QByteArray path =
        QFile::encodeName(QDir(dir).absoluteFilePath(QStringLiteral("hdf_error_log.dmp")));
    const QByteArray markPath =
        QFile::encodeName(QDir(dir).absoluteFilePath(QStringLiteral("hdf_error_log.unread")));

    if (g_fd >= 0) {
        ::close(g_fd);
        g_fd = -1;
    }
    g_path[0] = '\0';
    g_markPath[0] = '\0';
    if (size_t(markPath.size()) < sizeof(g_markPath))
        std::memcpy(g_markPath, markPath.constData(), size_t(markPath.size()) + 1);
    if (size_t(path.size()) < sizeof(g_path)) {
        std::memcpy(g_path, path.constData(), size_t(path.size()) + 1);
        g_fd = ::open(g_path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        // An older file may have been readable by others: the report may hold paths and names.
        if (g_fd >= 0)
            ::fchmod(g_fd, 0600);
    }

    // The first backtrace loads the unwinder, which a signal handler must not do.
    void* warmUp[2];
    ::backtrace(warmUp, 2);
    installAltStack();

    struct sigaction action = {};
    action.sa_sigaction = &onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : kSignals)
        ::sigaction(signalNumber, &action, nullptr);
    std::set_terminate(&onTerminate);
    g_crashing.store(false);
    g_reported.store(false);
    return g_fd >= 0;
}

void writeCrashDump(int signalNumber, const char* reason)
{
    const int fd = g_fd;
    if (fd < 0)
        return;
    // Replaced on every write.
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)
        return;
    writeText(fd, "Contrava crash report\nCause: ");
    writeText(fd, reason ? reason : "unknown");
    writeText(fd, "\nSignal: ");
    writeNumber(fd, unsigned(signalNumber));
    writeText(fd, "\nProcess: ");
    writeNumber(fd, unsigned(::getpid()));
    writeText(fd, "\nTime (seconds since 1970): ");
    writeNumber(fd, static_cast<unsigned long>(::time(nullptr)));
    writeText(fd, "\nBacktrace:\n");
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    ::backtrace_symbols_fd(frames, count, fd);
    ::fsync(fd);
    if (g_markPath[0]) {
        const int mark = ::open(g_markPath, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (mark >= 0)
            ::close(mark);
    }
}

QString crashDumpPath()
{
    return g_path[0] ? QFile::decodeName(g_path) : QString();
}

QString takeUnreadCrashReport()
{
    if (!g_path[0] || !g_markPath[0])
        return QString();
    const QString mark = QFile::decodeName(g_markPath);
    if (!QFileInfo::exists(mark))
        return QString();
    QFile::remove(mark);
    // A report removed or emptied since has nothing to show.
    const QFileInfo report(crashDumpPath());
    return report.isFile() && report.size() > 0 ? report.absoluteFilePath() : QString();
}
