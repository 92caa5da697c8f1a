#pragma once

#include "HarlLibExport.h"

#include <QFile>

#include <atomic>

// A file read on a worker that may be told to stop. Once the flag is set every read fails, so that a reader
// halfway through a picture gives up at its next read; a read that waits for data (a pipe, a stalled share)
// looks at the flag while it waits, and returns what has come.
class HARLLIB_EXPORT CancellableFile : public QFile
{
public:
    CancellableFile(const QString& name, const std::atomic<bool>& cancelled);

protected:
    qint64 readData(char* data, qint64 maxSize) override;

private:
    bool waitForData();

    const std::atomic<bool>& m_cancelled;
};
