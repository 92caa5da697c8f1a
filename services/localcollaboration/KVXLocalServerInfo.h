#pragma once

#include "KVXLocalCollaborationExport.h"
#include "KVXNetworkProxy.h"

#include <QMutex>
#include <QString>

#include <atomic>
#include <memory>

class QSettings;

// The local server's settings, one record per process: the server and OCR service addresses read once from
// "Config.ini" in the program folder, and the proxy the login manager was last given.
class KVXLOCALCOLLABORATION_EXPORT KVXLocalServerInfo
{
public:
    static KVXLocalServerInfo* getInstance();
    // Frees the record; the next getInstance() reads "Config.ini" again. Runs at process exit.
    static void releaseInstance();

    // "Config.ini" beside the program, never the current folder: the file names the server that receives
    // the users' passwords.
    static QString configFile();
    static QString defaultHost() { return QStringLiteral("https://127.0.0.1"); }
    static QString defaultOcrUrl() { return QStringLiteral("https://ocr.contrava.invalid/service"); }

    QString host() const { return m_host; }
    QString ocrUrl() const { return m_ocrUrl; }

    virtual ~KVXLocalServerInfo();

    // Written by the login manager's setProxy (from the login worker only), read by the network service.
    KVXNetworkProxy proxy;

private:
    KVXLocalServerInfo();
    KVXLocalServerInfo(const KVXLocalServerInfo&) = delete;
    KVXLocalServerInfo& operator=(const KVXLocalServerInfo&) = delete;

    std::unique_ptr<QSettings> m_settings;
    QString m_host;
    QString m_ocrUrl;

    static std::atomic<KVXLocalServerInfo*> s_instance;
    static QMutex s_mutex;
};
