// DWG drawings through the bundled converter (Node and its WebAssembly engines), checked against the same
// drawing saved as DXF by its authors: imported both ways and compared entity by entity.
#include "compare/GDWGCompareOptions.h"
#include "compare/GDWGComparer.h"
#include "io/GDwgFileImporter.h"
#include "model/GCadModel.h"
#include "model/ICadEdo.h"
#include "model/ICadEdoIterator.h"
#include "results/GDifferItems.h"

#include "WQCADImporter.h"

#include <gtest/gtest.h>

#include <QByteArrayList>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVector>

#include <algorithm>
#include <iterator>
#include <memory>

using namespace HarlDiffer;

namespace {

const QString kConverterDir = QStringLiteral(CONTRAVA_SOURCE_DIR "/tools/dwgconvert");

QString converterScript()
{
    return kConverterDir + QStringLiteral("/dwgconvert.mjs");
}

// Why the bundled converter cannot run here, or empty when it can.
QString converterMissing()
{
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
        return QStringLiteral("Node.js is not installed");
    if (!QFileInfo(kConverterDir + QStringLiteral("/node_modules")).isDir())
        return QStringLiteral("the converter's engines are not installed (scripts/install-deps runs npm ci)");
    return QString();
}

void useConverter(const QString& program, int timeoutSeconds)
{
    WQDXFSetDwgConverter(program.isEmpty() ? nullptr : reinterpret_cast<const WQChar*>(program.utf16()),
                         timeoutSeconds);
}

std::unique_ptr<GCadModel> importModel(const QString& path)
{
    auto model = std::make_unique<GCadModel>();
    GDwgFileImporter importer(path);
    if (!importer.importLayout(QStringLiteral("Model"), model.get()))
        return nullptr;
    model->notifyListeners(4);
    return model;
}

double unchangedShare(ICadModel* model)
{
    int total = 0, unchanged = 0;
    std::unique_ptr<ICadEdoIterator> it(model->createIterator());
    while (it->moveNext()) {
        ++total;
        unchanged += it->current()->getState() == EdoSame ? 1 : 0;
    }
    return total ? double(unchanged) / total : 0.0;
}

// The entities the comparison did not find unchanged, for the failure message: type, state and box.
std::string changedEntities(ICadModel* model, int limit = 30)
{
    std::string out;
    int listed = 0;
    std::unique_ptr<ICadEdoIterator> it(model->createIterator());
    while (it->moveNext() && listed < limit) {
        const ICadEdo* e = it->current();
        if (e->getState() == EdoSame)
            continue;
        const Box2d b = e->getBox();
        out += "\n  type " + std::to_string(e->getType()) + " state " + std::to_string(e->getState()) +
               " layer " + std::to_string(e->getLayer()) + " box " + std::to_string(b.minx) + "," +
               std::to_string(b.miny) + " " + std::to_string(b.maxx) + "," + std::to_string(b.maxy);
        ++listed;
    }
    return out;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
}

class BundledConverter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString missing = converterMissing();
        if (!missing.isEmpty())
            GTEST_SKIP() << "DWG converter not available: " << missing.toStdString();
        useConverter(converterScript(), 120);
    }
    void TearDown() override { useConverter(QString(), 120); }
};

struct DwgSample
{
    const char* name;
    const char* engine; // the engine that reads this version best, and so converts it
};

class CorpusDwg : public BundledConverter, public ::testing::WithParamInterface<DwgSample>
{
};

