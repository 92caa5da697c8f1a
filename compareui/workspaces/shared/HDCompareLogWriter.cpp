/*
 * Each snapshot is written by its own short-lived thread, and the outcome is collected on the
 * owner's thread. A snapshot passes from write, or from takeUntaken for a deferred one, to start
 * and then finishRunning, which starts the queued one in turn. The thread shares only the two
 * result members with the owner, so they are read after waiting for it.
 */
#include "workspaces/shared/HDCompareLogWriter.h"

#include "results/HDXmlUtil.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

HDCompareLogWriter::HDCompareLogWriter(ResultHandler handler, QObject* parent)
    : QObject(parent), m_handler(std::move(handler)), m_idle(new QTimer(this))
{
    // Interval 0: the timer fires once the events waiting now (a result's paints among them) are handled.
    m_idle->setSingleShot(true);
    m_idle->setInterval(0);
    connect(m_idle, &QTimer::timeout, this, &HDCompareLogWriter::takeUntaken);
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this]() { flush(); });
}

HDCompareLogWriter::~HDCompareLogWriter()
{
    // A running thread writes into this object's members, so it must have ended before they are
    // destroyed.
    flush();
}

void HDCompareLogWriter::write(const QString& path, const QByteArray& bytes)
{
    if (m_running) {
        m_pending = Snapshot{path, bytes};
        m_hasPending = true;
        return;
    }
    start(Snapshot{path, bytes});
}

void HDCompareLogWriter::writeWhenIdle(const QString& path, std::function<QByteArray()> takeSnapshot)
{
    m_untakenPath = path;
    m_untaken = std::move(takeSnapshot);
    if (!m_idle->isActive())
        m_idle->start();
}

void HDCompareLogWriter::discardUntaken()
{
    m_idle->stop();
    m_untaken = nullptr;
}

void HDCompareLogWriter::takeUntaken()
{
    m_idle->stop();
    if (!m_untaken)
        return;
    // Moved out before the call, so that a request made while the snapshot is taken is kept.
    const std::function<QByteArray()> takeSnapshot = std::move(m_untaken);
    m_untaken = nullptr;
    write(m_untakenPath, takeSnapshot());
}

bool HDCompareLogWriter::flush()
{
    takeUntaken();
    // finishRunning may start the queued snapshot and set m_running again, hence a loop.
    while (m_running) {
        m_running->wait();
        finishRunning();
    }
    return m_lastOk;
}

bool HDCompareLogWriter::isIdle() const
{
    return !m_running;
}

void HDCompareLogWriter::start(Snapshot snapshot)
{
    // The thread fills the two result members only; they are read after it has ended.
    QThread* thread = QThread::create([this, snapshot]() {
        QString error;
        m_runningOk = HDXmlUtil::saveBytes(snapshot.bytes, snapshot.path, &error);
        m_runningError = error;
    });
    m_running = thread;
    // After a flush, write 1's finished signal can arrive while write 2 runs; 1 differs from 2, so
    // the GUI thread does not wait for write 2.
    const quint64 generation = ++m_generation;
    connect(thread, &QThread::finished, this, [this, generation]() {
        // A flush may have taken this write already.
        if (m_running && m_generation == generation)
            finishRunning();
    });
    thread->start();
}

void HDCompareLogWriter::finishRunning()
{
    QThread* thread = m_running;
    thread->wait();
    m_running = nullptr;
    m_lastOk = m_runningOk;
    // Copied before start, whose new thread sets the same member.
    const QString error = m_runningError;
    delete thread;
    if (m_hasPending) {
        m_hasPending = false;
        start(std::move(m_pending));
        m_pending = Snapshot();
    }
    if (m_handler)
        m_handler(m_lastOk, error);
}
