/*
 * Builds the sign-up page, checks the input and posts it from a pool thread. slotSignUp() runs
 * checkInput(), keeps copies of what it sends and starts the request; requestFinished() takes the
 * answer back on the GUI thread and either shows a message or emits sigSignUpDone and empties the
 * page. m_request is non-null from the start of a request until its answer is handled, and this
 * one pointer blocks a second post, holds the button off and backs isBusy(). fitConsentRow() runs
 * on each resize to choose the font size of the consent row.
 */
#include "KVXRegisterForm.h"

#include "KVXAccountWeb.h"
#include "KVXCollector.h"
#include "KVXFont.h"
#include "KVXLabel.h"
#include "KVXLineEdit.h"
#include "KVXLog.h"
#include "KVXLoginStyles.h"
#include "KVXPushButton.h"
#include "KVXStyleHelper.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QRegExp>
#include <QRegExpValidator>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

// The domain must end in two or three letters, optionally followed by a dot and two more: .com and
// .co.uk fit, a four-letter ending does not. The classes list only lower case, so both users of
// the pattern match without regard to case.
const QString kEmailPattern = QStringLiteral(
    "^[a-z0-9]([a-z0-9]*[-_.]?[a-z0-9]+)*@([a-z0-9]*[-_]?[a-z0-9]+)+[.][a-z]{2,3}([.][a-z]{2})?$");
// The two lookaheads refuse a password made only of letters or only of non-letters, and the length
// must be 6 to 16: abc123 passes, abcdef and 123456 fail.
const QString kPasswordPattern = QStringLiteral("^(?![a-zA-Z]+$)(?![^a-zA-Z]+$).{6,16}$");
constexpr int kFormMargin = 45;
constexpr int kConsentPixels = 12;
constexpr int kSmallestConsentPixels = 8;

KVXFont arial(int pixelSize)
{
    KVXFont font;
    font.setFamily(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    return font;
}

KVXLineEdit* passwordField(QWidget* parent, const QString& placeholder, const QString& icon)
{
    auto* edit = new KVXLineEdit(parent, 279, 26);
    edit->setFont(arial(13));
    edit->setPlaceholderText(placeholder);
    edit->setEchoMode(QLineEdit::Password);
    edit->setFixedHeight(26);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setLeftIcon(icon, QString(), QString());
    edit->setLeftIconSize(18, 18);
    edit->setStyleSheet(KVXLoginStyles::underlinedPassword());
    return edit;
}

void sendEvent(const QString& action)
{
    KVXCollector::getInstance()->sendEvent(QStringLiteral("Login"), action, QMap<QString, QString>(), -1);
}

} // namespace

KVXRegisterForm::KVXRegisterForm(QWidget* parent) : QWidget(parent)
{
    buildWidgets();
    KVXStyleHelper::getInstance()->setStyle(this, QStringLiteral("default"));
}

KVXRegisterForm::~KVXRegisterForm()
{
    // A request under way keeps running on the pool; its answer reaches nobody.
    if (m_request)
        m_request->disconnect(this);
}