// Converted and imported, a DWG agrees with its reference DXF for nearly all of its entities.
TEST_P(CorpusDwg, MatchesItsReferenceDxf)
{
    const QString dwg = QStringLiteral(CONTRAVA_DATA_DIR "/dwg/%1.dwg").arg(QLatin1String(GetParam().name));
    const QString ref =
        QStringLiteral(CONTRAVA_DATA_DIR "/dwg/%1.ref.dxf").arg(QLatin1String(GetParam().name));
    if (!QFileInfo::exists(dwg) || !QFileInfo::exists(ref))
        GTEST_SKIP() << "the DWG corpus is not here: " << dwg.toStdString();

    // Which engine converted it, for the record.
    QTemporaryDir tmp;
    QProcess direct;
    direct.start(QStringLiteral("node"), {converterScript(), dwg, tmp.filePath(QStringLiteral("x.dxf"))});
    ASSERT_TRUE(direct.waitForFinished(120000));
    ASSERT_EQ(direct.exitCode(), 0) << direct.readAllStandardError().toStdString();
    const QByteArray engine = direct.readAllStandardOutput().trimmed();
    RecordProperty("engine", engine.toStdString());
    // The other engine taking over would hide that this one no longer loads (as on an older Node).
    EXPECT_TRUE(engine.endsWith(QByteArray("by ") + GetParam().engine)) << engine.toStdString();

    auto reference = importModel(ref);
    auto converted = importModel(dwg);
    ASSERT_TRUE(reference);
    ASSERT_TRUE(converted) << WQDXFLastError();
    ASSERT_GT(reference->getEdoCount(), 0);

    GDWGCompareOptions options;
    GDifferItems items(0, 0, 1);
    const Box2d whole;
    GDWGComparer comparer(reference.get(), converted.get(), &items, &options, &whole);
    QList<ICadEdo*> taken1, taken2;
    comparer.compare(taken1, taken2);
    const double share1 = unchangedShare(reference.get()), share2 = unchangedShare(converted.get());
    // reference -> converted: the reference's entities found unchanged; converted -> reference: the other
    // way.
    std::printf("%s: %d / %d entities, %.1f %% / %.1f %% unchanged (%s)\n", GetParam().name,
                reference->getEdoCount(), converted->getEdoCount(), 100 * share1, 100 * share2,
                engine.constData());
    EXPECT_GE(share1, 0.98) << "not unchanged in the reference:" << changedEntities(reference.get());
    EXPECT_GE(share2, 0.98) << "not unchanged in the conversion:" << changedEntities(converted.get());
}

INSTANTIATE_TEST_SUITE_P(Samples, CorpusDwg,
                         ::testing::Values(DwgSample{"libredwg_example_r14", "libredwg-web"},
                                           DwgSample{"libredwg_example_2000", "libredwg-web"},
                                           DwgSample{"libredwg_example_2013", "libredwg-web"},
                                           DwgSample{"libredwg_example_2018", "libredwg-web"},
                                           DwgSample{"libredwg_sample_2018", "libredwg-web"}));

using Pairs = std::vector<std::pair<QByteArray, QByteArray>>;

// One entity of a DXF's ENTITIES or BLOCKS section: the block it lies in (empty in ENTITIES) and its group
// pairs from its group 0 on.
struct DxfEntity
{
    QByteArray block;
    Pairs pairs;

    QByteArray value(const QByteArray& code) const
    {
        for (const auto& p : pairs)
            if (p.first == code)
                return p.second;
        return {};
    }
};

std::vector<DxfEntity> entitiesOfDxf(const QByteArray& dxf)
{
    const QList<QByteArray> lines = dxf.split('\n');
    std::vector<DxfEntity> out;
    QByteArray section, block;
    bool inEntity = false, blockName = false;
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        const QByteArray code = lines[i].trimmed(), value = lines[i + 1].trimmed();
        if (code == "0") {
            inEntity = false;
            blockName = value == "BLOCK";
            if (value == "ENDBLK")
                block.clear();
            else if (!blockName && (section == "ENTITIES" || section == "BLOCKS") && value != "ENDSEC" &&
                     value != "SEQEND" && value != "VERTEX" && value != "ATTRIB") {
                out.push_back({block, {}});
                inEntity = true;
            }
        } else if (code == "2" && i >= 2 && lines[i - 2].trimmed() == "0" &&
                   lines[i - 1].trimmed() == "SECTION") {
            section = value;
        } else if (code == "2" && blockName) {
            block = value;
            blockName = false;
        }
        if (inEntity)
            out.back().pairs.emplace_back(code, value);
    }
    return out;
}

// The types of the entities of one block, sorted.
QByteArrayList blockContent(const std::vector<DxfEntity>& entities, const QByteArray& block)
{
    QByteArrayList types;
    for (const DxfEntity& e : entities)
        if (e.block == block)
            types.append(e.value("0"));
    std::sort(types.begin(), types.end());
    return types;
}

