#include "DwgConverter.h"

#include "CadImportLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cctype>
#include <limits>

#include <cstring>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace wqcad {

namespace {

QMutex& overrideMutex()
{
    static QMutex m;
    return m;
}
QString& overrideProgram()
{
    static QString p;
    return p;
}
int& overrideTimeout()
{
    static int t = 0;
    return t;
}

// The converter and whatever it starts (a wrapper script's own children) form one process group, so the
// time limit ends all of them. A damaged drawing can make a converter take gigabytes: the child's address
// space is limited before it starts.
class GroupProcess : public QProcess
{
public:
    explicit GroupProcess(int memoryMiB) : m_memoryMiB(memoryMiB) {}
    void setMemoryLimit(int memoryMiB) { m_memoryMiB = memoryMiB; }

    void killGroup()
    {
        const qint64 pid = processId();
        if (pid > 0)
            ::kill(static_cast<pid_t>(-pid), SIGKILL);
        kill();
    }

protected:
    void setupChildProcess() override
    {
        ::setpgid(0, 0);
        if (m_memoryMiB > 0) {
            const rlim_t bytes = static_cast<rlim_t>(m_memoryMiB) << 20;
            const struct rlimit limit = {bytes, bytes};
            ::setrlimit(RLIMIT_AS, &limit);
        }
    }

private:
    int m_memoryMiB;
};

// Node's WebAssembly reserves some gigabytes of address space per memory for its out-of-bounds traps, which
// an address-space limit refuses; this switch (Node 20 and later) has it check bounds instead. Asked once.
bool nodeTakesBoundsChecks(const QString& node)
{
    static QMutex mutex;
    static QHash<QString, bool> known;
    QMutexLocker lock(&mutex);
    const auto it = known.constFind(node);
    if (it != known.constEnd())
        return *it;
    QProcess probe;
    probe.start(node,
                {QStringLiteral("--disable-wasm-trap-handler"), QStringLiteral("-e"), QStringLiteral("0")});
    const bool takes =
        probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    if (probe.state() != QProcess::NotRunning) {
        probe.kill();
        probe.waitForFinished(5000);
    }
    known.insert(node, takes);
    return takes;
}

// Our own converter on WebAssembly engines, run by Node: beside the program when installed, else in the
// source tree this build came from. It counts only when its engines were installed (npm ci).
QString bundledConverter()
{
    QStringList dirs;
    if (QCoreApplication::instance())
        dirs << QCoreApplication::applicationDirPath() + QStringLiteral("/dwgconvert");
#ifdef CONTRAVA_DWGCONVERT_DIR
    dirs << QStringLiteral(CONTRAVA_DWGCONVERT_DIR);
#endif
    for (const QString& dir : dirs) {
        const QString script = dir + QStringLiteral("/dwgconvert.mjs");
        if (QFileInfo::exists(script) && QFileInfo(dir + QStringLiteral("/node_modules")).isDir())
            return script;
    }
    return QString();
}

bool isBundled(const QString& program)
{
    return program.endsWith(QLatin1String(".mjs"));
}

QString nodeProgram()
{
    QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    return node.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("nodejs")) : node;
}

// "AC1018" and the like, for messages; empty when the file does not start with a version stamp.
QString dwgVersionOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray head = f.read(6);
    return DwgConverter::isDwg(head.constData(), static_cast<size_t>(head.size())) ? QString::fromLatin1(head)
                                                                                   : QString();
}

std::string tail(const QByteArray& bytes)
{
    QByteArray t = bytes.trimmed();
    if (t.size() > 300)
        t = t.right(300);
    return t.toStdString();
}

// The bundled converter's own words for a file it refused (unreadable, or no DWG), naming the file
// rather than its whole path: the message around it names the path already.
std::string refusal(const QByteArray& standardError, const QString& source)
{
    QString reason = QString::fromStdString(tail(standardError));
    const QLatin1String prefix("dwgconvert: ");
    if (reason.startsWith(prefix))
        reason = reason.mid(prefix.size());
    return reason.replace(source, QFileInfo(source).fileName()).toStdString();
}

} // namespace

int DwgConverter::timeoutMilliseconds(int seconds)
{
    const qint64 ms = qint64(std::max(1, seconds)) * 1000;
    return static_cast<int>(std::min<qint64>(ms, std::numeric_limits<int>::max()));
}

bool DwgConverter::isDwg(const char* data, size_t size)
{
    // "AC1015" and its siblings open every DWG file.
    return size >= 6 && std::memcmp(data, "AC1", 3) == 0 &&
           std::isdigit(static_cast<unsigned char>(data[3])) &&
           std::isdigit(static_cast<unsigned char>(data[4])) &&
           std::isdigit(static_cast<unsigned char>(data[5]));
}

void DwgConverter::setOverride(const QString& program, int timeoutSeconds)
{
    QMutexLocker lock(&overrideMutex());
    overrideProgram() = program;
    if (timeoutSeconds > 0)
        overrideTimeout() = timeoutSeconds;
}

DwgConverter::Config DwgConverter::fromSettings()
{
    Config c;
    // Fixed names: a test program or tool reading a drawing finds the same settings as the application.
    const QSettings settings(QString::fromLatin1(kOrganization), QString::fromLatin1(kApplication));
    c.program = settings.value(QStringLiteral("CadImport/DwgConverter")).toString();
    const int timeout =
        settings.value(QStringLiteral("CadImport/DwgConverterTimeout"), c.timeoutSeconds).toInt();
    c.timeoutSeconds = timeout > 0 ? timeout : Config().timeoutSeconds;
    const int memory = settings.value(QStringLiteral("CadImport/DwgConverterMemory"), c.memoryMiB).toInt();
    c.memoryMiB = memory >= 0 ? memory : Config().memoryMiB;
    return c;
}

