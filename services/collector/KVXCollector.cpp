/*
 * Passes usage reports on to the hit collector, the record client or both. The type bits stored by
 * startCollecting() decide: the report methods test them through hits() and records(), so calls
 * made while neither bit is set fall through.
 */
#include "KVXCollector.h"

#include "GACollector.h"
#include "KVXRhyClient.h"

template class IKVXSingleton<KVXCollector>;

void KVXCollector::initGACollector(const QString& trackingId, const QString& registryKey,
                                   const QString& valueName)
{
    ga::GACollector::create(trackingId, registryKey, valueName);
}

void KVXCollector::startCollecting(const QString& name, const QString& version, const QString& productCode,
                                   CollectorType type)
{
    // The types are bits: 3 contains both 1 and 2, so AllCollectorType enters both branches.
    if (type & RhyCollectorType)
        KVXRhyClient::start(name, version, productCode);
    if (type & GACollectorType) {
        ga::GACollector* collector = ga::GACollector::instance();
        collector->setAppName(name);
        collector->setAppVersion(version);
        // A fresh collector already runs and ignores this; one stopped by endCollecting() needs it
        // to get a thread again.
        collector->start();
    }
    m_type = type;
}

void KVXCollector::endCollecting()
{
    if (records())
        KVXRhyClient::stop();
    if (hits())
        ga::GACollector::instance()->stop();
    // Later reports go nowhere, instead of to a stopped queue.
    m_type = NoCollector;
}

void KVXCollector::sendScreenView(const QString& screenName)
{
    if (hits())
        ga::GACollector::instance()->sendScreenView(screenName);
}

void KVXCollector::sendEvent(const QString& category, const QString& action,
                             const QMap<QString, QString>& labels, int code)
{
    // Labels and code go to the record only; the hit carries just category and action. The -1
    // leaves the duration out.
    if (records())
        KVXRhyClient::LogAction(category, action, labels, code, -1);
    if (hits())
        ga::GACollector::instance()->sendEvent(category, action);
}

void KVXCollector::sentUtm(const QString& source)
{
    if (hits())
        ga::GACollector::instance()->sendPageView(source);
}

void KVXCollector::setUserName(const QString& name)
{
    if (records())
        KVXRhyClient::setUserName(name);
    if (hits())
        ga::GACollector::instance()->setUserId(name);
}

void KVXCollector::setGID(const QString& gid)
{
    // The hit collector has no field for this, so only records carry it.
    if (records())
        KVXRhyClient::setGID(gid);
}

void KVXCollector::setAppInstallerId(const QString& id)
{
    if (records())
        KVXRhyClient::setAppInstallerId(id);
    if (hits())
        ga::GACollector::instance()->setInstallerId(id);
}
