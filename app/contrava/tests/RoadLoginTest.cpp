// The login road in one process (the e2e script drives the same road in the real program): Login on the
// quick access bar, user and password, the privacy notice, the user in the status bar; then the stored
// token logs in again without a window.
#include "ContravaTestEnv.h"
#include "MainFormTestSupport.h"
#include "ModalWindowDriver.h"
#include "RestFake.h"

#include "ContravaApp.h"
#include "ContravaMainForm.h"
#include "ContravaRibbonStatusBar.h"
#include "KVXAppInfo.h"
#include "KVXLaunchFrame.h"
#include "KVXLineEdit.h"
#include "KVXLoginFrame.h"
#include "KVXPushButton.h"
#include "KVXUiConfig.h"
#include "VNLRegistry.h"
#include "hxBizEngine.h"
#include "hxPrivatePolicyFrame.h"
#include "hxUser.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Finds the label whether the status bar field is one itself or merely contains one. A missing
// bar, field or label gives an empty string, so the test can poll this while the bar is still
// changing.
QString userShownBy(ContravaMainForm* form)
{
    auto* bar = qobject_cast<ContravaRibbonStatusBar*>(form->statusBar());
    QWidget* field = bar ? bar->field(ContravaRibbonStatusBar::UserField) : nullptr;
    auto* label =
        field ? (qobject_cast<QLabel*>(field) ? qobject_cast<QLabel*>(field) : field->findChild<QLabel*>())
              : nullptr;
    return label ? label->text() : QString();
}

TEST(ContravaRoad, LoginWithConsentShowsTheUserAndTheTokenLogsInAgain)
{
    RestFake rest;
    // The answer says agreeGDPR false and the configuration below sets checkGDPR true; together
    // they call for the privacy notice, the second window of this road. The idToken is the value
    // looked for again at the end.
    rest.answer("/api/client-authenticate", 200,
                R"({"code":0,"id":"u-road","idToken":"road-token-3e9","agreeGDPR":false})");
    rest.answer("/api/check-authenticate", 200, R"({"id":"u-road","idToken":"road-token-3e9"})");
    rest.answer("/v3/api/updatePrivacyStatus", 200, R"({"code":0})");
    // Both settings lead to the fake server and are written before the form exists, so nothing in
    // the form's start can pick up another address.
    VNLRegistry::writeValue(QString(), KVXUtilityApp::serverUrlSetting(), rest.base());
    VNLRegistry::writeValue(QStringLiteral("Account"), QStringLiteral("BaseUrl"), rest.base());
    // The collaboration back end, where the program loads it from.
    const QString backEnd = ContravaTestEnv::programDir() + QStringLiteral("/libKVXLocalCollaboration.so");
    // The copy would fail on a file left by an earlier run, since QFile::copy() does not
    // overwrite.
    QFile::remove(backEnd);
    ASSERT_TRUE(QFile::copy(QStringLiteral(CONTRAVA_LOCAL_BACKEND), backEnd));
    // The UI configuration asks for consent.
    ASSERT_TRUE(KVXUiConfig::getInstance()->saveText(
        QStringLiteral("<?xml version=\"1.0\"?><UiConfig version=\"1\" checkGDPR=\"true\"/>")));
    KVXUiConfig::delInstance();

    std::unique_ptr<ContravaMainForm> form = MainFormTest::makeForm();
    form->open();
    form->show();
    QAction* login = nullptr;
    // With several matches the last one is kept; with none the pointer stays null and the test
    // stops before triggering it.
    for (QAction* action : form->findChildren<QAction*>(QStringLiteral("Login")))
        login = action;
    ASSERT_NE(login, nullptr) << "no Login command on the quick access bar";

    const QString user = QStringLiteral("road.user@example.com");
    // The driver has to be in place before trigger(), because the modal windows are handled while
    // that call is still running. An ASSERT inside a step leaves only that step, not the test, so
    // the count of finished steps is checked afterwards.
    ModalWindowDriver steps({[&](QWidget* modal) {
                                 auto* launch = qobject_cast<KVXLaunchFrame*>(modal);
                                 ASSERT_NE(launch, nullptr);
                                 QTest::keyClicks(launch->loginPage()->userEdit(), user);
                                 QTest::keyClicks(launch->loginPage()->passwordEdit(),
                                                  QStringLiteral("road-pass"));
                                 launch->loginPage()->loginSlot();
                             },
                             [&](QWidget* modal) {
                                 auto* notice = qobject_cast<hxPrivatePolicyFrame*>(modal);
                                 ASSERT_NE(notice, nullptr);
                                 // Consent is ticked before the start button is clicked, as a user
                                 // would have to do it.
                                 notice->checkBox()->setChecked(true);
                                 notice->startButton()->click();
                             }});
    login->trigger();
    EXPECT_EQ(steps.done(), 2u);
    // Exactly one request shows that the login was not sent twice; the single privacy update shows
    // that the consent reached the server.
    ASSERT_EQ(rest.requestsTo("/api/client-authenticate").size(), 1u);
    EXPECT_EQ(rest.requestsTo("/v3/api/updatePrivacyStatus").size(), 1u);
    // The status bar may change only after trigger() has returned, so the name is polled for up to
    // 30 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&]() { return userShownBy(form.get()) == user; }, 30000))
        << qPrintable(userShownBy(form.get()));

    // The next start logs in by the stored token, with no window.
    auto* app = qobject_cast<ContravaApp*>(QCoreApplication::instance());
    EXPECT_EQ(app->getUser()->token(), QStringLiteral("road-token-3e9"));
    // This driver's only step is a failure, so any modal window it meets during the automatic
    // login is reported with its class name.
    ModalWindowDriver none(
        {[](QWidget* modal) { ADD_FAILURE() << "a window opened: " << modal->metaObject()->className(); }});
    // Nothing is restarted here: the same application object, still holding the user and token of
    // the first login, runs the automatic one.
    app->getBizEngine()->autoLogin();
    QCoreApplication::processEvents();
    const auto checks = rest.requestsTo("/api/check-authenticate");
    // This has to be an ASSERT, since the next line reads the first element.
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].header("Authorization"), "Bearer road-token-3e9");
    // The answer to the token check carries only the id u-road, yet the bar must go on showing the
    // user name typed at the first login.
    EXPECT_EQ(userShownBy(form.get()), user);
    EXPECT_EQ(none.done(), 0u);
}

} // namespace
