#include "KVXLaunchFrame.h"
#include "KVXLineEdit.h"
#include "KVXLoginFrame.h"
#include "KVXLoginManager.h"
#include "KVXNetworkProxyFrame.h"
#include "KVXPushButton.h"
#include "KVXRegisterForm.h"
#include "KVXRotatingStackedWidget.h"
#include "KVXSearchServerForm.h"
#include "KVXServerInfoTableWidget.h"
#include "KVXUiConfig.h"
#include "KVXUtilityApp.h"
#include "LoginTestEnv.h"
#include "ModalWindowDriver.h"
#include "RestFake.h"
#include "hxPrivatePolicyFrame.h"
#include "hxUser.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Drives the modal windows of one prompt and counts the login windows among them.
class ModalDriver : public ModalWindowDriver
{
public:
    explicit ModalDriver(std::vector<Step> steps) : ModalWindowDriver(std::move(steps))
    {
        setWatcher([this](QWidget* modal) {
            int launchWindows = 0;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (qobject_cast<KVXLaunchFrame*>(widget))
                    ++launchWindows;
            mostLaunchWindowsAtOnce = std::max(mostLaunchWindowsAtOnce, launchWindows);
            if (qobject_cast<KVXLaunchFrame*>(modal))
                ++launchWindowsSeen;
        });
    }
    int launchWindowsSeen = 0;
    int mostLaunchWindowsAtOnce = 0;
};

void loginSucceeds(QWidget* modal)
{
    auto* launch = qobject_cast<KVXLaunchFrame*>(modal);
    ASSERT_NE(launch, nullptr);
    emit launch->loginPage()->loginFinishSig(1);
}

void closeIt(QWidget* modal)
{
    modal->close();
}

void declineNotice(QWidget* modal)
{
    auto* notice = qobject_cast<hxPrivatePolicyFrame*>(modal);
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->startButton()->isEnabled());
    notice->reject();
}

void acceptNotice(QWidget* modal)
{
    auto* notice = qobject_cast<hxPrivatePolicyFrame*>(modal);
    ASSERT_NE(notice, nullptr);
    notice->checkBox()->setChecked(true);
    ASSERT_TRUE(notice->startButton()->isEnabled());
    notice->startButton()->click();
}

void setConsentNeeded(bool needed)
{
    ASSERT_TRUE(KVXUiConfig::getInstance()->saveText(
        QStringLiteral("<?xml version=\"1.0\"?><UiConfig version=\"1\"%1/>")
            .arg(needed ? QStringLiteral(" checkGDPR=\"true\"") : QString())));
    KVXUiConfig::delInstance();
}

class LaunchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LoginTestEnv::clearIni();
        LoginTestEnv::useKind(KVXCollaborator::LocalServer);
        LoginTestEnv::engine()->loginFinished.clear();
        m_account.answer("/v3/api/updatePrivacyStatus", 200, "{\"code\":0}");
        QSettings settings(QStringLiteral("Harlo"), QStringLiteral("Contrava"));
        settings.setValue("Account/BaseUrl", m_account.base());
        settings.sync();
    }
    void TearDown() override { setConsentNeeded(false); }
    RestFake m_account;
};

} // namespace

TEST_F(LaunchTest, CloseGivesFalse)
{
    ModalDriver driver({closeIt});
    EXPECT_FALSE(KVXLoginManager::getInstance()->loginPrompt(KVXLaunchLoginPage));
    EXPECT_EQ(driver.launchWindowsSeen, 1);
}

TEST_F(LaunchTest, ConsentTable)
{
    const struct
    {
        bool needed;
        bool agreed;
        std::vector<std::function<void(QWidget*)>> steps;
        bool result;
        size_t posts;
    } cases[] = {
        {false, false, {loginSucceeds}, true, 0},
        {true, true, {loginSucceeds}, true, 0},
        {true, false, {loginSucceeds, acceptNotice}, true, 1},
        {true, false, {loginSucceeds, declineNotice, closeIt}, false, 0},
        {true, false, {loginSucceeds, declineNotice, loginSucceeds, acceptNotice}, true, 1},
    };
    hxUser* user = LoginTestEnv::app()->getUser();
    user->setUserName("user@example.com", false);
    for (const auto& c : cases) {
        setConsentNeeded(c.needed);
        user->setUserData(QJsonObject{{"agreeGDPR", c.agreed}});
        const size_t before = m_account.requestsTo("/v3/api/updatePrivacyStatus").size();
        ModalDriver driver(c.steps);
        EXPECT_EQ(KVXLoginManager::getInstance()->loginPrompt(KVXLaunchLoginPage), c.result);
        EXPECT_EQ(m_account.requestsTo("/v3/api/updatePrivacyStatus").size() - before, c.posts);
    }
}

