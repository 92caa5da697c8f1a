/*
 * Checks signing up from the input check to the page shown afterwards. The two tables test the
 * decisions alone: what the form says about its input, and how a status and body are judged. One
 * test then runs the whole path, first against a local fake server and then against a closed port.
 * The server address it sets belongs to the shared application object, so it is emptied again at
 * the end.
 */
#include "KVXLabel.h"
#include "KVXLicense.h"
#include "KVXLineEdit.h"
#include "KVXPushButton.h"
#include "KVXRegisterDoneForm.h"
#include "KVXRegisterForm.h"
#include "KVXRegisterRequest.h"
#include "LoginTestEnv.h"
#include "RestFake.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void fill(KVXRegisterForm& form, const QString& mail, const QString& password, const QString& confirm)
{
    form.emailEdit()->setText(mail);
    form.passwordEdit()->setText(password);
    form.confirmEdit()->setText(confirm);
}

// Port 0 lets the system choose a free port. The server closes when the function returns, so the
// number handed back has no listener and a connection to it is refused.
int closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

} // namespace

TEST(RegisterForm, InputCheckTable)
{
    KVXRegisterForm form;
    // An empty message means the input is accepted. Capitals in the mail address are fine, but a
    // domain without a dot is not. The confirmation is compared with regard to case, and an empty
    // password is reported as such even though both fields match. Letters alone and digits alone
    // are refused, and the last password has 17 characters, one above the limit.
    const struct
    {
        const char* mail;
        const char* password;
        const char* confirm;
        const char* message;
    } cases[] = {
        {"", "abc123", "abc123", "邮箱不能为空"},
        {"User.Name@Example.COM", "abc123", "abc123", ""},
        {"user@example", "abc123", "abc123", "邮箱格式错误"},
        {"user@example.com", "", "", "密码不能为空"},
        {"user@example.com", "abc123", "ABC123", "确认密码与密码不一致"},
        {"user@example.com", "abcdef", "abcdef",
         "使用6-16字符,除了字母,至少包含一个数字或符号(! @ # $ % * _ - + =)"},
        {"user@example.com", "123456", "123456",
         "使用6-16字符,除了字母,至少包含一个数字或符号(! @ # $ % * _ - + =)"},
        {"user@example.com", "abcdefgh123456789", "abcdefgh123456789",
         "使用6-16字符,除了字母,至少包含一个数字或符号(! @ # $ % * _ - + =)"},
    };
    for (const auto& c : cases) {
        fill(form, QString::fromUtf8(c.mail), c.password, c.confirm);
        EXPECT_EQ(form.checkInput(), QString::fromUtf8(c.message)) << c.mail << " " << c.password;
    }
}

TEST(RegisterForm, ButtonFollowsConsent)
{
    KVXRegisterForm form;
    EXPECT_FALSE(form.signUpButton()->isEnabled());
    form.consentBox()->setChecked(true);
    // The fields are still empty here: the button depends on the consent box, not on the input.
    EXPECT_TRUE(form.signUpButton()->isEnabled());
    form.consentBox()->setChecked(false);
    EXPECT_FALSE(form.signUpButton()->isEnabled());
}

TEST(RegisterRequest, ReplyTable)
{
    KVXLicense* client = KVXLicense::getInstance();
    // Only status 200 with the number 0 as code is a success. A missing code, or the text "0" in
    // place of the number, is judged as error 10000. A body that is not JSON gets its own message,
    // and status 500 outweighs a good code in the body. The last row gives the same text that the
    // form shows for a closed port.
    const struct
    {
        int status;
        const char* body;
        bool success;
        QString message;
    } cases[] = {
        {200, "{\"code\":0}", true, QString()},
        {200, "{\"code\":11100}", false, client->errorString(11100)},
        {200, "{}", false, client->errorString(10000)},
        {200, "{\"code\":\"0\"}", false, client->errorString(10000)},
        {200, "not json", false, QString::fromUtf8("注册服务器的回复无法识别，请稍后再试。")},
        {200, "", false, QString::fromUtf8("注册服务器的回复无法识别，请稍后再试。")},
        {500, "{\"code\":0}", false, QString::fromUtf8("注册服务器出错（HTTP 500），请稍后再试。")},
        {7, "", false, client->errorString(-1)},
    };
    for (const auto& c : cases) {
        const KVXRegisterRequest::Outcome outcome = KVXRegisterRequest::judge(c.status, c.body);
        EXPECT_EQ(outcome.success, c.success) << c.status << " " << c.body;
        EXPECT_EQ(outcome.message, c.message) << c.status << " " << c.body;
    }
}

TEST(RegisterForm, SignsUpOffTheGuiThreadAgainstTheServer)
{
    RestFake server;
    server.answer("/api/cloud-auth/register", 200, "{\"code\":0}");
    LoginTestEnv::setServerUrl(server.base());
    KVXRegisterForm form;
    QSignalSpy done(&form, &KVXRegisterForm::sigSignUpDone);
    fill(form, "new@example.com", "Sentinel#Pw1", "Sentinel#Pw1");
    form.consentBox()->setChecked(true);
    form.slotSignUp();
    // slotSignUp returns while the request is still under way, so the form must be busy at once,
    // with its button off against a second sign-up.
    EXPECT_TRUE(form.isBusy());
    EXPECT_FALSE(form.signUpButton()->isEnabled());
    // The wait also processes events, without which the result could not reach the form.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isBusy(); }, 30000));
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.at(0).at(0).toString(), "new@example.com");
    EXPECT_TRUE(form.emailEdit()->text().isEmpty());
    const auto requests = server.requestsTo("/api/cloud-auth/register");
    ASSERT_EQ(requests.size(), 1u);
    // The ticked consent box has to arrive at the server as part of the request.
    EXPECT_NE(requests[0].body.find("\"agreeGDPR\":true"), std::string::npos);

    // A closed port: the network text, and the page stays usable.
    LoginTestEnv::setServerUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
    // The success above emptied the mail field, so the form is filled again. The consent box is
    // not ticked anew.
    fill(form, "new@example.com", "Sentinel#Pw1", "Sentinel#Pw1");
    form.slotSignUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isBusy(); }, 30000));
    // Still 1 from the first sign-up: a failed one emits no signal.
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(form.message()->text(), KVXLicense::getInstance()->errorString(-1));
    EXPECT_FALSE(form.message()->text().contains("Sentinel#Pw1"));
    EXPECT_TRUE(form.signUpButton()->isEnabled());
    LoginTestEnv::setServerUrl(QString());
}

TEST(RegisterDoneForm, MailLinkIsBuiltNotPasted)
{
    // The domain is compared without regard to case, and gmail.com leads to mail.google.com. Other
    // domains get "mail." put in front, so example.org becomes mail.example.org.
    EXPECT_EQ(KVXRegisterDoneForm::mailUrl("me@GMail.com").toString(), "https://mail.google.com");
    EXPECT_EQ(KVXRegisterDoneForm::mailUrl("me@example.org").toString(), "https://mail.example.org");
    KVXRegisterDoneForm page;
    // The first address carries an extra attribute after a space, the second closes a quote and
    // opens a tag. Neither may turn up in the label's text.
    page.setEmail("x@evil.com onmouseover=alert(1)>");
    EXPECT_FALSE(page.activationText()->text().contains("onmouseover"));
    page.setEmail("x@evil.com\"><script>");
    EXPECT_FALSE(page.activationText()->text().contains("<script>"));
}
