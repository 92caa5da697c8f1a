// The object-storage calls of the network service: a missing library, a stand-in library that records
// what it is handed (proxy record, texts, the local file's state), a library missing functions, and the
// log lines of every call and of the release.
#include "KVXAwsBridge.h"
#include "KVXAwsClientTypes.h"
#include "KVXNetwork.h"
#include "KVXNetworkImpl.h"
#include "KVXServiceLog.h"
#include "TestSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

namespace {

// One folder for the whole process, not one per test: the log keeps the path it got at its first
// line, so all tests here write to the same file.
QTemporaryDir& awsCommonDocuments()
{
    static QTemporaryDir dir;
    return dir;
}

class AwsBridge : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testSettings().setValue(QStringLiteral("Paths/CommonDocuments"), awsCommonDocuments().path());
        QFile::remove(KVXAwsBridge::libraryPath());
    }
    void TearDown() override
    {
        // The service goes before the file, so it does not outlive the library it was using.
        KVXNetwork::delInstance();
        QFile::remove(KVXAwsBridge::libraryPath());
    }
    // Puts a stand-in library into the program folder and returns it, loaded for the test's own questions.
    QLibrary& install(const char* builtFile)
    {
        // QFile::copy does not overwrite, so a file left at that path would make the copy fail.
        QFile::remove(KVXAwsBridge::libraryPath());
        EXPECT_TRUE(QFile::copy(QString::fromUtf8(builtFile), KVXAwsBridge::libraryPath()));
        // Loading from the same path as the service gives both the same library image, so what the
        // service's calls record there can be read through the probe.
        probe.setFileName(KVXAwsBridge::libraryPath());
        EXPECT_TRUE(probe.load()) << probe.errorString().toStdString();
        return probe;
    }
    // Returns the whole log up to now, including lines of earlier tests in this process. A check
    // that a text is absent therefore covers those lines too.
    static QString logText()
    {
        QFile f(KVXServiceLog::fileOf("KVXNetworkLog"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString localFile() const { return QDir(work.path()).filePath(QStringLiteral("sub/drawing.dxf")); }

    QTemporaryDir work;
    QLibrary probe;
};

struct Last
{
    KVXAwsProxyRecord proxy;
    QString first, objectName, third;
    bool localFileExisted = true;
    int calls = 0;
};

// Copies the record out through pointers. The function type must match the library's export
// exactly, because resolve returns an untyped pointer and the compiler cannot check the cast. If
// the export is not found, the defaults come back with calls at 0.
Last lastCall(QLibrary& library)
{
    using LastFn = void (*)(KVXAwsProxyRecord*, QString*, QString*, QString*, bool*, int*);
    Last last;
    auto fn = reinterpret_cast<LastFn>(library.resolve("recording_aws_last"));
    if (fn)
        fn(&last.proxy, &last.first, &last.objectName, &last.third, &last.localFileExisted, &last.calls);
    return last;
}

void answer(QLibrary& library, bool value)
{
    reinterpret_cast<void (*)(bool)>(library.resolve("recording_aws_answer"))(value);
}

TEST_F(AwsBridge, WithoutTheLibraryEveryCallFails)
{
    KVXNetwork* net = KVXNetwork::getInstance();
    QDir().mkpath(QFileInfo(localFile()).path());
    QFile old(localFile());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    EXPECT_FALSE(net->aws_s3_download(QStringLiteral("bucket"), QStringLiteral("obj-1"), localFile(), nullptr,
                                      nullptr));
    EXPECT_FALSE(
        net->aws_s3_upload(QStringLiteral("bucket"), QStringLiteral("obj-2"), localFile(), nullptr, nullptr));
    EXPECT_FALSE(net->aws_s3_hasUpload(QStringLiteral("bucket"), QStringLiteral("obj-3")));
    // The release line is written when the service is deleted, so the log is read only after this.
    KVXNetwork::delInstance();
    const QString log = logText();
    EXPECT_TRUE(log.contains(QStringLiteral("--->>>>aws_s3_download\nobj-1\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("load asw client library fail\nstatus:0<<<<---\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("--->>>>aws_s3_upload\nobj-2\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("--->>>>aws_s3_hasUpload\nobj-3\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("aws_s3_library release fail\n")));
    // Nothing was transferred, so the existing copy stays.
    EXPECT_TRUE(QFile::exists(localFile()));
}

TEST_F(AwsBridge, LibraryGetsTheProxyRecordAndTheTexts)
{
    QLibrary& library = install(RECORDING_AWS_FULL);
    KVXNetwork* net = KVXNetwork::getInstance();
    // Type 0 also reaches the library as "http", unlike getProxy, which puts no scheme before the
    // host for that type.
    const struct
    {
        int type;
        const char* scheme;
    } kinds[] = {{0, "http"}, {1, "http"}, {2, "socks5"}};
    for (const auto& kind : kinds) {
        KVXNetworkProxy proxy;
        proxy.type = kind.type;
        proxy.host = QStringLiteral("proxy.example");
        proxy.port = 8080;
        proxy.user = QStringLiteral("pu");
        proxy.password = QStringLiteral("Px-SECRET-77");
        // Set anew in each round on the same service, so the second and third rounds show that a
        // changed proxy reaches a library already in use.
        net->setProxy(proxy);
        answer(library, true);
        EXPECT_TRUE(net->aws_s3_upload(QStringLiteral("b"), QStringLiteral("k/1"), QStringLiteral("/x/y"),
                                       nullptr, nullptr));
        const Last last = lastCall(library);
        EXPECT_EQ(last.proxy.scheme, QLatin1String(kind.scheme));
        EXPECT_EQ(last.proxy.host, QStringLiteral("proxy.example"));
        EXPECT_EQ(last.proxy.port, 8080);
        EXPECT_EQ(last.proxy.user, QStringLiteral("pu"));
        EXPECT_EQ(last.proxy.password, QStringLiteral("Px-SECRET-77"));
        EXPECT_EQ(last.first, QStringLiteral("b"));
        EXPECT_EQ(last.objectName, QStringLiteral("k/1"));
        EXPECT_EQ(last.third, QStringLiteral("/x/y"));
    }
    // A false from the library must come through as the call's own result.
    answer(library, false);
    EXPECT_FALSE(net->aws_s3_hasUpload(QStringLiteral("b"), QStringLiteral("k/2")));
    EXPECT_EQ(lastCall(library).objectName, QStringLiteral("k/2"));
    // The password was handed to the library three times above, yet must appear nowhere in the
    // log.
    EXPECT_FALSE(logText().contains(QStringLiteral("Px-SECRET-77")));
}

// The old copy goes before the library is called, so even a failed download leaves no stale file
// behind. This differs from the case without a library, where nothing is called and the copy
// stays.
TEST_F(AwsBridge, DownloadRemovesTheOldCopyFirst)
{
    QLibrary& library = install(RECORDING_AWS_FULL);
    KVXNetwork* net = KVXNetwork::getInstance();
    QDir().mkpath(QFileInfo(localFile()).path());
    QFile old(localFile());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("stale");
    old.close();
    answer(library, false);
    // The callback is a plain function pointer and cannot capture, so the object to fill travels
    // as the client pointer.
    struct Progress
    {
        qint64 done = 0, total = 0;
        static void report(void* client, qint64 done, qint64 total)
        {
            static_cast<Progress*>(client)->done = done;
            static_cast<Progress*>(client)->total = total;
        }
    } progress;
    EXPECT_FALSE(net->aws_s3_download(QStringLiteral("b"), QStringLiteral("k"), localFile(), &progress,
                                      &Progress::report));
    EXPECT_FALSE(lastCall(library).localFileExisted);
    EXPECT_FALSE(QFile::exists(localFile()));
    // These values land here only if the service passes on both the callback and the client
    // pointer unchanged.
    EXPECT_EQ(progress.done, 5);
    EXPECT_EQ(progress.total, 10);

    // The folder is made when missing.
    QDir(QFileInfo(localFile()).path()).removeRecursively();
    answer(library, true);
    EXPECT_TRUE(
        net->aws_s3_download(QStringLiteral("b"), QStringLiteral("k"), localFile(), nullptr, nullptr));
    EXPECT_TRUE(QFileInfo(QFileInfo(localFile()).path()).isDir());
    KVXNetwork::delInstance();
    EXPECT_TRUE(logText().contains(QStringLiteral("\nstatus:1<<<<---\n")));
    EXPECT_TRUE(logText().contains(QStringLiteral("aws_s3_library release success\n")));
}

// This library loads but lacks functions, so the failure is logged under the function's name and
// not as a failed load. The release is logged as failed too.
TEST_F(AwsBridge, MissingFunctionsAreNamedInTheLog)
{
    install(RECORDING_AWS_PARTIAL);
    KVXNetwork* net = KVXNetwork::getInstance();
    EXPECT_FALSE(net->aws_s3_hasUpload(QStringLiteral("b"), QStringLiteral("k")));
    KVXNetwork::delInstance();
    // Compared letter by letter, so the spelling here must stay the same as in the service's
    // message.
    EXPECT_TRUE(logText().contains(
        QStringLiteral("resove asw client library aws_s3_hasUpload_fun fail\nstatus:0<<<<---\n")));
    EXPECT_TRUE(logText().contains(QStringLiteral("aws_s3_library release fail\n")));
}

} // namespace
