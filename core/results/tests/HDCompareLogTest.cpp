/*
 * Checks a log of compared file pairs kept as an XML document, in memory and on disk. Records are
 * handles onto elements of that document, so setting a field on one changes what the log finds and
 * saves. Where a test saves, it passes the path to read() first, even when no file is there yet,
 * and then usually reads the result into a second log, so that what it checks comes from disk and
 * not from memory. The fixture gives each test a fresh temporary folder, and data.xml in it does
 * not exist until a test writes it.
 */
#include "results/HDCompareLog.h"
#include "ResultsSandbox.h"
#include "results/HDCompareRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Keeps the order of getAllRecord(), so comparing with a list checks the number, order and
// spelling of the records at once.
QStringList recordNames(HDCompareLog& log)
{
    QStringList names;
    for (const HDCompareRecord& r : log.getAllRecord())
        names << r.getName();
    return names;
}
} // namespace

using HDCompareLogTest = ResultsTest;

TEST_F(HDCompareLogTest, EmptyLogGetsRootAndRecordsByExactName)
{
    // No file is read here: a new log must already have its root element, or there would be
    // nothing to hang records on.
    HDCompareLog log;
    EXPECT_TRUE(log.getAllRecord().isEmpty());
    EXPECT_EQ(log.document().documentElement().tagName(), "records");

    HDCompareRecord a = log.getOrCreateRecord("A");
    EXPECT_EQ(a.getName(), "A");
    EXPECT_FALSE(a.isNull());
    // Elements compare by identity and not by content, so equality here means that the second call
    // returned the existing record and made no twin.
    HDCompareRecord again = log.getOrCreateRecord("A");
    EXPECT_EQ(again.element(), a.element());
    HDCompareRecord lower = log.getOrCreateRecord("a");
    EXPECT_NE(lower.element(), a.element());
    EXPECT_EQ(recordNames(log), QStringList({"A", "a"}));

    // A record made from the log refers to no element but shares the document.
    HDCompareRecord loose = log.createRecord();
    EXPECT_TRUE(loose.isNull());
    // Setting a field through a handle without an element is silently dropped: the name stays
    // empty and the log still has its two records.
    loose.setName("x");
    EXPECT_EQ(loose.getName(), "");
    EXPECT_EQ(recordNames(log).size(), 2);
}

TEST_F(HDCompareLogTest, FindRecordMatchesEitherFileCaseSensitively)
{
    HDCompareLog log;
    HDCompareRecord r1 = log.getOrCreateRecord("one");
    r1.setFile1("C:/a/B.dwg");
    r1.setFile2("C:/a/B2.dwg");
    HDCompareRecord r2 = log.getOrCreateRecord("two");
    r2.setFile1("/home/u/old.dxf");
    r2.setFile2("/home/u/new.dxf");

    // The result tells which side matched: 1 when the file is file1, 2 when it is file2, 0 for no
    // match. The partner is the other side as stored. For example, C:\a\B2.dwg equals file2 of
    // "one" once backslashes count as slashes, so it gives 2 and C:/a/B.dwg.
    struct Case
    {
        const char* file;
        int result;
        const char* partner;
    } cases[] = {
        {"C:\\a\\B.dwg", 1, "C:/a/B2.dwg"},
        {"C:/a/B.dwg", 1, "C:/a/B2.dwg"},
        {"/home/u/new.dxf", 2, "/home/u/old.dxf"},
        {"C:\\a\\B2.dwg", 2, "C:/a/B.dwg"},
        // Linux file names differ by case: these are other files.
        {"c:/a/b.dwg", 0, "unchanged"},
        {"/home/u/NEW.dxf", 0, "unchanged"},
        {"", 0, "unchanged"},
    };
    for (const auto& c : cases) {
        // Filled beforehand so that the cases without a match prove the output argument is left
        // alone, not cleared.
        QString partner = "unchanged";
        EXPECT_EQ(log.findRecord(partner, c.file), c.result) << c.file;
        EXPECT_EQ(partner, c.partner) << c.file;
    }
}

