/*
 * Shows the login form and a waiting page in one stacked widget and runs the login on a worker
 * thread, so the window stays responsive. A click or Enter checks the fields, turns to the waiting
 * page and emits loginSig, which is queued to the worker. The answer comes back queued to
 * loginFinishSlot, which reports success, shows a message or, for a network server, tries once
 * more through the host name. The server's address is kept in the login INI rather than in the
 * page: the server search writes it and the requests read it back.
 */
#include "KVXLoginFrame.h"

#include "IniFile.h"
#include "KVXAccountWeb.h"
#include "KVXAppInfo.h"
#include "KVXCWLogin.h"
#include "KVXCollaborator.h"
#include "KVXCollector.h"
#include "KVXFont.h"
#include "KVXLineEdit.h"
#include "KVXLog.h"
#include "KVXLoginStyles.h"
#include "KVXLoginWorker.h"
#include "KVXPushButton.h"
#include "KVXSearchServerForm.h"
#include "KVXServerInfo.h"
#include "KVXUtilityApp.h"
#include "VNLPaths.h"
#include "hxBizEngine.h"
#include "hxUserSettingManager.h"

#include <QCheckBox>
#include <QCompleter>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QSettings>
#include <QStackedWidget>
#include <QThread>
#include <QVBoxLayout>

