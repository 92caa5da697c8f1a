// A collaboration back end for the framework's tests: its login manager logs in by token the way the
// local-server back end does, through the token-check worker, and hands the reply to the current user.
#include "KVXCWLogin.h"
#include "KVXUtilityApp.h"
#include "hxHarloServerCheckTokenWorker.h"
#include "hxUser.h"

#include <QCoreApplication>
#include <QJsonObject>

#define BACKEND_EXPORT extern "C" Q_DECL_EXPORT

namespace {

class TokenLogin : public KVXCWLogin
{
public:
    QStringList searchServers(int) override { return {}; }
    QString serverPort(const QString&) override { return QString(); }
    QString serverState(const QString&) override { return QStringLiteral("running"); }
    int setProxy(const QVariant&, const QVariant&, int, const QString&, int, const QString&,
                 const QString&) override
    {
        return 0;
    }
    KVXErrorCode login(const QString& user, const QString& password, LoginType type) override
    {
        if (type != LoginToken)
            return KVX_ERROR_FAILED;
        const QJsonObject request{{QStringLiteral("userName"), user}, {QStringLiteral("token"), password}};
        QJsonObject reply;
        hxHarloServerCheckTokenWorker worker(request, reply);
        worker.setAutoDelete(false);
        worker.run();
        // A valid token is answered with the user's data.
        if (reply.isEmpty())
            return KVX_ERROR_FAILED;
        qobject_cast<KVXUtilityApp*>(QCoreApplication::instance())->getUser()->setUserData(reply);
        m_gid = QStringLiteral("gid-") + user;
        return KVX_ERROR_SUCCESS;
    }
    KVXErrorCode loginAccount(const QString&, const QString&, const QVariant&, const QVariant&,
                              const QVariant&) override
    {
        return KVX_ERROR_FAILED;
    }
    int leftLoginCount() override { return 5; }
    bool canLogin(const QVariant&) override { return true; }
    KVXUser* currentUser() override { return nullptr; }
    void stopSearchServer() override {}
};

} // namespace

BACKEND_EXPORT void initLoginManager(KVXCWLogin** out)
{
    *out = new TokenLogin;
}

BACKEND_EXPORT void releaseNetwork() {}
