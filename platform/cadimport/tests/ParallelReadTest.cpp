// A large text DXF read on several threads gives the same document as the serial reader, entity by entity,
// and the same error when it cannot be read.

#include "CorpusData.h"
#include "DocumentCompare.h"
#include "DxfFixture.h"
#include "DxfLoader.h"
#include "DxfPieceScanner.h"
#include "HatchPatternFiller.h"
#include "RecordCollector.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace parallelread {

using wqcad::DxfDocument;
using wqcad::DxfLoader;
using wqcad::DxfParallelReader;

// Builds one HATCH with a single closed loop, a square of side 4 whose lower left corner is (x,
// y). The layer is fixed to HATCHES. A solid hatch carries no angle or scale groups; the ANSI31
// one adds angle 0 and scale 1.
QByteArray hatchSquare(double x, double y, bool solid)
{
    const QByteArray loop = G(92, 2) + G(72, 0) + G(73, 1) + G(93, 4) + G(10, x) + G(20, y) + G(10, x + 4) +
                            G(20, y) + G(10, x + 4) + G(20, y + 4) + G(10, x) + G(20, y + 4) + G(97, 0);
    return G(0, "HATCH") + G(8, "HATCHES") + G(100, "AcDbHatch") + G(10, 0.0) + G(20, 0.0) + G(30, 0.0) +
           G(210, 0.0) + G(220, 0.0) + G(230, 1.0) + G(2, solid ? "SOLID" : "ANSI31") + G(70, solid ? 1 : 0) +
           G(71, 0) + G(91, 1) + loop + G(75, 0) + G(76, 1) +
           (solid ? QByteArray() : G(52, 0.0) + G(41, 1.0));
}

