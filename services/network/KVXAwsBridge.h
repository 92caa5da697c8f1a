#pragma once

#include "KVXNetworkExport.h"
#include "KVXNetworkProxy.h"

#include <QMutex>
#include <QString>

#include <memory>

class QLibrary;

using KVXAwsBridgeProgress = void (*)(void* client, qint64 done, qint64 total);

// Hands object-storage transfers to the KVXAwsClient library, loaded on first use from the program folder
// only (never from the loader's search path), and releases it when the bridge goes. Every call logs its
// object name and outcome to the network service's log.
class KVXNETWORK_EXPORT KVXAwsBridge
{
public:
    KVXAwsBridge();
    ~KVXAwsBridge();

    // The library's absolute path: libKVXAwsClient.so in the program folder.
    static QString libraryPath();

    bool download(const QString& first, const QString& objectName, const QString& localFile,
                  const KVXNetworkProxy& proxy, void* client, KVXAwsBridgeProgress progress);
    bool upload(const QString& first, const QString& objectName, const QString& third,
                const KVXNetworkProxy& proxy, void* client, KVXAwsBridgeProgress progress);
    bool hasUpload(const QString& first, const QString& objectName, const KVXNetworkProxy& proxy);

private:
    // Creates the library object on first use and loads the library; true when it is loaded.
    bool load();
    // The function of the loaded library, or null with missingMessage in message.
    void* resolve(const char* name, const char* missingMessage, QString& message);

    QMutex m_mutex;
    std::unique_ptr<QLibrary> m_library;
};
