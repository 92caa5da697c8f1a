#pragma once

#include "KVXLoginExport.h"
#include "KVXServerInfo.h"

#include <QMetaObject>
#include <QObject>
#include <QStringList>

class KVXSearchServerThread;

// Runs the server search of the login manager on a thread of its own and hands back each server found.
class KVXLOGIN_EXPORT KVXSearcheServer : public QObject
{
    Q_OBJECT

public:
    KVXSearcheServer();
    ~KVXSearcheServer() override;

    void startSearch();
    void stopSearch();
    bool isSearching() const;
    // Four parts "host name:computer name:host IP:host port"; false for any other count.
    static bool parse(const QString& text, KVXServerInfo& server);
    // How long stopping waits for a search the back end does not end.
    static int stopWaitMs() { return 3000; }

signals:
    void sendServerInfo(KVXServerInfo serverInfo);
    void sendSearchEnd();

public slots:
    void onSearchBegin();
    void searchServerReturn(QString& hostInfo, int pos, int total);
    void therdEnd();
    void onSearchfinish(QStringList list);

private:
    void newThread();
    // Ends the thread within stopWaitMs; a thread still inside the back end is left to end and free itself.
    void endThread();

    KVXSearchServerThread* m_thread = nullptr;
    QMetaObject::Connection m_progress;
};
