/*
 * Checks the table of paths and names that the application computes for itself, the values callers
 * can add to it, and the files it creates in the user's data folder. Most tests read the table
 * through one helper that asks the KVXAppInfo singleton, so they share an instance until a test
 * deletes it to force a new computation. They also share the home and program folders of the test
 * environment, so a test that removes a file others read has to put it back. The last two tests
 * use neither and only check names and text constants.
 */
#include "FrameworkTestEnv.h"
#include "KVXAppInfo.h"
#include "KVXConsts.h"
#include "VNLFrameworkConsts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace FrameworkTestEnv;

namespace {

// Takes a plain int, so that tests can also ask for keys that have no name, such as 30.
QString fact(int key)
{
    return KVXAppInfo::getInstance()->appInfoData(KVXAppInfoType(key));
}

} // namespace

TEST(AppInfoTest, FactTable)
{
    // programDir has no slash at its end, but the folders in the table do, so callers can append a
    // file name directly.
    const QString program = programDir() + "/";
    EXPECT_EQ(fact(AppPath), program);
    EXPECT_EQ(fact(ExePath), fact(AppPath));
    EXPECT_EQ(fact(AppDataPath), QStandardPaths::writableLocation(QStandardPaths::DataLocation) + "/");
    EXPECT_TRUE(fact(AppDataPath).startsWith(home()));
    const QString user = home() + "/Documents/Harlo/CONTRAVA/";
    EXPECT_EQ(fact(UserProductPath), user);
    EXPECT_EQ(fact(UserDataPath), fact(UserProductPath));
    // The table doesn't just name this folder: it must exist by the time the path is read. The
    // same holds for the Client folder below.
    EXPECT_TRUE(QFileInfo(user).isDir());
    EXPECT_EQ(fact(CommonProductPath), home() + "/data/Harlo/CONTRAVA/");
    EXPECT_EQ(fact(ClientPath), fact(CommonProductPath) + "Client/");
    EXPECT_TRUE(QFileInfo(fact(ClientPath)).isDir());
    EXPECT_EQ(fact(ImagesPath), program + "Images/");
    EXPECT_EQ(fact(ProductImagesPath), program + "Images/CONTRAVA/");
    EXPECT_EQ(fact(UserInfoDbFile), program + "UserInfo.db");
    EXPECT_EQ(fact(AppQmbPath), program + "QMB/");
    EXPECT_EQ(fact(UserQmbPath), user + "QMB/");
    EXPECT_EQ(fact(SafetyXmlFile), user + "ProjectDataSafetyEx.xml");
    EXPECT_EQ(fact(ConfigsPath), program + "Configs/CONTRAVA/");
    EXPECT_EQ(fact(ProductNumber), "4711");
    EXPECT_EQ(fact(AppName), "CONTRAVA");
    // Only the shape is checked, four parts separated by dots, so a new version number doesn't
    // break the test.
    EXPECT_EQ(fact(FileVersion).split('.').size(), 4);
    EXPECT_EQ(fact(KnowledgeBaseUrl), KVXAppInfo::defaultKnowledgeBaseUrl());
    EXPECT_EQ(fact(LibraryProjectName), "LibraryProject");
    EXPECT_EQ(fact(LibraryProjectGuid), "{fb614a65-ea1d-4fa3-800d-22569335a873}");
    EXPECT_EQ(fact(ProjectGuid), "{fceee122-43f6-4c37-851c-db075bc5e94f}");
    // Keys without a value give an empty string.
    for (int unused : {15, 16, 20, 26})
        EXPECT_EQ(fact(unused), "") << unused;
}

// A computed entry silently ignores the attempt to set it, while key 30 accepts a value. That
// value lasts only until the table is built again, either by setProductType or by a new instance.
TEST(AppInfoTest, OnlyKeysAbove20CanBeSetUntilTheTableIsRecomputed)
{
    KVXAppInfo* info = KVXAppInfo::getInstance();
    const QString computed = fact(UserInfoDbFile);
    info->setAppInfoData(UserInfoDbFile, "x");
    EXPECT_EQ(fact(UserInfoDbFile), computed);
    info->setAppInfoData(KVXAppInfoType(30), "x");
    EXPECT_EQ(fact(30), "x");
    info->setProductType(ptBXO);
    EXPECT_EQ(info->productType(), ptBXO);
    EXPECT_EQ(fact(30), "");
    // Changing the product type leaves this path as it was.
    EXPECT_EQ(fact(UserInfoDbFile), computed);

    // A new instance computes a new table.
    info->setAppInfoData(KVXAppInfoType(30), "y");
    KVXAppInfo::delInstance();
    EXPECT_EQ(fact(30), "");
    // The product type belongs to the instance too, so the ptBXO set above is gone.
    EXPECT_EQ(KVXAppInfo::getInstance()->productType(), ptKVX);
}

