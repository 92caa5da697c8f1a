// Zip helper: packing and unpacking, broken archives, and archives that try to write outside the target.
#include "KVXZipFile.h"
#include "VNLRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Describes one archive member for writeZip. A name ending in a slash, such as docs/, makes a
// folder entry.
struct Entry
{
    QString name;
    QByteArray data;
    quint32 unixMode = 0; // 0: a plain file entry
    bool deflate = false;
};

// Writes an archive with exactly these entry names (stored, so the bytes can be found and damaged).
bool writeZip(const QString& path, const QList<Entry>& entries)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const Entry& e : entries) {
        QuaZipNewInfo info(e.name);
        // The upper 16 bits of the external attributes carry the Unix mode, so the mode has to be
        // shifted there.
        if (e.unixMode)
            info.externalAttr = e.unixMode << 16;
        QuaZipFile out(&zip);
        // Method 0 stores the bytes unchanged. Deflating is for the cases that need a small
        // archive with large contents.
        if (!out.open(QIODevice::WriteOnly, info, nullptr, 0, e.deflate ? Z_DEFLATED : 0))
            return false;
        out.write(e.data);
        out.close();
    }
    zip.close();
    // Closing writes the archive's directory, so an error can still turn up after the last entry.
    return zip.getZipError() == 0;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& data)
{
    // ASSERT_TRUE returns from this helper only; the calling test is marked as failed but runs on.
    // The file is closed, and so flushed, when f goes out of scope.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// Gives each test a temporary folder of its own, removed with its contents afterwards. Sources,
// archives and targets are placed in it through at(), so tests can't disturb each other.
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
    // The entry already in the map must survive. The folder is created on disk but not listed, so
    // kept and the two files make 3. The values are the paths of the extracted files.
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
    // The archive is given the name sub/y.bin but no entry for sub/ itself, so extraction has to
    // create that folder.
    writeAll(at("y.bin"), QByteArray(100000, 'y'));
    ASSERT_TRUE(
        KVXZipFile::compressFiles(at("p.zip"), {{"x.txt", at("x.txt")}, {"sub/y.bin", at("y.bin")}}, {}));
    QMap<QString, QString> files;
    ASSERT_TRUE(KVXZipFile::extractFiles(at("p.zip"), at("out"), files, QString()));
    // QMap keeps its keys sorted, so sub/y.bin comes before x.txt whatever the order in the
    // archive.
    EXPECT_EQ(files.keys(), QStringList({"sub/y.bin", "x.txt"}));
    EXPECT_EQ(readAll(at("out/x.txt")), "hello");
    EXPECT_EQ(readAll(at("out/sub/y.bin")), QByteArray(100000, 'y'));
    // Written under a temporary name and renamed: nothing else is left beside the archive.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.part"}, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(ZipFileTest, EmptyMapWritesEmptyArchiveAndEmptyNameFails)
{
    // An archive without entries is valid in both directions; an empty archive name is an error.
    EXPECT_TRUE(KVXZipFile::compressFiles(at("empty.zip"), {}, QString()));
    QMap<QString, QString> files;
    EXPECT_TRUE(KVXZipFile::extractFiles(at("empty.zip"), at("out"), files, QString()));
    EXPECT_TRUE(files.isEmpty());
    EXPECT_FALSE(KVXZipFile::compressFiles(QString(), {}, QString()));
}

TEST_F(ZipFileTest, MissingSourceFailsAndLeavesOldArchive)
{
    // The old content is only compared, so it needn't be a real archive. The missing source must
    // be noticed before the old file is replaced.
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
    // A ZIP archive has its directory at the end, so cutting off the second half loses the list of
    // entries.
    writeAll(at("truncated.zip"), whole.left(whole.size() / 2));
    for (const char* name : {"text.zip", "truncated.zip", "missing.zip"}) {
        // A failed call must leave the caller's map as it was and must not leave the target folder
        // behind, not even empty.
        QMap<QString, QString> files{{"kept", "v"}};
        EXPECT_FALSE(KVXZipFile::extractFiles(at(name), at("out"), files, QString())) << name;
        EXPECT_EQ(files.size(), 1) << name;
        EXPECT_FALSE(QFileInfo::exists(at("out"))) << name;
    }
}

TEST_F(ZipFileTest, ArchivesPastALimitAreRefusedAndLeaveNothing)
{
    KVXZipFile::Limits tight;
    tight.maxEntries = 3;
    tight.maxTotalBytes = 3 * 1024 * 1024;
    tight.maxRatio = 50;
    const QByteArray mega(1024 * 1024, 'm');
    // Varying bytes, so that deflating them stays within the ratio of 50, which a long run of
    // zeros exceeds.
    QByteArray noise;
    for (quint32 i = 0; i < 1024 * 1024; ++i)
        noise += char((i * 7919 + i / 251) % 251);
    // Each refused row breaks just one limit. The first row passes with exactly three entries and
    // about 2 MB. The third stores three times 1 MB plus one byte, a single byte over the total.
    // The last unpacks to only 2 MB, but its zeros are packed far beyond 50 to 1.
    const struct
    {
        const char* label;
        QList<Entry> entries;
        const char* reason; // empty: unpacked
    } cases[] = {
        {"within every limit", {{"a.txt", "1"}, {"b/c.txt", noise, 0, true}, {"big", mega + "x"}}, ""},
        {"too many entries",
         {{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}},
         "4 entries, more than the limit of 3"},
        {"too much in all", {{"a", noise}, {"b", noise}, {"c", noise + "x"}}, "more than the limit of 3 MB"},
        {"packed too tightly",
         {{"a.txt", "1"}, {"zeros", QByteArray(2 * 1024 * 1024, '\0'), 0, true}},
         "\"zeros\" of"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir target;
        ASSERT_TRUE(writeZip(at("limit.zip"), c.entries));
        QMap<QString, QString> files{{"kept", "v"}};
        QString error;
        const bool ok = KVXZipFile::extractFiles(at("limit.zip"), target.path() + "/out/deep", files,
                                                 QString(), tight, &error);
        if (!*c.reason) {
            EXPECT_TRUE(ok) << error.toStdString();
            // The kept entry plus the three unpacked files.
            EXPECT_EQ(files.size(), 4);
            EXPECT_EQ(readAll(files.value("b/c.txt")), noise);
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
        EXPECT_TRUE(error.contains("archive refused")) << error.toStdString();
        EXPECT_EQ(files.size(), 1);
        // The target out/deep is two levels down, so a parent folder created on the way and left
        // behind would show here.
        EXPECT_FALSE(QFileInfo::exists(target.path() + "/out"));
    }
}

TEST_F(ZipFileTest, LimitsComeFromTheSettings)
{
    {
        // The inner block destroys this object, which writes its changes, before fromSettings()
        // reads them.
        QSettings settings(VNLRegistry::organization(), VNLRegistry::application());
        settings.setValue("Zip/MaxUnpackedMegabytes", 7);
        // Neither a word nor a negative number is a usable limit, so these two must fall back to
        // the defaults while the 7 is accepted.
        settings.setValue("Zip/MaxEntries", "many");
        settings.setValue("Zip/MaxCompressionRatio", -3);
    }
    const KVXZipFile::Limits limits = KVXZipFile::Limits::fromSettings();
    EXPECT_EQ(limits.maxTotalBytes, 7 * 1024 * 1024);
    EXPECT_EQ(limits.maxEntries, KVXZipFile::Limits().maxEntries);
    EXPECT_EQ(limits.maxRatio, KVXZipFile::Limits().maxRatio);
    // The overload without a Limits argument has to pick up the 7 MB by itself. A run of one
    // letter also packs very tightly, so finding "7 MB" in the error shows that the total is what
    // gets reported.
    ASSERT_TRUE(writeZip(at("seven.zip"), {{"a", QByteArray(8 * 1024 * 1024, 'a'), 0, true}}));
    QMap<QString, QString> files;
    QString error;
    EXPECT_FALSE(KVXZipFile::extractFiles(at("seven.zip"), at("out"), files, QString(), &error));
    EXPECT_TRUE(error.contains("7 MB")) << error.toStdString();
    // Stored settings outlive the test. Left in place, the 7 MB would still apply to the checks
    // below and to later tests.
    QSettings(VNLRegistry::organization(), VNLRegistry::application()).remove("Zip");
    // The defaults are sane: an entry packed about 1000 times is refused.
    EXPECT_GE(KVXZipFile::Limits().maxTotalBytes, 256LL * 1024 * 1024);
    // 20 MB is far below the default total, so it's the ratio that has to refuse this one.
    ASSERT_TRUE(writeZip(at("bomb.zip"), {{"a", QByteArray(20 * 1024 * 1024, 'a'), 0, true}}));
    EXPECT_FALSE(KVXZipFile::extractFiles(at("bomb.zip"), at("out"), files, QString(), &error));
    EXPECT_TRUE(files.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(at("out")));
}

TEST_F(ZipFileTest, CorruptSecondEntryFails)
{
    ASSERT_TRUE(writeZip(at("c.zip"), {{"first.txt", "FIRSTCONTENT"}, {"second.txt", "SECONDCONTENT"}}));
    QByteArray bytes = readAll(at("c.zip"));
    // The search can't hit the entry's name, which is in lower case.
    const int pos = bytes.indexOf("SECONDCONTENT");
    ASSERT_GT(pos, 0);
    // SECONDCONTENT becomes SECXNDCONTENT. The length and the directory still fit, but the stored
    // checksum doesn't, so the damage shows only when the entry's data is read.
    bytes[pos + 3] = 'X';
    writeAll(at("c.zip"), bytes);
    QMap<QString, QString> files;
    EXPECT_FALSE(KVXZipFile::extractFiles(at("c.zip"), at("out"), files, QString()));
    // The damaged entry never appears, not even partly, and what was written before it is removed again.
    EXPECT_FALSE(QFileInfo::exists(at("out/second.txt")));
    EXPECT_FALSE(QFileInfo::exists(at("out")));
    EXPECT_TRUE(files.isEmpty());
}

TEST_F(ZipFileTest, UnsafeEntryNamesWriteNothing)
{
    const QString outside = at("victim.txt");
    // A harmless ok.txt comes first, so stopping at the bad name isn't enough: nothing of the
    // first entry may stay either. The bad names climb out from the top and from a subfolder, give
    // an absolute path, or use a backslash or a drive letter, which Unix itself allows in file
    // names.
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
    // Mode 0120777 marks a symbolic link, with the link's target as the entry's data. If the first
    // entry became a real link, the second one of the same name would be written through it into
    // secret.txt. As a regular file it's simply replaced.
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
    // This link doesn't come from the archive but is already in the target. Extraction has to fail
    // rather than follow it to secret.txt.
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
    // Two dots inside a longer name are no step upwards.
    EXPECT_TRUE(KVXZipFile::isSafeEntryName("/t", "a..b"));
    // The name ../t2/x leads to /t2/x, which begins with the same characters as the target /t, so
    // comparing path prefixes as plain text would let it pass. A single dot names the target
    // folder itself.
    for (const char* bad : {"", "/etc/passwd", "..", "../t2/x", "a/../../x", "\\x", "D:x", "."})
        EXPECT_FALSE(KVXZipFile::isSafeEntryName("/t", bad)) << bad;
}

} // namespace
