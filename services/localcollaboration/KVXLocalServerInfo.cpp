/*
 * Keeps one lazily created settings record for the process, with the server addresses read from
 * the INI file in its constructor. Creation and release share one mutex, while later lookups need
 * only an atomic load.
 */
#include "KVXLocalServerInfo.h"

#include "VNLPaths.h"

#include <QSettings>

#include <cstdlib>

std::atomic<KVXLocalServerInfo*> KVXLocalServerInfo::s_instance{nullptr};
QMutex KVXLocalServerInfo::s_mutex;

namespace {

void releaseAtExit()
{
    KVXLocalServerInfo::releaseInstance();
}

QString textValue(const QSettings& settings, const QString& key, const QString& fallback)
{
    const QVariant value = settings.value(key);
    // The fallback applies only to a missing key; an entry that is present but empty stays empty.
    return value.isValid() ? value.toString() : fallback;
}

} // namespace

KVXLocalServerInfo* KVXLocalServerInfo::getInstance()
{
    if (KVXLocalServerInfo* known = s_instance.load(std::memory_order_acquire))
        return known;
    QMutexLocker lock(&s_mutex);
    // Checked again under the lock, since another thread may have created the record in the
    // meantime.
    if (!s_instance.load(std::memory_order_relaxed)) {
        // Guarded by s_mutex; keeps a record created after a release from registering the exit
        // handler twice.
        static bool registered = false;
        if (!registered) {
            // Registered from this library, so it also runs when the library is unloaded.
            std::atexit(releaseAtExit);
            registered = true;
        }
        s_instance.store(new KVXLocalServerInfo, std::memory_order_release);
    }
    return s_instance.load(std::memory_order_relaxed);
}

void KVXLocalServerInfo::releaseInstance()
{
    QMutexLocker lock(&s_mutex);
    delete s_instance.exchange(nullptr);
}

QString KVXLocalServerInfo::configFile()
{
    return exePath() + QStringLiteral("Config.ini");
}

KVXLocalServerInfo::KVXLocalServerInfo()
    : m_settings(std::make_unique<QSettings>(configFile(), QSettings::IniFormat))
{
    m_host = textValue(*m_settings, QStringLiteral("Cloud/host"), defaultHost());
    m_ocrUrl = textValue(*m_settings, QStringLiteral("Cloud/ocr"), defaultOcrUrl());
}

KVXLocalServerInfo::~KVXLocalServerInfo() = default;
