/*
 * Runs the sending side of the collector: other threads append requests under m_queueMutex, and
 * run() takes them out and performs them with the mutex released. The stop flag shares that mutex,
 * so a request arriving after it is set is freed instead of queued.
 */
#include "GAThread.h"

#include "KVXHttpClient.h"
#include "KVXHttpRequest.h"
#include "KVXHttpResponse.h"

#include <QIODevice>

#include <algorithm>
#include <memory>

namespace ga {

// A limit of at least 1 is needed: with 0, onSend() would take the first element of an empty list.
GAThread::GAThread(KVXHttpClient* client, int maxQueued, QObject* parent)
    : QThread(parent), m_client(client), m_maxQueued(std::max(1, maxQueued))
{
}

GAThread::~GAThread()
{
    onStop();
    wait();
    for (KVXHttpRequest* request : qAsConst(m_queue))
        release(request);
}

void GAThread::release(KVXHttpRequest* request)
{
    // The body goes first, since it is reached through the request.
    delete request->getRequestBody();
    delete request;
}

void GAThread::onSend(KVXHttpRequest* request)
{
    QMutexLocker lock(&m_queueMutex);
    if (m_stop) {
        lock.unlock();
        release(request);
        return;
    }
    // Newest hits go out first, so the oldest are the ones least worth keeping.
    KVXHttpRequest* oldest = nullptr;
    if (m_queue.size() >= m_maxQueued) {
        oldest = m_queue.takeFirst();
        ++m_dropped;
    }
    m_queue.append(request);
    m_wake.wakeAll();
    lock.unlock();
    if (oldest)
        release(oldest);
}

int GAThread::droppedCount() const
{
    QMutexLocker lock(&m_queueMutex);
    return m_dropped;
}

void GAThread::onStop()
{
    QMutexLocker lock(&m_queueMutex);
    m_stop = true;
    m_wake.wakeAll();
}

void GAThread::run()
{
    QMutexLocker lock(&m_queueMutex);
    for (;;) {
        // A loop, because a wait may end without a hit or a stop.
        while (m_queue.isEmpty() && !m_stop)
            m_wake.wait(&m_queueMutex);
        if (m_stop)
            break;
        KVXHttpRequest* request = m_queue.takeLast();
        // Unlocked during the network call, so onSend() and onStop() do not wait for it.
        lock.unlock();
        std::unique_ptr<KVXHttpResponse> response(m_client->perform(request));
        release(request);
        lock.relock();
    }
    // Hits still queued are not sent.
    const QList<KVXHttpRequest*> left = m_queue;
    m_queue.clear();
    lock.unlock();
    for (KVXHttpRequest* request : left)
        release(request);
}

} // namespace ga
