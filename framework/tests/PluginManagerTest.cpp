// The plug-in manager: the program's "plugins" folder, libraries that are no plug-ins, plug-ins that start
// or refuse, and folders or files that another account could have written.
#include "FrameworkTestEnv.h"
#include "LogCapture.h"
#include "hxBizEngine.h"
#include "hxPluginManager.h"

#include <QDir>
#include <QFile>
#include <QMetaType>

#include <gtest/gtest.h>

namespace {

using FrameworkTestEnv::app;

// Both hooks delete the "plugins" folder beside the program, so a library left by an aborted run
// cannot be loaded by the next test. started() reads an application-wide property, which would
// otherwise carry names from one test into another.
class PluginManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(folder()).removeRecursively();
        // Setting an invalid QVariant removes the dynamic property, so started() gives an empty
        // list until a plug-in writes its name.
        QCoreApplication::instance()->setProperty("initializedPlugins", QVariant());
    }
    void TearDown() override { QDir(folder()).removeRecursively(); }
    static QString folder() { return FrameworkTestEnv::programDir() + "/plugins"; }
    static QString install(const char* library, const QString& name)
    {
        QDir().mkpath(folder());
        // mkpath() follows the process umask; fixing the mode to 0755 keeps a loose umask from
        // making the folder writable by others, in which case LoadPlugins() would refuse it whole.
        QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                            QFile::ExeOther);
        const QString target = folder() + "/" + name;
        // QFile::copy() never overwrites, so the name must still be free in the folder.
        EXPECT_TRUE(QFile::copy(QString::fromUtf8(library), target));
        return target;
    }
    static QStringList started() { return QCoreApplication::instance()->property("initializedPlugins").toStringList(); }

    LogCapture log;
};

TEST_F(PluginManagerTest, MissingFolderStillRegistersTheLayoutActions)
{
    EXPECT_EQ(app()->getBizEngine()->getPluginDir(), folder());
    // A missing folder gives false. A folder that was scanned gives true even if none of its files
    // could be loaded, as the tests below show.
    EXPECT_FALSE(hxPluginManager::getInstance()->LoadPlugins());
    EXPECT_NE(QMetaType::type("KVXSeparatorAction"), 0);
    EXPECT_NE(QMetaType::type("hxSpacerAction"), 0);
    // The engine goes on without plug-ins.
    EXPECT_TRUE(app()->getBizEngine()->Execute());
    EXPECT_TRUE(log.lines().isEmpty()) << log.text();
}

// A text file and a cut-off library, both named like libraries: each fails with its three lines.
TEST_F(PluginManagerTest, FilesNamedLikeLibrariesThatAreNone)
{
    QFile plugin(QString::fromUtf8(KVX_PLUGIN_ACCEPTING));
    ASSERT_TRUE(plugin.open(QIODevice::ReadOnly));
    const struct
    {
        const char* name;
        // The second file is the first 200 bytes of a real library: it begins like one, but the
        // rest is cut off.
        QByteArray content;
    } files[] = {{"libnotes.so", "just some notes\n"}, {"libbroken.so.2", plugin.read(200)}};
    for (const auto& f : files) {
        QDir(folder()).removeRecursively();
        FrameworkTestEnv::writeFile(folder() + "/" + f.name, f.content);
        FrameworkTestEnv::writeFile(folder() + "/readme.txt", "not even named like a library\n");
        // The capture keeps growing over both rounds, so the lines of this round are those after
        // this count.
        const int before = log.lines().size();
        EXPECT_TRUE(hxPluginManager::getInstance()->LoadPlugins());
        const QStringList lines = log.lines().mid(before);
        // Exactly three lines also proves that readme.txt was passed over silently.
        ASSERT_EQ(lines.size(), 3) << log.text();
        EXPECT_EQ(lines[0], folder() + "/" + f.name);
        EXPECT_TRUE(lines[1].startsWith("LoadPlugin faild :")) << log.text();
        // Some reason must follow the prefix, but its wording is left open.
        EXPECT_GT(lines[1].size(), QString("LoadPlugin faild :").size());
        EXPECT_EQ(lines[2], QStringLiteral("The plugin file: %1 load faild.").arg(f.name));
    }
    EXPECT_TRUE(started().isEmpty());
}

TEST_F(PluginManagerTest, PluginOfAnotherInterface)
{
    const QString path = install(KVX_PLUGIN_OTHER, "libother.so");
    EXPECT_TRUE(hxPluginManager::getInstance()->LoadPlugins());
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 3) << log.text();
    EXPECT_EQ(lines[0], path);
    EXPECT_TRUE(lines[1].startsWith("LoadPlugin faild :")) << log.text();
    EXPECT_EQ(lines[2], "The plugin file: libother.so load faild.");
    EXPECT_FALSE(hxPluginManager::getInstance()->LoadPlugin(path));
}

TEST_F(PluginManagerTest, PluginsThatStartAndRefuse)
{
    install(KVX_PLUGIN_ACCEPTING, "libaccepting.so");
    install(KVX_PLUGIN_REFUSING, "librefusing.so.1");
    EXPECT_TRUE(hxPluginManager::getInstance()->LoadPlugins());
    QStringList names = started();
    // Sorting keeps the check independent of the order in which the folder is read.
    names.sort();
    EXPECT_EQ(names, QStringList({"accepting", "refusing"}));
    // The refusing plug-in wrote its name before it refused, so it appears in started() and still
    // gets a failure line. It is one line here, against three for a file that cannot be loaded at
    // all.
    EXPECT_EQ(log.lines(), QStringList({"The plugin file: librefusing.so.1 load faild."}));
    // Asking again for a library that is already loaded counts as success.
    EXPECT_TRUE(hxPluginManager::getInstance()->LoadPlugin(folder() + "/libaccepting.so"));
}

TEST_F(PluginManagerTest, WritableByOthersIsSkipped)
{
    const QString path = install(KVX_PLUGIN_ACCEPTING, "libaccepting.so");
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOther);
    EXPECT_TRUE(hxPluginManager::getInstance()->LoadPlugins());
    EXPECT_TRUE(started().isEmpty());
    EXPECT_EQ(log.lines(), QStringList({"The plugin file: libaccepting.so is writable by others; skipped."}));

    // The file gets its mode back first, so that only the folder's write bit can be the cause of
    // the next refusal.
    QFile::setPermissions(path, QFile::permissions(path) & ~QFile::WriteOther);
    QFile::setPermissions(folder(), QFile::permissions(folder()) | QFile::WriteOther);
    EXPECT_FALSE(hxPluginManager::getInstance()->LoadPlugins());
    EXPECT_TRUE(started().isEmpty());
    // The log still holds the line about the file from the first pass, hence a search instead of
    // an exact comparison.
    EXPECT_TRUE(log.contains(
        QStringLiteral("The plugin folder: %1 is writable by others; no plugin loaded.").arg(folder())))
        << log.text();
}

} // namespace
