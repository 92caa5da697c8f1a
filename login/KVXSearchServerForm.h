/*
 * Declares the server search dialog and the state its slots share. m_state follows the search,
 * m_chosen holds the answer, and m_controller does the searching and reports back by signals.
 * selectServer is the whole round trip: it presets the address fields, runs the dialog and copies
 * m_chosen out. The getters hand out the live widgets, which still belong to the form.
 */
#pragma once

#include "KVXCollectWatch.h"
#include "KVXDialogUIBase.h"
#include "KVXLoginExport.h"
#include "KVXSearcheServer.h"
#include "KVXServerInfo.h"

class KVXIpAddrLineEdit;
class KVXLineEdit;
class KVXPushButton;
class KVXServerInfoTableWidget;
class QLabel;
class QMovie;
class QRadioButton;

// Lists the collaboration servers found on the local network, or takes an address typed by hand.
class KVXLOGIN_EXPORT KVXSearchServerForm : public KVXDialogUIBase
{
    Q_OBJECT

public:
    enum SearchState
    {
        Searching = 0,
        SearchDone = 3,
    };

    KVXSearchServerForm(const QString& iniFile, QWidget* parent = nullptr);
    ~KVXSearchServerForm() override;

    // Runs the dialog; true and server filled (its computer name kept) when a server was chosen.
    static bool selectServer(const QString& iniFile, KVXServerInfo& server, QWidget* parent);

    // Returns true when m_chosen may be used. The row matters in automatic mode only, and a
    // refused address or port shows a message first.
    bool readServer(int row);
    // Fills the address fields without switching to manual mode.
    void presetManual(const KVXServerInfo& server);
    // A copy of the last choice read, whether or not the dialog was accepted.
    KVXServerInfo chosen() const { return m_chosen; }
    int searchState() const { return m_state; }

    QRadioButton* autoRadio() const { return m_autoRadio; }
    QRadioButton* manualRadio() const { return m_manualRadio; }
    KVXPushButton* searchButton() const { return m_searchButton; }
    KVXServerInfoTableWidget* serverList() const { return m_list; }
    QLabel* statusLabel() const { return m_status; }
    KVXIpAddrLineEdit* ipField() const { return m_ipField; }
    KVXLineEdit* portField() const { return m_portField; }
    KVXPushButton* okButton() const { return m_okButton; }
    KVXSearcheServer* controller() { return &m_controller; }

    // Message boxes go through this, so that tests can answer them.
    static void setMessageHook(void (*hook)(const QString& text));

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

protected slots:
    void onSearchServerBtn();
    void onSearchDone();
    void onGetServerInfo(KVXServerInfo serverInfo);
    void onClickedRow(int row, int column);
    void onSelectServer(int row, int column);
    void onOkBtn();
    void onSelectedRadio(bool bChecked);
    void onPortChanged(QString text);
    void showIpAddrMsg(QString txt);

private:
    void buildContent();
    void startSearch();
    void setSearchState(int state);
    void saveLastSearchMode(int mode);
    static void information(const QString& text);
    static void sendEvent(const QString& category, const QString& action);

    QRadioButton* m_autoRadio = nullptr;
    KVXPushButton* m_searchButton = nullptr;
    KVXServerInfoTableWidget* m_list = nullptr;
    QLabel* m_status = nullptr;
    QRadioButton* m_manualRadio = nullptr;
    QLabel* m_ipLabel = nullptr;
    KVXIpAddrLineEdit* m_ipField = nullptr;
    QLabel* m_colon = nullptr;
    KVXLineEdit* m_portField = nullptr;
    KVXPushButton* m_okButton = nullptr;
    KVXPushButton* m_cancelButton = nullptr;
    KVXServerInfo m_chosen;
    // Not Searching at first, so that the first showEvent may start a search.
    int m_state = SearchDone;
    // Held by value: it is destroyed with the form, and its destructor waits up to stopWaitMs for
    // a running search.
    KVXSearcheServer m_controller;
    // Read once from the ini file; it does not follow later clicks.
    bool m_lastManual = false;
    QString m_iniFile;
    KVXCollectWatchMap m_watches;
    QMovie* m_busy = nullptr;
};
