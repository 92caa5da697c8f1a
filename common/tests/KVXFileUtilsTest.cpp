#include "KVXFileUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

TEST(KVXFileUtilsTest, SlashAddsOneDelimiter)
{
    EXPECT_EQ(slash("/tmp/a"), "/tmp/a/");
    EXPECT_EQ(slash("/tmp/a/"), "/tmp/a/");
}

TEST(KVXFileUtilsTest, CheckDirectory)
{
    QTemporaryDir dir;
    EXPECT_EQ(checkDirectory(dir.path()), dir.path());
    EXPECT_EQ(checkDirectory(dir.path() + "/x/y"), dir.path() + "/x/y");
    EXPECT_TRUE(QFileInfo(dir.path() + "/x/y").isDir());
    // A regular file in the way cannot become a folder (also for root).
    writeFile(dir.path() + "/plain", "x");
    EXPECT_EQ(checkDirectory(dir.path() + "/plain"), "");
    EXPECT_EQ(checkDirectory(dir.path() + "/plain/sub"), "");
    EXPECT_EQ(checkDirectory(""), "");
}

TEST(KVXFileUtilsTest, TempDirectoriesAreNewAndDistinct)
{
    const QString a = createTempDirectory("");
    const QString b = createTempDirectory("");
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(QDir::tempPath() + "/"));
    EXPECT_TRUE(QFileInfo(a).isDir());
    QDir(a).removeRecursively();
    QDir(b).removeRecursively();

    QTemporaryDir dir;
    const QString c = createTempDirectory(dir.path());
    EXPECT_TRUE(c.startsWith(dir.path() + "/"));
    EXPECT_TRUE(QFileInfo(c).isDir());
    writeFile(dir.path() + "/plain", "x");
    EXPECT_EQ(createTempDirectory(dir.path() + "/plain"), "");
}

TEST(KVXFileUtilsTest, FileDigests)
{
    QTemporaryDir dir;
    writeFile(dir.path() + "/empty", "");
    writeFile(dir.path() + "/abc", "abc");
    EXPECT_EQ(getFileMD5(dir.path() + "/empty"), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(getFileMD5(dir.path() + "/abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(getFileMD5(dir.path() + "/missing"), "");
}

TEST(KVXFileUtilsTest, CreateFileOnlyWhenItCreates)
{
    QTemporaryDir dir;
    const QString fresh = dir.path() + "/new.txt";
    EXPECT_TRUE(createFile(fresh));
    EXPECT_EQ(QFileInfo(fresh).size(), 0);

    writeFile(dir.path() + "/old.txt", "keep");
    EXPECT_FALSE(createFile(dir.path() + "/old.txt"));
    QFile old(dir.path() + "/old.txt");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("keep"));

    // The open fails under a regular file: that is a failure, not a success.
    EXPECT_FALSE(createFile(dir.path() + "/old.txt/child.txt"));
    EXPECT_FALSE(createFile(dir.path() + "/missing/child.txt"));
}

TEST(KVXFileUtilsTest, VersionOfTheRunningProgramOnly)
{
    int argc = 1;
    char name[] = "KVXCommon_tests";
    char* argv[] = {name, nullptr};
    // The test program's own application object, when it has one, serves as well.
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);
    EXPECT_EQ(GetFileVertion(QCoreApplication::applicationFilePath()), KVXCOMMON_BUILD_VERSION);
    EXPECT_EQ(QString(KVXCOMMON_BUILD_VERSION).split('.').size(), 4);
    QTemporaryDir dir;
    writeFile(dir.path() + "/lib.so", "not a program");
    EXPECT_EQ(GetFileVertion(dir.path() + "/lib.so"), "");
    EXPECT_EQ(GetFileVertion(dir.path() + "/missing"), "");
}
