/*
 * Builds the dialog that yields one server address, picked from a list of search results or typed
 * in. The two radio buttons choose the mode, and onSelectedRadio enables the widgets that go with
 * it. Unless manual mode was used last, showing the dialog starts a search through m_controller,
 * whose signals add rows and finally call setSearchState. A click, a double click or the OK button
 * leads to readServer, which fills m_chosen; selectServer copies that out once the dialog is
 * accepted. The mode used is kept in the ini file for the next time.
 */
#include "KVXSearchServerForm.h"

#include "IniFile.h"
#include "KVXCollector.h"
#include "KVXFont.h"
#include "KVXFormHelper.h"
#include "KVXIpAddrLineEdit.h"
#include "KVXLineEdit.h"
#include "KVXMessageBox.h"
#include "KVXPushButton.h"
#include "KVXSeachServerTableDelegate.h"
#include "KVXServerInfoTableWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QMovie>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

void (*g_messageHook)(const QString&) = nullptr;

// Four dotted parts of 0 to 255, each with at least one digit: 255 and 010 pass, 256 and a blank
// part do not.
const QString kIpPattern =
    QStringLiteral("^((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)$");

} // namespace

KVXSearchServerForm::KVXSearchServerForm(const QString& iniFile, QWidget* parent)
    : KVXDialogUIBase(parent), m_iniFile(iniFile)
{
    bool number = false;
    const QString last = IniFile(iniFile).value(QStringLiteral("Login"), QStringLiteral("LastSearchMode"));
    // Only a non-zero number means manual; an empty or unreadable entry falls back to automatic,
    // so "1" is manual while "0" and "x" are not.
    m_lastManual = !last.isEmpty() && last.toInt(&number) != 0 && number;

    setWindowTitle(tr("搜索服务器"));
    setFixedSize(467, 429);
    if (KVXFormHelper* helper = getFormHelperPtr()) {
        helper->setTitle(tr("搜索服务器"));
        helper->setBigTitle(true);
        helper->setResize(false);
        helper->setMaximumVisible(false);
        helper->setMinimumVisible(false);
        helper->setHorizontalLineVisible(false);
    }
    m_busy = new QMovie(QStringLiteral(":/image/image/login/doing.gif"), QByteArray(), this);
    // The clicks below run onSelectedRadio, which touches the widgets and is connected in here, so
    // this must come first.
    buildContent();
    if (m_lastManual) {
        // click is used instead of setChecked because the slot hangs on clicked, which setChecked
        // does not emit.
        m_manualRadio->click();
        m_okButton->setEnabled(true);
    } else {
        m_autoRadio->click();
    }
    sendEvent(QStringLiteral("ServerServer"), QStringLiteral("WindowCreate"));
}

KVXSearchServerForm::~KVXSearchServerForm()
{
    sendEvent(QStringLiteral("ServerServer"), QStringLiteral("WindowDestroy"));
    // m_controller is destroyed after this body and may emit sendSearchEnd while it ends its
    // thread; cut off here, that signal cannot reach a form that is half gone.
    m_controller.disconnect(this);
}

void KVXSearchServerForm::setMessageHook(void (*hook)(const QString&))
{
    g_messageHook = hook;
}

void KVXSearchServerForm::information(const QString& text)
{
    if (g_messageHook) {
        g_messageHook(text);
        return;
    }
    KVXMessageBox::information(text, KVXMessageBox::InfoIcon, QString(), nullptr);
}

void KVXSearchServerForm::sendEvent(const QString& category, const QString& action)
{
    KVXCollector::getInstance()->sendEvent(category, action, QMap<QString, QString>(), -1);
}

