/*
 * Wraps Qt's event delivery so that a std::exception from a handler is logged and delivery returns
 * false, and turns the event dispatcher's about-to-block signal into a throttled idle signal.
 */
#include "VNLApplication.h"

#include "KVXLog.h"

#include <QAbstractEventDispatcher>
#include <QDateTime>

#include <exception>

namespace {
// Shortest gap between two idle() signals, so a busy loop does not refresh on every event.
constexpr qint64 kIdleIntervalMs = 100;
} // namespace

VNLApplication::VNLApplication(int& argc, char** argv, int flags) : QApplication(argc, argv, flags)
{
    // The dispatcher exists once the QApplication base is constructed, so the connection is made
    // here.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &VNLApplication::onAboutToBlock);
}

void VNLApplication::onAboutToBlock()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Zero means that no idle signal was sent yet, so the first one is not held back.
    if (m_lastIdle != 0 && now - m_lastIdle < kIdleIntervalMs)
        return;
    // Stored before emitting, so an event loop started by a slot is throttled too.
    m_lastIdle = now;
    emit idle();
}

VNLApplication::~VNLApplication() = default;

bool VNLApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        const QString who = receiver ? QString::fromLatin1(receiver->metaObject()->className()) : QString();
        KVXLog::logError(QStringLiteral("Unhandled exception in an event handler of %1 (event %2): %3")
                             .arg(who)
                             .arg(event ? int(event->type()) : -1)
                             .arg(QString::fromLocal8Bit(e.what())));
    }
    return false;
}

void VNLApplication::timerEvent(QTimerEvent* event)
{
    QApplication::timerEvent(event);
}