DwgConverter::Config DwgConverter::config()
{
    Config c = fromSettings();
    const QString configured = c.program;
    {
        QMutexLocker lock(&overrideMutex());
        c.program = overrideProgram();
        if (overrideTimeout() > 0)
            c.timeoutSeconds = overrideTimeout();
    }
    if (c.program.isEmpty())
        c.program = qEnvironmentVariable("CONTRAVA_DWG_CONVERTER");
    if (c.program.isEmpty())
        c.program = configured;
    if (c.program.isEmpty())
        c.program = QStandardPaths::findExecutable(QStringLiteral("dwg2dxf"));
    if (c.program.isEmpty())
        c.program = QStandardPaths::findExecutable(QStringLiteral("ODAFileConverter"));
    if (c.program.isEmpty())
        c.program = bundledConverter();
    return c;
}

bool DwgConverter::convert(const QString& dwgPath, const QString& workDir, QString& dxfPath,
                           std::string& error)
{
    const Config c = config();
    if (c.program.isEmpty()) {
        error = "no DWG converter is configured (set CadImport/DwgConverter, install dwg2dxf or "
                "ODAFileConverter, or install the bundled converter's engines with scripts/install-deps)";
        return false;
    }
    QString program = c.program;
    const bool bundled = isBundled(program);
    if (bundled) {
        program = nodeProgram();
        if (program.isEmpty()) {
            error = "the bundled DWG converter needs Node.js, which was not found";
            return false;
        }
    } else if (!program.contains(QLatin1Char('/'))) {
        const QString found = QStandardPaths::findExecutable(program);
        if (found.isEmpty()) {
            error = "the DWG converter " + program.toStdString() + " was not found";
            return false;
        }
        program = found;
    }
    const QDir dir(workDir);
    const QString source = QFileInfo(dwgPath).absoluteFilePath();
    QStringList args;
    GroupProcess process(c.memoryMiB);
    const bool oda =
        QFileInfo(program).fileName().contains(QLatin1String("ODAFileConverter"), Qt::CaseInsensitive);
    QString outDir = workDir;
    if (bundled) {
        // node [limits] dwgconvert.mjs INPUT.dwg OUTPUT.dxf
        if (c.memoryMiB > 0) {
            args << QStringLiteral("--max-old-space-size=%1").arg(std::max(64, c.memoryMiB / 4));
            if (!nodeTakesBoundsChecks(program))
                process.setMemoryLimit(0); // an older Node cannot run WebAssembly in limited address space
            else
                args << QStringLiteral("--disable-wasm-trap-handler");
        }
        args << c.program << source << dir.filePath(QStringLiteral("drawing.dxf"));
    } else if (oda) {
        // The ODA converter works on folders: give it one holding just this drawing.
        if (!dir.mkdir(QStringLiteral("in")) || !dir.mkdir(QStringLiteral("out")) ||
            !QFile::copy(source, dir.filePath(QStringLiteral("in/drawing.dwg")))) {
            error = "cannot prepare the DWG conversion folder";
            return false;
        }
        outDir = dir.filePath(QStringLiteral("out"));
        args << dir.filePath(QStringLiteral("in")) << outDir << QStringLiteral("ACAD2018")
             << QStringLiteral("DXF") << QStringLiteral("0") << QStringLiteral("1")
             << QStringLiteral("*.DWG");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
    } else {
        // dwg2dxf style: PROGRAM -o OUTPUT.dxf INPUT.dwg (absolute paths, so neither reads as an option).
        args << QStringLiteral("-o") << dir.filePath(QStringLiteral("drawing.dxf")) << source;
    }
    process.setWorkingDirectory(workDir);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, args, QIODevice::ReadOnly);
    if (!process.waitForStarted(10000)) {
        error = "the DWG converter " + program.toStdString() + " could not be started";
        return false;
    }
    if (!process.waitForFinished(timeoutMilliseconds(c.timeoutSeconds))) {
        process.killGroup();
        process.waitForFinished(5000);
        error =
            "the DWG converter took longer than " + std::to_string(c.timeoutSeconds) + " s and was stopped";
        return false;
    }
    // Exit codes 3 and 4 of the bundled converter: the input could not be read, or is no DWG.
    if (bundled && process.exitStatus() == QProcess::NormalExit &&
        (process.exitCode() == 3 || process.exitCode() == 4)) {
        error = refusal(process.readAllStandardError(), source);
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString version = dwgVersionOf(source);
        // A converter that ran out of its memory dies or fails: the limit is named so it can be raised.
        const std::string limit =
            c.memoryMiB > 0 ? ", memory limit " + std::to_string(c.memoryMiB) + " MiB" : std::string();
        error = (version.isEmpty() ? std::string() : "DWG " + version.toStdString() + ": ") +
                "the DWG converter failed (exit code " + std::to_string(process.exitCode()) + limit +
                "): " + tail(process.readAllStandardError());
        return false;
    }
    const QStringList produced =
        QDir(outDir).entryList({QStringLiteral("*.dxf"), QStringLiteral("*.DXF")}, QDir::Files, QDir::Name);
    if (produced.isEmpty()) {
        error = "the DWG converter wrote no DXF file";
        return false;
    }
    dxfPath = QDir(outDir).filePath(produced.first());
    if (bundled)
        qCInfo(lcCadImport) << "converted" << dwgPath << "-" << process.readAllStandardOutput().trimmed();
    else
        qCInfo(lcCadImport) << "converted" << dwgPath << "with" << program;
    return true;
}

} // namespace wqcad
