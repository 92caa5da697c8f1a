#include "feedback/HDFeedbackDialog.h"

#include "KVXFont.h"
#include "KVXFormHelper.h"
#include "KVXMessageBox.h"
#include "KVXPushButton.h"
#include "feedback/HDFeedbackWorker.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPointer>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QMutex& handlerMutex()
{
    static QMutex mutex;
    return mutex;
}

HDFeedbackDialog::FailureHandler& failureHandler()
{
    static HDFeedbackDialog::FailureHandler handler;
    return handler;
}

} // namespace

HDFeedbackDialog::HDFeedbackDialog(QWidget* parent) : KVXDialogUIBase(parent)
{
    if (KVXFormHelper* helper = getFormHelperPtr()) {
        helper->setTitle(tr("Feedback")); // the user sees which dialog this is
        helper->setBigTitle(false);
        helper->setResize(false);
        helper->setCloseVisible(true);
        helper->setMaximumVisible(false);
        helper->setMinimumVisible(false);
    }
    setWindowFlags(windowFlags() | Qt::Dialog);
    setWindowTitle(tr("Feedback"));

    const QFont font = KVXFont::defaultFont();
    auto* emailLabel = new QLabel(tr("Your Email: "));
    m_emailEdit = new QLineEdit;
    auto* feedbackLabel = new QLabel(tr("Feedback:"));
    m_feedbackEdit = new QTextEdit;
    for (QWidget* w : {static_cast<QWidget*>(emailLabel), static_cast<QWidget*>(m_emailEdit),
                       static_cast<QWidget*>(feedbackLabel), static_cast<QWidget*>(m_feedbackEdit)})
        w->setFont(font);

    auto* emailRow = new QHBoxLayout;
    emailRow->setContentsMargins(0, 0, 0, 0);
    emailRow->setSpacing(5);
    emailRow->addWidget(emailLabel);
    emailRow->addWidget(m_emailEdit, 1);
    emailRow->addStretch(1);

    auto* feedbackBlock = new QVBoxLayout;
    feedbackBlock->setContentsMargins(0, 0, 0, 0);
    feedbackBlock->setSpacing(5);
    feedbackBlock->addWidget(feedbackLabel);
    feedbackBlock->addWidget(m_feedbackEdit, 1);

    m_submit = new KVXPushButton;
    m_submit->setText(tr("Submit"));
    connect(m_submit, &QPushButton::clicked, this, &HDFeedbackDialog::accept);

    auto* main = new QVBoxLayout;
    // Room under the title bar's line, as at the bottom.
    main->setContentsMargins(10, 15, 10, 15);
    main->setSpacing(15);
    main->addLayout(emailRow, 0);
    main->addLayout(feedbackBlock, 1);
    main->addWidget(m_submit, 0, Qt::AlignHCenter);
    widCenterContent()->setLayout(main);

    setFixedSize(500, 400);
    m_emailEdit->setFocus();
}

HDFeedbackDialog::~HDFeedbackDialog() = default;

void HDFeedbackDialog::setFailureHandler(FailureHandler handler)
{
    QMutexLocker lock(&handlerMutex());
    failureHandler() = std::move(handler);
}

void HDFeedbackDialog::reportFailure(const QString& message, QWidget* over)
{
    FailureHandler handler;
    {
        QMutexLocker lock(&handlerMutex());
        handler = failureHandler();
    }
    if (handler) {
        handler(message);
        return;
    }
    KVXMessageBox::warning(tr("Your feedback was not sent: %1").arg(message), tr("Prompt"),
                           over ? over : QApplication::activeWindow());
}

void HDFeedbackDialog::accept()
{
    const QString email = m_emailEdit->text();
    const QString feedback = m_feedbackEdit->toPlainText();
    if (email.isEmpty() || feedback.isEmpty()) {
        KVXMessageBox::warning(tr("Please enter your email address and content."), tr("Prompt"), this);
        return;
    }
    // One post at a time: the form waits for the answer with its texts, so that a feedback that does not
    // get through can be sent again.
    m_submit->setEnabled(false);
    auto* worker = new HDFeedbackWorker(email + QLatin1Char('|') + feedback);
    // The user may close the form meanwhile: the application object carries the answer, which still tells
    // of a failure.
    QPointer<HDFeedbackDialog> self(this);
    connect(
        worker, &HDFeedbackWorker::feedbackFinished, QCoreApplication::instance(),
        [self](bool succeeded, const QString& message) {
            if (self)
                self->sendFinished(succeeded, message);
            else if (!succeeded)
                reportFailure(message, nullptr);
        },
        Qt::QueuedConnection);
    worker->runInThread();
}

void HDFeedbackDialog::sendFinished(bool succeeded, const QString& message)
{
    m_submit->setEnabled(true);
    if (succeeded) {
        KVXDialogUIBase::accept();
        return;
    }
    reportFailure(message, isVisible() ? this : nullptr);
}
