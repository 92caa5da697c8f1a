/*
 * Checks the user, role and project records, then the behaviour the manager base classes supply,
 * and finally file digests, progress signals and OCR parameters, all without loading a back end.
 * Records are built in memory or from JSON, written out and read again, and the results compared.
 * Two small subclasses make the abstract managers usable. Ownership matters throughout: a user
 * given to a role is left to that role, while records without an owner are deleted by the test.
 */
#include "KVXCWFileService.h"
#include "KVXCWFileServiceProgress.h"
#include "KVXCWOCRParams.h"
#include "KVXCWProjectList.h"
#include "KVXCWUser.h"
#include "KVXProjectInfo.h"
#include "KVXRole.h"
#include "KVXUser.h"
#include "StubProjectList.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The one different pixel sits in the last column and row, and the fill has three different colour
// values, so a flipped, cropped or channel-swapped copy compares unequal.
QImage sampleImage()
{
    QImage image(5, 3, QImage::Format_ARGB32);
    image.fill(qRgba(10, 200, 30, 255));
    image.setPixel(4, 2, qRgba(255, 0, 128, 255));
    return image;
}

// The constructor takes non-const references, so local copies are needed to accept literals. The
// caller owns the result until a role takes it.
KVXUser* makeUser(const QString& name, const QString& email)
{
    QString n = name, e = email;
    return new KVXUser(n, e);
}

} // namespace

TEST(UserRecord, CopiesOwnTheirPicture)
{
    KVXUser* original = makeUser("Ann", "ann@example.com");
    original->setPicture(new QImage(sampleImage()));
    KVXUser copy(*original);
    KVXUser assigned;
    assigned = *original;
    // An assignment that deleted the old picture before copying the other one would read freed
    // memory here.
    assigned = assigned; // self-assignment keeps the picture
    delete original;     // the copies must not share what this deletes
    ASSERT_NE(copy.picture(), nullptr);
    ASSERT_NE(assigned.picture(), nullptr);
    EXPECT_EQ(*copy.picture(), sampleImage());
    EXPECT_EQ(*assigned.picture(), sampleImage());
    EXPECT_NE(copy.picture(), assigned.picture());
}

TEST(UserRecord, PictureRoundTripsThroughRoleJson)
{
    QString name = "Users";
    KVXRole role(name);
    KVXUser* user = makeUser("Ann", "ann@example.com");
    user->setPicture(new QImage(sampleImage()));
    // Joining the role is what brings the user into the "users" array written by toJson.
    user->setRole(&role);
    const QJsonObject json = role.toJson();
    const QJsonObject entry = json.value("users").toArray().at(0).toObject();
    // Through text form too, as it travels.
    const QJsonObject reread = QJsonDocument::fromJson(QJsonDocument(entry).toJson()).object();
    QString other = "Other";
    KVXRole target(other);
    KVXUser* back = KVXUser::fromJson(&target, reread);
    ASSERT_NE(back->picture(), nullptr);
    // QImage comparison takes the format into account, and the decoded picture need not be ARGB32,
    // so it is converted first.
    EXPECT_EQ(back->picture()->convertToFormat(QImage::Format_ARGB32), sampleImage());
    EXPECT_EQ(back->email(), "ann@example.com");
    EXPECT_EQ(back->role(), &target);
    EXPECT_TRUE(target.has(back));
}

// Covers text that is no image, a number and a JSON null. Each still gives a user, only without a
// picture, and the numeric "Name" reads as an empty string. With a null role nobody else owns the
// user, so the test deletes it.
TEST(UserRecord, PictureThatIsNoImageLeavesNoPicture)
{
    for (const QJsonValue& picture : {QJsonValue("not an image"), QJsonValue(12), QJsonValue()}) {
        KVXUser* user = KVXUser::fromJson(nullptr, QJsonObject{{"Name", 3}, {"Picture", picture}});
        EXPECT_EQ(user->picture(), nullptr);
        EXPECT_EQ(user->name(), QString());
        delete user;
    }
}

TEST(UserRecord, SetRoleMovesBetweenRoles)
{
    QString a = "A", b = "B";
    // On the heap so that it can be deleted while the user lives on in the second role.
    auto* first = new KVXRole(a);
    KVXRole second(b);
    KVXUser* user = makeUser("Ann", "ann@example.com");
    user->setRole(first);
    user->setRole(&second);
    EXPECT_FALSE(first->has(user));
    EXPECT_TRUE(second.has(user));
    delete first; // owns nothing any more
    EXPECT_EQ(second.users().size(), 1);
}

