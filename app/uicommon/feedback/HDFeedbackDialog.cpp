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
#include <QProgressBar>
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

// The feedback last submitted that the server has not taken, for the life of the program (GUI thread only).
struct KeptFeedback
{
    QString email;
    QString text;
    bool sending = false;
    QPointer<HDFeedbackDialog> form; // the form that waits for the answer
};

KeptFeedback& kept()
{
    static KeptFeedback feedback;
    return feedback;
}

// A label and a busy bar: the form is sending.
QWidget* makeSendingIndicator(const QString& text, const QFont& font)
{
    auto* indicator = new QWidget;
    auto* label = new QLabel(text);
    label->setFont(font);
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("KVXProgressBar")); // the skin's look
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(6);
    auto* row = new QHBoxLayout(indicator);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(label);
    row->addWidget(bar, 1, Qt::AlignVCenter);
    // The form keeps its layout whether or not it sends.
    QSizePolicy policy = indicator->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    indicator->setSizePolicy(policy);
    indicator->hide();
    return indicator;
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

    m_sending = makeSendingIndicator(tr("Sending your feedback..."), font);
    m_submit = new KVXPushButton;
    m_submit->setText(tr("Submit"));
    connect(m_submit, &QPushButton::clicked, this, &HDFeedbackDialog::accept);

    auto* main = new QVBoxLayout;
    // Room under the title bar's line, as at the bottom.
    main->setContentsMargins(10, 15, 10, 15);
    main->setSpacing(15);
    main->addLayout(emailRow, 0);
    main->addLayout(feedbackBlock, 1);
    main->addWidget(m_sending, 0);
    main->addWidget(m_submit, 0, Qt::AlignHCenter);
    widCenterContent()->setLayout(main);

    setFixedSize(500, 400);
    m_emailEdit->setFocus();

    // The feedback the server has not taken comes back, and one still on its way is waited for here.
    KeptFeedback& feedback = kept();
    m_emailEdit->setText(feedback.email);
    m_feedbackEdit->setPlainText(feedback.text);
    if (feedback.sending) {
        feedback.form = this;
        setSending(true);
    }
}

HDFeedbackDialog::~HDFeedbackDialog() = default;

void HDFeedbackDialog::setFailureHandler(FailureHandler handler)
{
    QMutexLocker lock(&handlerMutex());
    failureHandler() = std::move(handler);
}

bool HDFeedbackDialog::sendingFeedback()
{
    return kept().sending;
}

void HDFeedbackDialog::forgetKeptFeedback()
{
    KeptFeedback& feedback = kept();
    feedback.email.clear();
    feedback.text.clear();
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
    if (kept().sending)
        return;
    kept() = KeptFeedback{email, feedback, true, this};
    setSending(true);
    auto* worker = new HDFeedbackWorker(email + QLatin1Char('|') + feedback);
    // The user may close the form meanwhile: the application object carries the answer.
    connect(worker, &HDFeedbackWorker::feedbackFinished, QCoreApplication::instance(),
            &HDFeedbackDialog::postFinished, Qt::QueuedConnection);
    worker->runInThread();
}

void HDFeedbackDialog::postFinished(bool succeeded, const QString& message)
{
    KeptFeedback& feedback = kept();
    feedback.sending = false;
    if (succeeded) {
        feedback.email.clear();
        feedback.text.clear();
    }
    const QPointer<HDFeedbackDialog> form = feedback.form;
    feedback.form.clear();
    if (form && form->isVisible()) {
        form->sendFinished(succeeded, message);
        return;
    }
    if (form)
        form->setSending(false);
    if (!succeeded)
        reportFailure(tr("%1\nYour texts are kept for the next time you open Feedback.").arg(message),
                      nullptr);
}

void HDFeedbackDialog::setSending(bool sending)
{
    m_sending->setVisible(sending);
    m_submit->setEnabled(!sending);
    // What is being sent stays as it was sent.
    m_emailEdit->setReadOnly(sending);
    m_feedbackEdit->setReadOnly(sending);
}

void HDFeedbackDialog::sendFinished(bool succeeded, const QString& message)
{
    setSending(false);
    if (succeeded) {
        KVXDialogUIBase::accept();
        return;
    }
    reportFailure(message, this);
}
