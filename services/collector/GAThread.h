#pragma once

#include "KVXCollectorExport.h"

#include <QList>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

class KVXHttpClient;
class KVXHttpRequest;

namespace ga {

// Posts queued hits one after another, newest first. Requests and their body buffers are the queue's: it
// frees them when sent, and frees what is left when it stops. While the endpoint is slow the queue holds at
// most maxQueued hits: a new hit then pushes out the oldest, which is counted as dropped.
class KVXCOLLECTOR_EXPORT GAThread : public QThread
{
    Q_OBJECT
public:
    GAThread(KVXHttpClient* client, int maxQueued, QObject* parent = nullptr);
    ~GAThread() override;

    // Hits pushed out of the full queue so far.
    int droppedCount() const;

public slots:
    // Any thread: appends and wakes the thread; after a stop the request is freed at once.
    void onSend(KVXHttpRequest* request);
    void onStop();

protected:
    void run() override;

private:
    static void release(KVXHttpRequest* request);

    bool m_stop = false;
    QList<KVXHttpRequest*> m_queue;
    KVXHttpClient* m_client;
    const int m_maxQueued;
    int m_dropped = 0;
    mutable QMutex m_queueMutex;
    QWaitCondition m_wake;
};

} // namespace ga