// One entity of each kind that refers to something else (a string, a block, a hatch, a dimension, the
// entities after it), with layers and styles first named at different places of the file.
QByteArray mixedEntity(int i)
{
    // Lays the entities out in rows of 50, ten units apart. The row is an integer division taken
    // before the multiplication, so i = 123 lands at x = 230, y = 20.
    const double x = (i % 50) * 10.0, y = (i / 50) * 10.0;
    // Each index divisible by 17 names a layer after itself, the others share L0 to L4: 34 gives
    // L34 and 35 gives L0. New layer names therefore keep turning up all through the file.
    const QByteArray layer = "L" + QByteArray::number(i % 17 == 0 ? i : i % 5);
    // Derived from the index alone, so that another entity can name this one before it has been
    // written: i = 10 gives 40A.
    const QByteArray handle = QByteArray::number(0x400 + i, 16).toUpper();
    const QByteArray common = G(5, handle) + G(8, layer);
    // Eleven consecutive indices give one entity of each kind. Because 11 is odd, i % 2 alternates
    // between successive entities of the same kind, which is how the cases below switch between
    // their two forms.
    switch (i % 11) {
    case 0:
        return G(0, "POLYLINE") + common + G(66, 1) + G(70, 1) + G(0, "VERTEX") + G(8, layer) + G(10, x) +
               G(20, y) + G(42, 0.5) + G(0, "VERTEX") + G(8, layer) + G(10, x + 3) + G(20, y) +
               G(0, "VERTEX") + G(8, layer) + G(10, x + 3) + G(20, y + 2) + G(0, "SEQEND") + G(8, layer);
    // The NUM attribute matches the definition in block TAG, while OTHER matches none there. Index
    // 1 refers to DOOR, index 12 to TAG.
    case 1:
        return G(0, "INSERT") + common + G(66, 1) + G(2, i % 2 ? "DOOR" : "TAG") + G(10, x) + G(20, y) +
               G(0, "ATTRIB") + G(8, layer) + G(10, x) + G(20, y) + G(40, 1.0) +
               G(1, "A" + QByteArray::number(i)) + G(2, "NUM") + G(0, "ATTRIB") + G(8, layer) + G(10, x) +
               G(20, y + 2) + G(40, 1.0) + G(1, "B") + G(2, "OTHER") + G(0, "SEQEND") + G(8, layer);
    case 2:
        return G(0, "TEXT") + common + G(7, "STYLE" + QByteArray::number(i % 3)) + G(10, x) + G(20, y) +
               G(40, 2.5) + G(1, "Room " + QByteArray::number(i));
    case 3: {
        // Every other one the first of two columns, whose second is the next MTEXT of this kind.
        const QByteArray next = QByteArray::number(0x400 + i + 11, 16).toUpper();
        // The link is a handle in the extended data. Index 14 names 419, the handle of index 25,
        // which is odd and so has no columns of its own. The last link can point past the end:
        // with 60 entities, index 58 names the handle of 69, which is not written.
        const QByteArray columns =
            G(1001, "ACAD") + G(1000, "ACAD_MTEXT_COLUMN_INFO_BEGIN") + G(1070, 75) + G(1070, 1) +
            G(1070, 76) + G(1070, 2) + G(1070, 48) + G(1040, 30.0) + G(1000, "ACAD_MTEXT_COLUMN_INFO_END") +
            G(1000, "ACAD_MTEXT_COLUMNS_BEGIN") + G(1005, next) + G(1000, "ACAD_MTEXT_COLUMNS_END");
        return G(0, "MTEXT") + common + G(10, x) + G(20, y) + G(40, 2.0) + G(41, 65.0) +
               G(1, QByteArray(300, 'm')) + (i % 2 ? QByteArray() : columns);
    }
    // The only kind that leaves out the common groups, so it has neither a handle nor one of the L
    // layers.
    case 4:
        return hatchSquare(x, y, i % 2 == 0);
    // The block *D1 is not among those blocksSection writes. The extended data overrides one value
    // of the dimension style for this dimension alone.
    case 5:
        return G(0, "DIMENSION") + common + G(2, "*D1") + G(3, "DIMSTYLE" + QByteArray::number(i % 4)) +
               G(10, x) + G(20, y) + G(13, x) + G(23, y) + G(14, x + 5) + G(24, y) + G(70, 0) +
               G(1001, "ACAD") + G(1000, "DSTYLE") + G(1002, "{") + G(1070, 41) + G(1040, 3.5) + G(1002, "}");
    case 6:
        return G(0, "LWPOLYLINE") + common + G(90, 3) + G(70, 0) + G(10, x) + G(20, y) + G(42, -0.3) +
               G(10, x + 1) + G(20, y + 1) + G(10, x + 2) + G(20, y);
    case 7:
        return G(0, "ARC") + common + G(62, 3) + G(10, x) + G(20, y) + G(40, 2.0) + G(50, 10.0) +
               G(51, 100.0) + G(210, 0.0) + G(220, 0.0) + G(230, -1.0);
    // Group 67 puts the circle in paper space, so entities of both spaces alternate within one
    // section.
    case 8:
        return G(0, "CIRCLE") + common + G(67, 1) + G(10, x) + G(20, y) + G(40, 1.0);
    case 9:
        return G(0, "LEADER") + common + G(3, "LEADSTYLE") + G(71, 1) + G(76, 2) + G(10, x) + G(20, y) +
               G(10, x + 4) + G(20, y + 4);
    default:
        return line(x, y, x + 5, y + 3, G(5, handle) + G(6, "DASHED") + G(370, 25));
    }
}

// Writes nine blocks: TAG, six from the loop and two at the end. TileTheFileAndShareBothSections
// counts on that number, so a block added here changes its expected count.
QByteArray blocksSection()
{
    QByteArray b = block("TAG", G(0, "ATTDEF") + G(8, "0") + G(10, 0.0) + G(20, 0.0) + G(40, 1.0) +
                                    G(1, "?") + G(2, "NUM") + G(3, "Number") + G(70, 0));
    for (int k = 0; k < 6; ++k) {
        // DOOR defined twice: the second definition is read into a block nobody refers to.
        const QByteArray name = k == 3 ? "DOOR" : "B" + QByteArray::number(k);
        // Offsets 0, 4 and 7 pick a polyline, a hatch and an arc. The hatch is solid for even k
        // and patterned for odd k: k = 1 asks for index 15, an ANSI31 hatch.
        b += block(name, line(0, 0, k + 1, 0) + mixedEntity(k * 11) + mixedEntity(4 + k * 11) +
                             mixedEntity(7 + 11 * k));
    }
    // The second DOOR holds a different line from the first, so taking the two definitions in the
    // wrong order would change what the references draw.
    b += block("DOOR", line(0, 0, 9, 9));
    b += block("", line(1, 1, 2, 2));
    return b;
}

