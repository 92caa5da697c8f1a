#pragma once

#include <QByteArray>
#include <QString>

// The temporary program folder of the test run, ending with "/".
QString testProgramDir();
// Writes res/Theme_<name>/HWMRibbonStyle.ini under it.
void writeTheme(const QString& name, const QByteArray& content);
