#pragma once

#include "HarlLibExport.h"

#include <QString>

// Where the compare log and its check-info files live: one user setting, by default the
// shared application data folder + "/Harlo/Contrava/data".
class HARLLIB_EXPORT HDDataFolder
{
public:
    // Settings organisation/application and key that hold the folder.
    static QString settingsOrganization() { return QStringLiteral("Harlo"); }
    static QString settingsApplication() { return QStringLiteral("Contrava"); }
    static QString settingsKey() { return QStringLiteral("compare/dataFolder"); }

    static QString defaultPath();
    // The configured folder, or the default when none is set.
    static QString path();
    static void setPath(const QString& folder);

    // Creates the folder when missing and sets HDCompareLog::s_dataFileName to its "data.xml".
    // Returns that file path, or empty (s_dataFileName left alone) when the folder cannot be made.
    static QString prepare();
};
