#include "workspaces/shared/HDCompareLogTreeNavigator.h"

#include "results/HDCompareLog.h"
#include "results/HDDataFolder.h"
#include "results/HDXmlUtil.h"
#include "workspaces/shared/HDCompareLogWidget.h"
#include "workspaces/shared/HDCompareLogWriter.h"

#include <QApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QMessageBox>

template class IKVXSingleton<HDCompareLogTreeNavigator>;

namespace {
Q_LOGGING_CATEGORY(lcCompareLog, "contrava.comparelog")

HDCompareLogTreeNavigator::WarningHandler& warningHandler()
{
    static HDCompareLogTreeNavigator::WarningHandler handler;
    return handler;
}
} // namespace

HDCompareLogTreeNavigator* HDCompareLogTreeNavigator::s_live = nullptr;

HDCompareLogTreeNavigator::HDCompareLogTreeNavigator()
{
    s_live = this;
}

HDCompareLogTreeNavigator::~HDCompareLogTreeNavigator()
{
    s_live = nullptr;
    // The final save below writes the newest state: a snapshot not taken yet is not needed.
    if (m_writer)
        m_writer->discardUntaken();
    if (m_writer && !m_writer->flush())
        qCWarning(lcCompareLog) << "A background save of the compare log failed at exit";
    m_writer.reset();
    if (!m_log)
        return;
    // At exit there may be no window left to warn in: the log file is the place to say it.
    if (!m_log->save())
        qCWarning(lcCompareLog) << "The compare log was not saved at exit:" << m_log->lastError();
    delete m_log;
}

HDCompareLog* HDCompareLogTreeNavigator::compareLog()
{
    if (m_log)
        return m_log;
    m_log = new HDCompareLog();
    const QString file = HDDataFolder::prepare();
    if (file.isEmpty()) {
        warn(QApplication::translate("HDCompareLogTreeNavigator",
                                     "The compare log folder %1 cannot be made. Comparisons are listed until "
                                     "the program ends but are not saved.")
                 .arg(QDir::toNativeSeparators(HDDataFolder::path())));
        m_failureTold = true; // every save fails now; once is enough
        return m_log;
    }
    // A damaged file gives an empty log; the reader keeps the file aside when the log is next saved.
    if (!m_log->read(file))
        qCWarning(lcCompareLog).noquote() << m_log->lastError() << "- starting with an empty log";
    return m_log;
}

void HDCompareLogTreeNavigator::setLogWidget(HDCompareLogWidget* widget)
{
    m_widget = widget;
}

HDCompareLogWidget* HDCompareLogTreeNavigator::getLogWidget() const
{
    return m_widget;
}

bool HDCompareLogTreeNavigator::save()
{
    HDCompareLog* log = compareLog();
    if (m_writer) {
        // This save writes the newest state; an older one still on its way is written first.
        m_writer->discardUntaken();
        m_writer->flush();
    }
    const bool saved = log->save();
    report(saved, log->lastError());
    return saved;
}

void HDCompareLogTreeNavigator::saveInBackground()
{
    HDCompareLog* log = compareLog();
    // A damaged file is first copied aside and a log without a file or nested too deep cannot be written:
    // these stay synchronous (and tell why).
    if (log->isDamaged() || log->path().isEmpty() || HDXmlUtil::tooDeep(log->document())) {
        save();
        return;
    }
    if (!m_writer) {
        m_writer = std::make_unique<HDCompareLogWriter>(
            [this](bool saved, const QString& error) { report(saved, error); });
    }
    // The snapshot is taken once the window is idle again: the comparison or change that asked for it ends
    // first, and changes in a row make one snapshot. The document is read on this thread only.
    m_writer->writeWhenIdle(log->path(), [log]() { return HDXmlUtil::documentBytes(log->document()); });
}

bool HDCompareLogTreeNavigator::flush()
{
    return !m_writer || m_writer->flush();
}

void HDCompareLogTreeNavigator::flushInstance()
{
    if (s_live)
        s_live->flush();
}

void HDCompareLogTreeNavigator::report(bool saved, const QString& error)
{
    if (saved) {
        m_failureTold = false;
        return;
    }
    qCWarning(lcCompareLog) << "The compare log was not saved:" << error;
    if (!m_failureTold) {
        m_failureTold = true;
        warn(QApplication::translate("HDCompareLogTreeNavigator",
                                     "The compare log could not be saved: %1\nYour comparisons stay listed "
                                     "until the program ends.")
                 .arg(error));
    }
}

void HDCompareLogTreeNavigator::setWarningHandler(WarningHandler handler)
{
    warningHandler() = std::move(handler);
}

void HDCompareLogTreeNavigator::warn(const QString& message)
{
    if (warningHandler()) {
        warningHandler()(message);
        return;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        qCWarning(lcCompareLog).noquote() << message;
        return;
    }
    QWidget* parent = m_widget ? m_widget->window() : QApplication::activeWindow();
    QMessageBox::warning(parent, QApplication::translate("HDCompareLogTreeNavigator", "Compare Log"),
                         message);
}
