/*
 * Tests text splitting, label comparison and the in-memory INI file. The INI tests put known bytes
 * on disk with one helper, work through the class, then check the result with a second object or
 * by reading the raw file. This separates what is held in memory from what was saved. The last two
 * tests make saving fail and check that the existing file or folder is untouched.
 */
#include "VNLMemIniFile.h"
#include "VNLStrings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

TEST(StringsTest, SplitKeepsEmptyParts)
{
    struct Case
    {
        const char* text;
        const char* sep;
        QStringList parts;
    };
    // Empty parts count at the start, middle and end, and an empty text gives one empty part, not
    // none. A separator may have several characters.
    const Case cases[] = {
        {"a|b", "|", {"a", "b"}},
        {"a||b", "|", {"a", "", "b"}},
        {"|a|", "|", {"", "a", ""}},
        {"", "|", {""}},
        {"pqw4://Extension|Frame", "|", {"pqw4://Extension", "Frame"}},
        {"a::b", "::", {"a", "b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(split(c.text, c.sep), c.parts) << c.text;
}

TEST(StringsTest, SameStrIgnoresCaseAndAcceleratorMarks)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool same;
    };
    // "R&&D" shows as "R&D", so it differs from "rd"; a lone "&" shows as nothing and equals the
    // empty text.
    const Case cases[] = {
        {"Options", "options", true},
        {"&File", "file", true},
        {"Save &As", "save as", true},
        {"R&&D", "r&&d", true},
        {"R&&D", "rd", false},
        {"File", "Files", false},
        {"", "", true},
        {"&", "", true},
        {"Edit", "&Exit", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sameStr(c.a, c.b), c.same) << c.a << " / " << c.b;
}

namespace {
// Returns void because the fatal gtest assertions need it; a failure here leaves only this helper,
// not the calling test. The file is flushed and closed when f goes out of scope.
void writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}
QByteArray readText(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so callers compare with content that is not
    // empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(MemIniFileTest, ReadsConvertsAndWritesBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Desktop.ini");
    // Holds a comment, a number with a stray letter and a line without "=", none of which may
    // disturb the valid entries.
    writeText(path, "; comment\n[Main]\nName=Plan Ä\nCount=12\nBad=12x\nOn=true\nOff=0\nbroken line\n");
    VNLMemIniFile ini(path);
    // Section and key are found whatever their case.
    EXPECT_EQ(ini.readString("main", "name", "-"), QString::fromUtf8("Plan Ä"));
    EXPECT_EQ(ini.readInteger("Main", "Count", -1), 12);
    EXPECT_EQ(ini.readInteger("Main", "Bad", -1), -1);
    EXPECT_EQ(ini.readInteger("Main", "Missing", 7), 7);
    EXPECT_TRUE(ini.readBool("Main", "On", false));
    EXPECT_FALSE(ini.readBool("Main", "Off", true));
    // "Plan Ä" is no boolean, so the default is returned.
    EXPECT_TRUE(ini.readBool("Main", "Name", true));
    ini.writeInteger("Other", "Width", 640);
    ini.writeBool("Main", "On", false);
    // A write without a section name must not spoil the save below.
    ini.writeString("", "x", "ignored");
    ASSERT_TRUE(ini.updateFile());
    // A second object reads the file anew, so these checks see what was saved and not what the
    // first one holds.
    VNLMemIniFile again(path);
    EXPECT_EQ(again.readInteger("Other", "Width", 0), 640);
    EXPECT_FALSE(again.readBool("Main", "On", true));
    EXPECT_EQ(again.readString("Main", "Name", ""), QString::fromUtf8("Plan Ä"));
}

TEST(MemIniFileTest, MissingOrEmptyFileGivesEmptyStore)
{
    VNLMemIniFile missing("/nonexistent/dir/x.ini");
    EXPECT_EQ(missing.readString("A", "B", "def"), "def");
    // Braces are needed: with parentheses this line would declare a function.
    VNLMemIniFile none{QString()};
    EXPECT_EQ(none.readInteger("A", "B", 3), 3);
    // Without a path there is nowhere to save, so the update reports failure.
    EXPECT_FALSE(none.updateFile());
}

TEST(MemIniFileTest, RenameWithAndWithoutLoad)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.ini");
    const QString b = dir.filePath("b.ini");
    writeText(a, "[S]\nK=from-a\n");
    writeText(b, "[S]\nK=from-b\n");

    VNLMemIniFile keep(a);
    // With false, only the target path changes: the values from a.ini stay in memory and the next
    // save puts them into b.ini.
    keep.rename(b, false);
    EXPECT_EQ(keep.fileName(), b);
    EXPECT_EQ(keep.readString("S", "K", ""), "from-a");
    ASSERT_TRUE(keep.updateFile());
    EXPECT_TRUE(readText(b).contains("K=from-a"));

    // The save above replaced b.ini, so its own content is restored before the loading variant is
    // tried.
    writeText(b, "[S]\nK=from-b\n");
    VNLMemIniFile load(a);
    load.rename(b, true);
    EXPECT_EQ(load.readString("S", "K", ""), "from-b");
}

TEST(MemIniFileTest, FailedUpdateLeavesOldFileWhole)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root: a read-only folder does not stop writes";
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.ini");
    writeText(path, "[S]\nK=old\n");
    VNLMemIniFile ini(path);
    ini.writeString("S", "K", "new");
    // Mode 0500 forbids creating or replacing entries in the folder, while the file's own mode
    // stays as it was.
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0500), 0);
    // Not a fatal assertion, so the line that restores the folder's mode runs even on failure; the
    // temporary folder could not be cleaned up otherwise.
    EXPECT_FALSE(ini.updateFile());
    chmod(QFile::encodeName(dir.path()).constData(), 0700);
    EXPECT_EQ(readText(path), QByteArray("[S]\nK=old\n"));
}

TEST(MemIniFileTest, FailedUpdateOnAFolderPathKeepsTheFolder)
{
    // Works as root too: a target that is a folder cannot be replaced by a file.
    QTemporaryDir dir;
    const QString path = dir.filePath("taken");
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken"));
    writeText(path + "/inside.txt", "whole");
    // Opening a path that is a folder must be tolerated as well; only the save reports the
    // failure.
    VNLMemIniFile ini(path);
    ini.writeString("S", "K", "v");
    EXPECT_FALSE(ini.updateFile());
    EXPECT_EQ(readText(path + "/inside.txt"), QByteArray("whole"));
}
