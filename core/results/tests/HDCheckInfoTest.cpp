#include "DomChildTags.h"
#include "ResultsSandbox.h"
#include "model/GCadLineEdo.h"
#include "results/HDCompareLog.h"
#include "results/HDCompareRecord.h"

#include <QDir>
#include <QDomNodeList>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>
#include <vector>

namespace {
std::unique_ptr<GCadLineEdo> edo(int id, bool checked, const QString& user, const QString& date,
                                 const QString& remark)
{
    auto e = std::make_unique<GCadLineEdo>();
    e->setId(id);
    e->setChecked(checked);
    e->setCheckUser(user);
    e->setCheckDate(date);
    e->setRemark(remark);
    return e;
}

// The entries of a check-info file as "<part> <id> checked=<0|1> remark=<text>", a part kept aside as
// "superseded:<model>".
QStringList checkInfoEntriesOf(const QString& path)
{
    QFile file(path);
    QDomDocument doc;
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
        return {"unreadable"};
    QStringList entries;
    const QDomNodeList edos = doc.elementsByTagName("edo");
    for (int i = 0; i < edos.size(); ++i) {
        const QDomElement e = edos.at(i).toElement();
        const QDomElement part = e.parentNode().toElement();
        const QString name =
            part.tagName() == "superseded" ? "superseded:" + part.attribute("model") : part.tagName();
        entries << QString("%1 %2 checked=%3 remark=%4")
                       .arg(name, e.attribute("id"), e.firstChildElement("checked").text(),
                            e.firstChildElement("remark").text());
    }
    entries.sort();
    return entries;
}

} // namespace

class HDCheckInfoTest : public ResultsTest
{
protected:
    QString uuidPathPattern() const
    {
        return "^" + QRegularExpression::escape(folder()) +
               "/\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}\\.xml$";
    }
};

TEST_F(HDCheckInfoTest, BindingGivesARecordANewCheckInfoFileOnce)
{
    HDCompareLog log;
    HDCompareRecord r = log.getOrCreateRecord("A");
    const QString path = r.element().firstChildElement("checkinfofile").text();
    EXPECT_TRUE(QRegularExpression(uuidPathPattern()).match(path).hasMatch()) << path.toStdString();
    EXPECT_EQ(r.getCheckInfoFile(), path);
    EXPECT_EQ(log.getOrCreateRecord("A").getCheckInfoFile(), path);
    // Two records never share a file.
    EXPECT_NE(log.getOrCreateRecord("B").getCheckInfoFile(), path);
    // Nothing is written before a save.
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(HDCheckInfoTest, CheckInfoPathOutsideTheDataFolderIsRefused)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString uuidName = "{0123abcd-4567-89ef-0123-456789abcdef}.xml";
    struct Case
    {
        QString stored;
        QString accepted; // empty: a new name in the data folder
    } cases[] = {
        {folder() + "/{11111111-2222-3333-4444-555555555555}.xml",
         folder() + "/{11111111-2222-3333-4444-555555555555}.xml"},
        {folder() + "/mine.xml", folder() + "/mine.xml"},
        {elsewhere.path() + "/victim.xml", ""},
        {folder() + "/../victim.xml", ""},
        {folder() + "/sub/victim.xml", ""},
        {"/etc/passwd", ""},
        {"victim.xml", ""},
        {dataFile(), ""}, // would overwrite the log itself
        {folder() + "/notes.txt", ""},
        // Our own names keep their name inside the folder (a log moved from another machine).
        {"C:\\Users\\Public\\Documents\\Harlo\\Contrava\\data\\" + uuidName, folder() + "/" + uuidName},
        {elsewhere.path() + "/" + uuidName, folder() + "/" + uuidName},
    };
    for (const auto& c : cases) {
        const QString xml = "<records><record name=\"A\"><checkinfofile>" + c.stored.toHtmlEscaped() +
                            "</checkinfofile></record></records>";
        writeFile(dataFile(), xml.toUtf8());
        HDCompareLog log;
        ASSERT_TRUE(log.read(dataFile()));
        HDCompareRecord r = log.getAllRecord().value(0);
        const QString path = r.getCheckInfoFile();
        if (c.accepted.isEmpty())
            EXPECT_TRUE(QRegularExpression(uuidPathPattern()).match(path).hasMatch())
                << c.stored.toStdString();
        else
            EXPECT_EQ(path, c.accepted) << c.stored.toStdString();
        EXPECT_EQ(r.element().firstChildElement("checkinfofile").text(), path);
        ASSERT_TRUE(r.saveCheckInfoFile());
        EXPECT_TRUE(QFileInfo::exists(path));
    }
    EXPECT_TRUE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());

    // Set from code, the same rule holds.
    HDCompareLog log;
    HDCompareRecord r = log.getOrCreateRecord("B");
    r.setCheckInfoFile(elsewhere.path() + "/x.xml");
    EXPECT_TRUE(QRegularExpression(uuidPathPattern()).match(r.getCheckInfoFile()).hasMatch());
}

