// Linked into every test program: keeps the tests out of the real user's settings and folders. HOME, the
// XDG folders and the QSettings user paths all resolve inside one temporary folder for the whole run.

#include <QDir>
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
        m_home = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_home->isValid());
        const QString home = m_home->path();
        for (const char* sub : {"config", "share", "cache", "runtime"})
            QDir(home).mkpath(sub);
        QFile::setPermissions(home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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
    void TearDown() override { m_home.reset(); }

private:
    std::unique_ptr<QTemporaryDir> m_home;
};

[[maybe_unused]] ::testing::Environment* const s_sandbox =
    ::testing::AddGlobalTestEnvironment(new UserFoldersSandbox);

} // namespace
