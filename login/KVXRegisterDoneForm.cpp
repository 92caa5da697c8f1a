/*
 * Tells the user that the account exists and where to activate it. The constructor builds the page
 * with no address; setEmail() then rewrites the activation text with a link that mailUrl() derives
 * from the domain of the address. When no valid link comes out, the same sentence appears with
 * plain text in its place.
 */
#include "KVXRegisterDoneForm.h"

#include "KVXLabel.h"
#include "KVXLoginStyles.h"
#include "KVXPushButton.h"

#include <QUrl>
#include <QVBoxLayout>

namespace {
// The one web mail provider whose mail host differs from its domain.
const QString kProviderWord = QStringLiteral("gmail");
const QString kProviderHostWord = QStringLiteral("google");

} // namespace

KVXRegisterDoneForm::KVXRegisterDoneForm(QWidget* parent) : QWidget(parent)
{
    m_title = new KVXLabel(this);
    m_title->setText(tr("恭喜！'") + QLatin1Char('\n') + tr("'您的账号已创建成功。"));
    m_title->setWordWrap(true);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(QStringLiteral("font-size:16px;font-family: Arial;color: #333333;"));
    m_activation = new KVXLabel(this);
    m_activation->setOpenExternalLinks(true);
    m_activation->setAlignment(Qt::AlignCenter);
    m_activation->setFixedWidth(220);
    m_activation->setWordWrap(true);
    m_activation->setStyleSheet(QStringLiteral("font-size:12px;font-family: Arial;color: #818181;"));
    m_okButton = new KVXPushButton(this, 0);
    m_okButton->setText(tr("确定"));
    m_okButton->setFixedSize(258, 34);
    m_okButton->setFocusPolicy(Qt::NoFocus);
    m_okButton->setStyleSheet(KVXLoginStyles::roundButton());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(27, 0, 27, 0);
    column->setSpacing(0);
    column->addStretch();
    column->addWidget(m_title);
    column->addStretch();
    column->addWidget(m_activation, 0, Qt::AlignHCenter);
    column->addSpacing(26);
    column->addWidget(m_okButton, 0, Qt::AlignHCenter);
    column->addStretch();

    connect(m_okButton, &QPushButton::clicked, this, &KVXRegisterDoneForm::sigOk);
    m_watches.watch(this, new KVXCollectWatch(m_okButton, QStringLiteral("Login"), QStringLiteral("OK")));
    m_watches.watch(
        this, new KVXCollectWatch(m_activation, QStringLiteral("Login"), QStringLiteral("Check Email")));
    // Gives the label its text at once, without a link, so it is not blank before the first
    // address arrives.
    setEmail(QString());
}

QUrl KVXRegisterDoneForm::mailUrl(const QString& email)
{
    // Text without an @ is taken as a domain as a whole. For an address at example.org the host
    // becomes mail.example.org.
    const int at = email.indexOf(QLatin1Char('@'));
    QString domain = at >= 0 ? email.mid(at + 1) : email;
    // The domain gmail.com becomes google.com, which gives the host mail.google.com.
    domain.replace(kProviderWord, kProviderHostWord, Qt::CaseInsensitive);
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    // The domain was typed by the user: it becomes a host name or nothing, never part of the markup.
    url.setHost(QStringLiteral("mail.") + domain, QUrl::StrictMode);
    // The empty domain is tested on its own because the prefix alone would still leave a host text
    // of "mail.".
    if (!url.isValid() || url.host().isEmpty() || domain.isEmpty())
        return QUrl();
    return url;
}

void KVXRegisterDoneForm::setEmail(const QString& email)
{
    const QUrl url = mailUrl(email);
    QString link = tr("这里");
    if (url.isValid())
        link = QStringLiteral("<a href=\"%1\">%2</a>")
                   .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), link);
    m_activation->setText(
        tr("我们已发送了一份激活邮件到您的注册邮箱，请点击%1激活账号并完善注册信息。").arg(link));
}

bool KVXRegisterDoneForm::eventFilter(QObject* watched, QEvent* event)
{
    // The base class alone decides the return value, and QObject's version returns false, so the
    // event goes on to its widget.
    m_watches.filter(watched, event);
    return QWidget::eventFilter(watched, event);
}
