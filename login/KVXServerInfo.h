#pragma once

#include <QMetaType>
#include <QString>

// A collaboration server as the server search hands it to the login page.
struct KVXServerInfo
{
    QString hostName;
    QString computerName;
    QString hostIP;
    QString hostPort;
    bool fromSearch = false;
};
Q_DECLARE_METATYPE(KVXServerInfo)
