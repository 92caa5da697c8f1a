/*
 * Lends libcurl handles to threads and takes them back, with one mutex guarding the free list, the
 * count and the closing flag. acquire() grows the pool or waits on m_released, and release()
 * refills the free list and wakes the waiters. The destructor waits on the same condition, so each
 * acquired handle must be released or destruction never ends.
 */
#include "KVXHttpHandleContainer.h"

#include <curl/curl.h>

#include <algorithm>

KVXHttpHandleContainer::KVXHttpHandleContainer(int maxHandles, int requestTimeoutMs, int connectTimeoutMs,
                                               int transferTimeoutMs)
    : m_maxHandles(maxHandles), m_requestTimeoutMs(requestTimeoutMs), m_connectTimeoutMs(connectTimeoutMs),
      m_transferTimeoutMs(transferTimeoutMs)
{
}

KVXHttpHandleContainer::~KVXHttpHandleContainer()
{
    // Closing wakes the waiters in acquire(), which then return null, and the loop waits for lent
    // handles to come back. The swap lets the slow clean-up run without the lock.
    std::vector<CURL*> handles;
    {
        QMutexLocker lock(&m_mutex);
        m_closing = true;
        m_released.wakeAll();
        while (m_free.size() < m_created)
            m_released.wait(&m_mutex);
        handles.swap(m_free);
    }
    for (CURL* h : handles)
        curl_easy_cleanup(h);
}

void KVXHttpHandleContainer::applyBaseOptions(CURL* handle) const
{
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // An overall limit per transfer, so a server trickling a byte a second cannot hold a caller forever.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(0, m_transferTimeoutMs)));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_connectTimeoutMs));
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Whole seconds: 3000 gives 3 and 1500 gives 1.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(m_requestTimeoutMs / 1000));
}

// The caller holds m_mutex. Each step adds twice the current count, capped by what is left: at 18
// of 25 it adds min(36, 7) = 7.
void KVXHttpHandleContainer::growLocked()
{
    const int created = static_cast<int>(m_created);
    if (created >= m_maxHandles)
        return;
    const int n = std::min(2 * std::max(created, 1), m_maxHandles - created);
    for (int i = 0; i < n; ++i) {
        CURL* h = curl_easy_init();
        if (!h)
            continue;
        applyBaseOptions(h);
        m_free.push_back(h);
        ++m_created;
        m_released.wakeOne();
    }
}

CURL* KVXHttpHandleContainer::acquire()
{
    QMutexLocker lock(&m_mutex);
    if (m_free.empty() && !m_closing)
        growLocked();
    // With no handle at all nobody will ever release one: fail at once instead of waiting forever.
    while (!m_closing && m_free.empty() && m_created > 0)
        m_released.wait(&m_mutex);
    if (m_closing || m_free.empty())
        return nullptr;
    CURL* h = m_free.back();
    m_free.pop_back();
    return h;
}

void KVXHttpHandleContainer::release(CURL* handle)
{
    // Resetting clears the last transfer's options, with their pointers to its data, but keeps
    // live connections; the base time-outs must then be set again. The lock is not needed until
    // the handle joins the free list.
    curl_easy_reset(handle);
    applyBaseOptions(handle);
    QMutexLocker lock(&m_mutex);
    m_free.push_back(handle);
    m_released.wakeAll();
}

unsigned KVXHttpHandleContainer::createdCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_created;
}