QByteArray generatedDrawing(int entities)
{
    DxfParts p;
    // Only three layers are declared. The other L layers are first named by the contents of blocks
    // or by entities.
    p.tables = layerTable({layer("L1", 1), layer("L3", 3, "DASHED"), layer("HATCHES", 5)});
    p.blocks = blocksSection();
    for (int i = 0; i < entities; ++i)
        p.entities += mixedEntity(i);
    return dxf(p);
}

// Reads through the loader, whose parallel path may fall back to the serial reader. A document
// returned here is thus no proof that pieces were used; tests that need that call readInPieces.
std::shared_ptr<DxfDocument> read(const QByteArray& bytes, bool parallel, size_t pieceBytes,
                                  std::string& error)
{
    DxfParallelReader::Options options;
    options.threads = 3;
    options.pieceBytes = pieceBytes;
    options.scanChunkBytes = 1000;
    return DxfLoader::loadBytes(bytes.constData(), static_cast<size_t>(bytes.size()), parallel, options,
                                error);
}

// Read in parallel for certain, not through the serial reader it falls back to.
std::shared_ptr<DxfDocument> readInPieces(const QByteArray& bytes, size_t pieceBytes)
{
    // The same thread count and scan stretch as in read(), so that a given pieceBytes means the
    // same in both.
    DxfParallelReader::Options options;
    options.threads = 3;
    options.pieceBytes = pieceBytes;
    options.scanChunkBytes = 1000;
    std::shared_ptr<DxfDocument> doc;
    const auto result =
        DxfParallelReader::read(bytes.constData(), static_cast<size_t>(bytes.size()),
                                static_cast<size_t>(bytes.count('\n') / 2), options, nullptr, doc);
    // This check does not stop the test, so the document returned may be null and the caller has
    // to test it.
    EXPECT_EQ(result, DxfParallelReader::Result::Done);
    return doc;
}

// The pointers are asserted before they are dereferenced. A failed assertion leaves only this
// helper, not the test that called it, so nothing that relies on its success should follow the
// call.
void expectSameAsSerial(const QByteArray& bytes, size_t pieceBytes)
{
    std::string serialError;
    const auto serial = read(bytes, false, pieceBytes, serialError);
    const auto parallel = readInPieces(bytes, pieceBytes);
    ASSERT_TRUE(serial) << serialError;
    ASSERT_TRUE(parallel);
    documentcompare::expectSameDocument(*serial, *parallel);
}

// Expects text with bare line feeds: a break that is already CR LF would come out as CR CR LF.
QByteArray crlf(QByteArray text)
{
    return text.replace("\n", "\r\n");
}

