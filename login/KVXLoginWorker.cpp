/*
 * Runs logins on the shared login manager and answers each request with one signal, whether it
 * works or not. For loginSlot() the proxy is read afresh from the INI file and set before the
 * login. accountLoginSlot() sets no proxy of its own.
 */
#include "KVXLoginWorker.h"

#include "KVXCWLogin.h"
#include "KVXCollaborator.h"
#include "KVXLoginProxySetting.h"

KVXLoginWorker::KVXLoginWorker(const QString& iniFile) : m_iniFile(iniFile) {}

void KVXLoginWorker::loginSlot(QString username, QString password, QString, QString host, QString port,
                               QString, QString)
{
    KVXCWLogin* manager = KVXCollaborator::getInstance()->loginManager();
    if (!manager) {
        emit loginFinishSig(KVX_ERROR_NO_CONNECTION, port, QString());
        return;
    }
    const KVXLoginProxySetting proxy = loadLoginProxySetting(m_iniFile);
    bool number = false;
    int proxyPort = proxy.port.toInt(&number);
    if (!number)
        proxyPort = 0;
    manager->setProxy(host, port, proxy.type, proxy.host, proxyPort, proxy.account, proxy.password);
    const int result = manager->login(username, password, KVXCWLogin::LoginPassword);
    emit loginFinishSig(result, port, manager->getGID());
}

void KVXLoginWorker::accountLoginSlot(QString username, QString password)
{
    KVXCWLogin* manager = KVXCollaborator::getInstance()->loginManager();
    int result = KVX_ERROR_FAILED;
    // With no manager, or an empty name or password, the preset failure code is what gets sent.
    if (manager && !username.isEmpty() && !password.isEmpty())
        result = manager->login(username, password, KVXCWLogin::LoginPassword);
    emit accountLoginFinishSig(result);
}
