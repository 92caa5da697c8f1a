// Zip helper: packing and unpacking, broken archives, and archives that try to write outside the target.
#include "KVXZipFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

struct Entry
{
    QString name;
    QByteArray data;
    quint32 unixMode = 0; // 0: a plain file entry
};

// Writes an archive with exactly these entry names (stored, so the bytes can be found and damaged).
bool writeZip(const QString& path, const QList<Entry>& entries)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const Entry& e : entries) {
        QuaZipNewInfo info(e.name);
        if (e.unixMode)
            info.externalAttr = e.unixMode << 16;
        QuaZipFile out(&zip);
        if (!out.open(QIODevice::WriteOnly, info, nullptr, 0, 0))
            return false;
        out.write(e.data);
        out.close();
    }
    zip.close();
    return zip.getZipError() == 0;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

class ZipFileTest : public ::testing::Test
{
protected:
    QString at(const QString& name) const { return dir.path() + '/' + name; }
    QStringList everythingBelow(const QString& root) const
    {
        QStringList found;
        QDir d(root);
        for (const QFileInfo& info :
             d.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
            found << info.fileName();
            if (info.isDir() && !info.isSymLink())
                for (const QString& inner : everythingBelow(info.filePath()))
                    found << info.fileName() + '/' + inner;
        }
        return found;
    }
    QTemporaryDir dir;
};

TEST_F(ZipFileTest, FolderEntryAndTwoFilesGiveTwoMapEntries)
{
    ASSERT_TRUE(writeZip(at("a.zip"), {{"docs/", {}}, {"docs/one.txt", "1"}, {"docs/two.txt", "22"}}));
    QMap<QString, QString> files{{"kept", "/elsewhere"}};
    ASSERT_TRUE(KVXZipFile::extractFiles(at("a.zip"), at("out"), files, QString()));
    EXPECT_TRUE(QFileInfo(at("out/docs")).isDir());
    EXPECT_EQ(files.size(), 3);
    EXPECT_EQ(files.value("kept"), "/elsewhere");
    EXPECT_EQ(readAll(files.value("docs/one.txt")), "1");
    EXPECT_EQ(readAll(files.value("docs/two.txt")), "22");
}

