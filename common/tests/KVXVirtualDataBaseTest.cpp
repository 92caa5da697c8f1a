/*
 * Checks the in-memory tables and the writer that puts their rows into an existing JSON data
 * store. Items are added to a table under their ItemID, and the table then owns them. The writer
 * reads the store at its path, takes the field order and types from its schemas, replaces the
 * records and leaves the other members as they were. The writer tests therefore create a store
 * file first, fill a database, write, and read the file back. Bad input must leave the file on
 * disk unchanged.
 */
#include "KVXVirtualDataBase.h"
#include "KVXDictCustomItem.h"
#include "KVXVirtualDBJsonWriter.h"
#include "KVXVirtualTable.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace {

// Builds an item from name and value pairs. The caller owns it until a table accepts it through
// add.
KVXCustomItem* item(std::initializer_list<std::pair<const char*, QString>> values)
{
    auto* it = new KVXDictCustomItem;
    for (const auto& v : values)
        it->setAsString(v.first, v.second);
    return it;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    // ASSERT_TRUE returns from the function on failure, so this helper has to return void. It ends
    // only the helper, not the calling test. The file is flushed and closed when f goes out of
    // scope.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A data store with one table "T" of the given fields (name, type).
QByteArray storeOf(std::initializer_list<std::pair<const char*, int>> fields, const char* extra = "")
{
    QJsonArray schemas;
    for (const auto& f : fields)
        schemas.append(QJsonObject{{"Name", f.first}, {"YMBDataType", f.second}});
    // The old record shows whether rows are replaced, and the comment shows whether other members
    // survive.
    QJsonObject table{{"TableSchema", QJsonObject{{"Name", "T"}, {"FieldSchemas", schemas}}},
                      {"Records", QJsonArray{"old"}},
                      {"Comment", "kept"}};
    QByteArray json = QJsonDocument(QJsonObject{{"YMBDataStore", QJsonArray{table}}}).toJson();
    if (*extra) {
        // Cuts the text from its last closing brace on, so that the extra member can be appended
        // before a new brace. The extra text must be a complete name and value.
        json.chop(json.size() - json.lastIndexOf('}'));
        json += QByteArray(", ") + extra + "}";
    }
    return json;
}

QJsonObject writeAndRead(KVXVirtualDataBase& db, const QString& path)
{
    // The writer gets only a path, so the store file must already exist there.
    KVXVirtualDBJsonWriter writer(path);
    EXPECT_TRUE(writer.write(&db));
    return QJsonDocument::fromJson(readAll(path)).object();
}

QStringList rowsOf(const QJsonObject& doc, int table = 0)
{
    QStringList rows;
    // Missing members and wrong types turn into empty values in Qt's JSON classes, so a document
    // without rows gives an empty list.
    for (const QJsonValue& v :
         doc.value("YMBDataStore").toArray().at(table).toObject().value("Records").toArray())
        rows << v.toString();
    return rows;
}

} // namespace

TEST(KVXVirtualDataBaseTest, TablesByName)
{
    KVXVirtualDataBase db;
    KVXVirtualTable* b = db.addTable("b");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(db.addTable("a"), nullptr);
    // A name already in use yields null, and the first table stays in place.
    EXPECT_EQ(db.addTable("b"), nullptr);
    EXPECT_EQ(db.findTable("b"), b);
    EXPECT_EQ(db.findTable("c"), nullptr);
    // The names come back sorted, although b was added first.
    EXPECT_EQ(db.tables(), QStringList({"a", "b"}));
    EXPECT_EQ(db.tablesCount(), 2);
    EXPECT_EQ(b->tableName(), "b");
}

TEST(KVXVirtualDataBaseTest, ItemsByUnsignedKey)
{
    KVXVirtualDataBase db;
    KVXVirtualTable* t = db.addTable("t");
    KVXCustomItem* minusOne = item({{"ItemID", "-1"}});
    ASSERT_TRUE(t->add(minusOne));
    ASSERT_TRUE(t->add(item({{"ItemID", "5"}})));
    // The key -1 is read as an unsigned 32-bit number, 4294967295, and therefore sorts after 5.
    EXPECT_EQ(t->find(4294967295ul), minusOne);
    EXPECT_EQ(t->getRecords("").last(), minusOne);
    // The same key: the later item replaces (and deletes) the earlier one.
    KVXCustomItem* later = item({{"ItemID", "5"}, {"v", "2"}});
    // From here on the first item with key 5 is deleted and must not be used.
    ASSERT_TRUE(t->add(later));
    EXPECT_EQ(t->count(), 2);
    EXPECT_EQ(t->find(5), later);
    EXPECT_TRUE(t->add(later)); // adding it again changes nothing
    EXPECT_EQ(t->find(5), later);
    // Changing the field alone does not move the item in the table; adding it again does. The
    // entry under 5 must then vanish, or the same object would be held and deleted twice.
    later->setAsString("ItemID", "6"); // a new key: the item moves (and is deleted once)
    EXPECT_TRUE(t->add(later));
    EXPECT_EQ(t->find(5), nullptr);
    EXPECT_EQ(t->find(6), later);
    KVXCustomItem* noKey = item({{"v", "1"}});
    // An item without an ItemID is refused and stays with the caller, who has to delete it.
    EXPECT_FALSE(t->add(noKey));
    delete noKey;
    EXPECT_EQ(t->count(), 2);
    EXPECT_EQ(t->find(7), nullptr);
}

