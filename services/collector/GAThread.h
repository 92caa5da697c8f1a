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
// frees them when sent, and frees what is left when it stops.
class KVXCOLLECTOR_EXPORT GAThread : public QThread
{
    Q_OBJECT
public:
    explicit GAThread(KVXHttpClient* client, QObject* parent = nullptr);
    ~GAThread() override;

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
    QMutex m_queueMutex;
    QWaitCondition m_wake;
};

} // namespace ga
