#include "ResultsSandbox.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace {
// Keeps every test of this program out of the real user folders: settings and the shared
// data location resolve inside one temporary folder.
class UserFoldersSandbox : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_home = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_home->isValid());
        const QString home = m_home->path();
        for (const char* sub : {"config", "share", "cache"})
            QDir(home).mkpath(sub);
        qputenv("HOME", home.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home + "/config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home + "/share").toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (home + "/cache").toLocal8Bit());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home + "/config");
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home + "/config");
    }
    void TearDown() override { m_home.reset(); }

private:
    std::unique_ptr<QTemporaryDir> m_home;
};

[[maybe_unused]] ::testing::Environment* const s_sandbox =
    ::testing::AddGlobalTestEnvironment(new UserFoldersSandbox);
} // namespace