// Creates the widgets with their starting values, lays them out and connects the slots last, so
// that setting the initial port text does not run onPortChanged.
void KVXSearchServerForm::buildContent()
{
    QWidget* content = widCenterContent();
    const KVXFont& font = KVXFont::defaultFont();
    m_autoRadio = new QRadioButton(tr("自动搜索服务器："), content);
    m_autoRadio->setFont(font);
    m_autoRadio->setChecked(true);
    m_searchButton = new KVXPushButton(content, 1);
    m_searchButton->setText(tr("重新搜索"));
    m_searchButton->setFixedHeight(24);
    m_searchButton->setFocusPolicy(Qt::NoFocus);

    m_list = new KVXServerInfoTableWidget(content);
    m_list->setFixedSize(420, 195);
    m_list->setMouseTracking(true);
    m_list->setItemDelegate(new KVXSeachServerTableDelegate(this));
    m_list->setColumnCount(4);
    m_list->setHorizontalHeaderLabels({tr("序号"), tr("服务器"), tr("IP地址"), tr("端口")});
    m_list->setColumnWidth(0, 40);
    m_list->setColumnWidth(1, 168);
    m_list->setColumnWidth(2, 126);
    // The last column stretches over what is left, but never below the width it had before: start it
    // small, so the four columns fit the list without a horizontal scroll bar.
    m_list->setColumnWidth(3, m_list->horizontalHeader()->minimumSectionSize());
    m_status = new QLabel(m_list);
    m_status->setWordWrap(true);
    m_status->hide();

    // Shares its parent with m_autoRadio, which is what makes Qt treat the two as exclusive.
    m_manualRadio = new QRadioButton(tr("如果没有找到合适的服务器，请在下面的文本框中输入"), content);
    m_manualRadio->setFont(font);
    m_ipLabel = new QLabel(tr("IP地址"), content);
    m_ipLabel->setEnabled(false);
    m_ipField = new KVXIpAddrLineEdit(content);
    m_ipField->setFixedSize(145, 22);
    m_ipField->setEnabled(false);
    m_ipField->setStyleSheet(QStringLiteral("border:1px solid #DBDBDB"));
    m_colon = new QLabel(QStringLiteral(":"), content);
    m_portField = new KVXLineEdit(content, 279, 26);
    m_portField->setText(QStringLiteral("11111"));
    m_portField->setFixedSize(60, 22);
    // The validator guards typing only; text set from code passes it by, so onPortChanged and
    // readServer check the range again.
    m_portField->setValidator(new QIntValidator(1, 65535, m_portField));
    m_portField->setEnabled(false);
    auto* line = new QFrame(content);
    line->setFixedSize(465, 1);
    line->setStyleSheet(QStringLiteral("QFrame{border:1px solid #DBDBDB}"));
    m_okButton = new KVXPushButton(content, 1);
    m_okButton->setText(tr("确定"));
    m_okButton->setDefault(true);
    m_okButton->setEnabled(false);
    m_cancelButton = new KVXPushButton(content, 0);
    m_cancelButton->setText(tr("取消"));
    m_cancelButton->setFocusPolicy(Qt::NoFocus);

    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(12, 0, 0, 0);
    searchRow->addWidget(m_autoRadio);
    searchRow->addWidget(m_searchButton);
    searchRow->addStretch(0);
    auto* listRow = new QHBoxLayout;
    listRow->setContentsMargins(0, 0, 0, 0);
    listRow->addWidget(m_list);
    auto* addressRow = new QHBoxLayout;
    addressRow->setContentsMargins(2, 0, 0, 0);
    addressRow->setSpacing(8);
    addressRow->addWidget(m_ipLabel);
    addressRow->addWidget(m_ipField);
    addressRow->addWidget(m_colon);
    addressRow->addWidget(m_portField);
    addressRow->addStretch(0);
    auto* manual = new QVBoxLayout;
    manual->setContentsMargins(12, 5, 0, 5);
    manual->addWidget(m_manualRadio);
    manual->addLayout(addressRow);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 15, 3);
    buttonRow->setSpacing(15);
    buttonRow->addStretch(10);
    buttonRow->addWidget(m_okButton);
    buttonRow->addWidget(m_cancelButton);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(1, 0, 0, 5);
    column->addLayout(searchRow);
    column->addLayout(listRow);
    column->addLayout(manual);
    column->addWidget(line);
    column->addLayout(buttonRow);

    connect(m_searchButton, &QPushButton::clicked, this, &KVXSearchServerForm::onSearchServerBtn);
    connect(m_list, &QTableWidget::cellDoubleClicked, this, &KVXSearchServerForm::onSelectServer);
    connect(m_list, &QTableWidget::cellClicked, this, &KVXSearchServerForm::onClickedRow);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_okButton, &QPushButton::clicked, this, &KVXSearchServerForm::onOkBtn);
    connect(m_autoRadio, &QRadioButton::clicked, this, &KVXSearchServerForm::onSelectedRadio);
    connect(m_manualRadio, &QRadioButton::clicked, this, &KVXSearchServerForm::onSelectedRadio);
    connect(m_portField, &QLineEdit::textChanged, this, &KVXSearchServerForm::onPortChanged);
    connect(&m_controller, &KVXSearcheServer::sendSearchEnd, this, &KVXSearchServerForm::onSearchDone);
    connect(&m_controller, &KVXSearcheServer::sendServerInfo, this, &KVXSearchServerForm::onGetServerInfo);
    connect(m_ipField, &KVXIpAddrLineEdit::showMessageBox, this, &KVXSearchServerForm::showIpAddrMsg);

    const QString category = QStringLiteral("ServerServer");
    m_watches.watch(this, new KVXCollectWatch(m_cancelButton, category, QStringLiteral("Cancel")));
    m_watches.watch(this, new KVXCollectWatch(m_autoRadio, category, QStringLiteral("Auto Search")));
    m_watches.watch(this, new KVXCollectWatch(m_manualRadio, category, QStringLiteral("Manual Search")));
    m_watches.watch(this, new KVXCollectWatch(m_portField, category, QStringLiteral("Port Edit"),
                                              KVXCollectWatch::SendOnFocusOut));
}

