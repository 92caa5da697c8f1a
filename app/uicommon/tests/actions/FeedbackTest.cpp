// The feedback form and its worker against a loopback REST server.
#include "KVXNetwork.h"
#include "KVXTitleBarBase.h"
#include "TestServers.h"
#include "UtilityTestApp.h"
#include "VNLRegistry.h"
#include "feedback/HDFeedbackDialog.h"
#include "feedback/HDFeedbackWorker.h"
#include "hxUser.h"

#include <QApplication>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

struct Received
{
    QMutex mutex;
    QByteArray body;
    QString path;
    int count = 0;
};

// A feedback server that takes the post and answers 201 only when released: in time, or late, after the
// client gave up.
class HeldServer
{
public:
    HeldServer()
    {
        m_server.server().set_keep_alive_max_count(1);
        m_server.server().Post("/api/feedbacks", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(m_mutex);
            ++m_arrived;
            m_changed.wait(lock, [this] { return m_released; });
            res.status = 201;
            res.set_content("{}", "application/json");
            ++m_answered;
        });
        m_server.start();
    }
    ~HeldServer() { release(); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.port()); }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    int arrived()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_arrived;
    }
    int answered()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_answered;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
    int m_arrived = 0;
    int m_answered = 0;
    LoopbackServer m_server; // last: stopped before the members its handler uses go
};

class FeedbackTest : public ::testing::Test
{
protected:
    void SetUp() override { app = ensureUtilityTestApp(); }
    void TearDown() override
    {
        // A post still on its way would reach the next case's forms.
        EXPECT_TRUE(QTest::qWaitFor([] { return !HDFeedbackDialog::sendingFeedback(); }, 120000));
        HDFeedbackDialog::forgetKeptFeedback();
        KVXNetwork::getInstance()->setProxy(KVXNetworkProxy());
        app->setServerUrl(QString());
        HDFeedbackDialog::setFailureHandler(nullptr);
    }

    // The network service's time-out, which a login has too, cut to 1 s the way the login tests set it:
    // through the service's proxy record.
    static void shortenTheTimeOut()
    {
        KVXNetworkProxy quick;
        quick.requestTimeout = 1000;
        KVXNetwork::getInstance()->setProxy(quick);
    }

    void recordReports()
    {
        HDFeedbackDialog::setFailureHandler([this](const QString& message) { reports << message; });
    }

    static void fill(HDFeedbackDialog& form)
    {
        form.emailEdit()->setText(QStringLiteral("ann@example.org"));
        form.feedbackEdit()->setPlainText(QStringLiteral("The overlay is slow."));
    }

    // The form holds the texts of fill(), and can edit and submit them (sending: it cannot).
    static void expectTexts(const HDFeedbackDialog& form, bool sending)
    {
        EXPECT_EQ(form.emailEdit()->text(), QStringLiteral("ann@example.org"));
        EXPECT_EQ(form.feedbackEdit()->toPlainText(), QStringLiteral("The overlay is slow."));
        EXPECT_EQ(!form.sendingIndicator()->isHidden(), sending);
        EXPECT_EQ(form.submitButton()->isEnabled(), !sending);
        EXPECT_EQ(form.emailEdit()->isReadOnly(), sending);
        EXPECT_EQ(form.feedbackEdit()->isReadOnly(), sending);
    }

    // A REST fake answering every feedback with the status.
    std::unique_ptr<LoopbackServer> startServer(int status)
    {
        auto server = std::make_unique<LoopbackServer>();
        // One request per connection: the server stops without waiting for an idle keep-alive.
        server->server().set_keep_alive_max_count(1);
        server->server().Post("/api/feedbacks",
                              [this, status](const httplib::Request& req, httplib::Response& res) {
                                  QMutexLocker lock(&received.mutex);
                                  received.body = QByteArray::fromStdString(req.body);
                                  received.path = QString::fromStdString(req.path);
                                  ++received.count;
                                  res.status = status;
                                  res.set_content("{}", "application/json");
                              });
        server->start();
        app->setServerUrl(QStringLiteral("http://127.0.0.1:%1").arg(server->port()));
        return server;
    }

