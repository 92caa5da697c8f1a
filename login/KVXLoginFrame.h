#pragma once

#include "KVXCollectWatch.h"
#include "KVXLoginExport.h"

#include <QWidget>

class KVXLineEdit;
class KVXLoginWorker;
class KVXPushButton;
class QCheckBox;
class QCompleter;
class QLabel;
class QMovie;
class QPushButton;
class QStackedWidget;
class QThread;

// Page 0 of the login window: user name and password, the login on a worker thread behind a waiting
// animation, the back end's message on failure, and for a back end on the local network the server search.
class KVXLOGIN_EXPORT KVXLoginFrame : public QWidget
{
    Q_OBJECT

public:
    explicit KVXLoginFrame(QWidget* parent = nullptr);
    ~KVXLoginFrame() override;

    // The plain login of a fresh sign-up, on the worker thread behind the waiting page; sigAccountLoginDone
    // reports the back end's code.
    void startAccountLogin(const QString& user, const QString& password);
    bool isWaiting() const;

    KVXLineEdit* userEdit() const { return m_userEdit; }
    KVXLineEdit* passwordEdit() const { return m_passwordEdit; }
    KVXLineEdit* serverEdit() const { return m_serverEdit; }
    KVXPushButton* loginButton() const { return m_loginButton; }
    QPushButton* registerLink() const { return m_registerLink; }
    QLabel* errorText() const { return m_errorText; }
    QLabel* warningIcon() const { return m_warningIcon; }
    QCheckBox* keepBox() const { return m_keepBox; }
    QCompleter* completer() const { return m_completer; }
    int loginMode() const { return m_loginMode; }
    // The address of the one built-in service account, never offered as a user name.
    static QString serviceAccount() { return QStringLiteral("service@contrava.invalid"); }

signals:
    void loginSig(QString username, QString password, QString productType, QString host, QString port,
                  QString version, QString serverApiVersion);
    void loginFinishSigMain(int result, QString port);
    void loginFinishSig(int errCode);
    void sigRegistAccount();
    void accountLoginSig(QString username, QString password);
    void sigAccountLoginDone(int result);

public slots:
    void hideErrorMsgSlot();
    void loginSlot();
    void searchServerSlot();
    void passwordSlot();
    void loginFinishSlot(int result, QString port, QString gid);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildWidgets();
    void buildCompleter();
    void startThread();
    void sendLoginRequest(int mode);
    void showError(int code);
    void showErrorText(const QString& text);
    void showForm();
    QString loginValue(const QString& key) const;
    bool writeLoginValue(const QString& key, const QString& value) const;
    QString serverState(const QString& host) const;
    static QString buildVersion();
    static void sendEvent(const QString& action);

    QStackedWidget* m_pages = nullptr;
    KVXLineEdit* m_userEdit = nullptr;
    KVXLineEdit* m_passwordEdit = nullptr;
    KVXLineEdit* m_serverEdit = nullptr;
    KVXPushButton* m_loginButton = nullptr;
    QPushButton* m_registerLink = nullptr;
    QLabel* m_warningIcon = nullptr;
    QLabel* m_errorText = nullptr;
    KVXLoginWorker* m_worker = nullptr;
    QThread* m_thread = nullptr;
    int m_loginMode = 1;
    QMovie* m_movie = nullptr;
    QLabel* m_waitLabel = nullptr;
    QCheckBox* m_keepBox = nullptr;
    QString m_productType;
    QString m_serverApiVersion;
    QString m_iniFile;
    QCompleter* m_completer = nullptr;
    KVXCollectWatchMap m_watches;
};
