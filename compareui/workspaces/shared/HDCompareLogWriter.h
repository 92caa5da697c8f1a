#pragma once

#include "HarlLibExport.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QThread;
class QTimer;

// Writes whole snapshots of one file atomically (QSaveFile) on a worker thread, so the GUI thread never waits
// on the disk. One write runs at a time; a snapshot queued while one runs replaces any older queued one (the
// newest snapshot holds everything), so the file always ends with the last snapshot given. A snapshot may
// also be taken later, when the owner's thread is next idle. `flush` takes a snapshot still to be taken and
// waits until the last one is on disk; the destructor and the application's exit flush too.
class HARLLIB_EXPORT HDCompareLogWriter : public QObject
{
public:
    // Called on the owner's thread with each finished write's outcome.
    using ResultHandler = std::function<void(bool ok, const QString& error)>;

    explicit HDCompareLogWriter(ResultHandler handler = {}, QObject* parent = nullptr);
    ~HDCompareLogWriter() override;

    void write(const QString& path, const QByteArray& bytes);
    // Calls takeSnapshot when the owner's thread is next idle (or at the next flush) and writes its bytes as
    // write does. Several calls before then make one snapshot, with the last function given.
    void writeWhenIdle(const QString& path, std::function<QByteArray()> takeSnapshot);
    // Forgets a snapshot not taken yet: a synchronous save has written the newest state.
    void discardUntaken();
    // Waits until every snapshot given is written; false when the last write failed.
    bool flush();
    bool isIdle() const;

private:
    struct Snapshot
    {
        QString path;
        QByteArray bytes;
    };

    void start(Snapshot snapshot);
    void takeUntaken();
    void finishRunning();

    ResultHandler m_handler;
    QThread* m_running = nullptr;
    quint64 m_generation = 0;
    bool m_runningOk = false;
    QString m_runningError;
    bool m_lastOk = true;
    bool m_hasPending = false;
    Snapshot m_pending;
    QString m_untakenPath;
    std::function<QByteArray()> m_untaken;
    QTimer* m_idle = nullptr;
};
