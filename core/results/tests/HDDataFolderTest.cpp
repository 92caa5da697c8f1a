/*
 * Checks how the data folder is chosen and made ready: setPath() stores the choice, path() reads
 * it or falls back to the default, and prepare() creates the folder and points the log's static
 * file name into it. The fixture restores that static name after each test.
 */
#include "results/HDDataFolder.h"
#include "ResultsSandbox.h"
#include "results/HDCompareLog.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

using HDDataFolderTest = ResultsTest;

TEST_F(HDDataFolderTest, DefaultIsTheSharedDataLocation)
{
    const QString shared = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The sandbox keeps tests out of the real user folders.
    ASSERT_TRUE(shared.startsWith(qEnvironmentVariable("HOME") + "/")) << shared.toStdString();
    ASSERT_TRUE(QStandardPaths::isTestModeEnabled());
    // An empty path means no choice, so path() falls back to the default.
    HDDataFolder::setPath(QString());
    EXPECT_EQ(HDDataFolder::defaultPath(), shared + "/Harlo/Contrava/data");
    EXPECT_EQ(HDDataFolder::path(), HDDataFolder::defaultPath());

    const QString file = HDDataFolder::prepare();
    EXPECT_EQ(file, QDir(HDDataFolder::defaultPath()).absolutePath() + "/data.xml");
    EXPECT_EQ(HDCompareLog::s_dataFileName, file);
    EXPECT_TRUE(QFileInfo(HDDataFolder::defaultPath()).isDir());
}

TEST_F(HDDataFolderTest, TheSettingChoosesTheFolderAndItIsCreated)
{
    const QString chosen = folder() + "/deep/er/data";
    HDDataFolder::setPath(chosen);
    {
        // A separate settings object shows that the choice was really stored.
        QSettings s(HDDataFolder::settingsOrganization(), HDDataFolder::settingsApplication());
        EXPECT_EQ(s.value(HDDataFolder::settingsKey()).toString(), chosen);
    }
    EXPECT_EQ(HDDataFolder::path(), chosen);
    EXPECT_EQ(HDDataFolder::prepare(), chosen + "/data.xml");
    EXPECT_TRUE(QFileInfo(chosen).isDir());
    EXPECT_EQ(HDCompareLog::s_dataFileName, chosen + "/data.xml");

    // A folder that cannot be made leaves the log file name alone.
    writeFile(folder() + "/plain", "x");
    // "plain" is a file, so no folder can be made below it.
    HDDataFolder::setPath(folder() + "/plain/data");
    EXPECT_TRUE(HDDataFolder::prepare().isEmpty());
    EXPECT_EQ(HDCompareLog::s_dataFileName, chosen + "/data.xml");
    // The setting outlives the test, so it is reset for the tests that follow.
    HDDataFolder::setPath(QString());
}