TEST_F(ZipFileTest, CompressThenExtractRoundTrip)
{
    writeAll(at("x.txt"), "hello");
    writeAll(at("y.bin"), QByteArray(100000, 'y'));
    ASSERT_TRUE(
        KVXZipFile::compressFiles(at("p.zip"), {{"x.txt", at("x.txt")}, {"sub/y.bin", at("y.bin")}}, {}));
    QMap<QString, QString> files;
    ASSERT_TRUE(KVXZipFile::extractFiles(at("p.zip"), at("out"), files, QString()));
    EXPECT_EQ(files.keys(), QStringList({"sub/y.bin", "x.txt"}));
    EXPECT_EQ(readAll(at("out/x.txt")), "hello");
    EXPECT_EQ(readAll(at("out/sub/y.bin")), QByteArray(100000, 'y'));
    // Written under a temporary name and renamed: nothing else is left beside the archive.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.part"}, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(ZipFileTest, EmptyMapWritesEmptyArchiveAndEmptyNameFails)
{
    EXPECT_TRUE(KVXZipFile::compressFiles(at("empty.zip"), {}, QString()));
    QMap<QString, QString> files;
    EXPECT_TRUE(KVXZipFile::extractFiles(at("empty.zip"), at("out"), files, QString()));
    EXPECT_TRUE(files.isEmpty());
    EXPECT_FALSE(KVXZipFile::compressFiles(QString(), {}, QString()));
}

TEST_F(ZipFileTest, MissingSourceFailsAndLeavesOldArchive)
{
    writeAll(at("old.zip"), "previous");
    EXPECT_FALSE(KVXZipFile::compressFiles(at("old.zip"), {{"gone", at("missing.txt")}}, QString()));
    EXPECT_EQ(readAll(at("old.zip")), "previous");
}

TEST_F(ZipFileTest, BadArchivesGiveFalseAndCreateNothing)
{
    writeAll(at("text.zip"), "not a zip at all");
    writeAll(at("x.txt"), QByteArray(5000, 'x'));
    ASSERT_TRUE(KVXZipFile::compressFiles(at("whole.zip"), {{"x.txt", at("x.txt")}}, {}));
    const QByteArray whole = readAll(at("whole.zip"));
    writeAll(at("truncated.zip"), whole.left(whole.size() / 2));
    for (const char* name : {"text.zip", "truncated.zip", "missing.zip"}) {
        QMap<QString, QString> files{{"kept", "v"}};
        EXPECT_FALSE(KVXZipFile::extractFiles(at(name), at("out"), files, QString())) << name;
        EXPECT_EQ(files.size(), 1) << name;
        EXPECT_FALSE(QFileInfo::exists(at("out"))) << name;
    }
}

TEST_F(ZipFileTest, CorruptSecondEntryFails)
{
    ASSERT_TRUE(writeZip(at("c.zip"), {{"first.txt", "FIRSTCONTENT"}, {"second.txt", "SECONDCONTENT"}}));
    QByteArray bytes = readAll(at("c.zip"));
    const int pos = bytes.indexOf("SECONDCONTENT");
    ASSERT_GT(pos, 0);
    bytes[pos + 3] = 'X';
    writeAll(at("c.zip"), bytes);
    QMap<QString, QString> files;
    EXPECT_FALSE(KVXZipFile::extractFiles(at("c.zip"), at("out"), files, QString()));
    // The damaged entry never appears, not even partly.
    EXPECT_FALSE(QFileInfo::exists(at("out/second.txt")));
    EXPECT_FALSE(files.contains("second.txt"));
}

TEST_F(ZipFileTest, UnsafeEntryNamesWriteNothing)
{
    const QString outside = at("victim.txt");
    const QList<QList<Entry>> archives = {
        {{"ok.txt", "1"}, {"../victim.txt", "evil"}}, {{"ok.txt", "1"}, {"sub/../../victim.txt", "evil"}},
        {{"ok.txt", "1"}, {outside, "evil"}},         {{"ok.txt", "1"}, {"..\\victim.txt", "evil"}},
        {{"ok.txt", "1"}, {"C:/victim.txt", "evil"}},
    };
    for (const auto& entries : archives) {
        QTemporaryDir target;
        ASSERT_TRUE(writeZip(at("evil.zip"), entries));
        QMap<QString, QString> files;
        EXPECT_FALSE(KVXZipFile::extractFiles(at("evil.zip"), target.path() + "/out", files, QString()))
            << entries.last().name.toStdString();
        EXPECT_TRUE(files.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(outside));
        EXPECT_FALSE(QFileInfo::exists(target.path() + "/out"));
    }
}

TEST_F(ZipFileTest, LinkEntryBecomesRegularFile)
{
    const QString outside = at("secret.txt");
    writeAll(outside, "secret");
    ASSERT_TRUE(writeZip(at("link.zip"), {{"link", outside.toUtf8(), 0120777}, {"link", "overwrite"}}));
    QMap<QString, QString> files;
    ASSERT_TRUE(KVXZipFile::extractFiles(at("link.zip"), at("out"), files, QString()));
    const QFileInfo extracted(at("out/link"));
    EXPECT_FALSE(extracted.isSymLink());
    EXPECT_TRUE(extracted.isFile());
    EXPECT_EQ(readAll(at("out/link")), "overwrite");
    EXPECT_EQ(readAll(outside), "secret");
}

TEST_F(ZipFileTest, ExistingLinkInTargetIsNotWrittenThrough)
{
    const QString outside = at("secret.txt");
    writeAll(outside, "secret");
    QDir().mkpath(at("out"));
    ASSERT_TRUE(QFile::link(outside, at("out/a.txt")));
    ASSERT_TRUE(writeZip(at("a.zip"), {{"a.txt", "evil"}}));
    QMap<QString, QString> files;
    EXPECT_FALSE(KVXZipFile::extractFiles(at("a.zip"), at("out"), files, QString()));
    EXPECT_EQ(readAll(outside), "secret");
}

TEST(ZipEntryNames, SafeNames)
{
    EXPECT_TRUE(KVXZipFile::isSafeEntryName("/t", "a/b.txt"));
    EXPECT_TRUE(KVXZipFile::isSafeEntryName("/t", "dir/"));
    EXPECT_TRUE(KVXZipFile::isSafeEntryName("/t", "a..b"));
    for (const char* bad : {"", "/etc/passwd", "..", "../t2/x", "a/../../x", "\\x", "D:x", "."})
        EXPECT_FALSE(KVXZipFile::isSafeEntryName("/t", bad)) << bad;
}

} // namespace
