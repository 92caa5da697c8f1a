#include "KVXLicense.h"

#include "KVXLicenseImpl.h"

#include <cstdlib>

std::atomic<KVXLicense*> KVXLicense::m_pInstance{nullptr};
QMutex KVXLicense::m_cMutex;

KVXLicense::KVXLicense() = default;
KVXLicense::~KVXLicense() = default;

KVXLicense* KVXLicense::getInstance()
{
    KVXLicense* instance = m_pInstance.load(std::memory_order_acquire);
    if (instance)
        return instance;
    QMutexLocker lock(&m_cMutex);
    instance = m_pInstance.load(std::memory_order_relaxed);
    if (!instance) {
        static bool registered = false;
        if (!registered) {
            registered = true;
            std::atexit(&KVXLicense::delInstance);
        }
        instance = new KVXLicenseImpl;
        m_pInstance.store(instance, std::memory_order_release);
    }
    return instance;
}

void KVXLicense::delInstance()
{
    QMutexLocker lock(&m_cMutex);
    delete m_pInstance.exchange(nullptr, std::memory_order_acq_rel);
}
