#include "ContravaTestEnv.h"
#include "FakeXDisplay.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QProcessEnvironment sandbox(const QTemporaryDir& home, const QString& display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"})
        env.remove(QString::fromLatin1(name));
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XAUTHORITY"), home.path() + QStringLiteral("/no-xauthority"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/cache"));
    return env;
}

// Ended as a program that cannot start, not as one that crashed: told why, status 1, nothing for the next
// start to announce.
void expectRefusedStart(QProcess& program, const QTemporaryDir& home, const QString& says)
{
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(program.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("display"))) << err.toStdString();
    EXPECT_TRUE(err.contains(says)) << err.toStdString();
    const QDir data(home.path() + QStringLiteral("/data/Harlo/Contrava"));
    EXPECT_FALSE(data.exists(QStringLiteral("hdf_error_log.unread")));
    EXPECT_FALSE(QFileInfo(data.filePath(QStringLiteral("hdf_error_log.dmp"))).size() > 0);
}

// The program started where no X display can be opened: it says so and ends, as a program that cannot
// start, not as one that crashed.
TEST(NoDisplayTest, StartWithoutDisplaySaysSoAndLeavesNoCrashReport)
{
    if (ContravaTestEnv::programFile().isEmpty())
        GTEST_SKIP() << "the program is not built";
    struct Case
    {
        const char* name;
        QString display; // empty: none set
        QString says;
    };
    const Case cases[] = {
        {"no DISPLAY", QString(), QStringLiteral("no X display is set")},
        {"a display nobody serves", QStringLiteral(":9173"), QStringLiteral("\":9173\" cannot be opened")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QProcess program;
        program.setProcessEnvironment(sandbox(home, c.display));
        program.start(ContravaTestEnv::programFile(), QStringList());
        ASSERT_TRUE(program.waitForFinished(60000));
        expectRefusedStart(program, home, c.says);
    }
}

// The start-up check gets in, then the X server refuses Qt's own connection (busy, or closing after its
// last client left): the start ends as the check ends it.
TEST(NoDisplayTest, DisplayThatRefusesQtAfterTheCheckEndsTheStartWithoutCrashReport)
{
    if (ContravaTestEnv::programFile().isEmpty())
        GTEST_SKIP() << "the program is not built";
    FakeXDisplay display(1);
    ASSERT_TRUE(display.isListening());
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess program;
    program.setProcessEnvironment(sandbox(home, display.name()));
    program.start(ContravaTestEnv::programFile(), QStringList());
    ASSERT_TRUE(program.waitForFinished(60000));
    // The check and Qt both reached the display.
    EXPECT_GE(display.connections(), 2);
    expectRefusedStart(program, home, QStringLiteral("\"%1\" cannot be opened").arg(display.name()));
}

} // namespace
