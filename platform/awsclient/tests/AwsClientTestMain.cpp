// The object-storage library is found in the program folder: a fresh temporary folder holding a copy of it.
#include "TestMainSupport.h"
#include "VNLPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

int main(int argc, char** argv)
{
    TestMainSetup setup;
    setup.offscreen = false;
    setup.programFolder = TestMainSetup::Fresh;
    setup.beforeCases = [] {
        const QDir program(QFile::decodeName(qgetenv(VNL_PROGRAM_DIR_ENV)));
        QFile::copy(QStringLiteral(KVX_AWS_CLIENT_FILE),
                    program.filePath(QStringLiteral("libKVXAwsClient.so")));
    };
    return runTestMain<QCoreApplication>(argc, argv, setup);
}
