// Linked into every test program: a time limit for each test case, kept inside the program. ctest runs a
// whole test suite in one process, so its own limit can only cover the suite; this one stops the program as
// soon as one case overruns, and names that case. It is armed only when CONTRAVA_CASE_TIMEOUT gives the limit
// in seconds (ctest sets it), so a program run by hand or under a debugger is never cut short.
// At the program's end it also waits for the work the cases left on the global thread pool.

#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include <map>
#include <sstream>
#include <vector>

#include <dirent.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// Present when the program runs under a sanitizer, which prints a stack with file names and lines.
extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));

namespace {

using Clock = std::chrono::steady_clock;

// A case that overran is mostly a wait that never ends; which wait shows only in the threads' stacks. Each
// thread is asked in turn, by a signal, to print its own stack, and answers with its id (a thread that
// answers late is not taken for the next one).
std::atomic<long> s_answeredBy{0};

// Without a sanitizer the answering thread only takes its frames; the watcher names them afterwards, outside
// the signal handler.
constexpr int kMaxFrames = 64;
void* s_frames[kMaxFrames];
std::atomic<int> s_frameCount{0};

void printOwnStack(int)
{
    if (__sanitizer_print_stack_trace)
        __sanitizer_print_stack_trace();
    else
        s_frameCount.store(::backtrace(s_frames, kMaxFrames));
    s_answeredBy.store(::syscall(SYS_gettid));
}

// Runs addr2line on one object's offsets and gives its answer, a line a frame ("name at file:line").
std::vector<std::string> namesByAddr2line(const char* object, const std::vector<std::uintptr_t>& offsets)
{
    std::vector<std::string> args = {"addr2line", "-f", "-C", "-p", "-e", object};
    for (std::uintptr_t offset : offsets) {
        char text[32];
        std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(offset));
        args.emplace_back(text);
    }
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t child = 0;
    const bool started = ::posix_spawnp(&child, "addr2line", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; started && (got = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(got));
    ::close(out[0]);
    if (started)
        ::waitpid(child, nullptr, 0);
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// The program's own functions are hidden from the dynamic symbol table that backtrace_symbols reads; the
// symbol table of each file names them.
void printFrames(void* const* frames, int count)
{
    std::vector<std::string> lines(static_cast<size_t>(count));
    std::map<std::string, std::vector<int>> byObject;
    for (int i = 0; i < count; ++i) {
        Dl_info info = {};
        char text[64];
        std::snprintf(text, sizeof text, "#%-2d %p ", i, frames[i]);
        lines[i] = text;
        if (::dladdr(frames[i], &info) && info.dli_fname)
            byObject[info.dli_fname].push_back(i);
    }
    for (const auto& [object, indexes] : byObject) {
        Dl_info info = {};
        ::dladdr(frames[indexes.front()], &info);
        std::vector<std::uintptr_t> offsets;
        // A return address points after its call: the call's own line is one byte back.
        for (int i : indexes)
            offsets.push_back(reinterpret_cast<std::uintptr_t>(frames[i]) -
                              reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1);
        const std::vector<std::string> names = namesByAddr2line(object.c_str(), offsets);
        for (size_t k = 0; k < indexes.size(); ++k)
            lines[indexes[k]] += (k < names.size() ? names[k] : std::string("??")) + " (" + object + ")";
    }
    for (const std::string& line : lines)
        std::fprintf(stderr, "%s\n", line.c_str());
}

std::string threadName(const std::string& tid)
{
    std::ifstream comm("/proc/self/task/" + tid + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// Threads of some libraries block every signal; they would never answer.
bool blocksSignal(const std::string& tid, int signalNumber)
{
    std::ifstream status("/proc/self/task/" + tid + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigBlk:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signalNumber - 1)) & 1U;
    return false;
}

void printEveryThreadsStack()
{
    const int signalNumber = SIGRTMIN + 3;
    struct sigaction action = {};
    action.sa_handler = &printOwnStack;
    sigemptyset(&action.sa_mask);
    ::sigaction(signalNumber, &action, nullptr);
    void* warmUp[2];
    ::backtrace(warmUp, 2); // loads the unwinder here, not inside a signal handler
    const pid_t self = static_cast<pid_t>(::syscall(SYS_gettid));
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return;
    const Clock::time_point end = Clock::now() + std::chrono::seconds(90);
    while (dirent* entry = ::readdir(tasks)) {
        const pid_t tid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (tid <= 0 || tid == self || Clock::now() > end)
            continue;
        std::fprintf(stderr, "\n--- stack of thread %d (%s) ---\n", tid, threadName(entry->d_name).c_str());
        std::fflush(stderr);
        if (blocksSignal(entry->d_name, signalNumber)) {
            std::fprintf(stderr, "(blocks signals; not shown)\n");
            continue;
        }
        if (::syscall(SYS_tgkill, ::getpid(), tid, signalNumber) != 0)
            continue;
        // A thread stuck inside the kernel may not answer. The first answer under a sanitizer starts its
        // symbolizer, which on a loaded machine takes many seconds.
        const Clock::time_point due = Clock::now() + std::chrono::seconds(20);
        while (s_answeredBy.load() != tid && Clock::now() < due)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (s_answeredBy.load() != tid)
            std::fprintf(stderr, "(no answer)\n");
        else if (!__sanitizer_print_stack_trace)
            printFrames(s_frames, s_frameCount.load());
    }
    ::closedir(tasks);
}

// Watches one deadline at a time from its own thread. The state is never freed: the thread may still be
// waiting on it while the program's static objects are destroyed at exit.
class Deadline
{
public:
    explicit Deadline(int seconds) : m_limit(seconds)
    {
        std::thread([this] { watch(); }).detach();
    }

    void arm(std::string what)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_what = std::move(what);
        m_due = Clock::now() + m_limit;
        m_changed.notify_one();
    }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            if (m_changed.wait_until(lock, m_due) == std::cv_status::timeout && Clock::now() >= m_due)
                overran();
        }
    }

