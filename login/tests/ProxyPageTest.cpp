/*
 * Drives the proxy page through its widgets and checks when its test button is usable, what a save
 * leaves in the INI and which way the test request travels. The network tests answer from local
 * servers whose handlers count or record requests, and steer the page to a login address through
 * the Account/LoginPageUrl setting. That setting and the proxy of KVXLicense outlive a single
 * page, so the tests put them into a known state themselves. A page under test disables its type
 * list, and the list coming back is the sign that the result is in.
 */
#include "IniFile.h"
#include "KVXCombobox.h"
#include "KVXIpAddrLineEdit.h"
#include "KVXLabel.h"
#include "KVXLicense.h"
#include "KVXLineEdit.h"
#include "KVXNetworkProxyFrame.h"
#include "KVXPushButton.h"
#include "LoginTestEnv.h"
#include "TestServers.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace {

class ProxyPageTest : public ::testing::Test
{
protected:
    // Without this a page could load the proxy that an earlier test saved.
    void SetUp() override { LoginTestEnv::clearIni(); }
    void fill(KVXNetworkProxyFrame& page, int type, const QString& ip, const QString& port)
    {
        page.typeList()->setCurrentIndex(type);
        page.addressEdit()->setIpText(ip, false);
        page.portEdit()->setText(port);
    }
};

} // namespace

TEST_F(ProxyPageTest, TestButtonTable)
{
    KVXNetworkProxyFrame page;
    // The first row is valid; the next three have no port, a part above 255 and a missing part;
    // the last has the highest values allowed. One page serves all rows, so the button must also
    // go off after row one and come back on for row five.
    const struct
    {
        const char* ip;
        const char* port;
        bool enabled;
    } cases[] = {{"10.0.0.1", "8080", true},
                 {"10.0.0.1", "", false},
                 {"10.0.256.1", "8080", false},
                 {"10.0..1", "8080", false},
                 {"255.255.255.255", "65535", true}};
    for (const auto& c : cases) {
        fill(page, 1, c.ip, c.port);
        EXPECT_EQ(page.testButton()->isEnabled(), c.enabled) << c.ip << ":" << c.port;
    }
}

TEST_F(ProxyPageTest, PortAbove65535IsCut)
{
    KVXNetworkProxyFrame page;
    // 70000 is replaced by the highest port, 65535, and the tip names that limit.
    fill(page, 1, "10.0.0.1", "70000");
    EXPECT_EQ(page.portEdit()->text(), "65535");
    EXPECT_TRUE(page.tipText()->text().contains("65535"));
}

TEST_F(ProxyPageTest, SaveLoadAndFailedSave)
{
    KVXNetworkProxyFrame page;
    QSignalSpy ok(&page, &KVXNetworkProxyFrame::sigOK);
    fill(page, 1, "10.0.0.1", "8080");
    page.accountEdit()->setText("me");
    page.passwordEdit()->setText("Sentinel#Pw1");
    page.okButton()->click();
    EXPECT_EQ(ok.count(), 1);
    QFile file(LoginTestEnv::loginIni());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The password may not stand in the file as plain text, yet the second page below must get it
    // back unchanged.
    EXPECT_FALSE(file.readAll().contains("Sentinel#Pw1"));
    file.close();

    // A second page has none of the first one's field values, so what it shows can only come from
    // the INI.
    KVXNetworkProxyFrame other;
    const KVXLoginProxySetting read = other.loadProxy();
    EXPECT_EQ(read.password, "Sentinel#Pw1");
    EXPECT_EQ(other.addressEdit()->ipText(false), "10.0.0.1");
    EXPECT_TRUE(other.testButton()->isEnabled());

    // The INI cannot be written: the page says so and stays.
    LoginTestEnv::clearIni();
    // A folder at the INI's path makes writing fail even for a user whom file permissions would
    // not stop.
    ASSERT_TRUE(QDir().mkpath(LoginTestEnv::loginIni()));
    page.okButton()->click();
    // Still 1 from the first save: the failed one must not emit sigOK.
    EXPECT_EQ(ok.count(), 1);
    EXPECT_FALSE(page.tipText()->text().isEmpty());
    // clearIni removes files, not folders, so the next test would start with this one still in the
    // way.
    QDir().rmdir(LoginTestEnv::loginIni());
}