TEST(AppInfoTest, UiConfigurationPrefersTheDownloadedCopy)
{
    const QString downloaded = fact(AppDataPath) + "UiConfig.xml";
    // The content is no real configuration; the file's existence alone decides which path is
    // returned.
    writeFile(downloaded, "zip");
    EXPECT_EQ(KVXAppInfo::getInstance()->uiConfigFile(), downloaded);
    QFile::remove(downloaded);
    EXPECT_EQ(KVXAppInfo::getInstance()->uiConfigFile(), programDir() + "/Configs/CONTRAVA/UiConfig.xml");
}

TEST(AppInfoTest, ConfigurationFilesAreSeededOnceAndOwnerOnly)
{
    // The expected content is read from the program folder, and must not be empty, or the
    // comparison below would prove nothing.
    const QByteArray seed = readFile(programDir() + "/Config.ini");
    ASSERT_FALSE(seed.isEmpty());
    for (const QString& name : {QStringLiteral("UserConfig.ini"), QStringLiteral("LoginConfig.ini")}) {
        const QString target = fact(UserDataPath) + name;
        // Removed first, so that the getter has to create the file from the seed.
        QFile::remove(target);
        KVXAppInfo* info = KVXAppInfo::getInstance();
        const QString got = name.startsWith("User") ? info->userConfigFile() : info->loginConfigFile();
        EXPECT_EQ(got, target);
        EXPECT_EQ(readFile(target), seed);
        // Read and write for the owner, nothing for the group or others.
        EXPECT_EQ(fileMode(target), 0600);

        // The second call finds a file and must leave it alone, otherwise the user's settings
        // would be replaced by the seed at each call.
        writeFile(target, "[General]\nmine=1\n");
        EXPECT_EQ(name.startsWith("User") ? info->userConfigFile() : info->loginConfigFile(), target);
        EXPECT_EQ(readFile(target), QByteArray("[General]\nmine=1\n"));
    }
}

TEST(AppInfoTest, MissingSeedLeavesTheFileMissing)
{
    const QString seed = programDir() + "/Config.ini";
    // Kept in memory and written back at the end, because the seeding test needs this file.
    const QByteArray content = readFile(seed);
    QFile::remove(seed);
    const QString target = fact(UserDataPath) + "LoginConfig.ini";
    QFile::remove(target);
    // The path is returned even though nothing could be copied, so callers can't take it as proof
    // that the file exists.
    EXPECT_EQ(KVXAppInfo::getInstance()->loginConfigFile(), target);
    EXPECT_FALSE(QFileInfo::exists(target));
    writeFile(seed, content);
}

TEST(AppInfoTest, SafetyDocumentIsCreatedWhenMissing)
{
    const QString file = fact(SafetyXmlFile);
    QFile::remove(file);
    // The document is written while an instance is being created, so the old one has to go first.
    // The second round shows that an existing document is kept.
    KVXAppInfo::delInstance();
    KVXAppInfo::getInstance();
    EXPECT_EQ(readFile(file).trimmed(), QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    writeFile(file, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<kept/>\n");
    KVXAppInfo::delInstance();
    KVXAppInfo::getInstance();
    EXPECT_TRUE(readFile(file).contains("<kept/>"));
}

TEST(AppInfoTest, ProductTypeNames)
{
    EXPECT_EQ(KVXConsts::parseProductType(ptKVX), "KVX");
    EXPECT_EQ(KVXConsts::parseProductType(ptBXO), "BXO");
    // A value without a product name gives a fixed text, not an empty one.
    EXPECT_EQ(KVXConsts::parseProductType(ZUFProductType(2)), "Unknown");
}

TEST(AppInfoTest, FrameworkNamesJoinAsTheFrameworkExpects)
{
    EXPECT_EQ("a" + g_sUrlSeparator + "b", "a|b");
    // The root has no separator at its end, so exactly one has to be added between the parts.
    EXPECT_EQ(g_sExtensionUrlRoot + g_sUrlSeparator + "a|b", "pqw4://Extension|a|b");
    EXPECT_EQ(g_sDesktopFolder + g_sDesktopSeparator + g_sDefaultDesktop + g_sDesktopSeparator,
              "Desktop/DefaultDesktop/");
}
