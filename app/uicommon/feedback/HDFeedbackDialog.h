#pragma once

#include "ContravaUICommonExport.h"
#include "KVXDialogUIBase.h"

#include <functional>

class QLineEdit;
class QPushButton;
class QTextEdit;

// The feedback form: an e-mail address and a text, posted in the background by HDFeedbackWorker once the
// user submits. The form shows that it is sending and closes when the server has taken the feedback; one
// that does not reach the server (refused, unreachable, or no answer within the network service's time-out)
// is reported over the form, which keeps its texts to send them again. The last feedback submitted stays
// with the program until the server takes it: a form closed meanwhile gives its texts back the next time
// it is opened (and, while it is still on its way, waits for its answer).
class CONTRAVAUICOMMON_EXPORT HDFeedbackDialog : public KVXDialogUIBase
{
    Q_OBJECT

public:
    explicit HDFeedbackDialog(QWidget* parent = nullptr);
    ~HDFeedbackDialog() override;

    QLineEdit* emailEdit() const { return m_emailEdit; }
    QTextEdit* feedbackEdit() const { return m_feedbackEdit; }
    QPushButton* submitButton() const { return m_submit; }
    // The busy line shown while the feedback is on its way.
    QWidget* sendingIndicator() const { return m_sending; }

    // Where the failure of a sent feedback is shown (GUI thread). The default is a warning box over the
    // form, or over the active window once the form is closed; null restores it.
    using FailureHandler = std::function<void(const QString& message)>;
    static void setFailureHandler(FailureHandler handler);

    // True while a feedback is on its way to the server (one at a time in the program).
    static bool sendingFeedback();
    // Forgets the texts kept from a feedback the server has not taken.
    static void forgetKeptFeedback();

public slots:
    // Validates the two fields and starts the worker; the dialog closes once the server took the feedback.
    void accept() override;

private:
    void setSending(bool sending);
    void sendFinished(bool succeeded, const QString& message);
    // The worker's answer, whether or not a form is still open (GUI thread).
    static void postFinished(bool succeeded, const QString& message);
    // Over the window given, else over the active one.
    static void reportFailure(const QString& message, QWidget* over);

    QLineEdit* m_emailEdit = nullptr;
    QTextEdit* m_feedbackEdit = nullptr;
    QWidget* m_sending = nullptr;
    QPushButton* m_submit = nullptr;
};