    [[noreturn]] void overran()
    {
        std::fprintf(stderr, "\n[  TIMEOUT ] %s did not finish within its %lld s limit\n", m_what.c_str(),
                     static_cast<long long>(m_limit.count()));
        std::fflush(stderr);
        printEveryThreadsStack();
        std::_Exit(124);
    }

    const std::chrono::seconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_what = "start-up";
    Clock::time_point m_due = Clock::now() + m_limit;
};

class CaseTimeLimit : public ::testing::EmptyTestEventListener
{
public:
    explicit CaseTimeLimit(Deadline* deadline) : m_deadline(deadline) {}

    void OnTestStart(const ::testing::TestInfo& info) override
    {
        if (m_deadline)
            m_deadline->arm(std::string(info.test_suite_name()) + "." + info.name());
    }
    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        if (m_deadline)
            m_deadline->arm(std::string("what follows ") + info.test_suite_name() + "." + info.name());
    }
    // A suite whose cases were all skipped is reported as skipped as a whole; one that also ran a case
    // reports that case's result.
    void OnTestProgramEnd(const ::testing::UnitTest& unit) override
    {
        if (unit.skipped_test_count() > 0 && unit.successful_test_count() == 0 &&
            unit.failed_test_count() == 0)
            std::printf("[  SKIPPED ] every case that ran was skipped\n");
        if (m_deadline)
            m_deadline->arm("the program's shut-down");
        // An application object waits for that work as it is destroyed (and takes the pool with it); a test
        // program's mostly never is, and exit would destroy static objects (the drawing importer's, say)
        // under a worker still using them, as it frees a drawing.
        if (QThreadPool* pool = QThreadPool::globalInstance())
            pool->waitForDone();
    }

private:
    Deadline* m_deadline;
};

Deadline* deadlineFromEnvironment()
{
    const char* text = std::getenv("CONTRAVA_CASE_TIMEOUT");
    const int seconds = text ? std::atoi(text) : 0;
    return seconds > 0 ? new Deadline(seconds) : nullptr;
}

[[maybe_unused]] const bool s_registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CaseTimeLimit(deadlineFromEnvironment()));
    return true;
}();

} // namespace
