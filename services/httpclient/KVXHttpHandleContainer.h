#pragma once

#include <QMutex>
#include <QWaitCondition>

#include <vector>

typedef void CURL;

// The pool of libcurl easy handles of one client. It grows on demand (2, 6, 18, then the maximum) and never
// shrinks; the handle released last is handed out first, so its connection to the server is reused.
class KVXHttpHandleContainer
{
public:
    KVXHttpHandleContainer(int maxHandles, int requestTimeoutMs, int connectTimeoutMs, int transferTimeoutMs);
    virtual ~KVXHttpHandleContainer();
    KVXHttpHandleContainer(const KVXHttpHandleContainer&) = delete;
    KVXHttpHandleContainer& operator=(const KVXHttpHandleContainer&) = delete;

    // A free handle, growing the pool when none is free; waits while all are busy. Null when the pool is
    // closing or no handle could ever be made.
    CURL* acquire();
    // Resets the handle and gives it back.
    void release(CURL* handle);
    unsigned createdCount() const;

private:
    void growLocked();
    void applyBaseOptions(CURL* handle) const;

    int m_maxHandles;
    int m_requestTimeoutMs;
    int m_connectTimeoutMs;
    int m_transferTimeoutMs;
    unsigned m_created = 0;
    std::vector<CURL*> m_free;
    mutable QMutex m_mutex;
    QWaitCondition m_released;
    bool m_closing = false;
};
