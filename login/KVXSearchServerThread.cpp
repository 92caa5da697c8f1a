/*
 * Waits for the login manager, checking the stop flag between tries, then emits searchBegin, runs
 * the search on this thread and emits searchfinish with its list, which is empty without a
 * manager.
 */
#include "KVXSearchServerThread.h"

#include "KVXCWLogin.h"
#include "KVXCollaborator.h"

KVXSearchServerThread::KVXSearchServerThread(int searchArgument) : m_searchArgument(searchArgument) {}

void KVXSearchServerThread::run()
{
    KVXCollaborator* collaborator = KVXCollaborator::getInstance();
    while (!collaborator->checkLoginManagerInited(50)) {
        if (m_stop)
            return;
    }
    if (m_stop)
        return;
    emit searchBegin();
    KVXCWLogin* manager = collaborator->loginManager();
    const QStringList list = manager ? manager->searchServers(m_searchArgument) : QStringList();
    emit searchfinish(list);
}