// An arc-length dimension shows the block that holds its picture, as any dimension does; converted, it keeps
// that block and its points. The drawing's own DXF has it as ARC_DIMENSION from 2000 on; R14 and R13
// exports write it as a reference to an anonymous block with the same picture.
TEST_F(BundledConverter, ArcLengthDimensionKeepsItsPicture)
{
    struct Case
    {
        const char* name;
        const char* version; // written over the drawing's own version stamp, or null
    } cases[] = {
        // R13 and R14 encode their objects alike: the R14 drawing, stamped R13, is read as R13.
        {"libredwg_example_r14", "AC1012"}, {"libredwg_example_r14", nullptr},
        {"libredwg_example_2000", nullptr}, {"libredwg_example_2013", nullptr},
        {"libredwg_example_2018", nullptr},
    };
    QTemporaryDir tmp;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.version ? std::string(" as ") + c.version : ""));
        QFile source(QStringLiteral(CONTRAVA_DATA_DIR "/dwg/%1.dwg").arg(QLatin1String(c.name)));
        QFile reference(QStringLiteral(CONTRAVA_DATA_DIR "/dwg/%1.ref.dxf").arg(QLatin1String(c.name)));
        if (!source.open(QIODevice::ReadOnly) || !reference.open(QIODevice::ReadOnly))
            GTEST_SKIP() << "the DWG corpus is not here: " << source.fileName().toStdString();
        QByteArray bytes = source.readAll();
        if (c.version)
            bytes.replace(0, 6, c.version);
        const QString dwg = writeFile(tmp, QStringLiteral("drawing.dwg"), bytes);
        const QString dxf = tmp.filePath(QStringLiteral("drawing.dxf"));
        QProcess convert;
        convert.start(QStringLiteral("node"), {converterScript(), dwg, dxf});
        ASSERT_TRUE(convert.waitForFinished(120000));
        ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
        QFile written(dxf);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const auto converted = entitiesOfDxf(written.readAll());
        const auto expected = entitiesOfDxf(reference.readAll());

        std::vector<DxfEntity> dimensions;
        std::copy_if(converted.begin(), converted.end(), std::back_inserter(dimensions),
                     [](const DxfEntity& e) { return e.value("0") == "ARC_DIMENSION"; });
        ASSERT_EQ(dimensions.size(), 1u) << "the arc-length dimension";
        const DxfEntity& dimension = dimensions.front();
        EXPECT_TRUE(dimension.block.isEmpty()) << "in model space";
        const auto twin = std::find_if(expected.begin(), expected.end(), [&](const DxfEntity& e) {
            return e.block.isEmpty() && e.value("5") == dimension.value("5");
        });
        ASSERT_NE(twin, expected.end()) << "the same handle in the drawing's own DXF";
        const QByteArrayList picture = blockContent(expected, twin->value("2"));
        EXPECT_FALSE(picture.isEmpty());
        EXPECT_EQ(blockContent(converted, dimension.value("2")), picture)
            << "block " << dimension.value("2").constData() << " against " << twin->value("2").constData();
        if (twin->value("0") != "ARC_DIMENSION")
            continue;
        EXPECT_EQ(dimension.value("3"), twin->value("3")) << "dimension style";
        for (const char* code : {"10", "20", "13", "23", "14", "24", "15", "25", "40", "41"})
            EXPECT_NEAR(dimension.value(code).toDouble(), twin->value(code).toDouble(), 1e-6)
                << "group " << code;
    }
}

