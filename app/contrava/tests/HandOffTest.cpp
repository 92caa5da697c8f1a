#include "ContravaTestEnv.h"

#include "ContravaApp.h"
#include "ContravaInstanceChannel.h"
#include "ContravaMainForm.h"
#include "MainFormTestSupport.h"
#include "VNLMdiArea.h"
#include "hxBizEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

ContravaApp* app()
{
    return qobject_cast<ContravaApp*>(QCoreApplication::instance());
}

// Runs the event loop until the condition holds or the time is up.
template <class Condition> bool waitUntil(Condition condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// The built program as a child process. Children share this test's home unless given one of their own.
class ProgramChild
{
public:
    explicit ProgramChild(const QString& home = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!home.isEmpty()) {
            for (const char* sub : {"config", "data", "cache", "tmp"})
                QDir().mkpath(home + QLatin1Char('/') + QLatin1String(sub));
            env.insert(QStringLiteral("HOME"), home);
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
            env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
            env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
            env.insert(QStringLiteral("TMPDIR"), home + QStringLiteral("/tmp"));
        }
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    ~ProgramChild()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    void start(const QStringList& arguments, const QString& workingDirectory = QString())
    {
        if (!workingDirectory.isEmpty())
            m_process.setWorkingDirectory(workingDirectory);
        m_process.start(ContravaTestEnv::programFile(), arguments);
        m_process.waitForStarted(30000);
    }
    // Waits for the end with this process's event loop running (it may be the instance the child calls).
    bool finish(int timeoutMs)
    {
        return waitUntil([this]() { return m_process.state() == QProcess::NotRunning; }, timeoutMs);
    }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
};

// The channel's socket for children with a home of their own.
QString channelIn(const QString& home)
{
    return home + QStringLiteral("/tmp/") + ContravaInstanceChannel::serverName(QStringLiteral("HarlDiffer"));
}

bool answers(const QString& socketPath)
{
    return ContravaInstanceChannel::send(socketPath, QString(), 300);
}

class HandOffChannelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_name = m_dir.path() + QStringLiteral("/channel");
        ASSERT_TRUE(m_channel.listen(m_name));
        QObject::connect(&m_channel, &ContravaInstanceChannel::handOff,
                         [this](const QString& path) { m_received << path; });
    }

    // Sends raw bytes and reports whether the one-byte answer came back.
    bool sendRaw(const QByteArray& bytes)
    {
        QLocalSocket socket;
        socket.connectToServer(m_name);
        if (!socket.waitForConnected(30000))
            return false;
        socket.write(bytes);
        socket.flush();
        bool closed = false;
        QObject::connect(&socket, &QLocalSocket::disconnected, [&closed]() { closed = true; });
        waitUntil([&]() { return closed || socket.bytesAvailable() > 0; }, 30000);
        return socket.bytesAvailable() == 1 &&
               socket.read(1) == QByteArray(1, ContravaInstanceChannel::kAnswer);
    }

    QTemporaryDir m_dir;
    QString m_name;
    ContravaInstanceChannel m_channel;
    QStringList m_received;
};

TEST_F(HandOffChannelTest, RegularFileArrivesAndIsAnswered)
{
    const QString file = m_dir.path() + QStringLiteral("/plan rev ä.dxf");
    ContravaTestEnv::writeFile(file, "0\nEOF\n");
    EXPECT_TRUE(sendRaw(ContravaInstanceChannel::frame(file.toUtf8())));
    EXPECT_EQ(m_received, QStringList({file}));
}

TEST_F(HandOffChannelTest, EmptyPathOnlyBringsTheWindowForward)
{
    EXPECT_TRUE(sendRaw(ContravaInstanceChannel::frame(QByteArray())));
    EXPECT_EQ(m_received, QStringList({QString()}));
}

