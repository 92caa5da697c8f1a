// Linked into every test program: keeps the tests out of the real user's settings and folders. HOME, the
// XDG folders and the QSettings user paths all resolve inside one temporary folder for the whole run.
// A test program that a test starts again as a child (a death test, a crash on purpose, a probe) shares
// its parent's folder: a child that dies cannot clean one of its own away.

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

class UserFoldersSandbox : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const QString inherited = qEnvironmentVariable(kSandboxVariable);
        if (!inherited.isEmpty() && QFileInfo(inherited).isDir()) {
            useFolders(inherited);
            return;
        }
        m_home = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_home->isValid());
        const QString home = m_home->path();
        qputenv(kSandboxVariable, home.toLocal8Bit());
        for (const char* sub : {"config", "share", "cache", "runtime"})
            QDir(home).mkpath(sub);
        QFile::setPermissions(home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        useFolders(home);
    }
    void TearDown() override
    {
        if (m_home)
            qunsetenv(kSandboxVariable);
        m_home.reset();
    }

private:
    static constexpr const char* kSandboxVariable = "CONTRAVA_TEST_SANDBOX";

    static void useFolders(const QString& home)
    {
        qputenv("HOME", home.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home + "/config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home + "/share").toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (home + "/cache").toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", (home + "/runtime").toLocal8Bit());
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home + "/config");
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home + "/config");
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, home + "/system-config");
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, home + "/system-config");
    }

    std::unique_ptr<QTemporaryDir> m_home;
};

[[maybe_unused]] ::testing::Environment* const s_sandbox =
    ::testing::AddGlobalTestEnvironment(new UserFoldersSandbox);

} // namespace
