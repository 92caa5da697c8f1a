#pragma once

#include "KVXLoginExport.h"

#include <QObject>
#include <QString>

// Performs the logins of one login page on the page's own thread, one request at a time.
class KVXLOGIN_EXPORT KVXLoginWorker : public QObject
{
    Q_OBJECT

public:
    explicit KVXLoginWorker(const QString& iniFile);

signals:
    void loginFinishSig(int result, QString port, QString gid);
    // The result of a plain back-end login (the sign-up's automatic login).
    void accountLoginFinishSig(int result);

public slots:
    void loginSlot(QString username, QString password, QString productType, QString host, QString port,
                   QString version, QString serverApiVersion);
    void accountLoginSlot(QString username, QString password);

private:
    QString m_iniFile;
};
