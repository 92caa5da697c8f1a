#pragma once

#include "IKVXSingleton.h"
#include "KVXQAServiceExport.h"

#include <QRect>
#include <QString>
#include <QWindow>

class KVXQAService;
extern template class IKVXSingleton<KVXQAService>;

// The help-and-question service of the product family. No such service is installed here: starting it
// answers false and says so once in the family log. The login handed over is neither kept nor logged.
class KVXQASERVICE_EXPORT KVXQAService : public IKVXSingleton<KVXQAService>
{
    friend class IKVXSingleton<KVXQAService>;

public:
    bool InitUserQALib(WId window, const QRect& area, const QString& userName, const QString& password,
                       const QString& productCode, const QString& text);
    void freeUserQALib();
    bool isLoaded() const { return false; }

protected:
    KVXQAService() = default;
    ~KVXQAService() = default;

private:
    bool m_reported = false;
};
