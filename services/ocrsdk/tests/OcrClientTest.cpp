// The OCR client and its job protocol against a scripted service: upload, queue wait, confirmation,
// start, the page loop with its cache, cancellation, failures at every step, the running count, and
// archives that are empty, damaged, hostile or shared between concurrent jobs.
#include "KVXLog.h"
#include "KVXNetwork.h"
#include "KVXOCRClient.h"
#include "KVXOcrSleeper.h"
#include "OcrServer.h"
#include "TestSettings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <mutex>

namespace {

// Static, so the folder and the page cache in it outlive the single case. That is why documents
// must differ between cases.
QTemporaryDir& commonDocuments()
{
    static QTemporaryDir dir;
    return dir;
}

// One error report as received; the page is -1 for the whole document, 0 for a failed start,
// otherwise counted from 1.
struct Error
{
    QString file;
    int page;
    QString text;
};

// Gives each case its own scripted server, work folder and client, and records the client's
// signals in lists. Those lists need no lock because the reports are delivered while the test's
// own thread processes events. The sleeper is called on job threads, so sleeps has a mutex, and
// onSleep is to be set before a job starts.
class OcrClient : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The shared documents folder lives for the whole run, so it is made in the real temp folder
        // before the private one below stands in for it (which goes with the case).
        testSettings().setValue(QStringLiteral("Paths/CommonDocuments"), commonDocuments().path());
        // Page archives go to the temp folder; a private one keeps tests that ctest runs side by
        // side from seeing each other's archives.
        savedTmp = qgetenv("TMPDIR");
        // Must be set before a job asks for the temp folder, since both the archives and their
        // unpack folders are placed there.
        qputenv("TMPDIR", privateTemp.path().toLocal8Bit());
        KVXLog::initLog(work.filePath(QStringLiteral("log.txt")), QStringLiteral("test"), 0);
        // Notes the seconds and returns at once, so back-off and time limits are checked without
        // real waiting. The hook is called after the lock is released, because it may block for
        // long and sleepList would then block with it.
        KVXOcrSleeper::set([this](int seconds, const std::atomic<bool>&) {
            std::function<void()> hook;
            {
                std::lock_guard<std::mutex> lock(sleepMutex);
                sleeps << seconds;
                hook = onSleep;
            }
            if (hook)
                hook();
        });
        client.reset(KVXOCRClient::create());
        client->setServerUrl(server.url());
        QObject::connect(client.get(), &KVXOCRClient::pageOcred,
                         [this](QString file, int page, QString result) {
                             // pages and results grow together, so entry i of one belongs to entry
                             // i of the other.
                             pages << QStringLiteral("%1:%2").arg(QFileInfo(file).fileName()).arg(page);
                             results << result;
                         });
        QObject::connect(client.get(), &KVXOCRClient::finished,
                         [this](QString file) { finished << QFileInfo(file).fileName(); });
        QObject::connect(client.get(), &KVXOCRClient::error, [this](QString file, int page, QString text) {
            errors.push_back({file, page, text});
        });
        QObject::connect(client.get(), &KVXOCRClient::waitingTime, [this](int remain) { waits << remain; });
        QObject::connect(client.get(), &KVXOCRClient::fileUploaded,
                         [this](QString file) { uploaded << QFileInfo(file).fileName(); });
    }
    void TearDown() override
    {
        // The client goes first: its destructor waits for the jobs, which still use the sleeper,
        // the log and the network object taken down below.
        client.reset();
        KVXOcrSleeper::set(nullptr);
        KVXLog::closeLog();
        KVXNetwork::delInstance();
        // A null value means the variable was not set before, which differs from set but empty.
        if (savedTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTmp);
    }

    // A document of its own for every test, so no test finds another's pages in the cache.
    QString document(const QString& name = QStringLiteral("plan.pdf"))
    {
        const QString path = work.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The content holds the case's name and the file name. Documents of different cases
        // therefore have different digests, while a second call with the same name in one case
        // writes the same document again.
        f.write(QByteArray("%PDF-1.4 ") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                name.toUtf8());
        return path;
    }
    KVXOCRParam* param(const QString& file, QList<int> pageList,
                       QStringList languages = {QStringLiteral("chs"), QStringLiteral("eng")})
    {
        // The lists are by-value arguments because the constructor wants modifiable references.
        // The new object passes to the job once startOcr accepts it; until then the caller owns
        // it.
        return new KVXOCRParam(QStringLiteral("Ann"), QStringLiteral("ABC"), languages, KVXOCRParam::xml,
                               pageList, file);
    }
    // Delivers the jobs' reports until the client accepts work again.
    bool waitIdle(int timeoutMs = 30000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            QCoreApplication::processEvents();
            // Ended jobs delete themselves with deleteLater, which processEvents alone need not
            // carry out when no event loop is running.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // An empty batch is accepted only once the running count is back to 0, and it starts
            // nothing, so it serves as a probe for the idle state.
            if (client->startOcr({})) {
                // One more pass delivers what may still be queued before the case looks at its
                // lists.
                QCoreApplication::processEvents();
                return true;
            }
            QThread::msleep(2);
        }
        return false;
    }
    bool run(QList<KVXOCRParam*> params)
    {
        // A refused batch leaves the parameter objects with the caller, and there is nothing to
        // wait for.
        if (!client->startOcr(params))
            return false;
        return waitIdle();
    }
    QList<int> sleepList()
    {
        std::lock_guard<std::mutex> lock(sleepMutex);
        return sleeps;
    }
    QString logText() const
    {
        QFile f(work.filePath(QStringLiteral("log.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static QString readAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir privateTemp;
    QByteArray savedTmp;
    QTemporaryDir work;
    OcrServer server;
    std::unique_ptr<KVXOCRClient> client;
    std::mutex sleepMutex;
    QList<int> sleeps;
    std::function<void()> onSleep;
    QStringList pages, results, finished, uploaded;
    std::vector<Error> errors;
    QList<int> waits;
};

TEST_F(OcrClient, FullRunUploadsWaitsStartsAndFetchesEveryPage)
{
    const QString file = document();
    ASSERT_TRUE(run({param(file, {1, 3})}));
    // The first "hasupload" is answered no and leads to the upload, the second one confirms it.
    // Pages 1 and 3 go out as 0 and 2, and each is downloaded before the next is queried.
    EXPECT_EQ(server.calls(), QStringList({"hasupload", "upload", "remaintime", "hasupload", "ocrservice",
                                           "query:0", "download:0", "query:2", "download:2"}));
    EXPECT_EQ(uploaded, QStringList({"plan.pdf"}));
    EXPECT_EQ(pages, QStringList({"plan.pdf:1", "plan.pdf:3"}));
    EXPECT_EQ(finished, QStringList({"plan.pdf"}));
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(results.size(), 2);
    // The second result belongs to page 3, which the service knows as index 2.
    EXPECT_TRUE(readAll(results[1]).contains(QStringLiteral("index=\"2\""))) << results[1].toStdString();
    // The start's id travels with the later calls.
    EXPECT_EQ(server.lastRequest(QStringLiteral("query")).value(QStringLiteral("id")).toString(),
              QStringLiteral("job-9"));
    const QString log = logText();
    EXPECT_TRUE(log.contains(QStringLiteral("**Ocr Thread Begin")));
    EXPECT_TRUE(log.contains(QStringLiteral("PAGEOCRED:") + file + QStringLiteral("--3")));
    EXPECT_TRUE(log.contains(QStringLiteral("**Ocr Thread Finished")));
}

// A yes to the first "hasupload" skips the upload, yet the client still reports the file as
// uploaded. The id is given as a number here and has to come out as text in the next call.
TEST_F(OcrClient, DocumentTheServiceHoldsIsNotUploadedAgain)
{
    server.answer(QStringLiteral("hasupload"), [](const QJsonObject&, int) {
        return QJsonObject{{QStringLiteral("statuscode"), 1}, {QStringLiteral("id"), 4711}};
    });
    ASSERT_TRUE(run({param(document(), {1})}));
    EXPECT_FALSE(server.calls().contains(QStringLiteral("upload")));
    EXPECT_EQ(uploaded, QStringList({"plan.pdf"}));
    EXPECT_EQ(server.lastRequest(QStringLiteral("remaintime")).value(QStringLiteral("id")).toString(),
              QStringLiteral("4711"));
}

TEST_F(OcrClient, CachedPagesNeedNoPageCalls)
{
    client->setUseCache(true);
    const QString file = document();
    ASSERT_TRUE(run({param(file, {1, 2})}));
    ASSERT_EQ(results.size(), 2);
    // The copy outlives the helper's object, which the unique_ptr frees at the end of this
    // statement. cacheFileName needs a parameter object, and the one given to the job is gone by
    // now.
    KVXOCRParam probe = *std::unique_ptr<KVXOCRParam>(param(file, {1, 2}));
    EXPECT_EQ(results[0], client->cacheFileName(&probe, 0));
    EXPECT_TRUE(QFileInfo::exists(results[1]));

    const int before = server.calls().size();
    results.clear();
    ASSERT_TRUE(run({param(file, {1, 2})}));
    // The second run still checks the upload, asks for the queue and starts the recognition; what
    // the cache saves are the query and download calls.
    EXPECT_EQ(server.calls().mid(before),
              QStringList({"hasupload", "remaintime", "hasupload", "ocrservice"}));
    EXPECT_EQ(results, QStringList({client->cacheFileName(&probe, 0), client->cacheFileName(&probe, 1)}));
}

// State 3 is neither waiting, running nor done, so page 1 fails on its first answer without a
// sleep. Page 2 is done at once, which shows that one bad page does not end the loop.
TEST_F(OcrClient, PageStateOtherThanWaitingRunningOrDoneFailsThePage)
{
    server.answer(QStringLiteral("query"), [](const QJsonObject& request, int) {
        const int state = request.value(QStringLiteral("pageIndex")).toInt() == 0 ? 3 : 2;
        return QJsonObject{{QStringLiteral("statuscode"), 1}, {QStringLiteral("ocrstate"), state}};
    });
    ASSERT_TRUE(run({param(document(), {1, 2})}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].page, 1);
    EXPECT_EQ(errors[0].text, QStringLiteral("page 1 ocr failed"));
    EXPECT_EQ(pages, QStringList({"plan.pdf:2"}));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_TRUE(sleepList().isEmpty());
}

TEST_F(OcrClient, QueueWaitReportsAndBacksOff)
{
    server.answer(QStringLiteral("remaintime"), [](const QJsonObject&, int n) {
        static const int remain[] = {30, 20, 10, 5, 4, 3, 0};
        // n counts the calls from 0; from the seventh on the answer stays 0, which ends the wait.
        return QJsonObject{{QStringLiteral("statuscode"), 1},
                           {QStringLiteral("remaintime"), remain[std::min(n, 6)]}};
    });
    ASSERT_TRUE(run({param(document(), {1, 2})}));
    // Remaining time plus two seconds per page.
    EXPECT_EQ(waits, QList<int>({34, 24, 14, 9, 8, 7}));
    // The sixth wait drops from 16 back to 2 and does not go on doubling.
    EXPECT_EQ(sleepList(), QList<int>({1, 2, 4, 8, 16, 2}));
    EXPECT_EQ(finished.size(), 1);
}

// A remaining time of 0 leaves the queue loop before its report, and a page that is done at the
// first query gives no countdown either.
TEST_F(OcrClient, NoQueueMeansNoWaitingReport)
{
    ASSERT_TRUE(run({param(document(), {1})}));
    EXPECT_TRUE(waits.isEmpty());
}

// The constant no first causes an upload and then fails the five confirmation attempts, with a
// wait after each. The start must not be sent, and since the page loop is not reached there is no
// finished report.
TEST_F(OcrClient, ConfirmationThatNeverComesEndsTheJob)
{
    server.answer(QStringLiteral("hasupload"), [](const QJsonObject&, int) {
        return QJsonObject{{QStringLiteral("statuscode"), 0}};
    });
    ASSERT_TRUE(run({param(document(), {1})}));
    EXPECT_EQ(sleepList(), QList<int>({1, 2, 4, 8, 16}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].page, -1);
    EXPECT_EQ(errors[0].text, QStringLiteral("hasupload failed"));
    EXPECT_FALSE(server.calls().contains(QStringLiteral("ocrservice")));
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_TRUE(logText().contains(QStringLiteral("PAGEError(hasupload Failed):")));
}

// A service that never stops answering "waiting" or "running" ends the job at its time limit, counted in
// the job's own time (here the fake sleeps), wherever the job waits.
TEST_F(OcrClient, EndlessWaitingEndsAtTheJobTimeLimit)
{
    // The two cases hit the limit in different steps. In the queue the error is for the whole
    // document and no finished report comes; in the page loop it names page 1 and finished still
    // follows.
    struct Case
    {
        const char* label;
        const char* service;
        QJsonObject answer;
        int errorPage;
        QStringList finished;
    };
    const Case cases[] = {
        {"queue", "remaintime", {{"statuscode", 1}, {"remaintime", 60}}, -1, {}},
        {"page", "query", {{"statuscode", 1}, {"ocrstate", 1}}, 1, {"plan.pdf"}},
    };
    // One minute means 60 s of counted sleep, which the recording sleeper reaches almost at once.
    testSettings().setValue(QStringLiteral("Ocr/JobTimeoutMinutes"), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        errors.clear();
        finished.clear();
        {
            std::lock_guard<std::mutex> lock(sleepMutex);
            sleeps.clear();
        }
        // Empties the queue again, since the first case leaves it endless and the second has to
        // get through to its pages. The case's own answer is set afterwards and so replaces this
        // one where both concern the same service.
        server.answer(QStringLiteral("remaintime"), [](const QJsonObject&, int) {
            return QJsonObject{{QStringLiteral("statuscode"), 1}, {QStringLiteral("remaintime"), 0}};
        });
        const QJsonObject answer = c.answer;
        server.answer(QString::fromLatin1(c.service), [answer](const QJsonObject&, int) { return answer; });
        const int before = server.calls().size();
        ASSERT_TRUE(run({param(document(), {1, 2})}));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].page, c.errorPage);
        EXPECT_EQ(errors[0].text, QStringLiteral("ocr job time limit of 1 minutes reached"));
        EXPECT_EQ(finished, c.finished);
        int slept = 0;
        for (int s : sleepList())
            slept += s;
        // The last wait is cut to fit. In the queue 1+2+4+8+16+2+4+8 makes 45, and the next 16
        // becomes 15; on the page the waits reach 59, and the next 4 becomes 1.
        EXPECT_EQ(slept, 60);
        const QStringList calls = server.calls().mid(before);
        // The service is told to cancel only where recognition had been started, that is in the
        // page case.
        EXPECT_EQ(calls.contains(QStringLiteral("cancel")), c.errorPage > 0) << calls.join(' ').toStdString();
        EXPECT_FALSE(calls.contains(QStringLiteral("download")));
        EXPECT_TRUE(logText().contains(QStringLiteral("PAGEError(ocr job time limit of 1 minutes reached)")));
    }
    // Later cases need the default limit back, as the settings are shared.
    testSettings().remove(QStringLiteral("Ocr/JobTimeoutMinutes"));
}

TEST_F(OcrClient, OnlyTheFirstPageReportsWaiting)
{
    server.answer(QStringLiteral("query"), [](const QJsonObject& request, int) {
        static std::mutex mutex;
        static QMap<int, int> asked;
        std::lock_guard<std::mutex> lock(mutex);
        const int page = request.value(QStringLiteral("pageIndex")).toInt();
        // For each page index the first two queries answer running and the third answers done,
        // which makes two waits per page.
        const int state = asked[page]++ < 2 ? 1 : 2;
        return QJsonObject{{QStringLiteral("statuscode"), 1}, {QStringLiteral("ocrstate"), state}};
    });
    ASSERT_TRUE(run({param(document(), {2, 5})}));
    EXPECT_EQ(waits.size(), 2);
    // The countdown starts at 4 for two pages and runs on the real clock, so a range is checked
    // here and not exact values.
    for (int w : waits)
        EXPECT_TRUE(w >= 0 && w <= 4) << w;
    // The back-off starts again at 1 for the second page.
    EXPECT_EQ(sleepList(), QList<int>({1, 2, 1, 2}));
    EXPECT_EQ(pages, QStringList({"plan.pdf:2", "plan.pdf:5"}));
}

// Without pages the loop body is not entered, so the start is the last call and the job still ends
// with its normal finished report.
TEST_F(OcrClient, EmptyPageListStartsAndFinishes)
{
    ASSERT_TRUE(run({param(document(), {})}));
    EXPECT_EQ(server.calls().last(), QStringLiteral("ocrservice"));
    EXPECT_EQ(finished, QStringList({"plan.pdf"}));
    EXPECT_TRUE(logText().contains(QStringLiteral("**Ocr Thread Begin")));
    EXPECT_TRUE(logText().contains(QStringLiteral("**Ocr Thread Finished")));
}

TEST_F(OcrClient, CancelWhileWaitingEndsTheJob)
{
    server.answer(QStringLiteral("remaintime"), [](const QJsonObject&, int) {
        return QJsonObject{{QStringLiteral("statuscode"), 1}, {QStringLiteral("remaintime"), 60}};
    });
    // The cancel comes from the job's own thread in the middle of its first sleep. The job then
    // asks for the remaining time once more and sees the flag right after that answer.
    onSleep = [this] { client->cancel(); };
    ASSERT_TRUE(run({param(document(), {1})}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, QStringLiteral("cancel waiting"));
    EXPECT_EQ(errors[0].page, -1);
    EXPECT_FALSE(server.calls().contains(QStringLiteral("ocrservice")));
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_TRUE(logText().contains(QStringLiteral("PAGEError(cancel waiting): ")));
}

TEST_F(OcrClient, CancelInThePageLoopTellsTheServiceAndFinishes)
{
    server.answer(QStringLiteral("query"), [](const QJsonObject&, int) {
        return QJsonObject{{QStringLiteral("statuscode"), 1}, {QStringLiteral("ocrstate"), 0}};
    });
    onSleep = [this] { client->cancel(); };
    ASSERT_TRUE(run({param(document(), {1, 2, 3})}));
    const QStringList calls = server.calls();
    // The cancel falls into the sleep between the two queries. queryPage sends the first "cancel"
    // and gives page 1 up; the loop then meets the flag at page 2, sends the second and breaks
    // off, so pages 2 and 3 get no report.
    EXPECT_EQ(calls.mid(calls.indexOf(QStringLiteral("ocrservice"))),
              QStringList({"ocrservice", "query:0", "query:0", "cancel", "cancel"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, QStringLiteral("page 1 ocr failed"));
    EXPECT_EQ(finished, QStringList({"plan.pdf"}));
}

// Both attempts get a 404. The single sleep of 2 s is the pause between them, and after the second
// failure the page is given up while the job still finishes.
TEST_F(OcrClient, DownloadIsTriedTwice)
{
    server.answerDownload([](const QJsonObject&, int) { return OcrServer::Download{404, "gone"}; });
    ASSERT_TRUE(run({param(document(), {1})}));
    EXPECT_EQ(server.calls().filter(QStringLiteral("download")).size(), 2);
    EXPECT_EQ(sleepList(), QList<int>({2}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, QStringLiteral("page 1 ocrResult download failed"));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_TRUE(logText().contains(QStringLiteral("PAGEError(Download Failed):")));
}

TEST_F(OcrClient, SecondDownloadCanSucceed)
{
    server.answerDownload([](const QJsonObject&, int n) {
        // n is 0 for the first attempt, so the retry is the one that gets the usable archive.
        return n == 0 ? OcrServer::Download{500, "busy"}
                      : OcrServer::Download{200, makeZip({{QStringLiteral("r.xml"), "<ok/>"}})};
    });
    ASSERT_TRUE(run({param(document(), {1})}));
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(readAll(results[0]), QStringLiteral("<ok/>"));
}

TEST_F(OcrClient, BadArchivesFailThePageAndWriteNothingOutside)
{
    // The place where the entries with "../" would land, since a job unpacks into a folder
    // directly below the temp folder.
    const QString outside = QDir::temp().filePath(QStringLiteral("kvx-ocr-slip.xml"));
    QFile::remove(outside);
    const QByteArray whole = makeZip({{QStringLiteral("r.xml"), QByteArray(4000, 'x')}});
    // The second archive begins with a good entry, so it shows that one bad name rejects the whole
    // archive. The third is cut in half and so lacks the directory that a zip keeps at its end.
    const QList<QByteArray> archives = {
        makeZip({{QStringLiteral("../kvx-ocr-slip.xml"), "<evil/>"}}),
        makeZip(
            {{QStringLiteral("r.xml"), "<ok/>"}, {QStringLiteral("a/../../kvx-ocr-slip.xml"), "<evil/>"}}),
        whole.left(whole.size() / 2),
        makeZip({}),
        "not a zip at all",
    };
    // The same document is used each time, but the cache is off, so each round downloads anew.
    for (const QByteArray& archive : archives) {
        errors.clear();
        server.answerDownload([archive](const QJsonObject&, int) {
            return OcrServer::Download{200, archive};
        });
        ASSERT_TRUE(run({param(document(), {1})}));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].text, QStringLiteral("page 1 ocrResult download failed"));
    }
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_TRUE(results.isEmpty());
    // No page archive is left behind.
    EXPECT_TRUE(QDir::temp().entryList({QStringLiteral("{*}.zip")}).isEmpty());
}

TEST_F(OcrClient, ConcurrentJobsWithEqualEntryNamesKeepTheirOwnResults)
{
    const QString a = document(QStringLiteral("a.pdf"));
    const QString b = document(QStringLiteral("b.pdf"));
    // Two jobs run side by side in one batch, and the client counts as idle only when both have
    // ended.
    ASSERT_TRUE(run({param(a, {1, 2}), param(b, {1, 2})}));
    ASSERT_EQ(results.size(), 4);
    EXPECT_EQ(finished.size(), 2);
    for (int i = 0; i < results.size(); ++i) {
        // An entry such as "a.pdf:2" is split into file name and page, because the order in which
        // the two jobs report is not fixed.
        const QString file = pages[i].section(QLatin1Char(':'), 0, 0);
        const QString page = pages[i].section(QLatin1Char(':'), 1);
        KVXOCRParam probe = *std::unique_ptr<KVXOCRParam>(param(work.filePath(file), {1}));
        const QString text = readAll(results[i]);
        // The result text carries the digest of the document it was made for, so a file swapped
        // between the jobs would show here.
        EXPECT_TRUE(text.contains(probe.fileMD5())) << pages[i].toStdString() << " " << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("index=\"%1\"").arg(page.toInt() - 1)))
            << text.toStdString();
    }
    // Four different paths mean that no result was unpacked over another.
    EXPECT_EQ(QSet<QString>(results.begin(), results.end()).size(), 4);
}

// Three runs on one client: a failed upload, a normal run and a failed start. Each next run is
// accepted only because the running count also falls when a job ends early.
TEST_F(OcrClient, ClientIsReadyAgainAfterAnEarlyFailure)
{
    server.answerUpload(500);
    ASSERT_TRUE(run({param(document(), {1})}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].page, -1);
    EXPECT_EQ(errors[0].text, QStringLiteral("upload file failed"));
    EXPECT_TRUE(uploaded.isEmpty());
    EXPECT_TRUE(logText().contains(QStringLiteral("upload file:%1 failed").arg(work.filePath("plan.pdf"))));

    server.answerUpload(200);
    ASSERT_TRUE(run({param(document(), {1})}));
    EXPECT_EQ(pages, QStringList({"plan.pdf:1"}));

    // A failed start reports page 0.
    server.answer(QStringLiteral("ocrservice"), [](const QJsonObject&, int) {
        return QJsonObject{{QStringLiteral("statuscode"), 0}};
    });
    errors.clear();
    ASSERT_TRUE(run({param(document(), {1})}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].page, 0);
    EXPECT_EQ(errors[0].text, QStringLiteral("ocr failed"));
}

// A refused answer to the queue question ends the job at once; unlike the confirmation, this step
// is not repeated.
TEST_F(OcrClient, QueueAnswerFailureEndsTheJob)
{
    server.answer(QStringLiteral("remaintime"), [](const QJsonObject&, int) {
        return QJsonObject{{QStringLiteral("statuscode"), 0}};
    });
    ASSERT_TRUE(run({param(document(), {1})}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, QStringLiteral("get waitingtime failed"));
}

TEST_F(OcrClient, StartIsRefusedWithoutAddressOrWhileBusy)
{
    std::unique_ptr<KVXOCRClient> bare(KVXOCRClient::create());
    std::unique_ptr<KVXOCRParam> kept(param(document(), {1}));
    // Without an address the batch is refused and the object stays with the test, which is why a
    // unique_ptr may go on holding it and offer it again below.
    EXPECT_FALSE(bare->startOcr({kept.get()}));
    EXPECT_TRUE(client->startOcr({}));

    std::atomic<bool> release{false};
    // Holds the job in its first sleep, so the client is certain to be busy when the second start
    // is tried. The 30 s bound keeps a failed case from hanging.
    onSleep = [&release] {
        QElapsedTimer held;
        held.start();
        while (!release && held.elapsed() < 30000)
            QThread::msleep(1);
    };
    server.answer(QStringLiteral("remaintime"), [](const QJsonObject&, int n) {
        // The first answer of 5 sends the job into that one sleep; the following 0 lets it go on
        // after the release.
        return QJsonObject{{QStringLiteral("statuscode"), 1}, {QStringLiteral("remaintime"), n == 0 ? 5 : 0}};
    });
    ASSERT_TRUE(client->startOcr({param(document(), {1})}));
    EXPECT_FALSE(client->startOcr({kept.get()}));
    release = true;
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(finished.size(), 1);
}

TEST_F(OcrClient, DeletingTheClientCancelsAndWaitsForItsJobs)
{
    server.answer(QStringLiteral("remaintime"), [](const QJsonObject&, int) {
        return QJsonObject{{QStringLiteral("statuscode"), 1}, {QStringLiteral("remaintime"), 60}};
    });
    // The recording sleeper would return at once and the jobs would race to their time limit, so
    // this case needs waits that last.
    KVXOcrSleeper::set(nullptr); // real, cancellable waits
    ASSERT_TRUE(client->startOcr({param(document(), {1}), param(document(QStringLiteral("b.pdf")), {1})}));
    // A job is in its minute-long wait for the queue.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return server.calls().contains(QStringLiteral("remaintime")); }, 30000));
    QElapsedTimer clock;
    clock.start();
    // The destructor raises the cancel flag and waits for both threads; the real sleeper looks at
    // the flag at least about every 50 ms.
    client.reset();
    // A hang check only, generous for a loaded machine: the jobs would wait out their minute.
    EXPECT_LT(clock.elapsed(), 30000);
}

TEST(OcrParam, JsonAndTexts)
{
    QStringList languages{QStringLiteral("chs"), QStringLiteral("eng")};
    QList<int> pages{1, 3};
    // The path does not exist, so the digest stays empty; the JSON must still be complete.
    KVXOCRParam p(QStringLiteral("Ann.Lee"), QStringLiteral("ABC"), languages, KVXOCRParam::xml, pages,
                  QStringLiteral("/no/such/dir/plan.pdf"));
    QJsonObject info{{QStringLiteral("project"), 7}};
    p.setAddtionalInfo(info);
    const QJsonObject json = p.toJson();
    EXPECT_EQ(json.value(QStringLiteral("pageIndexes")).toArray(), QJsonArray({0, 2}));
    EXPECT_EQ(json.value(QStringLiteral("pageIndex")).toInt(), 0);
    EXPECT_EQ(json.value(QStringLiteral("company")).toString(), QStringLiteral("abc"));
    EXPECT_EQ(json.value(QStringLiteral("user")).toString(), QStringLiteral("ann.lee"));
    EXPECT_EQ(json.value(QStringLiteral("version")).toString(), QStringLiteral("v2"));
    EXPECT_EQ(json.value(QStringLiteral("languages")).toString(), QStringLiteral("chs,eng"));
    EXPECT_EQ(json.value(QStringLiteral("exportFormat")).toString(), QStringLiteral("xml"));
    EXPECT_EQ(json.value(QStringLiteral("FileName")).toString(), QStringLiteral("plan.pdf"));
    EXPECT_EQ(json.value(QStringLiteral("LocalFileName")).toString(),
              QStringLiteral("/no/such/dir/plan.pdf"));
    EXPECT_EQ(json.value(QStringLiteral("localFilename")).toString(),
              QStringLiteral("/no/such/dir/plan.pdf"));
    EXPECT_EQ(json.value(QStringLiteral("addtionalInfo")).toObject(), info);
    // The count includes both "localFilename" and "LocalFileName", which are separate keys because
    // JSON names are case-sensitive.
    EXPECT_EQ(json.size(), 13);
    EXPECT_EQ(p.pageIndexesString(), QStringLiteral("0;2;"));

    const struct
    {
        int type;
        // 7 and -1 lie outside the enum and must fall to "xml". The enum has int as its fixed
        // underlying type, so the cast below is well defined for them.
        const char* text;
    } types[] = {{0, "customxml"}, {1, "xml"}, {2, "rtf"}, {3, "xlsx"}, {7, "xml"}, {-1, "xml"}};
    for (const auto& t : types) {
        KVXOCRParam q(QString(), QString(), languages, static_cast<KVXOCRParam::OCRExportType>(t.type), pages,
                      QString());
        EXPECT_EQ(q.exportType(), QLatin1String(t.text)) << t.type;
    }
    QList<int> none;
    EXPECT_EQ(
        KVXOCRParam(QString(), QString(), languages, KVXOCRParam::xml, none, QString()).pageIndexesString(),
        QString());
}

TEST_F(OcrClient, CachePaths)
{
    const QString file = document();
    const QString cache = commonDocuments().path() + QStringLiteral("/Metrivo/KVX SC/Client/cache/");
    // Accepted names give a path below the cache folder. The last four hold a slash, a backslash
    // or "..", and give no path; "x..y" is refused although it is a single name.
    const struct
    {
        QStringList languages;
        int type;
        int page;
        const char* expected; // %1 = md5; empty: no cache file
    } cases[] = {
        {{QStringLiteral("chs"), QStringLiteral("eng")}, 1, 2, "v2/%1/chs,eng_2.xml"},
        {{QStringLiteral("eng")}, 3, 0, "v2/%1/eng_0.xlsx"},
        {{QStringLiteral("../../x")}, 1, 0, ""},
        {{QStringLiteral("a/b")}, 1, 0, ""},
        {{QStringLiteral("a\\b")}, 1, 0, ""},
        {{QStringLiteral("x..y")}, 1, 0, ""},
    };
    for (const auto& c : cases) {
        // The table is const while the constructor takes a modifiable list, hence the copy.
        QStringList languages = c.languages;
        QList<int> pageList{1};
        KVXOCRParam p(QString(), QString(), languages, static_cast<KVXOCRParam::OCRExportType>(c.type),
                      pageList, file);
        const QString expected =
            *c.expected ? cache + QString::fromLatin1(c.expected).arg(p.fileMD5()) : QString();
        EXPECT_EQ(client->cacheFileName(&p, c.page), expected) << c.languages.join(',').toStdString();
        // The same inputs always give the same file.
        EXPECT_EQ(client->cacheFileName(&p, c.page), client->cacheFileName(&p, c.page));
    }
    QStringList languages{QStringLiteral("eng")};
    QList<int> pageList{1};
    // A missing file has an empty digest, and without a digest there is no cache path.
    KVXOCRParam unreadable(QString(), QString(), languages, KVXOCRParam::xml, pageList,
                           work.filePath(QStringLiteral("missing.pdf")));
    EXPECT_EQ(client->cacheFileName(&unreadable, 0), QString());
}

} // namespace
