// The object-storage library through the network service against a signature-checking S3 fake:
// upload, existence, byte-equal download, refused signatures, missing objects and unusable names.
#include "FakeS3.h"
#include "KVXHttpClient.h"
#include "KVXNetwork.h"
#include "TestSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// Each case gets its own store, folder and network service. The members are built before SetUp
// writes the settings, and a case that needs other settings changes them before its first
// transfer.
class AwsClient : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings settings = testSettings();
        settings.setValue(QStringLiteral("ObjectStorage/Endpoint"), s3.endpoint());
        settings.setValue(QStringLiteral("ObjectStorage/Region"), QStringLiteral("eu-test-1"));
        settings.setValue(QStringLiteral("ObjectStorage/AccessKeyId"), QStringLiteral("AKTEST"));
        settings.setValue(QStringLiteral("ObjectStorage/SecretAccessKey"), QStringLiteral("sEcReT/+key"));
        settings.setValue(QStringLiteral("Paths/CommonDocuments"), work.path());
    }
    // Runs before the members are destroyed, so the service ends while the store and the folder
    // still exist.
    void TearDown() override { KVXNetwork::delInstance(); }

    // The file object closes on return, so the bytes are flushed before the path is used.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(work.path()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // These must match what SetUp writes. Escaping the slash or plus in the secret on the way
    // would show up as a refused signature.
    FakeS3 s3{"AKTEST", "sEcReT/+key", "eu-test-1"};
    QTemporaryDir work;
    KVXNetwork* net = KVXNetwork::getInstance();
};

// Keeps the largest values seen, since early calls may report 0: after (0, 0), (100, 300) and
// (300, 300) both fields hold 300.
struct Progress
{
    qint64 done = 0, total = 0;
    static void report(void* client, qint64 done, qint64 total)
    {
        auto* self = static_cast<Progress*>(client);
        self->done = std::max(self->done, done);
        self->total = std::max(self->total, total);
    }
};

// The 300 * 1024 = 307200 random bytes do not fit one default libcurl buffer, so the callbacks run
// repeatedly, and the space in the key exercises the encoding.
TEST_F(AwsClient, UploadThenDownloadByteEqual)
{
    QByteArray bytes(300 * 1024, '\0');
    for (char& b : bytes)
        b = static_cast<char>(QRandomGenerator::global()->bounded(256));
    const QString source = writeFile(QStringLiteral("plan.dwg"), bytes);
    const QString bucket = QStringLiteral("drawings");
    const QString key = QStringLiteral("project 7/rev-2/plan.dwg");

    EXPECT_FALSE(net->aws_s3_hasUpload(bucket, key));
    Progress up;
    ASSERT_TRUE(net->aws_s3_upload(bucket, key, source, &up, &Progress::report));
    EXPECT_EQ(up.done, bytes.size());
    EXPECT_EQ(s3.object("/drawings/project%207/rev-2/plan.dwg"), bytes);
    EXPECT_TRUE(net->aws_s3_hasUpload(bucket, key));

    // Nothing in this case creates the "down" folder, so the download has to.
    const QString target = QDir(work.path()).filePath(QStringLiteral("down/plan.dwg"));
    Progress down;
    ASSERT_TRUE(net->aws_s3_download(bucket, key, target, &down, &Progress::report));
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    EXPECT_EQ(down.done, bytes.size());
    // This covers the first existence check too, so its false came from a 404 and not from a
    // refusal.
    EXPECT_EQ(s3.refused(), 0);
}

TEST_F(AwsClient, NothingIsSentWhileTransfersAreAbortedForQuitting)
{
    const QString source = writeFile(QStringLiteral("a.dxf"), "0\nEOF\n");
    KVXHttpClient::abortTransfers();
    EXPECT_FALSE(
        net->aws_s3_upload(QStringLiteral("drawings"), QStringLiteral("a.dxf"), source, nullptr, nullptr));
    // The switch is reached through static functions and is not part of the fixture, so it is
    // reset here. The second upload then shows that only the abort stopped the first.
    KVXHttpClient::resumeTransfers();
    EXPECT_TRUE(s3.object("/drawings/a.dxf").isEmpty());
    EXPECT_TRUE(
        net->aws_s3_upload(QStringLiteral("drawings"), QStringLiteral("a.dxf"), source, nullptr, nullptr));
    EXPECT_EQ(s3.object("/drawings/a.dxf"), QByteArray("0\nEOF\n"));
}

TEST_F(AwsClient, MissingObjectLeavesNoFile)
{
    const QString target = QDir(work.path()).filePath(QStringLiteral("none.dwg"));
    // The failed download must leave no earlier file at the target either, and the empty listing
    // below rules out leftover temporary files.
    writeFile(QStringLiteral("none.dwg"), "old");
    EXPECT_FALSE(net->aws_s3_download(QStringLiteral("drawings"), QStringLiteral("absent.dwg"), target,
                                      nullptr, nullptr));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files), QStringList());
}

TEST_F(AwsClient, WrongSecretIsRefused)
{
    testSettings().setValue(QStringLiteral("ObjectStorage/SecretAccessKey"), QStringLiteral("guess"));
    const QString source = writeFile(QStringLiteral("a.dxf"), "0\nEOF\n");
    EXPECT_FALSE(
        net->aws_s3_upload(QStringLiteral("drawings"), QStringLiteral("a.dxf"), source, nullptr, nullptr));
    EXPECT_FALSE(net->aws_s3_hasUpload(QStringLiteral("drawings"), QStringLiteral("a.dxf")));
    // One refusal for the upload and one for the existence check, so neither request is repeated.
    EXPECT_EQ(s3.refused(), 2);
    EXPECT_TRUE(s3.object("/drawings/a.dxf").isEmpty());
}

TEST_F(AwsClient, UnusableNamesSendNothing)
{
    const QString source = writeFile(QStringLiteral("a.dxf"), "0\nEOF\n");
    // An empty key, a parent step, a "." part and a doubled slash are each turned down by
    // objectUrl. The bucket with a slash fails there too, and the missing file fails when it is
    // opened.
    for (const char* key : {"", "../other/a.dxf", "x/./a.dxf", "x//a.dxf"})
        EXPECT_FALSE(
            net->aws_s3_upload(QStringLiteral("drawings"), QString::fromUtf8(key), source, nullptr, nullptr))
            << key;
    EXPECT_FALSE(net->aws_s3_upload(QStringLiteral("a/b"), QStringLiteral("k"), source, nullptr, nullptr));
    EXPECT_FALSE(net->aws_s3_upload(QStringLiteral("drawings"), QStringLiteral("k"),
                                    QDir(work.path()).filePath(QStringLiteral("missing")), nullptr, nullptr));
    EXPECT_EQ(s3.requests(), 0);
}

TEST_F(AwsClient, NoEndpointNoTransfer)
{
    testSettings().remove(QStringLiteral("ObjectStorage/Endpoint"));
    EXPECT_FALSE(net->aws_s3_hasUpload(QStringLiteral("drawings"), QStringLiteral("k")));
    EXPECT_EQ(s3.requests(), 0);
}

} // namespace
