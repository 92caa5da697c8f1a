/*
 * Tests how AUPHelper runs the external updater and reads its exit code, using a small shell
 * script in the updater's place. FakeUpdater writes the script and points the path setting at it;
 * the script logs its arguments, so a test can compare the exact calls in order. BoxWatch has to
 * exist before the helper is called, since it closes message boxes while the helper waits on them.
 * The last test covers the ribbon style kept by HDPermissionManager.
 */
#include "program/AUPHelper.h"
#include "program/HDPermissionManager.h"

#include "UICommonTestApp.h"
#include "VNLRegistry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A stand-in for PatchAgent: writes each call's arguments as one line, then exits with the given code.
class FakeUpdater
{
public:
    explicit FakeUpdater(const QString& body)
    {
        ensureUICommonApp();
        m_path = m_dir.path() + QStringLiteral("/PatchAgent");
        m_calls = m_dir.path() + QStringLiteral("/calls.txt");
        QFile script(m_path);
        script.open(QIODevice::WriteOnly);
        // The brackets make a call without arguments visible: it leaves the line "[]", while a
        // call with /Code leaves "[/Code]". Both placeholders are filled in one pass, so a percent
        // sign in either text stays as it is.
        script.write(QStringLiteral("#!/bin/sh\necho \"[$*]\" >> '%1'\n%2\n").arg(m_calls, body).toUtf8());
        // Closed before anything runs it: the content must be on disk, and Linux refuses to
        // execute a file that is still open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        VNLRegistry::writeValue(QString(), AUPHelper::updaterPathSetting(), m_path);
    }
    ~FakeUpdater()
    {
        // Settings outlive the test, so the path and the time limit are both cleared, whether or
        // not the test set a limit.
        VNLRegistry::writeValue(QString(), AUPHelper::updaterPathSetting(), QVariant());
        VNLRegistry::writeValue(QString(), AUPHelper::timeLimitSetting(), QVariant());
    }
    QStringList calls() const
    {
        QFile file(m_calls);
        // The log is created by the first call, so a missing file means that the updater was not
        // run.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Deletes the script but leaves the path setting, which then names a program that does not
    // exist.
    void remove() { QFile::remove(m_path); }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_calls;
};

// Closes every message box that opens and keeps its text.
struct BoxWatch
{
    // A modal box blocks its caller but runs its own event loop, in which this timer still fires.
    // Each tick of 20 ms looks for an active message box, notes its title and text, and accepts it
    // so that the caller goes on.
    BoxWatch()
    {
        ensureUICommonApp();
        QObject::connect(&timer, &QTimer::timeout, [this]() {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                titles << box->windowTitle();
                texts << box->text();
                box->accept();
            }
        });
        timer.start(20);
    }
    QTimer timer;
    QStringList titles;
    QStringList texts;
};

// Exit code 0 from the /Code run means a newer version: the updater is started again without
// arguments, and no box appears.
TEST(AUPHelperTest, NewerVersionRunsTheUpdaterTwice)
{
    FakeUpdater updater(QStringLiteral("exit 0"));
    BoxWatch boxes;
    EXPECT_TRUE(AUPHelper::checkUpdate());
    EXPECT_EQ(updater.calls(), QStringList({"[/Code]", "[]"}));
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST(AUPHelperTest, NoNewerVersionShowsTheBox)
{
    FakeUpdater updater(QStringLiteral("exit 1"));
    BoxWatch boxes;
    EXPECT_FALSE(AUPHelper::checkUpdate());
    // With exit code 1 it stays at the one query; the second start must not happen.
    EXPECT_EQ(updater.calls(), QStringList({"[/Code]"}));
    EXPECT_EQ(boxes.titles, QStringList({"Information"}));
    EXPECT_EQ(boxes.texts, QStringList({"Your application is already the newest version."}));
}

TEST(AUPHelperTest, MissingUpdaterAnswersFalseQuietly)
{
    FakeUpdater updater(QStringLiteral("exit 0"));
    updater.remove();
    BoxWatch boxes;
    EXPECT_FALSE(AUPHelper::checkUpdate());
    AUPHelper::startTray();
    EXPECT_TRUE(updater.calls().isEmpty());
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST(AUPHelperTest, ArgumentsReachNoShell)
{
    // A path with shell characters is one program name, not a command line.
    QTemporaryDir dir;
    // A shell would split this path at the blank and the semicolon and then run "touch pwned",
    // leaving a file behind.
    const QString odd = dir.path() + QStringLiteral("/Patch Agent;touch pwned");
    QFile::copy(QStringLiteral("/bin/true"), odd);
    QFile::setPermissions(odd, QFile::ReadOwner | QFile::ExeOwner);
    VNLRegistry::writeValue(QString(), AUPHelper::updaterPathSetting(), odd);
    // True needs exit code 0, so the copied program was really found and run under its full odd
    // name.
    EXPECT_TRUE(AUPHelper::checkUpdate());
    // A relative name would land in the working directory, hence a look there as well as in the
    // temporary folder.
    EXPECT_FALSE(QFile::exists(QStringLiteral("pwned")));
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/pwned")));
    VNLRegistry::writeValue(QString(), AUPHelper::updaterPathSetting(), QVariant());
}

TEST(AUPHelperTest, OverrunningUpdaterIsStopped)
{
    // exec: the limit stops the updater itself, not a shell whose child would keep the test waiting.
    // Left running, it would hold the check for its 90 s: half of that tells the two apart on any machine.
    FakeUpdater updater(QStringLiteral("exec sleep 90"));
    VNLRegistry::writeValue(QString(), AUPHelper::timeLimitSetting(), 1);
    BoxWatch boxes;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(AUPHelper::checkUpdate());
    EXPECT_LT(clock.elapsed(), 45000);
    // A stopped updater gave no answer, so the box about the newest version must not appear.
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST(AUPHelperTest, TrayStartPassesTray)
{
    FakeUpdater updater(QStringLiteral("exit 3"));
    AUPHelper::startTray();
    EXPECT_EQ(updater.calls(), QStringList({"[/Tray]"}));
}

// Deletes the singleton first, so a style set elsewhere in the process cannot leak in. After the
// second deletion getInstance makes a new object, which starts at 0 again instead of keeping the
// 2.
TEST(HDPermissionManagerTest, RibbonBarStyleStartsNormal)
{
    HDPermissionManager::delInstance();
    EXPECT_EQ(HDPermissionManager::getInstance()->getRibbonBarStyle(), 0);
    HDPermissionManager::getInstance()->setRibbonBarStyle(2);
    EXPECT_EQ(HDPermissionManager::getInstance()->getRibbonBarStyle(), 2);
    HDPermissionManager::delInstance();
    EXPECT_EQ(HDPermissionManager::getInstance()->getRibbonBarStyle(), 0);
}

} // namespace
