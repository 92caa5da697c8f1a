// login_grabs: the four pages of the launch window, the server search and the privacy notice as a person
// sees them, saved as PNGs into LOGIN_GRAB_DIR for the developer to look at. A tool a person runs (under
// xvfb-run for the real platform), not a test: it checks nothing, and ctest does not run it. It runs in the
// login tests' private home and with their scripted back end (LoginTestMain.cpp).
#include "KVXErrorCode.h"
#include "KVXLaunchFrame.h"
#include "KVXLineEdit.h"
#include "KVXLoginFrame.h"
#include "KVXNetworkProxyFrame.h"
#include "KVXSearchServerForm.h"
#include "LoginTestEnv.h"
#include "hxPrivatePolicyFrame.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

bool save(QWidget& widget, const char* name)
{
    return widget.grab().save(QStringLiteral(LOGIN_GRAB_DIR "/%1.png").arg(QLatin1String(name)));
}

} // namespace

TEST(LoginGrabs, PagesSearchAndNotice)
{
    LoginTestEnv::clearIni();
    LoginTestEnv::useKind(KVXCollaborator::LocalServer);
    ASSERT_TRUE(QDir().mkpath(LOGIN_GRAB_DIR));
    const struct
    {
        KVXLaunchPageIndex page;
        const char* name;
    } pages[] = {{KVXLaunchLoginPage, "login"},
                 {KVXLaunchSignUpPage, "signup"},
                 {KVXLaunchSignUpDonePage, "signup-done"},
                 {KVXLaunchProxyPage, "proxy"}};
    for (const auto& p : pages) {
        KVXLaunchFrame frame;
        frame.showPage(p.page);
        if (p.page == KVXLaunchLoginPage) {
            frame.loginPage()->userEdit()->setText("user@example.com");
            frame.loginPage()->passwordEdit()->setText("secret1");
            frame.loginPage()->passwordEdit()->setText(QString());
            frame.loginPage()->loginSlot();
        }
        if (p.page == KVXLaunchProxyPage)
            frame.proxyPage()->loadProxy();
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame, 30000));
        EXPECT_TRUE(save(frame, p.name));
    }
    // A login the server refused, in English as the program shows it: once with a reason the program knows,
    // once without.
    QTranslator english[3];
    const char* files[] = {LOGIN_QM, COLLABORATION_QM, UISTYLE_QM};
    for (int i = 0; i < 3; ++i)
        if (english[i].load(QString::fromUtf8(files[i])))
            QCoreApplication::installTranslator(&english[i]);
    for (const auto& refusal : {std::make_pair(KVX_ERROR_WRONG_ACCOUNT_OR_PASSWORD, "login-refused-why"),
                                std::make_pair(KVX_ERROR_LOGIN_REFUSED, "login-refused")}) {
        LoginScript* script = LoginTestEnv::useKind(KVXCollaborator::LocalServer);
        script->codes << refusal.first;
        KVXLaunchFrame frame;
        frame.showPage(KVXLaunchLoginPage);
        frame.loginPage()->userEdit()->setText("user@example.com");
        frame.loginPage()->passwordEdit()->setText("wrong-password");
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        frame.loginPage()->loginSlot();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.loginPage()->isWaiting(); }, 10000));
        EXPECT_TRUE(save(frame, refusal.second));
    }
    for (QTranslator& translator : english)
        QCoreApplication::removeTranslator(&translator);
    const auto search = LoginTestEnv::searchedForm();
    EXPECT_TRUE(save(*search, "server-search"));
    hxPrivatePolicyFrame notice;
    notice.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&notice, 30000));
    EXPECT_TRUE(save(notice, "privacy"));
    std::printf("login_grabs: pictures in %s\n", LOGIN_GRAB_DIR);
}
