// The local-server OCR manager: job conversion, ownership of the jobs and the forwarded reports.
#include "KVXCWLogin.h"
#include "KVXCWOCRParams.h"
#include "KVXCollaborator.h"
#include "KVXLocalCWOCRImpl.h"
#include "KVXOCRClient.h"
#include "KVXOCRParam.h"
#include "LocalTestEnv.h"
#include "RestFake.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

KVXCWOCRParams* job(const QString& file)
{
    QStringList languages{"en", "de"};
    QList<int> pages{1, 3};
    return new KVXCWOCRParams(languages, KVXCWOCRParams::Xlsx, pages, file);
}

// A front whose login manager has logged in as "Alice@Example.COM" of "ACME Corp" (or nobody). The front
// never frees its OCR manager: the test does.
std::unique_ptr<KVXLocalCWOCRImpl> ocrManager(RestFake& rest, bool loggedIn, const QByteArray& config)
{
    LocalTestEnv::writeConfig(config);
    LocalTestEnv::setServerUrl(rest.base());
    KVXCWLogin* login = LocalTestEnv::freshLoginManager();
    if (loggedIn) {
        rest.answer("/api/client-authenticate", 200, R"({"code":0})");
        EXPECT_EQ(login->login("Alice@Example.COM", "pw", KVXCWLogin::LoginPassword), KVX_ERROR_SUCCESS);
        login->setCompanyAccount("ACME Corp");
    }
    return std::unique_ptr<KVXLocalCWOCRImpl>(
        static_cast<KVXLocalCWOCRImpl*>(KVXCollaborator::getInstance()->ocrer()));
}

} // namespace

TEST(LocalOcr, JobConversionLowerCasesUserAndCompany)
{
    std::unique_ptr<KVXCWOCRParams> front(job("/data/plan.pdf"));
    std::unique_ptr<KVXOCRParam> converted(
        KVXLocalCWOCRImpl::toOcrParam(*front, "Alice@Example.COM", "ACME Corp"));
    EXPECT_EQ(converted->user(), "alice@example.com");
    EXPECT_EQ(converted->company(), "acme corp");
    EXPECT_EQ(converted->languages(), front->languages());
    EXPECT_EQ(converted->exportType(), front->exportType());
    EXPECT_EQ(converted->pageIndexes(), front->pageIndexes());
    EXPECT_EQ(converted->fileName(), "/data/plan.pdf");
}

TEST(LocalOcr, NoUserFreesTheJobsAndFails)
{
    RestFake rest;
    auto ocr = ocrManager(rest, false, "[Cloud]\nocr=http://127.0.0.1:9/service\n");
    ASSERT_NE(ocr, nullptr);
    // LeakSanitizer checks that both jobs are gone.
    EXPECT_FALSE(ocr->startOcr({job("a.pdf"), job("b.pdf")}));
    EXPECT_FALSE(ocr->startOcr({}));
}

TEST(LocalOcr, RefusingClientStillFreesTheJobs)
{
    RestFake rest;
    // No OCR address: the client refuses to start.
    auto ocr = ocrManager(rest, true, "[Cloud]\nocr=\n");
    ASSERT_NE(ocr, nullptr);
    EXPECT_FALSE(ocr->startOcr({job("a.pdf"), job("b.pdf")}));
}

TEST(LocalOcr, StartedJobsPassToTheClientAndReportsAreForwarded)
{
    RestFake rest;
    auto ocr = ocrManager(rest, true,
                          "[Cloud]\nocr=http://127.0.0.1:" + QByteArray::number(deadPort()) + "/service\n");
    ASSERT_NE(ocr, nullptr);
    QSignalSpy remain(ocr.get(), &KVXCWOCR::remainTime);
    QSignalSpy errors(ocr.get(), &KVXCWOCR::error);
    QSignalSpy finished(ocr.get(), &KVXCWOCR::finished);
    emit ocr->client()->waitingTime(7);
    ASSERT_EQ(remain.count(), 1);
    EXPECT_EQ(remain.at(0).at(0).toInt(), 7);

    // An empty list is the client's answer: nothing to run, started.
    EXPECT_TRUE(ocr->startOcr({}));
    EXPECT_TRUE(ocr->startOcr({job(LocalTestEnv::home() + "/missing.pdf")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return errors.count() + finished.count() > 0; }, 30000));
    ASSERT_GE(errors.count(), 1);
    EXPECT_TRUE(errors.at(0).at(0).toString().endsWith("missing.pdf"));
}
