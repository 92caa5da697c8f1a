#pragma once

#include "IKVXSingleton.h"
#include "KVXQAServiceExport.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <QWindow>

class KVXQAService;
extern template class IKVXSingleton<KVXQAService>;

// The help-and-question service of the product family. No such service is installed here: starting it
// answers false and says so once in the family log. The login handed over is neither kept nor logged.
// The two signals tell the program's shell which area was asked for and when the service was released.
class KVXQASERVICE_EXPORT KVXQAService : public QObject, public IKVXSingleton<KVXQAService>
{
    Q_OBJECT
    friend class IKVXSingleton<KVXQAService>;

public:
    bool InitUserQALib(WId window, const QRect& area, const QString& userName, const QString& password,
                       const QString& productCode, const QString& text);
    void freeUserQALib();
    // Asks for the user's question window; there is none here, so only the signal tells.
    void showUSerQAWindow();
    bool isLoaded() const { return false; }

signals:
    // A start was asked for, over this area of the main window (the login is not passed on).
    void initRequested(const QRect& area);
    void freed();
    void userQAWindowRequested();

protected:
    KVXQAService() = default;
    ~KVXQAService() override = default;

private:
    bool m_reported = false;
};
