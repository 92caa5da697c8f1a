/*
 * Declares the sign-up page, whose state between a click and the answer lives in one watcher and
 * two pending strings. The window listens for sigSignUpDone, which carries the address and
 * password that were posted, or for sigCancel. checkInput() can be called without sending
 * anything, while slotSignUp() calls it itself before posting.
 */
#pragma once

#include "KVXCollectWatch.h"
#include "KVXLoginExport.h"
#include "KVXRegisterRequest.h"

#include <QFutureWatcher>

#include <QWidget>

class KVXLabel;
class KVXLineEdit;
class KVXPushButton;
class QCheckBox;
class QHBoxLayout;
class QPushButton;

// Page 1 of the login window: e-mail, password, confirmation and consent; posts the sign-up off the GUI
// thread and reports success to the window.
class KVXLOGIN_EXPORT KVXRegisterForm : public QWidget
{
    Q_OBJECT

public:
    explicit KVXRegisterForm(QWidget* parent = nullptr);
    ~KVXRegisterForm() override;

    QString email() const;
    // The input check: the message to show, empty when the input may be sent.
    QString checkInput();
    // True from the posting of a request until requestFinished() has taken its answer.
    bool isBusy() const;

    KVXLineEdit* emailEdit() const { return m_email; }
    KVXLineEdit* passwordEdit() const { return m_password; }
    KVXLineEdit* confirmEdit() const { return m_confirm; }
    KVXPushButton* signUpButton() const { return m_signUp; }
    QCheckBox* consentBox() const { return m_consent; }
    QWidget* policyLink() const { return m_policyLink; }
    KVXLabel* message() const { return m_message; }
    KVXLabel* warningIcon() const { return m_warningIcon; }

signals:
    void sigCancel();
    // Emitted before the fields are emptied; the arguments are copies, so the reset does not
    // affect them.
    void sigSignUpDone(QString email, QString pwd);

public slots:
    void slotSignUp();
    void slotResetUI();
    void slotUpdateCaptcha();
    void slotUpdateBtnState();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildWidgets();
    void setConsentFont(int pixelSize);
    void fitConsentRow();
    void requestFinished();
    void showMessage(const QString& text);

    KVXLabel* m_title = nullptr;
    KVXLabel* m_warningIcon = nullptr;
    KVXLabel* m_message = nullptr;
    QHBoxLayout* m_messageRow = nullptr;
    KVXLineEdit* m_email = nullptr;
    KVXLineEdit* m_password = nullptr;
    KVXLineEdit* m_confirm = nullptr;
    KVXLineEdit* m_captcha = nullptr;
    KVXLabel* m_captchaPicture = nullptr;
    KVXPushButton* m_signUp = nullptr;
    QPushButton* m_cancel = nullptr;
    QCheckBox* m_consent = nullptr;
    QWidget* m_policyLink = nullptr;
    // Null when no request is under way; the watcher is a child of the form and a new one is made
    // for each request.
    QFutureWatcher<KVXRegisterRequest::Outcome>* m_request = nullptr;
    QString m_pendingEmail;
    // Filled by slotSignUp() and cleared as soon as the answer arrives.
    QString m_pendingPassword;
    KVXCollectWatchMap m_watches;
};