// The same file through a link or spelt with "." and "..": found, and the partner comes as it is stored.
TEST_F(HDCompareLogTest, FindRecordKnowsAFileByAnyOfItsPaths)
{
    const QString real = folder() + "/real";
    // The sub folder has to exist, because one case goes down into it and back up with "..".
    ASSERT_TRUE(QDir().mkpath(real + "/sub"));
    writeFile(real + "/a.dxf", "a");
    writeFile(real + "/c.dxf", "c");
    // Two kinds of link are covered: "via" stands for the whole folder, "renamed.dxf" for a single
    // file under another name.
    ASSERT_TRUE(QFile::link(real, folder() + "/via"));
    ASSERT_TRUE(QFile::link(real + "/a.dxf", folder() + "/renamed.dxf"));
    HDCompareLog log;
    HDCompareRecord one = log.getOrCreateRecord("one");
    one.setFile1(real + "/a.dxf");
    one.setFile2(real + "/b.dxf"); // no longer on disk
    HDCompareRecord two = log.getOrCreateRecord("two");
    two.setFile1(real + "/x.dxf");
    two.setFile2(folder() + "/via/c.dxf"); // stored through the link

    // Files on disk match through links, as via/a.dxf does for a.dxf. The file b.dxf does not
    // exist, so it can match by its cleaned-up spelling alone. For c.dxf the link is on the stored
    // side: the plain path still gives 2 and the partner x.dxf. The last two cases are a different
    // folder and a different case, which must not match.
    struct Case
    {
        QString file;
        int result;
        QString partner;
    } cases[] = {
        {folder() + "/via/a.dxf", 1, real + "/b.dxf"}, {folder() + "/renamed.dxf", 1, real + "/b.dxf"},
        {real + "/sub/../a.dxf", 1, real + "/b.dxf"},  {real + "/./b.dxf", 2, real + "/a.dxf"},
        {real + "\\b.dxf", 2, real + "/a.dxf"},        {real + "/c.dxf", 2, real + "/x.dxf"},
        {real + "/sub/a.dxf", 0, "unchanged"},         {real + "/A.dxf", 0, "unchanged"},
    };
    for (const Case& c : cases) {
        QString partner = "unchanged";
        EXPECT_EQ(log.findRecord(partner, c.file), c.result) << c.file.toStdString();
        EXPECT_EQ(partner, c.partner) << c.file.toStdString();
    }
    EXPECT_TRUE(HDCompareLog::sameFile(folder() + "/via/c.dxf", real + "/c.dxf"));
    // Two empty paths are equal strings but name no file, so they must not count as the same one.
    EXPECT_FALSE(HDCompareLog::sameFile("", ""));
    // The stored paths stay as they were written.
    EXPECT_EQ(two.getFile2(), folder() + "/via/c.dxf");
}

TEST_F(HDCompareLogTest, FindRecordTakesTheFirstMatchingRecord)
{
    HDCompareLog log;
    HDCompareRecord r1 = log.getOrCreateRecord("one");
    r1.setFile1("/d/x.dwg");
    r1.setFile2("/d/shared.dwg");
    HDCompareRecord r2 = log.getOrCreateRecord("two");
    r2.setFile1("/d/shared.dwg");
    r2.setFile2("/d/y.dwg");
    QString partner;
    // The shared file is file2 of "one" and file1 of "two". The record made first wins, which
    // gives 2 and x.dwg; a search that tried file1 of every record first would give 1 and y.dwg.
    EXPECT_EQ(log.findRecord(partner, "/d/shared.dwg"), 2);
    EXPECT_EQ(partner, "/d/x.dwg");
}

TEST_F(HDCompareLogTest, SaveAndReadRoundTripInUtf8)
{
    // Characters outside ASCII, in the path and below in the record name, would show a save or
    // read that goes through another encoding.
    const QString file1 = QString::fromUtf8("/home/用户/Zeichnung-ä.dwg");
    {
        HDCompareLog log;
        log.read(dataFile());
        HDCompareRecord r = log.getOrCreateRecord(QString::fromUtf8("图纸 A"));
        r.setFile1(file1);
        r.setFile2("/b.dwg");
        ASSERT_TRUE(log.save()) << log.lastError().toStdString();
    }
    const QByteArray bytes = readFile(dataFile());
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))
        << bytes.left(60).toStdString();
    // The path must stand in the file as plain UTF-8 bytes, not as character references.
    EXPECT_TRUE(bytes.contains(file1.toUtf8()));

    HDCompareLog back;
    EXPECT_TRUE(back.read(dataFile()));
    const QList<HDCompareRecord> records = back.getAllRecord();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].getName(), QString::fromUtf8("图纸 A"));
    EXPECT_EQ(records[0].getFile1(), file1);
    EXPECT_EQ(records[0].getFile2(), "/b.dwg");
}

