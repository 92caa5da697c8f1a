/*
 * Stores what one exchange needs and works out its body length from the headers. The length is
 * parsed on demand and kept, with -1 meaning not read yet, so the headers must be complete before
 * the first call.
 */
#include "KVXHttpRequest.h"

KVXHttpRequest::KVXHttpRequest(const QString& url, KVXHttp::KVXHttpMethod method)
    : m_url(url), m_method(method)
{
}

void KVXHttpRequest::setSendEvent(void* client, KVXHttpProgress event)
{
    m_sendClient = client;
    m_sendEvent = event;
}

void KVXHttpRequest::setReceiveEvent(void* client, KVXHttpProgress event)
{
    m_receiveClient = client;
    m_receiveEvent = event;
}

qint64 KVXHttpRequest::getContentLength()
{
    if (m_contentLength < 0)
        m_contentLength = kvxContentLengthOf(m_headers);
    return m_contentLength;
}

qint64 kvxContentLengthOf(const QMap<QString, QString>& headers)
{
    const auto it = headers.find(QString::fromLatin1(KVXHttp::CONTENT_LENGTH_HEADER));
    if (it == headers.end())
        return 0;
    bool ok = false;
    // Surrounding blanks are dropped: " 42 " gives 42, while "4x" fails to parse and gives 0.
    const qint64 value = it->trimmed().toLongLong(&ok);
    return ok ? value : 0;
}
