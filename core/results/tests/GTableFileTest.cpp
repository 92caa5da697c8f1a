// The table file container: framing, index, the number and string encodings and the compressed
// blocks, against files written here and damaged one field at a time.
#include "results/GTableFile.h"
#include "TableFileBytes.h"
#include "results/GBlockBuffer.h"
#include "results/GBlockReader.h"
#include "results/GFileTable.h"
#include "results/GTableCodec.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// A table whose body is a fixed byte string; reading records what it found.
class BytesTable : public GFileTable
{
public:
    BytesTable(int id, QByteArray body) : GFileTable(id), m_body(std::move(body)) {}
    int write(QIODevice* d) override { return d->write(m_body) == m_body.size() ? 0 : 2; }
    int read(QIODevice* d, int length) override
    {
        read_ = d->read(length);
        return read_.size() == length ? 0 : 2;
    }
    QByteArray read_;

private:
    QByteArray m_body;
};

class TableFileTest : public ::testing::Test
{
protected:
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // Header + table 7 ("abc") + table 9 ("defgh").
    QByteArray sample()
    {
        GTableFile file(path("sample.tbl"));
        file.addTable(new BytesTable(7, "abc"));
        file.addTable(new BytesTable(9, "defgh"));
        file.setMagic("TestMagic!");
        file.header().major = 3;
        file.header().minor = 4;
        file.header().count = 2;
        EXPECT_EQ(file.write(), 0);
        return readAll(path("sample.tbl"));
    }

    QTemporaryDir m_dir;
};

TEST_F(TableFileTest, WritesTheExactLayout)
{
    const QByteArray bytes = sample();
    QByteArray expected("TestMagic!\x03\x04\x02\x00\x00\x00", 16);
    expected += QByteArray("\x07\0\0\0\x03\0\0\0abc\x04\0\0\0", 15);
    expected += QByteArray("\x09\0\0\0\x05\0\0\0defgh\x06\0\0\0", 17);
    EXPECT_EQ(bytes.toHex(), expected.toHex());
}

TEST_F(TableFileTest, ReadsTablesInAnyOrder)
{
    sample();
    GTableFile file(path("sample.tbl"));
    auto* a = new BytesTable(7, {});
    auto* b = new BytesTable(9, {});
    file.addTable(a);
    file.addTable(b);
    ASSERT_EQ(file.open(), 0);
    EXPECT_EQ(file.magic(), QByteArray("TestMagic!"));
    EXPECT_EQ(file.header().major, 3);
    EXPECT_EQ(file.header().minor, 4);
    EXPECT_EQ(file.readTable(9), 0);
    EXPECT_EQ(file.readTable(7), 0);
    EXPECT_EQ(b->read_, QByteArray("defgh"));
    EXPECT_EQ(a->read_, QByteArray("abc"));
    EXPECT_EQ(file.readTable(8), 6); // not in the file
}

// One field of a good file changed at a time, and the code the first readTable gives.
TEST_F(TableFileTest, DamagedFramesGiveTheirCodes)
{
    struct Case
    {
        const char* what;
        int offset;
        qint32 value;
        int code;
    };
    const Case cases[] = {
        {"table count 0", 12, 0, 6},          {"length 0", 20, 0, 7},
        {"negative length", 20, -5, 7},       {"check value L", 27, 3, 7},
        {"length past the end", 20, 1000, 2}, {"table count beyond the tables", 12, 3, 2},
    };
    const QByteArray good = sample();
    for (const Case& c : cases) {
        QByteArray bytes = good;
        qToLittleEndian<qint32>(c.value, bytes.data() + c.offset);
        writeAll(path("bad.tbl"), bytes);
        GTableFile file(path("bad.tbl"));
        file.addTable(new BytesTable(7, {}));
        ASSERT_EQ(file.open(), 0) << c.what;
        EXPECT_EQ(file.readTable(7), c.code) << c.what;
    }
}

TEST_F(TableFileTest, OpenCodes)
{
    EXPECT_EQ(GTableFile(path("missing.tbl")).open(), 1);
    writeAll(path("short.tbl"), QByteArray(15, 'x'));
    EXPECT_EQ(GTableFile(path("short.tbl")).open(), 2);
    // Sixteen bytes of anything open: the magic is the caller's business.
    writeAll(path("other.tbl"), QByteArray("0123456789abcdef"));
    GTableFile other(path("other.tbl"));
    EXPECT_EQ(other.open(), 0);
    EXPECT_EQ(other.readTable(1), 2); // the table count is garbage: the index runs short
}

