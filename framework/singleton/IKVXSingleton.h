#pragma once

#include <QMutex>

#include <atomic>
#include <cstdlib>

// At most one T per process, created on first use, destroyed by delInstance or at exit. Impl is the class
// actually made: T itself, or a class derived from T when T is an interface.
//
// Every library is built with hidden visibility, so each would otherwise get its own statics. The template
// is therefore exported wherever it is instantiated; the library that owns T instantiates it once:
//     template class IKVXSingleton<T>;            // in one .cpp of the owner (<T, Impl> likewise)
// and T's header tells every other user to take that copy:
//     extern template class IKVXSingleton<T>;
// Impl may be only declared there; it must be complete where the owner instantiates the template.
// This header needs no library of its own.
template <class T, class Impl = T> class Q_DECL_EXPORT IKVXSingleton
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

template <class T, class Impl> std::atomic<T*> IKVXSingleton<T, Impl>::m_pInstance{nullptr};

template <class T, class Impl> QBasicMutex IKVXSingleton<T, Impl>::m_cMutex;

template <class T, class Impl> T* IKVXSingleton<T, Impl>::getInstance()
{
    T* instance = m_pInstance.load(std::memory_order_acquire);
    if (instance)
        return instance;
    QMutexLocker lock(&m_cMutex);
    instance = m_pInstance.load(std::memory_order_relaxed);
    if (!instance) {
        instance = new Impl();
        m_pInstance.store(instance, std::memory_order_release);
        // Once: an instance made again after delInstance needs no second entry.
        static bool registered = false;
        if (!registered) {
            registered = true;
            std::atexit(&IKVXSingleton::deleteAtExit);
        }
    }
    return instance;
}

template <class T, class Impl> void IKVXSingleton<T, Impl>::delInstance()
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

template <class T, class Impl> void IKVXSingleton<T, Impl>::deleteAtExit()
{
    delInstance();
}
