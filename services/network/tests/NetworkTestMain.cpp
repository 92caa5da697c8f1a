// The LAN calls run local event loops, which need an application object. The program folder is a fresh
// temporary folder, into which the object-storage tests put their library.
#include "VNLPaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QTemporaryDir program;
    qputenv(VNL_PROGRAM_DIR_ENV, QFile::encodeName(program.path()));
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
