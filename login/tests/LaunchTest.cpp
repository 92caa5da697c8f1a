/*
 * Tests the login window as a whole: the prompt that runs it, the consent notice that may follow a
 * login, page changes, painting, layout, translation and the keyboard. loginPrompt blocks in modal
 * windows, so those tests hand a ModalDriver a list of steps before the call, and each step acts
 * on the window then open. Other tests build a KVXLaunchFrame directly. The LaunchTest fixture
 * resets the ini file, the scripted server, the engine's record and the account address before
 * every test, and a fake account server counts the consents posted.
 */
#include "KVXLaunchFrame.h"
#include "KVXLineEdit.h"
#include "KVXLoginFrame.h"
#include "KVXLoginManager.h"
#include "KVXNetworkProxyFrame.h"
#include "KVXPushButton.h"
#include "KVXRegisterDoneForm.h"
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

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <QTranslator>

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
        // topLevelWidgets also lists hidden windows, so a login window that was closed but not yet
        // destroyed still counts towards the most at once.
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
    // The signal stands in for a finished login, so nothing is typed and no login is run; 1 is the
    // value the page reports on success.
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
    // The button must stay off until the box is ticked; acceptNotice checks the other half.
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

// Writes a configuration with or without checkGDPR and drops the shared object, so that the next
// getInstance starts from the new text. The setting outlives the test, which is why TearDown
// switches it off again.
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
        // The fake server belongs to this one test, so its address has to be stored anew each
        // time, before a window can ask for it.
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

// Runs the prompt through several mixes of needed and agreed. The notice appears only when consent
// is needed and not yet given; accepting posts once, while declining posts nothing and opens the
// login window again, where closing ends in false and a second login gets a new notice.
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
        // The fake server keeps the requests of earlier rows, so only the difference counts for
        // this row.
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
    // Five declined logins give five windows, and the one closed at the end makes six. At most one
    // may exist at any moment: a prompt that opened the next window from inside the last would
    // pile them up.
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
        // isHidden tells whether a child widget was hidden explicitly, so it gives a real answer
        // although the frame is never shown.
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
            // The login runs on another thread, so the script's counters are read under its mutex.
            QMutexLocker lock(&script->mutex);
            return script->loginCalls == 1;
        },
        30000));
    // The failure reaches the window after the call is counted, and the page index is only
    // compared once the turn is over, so each of these is waited for in its order.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.minimiseButton()->isHidden(); }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.pageStack()->isTurning(); }, 30000));
    EXPECT_EQ(frame.pageStack()->currentIndex(), int(KVXLaunchLoginPage));
    EXPECT_FALSE(frame.loginPage()->isWaiting());
    EXPECT_TRUE(frame.isVisible());
    // Result 0 with the window still visible: a failed login leaves the dialog open for another
    // try.
    EXPECT_EQ(frame.result(), 0);
}

TEST_F(LaunchTest, RightButtonDragDoesNotMove)
{
    KVXLaunchFrame frame;
    frame.move(100, 100);
    frame.show();
    const QPoint start = frame.pos();
    QTest::mousePress(&frame, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
    // Built by hand because QTest::mouseMove cannot say that a button is held; here the right one
    // is.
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
    // Paints only the window's own background, without child widgets, onto a transparent image, so
    // the alpha at the edge is that of the shadow alone.
    frame.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    // Halfway down, away from the corners, x runs through the left shadow: alpha grows from 0 to 4
    // to 7, and at 20 the window itself is opaque.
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
    // The right edge comes from the width the link wants, not the one it got, so a squeezed link
    // fails as well.
    EXPECT_LE(link->mapTo(frame.signUpPage(), QPoint(link->sizeHint().width(), 0)).x(),
              frame.signUpPage()->width());

    const auto search = LoginTestEnv::searchedForm();
    EXPECT_FALSE(search->serverList()->horizontalScrollBar()->isVisible());
    EXPECT_EQ(search->serverList()->columnWidth(0), 40);
    EXPECT_EQ(search->serverList()->columnWidth(1), 168);
    EXPECT_EQ(search->serverList()->columnWidth(2), 126);
}

namespace {

// Every text a person can read on a window and its children: captions, placeholders, tool tips, items.
QStringList visibleTexts(QWidget* window)
{
    QStringList texts{window->windowTitle()};
    // findChildren goes down through all levels and includes hidden widgets, but not the window
    // itself, which is added in front.
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        texts << widget->toolTip();
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << button->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            texts << edit->placeholderText() << edit->text();
        else if (auto* box = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < box->count(); ++i)
                texts << box->itemText(i);
        else if (auto* table = qobject_cast<QTableWidget*>(widget))
            for (int i = 0; i < table->columnCount(); ++i)
                if (QTableWidgetItem* item = table->horizontalHeaderItem(i))
                    texts << item->text();
    }
    texts.removeAll(QString());
    return texts;
}

// Returns the texts that hold at least one character from U+4E00 to U+9FFF, the main block of
// Chinese characters. The break keeps a text from being listed once per character; fullwidth
// punctuation lies outside the range and is not noticed.
QStringList withChineseCharacters(const QStringList& texts)
{
    QStringList found;
    for (const QString& text : texts)
        for (QChar c : text)
            if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) {
                found << text;
                break;
            }
    return found;
}

