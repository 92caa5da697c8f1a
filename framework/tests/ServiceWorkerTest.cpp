// The log upload and the UI-configuration update against a loopback REST server.
#include "FrameworkTestEnv.h"
#include "KVXAppInfo.h"
#include "KVXLogfileUploadWorker.h"
#include "KVXNetwork.h"
#include "KVXUiConfig.h"
#include "KVXUiConfigUpdateWorker.h"
#include "KVXZipFile.h"
#include "LogCapture.h"
#include "RestFake.h"
#include "ServiceTestFiles.h"
#include "VNLRegistry.h"
#include "hxUser.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using FrameworkTestEnv::app;
using FrameworkTestEnv::readFile;
using FrameworkTestEnv::writeFile;

// Each test gets its own REST server, and the application's server address points to it from
// SetUp() to TearDown(). The user, the network logs, the stored configuration and the singletons
// are shared by the whole process, so they are reset here and not left to the tests.
class ServiceWorkerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app()->setServerUrl(rest.base());
        app()->getUser()->setUserName("ann+qa@localhost", false);
        // The upload packs what it finds in this folder, so logs from another test would show up
        // as extra entries.
        QDir(app()->logNetworkFileDir()).removeRecursively();
        QFile::remove(ServiceTestFiles::storedConfig());
        // The file goes first and the instance second; the next getInstance() then starts without
        // the old document.
        KVXUiConfig::delInstance();
    }
    void TearDown() override
    {
        app()->setServerUrl(QString());
        // Dropped after the address is cleared, so the next test does not continue with the
        // network object used for this server.
        KVXNetwork::delInstance();
        QFile::remove(ServiceTestFiles::storedConfig());
        KVXUiConfig::delInstance();
    }
    QString errorLog() const { return m_dir.filePath("log_error.txt"); }

    QTemporaryDir m_dir;
    RestFake rest;
    LogCapture log;
};

TEST_F(ServiceWorkerTest, UploadWithoutNetworkLogsPacksTheErrorLogAlone)
{
    writeFile(errorLog(), "[CONTRAVA-2.1.0 start]\ncrashed\n");
    rest.answer("/api/uploadLog", 200, "{}");
    KVXLogfileUploadWorker worker(errorLog());
    EXPECT_TRUE(worker.doWork()) << log.text();
    // A successful upload deletes the log it has sent.
    EXPECT_FALSE(QFile::exists(errorLog()));

    const auto sent = rest.requestsTo("/api/uploadLog");
    ASSERT_EQ(sent.size(), 1u);
    // These counts are asserted because find() on a missing part would give the end iterator,
    // which is dereferenced below.
    ASSERT_EQ(sent[0].files.count("jsonPart"), 1u);
    ASSERT_EQ(sent[0].files.count("dataPart"), 1u);
    const QJsonObject json =
        QJsonDocument::fromJson(QByteArray::fromStdString(sent[0].files.find("jsonPart")->second.content))
            .object();
    EXPECT_EQ(json.value("service").toString(), "upload");
    const auto& data = sent[0].files.find("dataPart")->second;
    // The user name set in SetUp() passes through fileNamePart() unchanged, so it appears here as
    // it is.
    EXPECT_EQ(data.filename, "CONTRAVA_ann+qa@localhost_log");
    const QMap<QString, QByteArray> entries = ServiceTestFiles::unzip(data.content);
    EXPECT_EQ(entries.keys(), QStringList({"log_error.txt"}));
    EXPECT_EQ(entries.value("log_error.txt"), "[CONTRAVA-2.1.0 start]\ncrashed\n");
}

TEST_F(ServiceWorkerTest, UploadPacksTheThreeNewestNetworkLogs)
{
    writeFile(errorLog(), "error\n");
    // Five logs are written and three are expected in the archive: names[2] to names[4], the days
    // 3 to 5. The file other.log lies in the same folder and must be left out because its name
    // does not match.
    const QStringList names = ServiceTestFiles::writeNetworkLogs(app()->logNetworkFileDir());
    writeFile(app()->logNetworkFileDir() + "/other.log", "not a network log");
    rest.answer("/api/uploadLog", 200, "{}");
    KVXLogfileUploadWorker worker(errorLog());
    EXPECT_TRUE(worker.doWork()) << log.text();
    const auto sent = rest.requestsTo("/api/uploadLog");
    ASSERT_EQ(sent.size(), 1u);
    const QMap<QString, QByteArray> entries =
        ServiceTestFiles::unzip(sent[0].files.find("dataPart")->second.content);
    // The order is that of the sorted map keys: upper-case "K" comes before the lower-case "l" of
    // log_error.txt.
    EXPECT_EQ(entries.keys(), QStringList({names[2], names[3], names[4], "log_error.txt"}));
}