TEST_F(HDCheckInfoTest, FirstUpdateCreatesTheFile)
{
    HDCompareLog log;
    HDCompareRecord r = log.getOrCreateRecord("A");
    auto a = edo(7, true, "ann", "2024-05-01", QString::fromUtf8("楼梯 ok"));
    auto b = edo(9, false, "", "", "");
    ASSERT_TRUE(r.updateEdoCheckInfo(true, {a.get(), b.get()}));

    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(readFile(r.getCheckInfoFile())));
    const QDomElement root = doc.documentElement();
    EXPECT_EQ(root.tagName(), "checkinfo");
    EXPECT_EQ(childTags(root), QStringList({"model1"}));
    const QDomElement model1 = root.firstChildElement("model1");
    EXPECT_EQ(childTags(model1), QStringList({"edo", "edo"}));
    const QDomElement first = model1.firstChildElement("edo");
    EXPECT_EQ(first.attribute("id"), "7");
    EXPECT_EQ(childTags(first), QStringList({"checkuser", "checkdate", "remark", "checked"}));
    EXPECT_EQ(first.firstChildElement("remark").text(), QString::fromUtf8("楼梯 ok"));
    EXPECT_EQ(first.firstChildElement("checked").text(), "1");

    // A fresh log reads the states back through a new record handle.
    HDCompareRecord again = log.getOrCreateRecord("A");
    const QMap<qint32, HDEdoCheckedInfo> m = again.getCheckedInfo(true);
    ASSERT_EQ(m.keys(), QList<qint32>({7, 9}));
    EXPECT_EQ(m[7].checkUser, "ann");
    EXPECT_EQ(m[7].checkDate, "2024-05-01");
    EXPECT_TRUE(m[7].checked);
    EXPECT_FALSE(m[9].checked);
}

TEST_F(HDCheckInfoTest, UpdateReplacesEntriesInPlace)
{
    HDCompareLog log;
    HDCompareRecord r = log.getOrCreateRecord("A");
    auto a = edo(1, false, "ann", "d1", "r1");
    auto b = edo(2, true, "bob", "d2", "r2");
    ASSERT_TRUE(r.updateEdoCheckInfo(true, {a.get(), b.get()}));

    a->setChecked(true);
    a->setRemark("looked at");
    a->setCheckUser("cid");
    ASSERT_TRUE(r.updateEdoCheckInfo(true, {a.get()}));

    const QMap<qint32, HDEdoCheckedInfo> m = r.getCheckedInfo(true);
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[1].remark, "looked at");
    EXPECT_EQ(m[1].checkUser, "cid");
    EXPECT_TRUE(m[1].checked);
    EXPECT_EQ(m[2].checkUser, "bob");
    // Still one "edo" per id, in the first order.
    const QDomElement model1 = r.checkInfoDocument().documentElement().firstChildElement("model1");
    EXPECT_EQ(model1.firstChildElement("edo").attribute("id"), "1");
    EXPECT_EQ(childTags(model1).size(), 2);

    // On disk too.
    HDCompareRecord fromDisk = log.createRecord();
    fromDisk = log.getAllRecord().value(0);
    fromDisk.setCheckInfoFile(r.getCheckInfoFile());
    EXPECT_EQ(fromDisk.getCheckedInfo(true).value(1).remark, "looked at");
}

