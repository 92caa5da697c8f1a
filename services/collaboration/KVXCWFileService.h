#pragma once

#include "KVXCollaborationExport.h"

#include <QString>

class KVXCWFileServiceProgress;

// The file service a back end may provide. The collaborator deletes it through this type.
class KVXCOLLABORATION_EXPORT KVXCWFileService
{
public:
    virtual ~KVXCWFileService();

    virtual bool upload(const QString& localPath, const QString& remotePath,
                        KVXCWFileServiceProgress* progress) = 0;
    virtual bool download(const QString& remotePath, const QString& localPath,
                          KVXCWFileServiceProgress* progress) = 0;
    virtual bool remove(const QString& remotePath) = 0;
    virtual bool exists(const QString& remotePath) = 0;
    virtual QString remoteMd5(const QString& remotePath) = 0;
    virtual qint64 remoteSize(const QString& remotePath) = 0;
    virtual void cancel() = 0;

    // Lower-case hexadecimal MD5 of the file's content; empty when it cannot be read.
    static QString md5(QString path);
};