// The English translations the program loads beside itself.
class EnglishInterface
{
public:
    EnglishInterface()
    {
        for (const char* file : {LOGIN_QM, COLLABORATION_QM, UISTYLE_QM}) {
            auto translator = std::make_unique<QTranslator>();
            EXPECT_TRUE(translator->load(QString::fromUtf8(file))) << file;
            // installTranslator takes no ownership, so the vector keeps each translator alive
            // until the destructor has removed it.
            QCoreApplication::installTranslator(translator.get());
            m_translators.push_back(std::move(translator));
        }
    }
    ~EnglishInterface()
    {
        for (const auto& translator : m_translators)
            QCoreApplication::removeTranslator(translator.get());
    }

private:
    std::vector<std::unique_ptr<QTranslator>> m_translators;
};

} // namespace

// In the English interface the login window, each of its pages and the server search show no Chinese.
TEST_F(LaunchTest, EnglishInterfaceShowsEnglishTextsOnEveryPage)
{
    // Comes before the frame, so texts set while the frame is built are translated already, and is
    // destroyed after it.
    EnglishInterface english;
    KVXLaunchFrame frame;
    KVXLoginFrame* login = frame.loginPage();
    EXPECT_EQ(login->userEdit()->placeholderText(), QStringLiteral("Account"));
    EXPECT_EQ(login->passwordEdit()->placeholderText(), QStringLiteral("Password"));
    EXPECT_EQ(login->registerLink()->text(), QStringLiteral("Sign up"));
    EXPECT_GE(login->registerLink()->width(),
              login->registerLink()->fontMetrics().horizontalAdvance(QStringLiteral("Sign up")));
    // Fills in the address first, so that the done page is read with its full text.
    frame.signUpDonePage()->setEmail(QStringLiteral("ann@example.org"));
    for (KVXLaunchPageIndex page :
         {KVXLaunchLoginPage, KVXLaunchSignUpPage, KVXLaunchSignUpDonePage, KVXLaunchProxyPage}) {
        frame.showPage(page);
        SCOPED_TRACE(int(page));
        // Joining the finds and comparing with an empty string makes a failure print the Chinese
        // texts themselves.
        EXPECT_EQ(withChineseCharacters(visibleTexts(&frame)).join(" | ").toStdString(), "");
    }
    const auto search = LoginTestEnv::searchedForm();
    EXPECT_EQ(withChineseCharacters(visibleTexts(search.get())).join(" | ").toStdString(), "");
}

// Escape closes the login window from any of its fields, as the close button does.
TEST_F(LaunchTest, EscapeClosesTheWindowFromItsFields)
{
    using Field = QWidget* (*)(KVXLoginFrame*);
    const struct
    {
        const char* name;
        Field field;
    } cases[] = {
        {"account", [](KVXLoginFrame* page) -> QWidget* { return page->userEdit(); }},
        {"password", [](KVXLoginFrame* page) -> QWidget* { return page->passwordEdit(); }},
        {"keep logged in", [](KVXLoginFrame* page) -> QWidget* { return page->keepBox(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KVXLaunchFrame frame;
        frame.showPage(KVXLaunchLoginPage);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        QTest::keyClick(c.field(frame.loginPage()), Qt::Key_Escape);
        EXPECT_FALSE(frame.isVisible());
        // Rejected is 0, which is also the result before a dialog ends, so the visibility check
        // above is the one that proves the closing.
        EXPECT_EQ(frame.result(), QDialog::Rejected);
    }
}

// Tab goes through the fields to the Login button, in the order they are shown, and the button then logs
// in from the keyboard.
TEST_F(LaunchTest, TabReachesTheLoginButton)
{
    KVXLaunchFrame frame;
    frame.showPage(KVXLaunchLoginPage);
    frame.show();
    // Keyboard focus is only given in an active window, so being exposed is not enough here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    KVXLoginFrame* page = frame.loginPage();
    page->userEdit()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->userEdit()->hasFocus(); }, 30000));
    const QList<QWidget*> expected{page->passwordEdit(), page->keepBox(), page->loginButton()};
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Each Tab goes to the widget focused by the last one, so a wrong stop ends the test
        // instead of misleading the following steps.
        ASSERT_EQ(QApplication::focusWidget(), next)
            << QApplication::focusWidget()->metaObject()->className() << " has the focus, not "
            << next->metaObject()->className();
    }
    QTest::keyClick(page->loginButton(), Qt::Key_Space);
    // No account typed: the login stops with its message.
    EXPECT_TRUE(page->warningIcon()->isVisibleTo(page));
    EXPECT_FALSE(page->errorText()->text().isEmpty());
}
