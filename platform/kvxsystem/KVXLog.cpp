/*
 * Writes log lines to one process-wide file. All calls share the LogState, whose mutex guards the
 * file pointer, while the error counter is atomic and needs no lock. A null file pointer means
 * logging is off.
 */
#include "KVXLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <atomic>
#include <cstdio>

namespace {

struct LogState
{
    QMutex mutex;
    std::FILE* file = nullptr;
    std::atomic<int> errors{0};
};

// Never destroyed: services torn down at exit may still log.
LogState& state()
{
    static LogState* s = new LogState;
    return *s;
}

void writeLine(const char* level, const QString& text)
{
    LogState& s = state();
    // Built before the lock is taken, so threads wait only for the write itself.
    const QByteArray line =
        (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) +
         QLatin1String(" [") + QLatin1String(level) + QLatin1String("] ") + text)
            .toUtf8() +
        '\n';
    QMutexLocker lock(&s.mutex);
    if (!s.file)
        return;
    std::fwrite(line.constData(), 1, size_t(line.size()), s.file);
    std::fflush(s.file);
}

} // namespace

bool KVXLog::initLog(const QString& file, const QString& productCode, int mode)
{
    Q_UNUSED(mode);
    LogState& s = state();
    {
        // The inner block frees the mutex before logInfo, which locks it again; QMutex is not
        // recursive, so holding it would deadlock.
        QMutexLocker lock(&s.mutex);
        if (s.file) {
            std::fclose(s.file);
            s.file = nullptr;
        }
        if (file.isEmpty())
            return false;
        QDir().mkpath(QFileInfo(file).absolutePath());
        s.file = std::fopen(QFile::encodeName(file).constData(), "we");
        if (!s.file)
            return false;
    }
    logInfo(QStringLiteral("%1 log started").arg(productCode));
    return true;
}

void KVXLog::logInfo(const QString& text)
{
    writeLine("INFO", text);
}

void KVXLog::logError(const QString& text)
{
    // Counted even when no file is open.
    state().errors.fetch_add(1);
    writeLine("ERROR", text);
}

int KVXLog::errorCount()
{
    return state().errors.load();
}

void KVXLog::closeLog()
{
    LogState& s = state();
    QMutexLocker lock(&s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
}
