/*
 * Packs an error log and recent network logs into a zip in the temporary folder and uploads it.
 * doWork checks the log, collects the files, compresses them and sends the archive, in that order;
 * a failing step ends the work with false. The log is deleted only after the upload has succeeded,
 * so after a failure it is still there for another attempt.
 */
#include "KVXLogfileUploadWorker.h"

#include "KVXLog.h"
#include "KVXNetwork.h"
#include "KVXUtilityApp.h"
#include "KVXZipFile.h"
#include "hxServerRequest.h"
#include "hxUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Network logs carry their start time in the name, so the last by name are the newest.
constexpr int kNetworkLogs = 3;

} // namespace

KVXLogfileUploadWorker::KVXLogfileUploadWorker(const QString& logFile) : m_sLogFile(logFile) {}

// Unsafe characters are replaced one for one, then the leading dots, so the length stays the same:
// "..\a b" becomes ".._a_b" and then "___a_b". Dots further on, as in a mail address, are kept.
// Different names can give the same result, for example "a b" and "a_b".
QString KVXLogfileUploadWorker::fileNamePart(const QString& userName)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9@._+-]"));
    static const QRegularExpression leadingDots(QStringLiteral("^\\.+"));
    QString part = userName;
    part.replace(unsafe, QStringLiteral("_"));
    const QRegularExpressionMatch dots = leadingDots.match(part);
    if (dots.hasMatch())
        part.replace(0, dots.capturedLength(), QString(dots.capturedLength(), QLatin1Char('_')));
    return part;
}

bool KVXLogfileUploadWorker::doWork()
{
    if (!QFileInfo::exists(m_sLogFile)) {
        KVXLog::logError(QStringLiteral("Log file is not exist."));
        return false;
    }
    KVXUtilityApp* application = hxServerRequest::app();
    if (!application)
        return false;
    const QString user = application->getUser()->userName();
    const QString zipPath = QStringLiteral("%1/%2_%3_log.zip")
                                .arg(QStandardPaths::writableLocation(QStandardPaths::TempLocation),
                                     application->appName(), fileNamePart(user));
    // The zip name depends only on the application and the user, so the archive of an earlier run
    // may still be there.
    if (QFileInfo::exists(zipPath))
        QFile::remove(zipPath);

    const QFileInfo logInfo(m_sLogFile);
    // Keys are the entry names inside the zip and values are the source paths, so two files with
    // equal names would leave one entry.
    QMap<QString, QString> files{{logInfo.fileName(), m_sLogFile}};
    const QDir networkLogs(application->logNetworkFileDir());
    // A folder that does not exist is no error; the error log is then sent alone.
    if (networkLogs.exists()) {
        const QFileInfoList newest = networkLogs.entryInfoList({QStringLiteral("KVXNetworkLog_*.log")},
                                                               QDir::Files, QDir::Name | QDir::Reversed);
        // The list is in descending name order, so its start holds the newest logs; mid also copes
        // with fewer than three.
        for (const QFileInfo& log : newest.mid(0, kNetworkLogs))
            files.insert(log.fileName(), log.absoluteFilePath());
    }
    if (!KVXZipFile::compressFiles(zipPath, files, QString())) {
        KVXLog::logError(QStringLiteral("compress file: %1 failed.").arg(logInfo.fileName()));
        return false;
    }

    QString base;
    if (!application->getServerRequestUrl(base))
        return false;
    QJsonObject request{{QStringLiteral("service"), QStringLiteral("upload")},
                        {QStringLiteral("LocalFileName"), zipPath}};
    QJsonObject reply;
    // Success is judged by the result of send_v1 alone; the content of the reply is not examined.
    if (!KVXNetwork::getInstance()->send_v1(base + QStringLiteral("/api/uploadLog"), request, reply, nullptr,
                                            nullptr)) {
        KVXLog::logError(QStringLiteral("upload logfile failed."));
        return false;
    }
    QFile::remove(m_sLogFile);
    return true;
}
