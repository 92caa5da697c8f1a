#pragma once

#include "IKVXSingleton.h"
#include "KVXFrameworkExport.h"

#include <QSettings>
#include <QString>
#include <QVariant>

class hxUserSettingManager;
extern template class IKVXSingleton<hxUserSettingManager>;

// The per-user settings file "UserConfig.ini" (current user, login tokens, last folder). It holds tokens, so
// it stays readable by its owner only: created that way and set so again after every write to disk.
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
    // For callers that need more than value and setValue; call sync() here after writing.
    QSettings* settings();
    // Writes pending changes and keeps the file owner-only.
    void sync();

protected:
    hxUserSettingManager();
    ~hxUserSettingManager();

private:
    QSettings* m_pSettings;
};
