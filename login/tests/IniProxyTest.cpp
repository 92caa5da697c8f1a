/*
 * Checks the ini reader and writer and the proxy settings stored through it, each test in a
 * temporary folder of its own. Files are also written or read as raw bytes beside the class under
 * test, so that both the parsed values and the exact text on disk can be compared. The proxy tests
 * go through saveLoginProxySetting and loadLoginProxySetting, and the key test also changes an
 * application setting that it has to remove again.
 */
#include "IniFile.h"
#include "KVXLoginProxySetting.h"
#include "LoginTestEnv.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // ASSERT_TRUE can only stand in a function returning void, and on failure it leaves this
    // helper, not the test that called it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

TEST(IniFile, RewritesOneKeyAndKeepsEveryOtherLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Login.ini");
    writeAll(path, "; comment\r\n[login]\r\nusername=first\r\nUserName=second\r\njunk line\r\n"
                   "[Other]\r\nKey=x\r\n");
    IniFile ini(path);
    // Section and key are matched without regard to case: Login finds [login], USERNAME finds
    // username. Of the two user names the first one wins.
    EXPECT_EQ(ini.value("Login", "USERNAME"), "first");
    // An equals sign, a semicolon, Chinese characters and a long value must all come back
    // unchanged.
    ASSERT_TRUE(ini.setValue("Login", "UserName", QString::fromUtf8("名字=with;chars ") + QString(300, 'x')));
    ASSERT_TRUE(ini.setValue("Login", "HostIP", "10.0.0.1"));
    ASSERT_TRUE(ini.setValue("New", "Key", "v"));
    EXPECT_EQ(ini.value("Login", "UserName"), QString::fromUtf8("名字=with;chars ") + QString(300, 'x'));
    const QByteArray text = readAll(path);
    EXPECT_TRUE(text.contains("; comment\r\n"));
    EXPECT_TRUE(text.contains("junk line\r\n"));
    EXPECT_TRUE(text.contains("UserName=second\r\n"));
    EXPECT_TRUE(text.contains("[Other]\r\nKey=x\r\n"));
    EXPECT_EQ(ini.value("Other", "Key"), "x");
    EXPECT_EQ(ini.value("Login", "HostIP"), "10.0.0.1");
    // Owner only: the file may hold proxy credentials.
    EXPECT_EQ(QFile(path).permissions() &
                  ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(IniFile(dir.filePath("missing.ini")).value("Login", "UserName", "d"), "d");
}

TEST(LoginProxySetting, SaveAndLoad)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("LoginConfig.ini");
    // The rows share one file and run in order. Port 70000 is above 65535 and reads back as empty;
    // type 0 reads back with no host or port although the file still has an IP.
    const struct
    {
        KVXLoginProxySetting saved;
        KVXLoginProxySetting expected;
    } cases[] = {
        {{1, "10.1.2.3", "8080", "user", "Sentinel#Pw1"}, {1, "10.1.2.3", "8080", "user", "Sentinel#Pw1"}},
        {{2, "192.168.0.9", "1080", QString::fromUtf8("账号"), ""},
         {2, "192.168.0.9", "1080", QString::fromUtf8("账号"), ""}},
        {{1, "...", "70000", "", ""}, {1, "...", "", "", ""}},
        {{0, "10.1.2.3", "8080", "a", "b"}, {0, "", "", "", ""}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(saveLoginProxySetting(c.saved, path));
        const KVXLoginProxySetting read = loadLoginProxySetting(path);
        EXPECT_EQ(read.type, c.expected.type);
        EXPECT_EQ(read.host, c.expected.host);
        EXPECT_EQ(read.port, c.expected.port);
        EXPECT_EQ(read.account, c.expected.account);
        EXPECT_EQ(read.password, c.expected.password);
    }
    // The last save was "no proxy": no secret stays behind, the address does.
    IniFile ini(path);
    EXPECT_EQ(ini.value("LoginProxy", "Account", "none"), "none");
    EXPECT_EQ(ini.value("LoginProxy", "Password", "none"), "none");
    EXPECT_EQ(ini.value("LoginProxy", "IP"), "...");
    EXPECT_FALSE(readAll(path).contains("Sentinel#Pw1"));
}

TEST(LoginProxySetting, SecretsAreDesHexUnderTheConfiguredKey)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("LoginConfig.ini");
    ASSERT_TRUE(saveLoginProxySetting({1, "1.2.3.4", "80", "", "Sentinel#Pw1"}, path));
    IniFile ini(path);
    // An empty account still fills one 8-byte DES block, 16 hex digits; the 12-character password
    // needs two blocks, 32 digits.
    EXPECT_EQ(ini.value("LoginProxy", "Account").size(), 16);
    const QString stored = ini.value("LoginProxy", "Password");
    EXPECT_EQ(stored.size(), 32);
    EXPECT_EQ(stored, stored.toLower());

    QSettings settings(QStringLiteral("Harlo"), QStringLiteral("Contrava"));
    settings.setValue(KVXLoginProxySetting::keySetting(), "0102030405060708");
    settings.sync();
    // Under another key the stored password reads as empty rather than as garbage; removing the
    // setting brings the earlier key back.
    EXPECT_EQ(loadLoginProxySetting(path).password, "");
    EXPECT_NE(KVXLoginProxySetting::encipher("x"), QString());
    settings.remove(KVXLoginProxySetting::keySetting());
    settings.sync();
    EXPECT_EQ(loadLoginProxySetting(path).password, "Sentinel#Pw1");
}

TEST(LoginProxySetting, DamagedValuesReadAsEmpty)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("LoginConfig.ini");
    const char* files[] = {
        "[LoginProxy]\nType=abc\nIP=1.2.3.4\n",
        "[LoginProxy]\nType=3\nIP=1.2.3.4\n",
        "[LoginProxy]\nType=-1\nIP=1.2.3.4\n",
    };
    for (const char* text : files) {
        writeAll(path, text);
        const KVXLoginProxySetting read = loadLoginProxySetting(path);
        EXPECT_EQ(read.type, 0) << text;
        EXPECT_TRUE(read.host.isEmpty()) << text;
    }
    // The first Type counts, so the proxy is on and each other value is judged alone: -5 is no
    // port, zz is no hex, and 18 digits make 9 bytes, not a whole number of blocks.
    writeAll(path, "[LoginProxy]\nType=1\nType=2\nPort=-5\nAccount=zz\nPassword=0123456789abcdef01\n");
    const KVXLoginProxySetting read = loadLoginProxySetting(path);
    EXPECT_EQ(read.type, 1);
    EXPECT_EQ(read.port, "");
    EXPECT_EQ(read.account, "");
    EXPECT_EQ(read.password, "");
    // Whole blocks that are not our cipher text: refused inside the decryption, read as empty.
    EXPECT_EQ(KVXLoginProxySetting::decipher("00112233445566778899aabbccddeeff"), "");
}

TEST(LoginProxySetting, FailedWriteReportsFailure)
{
    QTemporaryDir dir;
    // A folder where the file should be: no write can succeed, whatever the process's rights.
    const QString path = dir.filePath("LoginConfig.ini");
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_FALSE(saveLoginProxySetting({1, "1.2.3.4", "80", "a", "b"}, path));
    // Type 0 still has to write the file, so it must report the failure too.
    EXPECT_FALSE(saveLoginProxySetting({0, "", "", "", ""}, path));
}
