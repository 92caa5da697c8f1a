/*
 * Runs an external updater as a child process and turns its outcome into one number. The path and
 * time limit are read from settings at each use, so a changed setting counts from the next run.
 * checkUpdate first asks with one run, then updates with a second; both go through runUpdater,
 * which blocks until the child ends or is stopped.
 */
#include "program/AUPHelper.h"

#include "KVXLog.h"
#include "VNLRegistry.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>

namespace {

constexpr int kDefaultTimeLimitSeconds = 1800;

int timeLimitMs()
{
    bool ok = false;
    const int seconds = VNLRegistry::readString(QString(), AUPHelper::timeLimitSetting(),
                                                QString::number(kDefaultTimeLimitSeconds))
                            .toInt(&ok);
    // Unreadable, zero or negative settings give 1800 s, that is 1800000 ms; a negative wait would
    // mean no limit to QProcess.
    return (ok && seconds > 0 ? seconds : kDefaultTimeLimitSeconds) * 1000;
}

} // namespace

QString AUPHelper::updaterPath()
{
    return VNLRegistry::readString(QString(), updaterPathSetting(),
                                   QCoreApplication::applicationDirPath() + QStringLiteral("/PatchAgent"));
}

int AUPHelper::runUpdater(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments, QIODevice::NotOpen);
    if (!process.waitForStarted()) {
        KVXLog::logError(QStringLiteral("Updater %1 cannot run: %2").arg(program, process.errorString()));
        return -1;
    }
    if (!process.waitForFinished(timeLimitMs())) {
        KVXLog::logError(QStringLiteral("Updater %1 %2 overran its time and was stopped.")
                             .arg(program, arguments.join(QLatin1Char(' '))));
        // kill() does not wait, so a short wait follows to let the child end before the QProcess
        // is destroyed.
        process.kill();
        process.waitForFinished(5000);
        return -1;
    }
    // The exit code means nothing after a crash, so the status is tested first.
    if (process.exitStatus() != QProcess::NormalExit) {
        KVXLog::logError(QStringLiteral("Updater %1 ended abnormally.").arg(program));
        return -1;
    }
    return process.exitCode();
}

bool AUPHelper::checkUpdate()
{
    const QString program = updaterPath();
    if (!QFileInfo(program).isFile())
        return false;
    const int answer = runUpdater(program, {QStringLiteral("/Code")});
    if (answer == 0) {
        // The result of this run is ignored: true means an update was offered, not that it
        // succeeded.
        runUpdater(program, {});
        return true;
    }
    if (answer > 0)
        QMessageBox::information(QApplication::activeWindow(), tr("Information"),
                                 tr("Your application is already the newest version."), QMessageBox::Ok);
    return false;
}

void AUPHelper::startTray()
{
    const QString program = updaterPath();
    if (QFileInfo(program).isFile())
        runUpdater(program, {QStringLiteral("/Tray")});
}
