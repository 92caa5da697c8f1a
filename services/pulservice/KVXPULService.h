#pragma once

#include "IKVXSingleton.h"
#include "KVXPULServiceExport.h"

#include <QMutex>
#include <QObject>
#include <QString>

class KVXPULImpl;
class KVXPULService;
extern template class IKVXSingleton<KVXPULService>;

// Connects the program to the cloud-message service. start runs on a worker thread, stop on the GUI
// thread; the two and the requests share one lock.
class KVXPULSERVICE_EXPORT KVXPULService : public QObject, public IKVXSingleton<KVXPULService>
{
    Q_OBJECT
    friend class IKVXSingleton<KVXPULService>;

public:
    // Once per user: the same user again does nothing, another user replaces the connection.
    void start(const QString& productCode, const QString& appVersion, const QString& userName);
    void stop();
    void checkUpgrade(const QString& version);
    void sendNetMsg(const QString& msg);
    void forwardServerMsg(const QString& msg);

signals:
    // Emitted on the server's thread; receivers elsewhere get it queued.
    void sigReceivedServerMsg(QString msg);

protected:
    KVXPULService();
    ~KVXPULService() override;

private:
    void stopLocked();

    QMutex m_mutex;
    KVXPULImpl* m_client = nullptr;
};