TEST(RoleRecord, NamesRightsAndJson)
{
    QString admin = "administrator";
    KVXRole role(admin);
    // The administrator's name is compared with case: "Administrator" counts, "administrator" does
    // not.
    EXPECT_FALSE(role.isAdministrator());
    EXPECT_FALSE(role.permissions().contains(KVXRole::ExportUnitRate));
    // Asking for a right that is not stored answers 0 and also stores it, so the contains check
    // above has to come before this call and the one below after it.
    EXPECT_EQ(role.permission(KVXRole::ExportUnitRate), 0);
    EXPECT_TRUE(role.permissions().contains(KVXRole::ExportUnitRate));

    // The name is read from "Description". An empty "Permission" array still fills in all six
    // rights with 0.
    KVXRole* empty = KVXRole::fromJson(QJsonObject{{"Description", "Users"}, {"Permission", QJsonArray()}});
    EXPECT_TRUE(empty->isUser());
    EXPECT_EQ(empty->permissions().size(), 6);
    for (int value : empty->permissions())
        EXPECT_EQ(value, 0);
    delete empty;

    // All rights sit in one object, the array's first element. The fraction in 1.9 is dropped,
    // giving 1, and ReadWriteBQLibrary, which is absent, reads as 0.
    const QJsonObject rights{{"ExportProject", 1},        {"ExportUnitRate", 1.9},
                             {"UploadReportSetting", 1},  {"AllProjectReadWrite", 0},
                             {"ReadWriteRateLibrary", 2}, {"AllProjectReview", 1}};
    KVXRole* read =
        KVXRole::fromJson(QJsonObject{{"Description", "Users"}, {"Permission", QJsonArray{rights}}});
    EXPECT_EQ(read->permission(KVXRole::ExportUnitRate), 1);
    EXPECT_EQ(read->permission(KVXRole::ReadWriteRateLibrary), 2);
    EXPECT_EQ(read->permission(KVXRole::ReadWriteBQLibrary), 0);
    const QJsonObject written = read->toJson();
    // Reading and writing use different keys: the name comes in as "Description" and goes out as
    // "Name".
    EXPECT_EQ(written.value("Name").toString(), "Users");
    EXPECT_FALSE(written.contains("Description"));
    EXPECT_EQ(written.value("Permission").toArray().at(0).toObject().value("ReadWriteRateLibrary").toInt(),
              2);
    KVXRole* clone = read->clone();
    EXPECT_EQ(clone->permissions(), read->permissions());
    // A user belongs to one role at a time, so the clone takes the rights but not the users.
    EXPECT_TRUE(clone->users().isEmpty());
    delete clone;
    delete read;
}

TEST(ProjectRecord, CollaboratorsAndRights)
{
    KVXProjectInfo project("P", "Project", 0, QDateTime());
    QString n = "Ann", e = "ann@example.com";
    KVXUser ann(n, e);
    QString n2 = "Bob", e2 = "bob@example.com";
    KVXUser bob(n2, e2);
    project.addCollaborator(ann);
    // Users are matched by e-mail, so adding the same one again leaves a single entry.
    project.addCollaborator(ann);
    EXPECT_EQ(project.collaborators().size(), 1);
    EXPECT_EQ(project.permission(bob, KVXProjectInfo::ProjectRW), -1);
    // Bob is not a collaborator: setting a right for him is ignored and does not add him, so the
    // answer stays -1. Ann, once added, starts at 0 without any right being set.
    project.setPermission(bob, KVXProjectInfo::ProjectRW, 0);
    EXPECT_EQ(project.permission(bob, KVXProjectInfo::ProjectRW), -1);
    EXPECT_EQ(project.permission(ann, KVXProjectInfo::Money), 0);
    project.setPermission(ann, KVXProjectInfo::Money, 1);
    EXPECT_EQ(project.permission(ann, KVXProjectInfo::Money), 1);
    project.removeCollaborator(ann);
    EXPECT_TRUE(project.collaborators().isEmpty());
    project.setBidStatus(3);
    EXPECT_EQ(project.bidStatus(), 3);
    project.setDefaultBidStatus();
    EXPECT_EQ(project.bidStatus(), 0);
}