TEST_F(ServiceWorkerTest, FailedUploadKeepsTheLog)
{
    writeFile(errorLog(), "error\n");
    rest.answer("/api/uploadLog", 500, "<html>down</html>", "text/html");
    KVXLogfileUploadWorker worker(errorLog());
    EXPECT_FALSE(worker.doWork());
    // The log may be deleted only after a successful upload, otherwise a report would be lost with
    // a failed one.
    EXPECT_TRUE(QFile::exists(errorLog()));
    EXPECT_TRUE(log.contains("upload logfile failed.")) << log.text();

    // The first round failed by status code; this one uses another port, so the failure comes from
    // the connection and not from an answer.
    app()->setServerUrl(QStringLiteral("http://127.0.0.1:%1").arg(deadPort()));
    KVXLogfileUploadWorker refused(errorLog());
    EXPECT_FALSE(refused.doWork());
    EXPECT_TRUE(QFile::exists(errorLog()));
}

TEST_F(ServiceWorkerTest, UploadOfAMissingLog)
{
    KVXLogfileUploadWorker worker(errorLog());
    EXPECT_FALSE(worker.doWork());
    EXPECT_EQ(log.lines(), QStringList({"Log file is not exist."}));
    // The missing file is noticed before anything is sent.
    EXPECT_TRUE(rest.requests().empty());
}

