#include "ContravaTestEnv.h"
#include "OwnXDisplay.h"
#include "SlowPictureFile.h"
#include "VNLPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Waits until the condition holds or the time is up; the last look tells.
template <class Condition> bool waitFor(Condition condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return condition();
        QThread::msleep(20);
    }
    return true;
}

// Closing the main window while a picture is still being read ends the program: the read stops with it.
// The picture comes through a pipe that holds back its second half, so the read is under way, whatever the
// machine's speed, when the window is closed, and could never end by itself.
TEST(CloseWhileReadingTest, ClosingTheWindowDuringAPictureReadEndsTheProgram)
{
    if (ContravaTestEnv::programFile().isEmpty())
        GTEST_SKIP() << "the program is not built";
    OwnXDisplay display;
    if (!display.isRunning())
        GTEST_SKIP() << "no Xvfb to show the program on (scripts/install-deps)";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    for (const char* sub : {"config", "data", "cache", "tmp"})
        QDir().mkpath(home.path() + QLatin1Char('/') + QLatin1String(sub));
    SlowPictureFile picture(home.path() + QStringLiteral("/scan.png"));
    ASSERT_TRUE(picture.isMade());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("XAUTHORITY"));
    // The program's own folder, with the viewer that reads the picture; not this test's.
    env.remove(QStringLiteral(VNL_PROGRAM_DIR_ENV));
    env.insert(QStringLiteral("DISPLAY"), display.name());
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/cache"));
    env.insert(QStringLiteral("TMPDIR"), home.path() + QStringLiteral("/tmp"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(ContravaTestEnv::programFile(), {home.path() + QStringLiteral("/scan.png")});
    ASSERT_TRUE(program.waitForStarted(30000));

    uint32_t window = 0;
    EXPECT_TRUE(
        waitFor([&] { return (window = display.windowNamed(QStringLiteral("HarlDiffer"))) != 0; }, 60000))
        << "the main window did not show";
    EXPECT_TRUE(waitFor([&] { return picture.halfRead(); }, 60000)) << "the picture was not read";
    if (window != 0) {
        display.askToClose(window);
        EXPECT_TRUE(program.waitForFinished(60000)) << "the program stayed after its window was closed";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_EQ(display.windowNamed(QStringLiteral("HarlDiffer")), 0u);
    }
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished(30000);
    }
    const QDir data(home.path() + QStringLiteral("/data/Harlo/Contrava"));
    EXPECT_FALSE(data.exists(QStringLiteral("hdf_error_log.unread")));
}

} // namespace
