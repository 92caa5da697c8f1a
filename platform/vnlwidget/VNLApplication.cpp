#include "VNLApplication.h"

#include "KVXLog.h"

#include <exception>

VNLApplication::VNLApplication(int& argc, char** argv, int flags) : QApplication(argc, argv, flags) {}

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