// An absolute path that names no readable file comes through, for the window to say so; a relative one,
// which no sender sends, arrives empty.
TEST_F(HandOffChannelTest, OnlyAbsolutePathsArrive)
{
    const QStringList absolute{m_dir.path() + QStringLiteral("/missing.dxf"), m_dir.path(),
                               QStringLiteral("/dev/zero")};
    for (const QString& path : absolute + QStringList{QStringLiteral("relative.dxf")})
        EXPECT_TRUE(sendRaw(ContravaInstanceChannel::frame(path.toUtf8()))) << qPrintable(path);
    EXPECT_EQ(m_received, absolute + QStringList{QString()});
}

TEST_F(HandOffChannelTest, MalformedMessagesAreRefused)
{
    QByteArray tooLong(8, '\0');
    qToLittleEndian<quint32>(ContravaInstanceChannel::kMagic, tooLong.data());
    qToLittleEndian<quint32>(ContravaInstanceChannel::kMaxPathBytes + 1, tooLong.data() + 4);
    const QList<QByteArray> garbage = {
        QByteArrayLiteral("GET / HTTP/1.0\r\n\r\n"),
        tooLong,
        ContravaInstanceChannel::frame(QByteArrayLiteral("/tmp/\xff\xfe.dxf")),
        ContravaInstanceChannel::frame(QByteArrayLiteral("/tmp/a.dxf")) + "trailing",
    };
    for (const QByteArray& bytes : garbage)
        EXPECT_FALSE(sendRaw(bytes)) << bytes.toHex().constData();
    EXPECT_TRUE(m_received.isEmpty());
    // The channel still serves the next sender.
    EXPECT_TRUE(sendRaw(ContravaInstanceChannel::frame(QByteArray())));
    EXPECT_EQ(m_received.size(), 1);
}

TEST_F(HandOffChannelTest, SenderGivesUpWithinItsTime)
{
    // Nobody listens here. A hang check only: a sender that kept trying would never end.
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(ContravaInstanceChannel::send(m_dir.path() + QStringLiteral("/nobody"), QString(), 400));
    EXPECT_LT(clock.elapsed(), 30000);
}

