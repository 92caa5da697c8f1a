/*
 * Writes messages to named log4cplus loggers, each with its own file made at the first message.
 * Every entry point goes through one LogState, whose mutex guards the set-up and the shutdown. The
 * map of files has two uses: it tells which loggers are ready, and, together with a null
 * initializer, that logging has ended for good.
 */
#include "KVXServiceLog.h"

#include "VNLPaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QMutex>

#include <log4cplus/fileappender.h>
#include <log4cplus/initializer.h>
#include <log4cplus/layout.h>
#include <log4cplus/logger.h>
#include <log4cplus/loggingmacros.h>

#include <cstdlib>
#include <memory>

namespace {

struct LogState
{
    QMutex mutex;
    std::unique_ptr<log4cplus::Initializer> initializer;
    QMap<QByteArray, QString> files;
};

LogState& state()
{
    static LogState* s = new LogState; // outlives every static user; freed by shutdown's clean-up
    return *s;
}

void shutdownAtExit()
{
    KVXServiceLog::shutdown();
}

// Makes the logger's file appender once per process; the caller holds the mutex.
void ensureLoggerLocked(const char* name, const QString& side, const QString& prefix, const char* layout)
{
    LogState& s = state();
    // Side, prefix and layout count only in a logger's first call; later calls keep the file
    // already made.
    if (s.files.contains(name))
        return;
    if (!s.initializer) {
        s.initializer = std::make_unique<log4cplus::Initializer>();
        std::atexit(shutdownAtExit);
    }
    const QString folder =
        getCommonDocumentsPath() + QStringLiteral("/Metrivo/KVX SC/") + side + QStringLiteral("/log");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + prefix +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) +
                         QStringLiteral(".log");
    log4cplus::SharedAppenderPtr appender(new log4cplus::FileAppender(
        QFile::encodeName(path).toStdString(), std::ios_base::trunc, true /* flush each line */, true));
    appender->setLayout(
        std::make_unique<log4cplus::PatternLayout>(layout ? layout : "%D{%x %X %q}-[%l] %p %m %n"));
    log4cplus::Logger logger = log4cplus::Logger::getInstance(name);
    logger.setLogLevel(log4cplus::ALL_LOG_LEVEL);
    // Keeps the lines out of the root logger's appenders.
    logger.setAdditivity(false);
    logger.addAppender(appender);
    s.files.insert(name, path);
}

} // namespace

void KVXServiceLog::info(const char* loggerName, const QString& side, const QString& filePrefix,
                         const QString& message, const char* file, int line, const char* function,
                         const char* layout)
{
    LogState& s = state();
    {
        QMutexLocker lock(&s.mutex);
        // Files without an initializer can only mean a past shutdown; before the first message
        // both are empty. Without this test a late message would start log4cplus again during
        // exit.
        if (!s.initializer && !s.files.isEmpty())
            return; // shut down already
        ensureLoggerLocked(loggerName, side, filePrefix, layout);
    }
    // Written outside the mutex, since log4cplus locks its appenders itself.
    log4cplus::Logger logger = log4cplus::Logger::getInstance(loggerName);
    if (logger.isEnabledFor(log4cplus::INFO_LOG_LEVEL))
        logger.forcedLog(log4cplus::INFO_LOG_LEVEL, message.toStdString(), file, line, function);
}

QString KVXServiceLog::fileOf(const char* loggerName)
{
    QMutexLocker lock(&state().mutex);
    return state().files.value(loggerName);
}

// Does nothing before the first message or on a second call. The file map is kept, so fileOf still
// answers afterwards.
void KVXServiceLog::shutdown()
{
    LogState& s = state();
    QMutexLocker lock(&s.mutex);
    if (!s.initializer)
        return;
    log4cplus::Logger::shutdown();
    s.initializer.reset();
}
