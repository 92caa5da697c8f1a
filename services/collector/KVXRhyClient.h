#pragma once

#include "IKVXRhyServer.h"
#include "KVXCollectorExport.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QVector>

class QObject;

// Hands action records of the user's work to the usage-experience server. Static members only; used from
// the GUI thread.
class KVXCOLLECTOR_EXPORT KVXRhyClient
{
public:
    static void start(const QString& appName, const QString& appVersion, const QString& productCode);
    static void stop();
    // 1 when a server exists afterwards, else 0.
    static int InitRhyClient();
    static void UninitRhyClient();

    static void setGID(const QString& gid) { m_strGID = gid; }
    static void setUserName(const QString& name) { m_strUserName = name; }
    static void setAppInstallerId(const QString& id) { m_strInstallerId = id; }

    static void RegistFNCodes();
    static void RegistFNCode(const QString& category, const QString& action, int code);
    static int GetFNCode(const QString& category, const QString& action);

    static void LogAction(const QString& category, const QString& action,
                          const QMap<QString, QString>& labels, int code, int duration);
    static void LogActCount(const QString& name, long count);
    // Logs the object's trigger (QAction) or click (QAbstractButton) once, however often it is bound.
    static void bindAction(QObject* object, QString category, QString action);

    // Replaces how the server is made; an empty factory restores the default, which drops every record.
    static void setServerFactory(KVXRhyServerFactory factory);

    static QString m_strAppName;
    static QString m_strAppVer;
    static QString m_strProductCode;
    static QString m_strGID;
    static QString m_strUserName;
    static QString m_strInstallerId;
    static QMap<QString, int> m_mapFNCodes;
    // Guarded pointers: an object deleted and another made at its address is a new object.
    static QVector<QPointer<QObject>>* m_vecBindObject;

private:
    static QString record(const QString& category, const QString& action,
                          const QMap<QString, QString>& labels, int code, int duration);
};
