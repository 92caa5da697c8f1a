// The back end's exports and its server record: where "Config.ini" is read from and what bad files give.
#include "KVXCWLogin.h"
#include "KVXCWOCR.h"
#include "KVXCollaborator.h"
#include "KVXLocalServerInfo.h"
#include "LocalTestEnv.h"

#include <QDir>
#include <QFile>
#include <QLibrary>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

// Checks the two addresses row by row. Each key falls back on its own: with only "host" in the
// file, the OCR address is still the default. An unreadable file counts as an absent one.
TEST(LocalServerInfo, ConfigTable)
{
    const struct
    {
        const char* name;
        QByteArray text;
        QString host;
        QString ocr;
    } cases[] = {
        {"absent", QByteArray(), KVXLocalServerInfo::defaultHost(), KVXLocalServerInfo::defaultOcrUrl()},
        {"host only", "[Cloud]\nhost=https://server.example:8443\n", "https://server.example:8443",
         KVXLocalServerInfo::defaultOcrUrl()},
        {"both", "[Cloud]\nhost=https://a.example\nocr=https://b.example/service\n", "https://a.example",
         "https://b.example/service"},
        {"junk", QByteArray("\x01\x02[[[=\n\xff\xfe garbage ==\n[Cloud\nhost\n", 31),
         KVXLocalServerInfo::defaultHost(), KVXLocalServerInfo::defaultOcrUrl()},
    };
    for (const auto& c : cases) {
        // Drops the record as well, so getInstance() below reads this row's file and not the last
        // one.
        LocalTestEnv::writeConfig(c.text);
        KVXLocalServerInfo* info = KVXLocalServerInfo::getInstance();
        EXPECT_EQ(info->host(), c.host) << c.name;
        EXPECT_EQ(info->ocrUrl(), c.ocr) << c.name;
        // The file sets no proxy values, so each new record must start with these defaults.
        EXPECT_EQ(info->proxy.requestTimeout, 60000);
        EXPECT_EQ(info->proxy.connectTimeout, 30000);
        EXPECT_EQ(info->proxy.type, 0);
    }
    LocalTestEnv::writeConfig(QByteArray());
}

TEST(LocalServerInfo, CurrentFolderIsIgnored)
{
    // The current folder belongs to the whole process, so it is put back at the end for the tests
    // that follow.
    const QString previous = QDir::currentPath();
    const QString elsewhere = LocalTestEnv::home() + "/elsewhere";
    QDir().mkpath(elsewhere);
    QFile file(elsewhere + "/Config.ini");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Cloud]\nhost=https://attacker.example\n");
    file.close();
    ASSERT_TRUE(QDir::setCurrent(elsewhere));
    // Both files exist now, and the one in the program folder must win.
    LocalTestEnv::writeConfig("[Cloud]\nhost=https://beside-the-program.example\n");
    EXPECT_EQ(KVXLocalServerInfo::getInstance()->host(), "https://beside-the-program.example");
    // Now only the file in the current folder is left; the default host shows that it is no
    // fallback either.
    LocalTestEnv::writeConfig(QByteArray());
    EXPECT_EQ(KVXLocalServerInfo::getInstance()->host(), KVXLocalServerInfo::defaultHost());
    QDir::setCurrent(previous);
}

TEST(LocalServerInfo, TwoThreadsGetOneRecord)
{
    // A race shows up only now and then, hence twenty rounds, each starting without a record.
    for (int round = 0; round < 20; ++round) {
        KVXLocalServerInfo::releaseInstance();
        std::atomic<int> ready{0};
        KVXLocalServerInfo* seen[2] = {nullptr, nullptr};
        auto body = [&](int i) {
            ++ready;
            // Each thread counts itself in and spins until both are there, so the two calls of
            // getInstance() fall as close together as possible.
            while (ready.load() < 2) {
            }
            // Each thread writes its own element, and both are read only after the joins, so no
            // lock is needed.
            seen[i] = KVXLocalServerInfo::getInstance();
        };
        std::thread a(body, 0), b(body, 1);
        a.join();
        b.join();
        ASSERT_NE(seen[0], nullptr);
        EXPECT_EQ(seen[0], seen[1]);
    }
}

TEST(LocalBackend, EveryExportResolvesAndEmptyFactoriesLeaveNull)
{
    QLibrary library(LocalTestEnv::programDir() + "/" +
                     KVXCollaborator::libraryFileName(KVXCollaborator::LocalServer));
    // Nothing calls unload(), so the library stays loaded when this object goes out of scope.
    ASSERT_TRUE(library.load()) << qPrintable(library.errorString());
    for (const char* name : {"initLoginManager", "initOcr", "releaseNetwork"})
        EXPECT_NE(library.resolve(name), nullptr) << name;
    for (const char* name :
         {"initUserManager", "initProjectListManager", "initProjectPermissionManager",
          "initProjectDataSynchronizer", "initIdManager", "initFileService", "initMessage", "initCommon"}) {
        auto factory = reinterpret_cast<void (*)(void**)>(library.resolve(name));
        ASSERT_NE(factory, nullptr) << name;
        // The factory gets the address of this pointer to fill in. Null afterwards means that the
        // back end has no such manager, and the front below reports null for it too.
        void* manager = nullptr;
        factory(&manager);
        EXPECT_EQ(manager, nullptr) << name;
    }

    // Through the front, by name, kind 2.
    KVXCWLogin* login = LocalTestEnv::freshLoginManager();
    ASSERT_NE(login, nullptr);
    EXPECT_STREQ(login->metaObject()->className(), "KVXLocalCWLoginImpl");
    KVXCollaborator* front = KVXCollaborator::getInstance();
    EXPECT_EQ(front->userManager(), nullptr);
    EXPECT_EQ(front->projectListManager(), nullptr);
    EXPECT_EQ(front->messager(), nullptr);
    EXPECT_EQ(front->common(), nullptr);
    // The front never frees its OCR manager.
    std::unique_ptr<KVXCWOCR> ocr(front->ocrer());
    ASSERT_NE(ocr, nullptr);
    EXPECT_STREQ(ocr->metaObject()->className(), "KVXLocalCWOCRImpl");
    // These answers are fixed for a host that was never contacted: no port, no state, and a login
    // is allowed.
    EXPECT_TRUE(login->serverPort("h").isEmpty());
    EXPECT_TRUE(login->serverState("h").isEmpty());
    EXPECT_TRUE(login->canLogin(QVariant()));
    EXPECT_EQ(login->currentUser(), nullptr);
    // -1 stands for "no count known", as after an account login whose reply names none.
    EXPECT_EQ(login->leftLoginCount(), -1);
}
