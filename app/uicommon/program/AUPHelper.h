#pragma once

#include "ContravaUICommonExport.h"

#include <QObject>
#include <QString>
#include <QStringList>

// Starts the outside updater PatchAgent. Its place is the setting "Updater/Path" (default: "PatchAgent" in
// the program folder); it is run directly with an argument list, never through a shell, and waited for at
// most "Updater/TimeLimitSeconds" (default 1800) before it is stopped. Both operations block the caller.
class CONTRAVAUICOMMON_EXPORT AUPHelper : public QObject
{
    Q_OBJECT
public:
    // Asks the updater ("/Code") whether a newer version exists; if so (exit code 0) runs it again without
    // arguments to update and answers true. Otherwise tells the user the version is the newest and answers
    // false. A missing updater, or one that cannot run, crashes or overruns its time, answers false and
    // shows nothing (it is logged).
    static bool checkUpdate();
    // Runs the updater with "/Tray" when it exists.
    static void startTray();

    static QString updaterPathSetting() { return QStringLiteral("Updater/Path"); }
    static QString timeLimitSetting() { return QStringLiteral("Updater/TimeLimitSeconds"); }
    static QString updaterPath();

private:
    // The exit code, or -1 when the updater did not run to a normal end.
    static int runUpdater(const QString& program, const QStringList& arguments);
};