TEST_F(TableFileTest, EmptyFileHasNoTables)
{
    GTableFile file(path("empty.tbl"));
    file.setMagic("TestMagic!");
    ASSERT_EQ(file.write(), 0);
    GTableFile in(path("empty.tbl"));
    in.addTable(new BytesTable(1, {}));
    ASSERT_EQ(in.open(), 0);
    EXPECT_EQ(in.readTable(1), 6);
}

TEST_F(TableFileTest, DuplicateIdsUseTheFirstOfEach)
{
    GTableFile file(path("dup.tbl"));
    file.addTable(new BytesTable(5, "first"));
    file.addTable(new BytesTable(5, "second"));
    file.header().count = 2;
    ASSERT_EQ(file.write(), 0);
    GTableFile in(path("dup.tbl"));
    auto* a = new BytesTable(5, {});
    auto* b = new BytesTable(5, {});
    in.addTable(a);
    in.addTable(b);
    ASSERT_EQ(in.open(), 0);
    EXPECT_EQ(in.readTable(5), 0);
    EXPECT_EQ(a->read_, QByteArray("first"));
    EXPECT_TRUE(b->read_.isEmpty());
}

TEST_F(TableFileTest, RegisteredButUnknownAndBaseTable)
{
    sample();
    GTableFile in(path("sample.tbl"));
    in.addTable(new GFileTable(7));
    ASSERT_EQ(in.open(), 0);
    EXPECT_EQ(in.readTable(7), 9);
    EXPECT_EQ(in.readTable(9), 6); // in the file, but nobody registered it
}

// A failing table keeps the old file as it was, byte for byte.
TEST_F(TableFileTest, FailedWriteKeepsTheOldFile)
{
    const QByteArray old = sample();
    GTableFile file(path("sample.tbl"));
    file.addTable(new BytesTable(1, "ok"));
    file.addTable(new GFileTable(2));
    file.header().count = 2;
    EXPECT_EQ(file.write(), 9);
    EXPECT_EQ(readAll(path("sample.tbl")), old);
    // A target whose folder is a file cannot be opened.
    GTableFile blocked(path("sample.tbl") + QStringLiteral("/inner.tbl"));
    EXPECT_EQ(blocked.write(), 1);
    EXPECT_EQ(readAll(path("sample.tbl")), old);
}

TEST(TableCodecTest, LongestStringSurvivesAndLongerIsRefused)
{
    const QString longest(TableCodec::kMaxStringUnits, QChar(0x4e2d));
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    ASSERT_TRUE(TableCodec::writeString(&buf, longest));
    EXPECT_EQ(qFromLittleEndian<quint16>(buf.data().constData()), 32766);
    buf.seek(0);
    QString back;
    ASSERT_TRUE(TableCodec::readString(&buf, back));
    EXPECT_EQ(back, longest);

    const QString tooLong(TableCodec::kMaxStringUnits + 1, QChar('x'));
    EXPECT_FALSE(TableCodec::writeString(&buf, tooLong));
    GBlockBuffer block;
    EXPECT_FALSE(block.appendString(tooLong));
    EXPECT_EQ(block.size(), 0);
    ASSERT_TRUE(block.appendString(longest));
    GBlockReader reader(QByteArray(block.data(), block.size()));
    ASSERT_TRUE(reader.readString(back));
    EXPECT_EQ(back, longest);
}

TEST(TableCodecTest, OddOrShortStringCountsFail)
{
    QString s = QStringLiteral("kept");
    GBlockReader odd(QByteArray("\x03\x00"
                                "abc",
                                5));
    EXPECT_FALSE(odd.readString(s));
    GBlockReader shortBytes(QByteArray("\x08\x00"
                                       "ab",
                                       4));
    EXPECT_FALSE(shortBytes.readString(s));
    EXPECT_EQ(s, QStringLiteral("kept"));
    QBuffer buf;
    buf.setData(QByteArray("\x05\x00"
                           "abcde",
                           7));
    buf.open(QIODevice::ReadOnly);
    EXPECT_FALSE(TableCodec::readString(&buf, s));
}

