// DWG drawings through the outside converter: stand-in converters written as small scripts.

#include "DwgConverter.h"
#include "TestSupport.h"

#include "DwgConverter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <limits>

#include <signal.h>

namespace {

QString script(const QString& name, const QByteArray& body)
{
    const QString path = writeTempFile(name, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

void useConverter(const QString& program, int timeout)
{
    WQDXFSetDwgConverter(reinterpret_cast<const WQChar*>(program.utf16()), timeout);
}

class Dwg : public ::testing::Test
{
protected:
    void TearDown() override { WQDXFSetDwgConverter(nullptr, 120); }
    QString dwg = writeTempFile(QStringLiteral("drawing.dwg"), QByteArray("AC1032") + QByteArray(64, '\x01'));
};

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

TEST_F(Dwg, FailingConverterFailsTheOpen)
{
    useConverter(script(QStringLiteral("broken-converter"), "echo 'bad drawing' >&2\nexit 3\n"), 10);
    Drawing d(dwg);
    EXPECT_FALSE(d.ok());
    EXPECT_TRUE(d.error().contains(QLatin1String("exit code 3"))) << d.error().toStdString();
    EXPECT_TRUE(d.error().contains(QLatin1String("bad drawing")));
}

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

TEST_F(Dwg, SlowConverterIsStoppedAtTheTimeLimit)
{
    useConverter(script(QStringLiteral("slow-converter"), "exec sleep 30\n"), 1);
    QElapsedTimer timer;
    timer.start();
    Drawing d(dwg);
    EXPECT_FALSE(d.ok());
    EXPECT_TRUE(d.error().contains(QLatin1String("longer than 1 s"))) << d.error().toStdString();
    EXPECT_LT(timer.elapsed(), 15000);
}

TEST_F(Dwg, TimeLimitEndsTheConvertersOwnChildrenToo)
{
    // A wrapper script whose real converter hangs: the limit must end both, not just the script.
    const QString pidFile = writeTempFile(QStringLiteral("child.pid"), QByteArray());
    useConverter(script(QStringLiteral("wrapper-converter"),
                        "sleep 60 &\necho $! > '" + pidFile.toUtf8() + "'\nwait\n"),
                 1);
    Drawing d(dwg);
    EXPECT_FALSE(d.ok());
    EXPECT_TRUE(d.error().contains(QLatin1String("longer than 1 s"))) << d.error().toStdString();
    QFile f(pidFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const pid_t child = static_cast<pid_t>(f.readAll().trimmed().toLongLong());
    ASSERT_GT(child, 0);
    // Gone, or a zombie waiting for whoever adopted it.
    auto alive = [child] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray s = stat.readAll();
        const int close = s.lastIndexOf(')');
        return close > 0 && s.size() > close + 2 && s[close + 2] != 'Z';
    };
    QElapsedTimer timer;
    timer.start();
    while (alive() && timer.elapsed() < 5000)
        QThread::msleep(20);
    EXPECT_FALSE(alive()) << "the converter's child " << child << " still runs";
    if (alive())
        ::kill(child, SIGKILL);
}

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
    if (qEnvironmentVariableIsEmpty("CONTRAVA_DWG_CONVERTER")) {
        EXPECT_EQ(wqcad::DwgConverter::config().program, converter);
    }
    settings.remove(QStringLiteral("CadImport/DwgConverter"));
}

TEST(DwgConverterSettings, ReadUnderTheFixedNamesWhateverTheProgramIsCalled)
{
    // The README's place: organisation "Harlo", application "Contrava", even in a program named otherwise.
    const QString org = QCoreApplication::organizationName(), app = QCoreApplication::applicationName();
    QCoreApplication::setOrganizationName(QStringLiteral("Elsewhere"));
    QCoreApplication::setApplicationName(QStringLiteral("SomeTool"));
    QSettings settings(QStringLiteral("Harlo"), QStringLiteral("Contrava"));
    settings.setValue(QStringLiteral("CadImport/DwgConverterTimeout"), 7);
    settings.setValue(QStringLiteral("CadImport/DwgConverterMemory"), 300);
    settings.sync();
    const wqcad::DwgConverter::Config c = wqcad::DwgConverter::fromSettings();
    EXPECT_EQ(c.timeoutSeconds, 7);
    EXPECT_EQ(c.memoryMiB, 300);
    settings.remove(QStringLiteral("CadImport"));
    settings.sync();
    EXPECT_EQ(wqcad::DwgConverter::fromSettings().timeoutSeconds, 120);
    EXPECT_EQ(wqcad::DwgConverter::fromSettings().memoryMiB, 3072);
    QCoreApplication::setOrganizationName(org);
    QCoreApplication::setApplicationName(app);
}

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
    EXPECT_EQ(f.readAll().trimmed(), QByteArray::number(256 * 1024));

    // A converter that wants more fails, and the message names the limit.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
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

TEST_F(Dwg, MissingConverter)
{
    useConverter(QStringLiteral("contrava-no-such-converter"), 10);
    Drawing a(dwg);
    EXPECT_FALSE(a.ok());
    EXPECT_TRUE(a.error().contains(QLatin1String("not found"))) << a.error().toStdString();
    WQDXFSetDwgConverter(nullptr, 120);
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
    const QString fallback = wqcad::DwgConverter::config().program;
    if (!fallback.endsWith(QLatin1String("/dwgconvert.mjs")))
        GTEST_SKIP() << "the bundled converter's engines are not installed";
    const QString mine = script(QStringLiteral("my-converter"), "exit 1\n");
    wqcad::DwgConverter::setOverride(mine, 10);
    EXPECT_EQ(wqcad::DwgConverter::config().program, mine);
    qputenv("CONTRAVA_DWG_CONVERTER", "/opt/other/dwg2dxf");
    wqcad::DwgConverter::setOverride(QString(), 0);
    EXPECT_EQ(wqcad::DwgConverter::config().program, QStringLiteral("/opt/other/dwg2dxf"));
    qunsetenv("CONTRAVA_DWG_CONVERTER");
    EXPECT_EQ(wqcad::DwgConverter::config().program, fallback);
}

} // namespace
