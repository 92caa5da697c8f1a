#include "ProgramDir.h"

#include "VNLPaths.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// The program folder is read once per process, so it is moved before anything can ask for it.
struct ProgramDirSetup
{
    ProgramDirSetup()
    {
        path = QDir::tempPath() + QStringLiteral("/uifw-program-%1/").arg(QCoreApplication::applicationPid());
        QDir().mkpath(path);
        qputenv(VNL_PROGRAM_DIR_ENV, path.toLocal8Bit());
    }
    ~ProgramDirSetup() { QDir(path).removeRecursively(); }
    QString path;
};

ProgramDirSetup& setup()
{
    static ProgramDirSetup instance;
    return instance;
}

const bool g_setUp = (setup(), true);

} // namespace

QString FrameTest::programDir()
{
    return setup().path;
}
