#include "ContravaTestEnv.h"
#include "ProcessFolders.h"
#include "TestMainSupport.h"

#include "ContravaApp.h"
#include "KVXAppInfo.h"
#include "KVXCollaborator.h"
#include "VNLPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QString g_home;
}

QString ContravaTestEnv::home()
{
    return g_home;
}

QString ContravaTestEnv::programDir()
{
    return g_home + QStringLiteral("/program");
}

QString ContravaTestEnv::programFile()
{
    return QStringLiteral(CONTRAVA_PROGRAM_FILE);
}

void ContravaTestEnv::writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

QByteArray ContravaTestEnv::readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One temporary home and program folder per test process, then the program's application object.
int main(int argc, char** argv)
{
    if (isTestListing(argc, argv)) {
        ::testing::InitGoogleTest(&argc, argv);
        return RUN_ALL_TESTS();
    }
    QTemporaryDir root;
    if (!root.isValid())
        return 2;
    g_home = root.path();
    pointProcessFoldersAt(g_home);
    QDir().mkpath(ContravaTestEnv::programDir());
    qputenv(VNL_PROGRAM_DIR_ENV, QFile::encodeName(ContravaTestEnv::programDir()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    int rc = 0;
    {
        // Only the program name: the application object parses no test option as a file to open.
        int appArgc = 1;
        ContravaApp app(appArgc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        rc = RUN_ALL_TESTS();
        // What the collaboration back end made (login manager, users) goes with the front, as at exit.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KVXCollaborator::getInstance()->resetAll(false);
        KVXCollaborator::delInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KVXAppInfo::delInstance();
    }
    return rc;
}
