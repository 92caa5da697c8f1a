#pragma once

#include "KVXFrameworkExport.h"
#include "hxBaseWorker.h"

// Sends the previous run's error log, with the three newest network logs, as one zip to the family
// server, and removes the error log once the server has it.
class KVXFRAMEWORK_EXPORT KVXLogfileUploadWorker : public hxBaseWorker
{
    Q_OBJECT
public:
    explicit KVXLogfileUploadWorker(const QString& logFile);
    bool doWork() override;

    // The user name as a part of a file name: only [A-Za-z0-9@._+-], no leading dot, so the zip stays
    // inside the temporary folder whatever the name holds.
    static QString fileNamePart(const QString& userName);

private:
    QString m_sLogFile;
};
