/*
 * Lays out the proxy page and moves its values between the widgets, the login INI file and a test
 * thread. loadProxy() fills the fields from the file, currentSetting() gathers them again, and
 * saveProxy() writes them and emits sigOK only when the write worked. testProxy() locks the inputs
 * and hands the same values to the thread, whose queued answer reaches proxyResult() and unlocks
 * them. The row selected in the type list decides whether the other fields are usable; address and
 * port together decide whether the test button is.
 */
#include "KVXNetworkProxyFrame.h"

#include "KVXAppInfo.h"
#include "KVXCombobox.h"
#include "KVXFont.h"
#include "KVXIpAddrLineEdit.h"
#include "KVXLabel.h"
#include "KVXLineEdit.h"
#include "KVXPushButton.h"
#include "KVXStyleHelper.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

const QString kIpPattern = QStringLiteral(
    "^(?:(?:1[0-9][0-9]\\.)|(?:2[0-4][0-9]\\.)|(?:25[0-5]\\.)|(?:[1-9][0-9]\\.)|(?:[0-9]\\.)){3}"
    "(?:(?:1[0-9][0-9])|(?:2[0-4][0-9])|(?:25[0-5])|(?:[1-9][0-9])|(?:[0-9]))$");

KVXLabel* fieldLabel(const QString& text)
{
    auto* label = new KVXLabel;
    label->setFont(KVXFont::defaultFont());
    label->setStyleSheet(QStringLiteral("color:#333333;"));
    label->setText(text);
    return label;
}

// Both default flags are off because in a QDialog an auto-default button can be pressed by Enter,
// which would set off a test or a save while the user is still typing.
KVXPushButton* pageButton(QWidget* page, const QString& text)
{
    auto* button = new KVXPushButton(page, 0);
    button->setText(text);
    button->setFont(KVXFont::defaultFont());
    button->setDefault(false);
    button->setAutoDefault(false);
    button->setFixedSize(82, 30);
    return button;
}

} // namespace

KVXNetworkProxyFrame::KVXNetworkProxyFrame(QWidget* parent) : QWidget(parent)
{
    KVXStyleHelper::getInstance()->setStyle(this, QStringLiteral("default"));
    buildWidgets();
    m_iniFile = KVXAppInfo::getInstance()->loginConfigFile();
    // run() emits the result on the test thread; the queued connection brings it to the page's own
    // thread, the only one that may touch the widgets.
    connect(&m_thread, &KVXProxyTextThread::testProxyResult, this, &KVXNetworkProxyFrame::proxyResult,
            Qt::QueuedConnection);
}

KVXNetworkProxyFrame::~KVXNetworkProxyFrame()
{
    // The thread may still be inside a test when the page goes away, and a running QThread must
    // not be destroyed, so this blocks until run() returns.
    m_thread.wait();
}

