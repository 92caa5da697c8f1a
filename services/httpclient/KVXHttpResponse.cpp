/*
 * Takes the body device from the request, or null without one, and parses the length from the
 * received headers.
 */
#include "KVXHttpResponse.h"

#include "KVXHttpRequest.h"

KVXHttpResponse::KVXHttpResponse(KVXHttpRequest* request)
    : m_responseBody(request ? request->getResponseBody() : nullptr)
{
}

KVXHttpResponse::~KVXHttpResponse() = default;

qint64 KVXHttpResponse::getContentLength()
{
    if (m_contentLength < 0)
        m_contentLength = kvxContentLengthOf(m_headers);
    return m_contentLength;
}
