#pragma once

#include "KVXCWLogin.h"
#include "KVXLocalCollaborationExport.h"

#include <QByteArray>
#include <QJsonObject>

#include <memory>

class KVXRole;

// The login manager of the local-server back end. It logs in at the family's REST server and makes the
// current user in the role "Users"; it owns that user and its role and frees them when they are replaced.
// Not for two logins at once: the login worker is its only caller.
class KVXLOCALCOLLABORATION_EXPORT KVXLocalCWLoginImpl : public KVXCWLogin
{
    Q_OBJECT

public:
    KVXLocalCWLoginImpl();
    ~KVXLocalCWLoginImpl() override;

    // Asks the local network for servers (the network client's LAN discovery), waiting up to timeoutMs;
    // each answer is also reported through searchServerProgress. Port and state are not asked.
    QStringList searchServers(int timeoutMs) override;
    QString serverPort(const QString& host) override;
    QString serverState(const QString& host) override;
    int setProxy(const QVariant& first, const QVariant& second, int type, const QString& host, int port,
                 const QString& user, const QString& password) override;
    KVXErrorCode login(const QString& user, const QString& secret, LoginType type) override;
    KVXErrorCode loginAccount(const QString& user, const QString& password, const QVariant& first,
                              const QVariant& second, const QVariant& third) override;
    int leftLoginCount() override { return m_leftCount; }
    bool canLogin(const QVariant& value) override;
    KVXUser* currentUser() override { return m_user; }
    // Ends a running search's wait; safe from any thread.
    void stopSearchServer() override;
    QString getAcountToken() override { return m_accessToken; }
    QString getAcountRefreshToken() override { return QString(); }

    // Login through the account service by type: 1 password, 2 token.
    virtual int loginByType(const QString& user, const QString& secret, int type);
    virtual int reserved1(const QVariant&, const QVariant&, const QVariant&) { return 0; }
    virtual int reserved2(const QVariant&, const QVariant&) { return 0; }
    virtual int reserved3(const QVariant&) { return 0; }
    // OAuth password grant at the local server; on success later requests to that server carry the token.
    virtual int oauthLogin(const QString& user, const QString& password, const QVariant& first,
                           const QVariant& second, const QVariant& third);
    // The local server's own error codes as login results.
    virtual int toErrorCode(const int& code);

    // The OAuth client's credential (Base64 of "id:") belongs to the deployment.
    static QString oauthClientSetting() { return QStringLiteral("LocalServer/OAuthClient"); }
    static QString defaultOAuthClient() { return QStringLiteral("Y29udHJhdmE6"); }
    // The token request's form body; each value is encoded on its own, so no character of the user name or
    // the password can add or end a field.
    static QByteArray oauthBody(const QString& user, const QString& password);
    // Result of a type-1 reply of the REST server; 1 only for a "code" that is the number 0. Any other number
    // is the server's refusal: its reason where the code has one, else KVX_ERROR_LOGIN_REFUSED.
    static int passwordReplyResult(const QJsonObject& reply);

private:
    static void relaySearchProgress(void* client, QString& text, int position, int total);
    static KVXErrorCode accountResult(int status, int leftCount);
    // Replaces the current user (and its role) by a new one named by the lower-cased user name.
    void makeCurrentUser(const QString& user);
    static void updateApplicationUser(const QString& user, const QString& secret, const QJsonObject& data);

    std::unique_ptr<KVXRole> m_role;
    KVXUser* m_user = nullptr; // owned by m_role
    int m_leftCount = -1;
    QString m_accessToken;
};