TEST_F(HDCheckInfoTest, Model1AndModel2AreIndependent)
{
    HDCompareLog log;
    HDCompareRecord r = log.getOrCreateRecord("A");
    auto one = edo(5, true, "u1", "d", "first drawing");
    auto two = edo(5, false, "u2", "d", "second drawing");
    ASSERT_TRUE(r.updateEdoCheckInfo(true, {one.get()}));
    ASSERT_TRUE(r.updateEdoCheckInfo(false, {two.get()}));
    EXPECT_EQ(r.getCheckedInfo(true).value(5).remark, "first drawing");
    EXPECT_TRUE(r.getCheckedInfo(true).value(5).checked);
    EXPECT_EQ(r.getCheckedInfo(false).value(5).remark, "second drawing");
    EXPECT_FALSE(r.getCheckedInfo(false).value(5).checked);
}

TEST_F(HDCheckInfoTest, ReaderSkipsEntriesWithoutIdAndLaterDuplicatesWin)
{
    HDCompareLog log;
    HDCompareRecord r = log.getOrCreateRecord("A");
    writeFile(r.getCheckInfoFile(), "<checkinfo><model1>"
                                    "<edo><remark>no id</remark></edo>"
                                    "<edo id=\"3\"><remark>old</remark><checked>1</checked></edo>"
                                    "<edo id=\"3\"><remark>new</remark></edo>"
                                    "<edo id=\"x\"><checked>1</checked></edo>"
                                    "</model1></checkinfo>");
    r.setCheckInfoFile(r.getCheckInfoFile());
    const QMap<qint32, HDEdoCheckedInfo> m = r.getCheckedInfo(true);
    ASSERT_EQ(m.keys(), QList<qint32>({0, 3}));
    EXPECT_EQ(m[3].remark, "new");
    EXPECT_FALSE(m[3].checked); // no "checked" child
    EXPECT_TRUE(m[0].checked);
    EXPECT_TRUE(r.getCheckedInfo(false).isEmpty());
}

// Entity ids only name the same entities in the version of the drawing the marks were made on.
TEST_F(HDCheckInfoTest, MarksOfAnEarlierVersionAreKeptAsideNotMixedIn)
{
    const QString drawing = folder() + "/a.dxf";
    writeFile(drawing, "first version");
    HDCompareLog log;
    HDCompareRecord r = log.getOrCreateRecord("A");
    r.setFile1(drawing);
    auto early = edo(5, true, "ann", "d1", "on the first version");
    ASSERT_TRUE(r.updateEdoCheckInfo(true, {early.get()}));
    const HDDrawingStamp first = HDDrawingStamp::ofFile(drawing);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(r.checkMarksDrawing(true), first);
    EXPECT_TRUE(r.checkMarksFit(true, first));
    EXPECT_TRUE(r.checkMarksFit(false, HDDrawingStamp())); // drawing 2 has no marks

    writeFile(drawing, "the second version, saved later");
    const HDDrawingStamp second = HDDrawingStamp::ofFile(drawing);
    ASSERT_NE(second, first);
    EXPECT_FALSE(r.checkMarksFit(true, second));
    EXPECT_EQ(r.getCheckedInfo(true).keys(), QList<qint32>({5})); // still there, not given out as fitting

    // A mark on the new version: the old marks go aside with their stamp, the new ones start afresh.
    auto late = edo(7, true, "bob", "d2", "on the second version");
    ASSERT_TRUE(r.updateEdoCheckInfo(true, {late.get()}, second));
    EXPECT_EQ(r.getCheckedInfo(true).keys(), QList<qint32>({7}));
    EXPECT_TRUE(r.checkMarksFit(true, second));

    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(readFile(r.getCheckInfoFile())));
    const QDomElement root = doc.documentElement();
    EXPECT_EQ(childTags(root), QStringList({"superseded", "model2", "model1"}));
    const QDomElement kept = root.firstChildElement("superseded");
    EXPECT_EQ(kept.attribute("model"), "model1");
    EXPECT_EQ(HDDrawingStamp::fromElement(kept), first);
    EXPECT_EQ(kept.firstChildElement("edo").attribute("id"), "5");
    EXPECT_EQ(kept.firstChildElement("edo").firstChildElement("remark").text(), "on the first version");
    EXPECT_EQ(HDDrawingStamp::fromElement(root.firstChildElement("model1")), second);
}

