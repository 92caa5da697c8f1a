#pragma once

#include "IKVXSimpleTable.h"
#include "KVXSimpleTableCommandList.h"

#include <QList>

class IKVXSimpleRecordImpl;
class KVXSimpleTableCommand;

class IKVXSimpleTableImpl : public IKVXSimpleTable
{
public:
    explicit IKVXSimpleTableImpl(const QString& name);
    IKVXSimpleTableImpl(const IKVXSimpleTableImpl&) = delete;
    IKVXSimpleTableImpl& operator=(const IKVXSimpleTableImpl&) = delete;
    ~IKVXSimpleTableImpl() override;

    QJsonObject recordsToJson(bool modifiedOnly) override;
    IKVXSimpleRecord* newRecord() override;
    void appendRecord(IKVXSimpleRecord* record) override;
    void insertRecord(IKVXSimpleRecord* record, int index) override;
    void removeRecord(IKVXSimpleRecord* record) override;
    void moveRecord(int from, int to) override;
    void clearRecords() override;
    int appendRecords(IKVXSimpleTable* other) override;
    void sortRecords(const QString& fieldName) override;
    IKVXSimpleTableSchema* schema() override;
    QString tableName() override;
    IKVXSimpleRecord* findRecord(const QString& fieldName, const QVariant& value, bool exact) override;
    IKVXSimpleRecord* record(int index) override;
    int recordCount() override;
    bool isModified() override;
    void setModified(bool modified) override;
    void beginCommand() override;
    void commitCommand() override;
    void rollbackCommand() override;
    void lock() override;
    void unlock() override;
    bool isLocked() override;

    // Whether changes are recorded now: inside a transaction and not while rolling back.
    bool isRecording() const;
    // Takes a command of the open transaction.
    void recordCommand(KVXSimpleTableCommand* command);

private:
    // Puts a record into the list at position (appends when out of range), recorded as an append.
    void addRecord(IKVXSimpleRecord* record, int position);
    // A record out of the list: kept for a rollback inside a transaction, deleted outside one.
    void dropRecord(IKVXSimpleRecord* record);
    bool inTransaction() const;

    QList<IKVXSimpleRecord*> m_records;
    IKVXSimpleTableSchema* m_schema;
    int m_lockCount = 0;
    bool m_modified = false;
    int m_commandDepth = 0;
    KVXSimpleTableCommandList m_commands;
};
