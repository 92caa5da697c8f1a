#pragma once

#include "KVXCollectWatch.h"
#include "KVXLoginExport.h"

#include <QWidget>

class KVXLabel;
class KVXPushButton;

// The page after a successful sign-up: a congratulation and a link to the user's web mail.
class KVXLOGIN_EXPORT KVXRegisterDoneForm : public QWidget
{
    Q_OBJECT

public:
    explicit KVXRegisterDoneForm(QWidget* parent = nullptr);

    void setEmail(const QString& email);
    // The web mail address of an e-mail address; invalid when the domain is no host name.
    static QUrl mailUrl(const QString& email);
    KVXLabel* activationText() const { return m_activation; }
    KVXPushButton* okButton() const { return m_okButton; }

signals:
    void sigOk();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KVXLabel* m_title = nullptr;
    KVXLabel* m_activation = nullptr;
    KVXPushButton* m_okButton = nullptr;
    KVXCollectWatchMap m_watches;
};
