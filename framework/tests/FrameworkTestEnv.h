#pragma once

#include "TestUtilityApp.h"

#include <QCoreApplication>
#include <QString>

// The test application of this process and its temporary home (see FrameworkTestMain.cpp).
namespace FrameworkTestEnv {

inline TestUtilityApp* app()
{
    return static_cast<TestUtilityApp*>(QCoreApplication::instance());
}

QString home();
QString programDir();
int fileMode(const QString& path);
void writeFile(const QString& path, const QByteArray& content);
QByteArray readFile(const QString& path);

} // namespace FrameworkTestEnv
