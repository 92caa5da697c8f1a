#pragma once

#include "IKVXSingleton.h"
#include "KVXFrameworkExport.h"

#include <QMutex>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

class hxUserSettingManager;
extern template class IKVXSingleton<hxUserSettingManager>;

// The per-user settings file "UserConfig.ini" (current user, login tokens, last folder). It holds tokens, so
// it stays readable by its owner only: created that way and set so again after every write to disk.
// Login workers write it on pool threads while the window thread reads it, and one QSettings object may not
// be used by two threads at once: every call goes through the object's lock, and the QSettings object itself
// is never handed out.
class KVXFRAMEWORK_EXPORT hxUserSettingManager : public IKVXSingleton<hxUserSettingManager>
{
    friend class IKVXSingleton<hxUserSettingManager>;

public:
    // Stores a value and writes it to disk.
    void setValue(const QString& key, const QVariant& value);
    // The value, or defaultValue when the key is absent.
    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const;
    // The value as text; defaultValue when absent or not a single text (a list, a group).
    QString stringValue(const QString& key, const QString& defaultValue = QString()) const;
    // The top-level groups (one per stored account, among others).
    QStringList childGroups() const;
    // Writes pending changes and keeps the file owner-only.
    void sync();

protected:
    hxUserSettingManager();
    ~hxUserSettingManager();

private:
    void syncLocked();

    mutable QMutex m_mutex;
    QSettings* m_pSettings;
};