TEST(HandOffUserTest, AnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    // A folder and a socket everybody may reach, so that only the channel's own check stands in the way.
    QTemporaryDir dir(QStringLiteral("/tmp/contrava-handoff-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    QFile::setPermissions(dir.path(), QFile::Permissions(0x7777));
    ContravaInstanceChannel channel;
    ASSERT_TRUE(channel.listen(dir.path() + QStringLiteral("/channel")));
    QFile::setPermissions(channel.fullServerName(), QFile::Permissions(0x7777));
    QStringList received;
    QObject::connect(&channel, &ContravaInstanceChannel::handOff,
                     [&received](const QString& p) { received << p; });

    const QByteArray path = QFile::encodeName(channel.fullServerName());
    const QByteArray message = ContravaInstanceChannel::frame(QByteArray());
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only plain system calls between fork and _exit.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(10);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
            ::_exit(11);
        if (::write(fd, message.constData(), size_t(message.size())) != message.size())
            ::_exit(12);
        char answer = 0;
        ::_exit(::read(fd, &answer, 1) == 1 ? 13 : 0);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    waitUntil([&]() { return ::waitpid(pid, &status, WNOHANG) == pid; }, 30000);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10/11/12: the child could not try; 13: it was answered";
    EXPECT_TRUE(received.isEmpty());
}

TEST_F(HandOffChannelTest, NameLeftByACrashedRunIsTakenOver)
{
    QTemporaryDir dir;
    const QString name = dir.path() + QStringLiteral("/stale");
    ContravaTestEnv::writeFile(name, "left over");
    ContravaInstanceChannel channel;
    ASSERT_TRUE(channel.listen(name));
    bool answered = false;
    QObject::connect(&channel, &ContravaInstanceChannel::handOff,
                     [&answered](const QString&) { answered = true; });
    QLocalSocket socket;
    socket.connectToServer(name);
    ASSERT_TRUE(socket.waitForConnected(30000));
    socket.write(ContravaInstanceChannel::frame(QByteArray()));
    EXPECT_TRUE(waitUntil([&]() { return socket.bytesAvailable() == 1; }, 30000));
    EXPECT_TRUE(answered);
}

// The test process is the running instance; the built program, started a second time, hands its file over.
TEST(HandOffProgramTest, SecondStartHandsItsFileOverAndEnds)
{
    if (ContravaTestEnv::programFile().isEmpty())
        GTEST_SKIP() << "the program is not built";
    ASSERT_FALSE(app()->IsRuning());
    ASSERT_NE(app()->instanceChannel(), nullptr);
    ASSERT_TRUE(app()->instanceChannel()->isListening());
    QSignalSpy spy(app()->instanceChannel(), &ContravaInstanceChannel::handOff);

    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/site plan.dxf");
    ContravaTestEnv::writeFile(file, "0\nEOF\n");
    struct Start
    {
        QStringList arguments;
        QString expected;
    };
    // A relative path is made whole by the sender: the running instance works in another folder.
    for (const Start& s :
         {Start{{file}, file}, Start{{QStringLiteral("site plan.dxf")}, file}, Start{{}, QString()},
          Start{{dir.path() + QStringLiteral("/gone.dxf")}, dir.path() + QStringLiteral("/gone.dxf")}}) {
        spy.clear();
        ProgramChild second;
        second.start(s.arguments, dir.path());
        ASSERT_TRUE(second.finish(30000));
        EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.process().exitCode(), 255) << "exit(-1)";
        ASSERT_EQ(spy.size(), 1) << qPrintable(s.arguments.join(' '));
        EXPECT_EQ(spy.at(0).at(0).toString(), s.expected);
    }
}

// Children with a home of their own: a killed first instance leaves lock and socket behind, and neither
// keeps the next start from running; of two started together one runs.
TEST(HandOffProgramTest, KilledFirstInstanceBlocksNoLaterStart)
{
    if (ContravaTestEnv::programFile().isEmpty())
        GTEST_SKIP() << "the program is not built";
    QTemporaryDir home;
    const QString socket = channelIn(home.path());

    ProgramChild first(home.path());
    first.start({QStringLiteral("-url=http://10.1.2.3")});
    ASSERT_TRUE(waitUntil([&]() { return answers(socket); }, 30000)) << "the first instance never listened";
    // The refused address is in the first instance's log.
    const QString log = home.path() + QStringLiteral("/data/Harlo/Contrava/log.txt");
    EXPECT_TRUE(waitUntil(
        [&]() { return ContravaTestEnv::readFile(log).contains("Server address http://10.1.2.3 refused"); },
        30000))
        << ContravaTestEnv::readFile(log).constData();
    ::kill(pid_t(first.process().processId()), SIGKILL);
    ASSERT_TRUE(first.finish(10000));
    EXPECT_TRUE(QFile::exists(socket)) << "a killed instance leaves its socket";

    ProgramChild next(home.path());
    next.start({});
    ASSERT_TRUE(waitUntil([&]() { return answers(socket); }, 30000)) << "the next start did not take over";
    EXPECT_EQ(next.process().state(), QProcess::Running);

    ProgramChild second(home.path());
    second.start({});
    ASSERT_TRUE(second.finish(30000));
    EXPECT_EQ(second.process().exitCode(), 255);
}

TEST(HandOffProgramTest, OfTwoStartedTogetherOneRuns)
{
    if (ContravaTestEnv::programFile().isEmpty())
        GTEST_SKIP() << "the program is not built";
    QTemporaryDir home;
    ProgramChild a(home.path());
    ProgramChild b(home.path());
    a.start({});
    b.start({});
    ASSERT_TRUE(waitUntil(
        [&]() {
            return a.process().state() == QProcess::NotRunning || b.process().state() == QProcess::NotRunning;
        },
        30000));
    ProgramChild& ended = a.process().state() == QProcess::NotRunning ? a : b;
    ProgramChild& running = &ended == &a ? b : a;
    EXPECT_EQ(ended.process().exitCode(), 255);
    EXPECT_TRUE(waitUntil([&]() { return answers(channelIn(home.path())); }, 30000));
    EXPECT_EQ(running.process().state(), QProcess::Running);
}

} // namespace