TEST(ProjectRecord, JsonRoundTripKeepsCollaborators)
{
    // "AdditionalInfo" is JSON text inside a string, from which the bid status 4 is read. A
    // collaborator's "Permission" is an array with one object per right, unlike a role's, which
    // keeps all rights in one object.
    const QJsonObject source{
        {"Description", "Tower"},
        {"Type", "BQLibrary"},
        {"CreateDate", "2024-03-05 14:07"},
        {"LastModifyDate", "2024-04-01 09:30"},
        {"LogVersion", 7.8},
        {"CreatorName", "Ann"},
        {"CreatorEmail", "ann@example.com"},
        {"LastEditorName", "Bob"},
        {"LastEditorEmail", "bob@example.com"},
        {"ProjectGUID", "{P1}"},
        {"Amount", "12.50"},
        {"AdditionalInfo", "{\"BidStatus\": 4}"},
        {"users", QJsonArray{QJsonObject{{"Name", "Bob"},
                                         {"Email", "bob@example.com"},
                                         {"Permission", QJsonArray{QJsonObject{{"ProjectRW", 0}},
                                                                   QJsonObject{{"Money", 1}}}}}}}};
    KVXProjectInfo* project = KVXProjectInfo::fromJson(source);
    EXPECT_EQ(project->status(), 2);
    // The fraction is cut off, not rounded: 7.8 becomes 7.
    EXPECT_EQ(project->logVersion(), 7);
    EXPECT_EQ(project->bidStatus(), 4);
    EXPECT_EQ(project->createdTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    const QJsonObject written = project->toJson();
    EXPECT_TRUE(written.value("users").isArray());
    KVXProjectInfo* back = KVXProjectInfo::fromJson(written);
    ASSERT_EQ(back->collaborators().size(), 1);
    // A copy is enough to ask for rights, because the lookup goes by e-mail and not by address.
    const KVXUser bob = back->collaborators().first();
    EXPECT_EQ(back->permission(bob, KVXProjectInfo::ProjectRW), 0);
    EXPECT_EQ(back->permission(bob, KVXProjectInfo::Money), 1);
    // Compared with the first written form and not with source, because reading already changes
    // values, such as LogVersion from 7.8 to 7.
    for (const char* key :
         {"Description", "Type", "CreateDate", "LastModifyDate", "LogVersion", "CreatorName", "CreatorEmail",
          "LastEditorName", "LastEditorEmail", "ProjectGUID", "Amount"})
        EXPECT_EQ(back->toJson().value(key), written.value(key)) << key;
    delete back;
    delete project;
}

// Wrong types, an unreadable date and the incomplete JSON text "{" each fall back to an empty,
// invalid or zero value; fromJson still returns a project, which the caller owns.
TEST(ProjectRecord, MistypedJsonGivesDefaults)
{
    KVXProjectInfo* project = KVXProjectInfo::fromJson(QJsonObject{
        {"Description", 5}, {"users", "none"}, {"CreateDate", "yesterday"}, {"AdditionalInfo", "{"}});
    EXPECT_EQ(project->name(), QString());
    EXPECT_TRUE(project->collaborators().isEmpty());
    EXPECT_FALSE(project->createdTime().isValid());
    EXPECT_EQ(project->logVersion(), 0);
    EXPECT_TRUE(project->addtionalInfo().isEmpty());
    delete project;
}

namespace {

// Counts the calls of updated, so that a test can see when the base class sends its notification.
class Users : public KVXCWUser
{
public:
    int notified = 0;
    bool refresh() override { return true; }
    void updated() override { ++notified; }
    bool saveUser(KVXUser*, KVXRole*) override { return true; }
    bool deleteUser(KVXUser*) override { return true; }
};

class Projects : public StubProjectList
{
public:
    // A group other than "Project" or "RateLibrary" is filed under BQLibrary.
    void add(const QString& group, const QString& name, const QString& guid)
    {
        auto* p = new KVXProjectInfo(name, group, 0, QDateTime());
        p->setGuid(guid);
        StubProjectList::add(p, group == "Project"       ? Project
                                : group == "RateLibrary" ? RateLibrary
                                                         : BQLibrary);
    }
};

} // namespace

TEST(ManagerInterfaces, UserManagerUpdatesAndRoles)
{
    Users users;
    // An endUpdate without a beginUpdate is ignored. After two calls of beginUpdate the depth goes
    // from 2 to 1 without a notification, and only the step from 1 to 0 calls updated.
    users.endUpdate(true);
    EXPECT_EQ(users.notified, 0);
    users.beginUpdate();
    users.beginUpdate();
    users.endUpdate(true);
    EXPECT_EQ(users.notified, 0);
    users.endUpdate(true);
    EXPECT_EQ(users.notified, 1);
    QString name = "Users";
    KVXRole* role = users.addRole(name);
    // Adding a name that exists returns the role already there instead of a second one.
    EXPECT_EQ(users.addRole(name), role);
    EXPECT_EQ(users.roles().size(), 1);
    users.deleteRole(role);
    EXPECT_TRUE(users.roles().isEmpty());
}

TEST(ManagerInterfaces, ProjectListGroupsAndRenames)
{
    Projects list;
    list.add("Project", "A", "{A}");
    list.add("RateLibrary", "R", "{R}");
    list.add("BQLibrary", "B", "{B}");
    // With true, the rate library R is listed in the "Project" group behind A, while B stays out.
    const auto groups = list.projectGroups(KVXCWProjectList::Project, true);
    ASSERT_EQ(groups.keys(), QStringList{"Project"});
    ASSERT_EQ(groups.value("Project").size(), 2);
    EXPECT_EQ(groups.value("Project").at(1)->guid(), "{R}");
    EXPECT_EQ(list.projectGroups(KVXCWProjectList::Stdlib, false).value("Stdlib").size(), 0);
    EXPECT_TRUE(list.projectGroups(KVXCWProjectList::TProjectsType(9), false).isEmpty());
    EXPECT_EQ(list.getProjectInfo("{B}", KVXCWProjectList::BQLibrary)->name(), "B");
    EXPECT_EQ(list.getProjectInfo("{B}", KVXCWProjectList::Project), nullptr);
    list.beginUpdate();
    // Between beginUpdate and endUpdate the list reports no groups, so callers cannot see it half
    // changed.
    EXPECT_TRUE(list.projectGroups(KVXCWProjectList::Project, false).isEmpty());
    list.endUpdate();
    // Starts at -1 so that the 0 below proves a failed rename writes the result too; success
    // writes 1.0.
    double result = -1;
    EXPECT_FALSE(list.renameProject("missing", "x", QString(), &result));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(list.renameProject("A", "A2", QString(), &result));
    EXPECT_EQ(result, 1.0);
    EXPECT_TRUE(list.existsProject("A2"));
    // Projects are removed by GUID but renamed by name, so {A} still finds the project now called
    // A2.
    EXPECT_TRUE(list.removeProject("{A}"));
    EXPECT_EQ(list.getProjectInfoByGUID("{A}"), nullptr);
}

TEST(ManagerInterfaces, FileDigestAndProgress)
{
    QTemporaryDir dir;
    QFile empty(dir.filePath("empty"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_EQ(KVXCWFileService::md5(empty.fileName()), "d41d8cd98f00b204e9800998ecf8427e");
    // A missing file gives an empty string, which keeps it apart from an empty file, whose digest
    // is a real value.
    EXPECT_EQ(KVXCWFileService::md5(dir.filePath("missing")), QString());

    KVXCWFileServiceProgress down(true);
    QSignalSpy spy(&down, &KVXCWFileServiceProgress::downloadProgress);
    KVXCWFileServiceProgress::progress(&down, 5, 10);
    // A null receiver is accepted and emits nothing, so the spy holds only the signal from the
    // call above.
    KVXCWFileServiceProgress::progress(nullptr, 5, 10);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(1).toLongLong(), 10);
}

TEST(OcrParams, TextsAndCachedDigest)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("page.pdf");
    QStringList languages{"eng", "chi_sim"};
    QList<int> pages{1, 2, 10};
    KVXCWOCRParams params(languages, KVXCWOCRParams::OCRExportType(7), pages, path);
    // Page numbers count from 1 and the text from 0, so 1, 2 and 10 become 0, 1 and 9, each
    // followed by a semicolon. The unknown export type 7 falls back to xml.
    EXPECT_EQ(params.pageIndexesString(), "0;1;9;");
    EXPECT_EQ(params.exportType(), "xml");
    EXPECT_EQ(params.languages(), "eng,chi_sim");
    EXPECT_EQ(params.fileMD5(), QString()); // not there yet: tried again later
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("abc");
    file.close();
    EXPECT_EQ(params.fileMD5(), "900150983cd24fb0d6963f7d28e17f72");
    // Copied after the digest was computed, so the copy can still answer once the file is removed.
    // The earlier empty result was not kept, or the digest of "abc" could not have appeared.
    KVXCWOCRParams copy(params);
    QFile::remove(path);
    EXPECT_EQ(copy.fileMD5(), "900150983cd24fb0d6963f7d28e17f72");
    QStringList none;
    QList<int> noPages;
    KVXCWOCRParams plain(none, KVXCWOCRParams::Rtf, noPages, path);
    EXPECT_EQ(plain.languages(), QString());
    EXPECT_EQ(plain.pageIndexesString(), QString());
    EXPECT_EQ(plain.exportType(), "rtf");
}
