#pragma once

#include "KVXHttpClientExport.h"

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QString>

// A multipart form: named parts with their bytes, and named files (name sent, path read). One entry per
// name; parts go first, then files, each in name order.
class KVXHTTPCLIENT_EXPORT KVXHttpForm
{
public:
    KVXHttpForm();
    virtual ~KVXHttpForm();

    void addPart(const QString& name, const QByteArray& content);
    void addFile(const QString& name, const QString& fileName, const QString& filePath);
    const QMap<QString, QByteArray>& getParts() const { return m_parts; }
    const QMap<QString, QPair<QString, QString>>& getFileParts() const { return m_files; }

private:
    QMap<QString, QByteArray> m_parts;
    QMap<QString, QPair<QString, QString>> m_files;
};
