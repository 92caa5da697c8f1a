// The object-storage library is found in the program folder: a fresh temporary folder holding a copy of it.
#include "VNLPaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QTemporaryDir program;
    qputenv(VNL_PROGRAM_DIR_ENV, QFile::encodeName(program.path()));
    QFile::copy(QStringLiteral(KVX_AWS_CLIENT_FILE), program.filePath(QStringLiteral("libKVXAwsClient.so")));
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
