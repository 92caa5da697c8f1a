/*
 * Resolves the data folder from the user's settings and passes the log's path on through the
 * static HDCompareLog::s_dataFileName. A folder given to setPath reaches that static only at the
 * next prepare.
 */
#include "results/HDDataFolder.h"

#include "results/HDCompareLog.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

QString HDDataFolder::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Harlo/Contrava/data";
}

QString HDDataFolder::path()
{
    QSettings s(settingsOrganization(), settingsApplication());
    const QString folder = s.value(settingsKey()).toString();
    return folder.isEmpty() ? defaultPath() : QDir::cleanPath(folder);
}

void HDDataFolder::setPath(const QString& folder)
{
    QSettings s(settingsOrganization(), settingsApplication());
    s.setValue(settingsKey(), QDir::cleanPath(folder));
}

QString HDDataFolder::prepare()
{
    const QString folder = QDir(path()).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return QString();
    HDCompareLog::s_dataFileName = folder + "/data.xml";
    return HDCompareLog::s_dataFileName;
}