namespace {

// The section of the login INI that loginValue and writeLoginValue work in.
const QString kSection = QStringLiteral("Login");

// Tells loginFinishSlot which codes to show at once; any other failure goes on to its later
// branches, where a second attempt may follow.
bool listedCode(int code)
{
    // Codes that end the login with their message. A refusal is one, and so is a server's error answer: asked
    // again through its host name, the same server would answer the same way. A silent server would keep the
    // page waiting a second full time-out.
    // clang-format off
    static const int codes[] = {5, 204, 205, 206, 207, 215, 216, 217, 221, 234, 236, 237, 239,
                                KVX_ERROR_LOGIN_REFUSED, KVX_ERROR_SERVER_ERROR, KVX_ERROR_SERVER_TIMEOUT};
    // clang-format on
    for (int listed : codes)
        if (listed == code)
            return true;
    return false;
}

// Asked afresh at each use; the page keeps no copy of the kind of server.
KVXCollaborator::CollaborationServer serverKind()
{
    return KVXCollaborator::getInstance()->getCollaborationServer();
}

// Gives the three fields of the form the same size and icon metrics, so that they line up under
// each other.
KVXLineEdit* makeEdit(QWidget* parent, int pixelSize, const QString& placeholder, const QString& leftIcon)
{
    auto* edit = new KVXLineEdit(parent, 279, 26);
    KVXFont font;
    font.setFamily(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    edit->setFont(font);
    edit->setPlaceholderText(placeholder);
    edit->setFixedHeight(26);
    edit->setLeftIcon(leftIcon, QString(), QString());
    edit->setLeftIconSize(18, 18);
    edit->setRightIconSize(18, 18);
    // The margins can be cleared only if the edit has a layout of its own.
    if (edit->layout())
        edit->layout()->setContentsMargins(0, 0, 0, 0);
    return edit;
}

} // namespace

// The order matters: the worker and loginValue need the INI path, and filling the fields and
// attaching the completer need the widgets.
KVXLoginFrame::KVXLoginFrame(QWidget* parent) : QWidget(parent)
{
    m_iniFile = KVXAppInfo::getInstance()->loginConfigFile();
    buildWidgets();
    startThread();

    m_userEdit->setText(loginValue(QStringLiteral("UserName")));
    // For the cloud server the field stays empty even if the INI holds a host name;
    // searchServerSlot keeps the same rule.
    if (serverKind() != KVXCollaborator::CloudServer)
        m_serverEdit->setText(loginValue(QStringLiteral("HostName")));
    buildCompleter();

    // Mode 1 addresses the server by its stored IP and port, mode 2 by its host name.
    m_loginMode = 1;
    KVXCollaborator::getInstance()->initLoginManager();

    m_watches.watch(this,
                    new KVXCollectWatch(m_loginButton, QStringLiteral("Login"), QStringLiteral("Login")));
    m_watches.watch(
        this, new KVXCollectWatch(m_registerLink, QStringLiteral("Login"), QStringLiteral("RegisterEntry")));
}

KVXLoginFrame::~KVXLoginFrame()
{
    // A login under way may take a minute: the thread is not waited for. It stops once the back end has
    // answered and then frees itself and its worker; its answer reaches nobody.
    disconnect(m_worker, nullptr, this, nullptr);
    disconnect(this, nullptr, m_worker, nullptr);
    // Both connections must be in place before quit(), or a thread that ends at once would emit
    // finished unheard. Qt still carries out deferred deletions in the ending thread, so the
    // worker is deleted there although its event loop has stopped.
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    // The thread object belongs to the thread that created the page, not to the one it runs, so
    // its deletion is queued to that thread's event loop.
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    m_thread->quit();
}

// Creates the worker, moves it to its thread and wires the requests and answers. Because the
// connections are queued, the worker's slots run in its own thread and the answers are handled in
// the page's.
void KVXLoginFrame::startThread()
{
    // No parent: the thread may outlive the page (see the destructor).
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("KVXLoginWorker"));
    // The worker has no parent either: Qt refuses to move an object that has one to another
    // thread.
    m_worker = new KVXLoginWorker(m_iniFile);
    m_worker->moveToThread(m_thread);
    connect(this, &KVXLoginFrame::loginSig, m_worker, &KVXLoginWorker::loginSlot, Qt::QueuedConnection);
    connect(m_worker, &KVXLoginWorker::loginFinishSig, this, &KVXLoginFrame::loginFinishSlot,
            Qt::QueuedConnection);
    // Results found without asking the worker take this way. The queue lets sendLoginRequest
    // return first; called directly, loginFinishSlot would be entered again from within itself
    // when its own retry finds the server stopped.
    connect(
        this, &KVXLoginFrame::loginFinishSigMain, this,
        [this](int result, QString port) { loginFinishSlot(result, port, QString()); }, Qt::QueuedConnection);
    connect(this, &KVXLoginFrame::accountLoginSig, m_worker, &KVXLoginWorker::accountLoginSlot,
            Qt::QueuedConnection);
    connect(
        m_worker, &KVXLoginWorker::accountLoginFinishSig, this,
        [this](int result) {
            // On success the waiting page stays up. On failure the form comes back without a
            // message, as the code goes out with the signal.
            if (result != KVX_ERROR_SUCCESS)
                showForm();
            emit sigAccountLoginDone(result);
        },
        Qt::QueuedConnection);
    m_thread->start(QThread::InheritPriority);
}

