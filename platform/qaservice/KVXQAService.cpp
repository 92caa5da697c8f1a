/*
 * Answers each request with a signal and starts nothing. A start also logs one message per object,
 * guarded by m_reported, and returns false.
 */
#include "KVXQAService.h"

#include "KVXLog.h"

template class IKVXSingleton<KVXQAService>;

bool KVXQAService::InitUserQALib(WId, const QRect& area, const QString&, const QString&, const QString&,
                                 const QString&)
{
    // Sent on each start; only the log message is held to one.
    emit initRequested(area);
    if (!m_reported) {
        m_reported = true;
        KVXLog::logInfo(QStringLiteral("The help-and-question service is not available on this system."));
    }
    return false;
}

void KVXQAService::freeUserQALib()
{
    emit freed();
}

void KVXQAService::showUSerQAWindow()
{
    emit userQAWindowRequested();
}
