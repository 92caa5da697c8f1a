// The application desktop on real files: first start from the shipped defaults, saving all three files,
// names with "/", writes kept before load, and folders that cannot be made.
#include "ProgramDir.h"

#include "VNLAppDesktop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Makes the folder first, because QFile creates no directories. A failed ASSERT in here leaves
// just this helper, and the calling test runs on.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A missing file and an empty one both give an empty array, so tests that care about the
// difference ask QFile::exists.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each test gets its own temporary folder for saved desktops, but the shipped defaults lie in the
// program folder that the whole process shares. They are therefore written anew before each test
// and removed after it, and a test may delete or replace them freely.
class Desktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body.
        ASSERT_TRUE(dir.isValid());
        defaults = FrameTest::programDir() + "Desktop/DefaultDesktop/";
        writeFile(defaults + "WMTSetting.xml", "<WMTSetting><Grid size=\"10\"/></WMTSetting>");
        writeFile(defaults + "ColorSetting.xml", "<ColorSetting><Added color=\"0xFF0000\"/></ColorSetting>");
    }
    void TearDown() override { QDir(FrameTest::programDir() + "Desktop").removeRecursively(); }

    QTemporaryDir dir;
    QString defaults;
};

} // namespace

// Loading copies WMTSetting.xml into the desktop's folder but not ColorSetting.xml, whose document
// is still filled from the defaults. The colour file and Desktop.ini appear there with the first
// save.
TEST_F(Desktop, FirstStartCopiesAndReadsDefaultsThenSaveWritesAll)
{
    VNLAppDesktop desktop;
    desktop.load("DefaultDesktop", dir.path());
    const QString folder = dir.path() + "/DefaultDesktop/";
    EXPECT_TRUE(QFile::exists(folder + "WMTSetting.xml"));
    EXPECT_FALSE(QFile::exists(folder + "ColorSetting.xml"));
    EXPECT_FALSE(QFile::exists(folder + "Desktop.ini"));
    EXPECT_EQ(desktop.getSettingDocument().documentElement().tagName(), "WMTSetting");
    EXPECT_EQ(desktop.getColorSettingDocument().documentElement().tagName(), "ColorSetting");
    EXPECT_EQ(desktop.getName(), "DefaultDesktop");
    EXPECT_EQ(desktop.getPath(), dir.path());

    desktop.writeInteger("Layout", "Split", 42);
    // QDomDocument shares its data between copies, so the attribute set through the returned
    // document is part of what save() writes.
    desktop.getSettingDocument().documentElement().setAttribute("changed", "1");
    desktop.save("DefaultDesktop", dir.path());
    EXPECT_TRUE(readFile(folder + "Desktop.ini").contains("Split=42"));
    EXPECT_TRUE(readFile(folder + "WMTSetting.xml").contains("changed=\"1\""));
    EXPECT_TRUE(readFile(folder + "ColorSetting.xml").contains("Added"));

    // A second start finds what was saved.
    VNLAppDesktop again;
    again.load("DefaultDesktop", dir.path());
    EXPECT_EQ(again.readInteger("Layout", "Split", 0), 42);
    EXPECT_EQ(again.getSettingDocument().documentElement().attribute("changed"), "1");
}