namespace {

// The viewer form receives what a second start hands over: the engine re-emits the file and the minimised
// window comes back.
TEST(HandOffProgramTest, MinimisedViewerFormOpensTheFileAndComesForward)
{
    if (ContravaTestEnv::programFile().isEmpty())
        GTEST_SKIP() << "the program is not built";
    ASSERT_FALSE(app()->IsRuning());
    std::unique_ptr<ContravaMainForm> form = MainFormTest::makeForm();
    app()->connectHandOff(form.get());
    form->showMinimized();
    QCoreApplication::processEvents();
    QSignalSpy opened(app()->getBizEngine(), &hxBizEngine::sigOpenFile);

    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/rev-B.dxf");
    ContravaTestEnv::writeFile(file, "0\nEOF\n");
    ProgramChild second;
    second.start({file});
    ASSERT_TRUE(second.finish(30000));
    EXPECT_EQ(second.process().exitCode(), 255);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), file);
    EXPECT_FALSE(form->isMinimized());
    EXPECT_TRUE(form->isVisible());

    // A start without a file only brings the window forward.
    form->showMinimized();
    QCoreApplication::processEvents();
    ProgramChild third;
    third.start({});
    ASSERT_TRUE(third.finish(30000));
    EXPECT_EQ(third.process().exitCode(), 255);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_FALSE(form->isMinimized());
}

// The viewer window was closed while the compare window kept the program running: closing it closed its
// documents. A file handed over then opens in a new document of the window, which is shown again.
TEST(HandOffProgramTest, ClosedViewerFormOpensTheFileInANewDocument)
{
    if (ContravaTestEnv::programFile().isEmpty())
        GTEST_SKIP() << "the program is not built";
    ASSERT_FALSE(app()->IsRuning());
    std::unique_ptr<ContravaMainForm> form = MainFormTest::makeForm();
    app()->connectHandOff(form.get());
    form->open();
    form->show();
    QCoreApplication::processEvents();
    ASSERT_FALSE(form->mdiArea()->subWindowList().isEmpty());
    ASSERT_TRUE(form->close());
    ASSERT_TRUE(waitUntil([&]() { return form->mdiArea()->subWindowList().isEmpty(); }, 30000));
    ASSERT_FALSE(form->isVisible());
    QSignalSpy opened(app()->getBizEngine(), &hxBizEngine::sigOpenFile);

    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/rev-C.dxf");
    ContravaTestEnv::writeFile(file, "0\nEOF\n");
    ProgramChild second;
    second.start({file});
    ASSERT_TRUE(second.finish(30000));
    EXPECT_EQ(second.process().exitCode(), 255);
    ASSERT_TRUE(waitUntil([&]() { return opened.size() == 1; }, 30000));
    EXPECT_EQ(opened.at(0).at(0).toString(), file);
    EXPECT_TRUE(form->isVisible());
    // The document that receives the file existed before the engine passed the file on.
    EXPECT_EQ(form->mdiArea()->subWindowList().size(), 1);
}

} // namespace

namespace {

TEST(HandOffChannelNameTest, ALiveChannelKeepsItsName)
{
    QTemporaryDir dir;
    const QString name = dir.path() + QStringLiteral("/live");
    ContravaInstanceChannel first;
    ASSERT_TRUE(first.listen(name));
    ContravaInstanceChannel second;
    EXPECT_FALSE(second.listen(name));
    EXPECT_TRUE(first.isListening());
    EXPECT_TRUE(QFile::exists(name));
}

} // namespace
