#pragma once

#include "ContravaUICommonExport.h"
#include "KVXDialogUIBase.h"

#include <functional>

class QLineEdit;
class QTextEdit;

// The feedback form: an e-mail address and a text, posted in the background by HDFeedbackWorker once the
// user submits. A feedback that does not reach the server is reported when the worker ends.
class CONTRAVAUICOMMON_EXPORT HDFeedbackDialog : public KVXDialogUIBase
{
    Q_OBJECT

public:
    explicit HDFeedbackDialog(QWidget* parent = nullptr);
    ~HDFeedbackDialog() override;

    QLineEdit* emailEdit() const { return m_emailEdit; }
    QTextEdit* feedbackEdit() const { return m_feedbackEdit; }

    // Where the failure of a sent feedback is shown (GUI thread). The default is a warning box over the
    // active window; null restores it.
    using FailureHandler = std::function<void(const QString& message)>;
    static void setFailureHandler(FailureHandler handler);

public slots:
    // Validates the two fields; on success starts the worker and closes the dialog.
    void accept() override;

private:
    static void reportFailure(const QString& message);

    QLineEdit* m_emailEdit = nullptr;
    QTextEdit* m_feedbackEdit = nullptr;
};
