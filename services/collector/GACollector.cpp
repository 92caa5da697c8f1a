/*
 * Builds usage hits as URL-encoded form posts and hands them to a GAThread that sends them. A
 * report method passes its own fields to queue(), which adds the shared ones, wraps the body in a
 * request and emits send(); the direct connection makes that an immediate append to the thread's
 * queue. m_threadMutex covers the exchange between reporting, start() and stop(), so a request is
 * either offered to the current thread object or freed on the spot. The HTTP client is made before
 * the thread, which keeps a pointer to it.
 */
#include "GACollector.h"

#include "GAThread.h"
#include "KVXHttpClient.h"
#include "KVXHttpRequest.h"
#include "VNLPaths.h"
#include "VNLRegistry.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QMutex>
#include <QScreen>
#include <QSettings>
#include <QThread>
#include <QUrl>
#include <QUuid>

namespace ga {

namespace {

// These two limits hold for the client made in the constructor; resetHttpClient() replaces both
// with its caller's values.
constexpr int kRequestTimeoutMs = 60000;
constexpr int kConnectTimeoutMs = 30000;
// Stopping waits this long for a hit on the wire before leaving the thread to end by itself.
constexpr unsigned long kStopWaitMs = 2000;

GACollector* g_instance = nullptr;
// Held while the collector is being built, so a second caller waits and then gets the finished
// object instead of making another.
QBasicMutex g_instanceMutex;

// A missing setting gives an empty string, which makes queue() return before it builds anything.
QString configuredEndpoint()
{
    QSettings settings(VNLRegistry::organization(), VNLRegistry::application());
    return settings.value(QStringLiteral("Usage/MeasurementEndpoint")).toString();
}

// A slow endpoint must not let hits pile up in memory for the whole run.
int configuredMaxQueuedHits()
{
    QSettings settings(VNLRegistry::organization(), VNLRegistry::application());
    bool ok = false;
    const int value = settings.value(QStringLiteral("Usage/MaxQueuedHits"), 500).toInt(&ok);
    // Text that is no number, zero and negative values all fall back to 500: "abc" fails the
    // conversion, "-3" fails the range test, "50" is taken as 50.
    return ok && value > 0 ? value : 500;
}

// Read once, in the constructor. A collector made on another thread, or without a GUI application
// or screen, reports "0x0" for its whole life; otherwise the text is like "1920x1080".
QString primaryScreenResolution()
{
    // Screens are asked on the GUI thread only.
    if (!qGuiApp || QThread::currentThread() != qGuiApp->thread() || !QGuiApplication::primaryScreen())
        return QStringLiteral("0x0");
    const QSize size = QGuiApplication::primaryScreen()->size();
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

KVXHttpClient* makeClient(const KVXHttpClientConfiguration& configuration)
{
    return KVXHttpClient::create(configuration);
}

} // namespace

GACollector::GACollector(const QString& trackingId, const QString& registryKey, const QString& valueName,
                         const QString& appName, const QString& appVersion)
    : m_trackingId(trackingId), m_clientId(loadClientId(registryKey, valueName)), m_appName(appName),
      m_appVersion(appVersion), m_screenResolution(primaryScreenResolution()),
      m_endpoint(configuredEndpoint())
{
    KVXHttpClientConfiguration configuration;
    configuration.requestTimeoutMs = kRequestTimeoutMs;
    configuration.connectTimeoutMs = kConnectTimeoutMs;
    m_client = makeClient(configuration);
    start();
    // Set last: until then queue() turns reports away, so no hit is built from a half-made
    // collector.
    m_ready = true;
}

GACollector::~GACollector()
{
    stop();
    delete m_client;
}

GACollector* GACollector::instance()
{
    QMutexLocker lock(&g_instanceMutex);
    if (!g_instance) {
        // The path uses forward slashes, which Qt takes on each platform. The file is read only
        // when create() has not run before; keys missing from it become empty strings.
        const QString file = exePath().replace(QLatin1Char('\\'), QLatin1Char('/')) + "KVXCollector.ini";
        QSettings ini(file, QSettings::IniFormat);
        g_instance = new GACollector(ini.value(QStringLiteral("GACollector/GAID")).toString(),
                                     ini.value(QStringLiteral("GACollector/REG_KEY")).toString(),
                                     ini.value(QStringLiteral("GACollector/REG_SUBKEY")).toString());
    }
    return g_instance;
}

void GACollector::create(const QString& trackingId, const QString& registryKey, const QString& valueName)
{
    QMutexLocker lock(&g_instanceMutex);
    if (!g_instance)
        g_instance = new GACollector(trackingId, registryKey, valueName);
}

QString GACollector::loadClientId(const QString& registryKey, const QString& valueName)
{
    const QString group = VNLRegistry::groupOf(registryKey);
    QUuid id = QUuid::fromString(VNLRegistry::readString(group, valueName, QString()));
    // A missing value and one that does not parse both give a null id. The new id is read back
    // after writing, so what goes out is what the store really holds; if it was not kept, the
    // result is the null id's text, not a fresh id on each run.
    if (id.isNull()) {
        VNLRegistry::writeValue(group, valueName, QUuid::createUuid().toString());
        id = QUuid::fromString(VNLRegistry::readString(group, valueName, QString()));
    }
    return id.toString(QUuid::WithoutBraces);
}

void GACollector::setUserId(const QString& userName)
{
    // Stored as 64 hex digits. An empty name clears the id, so a log-out is not reported as the
    // digest of an empty text. Hits already queued keep the earlier id.
    m_userId = userName.isEmpty()
                   ? QString()
                   : QString::fromLatin1(
                         QCryptographicHash::hash(userName.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString GACollector::userAgent() const
{
    // The Windows version names of the protocol know no Linux: the peer's text for an unknown version.
    const QString product = m_userAgentProduct.isEmpty() ? QStringLiteral("Mozilla") : m_userAgentProduct;
    // Version "2.1" with no product gives "Mozilla/2.1 (Windows Unknown)". The three texts are
    // filled in by one call, so a "%1" inside one of them is not replaced again.
    return QStringLiteral("%1/%2 (%3)").arg(product, m_appVersion, QStringLiteral("Windows Unknown"));
}

void GACollector::start()
{
    QMutexLocker lock(&m_threadMutex);
    // A second start while the thread runs changes nothing. The queue limit is read again for each
    // new thread, so a changed setting counts from the next start.
    if (m_thread)
        return;
    m_thread = new GAThread(m_client, configuredMaxQueuedHits());
    // Direct: the queue is guarded by its own mutex, so any reporting thread may append.
    connect(this, &GACollector::send, m_thread, &GAThread::onSend, Qt::DirectConnection);
    // Direct as well, so the stop flag is already set when emit returns and stop() can begin
    // waiting at once.
    connect(this, &GACollector::stopThread, m_thread, &GAThread::onStop, Qt::DirectConnection);
    m_thread->start(QThread::InheritPriority);
}

void GACollector::stop()
{
    QMutexLocker lock(&m_threadMutex);
    if (!m_thread)
        return;
    emit stopThread();
    disconnect(this, nullptr, m_thread, nullptr);
    GAThread* thread = m_thread;
    m_thread = nullptr;
    // Taken after the stop signal: a stopped thread frees new hits without counting them, so this
    // number can no longer grow and the total stays right.
    m_droppedBefore += thread->droppedCount();
    // Released before the wait, which may last two seconds; otherwise reporting threads would
    // block in queue() for that time.
    lock.unlock();
    if (thread->wait(kStopWaitMs))
        delete thread;
    else
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
}

int GACollector::droppedHits() const
{
    QMutexLocker lock(&m_threadMutex);
    // Adds up over restarts: 3 hits dropped by an earlier thread and 2 by the present one give 5.
    return m_droppedBefore + (m_thread ? m_thread->droppedCount() : 0);
}

void GACollector::resetHttpClient(KVXHttp::KVXProxyScheme scheme, const QString& host, int port,
                                  const QString& user, const QString& password, int requestTimeoutMs,
                                  int connectTimeoutMs)
{
    // Remembered so that a collector which was stopped stays stopped after the change. The lock is
    // let go again before stop(), which takes the same non-recursive mutex.
    bool running = false;
    {
        QMutexLocker lock(&m_threadMutex);
        running = m_thread != nullptr;
    }
    stop(); // the thread uses the client
    KVXHttpClientConfiguration configuration;
    configuration.proxyScheme = scheme;
    configuration.proxyHost = host;
    configuration.proxyPort = port;
    configuration.proxyUserName = user;
    configuration.proxyPassword = password;
    configuration.requestTimeoutMs = requestTimeoutMs;
    configuration.connectTimeoutMs = connectTimeoutMs;
    delete m_client;
    m_client = makeClient(configuration);
    // Only after m_client is replaced: the thread copies the pointer when it is made and would
    // otherwise keep the old one.
    if (running)
        start();
}

void GACollector::sendScreenView(const QString& screenName)
{
    queue({{"t", "screenview"}, {"cd", screenName}});
}

void GACollector::sendEvent(const QString& category, const QString& action, const QString& label)
{
    QList<QPair<QString, QString>> parameters{{"t", "event"}, {"ec", category}, {"ea", action}};
    // An empty label is left out of the hit altogether, not sent as an empty "el" field.
    if (!label.isEmpty())
        parameters.append({"el", label});
    queue(parameters);
}

void GACollector::sendPageView(const QString& referrer)
{
    queue({{"t", "pageview"}, {"dr", referrer}});
}

void GACollector::queue(QList<QPair<QString, QString>> parameters)
{
    if (!m_ready || m_endpoint.isEmpty())
        return;
    const QString agent = userAgent();
    // The report's own fields come first, then the shared ones. The user id is sent even when
    // empty, while the two ids below are added only when set.
    parameters +=
        QList<QPair<QString, QString>>{{"v", "1"},        {"tid", m_trackingId},      {"cid", m_clientId},
                                       {"uid", m_userId}, {"an", m_appName},          {"av", m_appVersion},
                                       {"ua", agent},     {"sr", m_screenResolution}, {"ul", m_language}};
    if (!m_appId.isEmpty())
        parameters.append({"aid", m_appId});
    if (!m_installerId.isEmpty())
        parameters.append({"aiid", m_installerId});
    QByteArray body;
    for (const auto& parameter : qAsConst(parameters)) {
        if (!body.isEmpty())
            body += '&';
        // Names and values are encoded one by one, so an "&" or "=" in a value cannot split a
        // field: t=event and ec=File Open become "t=event&ec=File%20Open".
        body += QUrl::toPercentEncoding(parameter.first) + '=' + QUrl::toPercentEncoding(parameter.second);
    }
    // The buffer has no parent and the request is not relied on to free it, so whoever ends the
    // request deletes both, as GAThread::release() does.
    auto* buffer = new QBuffer;
    buffer->setData(body);
    buffer->open(QIODevice::ReadOnly);
    auto* request = new KVXHttpRequest(m_endpoint + QStringLiteral("/collect"), KVXHttp::HTTP_POST);
    request->addHeader(QString::fromLatin1(KVXHttp::USER_AGENT_HEADER), agent);
    request->addHeader(QString::fromLatin1(KVXHttp::CONTENT_TYPE_HEADER),
                       QStringLiteral("application/x-www-form-urlencoded"));
    request->setRequestBody(buffer);
    // Held across the test and the emit. If stop() could disconnect in between, the signal would
    // reach nobody and the request would leak. The thread's queue mutex is taken inside this one,
    // never the other way round.
    QMutexLocker lock(&m_threadMutex);
    if (!m_thread) {
        // Stopped: nobody would send it.
        delete buffer;
        delete request;
        return;
    }
    emit send(request);
}

} // namespace ga
