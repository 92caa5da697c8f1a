/*
 * Keeps an ordered list of owned records and turns changes to it into commands while a transaction
 * is open. Adding, removing, moving and clearing change the list first, then record a command if
 * isRecording allows it, and set the modified flag. Records taken out pass through dropRecord,
 * which deletes them or hands them to m_commands when a rollback may need them again. beginCommand
 * raises the depth that both checks read; commitCommand and rollbackCommand lower it, so each must
 * follow a beginCommand.
 */
#include "IKVXSimpleTableImpl.h"

#include "IKVXSimpleRecordImpl.h"
#include "IKVXSimpleTableSchemaImpl.h"
#include "KVXSimpleTableCommandRecordAppend.h"
#include "KVXSimpleTableCommandRecordClear.h"
#include "KVXSimpleTableCommandRecordMove.h"
#include "KVXSimpleTableCommandRecordRemove.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace {

// Sort classes: a record without a value, then numbers, then everything else.
enum class SortClass
{
    // The order of the enumerators is the sort order, as sortsBefore compares them with <.
    NoValue,
    Number,
    Text
};

SortClass sortClassOf(const QVariant* v)
{
    if (!v || !v->isValid())
        return SortClass::NoValue;
    const int type = v->userType();
    if (type == QMetaType::Int || type == QMetaType::Double)
        return SortClass::Number;
    return SortClass::Text;
}

// A strict weak order (std::stable_sort needs one): classes first, numbers by value with NaN last, the rest
// by text.
bool sortsBefore(const QVariant* a, const QVariant* b)
{
    const SortClass ca = sortClassOf(a);
    const SortClass cb = sortClassOf(b);
    if (ca != cb)
        return ca < cb;
    if (ca == SortClass::Number) {
        const double x = a->toDouble();
        const double y = b->toDouble();
        // With x 3 and y NaN this gives true, the other way round false, and for two NaNs false,
        // so they tie. A bare x < y would make NaN tie with every number, which is no strict weak
        // order.
        if (std::isnan(x) || std::isnan(y))
            return !std::isnan(x) && std::isnan(y);
        return x < y;
    }
    if (ca == SortClass::Text)
        return a->toString() < b->toString();
    return false;
}

} // namespace

IKVXSimpleTableImpl::IKVXSimpleTableImpl(const QString& name) : m_schema(new IKVXSimpleTableSchemaImpl(name))
{
}

IKVXSimpleTableImpl::~IKVXSimpleTableImpl()
{
    // Runs while the listed records still exist, since discard is given that list.
    m_commands.discard(m_records);
    qDeleteAll(m_records);
    delete m_schema;
}

QJsonObject IKVXSimpleTableImpl::recordsToJson(bool modifiedOnly)
{
    QJsonArray records;
    if (!modifiedOnly || m_modified) {
        for (int i = 0; i < m_records.size(); ++i) {
            IKVXSimpleRecord* r = m_records.at(i);
            if (modifiedOnly && !r->isModified())
                continue;
            QJsonObject json = r->toJson();
            // The index counts in the full list: if only the third of three records is modified,
            // its @recNo is 2 even though it is the sole one written.
            json.insert(QStringLiteral("@recNo"), i);
            records.append(json);
        }
    }
    return QJsonObject{{QStringLiteral("tableName"), tableName()}, {QStringLiteral("records"), records}};
}

IKVXSimpleRecord* IKVXSimpleTableImpl::newRecord()
{
    return new IKVXSimpleRecordImpl(m_schema);
}

void IKVXSimpleTableImpl::appendRecord(IKVXSimpleRecord* record)
{
    addRecord(record, m_records.size());
}

void IKVXSimpleTableImpl::insertRecord(IKVXSimpleRecord* record, int index)
{
    // With three records, index 0 gives position 1, while -1 or 3 gives position 3, so no index
    // puts a record at the front of a non-empty list.
    addRecord(record, index >= 0 && index < m_records.size() ? index + 1 : m_records.size());
}

void IKVXSimpleTableImpl::addRecord(IKVXSimpleRecord* record, int position)
{
    // Only records of this kind can belong to a table; one record stands in one table's list once.
    auto* impl = dynamic_cast<IKVXSimpleRecordImpl*>(record);
    // A refused record is left untouched and stays with the caller.
    if (!impl || (impl->table() && impl->table() != this) || m_records.contains(record))
        return;
    impl->setTable(this);
    m_records.insert(position, record);
    if (isRecording())
        recordCommand(new KVXSimpleTableCommandRecordAppend(record));
    m_modified = true;
}

