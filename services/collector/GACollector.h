#pragma once

#include "KVXCollectorExport.h"
#include "KVXHttp.h"

#include <QMutex>
#include <QObject>
#include <QString>

class KVXHttpClient;
class KVXHttpRequest;

namespace ga {

class GAThread;

// Turns screen views, events and campaign page views into measurement-protocol hits and queues them for
// its thread. Reporting never waits for the network. Hits go to the setting Usage/MeasurementEndpoint
// followed by "/collect"; while that is empty, nothing is built or queued. The queue keeps at most the
// setting Usage/MaxQueuedHits (default 500) hits; past that the oldest queued hit is dropped and counted.
class KVXCOLLECTOR_EXPORT GACollector : public QObject
{
    Q_OBJECT
public:
    // The client id is kept in the machine's configuration store under the key and value name given.
    GACollector(const QString& trackingId, const QString& registryKey, const QString& valueName,
                const QString& appName = QString(), const QString& appVersion = QString());
    ~GACollector() override;

    // The process's collector: the one made by create(), else one made from "KVXCollector.ini" beside the
    // program. It lives until the process ends.
    static GACollector* instance();
    // Makes the process's collector once; later calls do nothing.
    static void create(const QString& trackingId, const QString& registryKey, const QString& valueName);

    void sendScreenView(const QString& screenName);
    void sendEvent(const QString& category, const QString& action, const QString& label = QString());
    void sendPageView(const QString& referrer);

    // The user id goes out as a SHA-256 digest of the name, never the name (an e-mail) itself.
    void setUserId(const QString& userName);
    void setAppName(const QString& name) { m_appName = name; }
    void setAppVersion(const QString& version) { m_appVersion = version; }
    void setInstallerId(const QString& id) { m_installerId = id; }
    void setEndpoint(const QString& endpoint) { m_endpoint = endpoint; }

    QString clientId() const { return m_clientId; }
    QString userAgent() const;
    // Starts the queue thread again after a stop.
    void start();
    // Ends the queue thread; queued hits are dropped and freed, later hits are not built.
    void stop();
    // Hits pushed out of a full queue since this collector was made.
    int droppedHits() const;

    // Replaces the HTTP client by one with this proxy and these time-outs.
    virtual void resetHttpClient(KVXHttp::KVXProxyScheme scheme, const QString& host, int port,
                                 const QString& user, const QString& password, int requestTimeoutMs,
                                 int connectTimeoutMs);

signals:
    void send(KVXHttpRequest* request);
    void stopThread();

private:
    static QString loadClientId(const QString& registryKey, const QString& valueName);
    void queue(QList<QPair<QString, QString>> parameters);

    bool m_ready = false;
    KVXHttpClient* m_client = nullptr;
    // Guards m_thread: reports may come from any thread.
    mutable QMutex m_threadMutex;
    GAThread* m_thread = nullptr;
    int m_droppedBefore = 0;
    QString m_trackingId;
    QString m_clientId;
    QString m_userId;
    QString m_appName;
    QString m_appVersion;
    QString m_userAgentProduct;
    QString m_appId;
    QString m_installerId;
    QString m_language = QStringLiteral("zh-cn");
    QString m_screenResolution;
    QString m_endpoint;
};

} // namespace ga