TEST_F(HDCompareLogTest, MissingFileGivesEmptyLogAndSaveCreatesIt)
{
    HDCompareLog log;
    // A missing file counts as an empty log and not as damage, so read() succeeds.
    EXPECT_TRUE(log.read(dataFile()));
    EXPECT_FALSE(log.isDamaged());
    EXPECT_TRUE(log.getAllRecord().isEmpty());
    // Saving creates the file even with no records in it, and there is no earlier file to keep
    // aside.
    ASSERT_TRUE(log.save());
    EXPECT_TRUE(QFileInfo::exists(dataFile()));
    EXPECT_TRUE(log.keptAsidePath().isEmpty());
}

TEST_F(HDCompareLogTest, DamagedLogIsKeptAsideBeforeTheNextSave)
{
    const QByteArray damaged = "<records><record name=\"A\"><file1>/a.dwg</file1>"; // cut short
    writeFile(dataFile(), damaged);

    HDCompareLog log;
    EXPECT_FALSE(log.read(dataFile()));
    EXPECT_TRUE(log.isDamaged());
    // Record A is not rescued from the broken text: a log that fails to parse starts out empty.
    EXPECT_TRUE(log.getAllRecord().isEmpty());
    // Reading alone changes nothing on disk.
    EXPECT_EQ(readFile(dataFile()), damaged);

    log.getOrCreateRecord("B");
    ASSERT_TRUE(log.save()) << log.lastError().toStdString();
    const QString aside = log.keptAsidePath();
    ASSERT_FALSE(aside.isEmpty());
    // The kept file stays beside the log, its name begins with the log's own name, and its bytes
    // are exactly those that could not be parsed.
    EXPECT_EQ(QFileInfo(aside).absolutePath(), QFileInfo(dataFile()).absolutePath());
    EXPECT_TRUE(QFileInfo(aside).fileName().startsWith("data.xml.damaged-"));
    EXPECT_EQ(readFile(aside), damaged);

    HDCompareLog back;
    EXPECT_TRUE(back.read(dataFile()));
    // Only B is in the new log; A now exists solely in the file kept aside.
    EXPECT_EQ(recordNames(back), QStringList({"B"}));

    // Only the damaged original is moved aside: a second save just replaces data.xml.
    ASSERT_TRUE(log.save());
    EXPECT_EQ(QDir(folder()).entryList({"data.xml.damaged-*"}, QDir::Files).size(), 1);
}

TEST_F(HDCompareLogTest, FailedSaveLeavesADamagedLogAsItWas)
{
    const QByteArray damaged = "<records><record name=\"A\"><file1>/a.dwg</file1>"; // cut short
    writeFile(dataFile(), damaged);
    HDCompareLog log;
    EXPECT_FALSE(log.read(dataFile()));
    // A log much larger than the file size the process may write (a full disk, as root would see it).
    log.getOrCreateRecord("B").setFile1(QString(64 * 1024, 'x'));
    {
        // The 64 * 1024 letters in file1 take 64 KiB as UTF-8, four times this limit, so the write
        // must fail. The block ends the limit before the second save below.
        FileSizeLimit limit(16 * 1024);
        EXPECT_FALSE(log.save());
    }
    EXPECT_FALSE(log.lastError().isEmpty());
    EXPECT_EQ(readFile(dataFile()), damaged);
    // The damage mark has to outlive the failed save, since the next save relies on it to keep the
    // old file aside.
    EXPECT_TRUE(log.isDamaged());
    EXPECT_TRUE(log.keptAsidePath().isEmpty());
    // The pattern would also catch a half-written temporary file or an early copy set aside; only
    // the untouched original may be there.
    EXPECT_EQ(QDir(folder()).entryList({"data.xml*"}, QDir::Files), QStringList({"data.xml"}));

    // Once the disk has room the damaged file is still kept aside before it is replaced.
    ASSERT_TRUE(log.save()) << log.lastError().toStdString();
    EXPECT_EQ(readFile(log.keptAsidePath()), damaged);
    HDCompareLog back;
    EXPECT_TRUE(back.read(dataFile()));
    EXPECT_EQ(recordNames(back), QStringList({"B"}));
}

