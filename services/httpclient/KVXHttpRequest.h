#pragma once

#include "KVXHttp.h"

#include <QMap>
#include <QString>

class KVXHttpForm;
class QIODevice;

using KVXHttpProgress = void (*)(void* client, qint64 done, qint64 total);

// One exchange: URL, method, headers (exact names, sent in key order), and optionally a body device or a
// multipart form, a device for the response body and progress callbacks. Devices, the form and callback
// clients stay the caller's.
class KVXHTTPCLIENT_EXPORT KVXHttpRequest
{
public:
    KVXHttpRequest(const QString& url, KVXHttp::KVXHttpMethod method);

    const QString& getUrl() const { return m_url; }
    KVXHttp::KVXHttpMethod getMethod() const { return m_method; }
    QMap<QString, QString>& getHeaders() { return m_headers; }
    const QMap<QString, QString>& getHeaders() const { return m_headers; }
    QString getHeaderValue(const QString& name) const { return m_headers.value(name); }
    void addHeader(const QString& name, const QString& value) { m_headers.insert(name, value); }
    bool hasHeader(const QString& name) const { return m_headers.contains(name); }

    const KVXHttpForm* getHttpForm() const { return m_form; }
    void setHttpForm(const KVXHttpForm* form) { m_form = form; }
    QIODevice* getRequestBody() const { return m_requestBody; }
    void setRequestBody(QIODevice* body) { m_requestBody = body; }
    QIODevice* getResponseBody() const { return m_responseBody; }
    void setResponseBody(QIODevice* body) { m_responseBody = body; }

    void setSendEvent(void* client, KVXHttpProgress event);
    KVXHttpProgress getSendEvent() const { return m_sendEvent; }
    void* getSendClient() const { return m_sendClient; }
    void setReceiveEvent(void* client, KVXHttpProgress event);
    KVXHttpProgress getReceiveEvent() const { return m_receiveEvent; }
    void* getReceiveClient() const { return m_receiveClient; }

    // The "content-length" header as a number (0 when absent or not a number), fixed at the first call.
    qint64 getContentLength();

private:
    QString m_url;
    KVXHttp::KVXHttpMethod m_method;
    QMap<QString, QString> m_headers;
    const KVXHttpForm* m_form = nullptr;
    QIODevice* m_requestBody = nullptr;
    QIODevice* m_responseBody = nullptr;
    void* m_sendClient = nullptr;
    KVXHttpProgress m_sendEvent = nullptr;
    void* m_receiveClient = nullptr;
    KVXHttpProgress m_receiveEvent = nullptr;
    qint64 m_contentLength = -1;
};

// The "content-length" value of a header map, 0 when absent or not a decimal number.
qint64 kvxContentLengthOf(const QMap<QString, QString>& headers);
