#pragma once
// Every test process gets its own settings folder before anything reads a setting, so tests never see the
// user's settings, nor each other's when ctest runs them side by side.
#include <QSettings>
#include <QString>

QSettings testSettings();