TEST_F(HDCompareLogTest, SaveFailureIsReported)
{
    writeFile(folder() + "/blocker", "x");
    const QString unwritable[] = {
        folder() + "/missing-folder/data.xml",
        folder() + "/blocker/data.xml", // the folder is a file
        folder(),                       // the log path is a folder
        QString(),                      // no path at all
    };
    for (const QString& path : unwritable) {
        HDCompareLog log;
        // The result is not checked, because the four paths are unreadable in different ways; what
        // counts is that save() fails and says why.
        log.read(path);
        log.getOrCreateRecord("A");
        EXPECT_FALSE(log.save()) << path.toStdString();
        EXPECT_FALSE(log.lastError().isEmpty()) << path.toStdString();
    }
    EXPECT_EQ(readFile(folder() + "/blocker"), "x");
}

TEST_F(HDCompareLogTest, RemoveTakesTheRecordOutOfTheLog)
{
    HDCompareLog log;
    log.read(dataFile());
    log.getOrCreateRecord("A");
    HDCompareRecord b = log.getOrCreateRecord("B");
    // Asked for while the record is still in the log, as the path is needed again after the
    // removal.
    const QString checkFile = b.getCheckInfoFile();
    ASSERT_TRUE(b.saveCheckInfoFile());
    b.remove();
    EXPECT_EQ(recordNames(log), QStringList({"A"}));
    // The removal changes only the document in memory; this save carries it over to data.xml.
    ASSERT_TRUE(log.save());

    HDCompareLog back;
    back.read(dataFile());
    EXPECT_EQ(recordNames(back), QStringList({"A"}));
    // The check-info file stays on disk.
    EXPECT_TRUE(QFileInfo::exists(checkFile));
}

TEST_F(HDCompareLogTest, SaveToFileWritesACopyAndLoadFromFileAddsIt)
{
    HDCompareLog log;
    log.read(dataFile());
    HDCompareRecord r = log.getOrCreateRecord("A");
    r.setFile1("/a1.dwg");
    r.setFile2("/a2.dwg");
    // Gives the record nested content, so the import below can show that more than the name and
    // files is carried over.
    r.addCompareInfo(GDWGCompareOptions());
    const QString exported = folder() + "/record-A.xml";
    ASSERT_TRUE(r.saveToFile(exported));

    // The log keeps its record and its content.
    EXPECT_EQ(recordNames(log), QStringList({"A"}));
    EXPECT_EQ(r.getFile1(), "/a1.dwg");
    ASSERT_TRUE(log.save());
    HDCompareLog reread;
    reread.read(dataFile());
    EXPECT_EQ(recordNames(reread), QStringList({"A"}));

    QDomDocument doc;
    // Parsed without the log class, to check the exported layout itself: the record sits under a
    // root of its own, not under "records".
    ASSERT_TRUE(doc.setContent(readFile(exported)));
    EXPECT_EQ(doc.documentElement().tagName(), "MyML");
    EXPECT_EQ(doc.documentElement().firstChildElement("record").attribute("name"), "A");

    HDCompareLog other;
    // The handle starts without an element. A successful load adds the record to the log that made
    // the handle and points the handle at it.
    HDCompareRecord loaded = other.createRecord();
    ASSERT_TRUE(loaded.loadFromFile(exported));
    EXPECT_EQ(loaded.getName(), "A");
    EXPECT_EQ(loaded.getFile2(), "/a2.dwg");
    EXPECT_EQ(loaded.getCompareInfo().size(), 1);
    EXPECT_EQ(recordNames(other), QStringList({"A"}));
    // The copy leads to the same check-info file as the original, although it belongs to another
    // log.
    EXPECT_EQ(loaded.getCheckInfoFile(), r.getCheckInfoFile());

    // Files without a record, or no file at all, change nothing.
    const QString noRecord = folder() + "/none.xml";
    writeFile(noRecord, "<MyML><other/></MyML>");
    HDCompareRecord untouched = other.createRecord();
    EXPECT_FALSE(untouched.loadFromFile(noRecord));
    EXPECT_FALSE(untouched.loadFromFile(folder() + "/absent.xml"));
    EXPECT_TRUE(untouched.element().isNull());
    EXPECT_EQ(recordNames(other), QStringList({"A"}));
}
