#include "KVXQAService.h"

#include "KVXLog.h"

template class IKVXSingleton<KVXQAService>;

bool KVXQAService::InitUserQALib(WId, const QRect&, const QString&, const QString&, const QString&,
                                 const QString&)
{
    if (!m_reported) {
        m_reported = true;
        KVXLog::logInfo(QStringLiteral("The help-and-question service is not available on this system."));
    }
    return false;
}

void KVXQAService::freeUserQALib() {}