// A damaged drawing (a 2018 one cut in half) no engine reads: the open fails within the time limit and
// says which version it was and what each engine made of it.
TEST_F(BundledConverter, DrawingNeitherEngineReadsFailsWithTheReason)
{
    QFile whole(QStringLiteral(CONTRAVA_DATA_DIR "/dwg/libredwg_example_2018.dwg"));
    if (!whole.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "the DWG corpus is not here: " << whole.fileName().toStdString();
    const QByteArray bytes = whole.readAll();
    QTemporaryDir dir;
    const QString dwg = writeFile(dir, QStringLiteral("cut.dwg"), bytes.left(bytes.size() / 2));
    const int limitSeconds = 120;
    useConverter(converterScript(), limitSeconds);
    // Under the default limit and a smaller one, where an engine runs out of its address space on the
    // damaged drawing: that engine's failure is one of the reasons, never the converter's end.
    QSettings settings(QStringLiteral("Harlo"), QStringLiteral("Contrava"));
    for (int memoryMiB : {0, 2048}) {
        SCOPED_TRACE(memoryMiB);
        if (memoryMiB)
            settings.setValue(QStringLiteral("CadImport/DwgConverterMemory"), memoryMiB);
        else
            settings.remove(QStringLiteral("CadImport/DwgConverterMemory"));
        settings.sync();
        QElapsedTimer clock;
        clock.start();
        GCadModel model;
        GDwgFileImporter importer(dwg);
        EXPECT_FALSE(importer.importLayout(QStringLiteral("Model"), &model));
        EXPECT_LT(clock.elapsed(), limitSeconds * 1000);
        const QString error = QString::fromUtf8(WQDXFLastError());
        for (const char* part :
             {"AC1032", "no engine converted it", "libredwg-web:", "libdxfrw:", "libredwg:"})
            EXPECT_TRUE(error.contains(QLatin1String(part))) << error.toStdString();
    }
    settings.remove(QStringLiteral("CadImport/DwgConverterMemory"));
    settings.sync();
}

struct BadDwg
{
    const char* name;
    QByteArray bytes;
    const char* message; // part of the open's error
};

// Bad input fails the open with a message naming the version when there is one, and leaves nothing behind.
TEST_F(BundledConverter, BadFilesFailCleanly)
{
    QByteArray truncated;
    {
        QFile f(QStringLiteral(CONTRAVA_DATA_DIR "/dwg/libredwg_example_2000.dwg"));
        truncated =
            f.open(QIODevice::ReadOnly) ? f.read(4000) : QByteArray("AC1015") + QByteArray(4000, '\0');
    }
    const BadDwg cases[] = {
        {"empty.dwg", QByteArray(), "empty"},
        // Named .dwg but no DWG: the converter's reason, not the DXF reader's.
        {"renamed-pdf.dwg", QByteArray("%PDF-1.7\n1 0 obj\n<<>>\nendobj\n"),
         "renamed-pdf.dwg is not a DWG drawing"},
        {"notes.DWG", QByteArray("minutes of the site meeting\n"), "notes.DWG is not a DWG drawing"},
        {"unknown-version.dwg", QByteArray("AC1099") + QByteArray(2000, '\x55'), "AC1099"},
        {"truncated.dwg", truncated, "AC1015"},
    };
    QTemporaryDir dir;
    for (const BadDwg& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(dir, QLatin1String(c.name), c.bytes);
        GCadModel model;
        GDwgFileImporter importer(path);
        EXPECT_FALSE(importer.importLayout(QStringLiteral("Model"), &model));
        EXPECT_EQ(model.getEdoCount(), 0);
        const QString error = QString::fromUtf8(WQDXFLastError());
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(error.contains(QLatin1String(c.message))) << error.toStdString();
        EXPECT_FALSE(error.contains(QLatin1String("not a DXF drawing"))) << error.toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), int(std::size(cases)));
}

// A version stamp followed by damage (found by fuzzing: a DXF's text behind "AC1015") is refused on its
// header at once. The engines used to read counts and offsets out of the damage: libdxfrw took minutes to
// give up.
TEST_F(BundledConverter, DamagedHeaderIsRefusedBeforeAnyEngineRuns)
{
    QFile stored(
        QStringLiteral(CONTRAVA_SOURCE_DIR "/tests/data/fuzz/dxf_text/fault-dwg-mark-damaged-header.dxf"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray damage = stored.readAll().mid(6);
    QTemporaryDir dir;
    for (const char* version : {"AC1015", "AC1012", "AC1018", "AC1021", "AC1032"}) {
        SCOPED_TRACE(version);
        const QString dwg = writeFile(dir, QStringLiteral("damaged.dwg"), QByteArray(version) + damage);
        QProcess p;
        p.start(QStringLiteral("node"), {converterScript(), dwg, dir.filePath(QStringLiteral("o.dxf"))});
        ASSERT_TRUE(p.waitForFinished(120000));
        // Exit code 4 with the header named is the refusal the converter makes before it starts any engine
        // (an engine's failure ends in exit code 5 and its own reason).
        EXPECT_EQ(p.exitCode(), 4);
        const QString error = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(error.contains(QLatin1String(version)) && error.contains(QLatin1String("header")))
            << error.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("o.dxf"))));
}

// The converter program itself: usage, unreadable input, and an output that is written whole or not at all.
TEST_F(BundledConverter, ProgramExitCodes)
{
    QTemporaryDir dir;
    const QString notDwg = writeFile(dir, QStringLiteral("a.dwg"), QByteArray("hello"));
    struct Case
    {
        QStringList args;
        int code;
    } cases[] = {
        {{}, 2},
        {{dir.filePath(QStringLiteral("missing.dwg")), dir.filePath(QStringLiteral("o.dxf"))}, 3},
        {{notDwg, dir.filePath(QStringLiteral("o.dxf"))}, 4},
    };
    for (const Case& c : cases) {
        QProcess p;
        p.start(QStringLiteral("node"), QStringList{converterScript()} + c.args);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), c.code) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(p.readAllStandardError().isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("o.dxf"))));
}

