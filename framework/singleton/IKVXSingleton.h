#pragma once

#include <QMutex>

#include <atomic>
#include <cstdlib>

// At most one T per process, created on first use, destroyed by delInstance or at exit.
//
// Every library is built with hidden visibility, so each would otherwise get its own statics. The template
// is therefore exported wherever it is instantiated; the library that owns T instantiates it once:
//     template class IKVXSingleton<T>;            // in one .cpp of the owner
// and T's header tells every other user to take that copy:
//     extern template class IKVXSingleton<T>;
// This header needs no library of its own.
template <class T> class Q_DECL_EXPORT IKVXSingleton
{
public:
    // The instance, created on first call; safe from any thread.
    static T* getInstance();
    // Destroys the instance if there is one; a later getInstance creates a new one. Not to race getInstance.
    static void delInstance();

protected:
    IKVXSingleton() {}
    ~IKVXSingleton() {}

private:
    static void deleteAtExit();

    // Published with release order after T's constructor finished; read with acquire order.
    static std::atomic<T*> m_pInstance;
    // Constant-initialised and never destroyed, so it outlives every delInstance run at exit.
    static QBasicMutex m_cMutex;
};

template <class T> std::atomic<T*> IKVXSingleton<T>::m_pInstance{nullptr};

template <class T> QBasicMutex IKVXSingleton<T>::m_cMutex;

template <class T> T* IKVXSingleton<T>::getInstance()
{
    T* instance = m_pInstance.load(std::memory_order_acquire);
    if (instance)
        return instance;
    QMutexLocker lock(&m_cMutex);
    instance = m_pInstance.load(std::memory_order_relaxed);
    if (!instance) {
        instance = new T();
        m_pInstance.store(instance, std::memory_order_release);
        std::atexit(&IKVXSingleton<T>::deleteAtExit);
    }
    return instance;
}

template <class T> void IKVXSingleton<T>::delInstance()
{
    if (!m_pInstance.load(std::memory_order_acquire))
        return;
    QMutexLocker lock(&m_cMutex);
    T* instance = m_pInstance.load(std::memory_order_relaxed);
    if (!instance)
        return;
    // Cleared before the destructor runs: nothing can be handed the dying object.
    m_pInstance.store(nullptr, std::memory_order_release);
    delete instance;
}

template <class T> void IKVXSingleton<T>::deleteAtExit()
{
    delInstance();
}
