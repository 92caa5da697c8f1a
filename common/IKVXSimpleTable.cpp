#include "IKVXSimpleTable.h"

#include "IKVXSimpleTableImpl.h"

#include <QJsonArray>

namespace {

// Adds each name once, skipping empty ones.
void addFields(IKVXSimpleTableSchema* schema, const QStringList& names)
{
    for (const QString& name : names) {
        if (!name.isEmpty() && !schema->containsField(name))
            schema->addField(name);
    }
}

// The record objects of either shape, with their fields added to the schema; empty for any other shape.
// allFields: every schema field is set on each record (the schema shape), else only the members present.
QJsonArray readShape(const QJsonValue& data, IKVXSimpleTableSchema* schema, bool& allFields)
{
    allFields = data.isObject();
    if (data.isObject()) {
        const QJsonObject object = data.toObject();
        addFields(schema, object.value(QStringLiteral("schema")).toString().split(QLatin1Char(',')));
        return object.value(QStringLiteral("records")).toArray();
    }
    if (data.isArray()) {
        // The shape toJson writes: the fields are the records' member names.
        const QJsonArray records = data.toArray();
        for (const QJsonValue& r : records)
            addFields(schema, r.toObject().keys());
        return records;
    }
    return QJsonArray();
}

} // namespace

IKVXSimpleTable::~IKVXSimpleTable() = default;

IKVXSimpleTable* IKVXSimpleTable::create(const QString& name)
{
    return new IKVXSimpleTableImpl(name);
}

IKVXSimpleTable* IKVXSimpleTable::fromJson(const QJsonObject& json)
{
    IKVXSimpleTable* table = create(json.value(QStringLiteral("tablename")).toString());
    IKVXSimpleTableSchema* schema = table->schema();
    bool allFields = true;
    const QJsonArray records = readShape(json.value(QStringLiteral("tabledata")), schema, allFields);
    for (const QJsonValue& value : records) {
        if (!value.isObject())
            continue;
        const QJsonObject object = value.toObject();
        IKVXSimpleRecord* record = table->newRecord();
        for (int i = 0; i < schema->fieldCount(); ++i) {
            const QString field = schema->fieldName(i);
            if (allFields || object.contains(field))
                record->setValue(field, object.value(field).toVariant());
        }
        table->appendRecord(record);
    }
    table->setModified(false);
    return table;
}

QJsonObject IKVXSimpleTable::toJson(IKVXSimpleTable* table)
{
    if (!table)
        return QJsonObject();
    QJsonArray records;
    for (int i = 0; i < table->recordCount(); ++i)
        records.append(table->record(i)->toJson());
    return QJsonObject{{QStringLiteral("tablename"), table->tableName()},
                       {QStringLiteral("tabledata"), records}};
}
