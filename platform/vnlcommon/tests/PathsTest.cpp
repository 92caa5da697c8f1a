/*
 * Exercises file and folder helpers, the settings store, and the memory block functions with their
 * stream. File tests work in temporary folders that vanish with their QTemporaryDir. The two
 * settings tests use the store's real location instead, so each first requires that it lies under
 * HOME and stops before writing if it does not. Modes are read back from the file system, not
 * inferred from return values.
 */
#include "GBlockMemoryStream.h"
#include "KVXLog.h"
#include "VNLMemory.h"
#include "VNLPaths.h"
#include "VNLRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(PathsTest, ProgramFolderAndExecutable)
{
    EXPECT_TRUE(exePath().endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo(exeFullName()).isExecutable());
    EXPECT_TRUE(getUserDocumentsPath().endsWith(QLatin1Char('/')));
}

TEST(PathsTest, FoldersAndCopies)
{
    QTemporaryDir dir;
    const QString deep = dir.path() + "/a/b/c";
    EXPECT_TRUE(forceDirectories(deep));
    // Asking again for a folder that exists must still succeed; an empty path must fail.
    EXPECT_TRUE(forceDirectories(deep));
    EXPECT_FALSE(forceDirectories(QString()));
    EXPECT_EQ(includeTrailingPathDelimiter(deep), deep + "/");
    EXPECT_EQ(includeTrailingPathDelimiter(deep + "/"), deep + "/");

    const QString src = dir.path() + "/src.txt";
    QFile f(src);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("one");
    f.close();
    EXPECT_TRUE(copyFile(src, deep + "/t.txt", false));
    // The last argument decides what happens to an existing target: false refuses, true replaces.
    EXPECT_FALSE(copyFile(src, deep + "/t.txt", false));
    EXPECT_TRUE(copyFile(src, deep + "/t.txt", true));
    EXPECT_TRUE(fileExists(deep + "/t.txt"));
    EXPECT_FALSE(fileExists(deep + "/none"));
    EXPECT_NE(createGuidString(), createGuidString());
    // A fresh identifier must also be usable as a folder name.
    EXPECT_TRUE(forceDirectories(dir.path() + "/" + createGuidString()));
}

TEST(PathsTest, OwnerOnlyFilesAreCreatedOnce)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/secret.ini";
    ASSERT_TRUE(createOwnerOnlyFile(file, "token=1\n"));
    // The second call must fail and leave the first content alone, which the read further down
    // confirms.
    EXPECT_FALSE(createOwnerOnlyFile(file, "other"));
    // Hidden files are listed too, so a temporary file with a leading dot would be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"secret.ini"}); // no leftovers
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    // The mask drops the file type bits that stat returns along with the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("token=1\n"));
    ::chmod(QFile::encodeName(file).constData(), 0644);
    // The mode was widened to 0644 just before, so this shows that an existing file is narrowed as
    // well.
    EXPECT_TRUE(setOwnerOnly(file));
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(PathsTest, RegistryPathsBecomeSettingsGroups)
{
    EXPECT_EQ(VNLRegistry::groupOf("HKEY_LOCAL_MACHINE\\SOFTWARE\\Harlo\\CONTRAVA\\2.1"),
              "Harlo/CONTRAVA/2.1");
    EXPECT_EQ(VNLRegistry::groupOf("HKEY_LOCAL_MACHINE\\SOFTWARE\\Varnel\\ZRD\\2.0"), "Varnel/ZRD/2.0");
    // The root is matched in any case and with either separator, and the trailing slash goes.
    EXPECT_EQ(VNLRegistry::groupOf("hkey_local_machine/software/A/B/"), "A/B");
    EXPECT_EQ(VNLRegistry::groupOf("Paths"), "Paths");
}