void KVXNetworkProxyFrame::buildWidgets()
{
    auto* title = new KVXLabel(this);
    title->setText(tr("代理设置"));
    title->setStyleSheet(QStringLiteral("color:#333333;"));
    KVXFont titleFont;
    titleFont.setPixelSize(16);
    title->setFont(titleFont);

    m_warningIcon = new KVXLabel(this);
    m_warningIcon->setFixedSize(16, 16);
    m_tipText = new KVXLabel(this);
    m_tipText->setFixedSize(230, 30);
    m_tipText->setWordWrap(true);
    m_tipText->setAlignment(Qt::AlignTop);
    m_tipText->setFont(KVXFont::defaultFont());
    m_tipText->setStyleSheet(QStringLiteral("color:#fe8401;"));

    m_typeList = new KVXCombobox(this);
    m_typeList->setFixedWidth(223);
    // The row number is the stored proxy type: currentSetting() reads it and loadProxy() selects
    // it again. Row 0 must remain the entry without a proxy, since the fields are switched by
    // comparing with 0.
    m_typeList->addItems({tr("不使用代理"), tr("HTTP代理"), tr("SOCKS5代理")});
    m_addressEdit = new KVXIpAddrLineEdit(this);
    m_addressEdit->setFixedWidth(130);
    // Widgets made without a parent, here and in fieldLabel(), are adopted by the page once their
    // layouts are added to its top layout.
    m_portEdit = new KVXLineEdit(nullptr, 279, 26);
    m_portEdit->setFixedWidth(55);
    m_portEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]+$")), m_portEdit));
    m_accountEdit = new KVXLineEdit(nullptr, 279, 26);
    m_accountEdit->setFixedWidth(223);
    m_passwordEdit = new KVXLineEdit(nullptr, 279, 26);
    m_passwordEdit->setFixedWidth(223);
    m_passwordEdit->setEchoMode(QLineEdit::Password);

    m_testButton = pageButton(this, tr("测试"));
    m_okButton = pageButton(this, tr("确定"));
    m_cancelButton = pageButton(this, tr("取消"));

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    titleRow->setContentsMargins(0, 0, 0, 10);
    titleRow->addWidget(title, 0, Qt::AlignHCenter);

    auto* addressRow = new QHBoxLayout;
    addressRow->setContentsMargins(0, 0, 0, 0);
    addressRow->setSpacing(0);
    addressRow->addWidget(m_addressEdit, 0, Qt::AlignLeft);
    addressRow->addSpacing(9);
    addressRow->addWidget(fieldLabel(tr("端口")), 0, Qt::AlignRight);
    addressRow->addSpacing(7);
    addressRow->addWidget(m_portEdit, 0, Qt::AlignLeft);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    grid->addWidget(m_warningIcon, 1, 0, 1, 1, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(m_tipText, 1, 1, 1, 4, Qt::AlignLeft);
    grid->addWidget(fieldLabel(tr("代理类型")), 2, 0, 1, 1, Qt::AlignRight);
    grid->addWidget(m_typeList, 2, 1, 1, 4, Qt::AlignLeft);
    grid->addWidget(fieldLabel(tr("IP地址")), 3, 0, 1, 1, Qt::AlignRight);
    grid->addLayout(addressRow, 3, 1, 1, 4, Qt::AlignLeft);
    grid->addWidget(fieldLabel(tr("账号")), 4, 0, 1, 1, Qt::AlignRight);
    grid->addWidget(m_accountEdit, 4, 1, 1, 4, Qt::AlignLeft);
    grid->addWidget(fieldLabel(tr("密码")), 5, 0, 1, 1, Qt::AlignRight);
    grid->addWidget(m_passwordEdit, 5, 1, 1, 4, Qt::AlignLeft);

    auto* gridRow = new QHBoxLayout;
    gridRow->setContentsMargins(0, 0, 0, 0);
    gridRow->setSpacing(0);
    gridRow->addStretch();
    gridRow->addSpacing(7);
    gridRow->addLayout(grid);
    gridRow->addStretch();

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(0);
    buttonRow->addStretch();
    buttonRow->addWidget(m_testButton);
    buttonRow->addSpacing(33);
    buttonRow->addWidget(m_okButton);
    buttonRow->addSpacing(15);
    buttonRow->addWidget(m_cancelButton);
    buttonRow->addStretch();

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addSpacing(11);
    page->addLayout(titleRow);
    page->addLayout(gridRow);
    page->addSpacing(50);
    page->addLayout(buttonRow);
    page->addStretch(0);

    connect(m_typeList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &KVXNetworkProxyFrame::proxyTpyeChanged);
    connect(m_testButton, &QPushButton::clicked, this, &KVXNetworkProxyFrame::testProxy);
    connect(m_okButton, &QPushButton::clicked, this, &KVXNetworkProxyFrame::saveProxy);
    connect(m_cancelButton, &QPushButton::clicked, this, &KVXNetworkProxyFrame::sigCancel);
    connect(m_addressEdit, &KVXIpAddrLineEdit::showMessageBox, this, &KVXNetworkProxyFrame::showIpAddrMsg);
    connect(m_portEdit, &QLineEdit::textChanged, this, &KVXNetworkProxyFrame::portChanged);
    connect(m_addressEdit, &KVXIpAddrLineEdit::textChanged, this, &KVXNetworkProxyFrame::ipAddrChanged);
    enableFields(false, true);
    checkIPAndPort(QString(), QString());
}

void KVXNetworkProxyFrame::showTip(int kind, const QString& text)
{
    // Only kind 2 shows the warning icon. Other kinds set an empty pixmap, which removes an icon
    // left by an earlier tip.
    m_warningIcon->setPixmap(kind == 2 ? QPixmap(QStringLiteral(":/image/image/proxy/icon_warning.png"))
                                       : QPixmap());
    m_tipText->setText(text);
}

void KVXNetworkProxyFrame::clearTips()
{
    showTip(0, QString());
}

void KVXNetworkProxyFrame::showIpAddrMsg(QString txt)
{
    showTip(2, txt);
}