TEST(TableCodecTest, NumbersRoundTripLittleEndian)
{
    GBlockBuffer b;
    b.appendByte(0xAB);
    b.appendInt16(-2);
    b.appendInt32(0x01020304);
    b.appendFloat(1.5);
    b.appendDouble(-0.1);
    const QByteArray bytes(b.data(), b.size());
    EXPECT_EQ(bytes.left(7).toHex(), QByteArray("abfeff04030201"));
    GBlockReader r(bytes);
    int i = 0;
    double d = 0;
    ASSERT_TRUE(r.readByte(i));
    EXPECT_EQ(i, 0xAB);
    ASSERT_TRUE(r.readInt16(i));
    EXPECT_EQ(i, -2);
    ASSERT_TRUE(r.readInt32(i));
    EXPECT_EQ(i, 0x01020304);
    ASSERT_TRUE(r.readFloat(d));
    EXPECT_EQ(d, 1.5);
    ASSERT_TRUE(r.readDouble(d));
    EXPECT_EQ(d, -0.1);
    EXPECT_FALSE(r.readByte(i));
    EXPECT_EQ(i, 0x01020304); // a failed read leaves its target unchanged
}

TEST(TableCodecTest, BufferGrowsUntilTheDataFits)
{
    GBlockBuffer b;
    EXPECT_EQ(b.capacity(), 0x100000);
    const QString big(16000, QChar('y'));
    for (int i = 0; i < 200; ++i) // 6.4 MB: several doublings
        ASSERT_TRUE(b.appendString(big));
    EXPECT_EQ(b.size(), 200 * (2 + 32000));
    EXPECT_GT(b.capacity(), b.size());
}

TEST(TableCodecTest, CompressedBlocks)
{
    GBlockBuffer b;
    for (int i = 0; i < 1000; ++i)
        b.appendInt32(i);
    QBuffer dev;
    dev.open(QIODevice::ReadWrite);
    ASSERT_EQ(TableCodec::writeCompressedBlock(&dev, b), 0);
    dev.seek(0);
    auto r = TableCodec::readCompressedBlock(&dev);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->size(), 4000);
    int v = -1;
    ASSERT_TRUE(r->readInt32(v));
    EXPECT_EQ(v, 0);

    // Bytes that do not decompress: a reader on which every read fails.
    QBuffer garbage;
    garbage.setData(QByteArray("\x08\0\0\0\x00\x00\x00\x10garbage!", 16));
    garbage.open(QIODevice::ReadOnly);
    auto g = TableCodec::readCompressedBlock(&garbage);
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->readByte(v));
    // A forged size prefix of 4 GiB is not allocated.
    QBuffer forged;
    forged.setData(QByteArray("\x08\0\0\0\xff\xff\xff\xff"
                              "abcd",
                              12));
    forged.open(QIODevice::ReadOnly);
    auto f = TableCodec::readCompressedBlock(&forged);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->size(), 0);
    // N promising more than the device holds, or missing: a short read.
    for (const QByteArray& bytes : {QByteArray("\x40\0\0\0abc", 7), QByteArray("\x04\0", 2)}) {
        QBuffer shortDev;
        shortDev.setData(bytes);
        shortDev.open(QIODevice::ReadOnly);
        EXPECT_FALSE(TableCodec::readCompressedBlock(&shortDev));
    }
}

} // namespace

// Blocks decode as qUncompress decodes them, into memory that is used again for the next block; a stated
// size that is not the real one (never written by us) still decodes the way qUncompress does.
TEST(TableCodecTest, UnpackMatchesQtAndReusesItsMemory)
{
    QByteArray big;
    for (int i = 0; i < 50000; ++i)
        big.append(QByteArray::number(i * 7919 % 10007)).append(',');
    const QByteArray small = big.left(1000);
    QByteArray plain;
    ASSERT_TRUE(TableCodec::unpackBlockInto(qCompress(big, -1), plain));
    EXPECT_EQ(plain, big);
    const char* memory = plain.constData();
    ASSERT_TRUE(TableCodec::unpackBlockInto(qCompress(small, -1), plain));
    EXPECT_EQ(plain, small);
    EXPECT_EQ(plain.constData(), memory);
    EXPECT_EQ(TableCodec::unpackBlock(qCompress(big, -1)), big);

    for (int delta : {-1, 1, 100}) {
        QByteArray packed = qCompress(small, -1);
        qToBigEndian<quint32>(quint32(small.size() + delta), packed.data());
        ASSERT_TRUE(TableCodec::unpackBlockInto(packed, plain)) << delta;
        EXPECT_EQ(plain, qUncompress(packed)) << delta;
    }
    // Damage after the size prefix: nothing, as from qUncompress.
    QByteArray damaged = qCompress(big, -1);
    for (int k = 0; k < 64; ++k)
        damaged[damaged.size() / 2 + k] = char(0xa5 ^ k);
    EXPECT_FALSE(TableCodec::unpackBlockInto(damaged, plain));
    EXPECT_TRUE(plain.isEmpty());
}