TEST_F(LaunchTest, FiveDeclinesLeaveOneWindow)
{
    setConsentNeeded(true);
    LoginTestEnv::app()->getUser()->setUserData(QJsonObject{{"agreeGDPR", false}});
    std::vector<std::function<void(QWidget*)>> steps;
    for (int i = 0; i < 5; ++i) {
        steps.push_back(loginSucceeds);
        steps.push_back(declineNotice);
    }
    steps.push_back(closeIt);
    ModalDriver driver(steps);
    EXPECT_FALSE(KVXLoginManager::getInstance()->loginPrompt(KVXLaunchSignUpPage));
    EXPECT_EQ(driver.launchWindowsSeen, 6);
    EXPECT_EQ(driver.mostLaunchWindowsAtOnce, 1);
}

TEST_F(LaunchTest, StartPagesAndButtons)
{
    const struct
    {
        KVXLaunchPageIndex page;
    } cases[] = {{KVXLaunchLoginPage}, {KVXLaunchSignUpPage}, {KVXLaunchProxyPage}};
    for (const auto& c : cases) {
        KVXLaunchFrame frame;
        frame.showPage(c.page);
        EXPECT_EQ(frame.pageStack()->currentIndex(), int(c.page));
        EXPECT_FALSE(frame.pageStack()->isTurning());
        EXPECT_TRUE(frame.minimiseButton()->isHidden());
        EXPECT_TRUE(frame.proxyButton()->isHidden());
        EXPECT_EQ(frame.size(), QSize(632, 366));
    }
}

TEST_F(LaunchTest, FailedSignUpLoginFlipsBackWithMinimise)
{
    LoginScript* script = LoginTestEnv::useKind(KVXCollaborator::LocalServer);
    ASSERT_NE(script, nullptr);
    script->codes << 206;
    KVXLaunchFrame frame;
    frame.showPage(KVXLaunchSignUpPage);
    frame.show();
    emit frame.signUpPage()->sigSignUpDone("new@example.com", "Sentinel#Pw1");
    EXPECT_EQ(LoginTestEnv::engine()->registered.last(), "new@example.com");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QMutexLocker lock(&script->mutex);
            return script->loginCalls == 1;
        },
        5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.minimiseButton()->isHidden(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.pageStack()->isTurning(); }, 3000));
    EXPECT_EQ(frame.pageStack()->currentIndex(), int(KVXLaunchLoginPage));
    EXPECT_FALSE(frame.loginPage()->isWaiting());
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(frame.result(), 0);
}

TEST_F(LaunchTest, RightButtonDragDoesNotMove)
{
    KVXLaunchFrame frame;
    frame.move(100, 100);
    frame.show();
    const QPoint start = frame.pos();
    QTest::mousePress(&frame, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
    QMouseEvent move(QEvent::MouseMove, QPointF(80, 80), QPointF(frame.mapToGlobal(QPoint(80, 80))),
                     Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &move);
    EXPECT_EQ(frame.pos(), start);
    QTest::mouseRelease(&frame, Qt::RightButton, Qt::NoModifier, QPoint(80, 80));
}

TEST_F(LaunchTest, ShadowRingsFadeOutward)
{
    KVXLaunchFrame frame;
    QImage image(frame.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    frame.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const int y = frame.height() / 2;
    EXPECT_EQ(qAlpha(image.pixel(0, y)) < qAlpha(image.pixel(4, y)), true);
    EXPECT_LT(qAlpha(image.pixel(4, y)), qAlpha(image.pixel(7, y)));
    EXPECT_EQ(qAlpha(image.pixel(20, y)), 255);
}

// Nothing on the sign-up page or in the server list is cut off or needs a sideways scroll.
TEST_F(LaunchTest, ConsentRowAndServerListFitTheirSpace)
{
    KVXLaunchFrame frame;
    frame.showPage(KVXLaunchSignUpPage);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QCheckBox* consent = frame.signUpPage()->consentBox();
    QWidget* link = frame.signUpPage()->policyLink();
    EXPECT_GE(consent->width(), consent->sizeHint().width());
    EXPECT_LE(consent->geometry().right(), link->geometry().left());
    EXPECT_LE(link->mapTo(frame.signUpPage(), QPoint(link->sizeHint().width(), 0)).x(),
              frame.signUpPage()->width());

    const auto search = LoginTestEnv::searchedForm();
    EXPECT_FALSE(search->serverList()->horizontalScrollBar()->isVisible());
    EXPECT_EQ(search->serverList()->columnWidth(0), 40);
    EXPECT_EQ(search->serverList()->columnWidth(1), 168);
    EXPECT_EQ(search->serverList()->columnWidth(2), 126);
}
