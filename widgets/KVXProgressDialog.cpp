/*
 * Shows the progress of a job that runs elsewhere: the owner reports numbers, and the dialog
 * updates a count text and a bar. m_finished decides what the one button does, either ask for
 * cancellation or close the dialog. onFinish() turns the button to its done state and starts a
 * single-shot timer that accepts the dialog, unless the user clicks first. Cancelling is a request
 * by signal and does not close the window.
 */
#include "KVXProgressDialog.h"

#include "KVXFormHelper.h"
#include "KVXPushButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kDoneDelayMs = 1000;
}

KVXProgressDialog::KVXProgressDialog(const QString& title, int totalNum, QString tips, QWidget* parent)
    : KVXDialogUIBase(true, parent), m_totalNum(totalNum), m_tips(tips)
{
    KVXFormHelper* helper = getFormHelperPtr();
    helper->setTitle(title);
    helper->setResize(false);
    helper->setCloseVisible(false);
    helper->setMaximumVisible(false);
    helper->setMinimumVisible(false);
    setWindowFlags(windowFlags() | Qt::Dialog);
    setFixedSize(400, 220);
    // The widgets must exist before setTotalNum() sets the range of the bar; m_tips is already set
    // in the initialiser list because that call also builds the count text from it.
    buildContent();

    // A timer instead of a wait keeps the event loop running, so the button still answers during
    // the delay.
    m_finishTimer = new QTimer(this);
    m_finishTimer->setSingleShot(true);
    m_finishTimer->setInterval(kDoneDelayMs);
    connect(m_finishTimer, &QTimer::timeout, this, &QDialog::accept);

    setTotalNum(totalNum);
}

KVXProgressDialog::~KVXProgressDialog() = default;

void KVXProgressDialog::buildContent()
{
    QWidget* content = widCenterContent();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);

    m_tipLabel = new QLabel(content);
    m_tipLabel->setFont(font);
    m_progressBar = new QProgressBar(content);
    m_progressBar->setObjectName(QStringLiteral("KVXProgressBar"));
    m_progressBar->setTextVisible(false);
    m_progressBar->setMaximumHeight(15);
    m_progressBar->setValue(0);
    m_cancelButton = new KVXPushButton(content, KVXPushButtonNormal);
    m_cancelButton->setFixedSize(80, 25);
    m_cancelButton->setText(tr("取消"));
    m_countLabel = new QLabel(content);
    m_countLabel->setFont(font);
    // This label is in none of the layouts: it keeps this fixed place on the content, and its
    // transparent background lets what lies behind show through.
    m_countLabel->setGeometry(173, 38, 100, 25);
    m_countLabel->setStyleSheet(QStringLiteral("background-color:transparent;"));

    auto* barLayout = new QVBoxLayout;
    barLayout->setContentsMargins(15, 0, 15, 10);
    barLayout->setSpacing(5);
    barLayout->addWidget(m_tipLabel);
    barLayout->addWidget(m_progressBar);

    auto* buttonLayout = new QHBoxLayout;
    buttonLayout->setContentsMargins(15, 10, 15, 15);
    buttonLayout->addStretch(3);
    buttonLayout->addWidget(m_cancelButton);

    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 15);
    column->addStretch();
    column->addLayout(barLayout);
    column->addStretch();
    column->addLayout(buttonLayout);

    connect(m_cancelButton, &QPushButton::clicked, this, &KVXProgressDialog::onBtnClicked);
}

// Prepares the fixed tail of the count text: with 20 and the tip "files" it is "20 files", and
// showNumber(5) then writes "5/20 files". A total of 0 gives the bar the range 0 to 0, which Qt
// draws as a busy indicator.
void KVXProgressDialog::setTotalNum(int totalNum)
{
    m_totalNum = totalNum;
    m_totalText = QString::number(totalNum) + QLatin1Char(' ') + m_tips;
    m_progressBar->setRange(0, totalNum);
    m_finished = false;
}

void KVXProgressDialog::updateTips(QString strTips)
{
    m_tipLabel->setText(strTips);
}

void KVXProgressDialog::showNumber(int number)
{
    m_countLabel->setText(QString::number(number) + QLatin1Char('/') + m_totalText);
    // QProgressBar ignores values outside its range, so a number above the total changes the text
    // but not the bar.
    m_progressBar->setValue(number);
    // Draws at once instead of waiting for the event loop, so the bar moves even if the caller
    // keeps this thread busy.
    m_progressBar->repaint();
}

void KVXProgressDialog::onCurrentNum(int curNum)
{
    showNumber(curNum);
}

void KVXProgressDialog::onTimer()
{
    int number = 0;
    {
        QMutexLocker lock(&m_queueMutex);
        if (m_numQueue.isEmpty())
            return;
        number = m_numQueue.takeFirst();
    }
    showNumber(number);
    m_progressBar->show();
}

// Switches the button's meaning and text without starting the timer, so the dialog stays open
// until a click or onFinish().
void KVXProgressDialog::updateFinishState(bool finished)
{
    if (m_finished == finished)
        return;
    m_finished = finished;
    m_cancelButton->setText(finished ? tr("完成") : tr("取消"));
}

void KVXProgressDialog::enableCancel(bool enable)
{
    m_cancelButton->setEnabled(enable);
}

void KVXProgressDialog::onFinish()
{
    m_finished = true;
    m_cancelButton->setText(tr("完成"));
    // One pending close at a time: a second finish while it waits changes nothing.
    if (!m_finishTimer->isActive())
        m_finishTimer->start();
}

void KVXProgressDialog::onBtnClicked()
{
    if (m_finished) {
        // Without this stop, a pending timeout would accept the dialog a second time.
        m_finishTimer->stop();
        accept();
        return;
    }
    // The dialog stays open after a cancel: whoever handles the signal stops the job and then
    // closes or finishes the dialog.
    m_tipLabel->setText(tr("取消"));
    emit cancelOperartion();
}
