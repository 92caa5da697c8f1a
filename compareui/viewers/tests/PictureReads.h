#pragma once
// How often picture files are read (decoded by RasterFileReader) while one lives, by file name; and a file
// made to look as a user's file does, written long ago, so that a picture read from it is kept for others
// (a file written a moment ago may still be written).

#include "viewers/RasterFileReader.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QString>

#include <memory>

namespace picturereads {

class Counter
{
public:
    Counter() : m_counts(std::make_shared<Counts>())
    {
        const std::shared_ptr<Counts> counts = m_counts;
        RasterFileReader::setReadWatcher([counts](const QString& file) {
            QMutexLocker lock(&counts->mutex);
            ++counts->byName[QFileInfo(file).fileName()];
        });
    }
    ~Counter() { RasterFileReader::setReadWatcher(nullptr); }
    Counter(const Counter&) = delete;
    Counter& operator=(const Counter&) = delete;

    // Reads of files of this name (without folder).
    int of(const QString& name) const
    {
        QMutexLocker lock(&m_counts->mutex);
        return m_counts->byName.value(name);
    }

private:
    struct Counts
    {
        QMutex mutex;
        QHash<QString, int> byName;
    };
    std::shared_ptr<Counts> m_counts;
};

// The file's time of last modification set secondsAgo back.
inline bool writtenAgo(const QString& path, int secondsAgo = 3600)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                            QFileDevice::FileModificationTime);
}

} // namespace picturereads