// A check-info file written before drawings were stamped still reads; its marks are taken as made on the
// version shown when they are next used, and that version is kept with them from then on.
TEST_F(HDCheckInfoTest, UnstampedMarksAreTakenAsMadeOnTheVersionShown)
{
    HDCompareLog log;
    HDCompareRecord r = log.getOrCreateRecord("A");
    writeFile(r.getCheckInfoFile(), "<checkinfo><model2><edo id=\"3\"><remark>old log</remark>"
                                    "<checked>1</checked></edo></model2></checkinfo>");
    r.setCheckInfoFile(r.getCheckInfoFile());
    EXPECT_TRUE(r.checkMarksDrawing(false).isNull());
    EXPECT_EQ(r.getCheckedInfo(false).value(3).remark, "old log");

    const QString drawing = folder() + "/b.dxf";
    writeFile(drawing, "shown");
    const HDDrawingStamp shown = HDDrawingStamp::ofFile(drawing);
    EXPECT_TRUE(r.checkMarksFit(false, shown));

    HDCompareRecord fromDisk = log.getAllRecord().value(0);
    fromDisk.setCheckInfoFile(r.getCheckInfoFile());
    EXPECT_EQ(fromDisk.checkMarksDrawing(false), shown);
    EXPECT_TRUE(fromDisk.getCheckedInfo(false).value(3).checked);
    writeFile(drawing, "shown, then changed");
    EXPECT_FALSE(fromDisk.checkMarksFit(false, HDDrawingStamp::ofFile(drawing)));
}

