#pragma once

#include "KVXLoginExport.h"

#include <QThread>

// Tests one proxy through the account service client; the page fills the values before each start.
class KVXLOGIN_EXPORT KVXProxyTextThread : public QThread
{
    Q_OBJECT

public:
    explicit KVXProxyTextThread(QObject* parent = nullptr);
    ~KVXProxyTextThread() override;

    int proxyType = 0;
    QString host;
    QString port;
    QString account;
    QString password;

signals:
    void testProxyResult(bool success);

protected:
    void run() override;
};
