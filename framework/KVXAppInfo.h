#pragma once

#include "IKVXSingleton.h"
#include "KVXAppInfoType.h"
#include "KVXFrameworkExport.h"

#include <QMap>
#include <QString>

class KVXAppInfo;
extern template class IKVXSingleton<KVXAppInfo>;

// The process-wide table of application facts, computed from the running application object when first
// used. Reading facts is safe from any thread once the table exists.
class KVXFRAMEWORK_EXPORT KVXAppInfo : public IKVXSingleton<KVXAppInfo>
{
    friend class IKVXSingleton<KVXAppInfo>;

public:
    // The value stored for the key, or "" when there is none.
    QString appInfoData(KVXAppInfoType key) const;
    // Stores a value for keys above 20; keys 1 to 20 are computed and cannot be set.
    void setAppInfoData(KVXAppInfoType key, const QString& value);
    // Stores the product type and recomputes the table (dropping values set by setAppInfoData).
    void setProductType(ZUFProductType type);
    ZUFProductType productType() const { return m_productType; }

    // "LoginConfig.ini" / "UserConfig.ini" in the user's product folder, seeded from the program folder's
    // "Config.ini" on first use; readable by the owner only. "" when the user's product folder is missing.
    QString loginConfigFile();
    QString userConfigFile();
    // "UiConfig.xml" in the writable data folder when present, else the shipped one in the configs folder.
    QString uiConfigFile();

    // Settings that replace built-in addresses: the knowledge base (key 25).
    static QString knowledgeBaseUrlSetting() { return QStringLiteral("Links/KnowledgeBaseUrl"); }
    static QString defaultKnowledgeBaseUrl() { return QStringLiteral("https://help.contrava.invalid/kb/"); }

private:
    KVXAppInfo();
    ~KVXAppInfo();

    void initData();
    void checkSafetyXmlFileExists();
    QString getProductFolder() const;
    QString seededConfigFile(const QString& fileName);

    QMap<KVXAppInfoType, QString> m_facts;
    ZUFProductType m_productType = ptKVX;
};