// On cancel, server stays untouched. On accept its fields are copied one by one, because
// readServer never sets a computer name in m_chosen and a whole copy would overwrite the caller's.
bool KVXSearchServerForm::selectServer(const QString& iniFile, KVXServerInfo& server, QWidget* parent)
{
    KVXSearchServerForm dialog(iniFile, parent);
    dialog.presetManual(server);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    server.hostName = dialog.m_chosen.hostName;
    server.hostIP = dialog.m_chosen.hostIP;
    server.hostPort = dialog.m_chosen.hostPort;
    server.fromSearch = dialog.m_chosen.fromSearch;
    return true;
}

// An empty part leaves its field as it is, so without a port the preset 11111 stays. A port above
// the range, such as 70000, sets off onPortChanged and ends up as 65535 with a message.
void KVXSearchServerForm::presetManual(const KVXServerInfo& server)
{
    if (!server.hostIP.isEmpty())
        m_ipField->setIpText(server.hostIP, true);
    if (!server.hostPort.isEmpty())
        m_portField->setText(server.hostPort);
}

// Results and the end of the search come back through the event loop, so none of them can arrive
// before the state is set.
void KVXSearchServerForm::startSearch()
{
    m_controller.startSearch();
    setSearchState(Searching);
}

void KVXSearchServerForm::showEvent(QShowEvent* event)
{
    KVXDialogUIBase::showEvent(event);
    if (m_list->rowCount() == 0 && !m_lastManual && m_state != Searching)
        startSearch();
}

// Searching blocks manual mode and OK and turns the search button into a stop button. Any other
// value counts as the end; the found rows must be in the list by then, since their number picks
// the outcome.
void KVXSearchServerForm::setSearchState(int state)
{
    m_state = state;
    if (state == Searching) {
        m_searchButton->setText(tr("停止"));
        m_manualRadio->setEnabled(false);
        m_okButton->setEnabled(false);
        m_status->clear();
        m_status->show();
        m_status->setGeometry(175, 60, 50, 50);
        m_status->setMovie(m_busy);
        m_busy->start();
        return;
    }
    m_busy->stop();
    m_searchButton->setText(tr("重新搜索"));
    m_manualRadio->setEnabled(true);
    if (m_list->rowCount() > 0) {
        m_status->hide();
        // Selecting from code does not emit cellClicked, so this leaves m_chosen alone; onOkBtn
        // reads the selected row later.
        m_list->selectRow(0);
        m_okButton->setEnabled(true);
        m_okButton->setDefault(true);
        return;
    }
    m_status->clear();
    m_status->show();
    m_status->setGeometry(30, 40, 360, 100);
    m_status->setText(tr("没有找到服务器，请在下面文本框中输入您想连接服务器的IP地址和端口"));
}

// One button starts and stops. After stopSearch the state is left alone here: sendSearchEnd brings
// it to SearchDone, at once if the thread outlasts the wait, otherwise from the event loop.
void KVXSearchServerForm::onSearchServerBtn()
{
    if (m_state == Searching) {
        m_controller.stopSearch();
        sendEvent(QStringLiteral("Login"), QStringLiteral("Search Server-Stop Search"));
        return;
    }
    // Old rows go first, because onGetServerInfo numbers from the row count and setSearchState
    // takes any row as a find.
    m_list->clearContents();
    m_list->setRowCount(0);
    startSearch();
    sendEvent(QStringLiteral("Login"), QStringLiteral("Search Server-ReSearch"));
}

void KVXSearchServerForm::onSearchDone()
{
    setSearchState(SearchDone);
}

// Appends one found server: the third one lands in row 2 and shows 3. readServer reads columns 1
// to 3 back by position, so the two must change together.
void KVXSearchServerForm::onGetServerInfo(KVXServerInfo serverInfo)
{
    const int row = m_list->rowCount();
    m_list->insertRow(row);
    m_list->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
    m_list->setItem(row, 1, new QTableWidgetItem(serverInfo.hostName));
    m_list->setItem(row, 2, new QTableWidgetItem(serverInfo.hostIP));
    m_list->setItem(row, 3, new QTableWidgetItem(serverInfo.hostPort));
}

void KVXSearchServerForm::onClickedRow(int row, int)
{
    // Starting a search disabled OK; this lets a server be taken before the search has ended.
    m_okButton->setEnabled(true);
    readServer(row);
}

