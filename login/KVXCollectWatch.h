#pragma once

#include "KVXLoginExport.h"

#include <QEvent>
#include <QHash>
#include <QString>

class QObject;

// One watched widget of a page: which usage event its clicks or edits report.
class KVXLOGIN_EXPORT KVXCollectWatch
{
public:
    enum Kind
    {
        SendOnEvent = 0,    // report on the watched event
        SendOnFocusOut = 1, // the watched event arms; the next focus-out reports
    };
    // An event type of 0 means a mouse press (kind 0) or a key press (kind 1); button -1 is any button.
    KVXCollectWatch(QObject* widget, const QString& category, const QString& action, int kind = SendOnEvent,
                    int eventType = 0, int button = -1);

    // Whether this event of the watched widget is to be reported now.
    bool take(QEvent* event);
    // Reports the event to the usage collector.
    void send() const;

    QObject* widget = nullptr;
    QString category;
    QString action;
    bool armed = false;
    int kind = SendOnEvent;
    int eventType = 0;
    int button = -1;
};

// The watches of one page, owned by it; the page's eventFilter calls filter.
class KVXLOGIN_EXPORT KVXCollectWatchMap : public QHash<QObject*, KVXCollectWatch*>
{
public:
    ~KVXCollectWatchMap();
    // Records the watch and installs filterOwner as the widget's event filter.
    void watch(QObject* filterOwner, KVXCollectWatch* record);
    // Reports the event when a watch asks for it; never consumes it.
    void filter(QObject* watched, QEvent* event);
};
