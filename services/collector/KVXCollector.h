#pragma once

#include "IKVXSingleton.h"
#include "KVXCollectorExport.h"

#include <QMap>
#include <QString>

class KVXCollector;
extern template class IKVXSingleton<KVXCollector>;

// Reports how the program is used, to measurement hits, to the usage-experience server, or to both, as
// the collector type given to startCollecting says. Before startCollecting and after endCollecting no
// report goes anywhere.
class KVXCOLLECTOR_EXPORT KVXCollector : public IKVXSingleton<KVXCollector>
{
    friend class IKVXSingleton<KVXCollector>;

public:
    enum CollectorType : int
    {
        NoCollector = 0,
        GACollectorType = 1,
        RhyCollectorType = 2,
        AllCollectorType = 3,
    };

    static void initGACollector(const QString& trackingId, const QString& registryKey,
                                const QString& valueName);

    void startCollecting(const QString& name, const QString& version, const QString& productCode,
                         CollectorType type);
    void endCollecting();
    void sendScreenView(const QString& screenName);
    void sendEvent(const QString& category, const QString& action, const QMap<QString, QString>& labels,
                   int code);
    void sentUtm(const QString& source);
    void setUserName(const QString& name);
    void setGID(const QString& gid);
    void setAppInstallerId(const QString& id);

private:
    KVXCollector() = default;
    ~KVXCollector() = default;
    bool hits() const { return m_type & GACollectorType; }
    bool records() const { return m_type & RhyCollectorType; }

    CollectorType m_type = NoCollector;
};