// Without a directory the waiting value must land neither in the program folder nor in the
// temporary one.
TEST_F(Desktop, EmptyDirectoryWritesNothing)
{
    VNLAppDesktop desktop;
    desktop.writeString("A", "B", "C");
    desktop.save("Empty", "");
    EXPECT_FALSE(QDir(FrameTest::programDir() + "Empty").exists());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(Desktop, WritesBeforeLoadAreKept)
{
    VNLAppDesktop desktop;
    desktop.writeString("User", "Name", "Ada");
    // "Fresh" has no Desktop.ini, so there is nothing to replace the value written before.
    desktop.load("Fresh", dir.path());
    EXPECT_EQ(desktop.readString("User", "Name", ""), "Ada");
    // A folder with its own Desktop.ini replaces the memory.
    writeFile(dir.path() + "/Kept/Desktop.ini", "[User]\nName=Grace\n");
    desktop.load("Kept", dir.path());
    EXPECT_EQ(desktop.readString("User", "Name", ""), "Grace");
}

TEST_F(Desktop, NameWithSlashMakesNestedFolders)
{
    VNLAppDesktop desktop;
    desktop.load("Team/Alice", dir.path());
    EXPECT_EQ(desktop.getName(), "Team/Alice");
    desktop.save("Team/Alice", dir.path());
    EXPECT_TRUE(QFile::exists(dir.path() + "/Team/Alice/Desktop.ini"));
    EXPECT_TRUE(QFile::exists(dir.path() + "/Team/Alice/ColorSetting.xml"));
    // On systems where a backslash is an ordinary character in file names, a path built with the
    // wrong separator would show up here as one entry like "Team\Alice".
    EXPECT_FALSE(QDir(dir.path()).entryList().join(",").contains("\\"));
}

// Covers two roads to an empty document: WMTSetting.xml exists but is not well-formed, and
// ColorSetting.xml is found neither in the folder nor among the defaults. Both give a null root
// element.
TEST_F(Desktop, MissingOrBrokenFilesGiveEmptyDocuments)
{
    QDir(defaults).removeRecursively();
    writeFile(dir.path() + "/Broken/WMTSetting.xml", "<WMTSetting><unclosed>");
    VNLAppDesktop desktop;
    desktop.load("Broken", dir.path());
    EXPECT_TRUE(desktop.getSettingDocument().documentElement().isNull());
    EXPECT_TRUE(desktop.getColorSettingDocument().documentElement().isNull());
}

namespace {
// Global because a Qt message handler is a plain function and can carry no state of its own. Tests
// clear it before installing collect().
QStringList g_messages;
void collect(QtMsgType, const QMessageLogContext&, const QString& message);
} // namespace

// With no shipped defaults, saving writes no empty XML file, and no later start warns of one; an empty
// file that an earlier version left counts as none, and the shipped copy replaces it once there is one.
TEST_F(Desktop, NoDocumentWritesNoEmptyFileAndEmptyFilesCountAsNone)
{
    QDir(defaults).removeRecursively();
    const QString folder = dir.path() + "/DefaultDesktop/";
    {
        VNLAppDesktop desktop;
        desktop.load("DefaultDesktop", dir.path());
        desktop.save("DefaultDesktop", dir.path());
    }
    // Desktop.ini is written even when there is no XML document to save.
    EXPECT_TRUE(QFile::exists(folder + "Desktop.ini"));
    EXPECT_FALSE(QFile::exists(folder + "WMTSetting.xml"));
    EXPECT_FALSE(QFile::exists(folder + "ColorSetting.xml"));

    writeFile(folder + "WMTSetting.xml", "");
    writeFile(folder + "ColorSetting.xml", "");
    g_messages.clear();
    // The handler is in place just for the load, so the list holds messages from there and not
    // from the test's own steps.
    QtMessageHandler previous = qInstallMessageHandler(collect);
    VNLAppDesktop quiet;
    quiet.load("DefaultDesktop", dir.path());
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join("\n").toStdString();

    writeFile(defaults + "WMTSetting.xml", "<WMTSetting/>");
    writeFile(defaults + "ColorSetting.xml", "<ColorSetting/>");
    VNLAppDesktop shipped;
    shipped.load("DefaultDesktop", dir.path());
    EXPECT_EQ(shipped.getSettingDocument().documentElement().tagName(), "WMTSetting");
    EXPECT_EQ(shipped.getColorSettingDocument().documentElement().tagName(), "ColorSetting");
    // The file on disk is compared as well: the shipped copy must take the place of the empty one,
    // not merely be read in its stead.
    EXPECT_EQ(readFile(folder + "WMTSetting.xml"), "<WMTSetting/>");
}

namespace {
void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    // Keeps messages of any type, so a debug line would also break the silence expected above.
    g_messages << message;
}
} // namespace

TEST_F(Desktop, UnmakeableFolderLogsAndWritesNothing)
{
    // A plain file where a parent folder is needed makes mkpath fail whatever rights the test runs
    // with.
    writeFile(dir.path() + "/blocker", "a file where the folder would be");
    VNLAppDesktop desktop;
    desktop.writeString("A", "B", "C");
    g_messages.clear();
    QtMessageHandler previous = qInstallMessageHandler(collect);
    desktop.save("Name", dir.path() + "/blocker");
    qInstallMessageHandler(previous);
    // Must be an ASSERT, since first() below needs a non-empty list.
    ASSERT_EQ(g_messages.size(), 1);
    EXPECT_EQ(g_messages.first(), "Create Dir Failed: " + dir.path() + "/blocker/Name/");
    EXPECT_EQ(readFile(dir.path() + "/blocker"), "a file where the folder would be");
    // A failed save leaves the values in memory, so they can still be read.
    EXPECT_EQ(desktop.readString("A", "B", ""), "C");
}
