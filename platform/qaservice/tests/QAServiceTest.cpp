/*
 * Starts the service twice against a temporary log, then reads the log back for one message and no
 * password.
 */
#include "KVXLog.h"
#include "KVXQAService.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(KVXQAService, AnswersFalseLogsOnceAndKeepsNoLogin)
{
    QTemporaryDir dir;
    const QString log = dir.path() + "/log.txt";
    ASSERT_TRUE(KVXLog::initLog(log, "TEST", 0));
    KVXQAService* service = KVXQAService::getInstance();
    // The second start proves that m_reported holds the message to one.
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(
            service->InitUserQALib(0, QRect(0, 0, 800, 600), "jane", "s3cret-pass", "CTV", QString()));
    service->freeUserQALib();
    EXPECT_FALSE(service->isLoaded());
    KVXLog::closeLog();
    QFile file(log);
    // Stops the test here on failure, since the password check below would pass on empty text.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_EQ(text.count("not available"), 1);
    EXPECT_FALSE(text.contains("s3cret-pass"));
    KVXQAService::delInstance();
}