struct Variant
{
    // Also becomes the suffix of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    size_t pieceBytes;
    bool crlf;
    bool bom;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Variant; without it a failure would show the struct as raw bytes.
void PrintTo(const Variant& v, std::ostream* os)
{
    *os << v.name;
}

class ParallelRead : public ::testing::TestWithParam<Variant>
{
};

TEST_P(ParallelRead, GivesTheSerialDocument)
{
    const Variant& v = GetParam();
    QByteArray bytes = generatedDrawing(400);
    if (v.crlf)
        bytes = crlf(bytes);
    // The mark comes before the first group code and moves every offset in the file by three
    // bytes.
    if (v.bom)
        bytes.prepend("\xEF\xBB\xBF");
    expectSameAsSerial(bytes, v.pieceBytes);
}

// Cut before every entity and block that can start a piece, in pieces of a few entities, and in a few
// large pieces; with other line breaks and a byte order mark.
INSTANTIATE_TEST_SUITE_P(Cuts, ParallelRead,
                         ::testing::Values(Variant{"every_object", 1, false, false},
                                           Variant{"few_entities", 700, false, false},
                                           Variant{"large_pieces", 40000, false, false},
                                           Variant{"crlf_bom", 500, true, true}),
                         [](const ::testing::TestParamInfo<Variant>& info) { return info.param.name; });

TEST(ParallelReadPieces, TileTheFileAndShareBothSections)
{
    const QByteArray bytes = generatedDrawing(100);
    std::vector<wqcad::DxfPiece> pieces;
    // Scanned by seven threads in stretches of a few hundred bytes.
    ASSERT_TRUE(
        wqcad::DxfPieceScanner::cut(bytes.constData(), static_cast<size_t>(bytes.size()), 1, 7, pieces, 100));
    // The variable at holds the end of the previous piece. Each piece must begin exactly there and
    // the last must end at the file size, which rules out gaps and overlaps.
    size_t at = 0, entityPieces = 0, blockPieces = 0;
    for (const wqcad::DxfPiece& p : pieces) {
        EXPECT_EQ(p.begin, at);
        at = p.end;
        if (p.shared) {
            // A shared piece has to begin on the group code 0 that opens a record, never inside
            // one. The comparison relies on the drawing having bare line feeds.
            EXPECT_TRUE(bytes.mid(static_cast<int>(p.begin), 2) == "0\n");
            ++(p.blocks ? blockPieces : entityPieces);
        }
    }
    EXPECT_EQ(at, static_cast<size_t>(bytes.size()));
    // Every entity but those a piece cannot start with; every block after the first.
    EXPECT_EQ(entityPieces, 100u);
    // blocksSection writes nine blocks, and the first does not start a shared piece. Entities
    // differ: all 100 start one, the first included, while VERTEX, ATTRIB and SEQEND records stay
    // with their owner.
    EXPECT_EQ(blockPieces, 8u);
    EXPECT_FALSE(pieces.back().shared);
}

TEST(ParallelReadHatches, ManyHatchesFilledOnTheThreadsAsEachAlone)
{
    QByteArray entities;
    // Forty squares to a row at a spacing of 6, so squares of side 4 never touch. Index 45 lies at
    // x = 30, y = 6.
    for (int i = 0; i < 1200; ++i)
        entities += hatchSquare(i % 40 * 6.0, i / 40 * 6.0, false);
    const QByteArray bytes = dxfEntities(entities);
    std::string error;
    const auto doc =
        DxfLoader::loadBytes(bytes.constData(), static_cast<size_t>(bytes.size()), nullptr, error);
    ASSERT_TRUE(doc) << error;
    ASSERT_EQ(doc->hatches.size(), 1200u);
    for (const wqcad::HatchDef& h : doc->hatches) {
        std::vector<wqcad::Vec2> starts, ends;
        wqcad::HatchPatternFiller::fill(
            h.loops,
            wqcad::HatchPatternFiller::standardPattern(h.patternName, h.patternAngle, h.patternScale, false),
            starts, ends);
        // Two empty results would compare equal, so the pattern must have lines before the
        // comparison means anything. The comparison is by bits, without a tolerance.
        ASSERT_FALSE(starts.empty());
        ASSERT_TRUE(documentcompare::sameBits(starts, h.patternStarts));
        ASSERT_TRUE(documentcompare::sameBits(ends, h.patternEnds));
    }
}

TEST(ParallelReadErrors, SameErrorAsTheSerialReader)
{
    const QByteArray good = generatedDrawing(60);
    // Finds a LINE record well inside the entities; the + 1 steps over the line break so that the
    // cut falls between two records. The drawing must be long enough to have a LINE there: a
    // failed search would give -1 + 1 = 0 and leave nothing before the cut.
    const int mid = good.indexOf("\n0\nLINE\n", good.indexOf("ENTITIES") + 2000) + 1;
    const QByteArray corruptCode = good.left(mid) + "12x\nbad\n" + good.mid(mid);
    // One extra line shifts the pairing of all that follows, so that codes are read as values and
    // values as codes.
    const QByteArray blankLine = good.left(mid) + "\n" + good.mid(mid);
    const QByteArray truncated = good.left(mid);
    const QByteArray afterEof = good + G(0, "SECTION") + G(2, "ENTITIES") + line(0, 0, 1, 1) + G(0, "ENDSEC");
    for (const QByteArray* bytes : {&corruptCode, &blankLine, &truncated, &afterEof}) {
        std::string serialError, parallelError;
        const auto serial = read(*bytes, false, 1, serialError);
        // Goes through read() and not readInPieces, since falling back to the serial reader is a
        // valid outcome for these inputs. Whether an input is refused is not fixed here, only that
        // both ways agree.
        const auto parallel = read(*bytes, true, 1, parallelError);
        EXPECT_EQ(bool(serial), bool(parallel));
        EXPECT_EQ(serialError, parallelError);
        if (serial && parallel)
            documentcompare::expectSameDocument(*serial, *parallel);
    }
}

// The pieces have a floor of 2048 bytes, so small files get fewer than sixteen: for 10240 bytes a
// sixteenth is 640, which is raised to 2048 and gives about five.
TEST(ParallelReadCorpus, EveryTextDxfGivesTheSerialDocument)
{
    if (!corpusPresent())
        GTEST_SKIP() << corpusAbsentMessage();
    int files = 0;
    for (const char* folder : {"dxf", "dxf-pairs", "bad"}) {
        const QDir dir(corpusDir() + QLatin1Char('/') + QLatin1String(folder));
        for (const QString& name : dir.entryList({QStringLiteral("*.dxf")}, QDir::Files, QDir::Name)) {
            SCOPED_TRACE(name.toStdString());
            QFile f(dir.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            // About sixteen pieces a file, however large.
            const size_t pieceBytes = std::max<size_t>(2048, static_cast<size_t>(bytes.size()) / 16);
            std::string serialError, parallelError;
            const auto serial = read(bytes, false, pieceBytes, serialError);
            const auto parallel = read(bytes, true, pieceBytes, parallelError);
            EXPECT_EQ(serialError, parallelError);
            // Has to stop the test: the comparison below dereferences both documents after looking
            // only at the serial one.
            ASSERT_EQ(bool(serial), bool(parallel));
            if (serial)
                documentcompare::expectSameDocument(*serial, *parallel);
            ++files;
        }
    }
    // A folder that does not exist just lists no files, so without this check the test could pass
    // having compared nothing.
    EXPECT_GT(files, 0);
}

// A callback that returns nonzero asks the loader to stop; this one does so on its first call.
int32_t cancelAtOnce(int32_t)
{
    return 1;
}

TEST(ParallelReadFile, ReadOnThreadsGivesTheSerialDocument)
{
    // Several reads' worth, so that several threads read parts of the file.
    const QByteArray bytes = generatedDrawing(18000);
    ASSERT_GT(bytes.size(), 2 << 20);
    const QString path = writeTempFile(QStringLiteral("threads.dxf"), bytes);
    std::string serialError, fileError, cancelError;
    const auto serial = read(bytes, false, 0, serialError);
    // The threshold is shared by the whole process. Setting it to 1 sends both loads below to the
    // threads, and it is restored before the first assertion on their results, because an
    // assertion that fails returns at once and would leave the setting to later tests.
    DxfLoader::setParallelThreshold(1);
    const auto fromFile = DxfLoader::load(path, nullptr, fileError);
    const auto cancelled = DxfLoader::load(path, cancelAtOnce, cancelError);
    DxfLoader::setParallelThreshold(DxfLoader::kDefaultParallelBytes);
    ASSERT_TRUE(serial) << serialError;
    ASSERT_TRUE(fromFile) << fileError;
    documentcompare::expectSameDocument(*serial, *fromFile);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(cancelError, "cancelled");
}

} // namespace parallelread