    UtilityTestApp* app = nullptr;
    Received received;
    QStringList reports;
};

// Closes the warning box that the form shows, once it is up.
void closeModalSoon(QString* text)
{
    QTimer::singleShot(0, [text] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        if (text)
            for (QLabel* label : box->findChildren<QLabel*>())
                *text += label->text();
        box->close();
    });
}

TEST_F(FeedbackTest, EmptyFieldKeepsTheDialogAndItsTexts)
{
    HDFeedbackDialog dialog;
    EXPECT_EQ(dialog.size(), QSize(500, 400));
    dialog.emailEdit()->setText(QStringLiteral("ann@example.org"));
    QString warning;
    closeModalSoon(&warning);
    dialog.accept();
    EXPECT_TRUE(warning.contains(QStringLiteral("Please enter your email address and content.")))
        << warning.toStdString();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.emailEdit()->text(), QStringLiteral("ann@example.org"));
    EXPECT_TRUE(dialog.feedbackEdit()->toPlainText().isEmpty());
}

// The dialog says what it is, and its e-mail field stands clear of the line under the title bar.
TEST_F(FeedbackTest, TitledAndClearOfTheTitleLine)
{
    HDFeedbackDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Feedback"));
    ASSERT_NE(dialog.titleWidget()->titleLabel(), nullptr);
    EXPECT_EQ(dialog.titleWidget()->titleLabel()->text(), QStringLiteral("Feedback"));
    dialog.grab(); // lays the line out as painting does
    auto* line = dialog.titleWidget()->findChild<QFrame*>(QStringLiteral("line"));
    ASSERT_NE(line, nullptr);
    const int lineY = line->mapTo(&dialog, line->rect().center()).y();
    const int fieldTop = dialog.emailEdit()->mapTo(&dialog, QPoint(0, 0)).y();
    EXPECT_GE(fieldTop - lineY, 10) << "line at " << lineY << ", field at " << fieldTop;
}

TEST_F(FeedbackTest, BodyCarriesItsFieldsInOrder)
{
    auto server = startServer(201);
    HDFeedbackWorker worker(QStringLiteral("a|b@example.org|Layer \"0\" is missing"));
    EXPECT_TRUE(worker.doWork());
    QMutexLocker lock(&received.mutex);
    EXPECT_EQ(received.path, QStringLiteral("/api/feedbacks"));
    const QString user = app->getUser()->userName();
    const QByteArray expected =
        "{\"email\":" + QJsonDocument(QJsonArray{user}).toJson(QJsonDocument::Compact).mid(1).chopped(1) +
        ",\"satisfy\":false,\"help\":true,\"comment\":\"a|b@example.org|Layer \\\"0\\\" is "
        "missing\",\"md5\":\"\"}";
    EXPECT_EQ(received.body, expected);
    const QJsonObject object = QJsonDocument::fromJson(received.body).object();
    EXPECT_EQ(object.value("comment").toString(), QStringLiteral("a|b@example.org|Layer \"0\" is missing"));
}

struct StatusCase
{
    int status;
    bool succeeds;
};

class FeedbackStatus : public FeedbackTest, public ::testing::WithParamInterface<StatusCase>
{
};

TEST_P(FeedbackStatus, AnyTwoHundredSucceeds)
{
    auto server = startServer(GetParam().status);
    HDFeedbackWorker worker(QStringLiteral("x@y|text"));
    QSignalSpy finished(&worker, &HDFeedbackWorker::feedbackFinished);
    EXPECT_EQ(worker.doWork(), GetParam().succeeds);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().first().toBool(), GetParam().succeeds);
}

