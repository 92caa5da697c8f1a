#pragma once

#include "KVXHttpClientExport.h"

#include <QMap>
#include <QString>

class KVXHttpRequest;
class QIODevice;

// The outcome of one exchange: the HTTP status (or the libcurl error code, always below 100, when the
// transfer failed), the response headers with lower-case names, and the body device of the request.
class KVXHTTPCLIENT_EXPORT KVXHttpResponse
{
public:
    explicit KVXHttpResponse(KVXHttpRequest* request);
    virtual ~KVXHttpResponse();

    virtual long getResponseCode() const { return m_responseCode; }
    virtual void setResponseCode(long code) { m_responseCode = code; }

    QMap<QString, QString>& getHeaders() { return m_headers; }
    QString getHeaderValue(const QString& name) const { return m_headers.value(name); }
    void addHeader(const QString& name, const QString& value) { m_headers.insert(name, value); }
    bool hasHeader(const QString& name) const { return m_headers.contains(name); }
    QIODevice* getResponseBody() const { return m_responseBody; }
    void setResponseBody(QIODevice* body) { m_responseBody = body; }
    // The "content-length" header as a number, fixed at the first call.
    qint64 getContentLength();

private:
    long m_responseCode = 0;
    QMap<QString, QString> m_headers;
    QIODevice* m_responseBody;
    qint64 m_contentLength = -1;
};