void IKVXSimpleTableImpl::removeRecord(IKVXSimpleRecord* record)
{
    const int at = m_records.indexOf(record);
    if (at < 0)
        return;
    m_records.removeAt(at);
    if (isRecording())
        recordCommand(new KVXSimpleTableCommandRecordRemove(record));
    dropRecord(record);
    m_modified = true;
}

void IKVXSimpleTableImpl::dropRecord(IKVXSimpleRecord* record)
{
    if (inTransaction())
        m_commands.keepTakenOut(record);
    else
        delete record;
}

void IKVXSimpleTableImpl::moveRecord(int from, int to)
{
    if (from < 0 || from >= m_records.size() || to < 0 || to >= m_records.size())
        return;
    // Moving 0 to 2 turns A, B, C, D into B, C, A, D: to is the record's index after the move.
    m_records.move(from, to);
    if (isRecording())
        recordCommand(new KVXSimpleTableCommandRecordMove(this, from, to));
    for (int i = from; i <= to; ++i)
        m_records.at(i)->setModified(true);
    m_modified = true;
}

void IKVXSimpleTableImpl::clearRecords()
{
    if (m_records.isEmpty())
        return;
    const QList<IKVXSimpleRecord*> removed = m_records;
    m_records.clear();
    if (isRecording())
        recordCommand(new KVXSimpleTableCommandRecordClear(this, removed));
    for (IKVXSimpleRecord* r : removed)
        dropRecord(r);
    m_modified = true;
}

int IKVXSimpleTableImpl::appendRecords(IKVXSimpleTable* other)
{
    if (!other)
        return 0;
    // Read once before the loop, so appending a table to itself copies only the records it had at
    // the start.
    const int count = other->recordCount();
    for (int i = 0; i < count; ++i) {
        IKVXSimpleRecord* copy = newRecord();
        // The copy has no table yet, so its setValue calls are not recorded; in a transaction only
        // the append is.
        copy->assign(other->record(i));
        appendRecord(copy);
    }
    m_modified = true;
    return count;
}

void IKVXSimpleTableImpl::sortRecords(const QString& fieldName)
{
    std::stable_sort(m_records.begin(), m_records.end(), [&](IKVXSimpleRecord* a, IKVXSimpleRecord* b) {
        return sortsBefore(a->value(fieldName), b->value(fieldName));
    });
}

IKVXSimpleTableSchema* IKVXSimpleTableImpl::schema()
{
    return m_schema;
}

QString IKVXSimpleTableImpl::tableName()
{
    return m_schema->tableName();
}

IKVXSimpleRecord* IKVXSimpleTableImpl::findRecord(const QString& fieldName, const QVariant& value, bool exact)
{
    const QString text = value.toString();
    for (IKVXSimpleRecord* r : qAsConst(m_records)) {
        const QVariant* v = r->value(fieldName);
        // A field never set matches nothing, not even an invalid or empty search value.
        if (!v)
            continue;
        if (exact ? *v == value : v->toString().compare(text, Qt::CaseInsensitive) == 0)
            return r;
    }
    return nullptr;
}

IKVXSimpleRecord* IKVXSimpleTableImpl::record(int index)
{
    return index >= 0 && index < m_records.size() ? m_records.at(index) : nullptr;
}

int IKVXSimpleTableImpl::recordCount()
{
    return m_records.size();
}

bool IKVXSimpleTableImpl::isModified()
{
    return m_modified;
}

void IKVXSimpleTableImpl::setModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    if (!modified) {
        for (IKVXSimpleRecord* r : qAsConst(m_records))
            r->setModified(false);
    }
}

void IKVXSimpleTableImpl::beginCommand()
{
    ++m_commandDepth;
}

void IKVXSimpleTableImpl::commitCommand()
{
    m_commands.discard(m_records);
    --m_commandDepth;
}

void IKVXSimpleTableImpl::rollbackCommand()
{
    // Even at depth 0, inTransaction stays true and isRecording false while isUndoing holds: a
    // record dropped during the undo is kept rather than deleted, and changes made by the undo are
    // not recorded again.
    --m_commandDepth;
    m_commands.undoAll();
    m_commands.discard(m_records);
}

void IKVXSimpleTableImpl::lock()
{
    ++m_lockCount;
}

void IKVXSimpleTableImpl::unlock()
{
    --m_lockCount;
}

bool IKVXSimpleTableImpl::isLocked()
{
    return m_lockCount != 0;
}

bool IKVXSimpleTableImpl::isRecording() const
{
    return m_commandDepth > 0 && !m_commands.isUndoing();
}

bool IKVXSimpleTableImpl::inTransaction() const
{
    return m_commandDepth > 0 || m_commands.isUndoing();
}

void IKVXSimpleTableImpl::recordCommand(KVXSimpleTableCommand* command)
{
    m_commands.add(command);
}