TEST(PathsTest, SettingsOfWrongTypeReadAsDefaults)
{
    // The test program's sandbox keeps these settings out of the user's own.
    QTemporaryDir home;
    // Opened under the same names as the class uses, so values set here are the ones it reads.
    QSettings raw(VNLRegistry::organization(), VNLRegistry::application());
    ASSERT_TRUE(raw.fileName().startsWith(qEnvironmentVariable("HOME")));
    raw.setValue("G/list", QStringList{"a", "b"});
    raw.setValue("G/text", "hello");
    raw.setValue("G/flag", "maybe");
    raw.sync();
    EXPECT_EQ(VNLRegistry::readString("G", "list", "def"), "def");
    EXPECT_EQ(VNLRegistry::readString("G", "text", "def"), "hello");
    EXPECT_EQ(VNLRegistry::readString("G", "missing", "def"), "def");
    // "maybe" is text but not a boolean, so the default of true comes back.
    EXPECT_TRUE(VNLRegistry::readBool("G", "flag", true));
    EXPECT_FALSE(VNLRegistry::readBool("G", "list", false));
    VNLRegistry::writeValue("G", "on", true);
    // The default is false, so true can only come from the store.
    EXPECT_TRUE(VNLRegistry::readBool("G", "on", false));

    // The shared documents folder follows its setting, else the shared data location.
    EXPECT_FALSE(getCommonDocumentsPath().isEmpty());
    VNLRegistry::writeValue("Paths", "CommonDocuments", home.path() + "/common/");
    // The setting was written with a trailing slash and is expected back without one.
    EXPECT_EQ(getCommonDocumentsPath(), home.path() + "/common");
}

TEST(PathsTest, SettingsStoreIsWrittenOwnerOnlyAndAWiderOneIsReportedOnce)
{
    const QString file = VNLRegistry::fileName();
    ASSERT_TRUE(file.startsWith(qEnvironmentVariable("HOME")));
    // Removes what an earlier test may have left, so the write below has to create the file.
    QFile::remove(file);
    VNLRegistry::writeValue("Account", "AppSecret", "s3cret");
    // Qt keeps owner, user, group and other permissions in one hex digit each; the mask keeps
    // these four digits.
    const auto mode = [](const QString& path) { return QFileInfo(path).permissions() & 0x7777; };
    // Qt reports the current user's rights beside the owner's, so both pairs are expected for mode
    // 0600.
    EXPECT_EQ(mode(file), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_FALSE(isReadableByOthers(file));
    // A narrow file returns before the once-per-run flag is touched, so the warning is still
    // available for the wider file below.
    EXPECT_FALSE(VNLRegistry::warnIfReadableByOthers());

    QTemporaryDir logs;
    ASSERT_TRUE(KVXLog::initLog(logs.filePath("run.log"), "T", 0));
    // A store made wider by hand (or by an older version) is reported, once per run.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    EXPECT_TRUE(VNLRegistry::warnIfReadableByOthers());
    // Still true on the second call: only the log line is limited to one per run, as the count
    // below shows.
    EXPECT_TRUE(VNLRegistry::warnIfReadableByOthers());
    // Closed before the file is read, so that the text is complete.
    KVXLog::closeLog();
    QFile log(logs.filePath("run.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_EQ(text.count("readable by other users"), 1) << text.constData();
    EXPECT_TRUE(text.contains(QFile::encodeName(file))) << text.constData();
    // The message names the file but must not carry the values stored in it.
    EXPECT_FALSE(text.contains("s3cret"));

    // Our next write narrows it again and keeps what was stored.
    VNLRegistry::writeValue("Account", "AppKey", "k");
    EXPECT_FALSE(isReadableByOthers(file));
    // Narrowing the file must not lose the value written earlier.
    EXPECT_EQ(VNLRegistry::readString("Account", "AppSecret", QString()), "s3cret");
}

TEST(PathsTest, MemoryBlocksAndStream)
{
    // Eight bytes hold the seven letters and the closing zero.
    char* block = static_cast<char*>(gMalloc(8));
    ASSERT_NE(block, nullptr);
    gMemMove(block, "abcdefg", 8);
    // Moves "abcd" one place to the right over itself. A plain forward byte copy would repeat the
    // first letter and give "aaaaafg".
    gMemMove(block + 1, block, 4); // overlapping
    EXPECT_STREQ(block, "aabcdfg");
    gFree(block);
    // A zero-sized block and a null pointer must both be accepted by the release call.
    gFree(gMalloc(0));
    gFree(nullptr);

    GBlockMemoryStream stream(QIODevice::ReadWrite);
    EXPECT_TRUE(stream.isOpen());
    EXPECT_EQ(stream.write("hello world", 11), 11);
    EXPECT_EQ(stream.size(), 11);
    // Skips "hello " so that the next five bytes are "world".
    ASSERT_TRUE(stream.seek(6));
    EXPECT_EQ(stream.read(5), QByteArray("world"));
}