// Builds both pages, lays them out and connects the buttons and the fields' right-hand icons.
void KVXLoginFrame::buildWidgets()
{
    m_pages = new QStackedWidget(this);
    auto* form = new QWidget(m_pages);
    auto* waiting = new QWidget(m_pages);
    // The order of adding fixes the indexes: 0 is the form and 1 the waiting page, and isWaiting,
    // showForm and both login starts rely on them.
    m_pages->addWidget(form);
    m_pages->addWidget(waiting);

    m_userEdit = makeEdit(form, 13, tr("账户"), QStringLiteral(":/image/image/login/icon_user.png"));
    m_userEdit->setStyleSheet(KVXLoginStyles::underlinedEdit());

    m_passwordEdit = makeEdit(form, 12, tr("密码"), QStringLiteral(":/image/image/login/icon_lock.png"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_passwordEdit->setContextMenuPolicy(Qt::NoContextMenu);
    // A click on this icon ends in passwordSlot, which opens the web page for a forgotten
    // password.
    m_passwordEdit->setRightIcon(QStringLiteral(":/image/image/login/icon_code.png"), QString(), QString());
    m_passwordEdit->setStyleSheet(KVXLoginStyles::underlinedPassword());

    m_serverEdit = makeEdit(form, 13, tr("IP地址"), QStringLiteral(":/image/image/login/icon_computer.png"));
    // Takes no typing: the text comes from the INI or from the server search.
    m_serverEdit->setReadOnly(true);
    m_serverEdit->setRightIcon(QStringLiteral(":/image/image/login/icon_search.png"), QString(), QString());
    m_serverEdit->setStyleSheet(KVXLoginStyles::underlinedEdit());
    m_serverEdit->hide();

    m_loginButton = new KVXPushButton(form, 1);
    m_loginButton->setText(QStringLiteral("Login"));
    m_loginButton->setFixedHeight(34);
    // Reached with Tab after the fields, as a keyboard user expects.
    m_loginButton->setFocusPolicy(Qt::StrongFocus);
    m_loginButton->setDefault(true);
    m_loginButton->setStyleSheet(KVXLoginStyles::roundButton());

    m_registerLink = new QPushButton(form);
    m_registerLink->setFont(KVXFont::defaultFont());
    m_registerLink->setFlat(true);
    m_registerLink->setText(tr("注册"));
    // Measured with the same font as set above, so the link is just 2 pixels wider than its text
    // and the empty space beside it does not react to clicks.
    m_registerLink->setFixedWidth(
        QFontMetrics(KVXFont::defaultFont()).horizontalAdvance(m_registerLink->text()) + 2);
    m_registerLink->setFocusPolicy(Qt::NoFocus);
    m_registerLink->setStyleSheet(QStringLiteral("QPushButton{color: #1392FF;background: transparent; }"));

    m_warningIcon = new QLabel(form);
    m_warningIcon->hide();
    m_warningIcon->setPixmap(QPixmap(QStringLiteral(":/image/image/login/icon_warning.png")));
    m_warningIcon->setFixedSize(16, 16);
    m_warningIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_errorText = new QLabel(form);
    m_errorText->setWordWrap(true);
    m_errorText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_errorText->setStyleSheet(QStringLiteral(
        "border: 0 solid;color: #FFA200;font-size:12px;font-family:Arial;background:transparent;"));

    m_keepBox = new QCheckBox(form);
    KVXFont boxFont;
    boxFont.setFamily(QStringLiteral("Arial"));
    boxFont.setPixelSize(13);
    m_keepBox->setFont(boxFont);
    m_keepBox->setText(QStringLiteral("Keep me logged in"));
    m_keepBox->setStyleSheet(QStringLiteral("QCheckBox{color: #535353;}"));
    // Ticked at the start; loginFinishSlot hands the state to the engine after a successful login.
    m_keepBox->setChecked(true);
    // Tab follows the form from top to bottom.
    setTabOrder(m_userEdit, m_passwordEdit);
    setTabOrder(m_passwordEdit, m_keepBox);
    setTabOrder(m_keepBox, m_loginButton);

    m_movie = new QMovie(QStringLiteral(":/image/image/login/KVXLogining.gif"), QByteArray(), this);
    m_waitLabel = new QLabel(waiting);
    m_waitLabel->setMovie(m_movie);
    // Scales the animation's frames to the label's fixed size of 180 by 60.
    m_waitLabel->setScaledContents(true);
    m_waitLabel->setFixedSize(180, 60);

    auto* errorRow = new QHBoxLayout;
    errorRow->setSpacing(0);
    errorRow->setContentsMargins(0, 0, 0, 0);
    errorRow->addWidget(m_warningIcon, 0, Qt::AlignLeft | Qt::AlignTop);
    errorRow->addSpacing(2);
    errorRow->addWidget(m_errorText, 1);

    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(56, 0, 56, 10);
    column->setSpacing(0);
    // This stretch, the error row and the last stretch each have factor 1, so they share the spare
    // height evenly, which keeps the form near the middle and leaves a long message room to wrap.
    column->addStretch(1);
    column->addSpacing(25);
    column->addWidget(m_userEdit);
    column->addSpacing(18);
    column->addWidget(m_passwordEdit);
    column->addSpacing(10);
    column->addWidget(m_keepBox, 0, Qt::AlignLeft);
    column->addSpacing(26);
    column->addWidget(m_loginButton);
    column->addSpacing(8);
    column->addWidget(m_registerLink, 0, Qt::AlignHCenter);
    column->addLayout(errorRow, 1);
    column->addStretch(1);

    auto* waitColumn = new QVBoxLayout(waiting);
    waitColumn->addWidget(m_waitLabel, 0, Qt::AlignCenter);

    auto* own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(m_pages);

    connect(m_passwordEdit, &KVXLineEdit::rigthButtonClicked, this, &KVXLoginFrame::passwordSlot);
    connect(m_serverEdit, &KVXLineEdit::rigthButtonClicked, this, &KVXLoginFrame::searchServerSlot);
    connect(m_loginButton, &QPushButton::clicked, this, &KVXLoginFrame::loginSlot);
    // Signal to signal: the page only passes the wish to register on and leaves the change of page
    // to its listener.
    connect(m_registerLink, &QPushButton::clicked, this, &KVXLoginFrame::sigRegistAccount);
}

// Offers the names of the user settings' groups as completions for the user name. The list is made
// once, so an account added later is missing until a new page is built.
void KVXLoginFrame::buildCompleter()
{
    QStringList names;
    const QStringList groups = hxUserSettingManager::getInstance()->childGroups();
    for (const QString& group : groups) {
        // The @ must have something before it: "a@b" has it at index 1 and is kept, while "@b"
        // gives 0 and "ab" gives -1, and both are dropped.
        if (group.indexOf(QLatin1Char('@')) > 0 && !group.contains(serviceAccount(), Qt::CaseInsensitive))
            names << group;
    }
    m_completer = new QCompleter(names, this);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_userEdit->setCompleter(m_completer);
}

bool KVXLoginFrame::isWaiting() const
{
    return m_pages->currentIndex() == 1;
}

// Opens the INI for each call, so a request picks up the address that the server search has just
// written.
QString KVXLoginFrame::loginValue(const QString& key) const
{
    return IniFile(m_iniFile).value(kSection, key);
}

bool KVXLoginFrame::writeLoginValue(const QString& key, const QString& value) const
{
    return IniFile(m_iniFile).setValue(kSection, key, value);
}

// The build number sent along with each login request; empty when the file or the key is missing.
QString KVXLoginFrame::buildVersion()
{
    // Beside the program: the current folder of a desktop program is arbitrary.
    QSettings version(exePath() + QStringLiteral("version.ini"), QSettings::IniFormat);
    return version.value(QStringLiteral("VersionInfo/buildversion")).toString();
}

void KVXLoginFrame::sendEvent(const QString& action)
{
    KVXCollector::getInstance()->sendEvent(QStringLiteral("Login"), action, QMap<QString, QString>(), -1);
}

// Checks the input in the order user name, password, server address and stops at the first gap
// with its message and event. Only a complete input reaches the waiting page.
void KVXLoginFrame::loginSlot()
{
    // Holds for every caller, not just the button: while the waiting page is up, no further
    // request goes out from here.
    if (isWaiting())
        return;
    KVXCollector::getInstance()->sendScreenView(QStringLiteral("Login"));
    // Spaces around the user name are dropped, but those in the password are kept, since they may
    // belong to it.
    const QString user = m_userEdit->text().trimmed();
    const QString password = m_passwordEdit->text();
    if (user.isEmpty()) {
        showError(KVX_ERROR_EMPTY_ACCOUNT);
        sendEvent(QStringLiteral("Account Empty"));
        return;
    }
    if (password.isEmpty()) {
        showError(KVX_ERROR_EMPTY_PASSWORD);
        sendEvent(QStringLiteral("Password Empty"));
        return;
    }
    // Only a network server is reached through the stored address, and it needs both parts: with
    // an IP but no port the login ends here, before the waiting page appears.
    if (serverKind() == KVXCollaborator::NetServer && (loginValue(QStringLiteral("HostIP")).isEmpty() ||
                                                       loginValue(QStringLiteral("HostPort")).isEmpty())) {
        showError(KVX_ERROR_NO_CONNECTION);
        sendEvent(QStringLiteral("Connect Server Failed"));
        return;
    }
    hideErrorMsgSlot();
    m_pages->setCurrentIndex(1);
    m_movie->start();
    sendLoginRequest(1);
}

// Takes the account from its arguments, not from the fields, and does not check it. The answer
// bypasses loginFinishSlot, so there is no second attempt through the host name.
void KVXLoginFrame::startAccountLogin(const QString& user, const QString& password)
{
    hideErrorMsgSlot();
    m_pages->setCurrentIndex(1);
    m_movie->start();
    emit accountLoginSig(user, password);
}

// Reduces the login manager's answer to the states this page knows: "fail" becomes "stopped",
// "uninstalled" and "running" stay, and any other text, or no manager, gives an empty string. Only
// "stopped" keeps a request from being sent.
QString KVXLoginFrame::serverState(const QString& host) const
{
    KVXCWLogin* manager = KVXCollaborator::getInstance()->loginManager();
    const QString state = manager ? manager->serverState(host) : QString();
    if (state == QLatin1String("fail"))
        return QStringLiteral("stopped");
    if (state == QLatin1String("uninstalled") || state == QLatin1String("running"))
        return state;
    return QString();
}

// Sends one attempt. The fields are read again for the second one; the form is hidden behind the
// waiting page until then, so the user cannot have typed in between.
void KVXLoginFrame::sendLoginRequest(int mode)
{
    const QString user = m_userEdit->text().trimmed();
    const QString password = m_passwordEdit->text();
    const QString hostIp = loginValue(QStringLiteral("HostIP"));
    const QString hostPort = loginValue(QStringLiteral("HostPort"));
    const QString hostName = loginValue(QStringLiteral("HostName"));
    const QString version = buildVersion();
    // Stored before anything is sent, because loginFinishSlot reads it to decide whether a second
    // attempt is still open.
    m_loginMode = mode;
    if (mode == 1) {
        emit loginSig(user, password, m_productType, hostIp, hostPort, version, m_serverApiVersion);
        return;
    }
    // Either address being reported as stopped is enough to save the second wait. The mode is
    // already 2 here, so handling this result cannot start another attempt.
    if (serverState(hostIp) == QLatin1String("stopped") ||
        serverState(hostName) == QLatin1String("stopped")) {
        emit loginFinishSigMain(KVX_ERROR_SERVER_STOPPED, QString());
        return;
    }
    // The stored port belongs to the stored IP; for the host name the manager is asked. Without a
    // manager the port goes out empty.
    KVXCWLogin* manager = KVXCollaborator::getInstance()->loginManager();
    const QString port = manager ? manager->serverPort(hostName) : QString();
    emit loginSig(user, password, m_productType, hostName, port, version, m_serverApiVersion);
}

// Handles the answer to either attempt; the order of the branches decides which codes are final.
// The port and the last argument are not used.
void KVXLoginFrame::loginFinishSlot(int result, QString, QString)
{
    if (result == KVX_ERROR_SUCCESS) {
        emit loginFinishSig(1);
        auto* app = qobject_cast<KVXUtilityApp*>(QCoreApplication::instance());
        // Stops a debug build when the engine is missing; a release build goes on and leaves out
        // the engine's call.
        Q_ASSERT_X(app && app->getBizEngine(), __FILE__, "the application's engine must exist");
        if (app && app->getBizEngine())
            app->getBizEngine()->slotLoginFinished(false, m_keepBox->isChecked());
        sendEvent(QStringLiteral("Login Success"));
        return;
    }
    if (listedCode(result)) {
        showForm();
        showError(result);
        return;
    }
    if (result == KVX_ERROR_TRIES_LEFT) {
        KVXCWLogin* manager = KVXCollaborator::getInstance()->loginManager();
        // Without a login manager the message counts 0 tries left.
        const int left = manager ? manager->leftLoginCount() : 0;
        showForm();
        // The shared text function fills in a fixed count; this page shows the back end's own count.
        showErrorText(QCoreApplication::translate(
                          "KVXLonginErrorMsg", "输入账号密码错误，您还可以尝试%1次，否则账号将被锁定一小时！")
                          .arg(left));
        sendEvent(QStringLiteral("Account Will Lock"));
        return;
    }
    // At most one retry: a first failure with mode 1 sends mode 2, and if that fails too, the mode
    // is 2 and the code below shows the form. The waiting page stays up between the two attempts.
    if (serverKind() == KVXCollaborator::NetServer && m_loginMode != 2) {
        sendLoginRequest(2);
        return;
    }
    showForm();
    showError(result);
}

// Leaves the error text alone, so callers set their message afterwards.
void KVXLoginFrame::showForm()
{
    m_pages->setCurrentIndex(0);
    m_movie->stop();
}

// The text may depend on the server's own error status, which is passed along; it is 0 when there
// is no login manager.
void KVXLoginFrame::showError(int code)
{
    KVXCWLogin* manager = KVXCollaborator::getInstance()->loginManager();
    showErrorText(ErrorCodeToString(KVXErrorCode(code), manager ? manager->serverErrorStatus() : 0));
}

// Both showError and the message about the remaining tries end here, so what the user sees is also
// in the log.
void KVXLoginFrame::showErrorText(const QString& text)
{
    m_errorText->setText(text);
    m_errorText->show();
    m_warningIcon->show();
    KVXLog::logError(text);
}

void KVXLoginFrame::hideErrorMsgSlot()
{
    m_warningIcon->hide();
    m_errorText->hide();
}

// Lets the user choose a server, starting from the stored one, and stores the choice for the next
// login. If the selection is cancelled, nothing is written here.
void KVXLoginFrame::searchServerSlot()
{
    sendEvent(QStringLiteral("SearchServer"));
    KVXServerInfo server;
    server.hostIP = loginValue(QStringLiteral("HostIP"));
    server.hostPort = loginValue(QStringLiteral("HostPort"));
    if (!KVXSearchServerForm::selectServer(m_iniFile, server, parentWidget()))
        return;
    writeLoginValue(QStringLiteral("ComputerName"), server.computerName);
    writeLoginValue(QStringLiteral("HostName"), server.hostName);
    writeLoginValue(QStringLiteral("HostIP"), server.hostIP);
    writeLoginValue(QStringLiteral("HostPort"), server.hostPort);
    const bool showServer = serverKind() != KVXCollaborator::CloudServer;
    if (server.fromSearch) {
        if (showServer)
            m_serverEdit->setText(server.hostName);
        return;
    }
    // Without a search result the IP replaces the host name written above, so an attempt through
    // the host name goes to the address that the user chose.
    writeLoginValue(QStringLiteral("HostName"), server.hostIP);
    if (showServer)
        m_serverEdit->setText(server.hostIP);
}

void KVXLoginFrame::passwordSlot()
{
    QDesktopServices::openUrl(KVXAccountWeb::forgotPasswordUrl());
    sendEvent(QStringLiteral("Forget password"));
}

// Only observes: m_watches sees the event, and the base class's answer lets it go on to its
// widget.
bool KVXLoginFrame::eventFilter(QObject* watched, QEvent* event)
{
    m_watches.filter(watched, event);
    return QWidget::eventFilter(watched, event);
}

void KVXLoginFrame::keyPressEvent(QKeyEvent* event)
{
    // While a request runs, Enter must not send a second one.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!isWaiting())
            loginSlot();
        // The event stays accepted, so the window does not get the key, even when it was ignored
        // because a request is running.
        return;
    }
    // Escape and the rest go on to the window.
    QWidget::keyPressEvent(event);
}
