/*
 * Checks the life cycle of the singleton template: deletion without an instance, re-creation,
 * racing first use, and sharing across a library boundary. The first three use a service that
 * counts its constructions and destructions. Those counters last for the whole process, so the
 * tests compare them with values read beforehand. Each of these tests ends by deleting the
 * instance, so the next one starts without it.
 */
#include "FrameworkTestEnv.h"
#include "IKVXSingleton.h"
#include "KVXAppInfo.h"
#include "hxUserSettingManager.h"

#include <QLibrary>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// A service owned by the test program itself; slow to construct, so that racing threads overlap.
class CountedService : public IKVXSingleton<CountedService>
{
    // The constructor and destructor are private, so only the template can make or delete the
    // service.
    friend class IKVXSingleton<CountedService>;

public:
    static std::atomic<int> constructed;
    static std::atomic<int> destroyed;
    // Number of this construction, counted from 1; it tells a re-created instance from its
    // predecessor even if both had the same address.
    int generation;

private:
    CountedService() : generation(++constructed) { QThread::msleep(20); }
    ~CountedService() { ++destroyed; }
};

std::atomic<int> CountedService::constructed{0};
std::atomic<int> CountedService::destroyed{0};

} // namespace

template class IKVXSingleton<CountedService>;

TEST(SingletonTest, DeleteBeforeUseAndTwiceIsHarmless)
{
    CountedService::delInstance();
    const int destroyed = CountedService::destroyed;
    CountedService::delInstance();
    EXPECT_EQ(CountedService::destroyed, destroyed);

    CountedService* s = CountedService::getInstance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(CountedService::getInstance(), s);
    CountedService::delInstance();
    CountedService::delInstance();
    EXPECT_EQ(CountedService::destroyed, destroyed + 1);
}

TEST(SingletonTest, RecreationRunsTheConstructorAgain)
{
    const int generation = CountedService::getInstance()->generation;
    CountedService::delInstance();
    EXPECT_EQ(CountedService::getInstance()->generation, generation + 1);
    CountedService::delInstance();
}

TEST(SingletonTest, RacingThreadsConstructOnce)
{
    CountedService::delInstance();
    const int before = CountedService::constructed;
    // Holds the threads back until all sixteen exist, so that their first calls fall close
    // together.
    std::atomic<bool> go{false};
    std::vector<CountedService*> seen(16, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < 16; ++i)
        threads.emplace_back([&, i] {
            while (!go)
                std::this_thread::yield();
            // Each thread writes only its own element, and the vector is read after the joins, so
            // no lock is needed.
            seen[size_t(i)] = CountedService::getInstance();
        });
    go = true;
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(CountedService::constructed, before + 1);
    for (CountedService* s : seen)
        EXPECT_EQ(s, seen.front());
    CountedService::delInstance();
}

TEST(SingletonTest, PluginLibrarySeesTheSameInstances)
{
    QLibrary probe(QStringLiteral(KVX_PROBE_PATH));
    ASSERT_TRUE(probe.load()) << probe.errorString().toStdString();
    using Probe = void* (*)();
    auto appInfo = reinterpret_cast<Probe>(probe.resolve("kvxProbeAppInfo"));
    auto userSettings = reinterpret_cast<Probe>(probe.resolve("kvxProbeUserSettings"));
    // resolve() gives null for a missing symbol, so both are checked before being called.
    ASSERT_TRUE(appInfo && userSettings);

    EXPECT_EQ(appInfo(), KVXAppInfo::getInstance());
    // Created first by the plug-in, then found by the program.
    hxUserSettingManager::delInstance();
    // The reverse direction to the check above: here the library's call comes first after the
    // deletion.
    void* fromPlugin = userSettings();
    EXPECT_EQ(fromPlugin, hxUserSettingManager::getInstance());
    hxUserSettingManager::delInstance();
    EXPECT_NE(userSettings(), nullptr);
    probe.unload();
}
