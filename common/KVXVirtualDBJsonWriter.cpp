/*
 * Refreshes the records in a JSON data-store file from an in-memory database. write() loads the
 * whole document, takes each table's name and fields from its schema, turns the matching database
 * rows into lines of SQL literals and saves the document back. The file thus serves as both
 * template and target, so it must exist before write() is called. Problems are logged in the step
 * that meets them; a failed read reaches write() as an empty object, a failed save as false.
 */
#include "KVXVirtualDBJsonWriter.h"

#include "KVXCustomItem.h"
#include "KVXVirtualDataBase.h"
#include "KVXVirtualTable.h"

#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

Q_LOGGING_CATEGORY(lcVirtualDb, "contrava.virtualdb")

const QString kDataStore = QStringLiteral("YMBDataStore");

// These numbers are compared with the "YMBDataType" values read from the file, so they must keep
// matching it. Types not listed here are written as ''.
enum FieldType
{
    ftInteger = 2,
    ftNumber = 3,
    ftText = 4
};

// A number as SQL reads it (C locale, no group separators): nothing that can end a literal or a statement.
bool isPlainNumber(const QString& text)
{
    // Accepts "5.", ".5" and "-1.5e3"; the empty text and "1,000" do not match.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    return number.match(text).hasMatch();
}

QString textLiteral(const QString& value)
{
    // SQL writes a quote inside a literal as two: O'Neil becomes 'O''Neil'. Without the doubling
    // the literal would end after the O.
    QString escaped(value);
    escaped.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

} // namespace

KVXVirtualDBJsonWriter::KVXVirtualDBJsonWriter(const QString& fileName) : m_fileName(fileName) {}
KVXVirtualDBJsonWriter::KVXVirtualDBJsonWriter(const KVXVirtualDBJsonWriter& other) = default;
KVXVirtualDBJsonWriter& KVXVirtualDBJsonWriter::operator=(const KVXVirtualDBJsonWriter& other) = default;
KVXVirtualDBJsonWriter::~KVXVirtualDBJsonWriter() = default;

bool KVXVirtualDBJsonWriter::write(KVXVirtualDataBase* db)
{
    QJsonObject document = readJsonString();
    if (document.isEmpty() || !db)
        return false;
    // Values taken from a QJsonArray are copies, so the changed tables are collected in a new
    // array that then replaces the old one.
    QJsonArray output;
    const QJsonArray tables = document.value(kDataStore).toArray();
    for (const QJsonValue& value : tables) {
        QJsonObject table = value.toObject();
        QString name;
        QList<KVXFieldNameType> fields;
        getTableSchemaInfo(table, name, fields);
        // Replaces the records already in the file. A table the database does not have ends up
        // with an empty array.
        table.insert(QStringLiteral("Records"), getFieldValue(db, name, fields));
        output.append(table);
    }
    document.insert(kDataStore, output);
    return writeJsonString(document);
}

QJsonObject KVXVirtualDBJsonWriter::readJsonString() const
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCWarning(lcVirtualDb) << "cannot read the data store" << m_fileName << file.errorString();
        return QJsonObject();
    }
    QByteArray bytes = file.readAll();
    // Drops a leading UTF-8 byte order mark; it is not written back on saving.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    if (!json.isObject())
        qCWarning(lcVirtualDb) << "the data store" << m_fileName
                               << "is no JSON object:" << error.errorString();
    // Gives an empty object when the text did not parse or its top level is not an object, which
    // write() takes as failure.
    return json.object();
}

void KVXVirtualDBJsonWriter::getTableSchemaInfo(const QJsonObject& table, QString& name,
                                                QList<KVXFieldNameType>& fields) const
{
    const QJsonObject schema = table.value(QStringLiteral("TableSchema")).toObject();
    name = schema.value(QStringLiteral("Name")).toString();
    fields.clear();
    const QJsonArray fieldSchemas = schema.value(QStringLiteral("FieldSchemas")).toArray();
    for (const QJsonValue& f : fieldSchemas) {
        const QJsonObject field = f.toObject();
        // JSON numbers are read as doubles, hence the cast. A missing type becomes 0, which
        // matches no FieldType and so leads to ''.
        fields.append(
            KVXFieldNameType{field.value(QStringLiteral("Name")).toString(),
                             static_cast<int>(field.value(QStringLiteral("YMBDataType")).toDouble())});
    }
}

QJsonArray KVXVirtualDBJsonWriter::getFieldValue(KVXVirtualDataBase* db, const QString& tableName,
                                                 const QList<KVXFieldNameType>& fields) const
{
    QJsonArray rows;
    KVXVirtualTable* table = db->findTable(tableName);
    if (!table)
        return rows;
    // Rows follow the integer value of "recno"; items without that field come last. The items
    // still belong to the table.
    const QList<KVXCustomItem*> items = table->getRecords(QStringLiteral("recno"));
    for (KVXCustomItem* item : items)
        rows.append(rowText(item, tableName, fields));
    return rows;
}

QString KVXVirtualDBJsonWriter::rowText(KVXCustomItem* item, const QString& tableName,
                                        const QList<KVXFieldNameType>& fields) const
{
    // Each field adds exactly one part, even when it has no usable value, because readers can
    // match values to fields only by position. A text O'Neil, an integer 5 and a missing field
    // give 'O''Neil', 5, ''.
    QStringList parts;
    for (const KVXFieldNameType& field : fields) {
        if (!item->contains(field.name)) {
            parts << QStringLiteral("''");
        } else if (field.type == ftText) {
            parts << textLiteral(item->asString(field.name));
        } else if (field.type == ftInteger) {
            parts << QString::number(item->asInterger(field.name));
        } else if (field.type == ftNumber) {
            const QString value = item->asString(field.name);
            if (isPlainNumber(value)) {
                // The text goes out as held, without a detour through double, so "1.10" keeps its
                // last digit.
                parts << value;
            } else {
                qCWarning(lcVirtualDb)
                    << "table" << tableName << "field" << field.name << "of item"
                    << item->asString(QStringLiteral("ItemID")) << "is not a plain number; written as ''";
                parts << QStringLiteral("''");
            }
        } else {
            parts << QStringLiteral("''");
        }
    }
    return parts.join(QStringLiteral(", "));
}

bool KVXVirtualDBJsonWriter::writeJsonString(const QJsonObject& document) const
{
    // QSaveFile collects the output in a temporary file and replaces the target in commit(), so a
    // failure leaves the old file in place.
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcVirtualDb) << "cannot write the data store" << m_fileName << file.errorString();
        return false;
    }
    // The result needs no check here: QSaveFile remembers a write error and commit() then fails.
    file.write(QJsonDocument(document).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        qCWarning(lcVirtualDb) << "cannot write the data store" << m_fileName << file.errorString();
        return false;
    }
    return true;
}