INSTANTIATE_TEST_SUITE_P(Statuses, FeedbackStatus,
                         ::testing::Values(StatusCase{201, true}, StatusCase{200, true},
                                           StatusCase{204, true}, StatusCase{500, false},
                                           StatusCase{404, false}),
                         [](const ::testing::TestParamInfo<StatusCase>& info) {
                             return "Http" + std::to_string(info.param.status);
                         });

TEST_F(FeedbackTest, NoListenerFails)
{
    app->setServerUrl(QStringLiteral("http://127.0.0.1:%1").arg(deadPort()));
    HDFeedbackWorker worker(QStringLiteral("x@y|text"));
    QSignalSpy finished(&worker, &HDFeedbackWorker::feedbackFinished);
    EXPECT_FALSE(worker.doWork());
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished.first().first().toBool());
}

TEST_F(FeedbackTest, NoServerAddressSendsNothing)
{
    auto server = startServer(201);
    app->setServerUrl(QString());
    VNLRegistry::writeValue(QString(), KVXUtilityApp::serverUrlSetting(), QString());
    HDFeedbackWorker worker(QStringLiteral("x@y|text"));
    EXPECT_FALSE(worker.doWork());
    QMutexLocker lock(&received.mutex);
    EXPECT_EQ(received.count, 0);
}

// A feedback that did not get through is reported when the worker ends, and the form stays open with its
// texts: sent again once the server takes it, the form closes. A connect that runs out of time reached no
// server, as a refused one.
TEST_F(FeedbackTest, FormStaysWithItsTextsUntilTheFeedbackIsSent)
{
    FullListener dropping;
    ASSERT_TRUE(dropping.full());
    const struct
    {
        int status; // 0: nothing listens
        const char* says;
        bool connectHangs = false;
    } cases[] = {{500, "500"}, {0, "could not be reached"}, {0, "could not be reached", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        std::unique_ptr<LoopbackServer> refusing;
        if (c.status) {
            refusing = startServer(c.status);
        } else if (c.connectHangs) {
            app->setServerUrl(dropping.url(QString()));
            // The connect time-out, cut from half a minute.
            KVXNetworkProxy quick;
            quick.connectTimeout = 1000;
            KVXNetwork::getInstance()->setProxy(quick);
        } else {
            app->setServerUrl(QStringLiteral("http://127.0.0.1:%1").arg(deadPort()));
        }
        QStringList reports;
        HDFeedbackDialog::setFailureHandler([&reports](const QString& message) { reports << message; });
        HDFeedbackDialog dialog;
        dialog.show();
        dialog.emailEdit()->setText(QStringLiteral("ann@example.org"));
        dialog.feedbackEdit()->setPlainText(QStringLiteral("The overlay is slow."));
        dialog.accept();
        EXPECT_FALSE(dialog.submitButton()->isEnabled()) << "a second post while the first runs";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !reports.isEmpty(); }, 30000));
        EXPECT_TRUE(reports.first().contains(QLatin1String(c.says))) << reports.first().toStdString();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(dialog.submitButton()->isEnabled());
        EXPECT_EQ(dialog.emailEdit()->text(), QStringLiteral("ann@example.org"));
        EXPECT_EQ(dialog.feedbackEdit()->toPlainText(), QStringLiteral("The overlay is slow."));

        refusing.reset();
        auto server = startServer(201);
        dialog.accept();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.result() == QDialog::Accepted; }, 30000));
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(reports.size(), 1);
        QMutexLocker lock(&received.mutex);
        EXPECT_EQ(QJsonDocument::fromJson(received.body).object().value("comment").toString(),
                  QStringLiteral("ann@example.org|The overlay is slow."));
    }
}

