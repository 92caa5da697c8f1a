#pragma once

#include "KVXCollaborationExport.h"

#include <QObject>

// Turns a plain progress callback into download or upload signals.
class KVXCOLLABORATION_EXPORT KVXCWFileServiceProgress : public QObject
{
    Q_OBJECT
public:
    KVXCWFileServiceProgress(bool isDownload, QObject* parent = nullptr);

    void emitSignal(qint64 done, qint64 total);
    // Shaped as a transfer's progress callback; object is the reporter (or null).
    static void progress(void* object, qint64 done, qint64 total);

signals:
    void downloadProgress(qlonglong bytesReceived, qlonglong bytesTotal);
    void uploadProgress(qlonglong bytesSent, qlonglong bytesTotal);

private:
    bool m_isDownload;
};
