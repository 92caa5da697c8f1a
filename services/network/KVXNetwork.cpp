#include "KVXNetwork.h"

#include "KVXNetworkImpl.h"
#include "KVXServiceLog.h"

#include <cstdlib>

std::atomic<KVXNetwork*> KVXNetwork::m_pInstance{nullptr};
QMutex KVXNetwork::m_cMutex;

namespace {

void releaseAtExit()
{
    KVXNetwork::delInstance();
    // The log outlives the service and goes last.
    KVXServiceLog::shutdown();
}

} // namespace

KVXNetwork::~KVXNetwork() = default;

KVXNetwork* KVXNetwork::getInstance()
{
    KVXNetwork* instance = m_pInstance.load(std::memory_order_acquire);
    if (instance)
        return instance;
    QMutexLocker lock(&m_cMutex);
    instance = m_pInstance.load(std::memory_order_relaxed);
    if (!instance) {
        static bool registered = false;
        if (!registered) {
            registered = true;
            std::atexit(releaseAtExit);
        }
        instance = new KVXNetworkImpl;
        m_pInstance.store(instance, std::memory_order_release);
    }
    return instance;
}

void KVXNetwork::delInstance()
{
    QMutexLocker lock(&m_cMutex);
    delete m_pInstance.exchange(nullptr, std::memory_order_acq_rel);
}