void KVXSearchServerForm::onSelectServer(int row, int)
{
    m_okButton->setEnabled(true);
    readServer(row);
    saveLastSearchMode(m_autoRadio->isChecked() ? 0 : 1);
    accept();
}

void KVXSearchServerForm::onOkBtn()
{
    if (m_autoRadio->isChecked()) {
        // The top row of the first selected range counts; with no selection m_chosen keeps what
        // the last click stored.
        const QList<QTableWidgetSelectionRange> ranges = m_list->selectedRanges();
        if (!ranges.isEmpty())
            readServer(ranges.first().topRow());
        saveLastSearchMode(0);
        accept();
        sendEvent(QStringLiteral("Login"), QStringLiteral("Search Server-Automatic"));
        return;
    }
    if (!readServer(0))
        return;
    saveLastSearchMode(1);
    accept();
    sendEvent(QStringLiteral("Login"), QStringLiteral("Search Server-Manual"));
}

// Fills m_chosen from the list row or from the typed fields, depending on the mode. In manual mode
// nothing is written until address and port have both passed, so a refusal leaves the earlier
// choice as it was. In automatic mode with an empty list it returns false without a message.
bool KVXSearchServerForm::readServer(int row)
{
    if (m_autoRadio->isChecked() && m_list->rowCount() > 0) {
        if (QTableWidgetItem* cell = m_list->item(row, 1))
            m_chosen.hostName = cell->text();
        if (QTableWidgetItem* cell = m_list->item(row, 2))
            m_chosen.hostIP = cell->text();
        if (QTableWidgetItem* cell = m_list->item(row, 3))
            m_chosen.hostPort = cell->text();
        m_chosen.fromSearch = true;
        return true;
    }
    if (!m_manualRadio->isChecked())
        return false;
    // The address as typed: a part left empty is not silently taken as 0.
    const QString ip = m_ipField->ipText(false);
    static const QRegularExpression whole(kIpPattern);
    if (!whole.match(ip).hasMatch()) {
        information(tr("您输入的IP不完整，已经将空白的位设置为0，请确认IP输入的正确性。"));
        return false;
    }
    const QString port = m_portField->text().trimmed();
    if (port.isEmpty()) {
        information(tr("端口不能为空。"));
        return false;
    }
    bool number = false;
    const int value = port.toInt(&number);
    // 0 and 65536 are numbers but out of range; toInt itself fails on letters and on values too
    // big for an int.
    if (!number || value < 1 || value > 65535) {
        information(tr("计算机端口的最大值为：65535，请输入合法的端口值。"));
        return false;
    }
    m_chosen.hostIP = ip;
    m_chosen.hostPort = port;
    m_chosen.fromSearch = false;
    return true;
}

// 0 stands for automatic and 1 for manual, as the constructor reads them. It is called only on the
// way to accept, so cancelling keeps the stored mode.
void KVXSearchServerForm::saveLastSearchMode(int mode)
{
    IniFile(m_iniFile).setValue(QStringLiteral("Login"), QStringLiteral("LastSearchMode"),
                                QString::number(mode));
}

// The argument is not used: clicked reports true for whichever radio button was pressed, so the
// manual button's state decides for both.
void KVXSearchServerForm::onSelectedRadio(bool)
{
    const bool manual = m_manualRadio->isChecked();
    m_ipLabel->setEnabled(manual);
    m_ipField->setIpEnabled(manual);
    m_ipField->setEnabled(manual);
    m_colon->setEnabled(manual);
    m_portField->setEnabled(manual);
    m_ipField->setStyleSheet(manual ? QStringLiteral("border:1px solid #999999")
                                    : QStringLiteral("border:1px solid #DBDBDB"));
    m_searchButton->setEnabled(!manual);
    m_list->setEnabled(!manual);
    if (manual) {
        m_okButton->setEnabled(true);
        m_okButton->setDefault(true);
    } else if (m_list->rowCount() == 0) {
        m_okButton->setEnabled(false);
    }
}

// Only a readable number above 65535 is replaced. Empty text and values that do not fit an int
// pass here and are refused by readServer.
void KVXSearchServerForm::onPortChanged(QString text)
{
    bool number = false;
    const int value = text.toInt(&number);
    if (!number || value <= 65535)
        return;
    // This emits textChanged again, and the nested call returns at the check above because 65535
    // is allowed.
    m_portField->setText(QStringLiteral("65535"));
    information(tr("计算机端口的最大值为：65535，请输入合法的端口值。"));
}

void KVXSearchServerForm::showIpAddrMsg(QString txt)
{
    information(txt);
}

bool KVXSearchServerForm::eventFilter(QObject* watched, QEvent* event)
{
    // The watches only get to see the event; what is returned comes from the base class alone.
    m_watches.filter(watched, event);
    return KVXDialogUIBase::eventFilter(watched, event);
}
