/*
 * Implements the recording server and the test program's main. Records go to one list and the
 * other calls, as short strings in call order, to a second, so tests can check order by comparing
 * lists.
 */
#include "CollectorTestEnv.h"
#include "TestMainSupport.h"

#include "VNLPaths.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

std::vector<RecordingRhyServer::Record>& RecordingRhyServer::records()
{
    static std::vector<Record> list;
    return list;
}

QStringList& RecordingRhyServer::calls()
{
    static QStringList list;
    return list;
}

void RecordingRhyServer::start(const QString& appName, const QString& appVersion)
{
    calls() << "1:" + appName + "/" + appVersion;
}

void RecordingRhyServer::logAction(const QString& category, const QString& record)
{
    records().push_back({category, record});
}

void RecordingRhyServer::logActCount(const QString& name, long count)
{
    calls() << QString("3:%1=%2").arg(name).arg(count);
}

void RecordingRhyServer::lastAnswer(QString* text, bool* hasText)
{
    *text = QString();
    *hasText = false;
    calls() << "5";
}

void RecordingRhyServer::activate()
{
    calls() << "10";
}

int main(int argc, char** argv)
{
    // Listing the tests needs neither a temporary directory nor a QApplication, so it returns
    // before either is made.
    if (isTestListing(argc, argv)) {
        ::testing::InitGoogleTest(&argc, argv);
        return RUN_ALL_TESTS();
    }
    // Declared before the application, so the directory is removed only after the application is
    // destroyed.
    QTemporaryDir program;
    qputenv(VNL_PROGRAM_DIR_ENV, QFile::encodeName(program.path()));
    useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