// Each version of a drawing keeps the marks made on it. A version put back (a copy of the earlier file,
// with a time of its own) shows its marks again, and a tick on it goes on beside them; the marks of the
// version it replaced stay aside.
TEST_F(HDCheckInfoTest, EveryVersionKeepsItsMarksAndAVersionPutBackShowsThemAgain)
{
    const QString drawing = folder() + "/b.dxf";
    const QByteArray earlier = "the earlier version";
    const QByteArray later = "the later version, entities in another order";
    writeFile(drawing, earlier);
    const HDDrawingStamp first = HDDrawingStamp::ofFile(drawing);
    ASSERT_FALSE(first.digest().isEmpty());
    HDCompareLog log;
    HDCompareRecord r = log.getOrCreateRecord("A");
    r.setFile2(drawing);
    auto ticked = edo(4, true, "ann", "d1", "");
    auto remarked = edo(6, false, "ann", "d1", "look again");
    ASSERT_TRUE(r.updateEdoCheckInfo(false, {ticked.get(), remarked.get()}, first));

    writeFile(drawing, later);
    const HDDrawingStamp second = HDDrawingStamp::ofFile(drawing);
    ASSERT_NE(second, first);
    EXPECT_FALSE(r.checkMarksFit(false, second));
    EXPECT_TRUE(r.checkMarksOf(false, second).isEmpty());
    auto onLater = edo(4, true, "bob", "d2", "later");
    ASSERT_TRUE(r.updateEdoCheckInfo(false, {onLater.get()}, second));

    // The earlier bytes back, written anew: the same version.
    writeFile(drawing, later + "!");
    writeFile(drawing, earlier);
    const HDDrawingStamp back = HDDrawingStamp::ofFile(drawing);
    EXPECT_EQ(back, first);
    // Read from the file, as in the next session.
    HDCompareRecord fromDisk = log.getAllRecord().value(0);
    fromDisk.setCheckInfoFile(r.getCheckInfoFile());
    EXPECT_TRUE(fromDisk.checkMarksFit(false, back));
    QMap<qint32, HDEdoCheckedInfo> shown = fromDisk.checkMarksOf(false, back);
    ASSERT_EQ(shown.keys(), QList<qint32>({4, 6}));
    EXPECT_TRUE(shown[4].checked);
    EXPECT_EQ(shown[6].remark, "look again");
    EXPECT_EQ(fromDisk.checkMarksOf(false, second).value(4).remark, "later");

    // A tick on the version put back: its marks come forward with it, the later ones go aside.
    auto more = edo(9, true, "cid", "d3", "");
    ASSERT_TRUE(fromDisk.updateEdoCheckInfo(false, {more.get()}, back));
    EXPECT_EQ(fromDisk.getCheckedInfo(false).keys(), QList<qint32>({4, 6, 9}));
    EXPECT_EQ(fromDisk.checkMarksOf(false, second).keys(), QList<qint32>({4}));
    EXPECT_EQ(checkInfoEntriesOf(fromDisk.getCheckInfoFile()),
              QStringList({"model2 4 checked=1 remark=", "model2 6 checked=0 remark=look again",
                           "model2 9 checked=1 remark=", "superseded:model2 4 checked=1 remark=later"}));
    // The later version again: its own mark, and the earlier ones aside.
    writeFile(drawing, later);
    const HDDrawingStamp laterAgain = HDDrawingStamp::ofFile(drawing);
    EXPECT_EQ(fromDisk.checkMarksOf(false, laterAgain).keys(), QList<qint32>({4}));
    EXPECT_EQ(fromDisk.checkMarksOf(false, laterAgain).value(4).remark, "later");
}

