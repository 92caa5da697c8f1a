#pragma once

// For test programs whose own main() starts the application: HOME, the XDG folders and the temporary folder
// point into one folder of this process before anything reads them, and the processes a test starts
// inherit them.

#include <QDir>
#include <QFile>
#include <QString>

#include "VNLPaths.h"

inline void pointProcessFoldersAt(const QString& home)
{
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + "/config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + "/data"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home + "/cache"));
    // Workers leave files in the temporary folder: each test process has its own.
    QDir().mkpath(home + "/tmp");
    qputenv("TMPDIR", QFile::encodeName(home + "/tmp"));
}

// A private home whose "program" folder is the program folder, for test programs that start the
// framework's application.
inline void enterPrivateTestHome(const QString& home)
{
    pointProcessFoldersAt(home);
    QDir().mkpath(home + "/program");
    qputenv(VNL_PROGRAM_DIR_ENV, QFile::encodeName(home + "/program"));
}
