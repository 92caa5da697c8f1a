/*
 * Checks the log through the files it writes, and the digests against known MD5 values. The log is
 * process-wide, so each test that reads a file closes the log first, and error counts are compared
 * as differences.
 */
#include "KVXLog.h"
#include "KVXSystem.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Each line ends in a newline, so "a\nb\n" splits into "a", "b" and an empty string, which is
    // dropped.
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

TEST(KVXLogTest, CallsBeforeInitAreHarmless)
{
    KVXLog::closeLog();
    // initLog does not reset the counter, so the test measures from its current value.
    const int before = KVXLog::errorCount();
    KVXLog::logInfo("nowhere");
    KVXLog::logError("nowhere");
    EXPECT_EQ(KVXLog::errorCount(), before + 1);
    EXPECT_FALSE(KVXLog::initLog(QString(), "X", 0));
    KVXLog::logInfo("still nowhere");
}

TEST(KVXLogTest, ThreadsWriteWholeLinesInCallOrder)
{
    QTemporaryDir dir;
    // The folder "sub" does not exist yet; initLog has to create it.
    const QString path = dir.path() + "/sub/log.txt";
    ASSERT_TRUE(KVXLog::initLog(path, "CONTRAVA", 0));
    const int errorsBefore = KVXLog::errorCount();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 1000; ++i) {
                const QString text =
                    QStringLiteral("thread %1 line %2 payload-payload-payload").arg(t).arg(i);
                // True for 0, 100 and so on up to 900: ten errors per thread, 80 for the eight
                // threads.
                if (i % 100 == 0)
                    KVXLog::logError(text);
                else
                    KVXLog::logInfo(text);
            }
        });
    for (auto& th : threads)
        th.join();
    KVXLog::logInfo("[CONTRAVA-2.1.0.0 end with 80 errors]");
    KVXLog::closeLog();
    EXPECT_EQ(KVXLog::errorCount() - errorsBefore, 80);

    const QStringList lines = readLines(path);
    ASSERT_EQ(lines.size(), 8000 + 2); // start line, the threads' lines, end line
    const QRegularExpression form(
        "^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\[(INFO|ERROR)\\] thread (\\d) line (\\d+) "
        "payload-payload-payload$");
    // Holds the line number expected next from each thread. Threads may interleave freely, but a
    // lost, repeated or swapped line within one thread breaks its count.
    int next[8] = {0};
    for (int i = 1; i <= 8000; ++i) {
        const auto m = form.match(lines.at(i));
        ASSERT_TRUE(m.hasMatch()) << lines.at(i).toStdString();
        const int t = m.captured(2).toInt();
        EXPECT_EQ(m.captured(3).toInt(), next[t]++); // each thread's lines in its call order
    }
    EXPECT_TRUE(lines.last().endsWith("end with 80 errors]"));
}

TEST(KVXLogTest, InitEmptiesThePreviousLog)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/log.txt";
    ASSERT_TRUE(KVXLog::initLog(path, "A", 0));
    KVXLog::logInfo("first run");
    ASSERT_TRUE(KVXLog::initLog(path, "A", 0));
    KVXLog::logInfo("second run");
    KVXLog::closeLog();
    const QStringList lines = readLines(path);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.at(1).endsWith("second run"));
}

TEST(KVXLogTest, UnwritableLogFails)
{
    QTemporaryDir dir;
    // A plain file stands where the log's folder would have to be, so the folder cannot be created
    // and opening the log must fail.
    QFile blocker(dir.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(KVXLog::initLog(dir.path() + "/file/log.txt", "A", 0));
    KVXLog::logInfo("harmless");
}

TEST(KVXSystemTest, Digests)
{
    EXPECT_EQ(KVXSystem::MD5(QString()), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(KVXSystem::MD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    QTemporaryDir dir;
    QFile f(dir.path() + "/abc");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("abc");
    f.close();
    EXPECT_EQ(KVXSystem::fileMD5(f.fileName()), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(KVXSystem::fileMD5(dir.path() + "/missing"), "");
    // A directory cannot be opened as a file, so it gives the same empty result as a missing path.
    EXPECT_EQ(KVXSystem::fileMD5(dir.path()), "");
}
