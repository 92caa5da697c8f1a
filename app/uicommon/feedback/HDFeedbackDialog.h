#pragma once

#include "ContravaUICommonExport.h"
#include "KVXDialogUIBase.h"

#include <functional>

class QLineEdit;
class QPushButton;
class QTextEdit;

// The feedback form: an e-mail address and a text, posted in the background by HDFeedbackWorker once the
// user submits. The form closes when the server has taken the feedback; one that does not reach the server
// is reported when the worker ends, and the form stays open with its texts to send them again.
class CONTRAVAUICOMMON_EXPORT HDFeedbackDialog : public KVXDialogUIBase
{
    Q_OBJECT

public:
    explicit HDFeedbackDialog(QWidget* parent = nullptr);
    ~HDFeedbackDialog() override;

    QLineEdit* emailEdit() const { return m_emailEdit; }
    QTextEdit* feedbackEdit() const { return m_feedbackEdit; }
    QPushButton* submitButton() const { return m_submit; }

    // Where the failure of a sent feedback is shown (GUI thread). The default is a warning box over the
    // form, or over the active window once the form is closed; null restores it.
    using FailureHandler = std::function<void(const QString& message)>;
    static void setFailureHandler(FailureHandler handler);

public slots:
    // Validates the two fields and starts the worker; the dialog closes once the server took the feedback.
    void accept() override;

private:
    void sendFinished(bool succeeded, const QString& message);
    // Over the window given, else over the active one.
    static void reportFailure(const QString& message, QWidget* over);

    QLineEdit* m_emailEdit = nullptr;
    QTextEdit* m_feedbackEdit = nullptr;
    QPushButton* m_submit = nullptr;
};
