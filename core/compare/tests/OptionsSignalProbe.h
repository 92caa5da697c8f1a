#pragma once

#include "compare/GDWGCompareOptions.h"

#include <QObject>
#include <QThread>

// Stands in for the alignment thread: emits the options by value from whatever
// thread runs `fire`.
class OptionsSignalProbe : public QObject
{
    Q_OBJECT
public:
    GDWGCompareOptions received;
    int receivedCount = 0;
    Qt::HANDLE receivedOn = nullptr;

    void fire(const GDWGCompareOptions& opts) { emit done(opts); }

signals:
    void done(GDWGCompareOptions opts);

public slots:
    void onDone(GDWGCompareOptions opts)
    {
        received = opts;
        receivedOn = QThread::currentThreadId();
        ++receivedCount;
    }
};
