#pragma once

#include "KVXCommonExport.h"
#include "KVXFieldNameType.h"
#include "KVXVirtualDBWriter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

class KVXCustomItem;

// Fills the "Records" of every table of an existing data-store file (UTF-8 JSON, {"YMBDataStore": [tables]})
// with the rows of the database's table of the same name: one text per row, the values as SQL literals in the
// order of the table's fields. Everything else in the file is kept; the file is replaced atomically.
class KVXCOMMON_EXPORT KVXVirtualDBJsonWriter : public KVXVirtualDBWriter
{
public:
    explicit KVXVirtualDBJsonWriter(const QString& fileName);
    KVXVirtualDBJsonWriter(const KVXVirtualDBJsonWriter& other);
    KVXVirtualDBJsonWriter& operator=(const KVXVirtualDBJsonWriter& other);
    ~KVXVirtualDBJsonWriter() override;

    // False, writing nothing, when the file cannot be read, does not parse or is empty; false also when it
    // cannot be replaced.
    bool write(KVXVirtualDataBase* db) override;

private:
    QJsonObject readJsonString() const;
    void getTableSchemaInfo(const QJsonObject& table, QString& name, QList<KVXFieldNameType>& fields) const;
    QJsonArray getFieldValue(KVXVirtualDataBase* db, const QString& tableName,
                             const QList<KVXFieldNameType>& fields) const;
    QString rowText(KVXCustomItem* item, const QString& tableName,
                    const QList<KVXFieldNameType>& fields) const;
    bool writeJsonString(const QJsonObject& document) const;

    QString m_fileName;
};
