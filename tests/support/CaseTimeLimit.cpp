// Linked into every test program: a time limit for each test case, kept inside the program. ctest runs a whole
// test suite in one process, so its own limit can only cover the suite; this one stops the program as soon as
// one case overruns, and names that case. It is armed only when CONTRAVA_CASE_TIMEOUT gives the limit in
// seconds (ctest sets it), so a program run by hand or under a debugger is never cut short.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Watches one deadline at a time from its own thread. The state is never freed: the thread may still be
// waiting on it while the program's static objects are destroyed at exit.
class Deadline
{
public:
    explicit Deadline(int seconds) : m_limit(seconds) { std::thread([this] { watch(); }).detach(); }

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
        if (unit.skipped_test_count() > 0 && unit.successful_test_count() == 0 && unit.failed_test_count() == 0)
            std::printf("[  SKIPPED ] every case that ran was skipped\n");
        if (m_deadline)
            m_deadline->arm("the program's shut-down");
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
