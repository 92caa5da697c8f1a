/*
 * Decides which widget events become usage reports and sends them to the collector. A page
 * registers records through the map and passes its filtered events to it; take() holds the
 * decision and the armed state.
 */
#include "KVXCollectWatch.h"

#include "KVXCollector.h"

#include <QMouseEvent>

KVXCollectWatch::KVXCollectWatch(QObject* widget_, const QString& category_, const QString& action_,
                                 int kind_, int eventType_, int button_)
    : widget(widget_), category(category_), action(action_), kind(kind_), eventType(eventType_),
      button(button_)
{
    if (eventType == 0)
        eventType = kind == SendOnEvent ? QEvent::MouseButtonPress : QEvent::KeyPress;
}

bool KVXCollectWatch::take(QEvent* event)
{
    if (kind == SendOnEvent)
        return event->type() == eventType;
    if (event->type() == eventType) {
        const bool press = event->type() == QEvent::MouseButtonPress;
        // The button is compared only for a mouse press; the cast to QMouseEvent would be invalid
        // for other events.
        if (button == -1 || !press || int(static_cast<QMouseEvent*>(event)->button()) == button)
            armed = true;
        // Arming reports nothing yet, so many key presses before one focus-out give a single
        // report.
        return false;
    }
    if (event->type() == QEvent::FocusOut && armed) {
        armed = false;
        return true;
    }
    return false;
}

void KVXCollectWatch::send() const
{
    KVXCollector::getInstance()->sendEvent(category, action, QMap<QString, QString>(), -1);
}

KVXCollectWatchMap::~KVXCollectWatchMap()
{
    // QHash does not delete the objects its pointers refer to.
    qDeleteAll(*this);
}

void KVXCollectWatchMap::watch(QObject* filterOwner, KVXCollectWatch* record)
{
    // insert() would overwrite an earlier record of the same widget without freeing it.
    delete value(record->widget, nullptr);
    insert(record->widget, record);
    record->widget->installEventFilter(filterOwner);
}

void KVXCollectWatchMap::filter(QObject* watched, QEvent* event)
{
    KVXCollectWatch* record = value(watched, nullptr);
    if (record && record->take(event))
        record->send();
}
