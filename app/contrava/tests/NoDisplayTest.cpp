#include "ContravaTestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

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
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        if (!c.display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), c.display);
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/cache"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(ContravaTestEnv::programFile(), QStringList());
        ASSERT_TRUE(program.waitForFinished(60000));
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err.toStdString();
        EXPECT_NE(program.exitCode(), 0);
        EXPECT_TRUE(err.contains(QStringLiteral("display"))) << err.toStdString();
        EXPECT_TRUE(err.contains(c.says)) << err.toStdString();
        // Nothing for the next start to announce.
        const QDir data(home.path() + QStringLiteral("/data/Harlo/Contrava"));
        EXPECT_FALSE(data.exists(QStringLiteral("hdf_error_log.unread")));
        EXPECT_FALSE(QFileInfo(data.filePath(QStringLiteral("hdf_error_log.dmp"))).size() > 0);
    }
}

} // namespace
