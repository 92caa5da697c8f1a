/*
 * Declares the proxy page as a widget that owns its test thread by value. The owner calls
 * loadProxy() to fill the page, then hears sigOK once the values are stored or sigCancel when the
 * user gives up. Construction alone reads no proxy values from the INI file.
 */
#pragma once

#include "KVXLoginExport.h"
#include "KVXLoginProxySetting.h"
#include "KVXProxyTextThread.h"

#include <QWidget>

class KVXCombobox;
class KVXIpAddrLineEdit;
class KVXLabel;
class KVXLineEdit;
class KVXPushButton;

// Page 3 of the login window: the proxy of the login, its test and its storage in the login INI.
class KVXLOGIN_EXPORT KVXNetworkProxyFrame : public QWidget
{
    Q_OBJECT

public:
    explicit KVXNetworkProxyFrame(QWidget* parent = nullptr);
    ~KVXNetworkProxyFrame() override;

    // Returns what was loaded, even where type 0 has emptied the fields on the page.
    KVXLoginProxySetting loadProxy();
    // Takes the values from the widgets as they stand, saved or not.
    KVXLoginProxySetting currentSetting();

    KVXCombobox* typeList() const { return m_typeList; }
    KVXIpAddrLineEdit* addressEdit() const { return m_addressEdit; }
    KVXLineEdit* portEdit() const { return m_portEdit; }
    KVXLineEdit* accountEdit() const { return m_accountEdit; }
    KVXLineEdit* passwordEdit() const { return m_passwordEdit; }
    KVXPushButton* testButton() const { return m_testButton; }
    KVXPushButton* okButton() const { return m_okButton; }
    KVXPushButton* cancelButton() const { return m_cancelButton; }
    KVXLabel* tipText() const { return m_tipText; }
    KVXProxyTextThread* testThread() { return &m_thread; }

signals:
    void sigOK();
    void sigCancel();

protected slots:
    void proxyTpyeChanged(int proxyType);
    void testProxy();
    void saveProxy();
    void showIpAddrMsg(QString txt);
    void clearTips();
    void portChanged(QString port);
    void ipAddrChanged(QString ipAddr);
    void checkIPAndPort(QString ipAddr, QString port);
    void proxyResult(bool success);

private:
    void buildWidgets();
    void showTip(int kind, const QString& text);
    // The clear flag has an effect only when on is false.
    void enableFields(bool on, bool clear);
    void setInputEnabled(bool on);

    KVXLabel* m_warningIcon = nullptr;
    KVXLabel* m_tipText = nullptr;
    KVXCombobox* m_typeList = nullptr;
    KVXIpAddrLineEdit* m_addressEdit = nullptr;
    KVXLineEdit* m_portEdit = nullptr;
    KVXLineEdit* m_accountEdit = nullptr;
    KVXLineEdit* m_passwordEdit = nullptr;
    KVXPushButton* m_testButton = nullptr;
    KVXPushButton* m_okButton = nullptr;
    KVXPushButton* m_cancelButton = nullptr;
    QString m_iniFile;
    // Declared last, so it is destroyed first; the destructor has already waited for run() by
    // then.
    KVXProxyTextThread m_thread;
};