TEST_F(ProxyPageTest, TestGoesThroughTheTypedProxy)
{
    // An HTTP proxy that answers every request with 200 and records what it was asked.
    std::atomic<int> seen{0};
    std::string firstLine;
    std::mutex mutex;
    RawServer proxy([&](RawConnection& connection) {
        const QByteArray request = connection.readRequest();
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Keeps the request line of the first request only; later ones just raise the counter.
            if (firstLine.empty())
                firstLine = request.left(request.indexOf('\r')).toStdString();
        }
        ++seen;
        connection.send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    });
    QSettings settings(QStringLiteral("Harlo"), QStringLiteral("Contrava"));
    // Names under .invalid never resolve, so a good answer can only have come through the proxy.
    // With plain http the client sends a proxy the full address in the request line, which is
    // where the host name is looked for below.
    settings.setValue("Account/LoginPageUrl", "http://login.contrava.invalid/login");
    settings.sync();

    KVXNetworkProxyFrame page;
    fill(page, 1, "127.0.0.1", QString::number(proxy.port()));
    ASSERT_TRUE(page.testButton()->isEnabled());
    page.testButton()->click();
    EXPECT_FALSE(page.typeList()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.typeList()->isEnabled(); }, 30000));
    EXPECT_EQ(page.tipText()->text(), QString::fromUtf8("代理服务器测试成功。"));
    EXPECT_GE(seen.load(), 1);
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_NE(firstLine.find("login.contrava.invalid"), std::string::npos) << firstLine;
    }

    // A closed port: the no-response tip, and the page is usable again.
    QTcpServer closed;
    // Port 0 lets the system pick a free port. After close nobody listens on it, so connecting to
    // it is refused.
    closed.listen(QHostAddress::LocalHost, 0);
    const int port = closed.serverPort();
    closed.close();
    fill(page, 1, "127.0.0.1", QString::number(port));
    page.testButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.typeList()->isEnabled(); }, 30000));
    EXPECT_EQ(page.tipText()->text(), QString::fromUtf8("代理服务器无响应，请检查代理设置。"));
    EXPECT_TRUE(page.testButton()->isEnabled());
    settings.remove("Account/LoginPageUrl");
    // Puts the process's client back to a direct connection for the tests that follow.
    KVXLicense::getInstance()->setProxy(0, QString(), 0, QString(), QString(), 15000, 10000);
}

// Testing a proxy leaves the account client of the process as it was: the page's values are not saved,
// and a later request, after Cancel, does not go through the tested proxy.
TEST_F(ProxyPageTest, TestLeavesTheAccountClientAlone)
{
    const QByteArray ok = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    // Two counters, one per server, tell which way each request went.
    std::atomic<int> viaProxy{0};
    std::atomic<int> direct{0};
    RawServer proxy([&](RawConnection& connection) {
        connection.readRequest();
        ++viaProxy;
        connection.send(ok);
    });
    RawServer site([&](RawConnection& connection) {
        connection.readRequest();
        ++direct;
        connection.send(ok);
    });
    QSettings settings(QStringLiteral("Harlo"), QStringLiteral("Contrava"));
    // This address can be reached directly as well, so a request that bypassed the proxy would be
    // counted in direct instead of failing unseen.
    settings.setValue("Account/LoginPageUrl", QStringLiteral("http://127.0.0.1:%1/login").arg(site.port()));
    settings.sync();
    // Starts from a client without a proxy, whatever ran before.
    KVXLicense::getInstance()->setProxy(0, QString(), 0, QString(), QString(), 15000, 10000);

    KVXNetworkProxyFrame page;
    QSignalSpy cancelled(&page, &KVXNetworkProxyFrame::sigCancel);
    fill(page, 1, "127.0.0.1", QString::number(proxy.port()));
    page.testButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.typeList()->isEnabled(); }, 30000));
    EXPECT_EQ(page.tipText()->text(), QString::fromUtf8("代理服务器测试成功。"));
    EXPECT_EQ(viaProxy.load(), 1);
    EXPECT_EQ(direct.load(), 0);
    page.cancelButton()->click();
    EXPECT_EQ(cancelled.count(), 1);

    // The client's own request now has to reach the site itself: viaProxy stays at 1 and direct
    // goes from 0 to 1.
    EXPECT_TRUE(KVXLicense::getInstance()->testProxy());
    EXPECT_EQ(viaProxy.load(), 1);
    EXPECT_EQ(direct.load(), 1);
    settings.remove("Account/LoginPageUrl");
}