TEST(KVXVirtualDataBaseTest, RecordsSortedBySortFieldThenTheRest)
{
    KVXVirtualDataBase db;
    KVXVirtualTable* t = db.addTable("t");
    t->add(item({{"ItemID", "1"}}));
    t->add(item({{"ItemID", "2"}, {"recno", "9"}}));
    t->add(item({{"ItemID", "3"}}));
    t->add(item({{"ItemID", "4"}, {"recno", "1"}}));
    t->add(item({{"ItemID", "5"}, {"recno", "9"}}));
    QStringList ids;
    for (KVXCustomItem* i : t->getRecords("recno"))
        ids << i->asString("ItemID");
    // Item 4 has recno 1 and comes first. Items 2 and 5 share 9 and stay in key order, and those
    // without a recno, 1 and 3, follow at the end.
    EXPECT_EQ(ids, QStringList({"4", "2", "5", "1", "3"}));
}

TEST(KVXVirtualDataBaseTest, WritesRowsAsLiterals)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("store.json");
    writeAll(path, storeOf({{"n", 2}, {"s", 4}, {"x", 3}, {"odd", 1}}, R"("Version": 3)"));
    KVXVirtualDataBase db;
    KVXVirtualTable* t = db.addTable("T");
    t->add(item({{"ItemID", "1"}, {"n", "7"}, {"s", "ab"}, {"odd", "z"}}));
    t->add(item({{"ItemID", "2"}, {"n", "x"}, {"s", "O'Brien"}, {"x", "1; DROP TABLE x"}}));
    t->add(item({{"ItemID", "3"}, {"s", "it''s"}, {"x", "-12.5e3"}}));
    t->add(item({{"ItemID", "4"}, {"x", "1,5"}}));
    const QJsonObject doc = writeAndRead(db, path);
    // Values follow the field order of the schema, not that of the item. An integer field writes 7
    // bare and turns x into 0, while a missing value becomes an empty literal. Text is quoted with
    // its inner quotes doubled, so it''s gets four. The field of type 3 writes a valid number such
    // as -12.5e3 bare and anything else, even 1,5, as an empty literal. The field of type 1 is
    // written empty although z was set.
    EXPECT_EQ(rowsOf(doc), QStringList({"7, 'ab', '', ''", "0, 'O''Brien', '', ''",
                                        "'', 'it''''s', -12.5e3, ''", "'', '', '', ''"}));
    EXPECT_EQ(doc.value("Version").toInt(), 3);
    EXPECT_EQ(doc.value("YMBDataStore").toArray().at(0).toObject().value("Comment").toString(), "kept");
}

TEST(KVXVirtualDataBaseTest, IntegerThenTextField)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("store.json");
    writeAll(path, storeOf({{"n", 2}, {"s", 4}}));
    KVXVirtualDataBase db;
    db.addTable("T")->add(item({{"ItemID", "1"}, {"n", "7"}, {"s", "ab"}}));
    EXPECT_EQ(rowsOf(writeAndRead(db, path)), QStringList({"7, 'ab'"}));
    // A table the database lacks gets no rows.
    KVXVirtualDataBase empty;
    // The old record is removed here too, so the store mirrors the database even when the table is
    // absent.
    EXPECT_TRUE(rowsOf(writeAndRead(empty, path)).isEmpty());
}

TEST(KVXVirtualDataBaseTest, NonLatinTextRoundTrips)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("store.json");
    QByteArray store = storeOf({{"s", 4}});
    store.replace("\"kept\"", "\"钢筋 — Ø12\"");
    // The mark precedes the JSON text, so it has to be skipped before parsing. The string literal
    // ends before the + so that the store bytes follow it directly.
    writeAll(path, "\xEF\xBB\xBF" + store); // with a byte-order mark
    KVXVirtualDataBase db;
    db.addTable("T")->add(item({{"ItemID", "1"}, {"s", QString::fromUtf8("梁 Größe")}}));
    const QJsonObject doc = writeAndRead(db, path);
    EXPECT_EQ(rowsOf(doc), QStringList({QString::fromUtf8("'梁 Größe'")}));
    EXPECT_EQ(doc.value("YMBDataStore").toArray().at(0).toObject().value("Comment").toString(),
              QString::fromUtf8("钢筋 — Ø12"));
}

TEST(KVXVirtualDataBaseTest, BadFilesWriteNothing)
{
    QTemporaryDir dir;
    KVXVirtualDataBase db;
    const QString missing = dir.filePath("missing.json");
    EXPECT_FALSE(KVXVirtualDBJsonWriter(missing).write(&db));
    EXPECT_FALSE(QFile::exists(missing));
    // The cases are cut-off JSON, an array in place of the object, an object without the data
    // store, and an empty file.
    for (const QByteArray& bad :
         {QByteArray("{\"YMBDataStore\": ["), QByteArray("[1, 2]"), QByteArray("{}"), QByteArray()}) {
        const QString path = dir.filePath("bad.json");
        writeAll(path, bad);
        EXPECT_FALSE(KVXVirtualDBJsonWriter(path).write(&db)) << bad.constData();
        // The bytes must be the same as before, so a failed write may not truncate the file first.
        EXPECT_EQ(readAll(path), bad);
    }
    const QString good = dir.filePath("good.json");
    writeAll(good, storeOf({{"s", 4}}));
    // A valid store does not help if there is no database to write.
    EXPECT_FALSE(KVXVirtualDBJsonWriter(good).write(nullptr));
    // A folder in place of the file cannot be replaced.
    KVXVirtualDBJsonWriter copy(KVXVirtualDBJsonWriter(dir.path()));
    EXPECT_FALSE(copy.write(&db));
}
