/*
 * Checks the rights that KVXPermissionControl reports for a current user, from that user's role
 * and from the projects in the fake back end's list. The fixture builds this state anew for each
 * test; tests then change role rights through grant, and the next question already sees the
 * change. The last test needs none of this and compares error texts before and after a translator
 * is installed.
 */
#include "CollaborationTestEnv.h"
#include "KVXCWProjectList.h"
#include "KVXCollaborator.h"
#include "KVXErrorCode.h"
#include "KVXPermissionControl.h"
#include "KVXProjectInfo.h"
#include "KVXRole.h"
#include "KVXUser.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PermissionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KVXCollaborator::delInstance();
        const QString backend = CollaborationTestEnv::fullBackendPath();
        counters = CollaborationTestEnv::counters(backend);
        ASSERT_NE(counters, nullptr);
        *counters = FakeBackendCounters();
        // The server kind has to be chosen before projectListManager is called below, because the
        // kind is fixed once a back end is loaded.
        ASSERT_TRUE(KVXCollaborator::getInstance()->setCollaborationServer(KVXCollaborator::NetServer));
        QString roleName = "Users";
        role = std::make_unique<KVXRole>(roleName);
        QString name = "Ann", email = "ann@example.com";
        user = new KVXUser(name, email);
        user->setRole(role.get());
        counters->currentUser = user;
        auto add = CollaborationTestEnv::addProject(backend);
        KVXCWProjectList* list = KVXCollaborator::getInstance()->projectListManager();
        ASSERT_NE(list, nullptr);
        // The two numbers are the user's ProjectRW and Money rights: 0 allows editing, 1 does not,
        // and -1 leaves the user out of the project altogether.
        add(list, project("{MINE}", "Project", 0, 0), KVXCWProjectList::Project);
        add(list, project("{READONLY}", "Project", 1, 1), KVXCWProjectList::Project);
        add(list, project("{BQ}", "bqlibrary", 0, 0), KVXCWProjectList::BQLibrary);
        add(list, project("{RES}", "ResourceLibrary", 0, 0), KVXCWProjectList::ResourceLibrary);
        add(list, project("{STRANGER}", "Project", -1, -1), KVXCWProjectList::Project);
    }

    void TearDown() override
    {
        // The counters live in the back-end library and outlast the fixture, so they must not keep
        // a pointer to this test's user.
        counters->currentUser = nullptr;
        KVXCollaborator::getInstance()->resetAll(false);
        KVXCollaborator::delInstance();
    }

    // A negative projectRight gives a project without collaborators. Otherwise addCollaborator has
    // to come before setPermission, which has no effect for a user who is not in the project.
    KVXProjectInfo* project(const QString& guid, const QString& type, int projectRight, int moneyRight)
    {
        auto* p = new KVXProjectInfo(guid, type, 0, QDateTime());
        p->setGuid(guid);
        if (projectRight >= 0) {
            p->addCollaborator(*user);
            p->setPermission(*user, KVXProjectInfo::ProjectRW, projectRight);
            p->setPermission(*user, KVXProjectInfo::Money, moneyRight);
        }
        return p;
    }

    void grant(KVXRole::RolePermissionType type, int value) { role->setPermission(type, value); }

    FakeBackendCounters* counters = nullptr;
    std::unique_ptr<KVXRole> role;
    KVXUser* user = nullptr;
};

} // namespace

TEST_F(PermissionTest, RoleRights)
{
    KVXPermissionControl* pc = KVXPermissionControl::getInstance();
    grant(KVXRole::ReadWriteRateLibrary, 2);
    grant(KVXRole::ExportProject, 1);
    EXPECT_TRUE(pc->canReadWriteRateLibrary());
    // The two questions exclude each other: at 2 the read-write answer is true and the read answer
    // is false.
    EXPECT_FALSE(pc->canReadRateLibrary());
    EXPECT_TRUE(pc->canExportProject());
    EXPECT_FALSE(pc->canExportUnitRate());
    EXPECT_FALSE(pc->isAdministrator());
    role->setName("Administrator");
    EXPECT_TRUE(pc->isAdministrator());
    // The name alone grants no project.
    EXPECT_FALSE(pc->canEditProject("{READONLY}"));
    // Without a current user everything is refused, even {MINE}, whose amounts this user could
    // see.
    counters->currentUser = nullptr;
    EXPECT_FALSE(pc->canExportProject());
    EXPECT_FALSE(pc->isAdministrator());
    EXPECT_FALSE(pc->canViewAmount("{MINE}"));
}

