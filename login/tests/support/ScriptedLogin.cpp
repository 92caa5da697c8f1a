// A collaboration back end for the login tests whose login manager answers from a script.
#include "KVXCWLogin.h"
#include "LoginScript.h"

#include <QElapsedTimer>
#include <QThread>

// C linkage keeps the names unmangled, so they can be looked up by their plain text, as useKind
// does with loginScript.
#define SCRIPT_EXPORT extern "C" Q_DECL_EXPORT

namespace {

// One script for each loaded copy of this library, shared by its login managers and the tests.
LoginScript g_script;

// The methods hold the script's mutex only for short reads and writes, never while sleeping or
// emitting, so a test can change the script in the middle of a call.
class ScriptedLogin : public KVXCWLogin
{
public:
    // Delay and progress are copied at the start, but the result is read at the end, stopped or
    // not. Clearing searchStopped here means a stop counts only for a search that is already
    // running.
    QStringList searchServers(int) override
    {
        QElapsedTimer timer;
        timer.start();
        int delay = 0;
        QStringList progress;
        {
            QMutexLocker lock(&g_script.mutex);
            delay = g_script.searchDelayMs;
            progress = g_script.searchProgress;
            ++g_script.searchesStarted;
            g_script.searchStopped = false;
        }
        // As a LAN search does: each server as it answers, on the searching thread.
        for (int i = 0; i < progress.size(); ++i)
            emit searchServerProgress(progress.at(i), i, 100);
        while (timer.elapsed() < delay) {
            QMutexLocker lock(&g_script.mutex);
            if (g_script.searchStopped)
                break;
            // Unlocked before the sleep, or stopSearchServer would hardly get its turn to set the
            // flag.
            lock.unlock();
            QThread::msleep(10);
        }
        QMutexLocker lock(&g_script.mutex);
        return g_script.searchResult;
    }
    QString serverPort(const QString&) override
    {
        QMutexLocker lock(&g_script.mutex);
        return g_script.port;
    }
    QString serverState(const QString& host) override
    {
        QMutexLocker lock(&g_script.mutex);
        return g_script.states.value(host, QStringLiteral("running"));
    }
    int setProxy(const QVariant& first, const QVariant& second, int type, const QString& host, int port,
                 const QString& user, const QString& password) override
    {
        QMutexLocker lock(&g_script.mutex);
        // Everything is kept as text in argument order, so index 2 is the type, 3 the host and 4
        // the port.
        g_script.proxies << QStringList{
            first.toString(), second.toString(), QString::number(type), host, QString::number(port), user,
            password};
        return 0;
    }
    KVXErrorCode login(const QString& user, const QString&, LoginType type) override
    {
        int delay = 0;
        {
            QMutexLocker lock(&g_script.mutex);
            delay = g_script.loginDelayMs;
            // Counted before the waits, while loginCalls is counted after them: a login is under
            // way while the first is ahead of the second.
            ++g_script.loginsStarted;
        }
        if (delay > 0)
            QThread::msleep(delay);
        QElapsedTimer held;
        held.start();
        for (;;) {
            QMutexLocker lock(&g_script.mutex);
            // The limit of 60000 ms lets the thread end even if a test never releases the hold.
            if (!g_script.loginHeld || held.elapsed() > 60000)
                break;
            lock.unlock();
            QThread::msleep(10);
        }
        QMutexLocker lock(&g_script.mutex);
        ++g_script.loginCalls;
        g_script.logins << QStringLiteral("%1|%2").arg(user).arg(int(type));
        m_gid = g_script.gid;
        // Results are used up from the front. With one code in the list, the first login returns
        // it and the second returns 1.
        return KVXErrorCode(g_script.codes.isEmpty() ? 1 : g_script.codes.takeFirst());
    }
    KVXErrorCode loginAccount(const QString&, const QString&, const QVariant&, const QVariant&,
                              const QVariant&) override
    {
        return KVX_ERROR_FAILED;
    }
    int leftLoginCount() override
    {
        QMutexLocker lock(&g_script.mutex);
        return g_script.leftCount;
    }
    bool canLogin(const QVariant&) override { return true; }
    KVXUser* currentUser() override { return nullptr; }
    void stopSearchServer() override
    {
        QMutexLocker lock(&g_script.mutex);
        ++g_script.stopCalls;
        // The running search sees this at its next look, about 10 ms later at most.
        g_script.searchStopped = true;
    }
};

} // namespace

SCRIPT_EXPORT LoginScript* loginScript()
{
    // The library owns the script; callers must not delete it.
    return &g_script;
}

SCRIPT_EXPORT void initLoginManager(KVXCWLogin** out)
{
    *out = new ScriptedLogin;
}