void KVXNetworkProxyFrame::enableFields(bool on, bool clear)
{
    m_addressEdit->setIpEnabled(on);
    m_addressEdit->setEnabled(on);
    m_portEdit->setEnabled(on);
    m_accountEdit->setEnabled(on);
    m_passwordEdit->setEnabled(on);
    // Clearing happens only together with disabling. setInputEnabled() passes false for clear, so
    // locking the page during a test keeps what was typed.
    if (!on && clear) {
        m_addressEdit->setIpText(QString(), true);
        m_portEdit->clear();
        m_accountEdit->clear();
        m_passwordEdit->clear();
    }
}

void KVXNetworkProxyFrame::setInputEnabled(bool on)
{
    m_typeList->setEnabled(on);
    m_testButton->setEnabled(on);
    m_okButton->setEnabled(on);
    m_cancelButton->setEnabled(on);
    enableFields(on && m_typeList->currentIndex() != 0, false);
    // The test button was just switched on without a look at the fields, so the check has to run
    // again to set its real state.
    if (on)
        checkIPAndPort(m_addressEdit->ipText(false), m_portEdit->text());
}

KVXLoginProxySetting KVXNetworkProxyFrame::loadProxy()
{
    const KVXLoginProxySetting setting = loadLoginProxySetting(m_iniFile);
    // Blocks the list's signal so that selecting the stored row does not run proxyTpyeChanged() in
    // the middle of loading; enableFields() is called below instead, once the fields are filled.
    const QSignalBlocker blocker(m_typeList);
    m_typeList->setCurrentIndex(setting.type);
    m_addressEdit->setIpText(setting.host, false);
    m_portEdit->setText(setting.port);
    m_accountEdit->setText(setting.account);
    m_passwordEdit->setText(setting.password);
    // Comes after the fields are set, because filling them can raise a tip: a stored port of 70000
    // goes through portChanged() and is cut to 65535.
    clearTips();
    enableFields(setting.type != 0, true);
    checkIPAndPort(setting.host, setting.port);
    return setting;
}

KVXLoginProxySetting KVXNetworkProxyFrame::currentSetting()
{
    KVXLoginProxySetting setting;
    setting.type = m_typeList->currentIndex();
    setting.host = m_addressEdit->ipText(false);
    setting.port = m_portEdit->text();
    setting.account = m_accountEdit->text();
    setting.password = m_passwordEdit->text();
    return setting;
}

void KVXNetworkProxyFrame::proxyTpyeChanged(int proxyType)
{
    enableFields(proxyType != 0, true);
}

void KVXNetworkProxyFrame::checkIPAndPort(QString ipAddr, QString port)
{
    static const QRegularExpression ip(kIpPattern);
    bool number = false;
    const uint value = port.toUInt(&number);
    m_testButton->setEnabled(ip.match(ipAddr).hasMatch() && !port.isEmpty() && number && value <= 65535);
}

void KVXNetworkProxyFrame::ipAddrChanged(QString ipAddr)
{
    checkIPAndPort(ipAddr, m_portEdit->text());
}

void KVXNetworkProxyFrame::portChanged(QString port)
{
    bool number = false;
    const uint value = port.toUInt(&number);
    // Empty text is no number and goes to the check, which turns the test button off, so deleting
    // the port raises no tip.
    if (!number || value < 65536) {
        checkIPAndPort(m_addressEdit->ipText(false), port);
        return;
    }
    showTip(2, tr("端口最大值为%1，请输入一个有效值。").arg(65535));
    // Setting the text calls portChanged() again, this time with 65535, which passes the limit and
    // updates the test button. The tip stays, since that inner call clears nothing.
    m_portEdit->setText(QStringLiteral("65535"));
}

void KVXNetworkProxyFrame::testProxy()
{
    // The thread's fields are plain members that run() reads without a lock, so they may be
    // written only while it is not running.
    if (m_thread.isRunning())
        return;
    setInputEnabled(false);
    const KVXLoginProxySetting setting = currentSetting();
    showTip(0, tr("正在检测代理设置，请稍等。"));
    m_thread.proxyType = setting.type;
    m_thread.host = setting.host;
    m_thread.port = setting.port;
    m_thread.account = setting.account;
    m_thread.password = setting.password;
    m_thread.start(QThread::InheritPriority);
}

void KVXNetworkProxyFrame::proxyResult(bool success)
{
    if (success)
        showTip(0, tr("代理服务器测试成功。"));
    else
        showTip(2, tr("代理服务器无响应，请检查代理设置。"));
    setInputEnabled(true);
}

void KVXNetworkProxyFrame::saveProxy()
{
    if (!saveLoginProxySetting(currentSetting(), m_iniFile)) {
        // Leaving the page would tell the user the proxy is stored when it is not.
        showTip(2, tr("代理设置保存失败，请检查配置文件是否可写。"));
        return;
    }
    clearTips();
    emit sigOK();
}