void KVXRegisterForm::buildWidgets()
{
    m_title = new KVXLabel(this);
    m_title->setText(tr("User Sign Up"));
    m_title->setFont(arial(16));
    m_title->setAlignment(Qt::AlignCenter);
    m_warningIcon = new KVXLabel(this);
    m_warningIcon->setPixmap(QPixmap(QStringLiteral(":/image/image/login/icon_warning.png")));
    m_warningIcon->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_warningIcon->hide();
    m_message = new KVXLabel(this);
    m_message->setFont(arial(12));
    m_message->setWordWrap(true);
    m_message->setFixedHeight(34);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_message->setStyleSheet(QStringLiteral(
        "border: 0 solid;color: #FFA200;font-size:12px;font-family:Arial;background:transparent;"));

    m_email = new KVXLineEdit(this, 279, 26);
    m_email->setFont(arial(13));
    m_email->setPlaceholderText(tr("邮箱"));
    m_email->setFixedHeight(22);
    // The validator holds back typing that cannot lead to an address but lets unfinished text
    // stand, so checkInput() tests the whole text again.
    m_email->setValidator(new QRegExpValidator(QRegExp(kEmailPattern, Qt::CaseInsensitive), m_email));
    m_email->setLeftIcon(QStringLiteral(":/image/image/login/icon_mail.png"), QString(), QString());
    m_email->setLeftIconSize(18, 18);
    if (m_email->layout())
        m_email->layout()->setContentsMargins(0, 0, 0, 0);
    m_email->setStyleSheet(KVXLoginStyles::underlinedEdit());
    m_password =
        passwordField(this, tr("密码（6-16个字符）"), QStringLiteral(":/image/image/login/icon_lock.png"));
    m_confirm =
        passwordField(this, tr("确认密码"), QStringLiteral(":/image/image/login/icon_confirm-password.png"));
    m_captcha = new KVXLineEdit(this, 279, 26);
    m_captcha->setPlaceholderText(tr("输入验证码"));
    m_captcha->setFixedWidth(60);
    m_captcha->hide();
    m_captchaPicture = new KVXLabel(this);
    m_captchaPicture->setScaledContents(true);
    m_captchaPicture->hide();
    connect(m_captchaPicture, &KVXLabel::clicked, this, &KVXRegisterForm::slotUpdateCaptcha);

    m_signUp = new KVXPushButton(this, 1);
    m_signUp->setText(tr("注册"));
    m_signUp->setFocusPolicy(Qt::NoFocus);
    m_signUp->setDefault(true);
    m_signUp->setFixedHeight(34);
    m_signUp->setStyleSheet(KVXLoginStyles::roundButton());
    m_cancel = new QPushButton(tr("取消"), this);
    m_cancel->setFlat(true);
    m_cancel->setFocusPolicy(Qt::NoFocus);
    m_cancel->setStyleSheet(QStringLiteral(
        "QPushButton{font-size:12px;font-family: Arial;color: #333333;background: transparent;}"));
    m_consent = new QCheckBox(QStringLiteral("I have read and understood this "), this);
    m_consent->setChecked(false);
    // The link beside it must not clip the consent text: both in the link's 12 px (see fitConsentRow).
    m_consent->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* link = new QLabel(KVXAccountWeb::privacyPolicyLink(QStringLiteral("Privacy Policy")), this);
    link->setOpenExternalLinks(true);
    m_policyLink = link;
    setConsentFont(kConsentPixels);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    header->addWidget(m_title, 0, Qt::AlignHCenter);
    header->addSpacing(8);
    m_messageRow = new QHBoxLayout;
    m_messageRow->addWidget(m_warningIcon, 1);
    m_messageRow->addSpacing(2);
    m_messageRow->addWidget(m_message, 4);
    header->addLayout(m_messageRow);

    // The consent row may run on into the right margin of the form, where nothing else stands: text runs
    // wider in some fonts than in the Arial the page was drawn for, and a squeezed check box clips its text.
    auto* consentRow = new QHBoxLayout;
    consentRow->setContentsMargins(kFormMargin, 0, 0, 0);
    consentRow->setSpacing(0);
    consentRow->addWidget(m_consent);
    consentRow->addWidget(link);
    consentRow->addStretch();
    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(kFormMargin, 0, kFormMargin, 0);
    buttons->addWidget(m_signUp);
    buttons->addWidget(m_cancel, 0, Qt::AlignHCenter);

    auto* fields = new QVBoxLayout;
    fields->setContentsMargins(kFormMargin, 0, kFormMargin, 0);
    fields->setSpacing(0);
    fields->addWidget(m_email);
    fields->addSpacing(15);
    fields->addWidget(m_password);
    fields->addSpacing(15);
    fields->addWidget(m_confirm);

    auto* form = new QVBoxLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);
    form->addLayout(fields);
    form->addSpacing(15);
    form->addLayout(consentRow);
    form->addSpacing(15);
    form->addLayout(buttons);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addSpacing(10);
    page->addLayout(header);
    page->addLayout(form);
    page->addStretch();

    connect(m_cancel, &QPushButton::clicked, this, &KVXRegisterForm::sigCancel);
    // Slots run in the order they were connected, so the fields are emptied only after sigCancel
    // has reached its directly connected receivers.
    connect(m_cancel, &QPushButton::clicked, this, &KVXRegisterForm::slotResetUI);
    connect(m_signUp, &QPushButton::clicked, this, &KVXRegisterForm::slotSignUp);
    connect(m_consent, &QCheckBox::stateChanged, this, &KVXRegisterForm::slotUpdateBtnState);
    m_watches.watch(this, new KVXCollectWatch(m_signUp, QStringLiteral("Login"), QStringLiteral("Register")));
    m_watches.watch(this, new KVXCollectWatch(m_cancel, QStringLiteral("Login"), QStringLiteral("Cancel")));
    slotUpdateBtnState();
}

void KVXRegisterForm::setConsentFont(int pixelSize)
{
    m_consent->setFont(arial(pixelSize));
    m_policyLink->setFont(arial(pixelSize));
}

// Where even that room is too narrow for the row in this font, the row takes a smaller size, a pixel at a
// time, rather than have the layout squeeze the check box.
void KVXRegisterForm::fitConsentRow()
{
    // The left margin is taken off and the right one is not: a form 350 pixels wide leaves 305 for
    // the check box and the link.
    const int room = width() - kFormMargin;
    const auto fits = [&] {
        return m_consent->sizeHint().width() + m_policyLink->sizeHint().width() <= room;
    };
    // Each resize starts again from 12, so a widened form gets its larger text back. The size
    // hints follow the font, hence the font is set before each measurement. The loop ends at 8
    // even if the row is still too wide.
    int pixels = kConsentPixels;
    setConsentFont(pixels);
    while (!fits() && pixels > kSmallestConsentPixels)
        setConsentFont(--pixels);
}

void KVXRegisterForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitConsentRow();
}

QString KVXRegisterForm::email() const
{
    return m_email->text();
}

bool KVXRegisterForm::isBusy() const
{
    return m_request != nullptr;
}

// Stops at the first problem, in the order of the fields, so the user sees one message at a time.
// Consent is not tested here: slotUpdateBtnState() keeps the button off without it.
QString KVXRegisterForm::checkInput()
{
    // Puts back the share that an earlier call may have set to 0 for the password rule.
    m_messageRow->setStretchFactor(m_warningIcon, 1);
    const QString mail = m_email->text();
    if (mail.isEmpty())
        return tr("邮箱不能为空");
    if (!QRegExp(kEmailPattern, Qt::CaseInsensitive).exactMatch(mail))
        return tr("邮箱格式错误");
    if (m_password->text().isEmpty())
        return tr("密码不能为空");
    if (m_confirm->text() != m_password->text())
        return tr("确认密码与密码不一致");
    if (QRegExp(kPasswordPattern, Qt::CaseSensitive).exactMatch(m_password->text()))
        return QString();
    // Gives the icon no share of the spare width, so that the long rule text has more room in a
    // label of fixed height.
    m_messageRow->setStretchFactor(m_warningIcon, 0);
    return tr("使用6-16字符,除了字母,至少包含一个数字或符号(! @ # $ % * _ - + =)");
}

void KVXRegisterForm::slotSignUp()
{
    if (m_request)
        return;
    m_message->clear();
    m_warningIcon->hide();
    const QString problem = checkInput();
    if (!problem.isEmpty()) {
        showMessage(problem);
        return;
    }
    // Kept apart from the fields, which remain editable while the request runs: the signal has to
    // report the address and password that were sent.
    m_pendingEmail = m_email->text();
    m_pendingPassword = m_password->text();
    const QJsonObject request{{QStringLiteral("identity"), m_pendingEmail},
                              {QStringLiteral("password"), m_pendingPassword},
                              {QStringLiteral("agreeGDPR"), m_consent->isChecked()}};
    // The post may take a minute: off the GUI thread, with the button off until it answers.
    m_signUp->setEnabled(false);
    m_request = new QFutureWatcher<KVXRegisterRequest::Outcome>(this);
    // Connected before setFuture(), so that a request which ends at once cannot finish unnoticed.
    connect(m_request, &QFutureWatcherBase::finished, this, &KVXRegisterForm::requestFinished);
    // The job works on its own copy of the request and uses nothing of the form, which is why the
    // form may be destroyed while it runs.
    m_request->setFuture(QtConcurrent::run([request] { return KVXRegisterRequest::run(request); }));
}

void KVXRegisterForm::requestFinished()
{
    // The result is read first, and the watcher is released with deleteLater() because this runs
    // inside its own signal.
    const KVXRegisterRequest::Outcome outcome = m_request->result();
    m_request->deleteLater();
    // Must be null before slotUpdateBtnState(), which would otherwise keep the button off.
    m_request = nullptr;
    slotUpdateBtnState();
    const QString mail = m_pendingEmail;
    // Copied to a local so that the member can be cleared on success and failure alike while the
    // signal can still carry the password.
    const QString password = m_pendingPassword;
    m_pendingPassword.clear();
    // After a failure the fields stay filled, so the user can correct them and try again.
    if (!outcome.success) {
        showMessage(outcome.message);
        return;
    }
    emit sigSignUpDone(mail, password);
    slotResetUI();
}

void KVXRegisterForm::showMessage(const QString& text)
{
    m_message->setText(text);
    m_warningIcon->show();
    KVXLog::logError(QStringLiteral("Regist failed: %1").arg(text));
}

// Leaves the consent tick and a running request as they are; requestFinished() relies on the
// pending copies, not on these fields.
void KVXRegisterForm::slotResetUI()
{
    m_email->clear();
    m_password->clear();
    m_confirm->clear();
    m_captcha->clear();
    m_message->clear();
    m_warningIcon->hide();
}

void KVXRegisterForm::slotUpdateCaptcha() {}

void KVXRegisterForm::slotUpdateBtnState()
{
    // Ticking the box again during a request must not switch the button on, hence the second
    // condition.
    m_signUp->setEnabled(m_consent->isChecked() && !m_request);
}

bool KVXRegisterForm::eventFilter(QObject* watched, QEvent* event)
{
    // The base class decides the return value, so a watched button still gets its events.
    m_watches.filter(watched, event);
    return QWidget::eventFilter(watched, event);
}

void KVXRegisterForm::showEvent(QShowEvent* event)
{
    sendEvent(QStringLiteral("WindowShow"));
    QWidget::showEvent(event);
}

void KVXRegisterForm::hideEvent(QHideEvent* event)
{
    sendEvent(QStringLiteral("WindowHide"));
    QWidget::hideEvent(event);
}
