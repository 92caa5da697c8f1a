// DWG drawings through the outside converter: stand-in converters written as small scripts.

#include "DwgConverter.h"
#include "TestSupport.h"

#include "DwgConverter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <limits>

#include <signal.h>

namespace {

QString script(const QString& name, const QByteArray& body)
{
    const QString path = writeTempFile(name, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Sets the converter for the whole process, with its time limit in seconds. The UTF-16 pointer
// belongs to program, which lives at least as long as this call.
void useConverter(const QString& program, int timeout)
{
    WQDXFSetDwgConverter(reinterpret_cast<const WQChar*>(program.utf16()), timeout);
}

class Dwg : public ::testing::Test
{
protected:
    // The override outlives the test that set it, so it is cleared here, with the limit back at
    // 120 s; otherwise the next test would start with this one's script.
    void TearDown() override { WQDXFSetDwgConverter(nullptr, 120); }
    QString dwg = writeTempFile(QStringLiteral("drawing.dwg"), QByteArray("AC1032") + QByteArray(64, '\x01'));
};

// Follows a successful conversion to the end: the script copies a prepared DXF to the output path,
// and the open has to read that file. The one line ending at (5, 5) shows it did.
TEST_F(Dwg, ConvertedDrawingOpens)
{
    const QString source = writeTempFile(QStringLiteral("converted.dxf"), dxfEntities(line(0, 0, 5, 5)));
    // dwg2dxf's way: -o OUTPUT INPUT; the script checks it got exactly that.
    useConverter(script(QStringLiteral("dwg2dxf"), "[ \"$1\" = -o ] && [ \"$3\" = '" + dwg.toUtf8() +
                                                       "' ] || exit 9\n"
                                                       "cp '" +
                                                       source.toUtf8() + "' \"$2\"\n"),
                 10);
    Drawing d(dwg);
    ASSERT_TRUE(d.ok()) << d.error().toStdString();
    const auto recs = d.records();
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_PT(recs[0].points[1], 5, 5);
}

// The script fails with a code of its own and a line on standard error; the message has to carry
// both, so that a user can see why the converter gave up.
TEST_F(Dwg, FailingConverterFailsTheOpen)
{
    useConverter(script(QStringLiteral("broken-converter"), "echo 'bad drawing' >&2\nexit 3\n"), 10);
    Drawing d(dwg);
    EXPECT_FALSE(d.ok());
    EXPECT_TRUE(d.error().contains(QLatin1String("exit code 3"))) << d.error().toStdString();
    EXPECT_TRUE(d.error().contains(QLatin1String("bad drawing")));
}

// Exit code 0 alone is no success. The first script leaves no output at all; the second copies its
// input, so the output starts with AC1032 again and has to be recognised as DWG, with a message of
// its own for each case.
TEST_F(Dwg, ConverterThatWritesNothingOrDwgAgain)
{
    useConverter(script(QStringLiteral("silent-converter"), "exit 0\n"), 10);
    Drawing a(dwg);
    EXPECT_FALSE(a.ok());
    EXPECT_TRUE(a.error().contains(QLatin1String("no DXF")));
    useConverter(script(QStringLiteral("echo-converter"), "cp \"$3\" \"$2\"\n"), 10);
    Drawing b(dwg);
    EXPECT_FALSE(b.ok());
    EXPECT_TRUE(b.error().contains(QLatin1String("DWG file instead")));
}

// With exec, sleep takes over the script's own process, so there is just one process to stop. The
// next test covers a converter with a child.
TEST_F(Dwg, SlowConverterIsStoppedAtTheTimeLimit)
{
    // Left running, it would take its 90 s: half of that tells the two apart on any machine.
    useConverter(script(QStringLiteral("slow-converter"), "exec sleep 90\n"), 1);
    QElapsedTimer timer;
    timer.start();
    Drawing d(dwg);
    EXPECT_FALSE(d.ok());
    EXPECT_TRUE(d.error().contains(QLatin1String("longer than 1 s"))) << d.error().toStdString();
    EXPECT_LT(timer.elapsed(), 45000);
}

TEST_F(Dwg, TimeLimitEndsTheConvertersOwnChildrenToo)
{
    // A wrapper script whose real converter hangs: the limit must end both, not just the script.
    const QString pidFile = writeTempFile(QStringLiteral("child.pid"), QByteArray());
    // $! is the process id of the sleep just put in the background. It is written before wait
    // blocks, so the file is filled by the time the limit of 1 s strikes.
    useConverter(script(QStringLiteral("wrapper-converter"),
                        "sleep 60 &\necho $! > '" + pidFile.toUtf8() + "'\nwait\n"),
                 1);
    Drawing d(dwg);
    EXPECT_FALSE(d.ok());
    EXPECT_TRUE(d.error().contains(QLatin1String("longer than 1 s"))) << d.error().toStdString();
    QFile f(pidFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const pid_t child = static_cast<pid_t>(f.readAll().trimmed().toLongLong());
    // An empty or unreadable file gives 0 here. That must end the test, because kill() with 0
    // signals the test's own process group, and with a negative number a group or more.
    ASSERT_GT(child, 0);
    // Gone, or a zombie waiting for whoever adopted it.
    auto alive = [child] {
        // On Linux this file exists as long as the process has an entry, zombies included; if it
        // cannot be opened, the process is gone.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray s = stat.readAll();
        // The line reads "pid (name) state ...", and the name may itself hold blanks and brackets,
        // so the state is looked up behind the last bracket. In "123 (sleep) Z" that bracket is at
        // 10 and the state at 12.
        const int close = s.lastIndexOf(')');
        return close > 0 && s.size() > close + 2 && s[close + 2] != 'Z';
    };
    QElapsedTimer timer;
    timer.start();
    // A signalled process may take a moment to disappear, so this polls. The 30 s end well before
    // the child's own 60 s, so a child that was left running cannot pass by simply finishing.
    while (alive() && timer.elapsed() < 30000)
        QThread::msleep(20);
    EXPECT_FALSE(alive()) << "the converter's child " << child << " still runs";
    // Cleans up after a failed expectation, so that the sleep does not outlive the test run.
    if (alive())
        ::kill(child, SIGKILL);
}

// Seconds become milliseconds in an int, with at least one second: 120 gives 120000, while 0 and
// -5 give 1000. 3000000 s would be 3000000000 ms, above the largest int of 2147483647, so the
// result stays at that maximum.
TEST(DwgConverterLimit, LargeTimeLimitsAreClampedNotOverflowed)
{
    EXPECT_EQ(wqcad::DwgConverter::timeoutMilliseconds(120), 120000);
    EXPECT_EQ(wqcad::DwgConverter::timeoutMilliseconds(0), 1000);
    EXPECT_EQ(wqcad::DwgConverter::timeoutMilliseconds(-5), 1000);
    EXPECT_EQ(wqcad::DwgConverter::timeoutMilliseconds(3000000), std::numeric_limits<int>::max());
    EXPECT_EQ(wqcad::DwgConverter::timeoutMilliseconds(std::numeric_limits<int>::max()),
              std::numeric_limits<int>::max());
}

TEST_F(Dwg, SettingsComeFromTheTestsOwnFolder)
{
    // A converter the real user configured must not reach the tests: the settings live in the sandbox.
    QSettings settings(QStringLiteral("Harlo"), QStringLiteral("Contrava"));
    EXPECT_TRUE(settings.fileName().startsWith(qEnvironmentVariable("HOME") + QLatin1Char('/')))
        << settings.fileName().toStdString();
    EXPECT_TRUE(QStandardPaths::isTestModeEnabled());
    const QString converter = script(QStringLiteral("configured-converter"), "exit 5\n");
    settings.setValue(QStringLiteral("CadImport/DwgConverter"), converter);
    settings.sync();
    // The environment variable can name a converter too, so the configured one is expected only
    // where the variable is empty.
    if (qEnvironmentVariableIsEmpty("CONTRAVA_DWG_CONVERTER")) {
        EXPECT_EQ(wqcad::DwgConverter::config().program, converter);
    }
    // Removed again because the values are stored on disk: later tests that expect no configured
    // converter would find this script.
    settings.remove(QStringLiteral("CadImport/DwgConverter"));
}

// A QSettings made without names would use the application's current organisation and name. Both
// are changed here first, so fromSettings finds the values below only if it asks for its fixed
// names.
TEST(DwgConverterSettings, ReadUnderTheFixedNamesWhateverTheProgramIsCalled)
{
    // The README's place: organisation "Harlo", application "Contrava", even in a program named otherwise.
    const QString org = QCoreApplication::organizationName(), app = QCoreApplication::applicationName();
    QCoreApplication::setOrganizationName(QStringLiteral("Elsewhere"));
    QCoreApplication::setApplicationName(QStringLiteral("SomeTool"));
    QSettings settings(QStringLiteral("Harlo"), QStringLiteral("Contrava"));
    // 7 and 300 differ from the defaults of 120 and 3072 checked further down, so these values
    // must really have been read.
    settings.setValue(QStringLiteral("CadImport/DwgConverterTimeout"), 7);
    settings.setValue(QStringLiteral("CadImport/DwgConverterMemory"), 300);
    settings.sync();
    const wqcad::DwgConverter::Config c = wqcad::DwgConverter::fromSettings();
    EXPECT_EQ(c.timeoutSeconds, 7);
    EXPECT_EQ(c.memoryMiB, 300);
    // Removing the group deletes the keys below it, time limit and memory limit alike, and the
    // defaults have to come back.
    settings.remove(QStringLiteral("CadImport"));
    settings.sync();
    EXPECT_EQ(wqcad::DwgConverter::fromSettings().timeoutSeconds, 120);
    EXPECT_EQ(wqcad::DwgConverter::fromSettings().memoryMiB, 3072);
    // Both names are global to the process, so the old ones are put back for the tests that
    // follow.
    QCoreApplication::setOrganizationName(org);
    QCoreApplication::setApplicationName(app);
}

// Checks the memory setting from both sides: the limit the converter's process really sees, and
// the message when it asks for more. The converter itself comes from the override, the limit from
// the settings.
TEST_F(Dwg, ConverterRunsWithinTheMemoryLimit)
{
    QSettings settings(QStringLiteral("Harlo"), QStringLiteral("Contrava"));
    settings.setValue(QStringLiteral("CadImport/DwgConverterMemory"), 256);
    settings.sync();
    // The stand-in tells the address-space limit it was given (in KiB), then converts.
    const QString told = writeTempFile(QStringLiteral("limit.txt"), QByteArray());
    const QString source = writeTempFile(QStringLiteral("limited.dxf"), dxfEntities(line(0, 0, 5, 5)));
    useConverter(script(QStringLiteral("limited-converter"),
                        "ulimit -v > '" + told.toUtf8() + "'\ncp '" + source.toUtf8() + "' \"$2\"\n"),
                 10);
    Drawing d(dwg);
    EXPECT_TRUE(d.ok()) << d.error().toStdString();
    QFile f(told);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The setting is in MiB and the shell reports KiB: 256 * 1024 = 262144.
    EXPECT_EQ(f.readAll().trimmed(), QByteArray::number(256 * 1024));

    // A converter that wants more fails, and the message names the limit.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // 1 << 30 bytes are 1 GiB, four times the limit, so Python cannot get the memory and exits
    // with an error. Without python3 this half is left out.
    if (!python.isEmpty()) {
        useConverter(script(QStringLiteral("greedy-converter"),
                            "exec '" + python.toUtf8() + "' -c 'b = bytearray(1 << 30)'\n"),
                     10);
        Drawing greedy(dwg);
        EXPECT_FALSE(greedy.ok());
        EXPECT_TRUE(greedy.error().contains(QLatin1String("memory limit 256 MiB")))
            << greedy.error().toStdString();
    }
    settings.remove(QStringLiteral("CadImport/DwgConverterMemory"));
}

// Two different failures with two messages: a converter that is named but cannot be found, and no
// converter named at all.
TEST_F(Dwg, MissingConverter)
{
    useConverter(QStringLiteral("contrava-no-such-converter"), 10);
    Drawing a(dwg);
    EXPECT_FALSE(a.ok());
    EXPECT_TRUE(a.error().contains(QLatin1String("not found"))) << a.error().toStdString();
    // Clears the override, so that the second open depends on the machine alone.
    WQDXFSetDwgConverter(nullptr, 120);
    // The second message can be expected only where every other source is empty: the variable, the
    // two known programs on the path, and the bundled script.
    if (qEnvironmentVariableIsEmpty("CONTRAVA_DWG_CONVERTER") &&
        QStandardPaths::findExecutable(QStringLiteral("dwg2dxf")).isEmpty() &&
        QStandardPaths::findExecutable(QStringLiteral("ODAFileConverter")).isEmpty() &&
        !wqcad::DwgConverter::config().program.endsWith(QLatin1String("dwgconvert.mjs"))) {
        Drawing b(dwg);
        EXPECT_FALSE(b.ok());
        EXPECT_TRUE(b.error().contains(QLatin1String("no DWG converter"))) << b.error().toStdString();
    }
}

// The bundled converter is taken only when nothing else is configured.
TEST_F(Dwg, BundledConverterIsTheLastChoice)
{
    if (!qEnvironmentVariableIsEmpty("CONTRAVA_DWG_CONVERTER") ||
        !QStandardPaths::findExecutable(QStringLiteral("dwg2dxf")).isEmpty() ||
        !QStandardPaths::findExecutable(QStringLiteral("ODAFileConverter")).isEmpty())
        GTEST_SKIP() << "another DWG converter is configured on this machine";
    // No override is in force at this point, and the variable and both programs were ruled out
    // above, so config() shows what is left: the bundled script, if it can be used.
    const QString fallback = wqcad::DwgConverter::config().program;
    if (!fallback.endsWith(QLatin1String("/dwgconvert.mjs")))
        GTEST_SKIP() << "the bundled converter's engines are not installed";
    const QString mine = script(QStringLiteral("my-converter"), "exit 1\n");
    // Walks back down the choices: the override wins over the bundled script; once it is cleared
    // by an empty program, the variable wins; once that is unset, the bundled script is back. No
    // drawing is opened, so none of these programs is run.
    wqcad::DwgConverter::setOverride(mine, 10);
    EXPECT_EQ(wqcad::DwgConverter::config().program, mine);
    qputenv("CONTRAVA_DWG_CONVERTER", "/opt/other/dwg2dxf");
    wqcad::DwgConverter::setOverride(QString(), 0);
    EXPECT_EQ(wqcad::DwgConverter::config().program, QStringLiteral("/opt/other/dwg2dxf"));
    // The variable belongs to the whole process and would otherwise redirect the tests that run
    // later.
    qunsetenv("CONTRAVA_DWG_CONVERTER");
    EXPECT_EQ(wqcad::DwgConverter::config().program, fallback);
}

// A reference clipped by an inverted clip, given as LibreDWG's database gives it, written as DXF by the
// bundled converter's writer (run alone: it needs Node, not the engines). Empty when Node fails.
QByteArray writtenInvertedClip(const char* version)
{
    // Builds the database by hand: insert 40 leads through D1, E1 and filter F1 to dictionary D3
    // and record A1. Version tags have equal length, so comparing them as text orders them: AC1015
    // is old, AC1032 is not. For old ones pack() joins two letters into one unit, "AC" becoming
    // 0x4341, and a closing NUL is packed too: the 10 letters of ACAD_GROUP take 6 units.
    const QString script = QStringLiteral(R"js(
import { pathToFileURL } from 'node:url';
const [dir, version] = process.argv.slice(1);
const { DxfWriter } = await import(pathToFileURL(dir + '/dxfwriter.mjs').href);
const { unpackBytes } = await import(pathToFileURL(dir + '/libredwgweb.mjs').href);
const old = version < 'AC1021';
// Before 2007 LibreDWG gives dictionary keys packed, two bytes to a UTF-16 unit.
const pack = (s) => {
  const b = Buffer.from(s + '\0', 'latin1');
  let out = '';
  for (let i = 0; i < b.length; i += 2) out += String.fromCharCode(b[i] | ((b[i + 1] || 0) << 8));
  return old ? out : s;
};
const pt = (x, y) => ({ x, y });
// The filter's boundary: an outer frame with the user's rectangle cut in through a slit.
const frame = [pt(-20, -20), pt(20, -20), pt(20, 20), pt(-20, 20), pt(-20, 0), pt(-1, 0), pt(-1, 1), pt(1, 1),
               pt(1, -1), pt(-1, -1), pt(-1, 0), pt(-20, 0)];
const points = (pts) => pts.map((p) => ({ code: 10, value: { ...p, z: 0 } }));
const identity = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0];
const line = { type: 'LINE', handle: '50', layer: '0', startPoint: { x: -10, y: 0, z: 0 }, endPoint: { x: 10, y: 0, z: 0 } };
const insert = { type: 'INSERT', handle: '40', layer: '0', name: 'PART', insertionPoint: { x: 100, y: 0, z: 0 },
                 xScale: 2, yScale: 2, zScale: 1, ownerDictionaryHardId: 'D1' };
const dict = (handle, ownerHandle, key, target) => ({ handle, ownerHandle, entries: { [pack(key)]: target } });
const tables = ['VPORT', 'LTYPE', 'LAYER', 'STYLE', 'APPID', 'DIMSTYLE'].map((t) => [t, { entries: [] }]);
const db = {
  header: {},
  tables: Object.fromEntries(tables),
  objects: {
    DICTIONARY: [dict('C', '0', 'ACAD_GROUP', 'D'), dict('D1', '40', 'ACAD_FILTER', 'E1'),
                 dict('E1', 'D1', 'SPATIAL', 'F1'), dict('D3', 'F1', 'ACAD_XREC_ROUNDTRIP', 'A1')],
    LAYOUT: [],
    IMAGEDEF: [],
    SPATIAL_FILTER: [{ handle: 'F1', ownerHandle: 'E1', vertices: frame, origin: { x: 0, y: 0, z: 0 },
                       clipBoundaryVisible: true, matrix: identity, invertBlockMatrix: identity }],
    XRECORD: [{ handle: 'A1', ownerHandle: 'D3', cloning: 1, data: [
      { code: 102, value: 'ACAD_INVERTEDCLIP_ROUNDTRIP' }, ...points([pt(-1, -1), pt(1, 1)]),
      { code: 102, value: 'ACAD_INVERTEDCLIP_ROUNDTRIP_COMPARE' }, ...points(frame)] },
      { handle: 'A2', ownerHandle: 'D', data: [{ code: 1, value: 'not a clip record' }] }],
  },
};
db.tables.BLOCK_RECORD = { entries: [{ handle: '1F', name: '*Model_Space', entities: [insert] },
                                     { handle: '30', name: 'PART', entities: [line] }] };
const raw = { byHandle: new Map(), insertedBlock: new Map(), extraEntities: [],
              extensionDictionaries: new Map([['F1', 'D3']]) };
const subclassText = old ? (s) => unpackBytes(s, new TextDecoder('windows-1252')) : (s) => s;
process.stdout.write(new DxfWriter({ db, raw, version, codepage: 'ANSI_1252', subclassText }).write());
)js");
    QProcess node;
    // With -e there is no script path in process.argv, so the arguments start at index 1: first
    // the converter's folder, then the version.
    node.start(QStringLiteral("node"),
               {QStringLiteral("--input-type=module"), QStringLiteral("-e"), script,
                QStringLiteral(CONTRAVA_SOURCE_DIR "/tools/dwgconvert"), QString::fromLatin1(version)});
    // Also true when node cannot be started or takes over 60 s. The function returns a value, so
    // ASSERT macros cannot be used in it; the failure is recorded and an empty array returned,
    // which the caller asserts on.
    if (!node.waitForFinished(60000) || node.exitCode() != 0) {
        ADD_FAILURE() << node.readAllStandardError().toStdString();
        return {};
    }
    return node.readAllStandardOutput();
}

using Pairs = std::vector<std::pair<QByteArray, QByteArray>>;

// The group pairs of the DXF object with this handle, from its group 0 on.
Pairs objectPairs(const QByteArray& dxf, const QByteArray& handle)
{
    // DXF alternates a line with the group code and a line with its value, hence the steps of two.
    // trimmed() drops the padding of codes and a possible carriage return.
    const QList<QByteArray> lines = dxf.split('\n');
    Pairs object;
    bool found = false;
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        const QByteArray code = lines[i].trimmed();
        // Each group 0 starts a new object. The test for found must come before the clear, or the
        // object looked for would be thrown away when the next one begins.
        if (code == "0" && found)
            return object;
        if (code == "0")
            object.clear();
        object.emplace_back(code, lines[i + 1].trimmed());
        // The handle follows the group 0, so the pairs collected so far already belong to the
        // matching object and collecting just goes on.
        found = found || (code == "5" && object.back().second == handle);
    }
    // Reached at the end of the data: the object is the last one, or the handle never came up and
    // the result is empty.
    return found ? object : Pairs();
}

// The run must appear in one piece and in this order; a pair in between makes it fail. An object
// that was not found has no pairs and so contains no run.
bool hasRun(const Pairs& object, const Pairs& run)
{
    return std::search(object.begin(), object.end(), run.begin(), run.end()) != object.end();
}

// An inverted clip's boundary lives in a record of the clip filter's extension dictionary: the writer keeps
// the filter's link to that dictionary and the record, and nothing of records the drawing has no use for.
// Dictionary keys of drawings before 2007 come packed: unpacked, the reference's clip is found again.
TEST(DwgWriterClip, InvertedClipRecordAndClipChainAreWritten)
{
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
        GTEST_SKIP() << "Node.js is not installed";
    // One version with plain dictionary keys and one with packed keys, so both ways through the
    // script and the writer are taken.
    for (const char* version : {"AC1032", "AC1015"}) {
        SCOPED_TRACE(version);
        const QByteArray dxf = writtenInvertedClip(version);
        ASSERT_FALSE(dxf.isEmpty());
        // Reads the written DXF back with the importer: one insert of a block with a single line
        // gives one record, and the clip on it shows that the chain from insert to filter held.
        const auto recs = modelRecords(dxf);
        ASSERT_EQ(recs.size(), 1u);
        ASSERT_EQ(recs[0].clips.size(), 1u) << "the reference's clip";
        EXPECT_TRUE(recs[0].clipsInverted[0]) << "read back as the inverted clip the user drew";
        // The key has to come out as readable text for both versions, though AC1015 supplied it
        // packed.
        EXPECT_TRUE(hasRun(objectPairs(dxf, "C"), {{"3", "ACAD_GROUP"}, {"350", "D"}}));

        // The link to D3 has to stand inside its group 102 brackets right after the handle; D3
        // then leads to record A1, checked next.
        EXPECT_TRUE(hasRun(objectPairs(dxf, "F1"), {{"0", "SPATIAL_FILTER"},
                                                    {"5", "F1"},
                                                    {"102", "{ACAD_XDICTIONARY"},
                                                    {"360", "D3"},
                                                    {"102", "}"}}));
        EXPECT_TRUE(hasRun(objectPairs(dxf, "D3"), {{"3", "ACAD_XREC_ROUNDTRIP"}, {"350", "A1"}}));
        const Pairs record = objectPairs(dxf, "A1");
        ASSERT_FALSE(record.empty()) << "the inverted clip's record";
        EXPECT_TRUE(hasRun(record, {{"0", "XRECORD"}, {"5", "A1"}, {"330", "D3"}, {"100", "AcDbXrecord"}}));
        EXPECT_TRUE(hasRun(record, {{"102", "ACAD_INVERTEDCLIP_ROUNDTRIP"},
                                    {"10", "-1"},
                                    {"20", "-1"},
                                    {"30", "0"},
                                    {"10", "1"},
                                    {"20", "1"},
                                    {"30", "0"},
                                    {"102", "ACAD_INVERTEDCLIP_ROUNDTRIP_COMPARE"},
                                    {"10", "-20"},
                                    {"20", "-20"}}));
        // Each point writes one group 10, so 2 corners and 12 frame points make 14; a lost or
        // doubled point changes the count.
        EXPECT_EQ(std::count_if(record.begin(), record.end(), [](const auto& p) { return p.first == "10"; }),
                  14)
            << "the user's 2 corners and the frame's 12 points";
        // A2 holds a single text and no clip data, so it must not appear in the output.
        EXPECT_TRUE(objectPairs(dxf, "A2").empty());
    }
}

// An arc-length dimension and a jogged radius as LibreDWG's objects give them (the database leaves both
// out), written by the bundled converter's writer (run alone: it needs Node, not the engines): each names the
// block that holds its picture, and keeps its style, flags and points in the groups AutoCAD's own DXF gives
// them (a jogged radius: centre 10, override centre 13, jog 14, chord point on the arc 15; type 9).
TEST(DwgWriterDimensionFromObjects, NamesTheBlockThatHoldsItsPicture)
{
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
        GTEST_SKIP() << "Node.js is not installed";
    // Both dimensions are passed as extra entities with owner 0 and space 2, so the writer has to
    // find their owner, block record 1F of *Model_Space, by itself. Layer, style and picture block
    // are given as handles and have to come out as names.
    const QString script = QStringLiteral(R"js(
import { pathToFileURL } from 'node:url';
const { DxfWriter } = await import(pathToFileURL(process.argv[1] + '/dxfwriter.mjs').href);
const pt = (x, y) => ({ x, y, z: 0 });
const tables = ['VPORT', 'LTYPE', 'STYLE', 'APPID'].map((t) => [t, { entries: [] }]);
const db = { header: {}, objects: { DICTIONARY: [], LAYOUT: [], IMAGEDEF: [], SPATIAL_FILTER: [] },
             tables: { ...Object.fromEntries(tables), LAYER: { entries: [{ handle: '10', name: 'DIMS' }] },
                       DIMSTYLE: { entries: [{ handle: '27', name: 'ISO-25' }] },
                       BLOCK_RECORD: { entries: [
                         { handle: '1F', name: '*Model_Space', entities: [] },
                         { handle: '39A', name: '*D5', entities: [
                           { type: 'ARC', handle: '3AB', center: pt(0, 0), radius: 10, startAngle: 0, endAngle: 3 }] },
                         { handle: '3C0', name: '*D6', entities: [
                           { type: 'LINE', handle: '3C1', startPoint: pt(6, 2), endPoint: pt(30, 40) }] }] } } };
// Model space drawings before 2004 give no owner: the entity's space says where it lies.
const arc = { type: 'ARC_DIMENSION', handle: '399', layer: { handle: '10' }, blockHandle: '39A',
              styleHandle: '27', definitionPoint: pt(7, 7), textPoint: { x: 8, y: 9 }, flags: 32,
              xline1Point: pt(10, 0), xline2Point: pt(-10, 0), centerPoint: pt(0, 0),
              startParameter: 0, endParameter: 3, leader1Point: pt(10, 0), leader2Point: pt(-10, 0) };
const jogged = { type: 'LARGE_RADIAL_DIMENSION', handle: '3BF', layer: { handle: '10' }, blockHandle: '3C0',
                 styleHandle: '27', definitionPoint: pt(0, 0), textPoint: { x: 20, y: 25 }, flags: 160,
                 measurement: 50, chordPoint: pt(30, 40), overrideCenter: pt(6, 2), jogPoint: pt(15, 20),
                 jogAngle: 0.5 };
const raw = { byHandle: new Map(), insertedBlock: new Map(), extensionDictionaries: new Map(),
              extraEntities: [arc, jogged].map((entity) => ({ owner: '0', space: 2, entity })) };
process.stdout.write(new DxfWriter({ db, raw, version: 'AC1014', codepage: 'ANSI_1252', subclassText: (s) => s }).write());
)js");
    QProcess node;
    node.start(QStringLiteral("node"), {QStringLiteral("--input-type=module"), QStringLiteral("-e"), script,
                                        QStringLiteral(CONTRAVA_SOURCE_DIR "/tools/dwgconvert")});
    ASSERT_TRUE(node.waitForFinished(60000));
    ASSERT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
    const QByteArray dxf = node.readAllStandardOutput();

    // Expected groups for each dimension. Group 70 joins the flags with the type: 32 + 5 = 37 for
    // the arc length and 160 + 9 = 169 for the jogged radius.
    const struct
    {
        QByteArray handle, type;
        // Each run is searched on its own, so groups between two runs, and the order of the runs,
        // are left open.
        std::vector<Pairs> runs; // the dimension's own, from its AcDbDimension part on
    } cases[] = {
        {"399",
         "ARC_DIMENSION",
         {{{"100", "AcDbDimension"}, {"2", "*D5"}, {"10", "7"}},
          {{"11", "8"}, {"21", "9"}, {"31", "0"}, {"70", "37"}},
          {{"3", "ISO-25"}, {"100", "AcDbArcDimension"}, {"13", "10"}},
          {{"15", "0"}, {"25", "0"}, {"35", "0"}, {"70", "0"}, {"40", "0"}, {"41", "3"}}}},
        {"3BF",
         "LARGE_RADIAL_DIMENSION",
         {{{"100", "AcDbDimension"}, {"2", "*D6"}, {"10", "0"}, {"20", "0"}},
          {{"11", "20"}, {"21", "25"}, {"31", "0"}, {"70", "169"}},
          {{"42", "50"}},
          {{"3", "ISO-25"}, {"100", "AcDbRadialDimensionLarge"}},
          {{"13", "6"}, {"23", "2"}, {"33", "0"}, {"14", "15"}, {"24", "20"}, {"34", "0"}},
          {{"15", "30"}, {"25", "40"}, {"35", "0"}, {"40", "0.5"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        const Pairs dimension = objectPairs(dxf, c.handle);
        ASSERT_FALSE(dimension.empty()) << "the dimension is written";
        // Group 330 names 1F, the owner derived from the entity's space, as the input gave only 0.
        EXPECT_TRUE(
            hasRun(dimension, {{"0", c.type}, {"5", c.handle}, {"330", "1F"}, {"100", "AcDbEntity"}}));
        EXPECT_TRUE(hasRun(dimension, {{"8", "DIMS"}}));
        for (const Pairs& run : c.runs)
            EXPECT_TRUE(hasRun(dimension, run)) << "from group " << run.front().first.constData();
    }
}

} // namespace