TEST_F(ServiceWorkerTest, UserNamesNeverLeaveTheTemporaryFolder)
{
    const struct
    {
        const char* user;
        // Replacement is one character for one. In "../../x" the two leading dots and both slashes
        // become underscores while the inner dots stay, which gives "___.._x". Blanks, backslashes
        // and colons are replaced as well, and an empty name stays empty.
        const char* part;
    } cases[] = {{"ann+qa@example.com", "ann+qa@example.com"},
                 {"../../x", "___.._x"},
                 {".hidden", "_hidden"},
                 {"a b/c\\d:e", "a_b_c_d_e"},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(KVXLogfileUploadWorker::fileNamePart(c.user), c.part) << c.user;

    const QString temp = QDir::tempPath();
    QDir().mkpath(temp + "/a/b");
    app()->getUser()->setUserName("../../x", false);
    writeFile(errorLog(), "error\n");
    rest.answer("/api/uploadLog", 200, "{}");
    KVXLogfileUploadWorker worker(errorLog());
    EXPECT_TRUE(worker.doWork()) << log.text();
    // "CONTRAVA_" followed by "___.._x" and "_log.zip" gives the four underscores in a row. The
    // archive is still in the temporary folder after the upload.
    EXPECT_TRUE(QFile::exists(temp + "/CONTRAVA____.._x_log.zip"));
    // cleanPath() drops "CONTRAVA_.." together with the ".." after it, so this looks for x_log.zip
    // directly in the temporary folder, where the unreplaced name would have led.
    EXPECT_FALSE(QFile::exists(QDir::cleanPath(temp + "/CONTRAVA_../../x_log.zip")));
}

TEST_F(ServiceWorkerTest, UpdateQueryIsEncoded)
{
    app()->getUser()->setUserName("a+b@c", false);
    // The version contains a blank and an ampersand, and the user name a plus sign: characters
    // that change the meaning of a query when sent raw.
    ServiceTestFiles::storeConfig("7 & 8");
    rest.answer("/api/client-config/hasConfig", 200, R"({"newConfig":false})");
    KVXUiConfigUpdateWorker worker;
    EXPECT_TRUE(worker.doWork());
    const auto sent = rest.requestsTo("/api/client-config/hasConfig");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    // The blank becomes %20, "&" %26, "+" %2B and "@" %40. A raw "&" would start a new parameter,
    // and a raw "+" would be decoded as a blank.
    EXPECT_EQ(sent[0].target, "/api/client-config/hasConfig?configVersion=7%20%26%208&softVersion=" +
                                  app()->appVersion().toStdString() + "&email=a%2Bb%40c");
    // The server's decoded values must be the originals again, which rules out encoding twice.
    EXPECT_EQ(sent[0].params.find("email")->second, "a+b@c");
    EXPECT_EQ(sent[0].params.find("configVersion")->second, "7 & 8");
}

// Nothing announced, an error status or an answer that is no JSON: no download, and a successful run.
TEST_F(ServiceWorkerTest, UpdateWithoutAnnouncement)
{
    const struct
    {
        int status;
        // Only the JSON boolean true with a success status announces a configuration: the string
        // "true" does not count, nor does a true that comes with status 500.
        const char* body;
    } answers[] = {{200, R"({"newConfig":false})"}, {200, R"({"newConfig":"true"})"}, {200, "{}"},
                   {500, R"({"newConfig":true})"},  {200, "<html>newConfig</html>"},  {200, ""}};
    for (const auto& a : answers) {
        rest.answer("/api/client-config/hasConfig", a.status, a.body);
        KVXUiConfigUpdateWorker worker;
        EXPECT_TRUE(worker.doWork()) << a.body;
    }
    // The recordings add up over the loop, one question for each run.
    EXPECT_EQ(rest.requestsTo("/api/client-config/hasConfig").size(), std::size(answers));
    EXPECT_TRUE(rest.requestsTo("/api/client-config/download-config").empty());
    // SetUp() removed the file, so its existence would mean that one of the runs had written it.
    EXPECT_FALSE(QFile::exists(ServiceTestFiles::storedConfig()));
}

TEST_F(ServiceWorkerTest, UpdateStoresTheDownloadForTheNextStart)
{
    ServiceTestFiles::storeConfig("1.0");
    // This loads version 1.0 into the singleton, so that the check after the update can tell
    // whether the running program's document was replaced.
    EXPECT_EQ(KVXUiConfig::getInstance()->version(), "1.0");
    rest.answer("/api/client-config/hasConfig", 200, R"({"newConfig":true})");
    rest.answer("/api/client-config/download-config", 200, ServiceTestFiles::configDocument("9.1"),
                "application/xml");
    KVXUiConfigUpdateWorker worker;
    EXPECT_TRUE(worker.doWork()) << log.text();
    EXPECT_TRUE(log.contains("has new config...")) << log.text();
    EXPECT_TRUE(log.contains("Update UiConfig file finished.")) << log.text();
    // The running program keeps its document; the next load reads the stored one-entry archive.
    EXPECT_EQ(KVXUiConfig::getInstance()->version(), "1.0");
    EXPECT_EQ(ServiceTestFiles::storedEntries(), QStringList({"UiConfig.xml"}));
    // Only dropping the instance makes the next call read the archive again.
    KVXUiConfig::delInstance();
    EXPECT_EQ(KVXUiConfig::getInstance()->version(), "9.1");

    const auto sent = rest.requestsTo("/api/client-config/download-config");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    // Comparing with an empty list makes a failure print the names of the folders left behind.
    EXPECT_EQ(ServiceTestFiles::leftoverDownloadFolders(), QStringList());
}

// An announced configuration that does not arrive as a document: false, and the stored one stays.
TEST_F(ServiceWorkerTest, FailedDownloadKeepsTheStoredConfiguration)
{
    ServiceTestFiles::storeConfig("1.0");
    // The comparison is by bytes, so even rewriting the archive with the same document could be
    // noticed.
    const QByteArray before = readFile(ServiceTestFiles::storedConfig());
    rest.answer("/api/client-config/hasConfig", 200, R"({"newConfig":true})");
    const struct
    {
        int status;
        const char* body;
        // Each case fails at a different point: a proper document with status 500, a plain 404, a
        // page that is not well-formed XML because its br is not closed, and a well-formed one
        // whose root is html instead of UiConfig. The last shows that a parse without errors is
        // not enough.
        const char* type;
    } downloads[] = {{500, "<?xml version=\"1.0\"?><UiConfig version=\"6\"/>", "application/xml"},
                     {404, "missing", "text/plain"},
                     {200, "<!DOCTYPE html><html><body>Sign in<br></body></html>", "text/html"},
                     {200, "<html><body>Sign in</body></html>", "text/html"}};
    for (const auto& d : downloads) {
        // answer() replaces the entry for this path, while the announcement set above stays the
        // same for all rounds.
        rest.answer("/api/client-config/download-config", d.status, d.body, d.type);
        KVXUiConfigUpdateWorker worker;
        EXPECT_FALSE(worker.doWork()) << d.body;
        EXPECT_EQ(readFile(ServiceTestFiles::storedConfig()), before) << d.body;
    }
    EXPECT_FALSE(log.contains("Update UiConfig file finished.")) << log.text();
    EXPECT_EQ(ServiceTestFiles::leftoverDownloadFolders(), QStringList());
}

TEST_F(ServiceWorkerTest, NoBaseAddress)
{
    app()->setServerUrl(QString());
    // The address is emptied in the configuration store as well as in the application, so neither
    // of them can supply one.
    VNLRegistry::writeValue(QString(), KVXUtilityApp::serverUrlSetting(), QString());
    writeFile(errorLog(), "error\n");
    KVXUiConfigUpdateWorker update;
    EXPECT_FALSE(update.doWork());
    KVXLogfileUploadWorker upload(errorLog());
    EXPECT_FALSE(upload.doWork());
    EXPECT_TRUE(QFile::exists(errorLog()));
    // Without an address both workers give up silently and send nothing.
    EXPECT_TRUE(log.lines().isEmpty()) << log.text();
    EXPECT_TRUE(rest.requests().empty());
    // The store is not covered by TearDown(). The checks above are all EXPECTs, so this line is
    // reached even when one of them fails.
    ServiceTestFiles::removeSetting(KVXUtilityApp::serverUrlSetting());
}

} // namespace
