/*
 * Asks the server whether there is a newer UI configuration and, if so, downloads, checks and
 * stores it. doWork sends the loaded configuration's version, the application version and the user
 * name; a positive answer leads to downloadAndStore. That method works in a temporary folder of
 * its own and hands a checked file to KVXUiConfig::storeFile. The configuration in memory does not
 * change during the run.
 */
#include "KVXUiConfigUpdateWorker.h"

#include "KVXFileUtils.h"
#include "KVXLog.h"
#include "KVXNetwork.h"
#include "KVXUiConfig.h"
#include "KVXUtilityApp.h"
#include "VNLXMLDocument.h"
#include "hxServerRequest.h"
#include "hxUser.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QUuid>

namespace {

// A configuration is an XML document; an error page that a proxy or server sends with status 200 is not.
bool isConfigurationDocument(const QString& file)
{
    VNLXMLDocument document;
    if (!document.loadFromFile(file))
        return false;
    // Parsing alone is not enough, because an error page written as well-formed XHTML parses too;
    // its root element gives it away, in upper or lower case.
    return document.documentElement().tagName().compare(QLatin1String("html"), Qt::CaseInsensitive) != 0;
}

} // namespace

bool KVXUiConfigUpdateWorker::doWork()
{
    KVXUtilityApp* application = hxServerRequest::app();
    QString base;
    // The address is requested only when there is an application object, and base is filled by
    // that call.
    if (!application || !application->getServerRequestUrl(base))
        return false;
    const QString version = KVXUiConfig::getInstance()->version();
    const QString address =
        hxServerRequest::withQuery(base + QStringLiteral("/api/client-config/hasConfig"),
                                   {{QStringLiteral("configVersion"), version},
                                    {QStringLiteral("softVersion"), application->appVersion()},
                                    {QStringLiteral("email"), application->getUser()->userName()}});
    // A failed or non-JSON answer leaves the reply empty: no new configuration.
    QJsonObject reply;
    KVXNetwork::getInstance()->send(KVXNetworkHttpMethod::GET, address, {}, QString(), reply);
    // An absent value, or one that is not a JSON boolean, such as the text "true", counts as no.
    // Having nothing to update is a success, so the worker returns true.
    if (!reply.value(QStringLiteral("newConfig")).toBool(false))
        return true;
    KVXLog::logInfo(QStringLiteral("has new config..."));
    return downloadAndStore(base);
}

bool KVXUiConfigUpdateWorker::downloadAndStore(const QString& base)
{
    // The fresh UUID gives each download its own folder, so two running at once do not overwrite
    // each other's file. An empty result means that the folder could not be provided.
    const QString folder = checkDirectory(slash(QDir::tempPath()) + slash(QUuid::createUuid().toString()));
    if (folder.isEmpty()) {
        KVXLog::logError(QStringLiteral("UiConfig: no temporary folder for the download."));
        return false;
    }
    const QString file = slash(folder) + QStringLiteral("UiConfig.xml");
    QJsonObject request{{QStringLiteral("service"), QStringLiteral("download")},
                        {QStringLiteral("LocalFileName"), file}};
    QJsonObject reply;
    bool stored = false;
    // Each step of this chain runs only if the ones before it succeeded, so an unchecked file is
    // never stored. Failures are logged and fall through instead of returning, so that the
    // clean-up below runs in every case.
    if (!KVXNetwork::getInstance()->send_v1(base + QStringLiteral("/api/client-config/download-config"),
                                            request, reply, nullptr, nullptr))
        KVXLog::logError(QStringLiteral("Download UiConfig file failed."));
    else if (!isConfigurationDocument(file))
        KVXLog::logError(QStringLiteral("The downloaded UiConfig file is no XML document; not stored."));
    else if (!KVXUiConfig::getInstance()->storeFile(file))
        KVXLog::logError(QStringLiteral("Store UiConfig file failed."));
    else
        stored = true;
    // Must stay after storeFile, which reads the download from this folder.
    QDir(folder).removeRecursively();
    if (stored)
        KVXLog::logInfo(QStringLiteral("Update UiConfig file finished."));
    return stored;
}