TEST_F(PermissionTest, ProjectTable)
{
    KVXPermissionControl* pc = KVXPermissionControl::getInstance();
    struct Case
    {
        const char* guid;
        int allProjects;
        int bqRight;
        int rateRight;
        bool edit;
        bool view;
        bool editAmount;
    };
    // Libraries follow the role, not the project's own right: {BQ} has ProjectRW 0 but can be
    // edited only once bqRight is 2. For {RES}, rateRight 1 still shows amounts but blocks
    // editing, and bqRight 2 does not help. {READONLY} goes from all false to all true when
    // allProjects becomes 2.
    const Case cases[] = {
        {"{MINE}", 0, 0, 0, true, true, true},
        {"{READONLY}", 0, 0, 0, false, false, false},
        {"{READONLY}", 2, 0, 0, true, true, true},
        {"{BQ}", 0, 0, 0, false, true, false},
        {"{BQ}", 0, 2, 0, true, true, true},
        {"{RES}", 0, 0, 2, true, true, true},
        {"{RES}", 0, 2, 1, false, true, false},
        {"{STRANGER}", 0, 0, 0, false, true, false},
        // No such project: nothing to edit, even with every project granted.
        {"{NONE}", 2, 2, 2, false, true, false},
        {"{NONE}", 0, 0, 0, false, false, false},
    };
    // All three rights are set again for each row, since the role is shared and would otherwise
    // carry values over from the row before.
    for (const Case& c : cases) {
        grant(KVXRole::AllProjectReadWrite, c.allProjects);
        grant(KVXRole::ReadWriteBQLibrary, c.bqRight);
        grant(KVXRole::ReadWriteRateLibrary, c.rateRight);
        EXPECT_EQ(pc->canEditProject(c.guid), c.edit) << c.guid << " all=" << c.allProjects;
        EXPECT_EQ(pc->canViewAmount(c.guid), c.view) << c.guid << " all=" << c.allProjects;
        EXPECT_EQ(pc->canEditAmount(c.guid), c.editAmount) << c.guid << " all=" << c.allProjects;
    }
}

TEST(ErrorCodes, SourceTextsAndEnglish)
{
    // Qt finds translations by source text, so this string must match the one in the code letter
    // for letter; the English file supplies the wording shown to users.
    const QString connection = "Please conncect to the Internet and try again.";
    EXPECT_EQ(ErrorCodeToString(KVX_ERROR_SUCCESS), connection);
    // An unknown code falls back to the same text as KVX_ERROR_SUCCESS.
    EXPECT_EQ(ErrorCodeToString(KVXErrorCode(999)), connection);
    EXPECT_TRUE(ErrorCodeToString(KVX_ERROR_TRIES_LEFT).contains("5"));
    EXPECT_FALSE(ErrorCodeToString(KVX_ERROR_TRIES_LEFT).contains("%1"));

    QTranslator english;
    ASSERT_TRUE(english.load(COLLABORATION_QM));
    QCoreApplication::installTranslator(&english);
    EXPECT_EQ(ErrorCodeToString(KVX_ERROR_SUCCESS), "Please connect to the Internet and try again.");
    EXPECT_EQ(ErrorCodeToString(KVXErrorCode(999)), "Please connect to the Internet and try again.");
    EXPECT_EQ(
        ErrorCodeToString(KVX_ERROR_TRIES_LEFT),
        "Wrong account name or password. You have 5 tries left before the account is locked for one hour.");
    EXPECT_EQ(ErrorCodeToString(KVX_ERROR_CLIENT_OUTDATED), ErrorCodeToString(KVX_ERROR_CLIENT_TOO_OLD));
    // Puts the application back on source texts for tests that run later in this process.
    QCoreApplication::removeTranslator(&english);
}