TEST_F(FeedbackTest, SubmittedSuccessIsQuiet)
{
    auto server = startServer(201);
    QStringList reports;
    HDFeedbackDialog::setFailureHandler([&reports](const QString& message) { reports << message; });
    {
        HDFeedbackDialog dialog;
        dialog.emailEdit()->setText(QStringLiteral("ann@example.org"));
        dialog.feedbackEdit()->setPlainText(QStringLiteral("Thanks"));
        dialog.accept();
    }
    QTRY_COMPARE_WITH_TIMEOUT(received.count, 1, 30000);
    // A fixed wait on purpose: no failure may be reported for the accepted post.
    QTest::qWait(100);
    EXPECT_TRUE(reports.isEmpty());
}

// A server that takes the post and does not answer: the form shows that it is sending, and once the
// network service's time-out has passed it says so over itself, with its texts.
TEST_F(FeedbackTest, ServerThatDoesNotAnswerInTimeIsSaidOverTheForm)
{
    HeldServer server;
    app->setServerUrl(server.base());
    shortenTheTimeOut();
    recordReports();
    HDFeedbackDialog form;
    form.show();
    fill(form);
    form.accept();
    expectTexts(form, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reports.isEmpty(); }, 60000));
    EXPECT_EQ(server.arrived(), 1);
    EXPECT_EQ(reports, QStringList{QStringLiteral("The feedback server did not answer in time.")});
    EXPECT_TRUE(form.isVisible());
    EXPECT_NE(form.result(), QDialog::Accepted);
    expectTexts(form, false);
}

// A form closed while it sends gives its texts to the next one, which waits for the same post (no second
// one) and, when that fails, says so over itself; the texts stay for the form after that.
TEST_F(FeedbackTest, FormClosedWhileSendingGivesItsTextsToTheNextOne)
{
    HeldServer server;
    app->setServerUrl(server.base());
    shortenTheTimeOut();
    recordReports();
    auto* first = new HDFeedbackDialog;
    first->show();
    fill(*first);
    first->accept();
    first->reject();
    delete first;

    HDFeedbackDialog second;
    second.show();
    expectTexts(second, true);
    second.accept();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reports.isEmpty(); }, 60000));
    EXPECT_EQ(reports, QStringList{QStringLiteral("The feedback server did not answer in time.")});
    EXPECT_EQ(server.arrived(), 1);
    EXPECT_TRUE(second.isVisible());
    expectTexts(second, false);
    second.reject();

    HDFeedbackDialog third;
    expectTexts(third, false);
}

// The answer to a post whose form was closed: a time-out is told once and the texts wait for the next form,
// whatever the server sends after it; an answer in time takes the texts away, quietly.
TEST_F(FeedbackTest, AnswerAfterTheFormClosed)
{
    const struct
    {
        const char* what;
        bool inTime;
    } cases[] = {{"late", false}, {"in time", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reports.clear();
        HeldServer server;
        app->setServerUrl(server.base());
        if (c.inTime)
            KVXNetwork::getInstance()->setProxy(KVXNetworkProxy());
        else
            shortenTheTimeOut();
        recordReports();
        {
            HDFeedbackDialog form;
            form.show();
            fill(form);
            form.accept();
            ASSERT_TRUE(QTest::qWaitFor([&] { return server.arrived() == 1; }, 30000));
        }
        if (c.inTime)
            server.release();
        ASSERT_TRUE(QTest::qWaitFor([] { return !HDFeedbackDialog::sendingFeedback(); }, 60000));
        server.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.answered() == 1; }, 30000));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();

        HDFeedbackDialog next;
        if (c.inTime) {
            EXPECT_TRUE(reports.isEmpty());
            EXPECT_TRUE(next.emailEdit()->text().isEmpty());
            EXPECT_TRUE(next.feedbackEdit()->toPlainText().isEmpty());
            continue;
        }
        ASSERT_EQ(reports.size(), 1);
        EXPECT_TRUE(
            reports.first().startsWith(QStringLiteral("The feedback server did not answer in time.")));
        EXPECT_TRUE(reports.first().contains(QStringLiteral("kept"))) << reports.first().toStdString();
        expectTexts(next, false);
    }
}

} // namespace
