#pragma once

#include "KVXLoginExport.h"
#include "KVXServerInfo.h"

#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QStringList>

class KVXSearchServerThread;

// Runs the server search of the login manager on a thread of its own and hands back each server found, once
// per search: a server reported while the search runs is not reported again by the search's final list.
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
    // Runs on the search's thread just before the search, so that no progress of it goes unheard.
    void onSearchBegin();
    void searchServerReturn(const QString& hostInfo, int pos, int total);
    void therdEnd();
    void onSearchfinish(QStringList list);

private:
    void newThread();
    // Ends the thread within stopWaitMs; a thread still inside the back end is left to end and free itself.
    void endThread();
    void disconnectProgress();
    void report(const QString& text);

    KVXSearchServerThread* m_thread = nullptr;
    // Made on the search's thread, undone on ours.
    QMutex m_progressMutex;
    QMetaObject::Connection m_progress;
    QSet<QString> m_reported;
};