// The group 11 (x, y, z) the converter's writer gives each table, a table being given as the direction it
// stores and the axis of its own graphics in a JSON array (null: no graphics).
QVector<QVector<double>> writtenTableDirections(const QByteArray& tables)
{
    // Only the writer is run: it needs Node, not the engines.
    const QString script = QStringLiteral(R"(
import { pathToFileURL } from 'node:url';
const [dir, tables] = process.argv.slice(1);
const { DxfWriter } = await import(pathToFileURL(dir + '/dxfwriter.mjs').href);
const records = [{ handle: '1F', name: '*Model_Space', entities: [] }, { handle: '30', name: '*T1', entities: [] }];
const db = { header: {}, tables: { LAYER: { entries: [] }, LTYPE: { entries: [] }, BLOCK_RECORD: { entries: records } }, objects: {} };
const written = JSON.parse(tables).map(([stored, axis]) => {
  const placement = axis && { insertionPoint: { x: 5, y: 6, z: 0 }, direction: axis };
  const raw = { byHandle: new Map([['40', { placement }]]), insertedBlock: new Map(), extraEntities: [] };
  const w = new DxfWriter({ db, raw, version: 'AC1018', codepage: 'ANSI_1252', subclassText: (s) => s });
  w.entity({ type: 'ACAD_TABLE', handle: '40', startPoint: { x: 1, y: 2, z: 0 }, blockRecordHandle: '30',
             directionVector: stored, rowCount: 1, columnCount: 1 }, '1F', false);
  const at = w.out.indexOf('11', w.out.indexOf('AcDbTable'));
  return at < 0 ? [] : w.out.slice(at, at + 6);
});
process.stdout.write(JSON.stringify(written));
)");
    QProcess node;
    node.start(QStringLiteral("node"), {QStringLiteral("--input-type=module"), QStringLiteral("-e"), script,
                                        kConverterDir, QString::fromUtf8(tables)});
    if (!node.waitForFinished(60000) || node.exitCode() != 0) {
        ADD_FAILURE() << node.readAllStandardError().toStdString();
        return {};
    }
    QVector<QVector<double>> directions;
    for (const QJsonValue& table : QJsonDocument::fromJson(node.readAllStandardOutput()).array()) {
        const QJsonArray pairs = table.toArray();
        const bool direction = pairs.size() == 6 && pairs[0] == QStringLiteral("11") &&
                               pairs[2] == QStringLiteral("21") && pairs[4] == QStringLiteral("31");
        directions.append(direction ? QVector<double>{pairs[1].toString().toDouble(),
                                                      pairs[3].toString().toDouble(),
                                                      pairs[5].toString().toDouble()}
                                    : QVector<double>());
    }
    return directions;
}

// A table's direction is written as a unit vector in the drawing plane whatever LibreDWG read: the stored
// one when it is such, else the axis of the table's graphics, else x. LibreDWG reads tables of 2004 and
// 2007 with a direction of length 2.2 that would turn the table by 153 degrees.
TEST(DwgConverterWriter, TableDirectionIsAUnitVectorInThePlane)
{
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
        GTEST_SKIP() << "Node.js is not installed";
    const char* misread = R"({"x": -2.0000000000091607, "y": 1, "z": 8.658e-304})";
    struct Case
    {
        const char* stored;
        const char* graphicsAxis;
        QVector<double> written;
    } cases[] = {
        {misread, "null", {1, 0, 0}},
        {misread, R"({"x": 0, "y": 2, "z": 0})", {0, 1, 0}},
        {R"({"x": 0, "y": 1, "z": 0})", R"({"x": 1, "y": 0, "z": 0})", {0, 1, 0}},
        // 2010 and later: nothing stored, the graphics place it.
        {R"({"x": 0, "y": 0, "z": 0})", R"({"x": 0.6, "y": 0.8, "z": 0})", {0.6, 0.8, 0}},
        {R"({"x": 0.6, "y": 0, "z": 0.8})", R"({"x": 0, "y": 0, "z": 1})", {1, 0, 0}},
        {R"({"x": 1e309, "y": 0, "z": 0})", R"({"x": 1, "y": 1e-300, "z": 0.5})", {1, 0, 0}},
    };
    // As JSON text: Node reads 1e309 as infinity, which Qt's JSON would not carry.
    QByteArrayList tables;
    for (const Case& c : cases)
        tables.append(QByteArray("[") + c.stored + ", " + c.graphicsAxis + "]");
    const QVector<QVector<double>> written = writtenTableDirections("[" + tables.join(", ") + "]");
    ASSERT_EQ(written.size(), int(std::size(cases)));
    for (int k = 0; k < written.size(); ++k) {
        SCOPED_TRACE(std::string(cases[k].stored) + " / " + cases[k].graphicsAxis);
        ASSERT_EQ(written[k].size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(written[k][i], cases[k].written[i], 1e-12) << "component " << i;
    }
}

} // namespace