// Check-info files written before stay readable: without stamps (the marks are taken as made on the version
// shown), and with stamps of size and time only, which match the file as long as it keeps them and then
// take its digest.
TEST_F(HDCheckInfoTest, CheckInfoFilesWrittenBeforeStillRead)
{
    const QString drawing = folder() + "/a.dxf";
    writeFile(drawing, "the drawing");
    const HDDrawingStamp now = HDDrawingStamp::ofFile(drawing);
    const QString sizeAndTime =
        QStringLiteral("size=\"%1\" modified=\"%2\"").arg(now.size()).arg(now.modified());
    struct Case
    {
        const char* name;
        QString xml;
        bool shown; // the mark shows on the drawing as it is now
    } cases[] = {
        {"no stamp",
         "<checkinfo><model1><edo id=\"3\"><checked>1</checked><remark>old</remark></edo></model1>"
         "</checkinfo>",
         true},
        {"size and time",
         "<checkinfo><model1 " + sizeAndTime +
             "><edo id=\"3\"><checked>1</checked><remark>old</remark></edo></model1>"
             "</checkinfo>",
         true},
        {"size and time, kept aside",
         "<checkinfo><model1 size=\"2\" modified=\"2020-01-01T00:00:00.000Z\">"
         "<edo id=\"8\"><checked>1</checked></edo></model1><superseded model=\"model1\" " +
             sizeAndTime +
             "><edo id=\"3\"><checked>1</checked><remark>old</remark></edo>"
             "</superseded></checkinfo>",
         true},
        {"another size and time",
         "<checkinfo><model1 size=\"2\" modified=\"2020-01-01T00:00:00.000Z\">"
         "<edo id=\"3\"><checked>1</checked><remark>old</remark></edo></model1>"
         "</checkinfo>",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HDCompareLog log;
        HDCompareRecord r = log.getOrCreateRecord(c.name);
        writeFile(r.getCheckInfoFile(), c.xml.toUtf8());
        r.setCheckInfoFile(r.getCheckInfoFile());
        EXPECT_EQ(r.checkMarksFit(true, now), c.shown);
        const QMap<qint32, HDEdoCheckedInfo> marks = r.checkMarksOf(true, now);
        EXPECT_EQ(marks.contains(3), c.shown);
        if (!c.shown) {
            EXPECT_EQ(r.getCheckedInfo(true).value(3).remark, "old"); // kept in the file all the same
            continue;
        }
        EXPECT_TRUE(marks.value(3).checked);
        EXPECT_EQ(marks.value(3).remark, "old");
        // A tick: the marks go on in the part that now carries the drawing's digest.
        auto e = edo(5, true, "u", "d", "");
        ASSERT_TRUE(r.updateEdoCheckInfo(true, {e.get()}, now));
        HDCompareRecord fromDisk = log.getOrCreateRecord(c.name);
        fromDisk.setCheckInfoFile(r.getCheckInfoFile());
        EXPECT_EQ(fromDisk.getCheckedInfo(true).keys(), QList<qint32>({3, 5}));
        EXPECT_EQ(fromDisk.checkMarksDrawing(true).digest(), now.digest());
    }
}

TEST_F(HDCheckInfoTest, DamagedCheckInfoFileIsKeptAsideBeforeItIsReplaced)
{
    HDCompareLog log;
    HDCompareRecord first = log.getOrCreateRecord("A");
    const QString path = first.getCheckInfoFile();
    const QByteArray damaged = "<checkinfo><model1><edo id=\"1\">";
    writeFile(path, damaged);

    HDCompareRecord r = log.getOrCreateRecord("A");
    EXPECT_TRUE(r.getCheckedInfo(true).isEmpty());
    auto e = edo(4, true, "u", "d", "r");
    ASSERT_TRUE(r.updateEdoCheckInfo(true, {e.get()}));
    const QStringList aside =
        QDir(folder()).entryList({QFileInfo(path).fileName() + ".damaged-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readFile(folder() + "/" + aside[0]), damaged);
    EXPECT_EQ(r.getCheckedInfo(true).keys(), QList<qint32>({4}));
}

TEST_F(HDCheckInfoTest, FailedSaveLeavesADamagedCheckInfoFileAsItWas)
{
    HDCompareLog log;
    const QString path = log.getOrCreateRecord("A").getCheckInfoFile();
    const QByteArray damaged = "<checkinfo><model1><edo id=\"1\">";
    writeFile(path, damaged);

    HDCompareRecord r = log.getOrCreateRecord("A");
    auto e = edo(4, true, "u", "d", QString(64 * 1024, 'r'));
    {
        FileSizeLimit limit(16 * 1024);
        EXPECT_FALSE(r.updateEdoCheckInfo(true, {e.get()}));
    }
    EXPECT_EQ(readFile(path), damaged);
    EXPECT_TRUE(QDir(folder()).entryList({QFileInfo(path).fileName() + ".damaged-*"}, QDir::Files).isEmpty());
    ASSERT_TRUE(r.saveCheckInfoFile());
    EXPECT_EQ(QDir(folder()).entryList({QFileInfo(path).fileName() + ".damaged-*"}, QDir::Files).size(), 1);
}

TEST_F(HDCheckInfoTest, UnwritableCheckInfoFileIsReported)
{
    HDCompareLog log;
    HDCompareRecord r = log.getOrCreateRecord("A");
    // A folder sits where the file should go.
    ASSERT_TRUE(QDir().mkpath(r.getCheckInfoFile()));
    auto e = edo(1, true, "u", "d", "r");
    EXPECT_FALSE(r.updateEdoCheckInfo(true, {e.get()}));
    EXPECT_TRUE(QFileInfo(r.getCheckInfoFile()).isDir());

    // Without a data folder no check-info file can be made.
    HDCompareLog::s_dataFileName.clear();
    HDCompareLog other;
    HDCompareRecord lost = other.getOrCreateRecord("B");
    EXPECT_TRUE(lost.getCheckInfoFile().isEmpty());
    EXPECT_FALSE(lost.saveCheckInfoFile());
}
