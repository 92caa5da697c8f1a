/*
 * Wraps one INI-format QSettings object and reaches it under a mutex. setValue() stores, writes to
 * disk and renews the file's permissions in one locked step. The mutex is not recursive, so
 * syncLocked() takes no lock itself and relies on its caller to hold it.
 */
#include "hxUserSettingManager.h"

#include "KVXAppInfo.h"
#include "VNLPaths.h"

template class IKVXSingleton<hxUserSettingManager>;

hxUserSettingManager::hxUserSettingManager()
{
    const QString file = KVXAppInfo::getInstance()->userConfigFile();
    // Without a seed the file is made here, owner-only, before QSettings first writes it.
    if (!file.isEmpty() && !fileExists(file))
        createOwnerOnlyFile(file, QByteArray());
    m_pSettings = new QSettings(file, QSettings::IniFormat);
}

hxUserSettingManager::~hxUserSettingManager()
{
    // The QSettings destructor would write pending changes too, but without setting the
    // permissions afterwards.
    sync();
    delete m_pSettings;
}

void hxUserSettingManager::setValue(const QString& key, const QVariant& value)
{
    QMutexLocker lock(&m_mutex);
    m_pSettings->setValue(key, value);
    syncLocked();
}

QVariant hxUserSettingManager::value(const QString& key, const QVariant& defaultValue) const
{
    QMutexLocker lock(&m_mutex);
    return m_pSettings->value(key, defaultValue);
}

QString hxUserSettingManager::stringValue(const QString& key, const QString& defaultValue) const
{
    QMutexLocker lock(&m_mutex);
    const QVariant v = m_pSettings->value(key);
    // An INI entry with an unquoted comma is read as a list, for which the default is returned.
    return v.userType() == QMetaType::QString ? v.toString() : defaultValue;
}

QStringList hxUserSettingManager::childGroups() const
{
    QMutexLocker lock(&m_mutex);
    return m_pSettings->childGroups();
}

void hxUserSettingManager::sync()
{
    QMutexLocker lock(&m_mutex);
    syncLocked();
}

void hxUserSettingManager::syncLocked()
{
    m_pSettings->sync();
    const QString file = m_pSettings->fileName();
    // Done after the write, because QSettings may replace the file when it saves.
    if (fileExists(file))
        setOwnerOnly(file);
}
