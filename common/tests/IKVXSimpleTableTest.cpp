/*
 * Pins down what callers may rely on in IKVXSimpleTable: record order, ownership, transactions,
 * change flags and the JSON form. Most tests build a small table with tableOf, change it and
 * compare the record order as a list of names. A record belongs to the caller until it is added to
 * a table. Inside a transaction records taken out must survive until commit or rollback, and
 * several tests exist mainly for that deletion, which shows up as a crash or in a memory checker
 * rather than in an expectation.
 */
#include "IKVXSimpleTable.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <memory>

namespace {

using TablePtr = std::unique_ptr<IKVXSimpleTable>;

// A table "t" with the fields name and qty and one record per name.
TablePtr tableOf(const QStringList& names)
{
    TablePtr t(IKVXSimpleTable::create("t"));
    // The fields come before the records, since setValue ignores a name that the schema lacks. qty
    // gets no value here, so value("qty") is null until a test sets it.
    t->schema()->addField("name");
    t->schema()->addField("qty");
    for (const QString& n : names) {
        IKVXSimpleRecord* r = t->newRecord();
        r->setValue("name", n);
        t->appendRecord(r);
    }
    return t;
}

// "-" stands for a null pointer, a value never set; a value that is present but invalid gives an
// empty string instead.
QStringList names(IKVXSimpleTable* t, const QString& field = "name")
{
    QStringList out;
    for (int i = 0; i < t->recordCount(); ++i) {
        const QVariant* v = t->record(i)->value(field);
        out << (v ? v->toString() : QString("-"));
    }
    return out;
}

QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

TEST(IKVXSimpleTableTest, SchemaAndValues)
{
    TablePtr t = tableOf({});
    IKVXSimpleTableSchema* s = t->schema();
    EXPECT_EQ(t->tableName(), "t");
    // A name already there is not added twice, so the count stays at 2.
    s->addField("name");
    EXPECT_EQ(s->fieldCount(), 2);
    s->renameField("qty", "amount");
    EXPECT_TRUE(s->containsField("amount"));
    EXPECT_FALSE(s->containsField("qty"));
    // Renaming an unknown field must not create the new name.
    s->renameField("missing", "x");
    EXPECT_FALSE(s->containsField("x"));
    // One step outside the valid indexes 0 and 1 on either side gives an empty name, not a
    // failure.
    EXPECT_EQ(s->fieldName(-1), "");
    EXPECT_EQ(s->fieldName(2), "");
    EXPECT_NE(s->fieldName(0), s->fieldName(1));

    // Held by a unique_ptr because the record never joins the table, which is also why table() is
    // null at the end.
    std::unique_ptr<IKVXSimpleRecord> r(t->newRecord());
    EXPECT_EQ(r->value("name"), nullptr); // never set
    r->setValue("other", 1);              // not in the schema: ignored
    EXPECT_EQ(r->value("other"), nullptr);
    EXPECT_TRUE(r->toJson().isEmpty());
    r->setValue("name", 5);
    ASSERT_NE(r->value("name"), nullptr);
    // The number 5 comes out as the JSON string "5".
    EXPECT_EQ(r->toJson().value("name").toString(), "5");
    EXPECT_TRUE(r->isModified());
    EXPECT_EQ(r->table(), nullptr);
}

TEST(IKVXSimpleTableTest, InsertRecordIndexes)
{
    // With two records only index 0 puts the new one in front. Index 1 already appends, as do -1
    // and the out of range 2.
    for (const auto& [index, expected] : std::vector<std::pair<int, QStringList>>{
             {0, {"a", "r", "b"}}, {1, {"a", "b", "r"}}, {-1, {"a", "b", "r"}}, {2, {"a", "b", "r"}}}) {
        TablePtr t = tableOf({"a", "b"});
        IKVXSimpleRecord* r = t->newRecord();
        r->setValue("name", "r");
        t->insertRecord(r, index);
        EXPECT_EQ(names(t.get()), expected) << index;
        EXPECT_EQ(r->table(), t.get());
    }
}

TEST(IKVXSimpleTableTest, RollbackUndoesEachChange)
{
    TablePtr t = tableOf({"a", "b", "c"});
    t->setModified(false);

    t->beginCommand();
    // Two changes to one field: the rollback has to get past x, the intermediate value, to reach
    // a.
    t->record(0)->setValue("name", "x");
    t->record(0)->setValue("name", "y");
    t->rollbackCommand();
    EXPECT_EQ(names(t.get()), QStringList({"a", "b", "c"}));

    t->beginCommand();
    // The removed record is kept for the rollback, which appends it instead of restoring its
    // index. From here on the expected order is therefore b, c, a.
    t->removeRecord(t->record(0));
    EXPECT_EQ(names(t.get()), QStringList({"b", "c"}));
    t->rollbackCommand();
    EXPECT_EQ(names(t.get()), QStringList({"b", "c", "a"})); // back at the end

    t->beginCommand();
    t->clearRecords();
    EXPECT_EQ(t->recordCount(), 0);
    t->rollbackCommand();
    EXPECT_EQ(names(t.get()), QStringList({"b", "c", "a"}));

    t->beginCommand();
    // The move gives c, a, b, and unlike a removal it is undone to the exact former order.
    t->moveRecord(0, 2);
    t->rollbackCommand();
    EXPECT_EQ(names(t.get()), QStringList({"b", "c", "a"}));

    t->beginCommand();
    IKVXSimpleRecord* added = t->newRecord();
    added->setValue("name", "n");
    t->appendRecord(added);
    // A change made after the append belongs to the transaction as well. The rollback deletes the
    // record, so the pointer added is dead afterwards.
    added->setValue("name", "m");
    t->rollbackCommand(); // the appended record is taken out and deleted (ASan sees a leak otherwise)
    EXPECT_EQ(names(t.get()), QStringList({"b", "c", "a"}));
}

TEST(IKVXSimpleTableTest, AppendRemoveRollbackDeletesOnce)
{
    TablePtr t = tableOf({"a"});
    t->beginCommand();
    // r is both added and removed in one transaction, so two undo steps refer to it, yet it may be
    // deleted only once.
    IKVXSimpleRecord* r = t->newRecord();
    t->appendRecord(r);
    t->removeRecord(r);
    t->rollbackCommand();
    EXPECT_EQ(names(t.get()), QStringList({"a"}));

    // Removed, appended again by hand, then the table goes with the transaction open.
    TablePtr u = tableOf({"a", "b"});
    // Nothing is expected in words here: the check is the destructor of u, which must delete b
    // once although it was removed, appended and cleared in the same open transaction.
    u->beginCommand();
    IKVXSimpleRecord* b = u->record(1);
    u->removeRecord(b);
    u->appendRecord(b);
    u->clearRecords();
}

TEST(IKVXSimpleTableTest, CommitDeletesTakenOutRecords)
{
    TablePtr t = tableOf({"a", "b", "c"});
    t->beginCommand();
    // Three records leave the table by two routes, one by removal and two by clearing. The commit
    // ends their last chance of a rollback, so it has to delete them all.
    t->removeRecord(t->record(0));
    t->clearRecords();
    t->commitCommand();
    EXPECT_EQ(t->recordCount(), 0);
    // Outside a transaction removing deletes at once; a foreign record is left alone.
    TablePtr u = tableOf({"a"});
    // Made by u but never added, so it still belongs to the unique_ptr. If removeRecord deleted
    // it, it would be deleted twice.
    std::unique_ptr<IKVXSimpleRecord> foreign(u->newRecord());
    u->removeRecord(foreign.get());
    u->removeRecord(u->record(0));
    EXPECT_EQ(u->recordCount(), 0);
}

// There is one list of changes for all levels. The first half goes a, x, y and back to a with the
// inner rollback. In the second half z is set in the outer transaction, the inner commit empties
// the list, and the outer rollback finds nothing to undo, so z stays.
TEST(IKVXSimpleTableTest, NestedTransactionsShareOneList)
{
    TablePtr t = tableOf({"a"});
    t->beginCommand();
    t->record(0)->setValue("name", "x");
    t->beginCommand();
    t->record(0)->setValue("name", "y");
    t->rollbackCommand(); // the inner rollback undoes the outer change too
    EXPECT_EQ(names(t.get()), QStringList({"a"}));
    t->record(0)->setValue("name", "z");
    t->beginCommand();
    t->commitCommand(); // the inner commit discards everything
    t->rollbackCommand();
    EXPECT_EQ(names(t.get()), QStringList({"z"}));
}

TEST(IKVXSimpleTableTest, MoveMarksAndLocks)
{
    TablePtr t = tableOf({"a", "b", "c", "d"});
    t->setModified(false);
    // Moving a record up leaves all records unmarked. The move back down from 1 to 3 marks the
    // places 1 to 3 that it passed over, while record 0 stays unmarked.
    t->moveRecord(3, 1);
    EXPECT_EQ(names(t.get()), QStringList({"a", "d", "b", "c"}));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(t->record(i)->isModified()) << i;
    t->moveRecord(1, 3);
    EXPECT_EQ(names(t.get()), QStringList({"a", "b", "c", "d"}));
    EXPECT_FALSE(t->record(0)->isModified());
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(t->record(i)->isModified()) << i;
    EXPECT_TRUE(t->isModified());
    // 4 equals the record count and is one past the last index, so the call changes nothing.
    t->moveRecord(0, 4); // out of range
    EXPECT_EQ(names(t.get()), QStringList({"a", "b", "c", "d"}));

    EXPECT_FALSE(t->isLocked());
    // Locks are counted: after two calls of lock the first unlock must leave the table locked.
    t->lock();
    t->lock();
    t->unlock();
    EXPECT_TRUE(t->isLocked());
    t->unlock();
    EXPECT_FALSE(t->isLocked());
}

TEST(IKVXSimpleTableTest, FindRecord)
{
    TablePtr t = tableOf({"Beam", "beam", "Column"});
    t->record(2)->setValue("qty", 4);
    // Ignoring case, the first match in record order wins, hence Beam. With case respected the
    // search passes over it to beam.
    EXPECT_EQ(t->findRecord("name", "BEAM", false), t->record(0));
    EXPECT_EQ(t->findRecord("name", "beam", true), t->record(1));
    EXPECT_EQ(t->findRecord("name", "BEAM", true), nullptr);
    // The number 4 is found by an equal number, and in the search that ignores case also by its
    // text "4".
    EXPECT_EQ(t->findRecord("qty", 4, true), t->record(2));
    EXPECT_EQ(t->findRecord("qty", "4", false), t->record(2));
    EXPECT_EQ(t->findRecord("other", "x", false), nullptr);
}

TEST(IKVXSimpleTableTest, MixedSortIsStable)
{
    // Each name tells the value its record gets in qty: n for none, i for an int, d for a double,
    // t for a text.
    TablePtr t = tableOf({"n1", "t-b", "i3", "d1.5", "t-a", "n2", "i10", "t-a2", "d-1"});
    const QList<QVariant> qty = {QVariant(), "b", 3, 1.5, "a", QVariant(), 10, "a", -1.0};
    for (int i = 0; i < qty.size(); ++i) {
        if (qty[i].isValid())
            t->record(i)->setValue("qty", qty[i]);
    }
    t->record(5)->setValue("qty", QVariant()); // an invalid value counts as none
    // Records without a value come first, then numbers by size whatever their type, so -1, 1.5, 3,
    // 10, and then texts. The two records with "a" and the two without a value keep their former
    // order, which is what shows the sort to be stable.
    t->sortRecords("qty");
    EXPECT_EQ(names(t.get()), QStringList({"n1", "n2", "d-1", "d1.5", "i3", "i10", "t-a", "t-a2", "t-b"}));
}

TEST(IKVXSimpleTableTest, AppendRecordsCopies)
{
    TablePtr a = tableOf({"x"});
    TablePtr b = tableOf({"p", "q"});
    b->record(0)->setValue("qty", 2);
    // Returns the number of records copied. A value never set stays unset in the copy, so q has a
    // null qty.
    EXPECT_EQ(a->appendRecords(b.get()), 2);
    EXPECT_EQ(names(a.get()), QStringList({"x", "p", "q"}));
    EXPECT_EQ(a->record(1)->value("qty")->toInt(), 2);
    EXPECT_EQ(a->record(2)->value("qty"), nullptr);
    EXPECT_NE(a->record(1), b->record(0));
    // The three records present at the start are copied, giving six; a loop that followed the
    // growing table would not end.
    EXPECT_EQ(a->appendRecords(a.get()), 3); // itself: each record once
    EXPECT_EQ(a->recordCount(), 6);
    // A record stands in one table once.
    a->appendRecord(b->record(0));
    // Neither call adds anything: the first record already belongs to b and stays there, the
    // second is already in a.
    a->appendRecord(a->record(0));
    EXPECT_EQ(a->recordCount(), 6);
    EXPECT_EQ(b->record(0)->table(), b.get());
}

TEST(IKVXSimpleTableTest, FromJsonReadsSchemaAndRecords)
{
    // The schema text holds an empty and a repeated name, which leaves name and qty. The 7 among
    // the records is no object and is skipped, so two records remain.
    TablePtr t(IKVXSimpleTable::fromJson(parse(R"({"tablename": "beams", "tabledata": {
        "schema": "name,,qty,name", "records": [{"name": "B1", "qty": 2}, {"name": "B2"}, 7]}})")));
    EXPECT_EQ(t->tableName(), "beams");
    EXPECT_EQ(t->schema()->fieldCount(), 2);
    EXPECT_FALSE(t->schema()->containsField(""));
    ASSERT_EQ(t->recordCount(), 2);
    EXPECT_EQ(t->record(0)->value("qty")->toInt(), 2);
    ASSERT_NE(t->record(1)->value("qty"), nullptr); // a missing member: an invalid value
    EXPECT_FALSE(t->record(1)->value("qty")->isValid());
    EXPECT_EQ(t->record(1)->toJson().value("qty").toString(), "");
    EXPECT_TRUE(t->record(1)->toJson().value("qty").isString());

    // Loading fills in values but counts as no change, so a listing of changed records starts
    // empty.
    EXPECT_FALSE(t->isModified());
    EXPECT_TRUE(t->recordsToJson(true).value("records").toArray().isEmpty());
    t->record(1)->setValue("qty", 5);
    // Setting the flag on the table does not mark its records: only record 1, changed above, is
    // listed.
    t->setModified(true);
    const QJsonArray changed = t->recordsToJson(true).value("records").toArray();
    ASSERT_EQ(changed.size(), 1);
    // "@recNo" is the zero-based index in the table, not the place in the list of changes: the
    // only entry carries 1.
    EXPECT_EQ(changed[0].toObject().value("@recNo").toInt(), 1);
    EXPECT_EQ(changed[0].toObject().value("qty").toString(), "5");
    const QJsonObject all = t->recordsToJson(false);
    EXPECT_EQ(all.value("tableName").toString(), "beams");
    EXPECT_EQ(all.value("records").toArray().size(), 2);
}

TEST(IKVXSimpleTableTest, ToJsonRoundTrips)
{
    TablePtr t = tableOf({"a", "b"});
    t->record(0)->setValue("qty", 3);
    const QJsonObject first = IKVXSimpleTable::toJson(t.get());
    TablePtr back(IKVXSimpleTable::fromJson(first));
    EXPECT_EQ(back->schema()->fieldCount(), 2);
    EXPECT_EQ(names(back.get()), QStringList({"a", "b"}));
    // Comparing the complete objects also covers the schema and the table name, so writing a
    // loaded table again must alter nothing.
    EXPECT_EQ(IKVXSimpleTable::toJson(back.get()), first);
    EXPECT_FALSE(back->isModified());
}

TEST(IKVXSimpleTableTest, WrongShapeGivesEmptyTable)
{
    // Members are absent or of the wrong type: a number as name, a text as tabledata, an object as
    // records. Each must give an empty table rather than a null pointer.
    for (const char* json : {"{}", R"({"tablename": 5})", R"({"tablename": "x", "tabledata": "a,b"})",
                             R"({"tabledata": {"records": {"a": 1}}})"}) {
        TablePtr t(IKVXSimpleTable::fromJson(parse(json)));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->recordCount(), 0) << json;
        EXPECT_EQ(t->schema()->fieldCount(), 0) << json;
    }
    EXPECT_TRUE(IKVXSimpleTable::toJson(nullptr).isEmpty());
}
