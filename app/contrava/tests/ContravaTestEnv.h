#pragma once

#include <QByteArray>
#include <QString>

// The Contrava tests run in one process with the program's own application object (ContravaApp, made by the
// tests' main before any case runs), in a temporary home with a program folder of its own.
namespace ContravaTestEnv {

// The temporary home of this test process (HOME, XDG folders and TMPDIR point into it).
QString home();
// The program folder the application object sees (exePath()).
QString programDir();
// The built Contrava executable, for cases that start the program as a child process.
QString programFile();
void writeFile(const QString& path, const QByteArray& content);
QByteArray readFile(const QString& path);

} // namespace ContravaTestEnv
