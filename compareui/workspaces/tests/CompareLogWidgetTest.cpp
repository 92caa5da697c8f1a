/*
 * Checks that the compare log panel, the log behind it and the log's file stay in step. Each test
 * gets a temporary data folder and a new navigator instance, and the panel is made at the first
 * call of widget(), so a test that needs a prepared file or folder sets it up before that call.
 * Results are read from the tree, from the recordChanged signals collected in m_changes, and from
 * the file, which reread loads into a separate log after a flush. Warnings are collected in
 * m_warnings.
 */
#include "results/HDCompareLog.h"
#include "results/HDDataFolder.h"
#include "workspaces/shared/HDCompareLogTreeNavigator.h"
#include "workspaces/shared/HDCompareLogWidget.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Navigator = HDCompareLogTreeNavigator;

// A selection (x, y, width, height), as the options keep it.
GDWGCompareOptions optionsFor(double x, double y, double width, double height)
{
    // The last two arguments go into maxx and maxy as they are, with nothing added to x or y:
    // optionsFor(50, 50, 60, 60) ends at 60, not at 110.
    GDWGCompareOptions options;
    HarlDiffer::Box2d rect;
    rect.minx = x;
    rect.miny = y;
    rect.maxx = width;
    rect.maxy = height;
    options.setSelectRect(rect);
    return options;
}

class CompareLogWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // folder.
        ASSERT_TRUE(m_dir.isValid());
        HDDataFolder::setPath(m_dir.filePath("data"));
        // The navigator is one instance for the whole process; one left over from an earlier test
        // would bring its log along.
        Navigator::delInstance();
        Navigator::setWarningHandler([this](const QString& message) { m_warnings.append(message); });
    }

    void TearDown() override
    {
        // The order matters: the panel goes before the navigator it is registered with, and the
        // handler stays until the navigator has saved its log on the way out. The handler is then
        // taken off because it captures this fixture.
        m_widget.reset();
        Navigator::delInstance();
        Navigator::setWarningHandler(nullptr);
    }

    // Makes the panel on first use and returns the same one until m_widget is reset.
    HDCompareLogWidget* widget()
    {
        if (!m_widget) {
            m_widget = std::make_unique<HDCompareLogWidget>(QList<VNLFrameInfo>(), nullptr,
                                                            VNLAbstractNavigator::Left);
            Navigator::getInstance()->setLogWidget(m_widget.get());
            m_widget->rebuild();
            // Connected after the first rebuild, so m_changes holds nothing from the initial fill.
            QObject::connect(m_widget.get(), &HDCompareLogWidget::recordChanged,
                             [this](HDCompareRecord& record, HDCompareInfo& info) {
                                 // Run 2 of record R is kept as "R#2", a record shown without a
                                 // run as "R#", and a cleared workspace as "#".
                                 m_changes.append(record.getName() + "#" + info.getId());
                             });
        }
        return m_widget.get();
    }

    // SetUp sets the path of the data folder but does not make the folder, so at the start of a
    // test neither it nor this file exists.
    QString dataFile() const { return m_dir.filePath("data/data.xml"); }

    // The log as the next start of the program reads it (after this one has flushed its writes).
    HDCompareLog reread() const
    {
        Navigator::getInstance()->flush();
        HDCompareLog log;
        log.read(dataFile());
        return log;
    }

    // The default run of -1 asks for the record's own item. An index out of range gives null, as
    // topLevelItem and child both do.
    QTreeWidgetItem* item(int record, int run = -1)
    {
        QTreeWidgetItem* top = widget()->treeWidget()->topLevelItem(record);
        return run < 0 || !top ? top : top->child(run);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<HDCompareLogWidget> m_widget;
    QStringList m_warnings;
    QStringList m_changes;
};

// Has the form runRecordName builds: the kind in brackets, then the two file names without their
// folders.
const QString Pair = QStringLiteral("[dwg]a.dxf<->b.dxf");

} // namespace

// Areas are matched with some tolerance: 1.5 off goes on in run 1, whose rectangle is replaced by
// the new one, while 2.5 off makes run 2. The limit lies between the two and is not pinned down
// here.
TEST_F(CompareLogWidgetTest, SameAreaReusesTheRunAnotherAreaAddsOne)
{
    GDWGCompareOptions first = optionsFor(0, 0, 100, 100);
    widget()->add(Pair, "/d/a.dxf", "/d/b.dxf", first, true);
    GDWGCompareOptions near = optionsFor(0, 0, 101.5, 100); // the right edge 1.5 further
    widget()->add(Pair, "/d/a.dxf", "/d/b.dxf", near, true);
    HDCompareLog log = reread();
    ASSERT_EQ(log.getAllRecord().size(), 1);
    ASSERT_EQ(log.getAllRecord()[0].getCompareInfo().size(), 1);
    EXPECT_EQ(log.getAllRecord()[0].getCompareInfo()[0].getOptions().getSelectRect().maxx,
              101.5); // the fraction is kept

    GDWGCompareOptions apart = optionsFor(0, 2.5, 100, 100); // 2.5 above the stored run
    widget()->add(Pair, "/d/a.dxf", "/d/b.dxf", apart, true);
    log = reread();
    // Still one record; the new run comes after the old one and gets the next id.
    const QList<HDCompareInfo> runs = log.getAllRecord()[0].getCompareInfo();
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[1].getId(), "2");
    EXPECT_EQ(log.getAllRecord()[0].getFile2(), "/d/b.dxf");
    EXPECT_EQ(widget()->getCurrent().getId(), "2");
    ASSERT_EQ(item(0)->childCount(), 2);
    // The new run must be current in the tree, selected, and the one reported last.
    EXPECT_EQ(widget()->currentItem(), item(0, 1));
    EXPECT_TRUE(item(0, 1)->isSelected());
    EXPECT_EQ(item(0, 1)->text(0), "Custom Area 2");
    EXPECT_EQ(m_changes.last(), Pair + "#2");
    EXPECT_TRUE(m_warnings.isEmpty());
}

// Comparing the whole drawings again (no shape drawn) updates the one run instead of adding another.
TEST_F(CompareLogWidgetTest, WholeDrawingComparedAgainIsOneRun)
{
    for (int i = 0; i < 3; ++i) {
        // The maximum lies below the minimum (maxx -2 against minx 1), so this is no area a user
        // could have drawn.
        GDWGCompareOptions whole = optionsFor(1, -1, -2, -2);
        widget()->add(Pair, "/d/a.dxf", "/d/b.dxf", whole, true);
    }
    HDCompareLog log = reread();
    ASSERT_EQ(log.getAllRecord().size(), 1);
    EXPECT_EQ(log.getAllRecord()[0].getCompareInfo().size(), 1);
    EXPECT_EQ(item(0)->childCount(), 1);
    EXPECT_EQ(widget()->getCurrent().getId(), "1");
}

// A new run goes under the shown record only when it is a run of that record's two files: a run of
// another pair, made while that record is shown, must not take it over.
TEST_F(CompareLogWidgetTest, RunOfAnotherPairGetsARecordOfItsOwn)
{
    // With an empty log the name is simply built from the kind and the two file names.
    EXPECT_EQ(widget()->runRecordName("img", "/d/a.png", "/d/b.png"), "[img]a.png<->b.png");
    GDWGCompareOptions options = optionsFor(0, 0, 0, 0);
    widget()->add("kept", "/d/a.png", "/d/b.png", options, false);
    struct Case
    {
        const char* file1;
        const char* file2;
        const char* name;
    };
    // Only the first case has both files of the shown record, in the same order, and gets its
    // name. A file from another folder, the same two files swapped, or two other files give a
    // newly built name.
    for (const Case& c :
         {Case{"/d/a.png", "/d/b.png", "kept"}, Case{"/e/a.png", "/d/b.png", "[dwg]a.png<->b.png"},
          Case{"/d/b.png", "/d/a.png", "[dwg]b.png<->a.png"},
          Case{"/d/c.pdf", "/d/d.pdf", "[dwg]c.pdf<->d.pdf"}})
        EXPECT_EQ(widget()->runRecordName("dwg", c.file1, c.file2), c.name) << c.file1 << " " << c.file2;
    widget()->cancelSelect();
    // With nothing shown, a run of kind img does not go on in "kept", although the two files are
    // the same.
    EXPECT_EQ(widget()->runRecordName("img", "/d/a.png", "/d/b.png"), "[img]a.png<->b.png");
}

// The same two files reached through a link or a renamed link: the run goes on in their record, whose
// paths stay as first written; no second record is made.
TEST_F(CompareLogWidgetTest, PairSpeltAnotherWayGoesOnInItsRecord)
{
    const QString real = m_dir.filePath("real");
    ASSERT_TRUE(QDir().mkpath(real));
    // Empty files are enough, but they must exist for the links to lead to something.
    for (const char* name : {"a.dxf", "b.dxf"}) {
        QFile file(real + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // One link stands for the whole folder and keeps the file names; the other stands for a single
    // file and changes its name as well.
    ASSERT_TRUE(QFile::link(real, m_dir.filePath("via")));
    ASSERT_TRUE(QFile::link(real + "/b.dxf", m_dir.filePath("rev2.dxf")));
    GDWGCompareOptions first = optionsFor(0, 0, 100, 100);
    widget()->add(Pair, real + "/a.dxf", real + "/b.dxf", first, true);

    const QString file1 = m_dir.filePath("via/a.dxf");
    const QString file2 = m_dir.filePath("rev2.dxf");
    EXPECT_EQ(widget()->runRecordName("dwg", file1, file2), Pair); // the record shown
    widget()->cancelSelect();
    EXPECT_EQ(widget()->runRecordName("dwg", file1, file2), Pair); // found in the log
    // The kind counts too: the same files compared as img are not this record's. The new name is
    // built from the names as given, so it says rev2.dxf and not b.dxf.
    EXPECT_EQ(widget()->runRecordName("img", file1, file2), "[img]a.dxf<->rev2.dxf");

    GDWGCompareOptions again = optionsFor(0, 0, 100, 100);
    // The same area as the first run, so neither a second record nor a second run may appear.
    widget()->add(widget()->runRecordName("dwg", file1, file2), file1, file2, again, true);
    HDCompareLog log = reread();
    ASSERT_EQ(log.getAllRecord().size(), 1);
    EXPECT_EQ(log.getAllRecord()[0].getCompareInfo().size(), 1);
    EXPECT_EQ(log.getAllRecord()[0].getFile1(), real + "/a.dxf");
    EXPECT_EQ(log.getAllRecord()[0].getFile2(), real + "/b.dxf");
    EXPECT_EQ(widget()->treeWidget()->topLevelItemCount(), 1);
}

// Revisions kept side by side under one file name: a pair never compared before gets a record of its own,
// not the record of another pair that holds its name (whose files, runs and check marks it would take).
TEST_F(CompareLogWidgetTest, NameOfAnotherPairsRecordIsNotTaken)
{
    const QString Plans = QStringLiteral("[dwg]plan.dxf<->plan.dxf");
    GDWGCompareOptions first = optionsFor(0, 0, 0, 0);
    widget()->add(Plans, "/r1/plan.dxf", "/r2/plan.dxf", first, false);
    widget()->cancelSelect();
    EXPECT_EQ(widget()->runRecordName("dwg", "/r1/plan.dxf", "/r2/plan.dxf"), Plans);
    // This pair shares /r2/plan.dxf and both file names with the first one, but not both paths.
    // The plain name is taken, so it gets the suffix -1.
    EXPECT_EQ(widget()->runRecordName("dwg", "/r2/plan.dxf", "/r3/plan.dxf"), Plans + "-1");

    GDWGCompareOptions next = optionsFor(0, 0, 0, 0);
    widget()->add(widget()->runRecordName("dwg", "/r2/plan.dxf", "/r3/plan.dxf"), "/r2/plan.dxf",
                  "/r3/plan.dxf", next, false);
    HDCompareLog log = reread();
    QList<HDCompareRecord> records = log.getAllRecord();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].getFile1(), "/r1/plan.dxf");
    EXPECT_EQ(records[0].getFile2(), "/r2/plan.dxf");
    EXPECT_EQ(records[1].getName(), Plans + "-1");
    // Each record needs a check file of its own, or the marks of one pair would show up in the
    // other.
    EXPECT_NE(records[0].getCheckInfoFile(), records[1].getCheckInfoFile());
    // Each pair goes on in its record, whichever is shown.
    EXPECT_EQ(widget()->runRecordName("dwg", "/r1/plan.dxf", "/r2/plan.dxf"), Plans);
    EXPECT_EQ(widget()->runRecordName("dwg", "/r2/plan.dxf", "/r3/plan.dxf"), Plans + "-1");
}

// "N" and "N-1" are taken, so the count goes on to 2. "M" is free and comes back without a suffix.
TEST_F(CompareLogWidgetTest, NewNameSkipsTakenNames)
{
    HDCompareLog* log = Navigator::getInstance()->compareLog();
    log->getOrCreateRecord("N");
    log->getOrCreateRecord("N-1");
    EXPECT_EQ(widget()->getNewName("N"), "N-2");
    EXPECT_EQ(widget()->getNewName("M"), "M");
}

TEST_F(CompareLogWidgetTest, RenamingARunStoresOnlyAChangedText)
{
    // The record is a handle on the log's data, not a detached copy: the runs added to it below
    // are in the log that is saved and shown.
    HDCompareRecord record = Navigator::getInstance()->compareLog()->getOrCreateRecord(Pair);
    for (int i = 0; i < 3; ++i)
        record.addCompareInfo(GDWGCompareOptions());
    ASSERT_TRUE(Navigator::getInstance()->save());
    // The runs went straight into the log, so the tree learns of them only through a rebuild.
    widget()->rebuild();
    QTreeWidgetItem* run = item(0, 2);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->text(0), "Custom Area 3");
    struct Case
    {
        QString text;
        QString stored;
        bool stillEditable;
    } cases[] = {{"Custom Area 3", "", true},
                 {"Ground floor", "Ground floor", false},
                 {"Ground floor", "Ground floor", true}};
    // The cases build on each other, all on the third run. The default caption is not stored as a
    // name; a new text is stored and ends the editing; the same text once more changes nothing and
    // leaves the run editable.
    for (const Case& c : cases) {
        // Changing the flags makes the tree emit itemChanged while the text is still the old one,
        // and that alone must not be stored as a rename. The flag is set each time because a
        // stored rename takes it off.
        run->setFlags(run->flags() | Qt::ItemIsEditable);
        run->setText(0, c.text);
        QList<HDCompareRecord> stored = reread().getAllRecord();
        ASSERT_EQ(stored.size(), 1);
        ASSERT_EQ(stored[0].getCompareInfo().size(), 3);
        EXPECT_EQ(stored[0].getCompareInfo()[2].getName(), c.stored) << c.text.toStdString();
        EXPECT_EQ(bool(run->flags() & Qt::ItemIsEditable), c.stillEditable) << c.text.toStdString();
    }
    // A record's name is never changed from the panel.
    item(0)->setText(0, "renamed");
    EXPECT_EQ(Navigator::getInstance()->compareLog()->getAllRecord()[0].getName(), Pair);
}

// Renamed as the user does it: Rename in the run's menu, the name typed over the old one, Return. A name
// of nothing or of blanks is refused: the run shows its own name again (or its default, having none), and
// the log keeps every run as it was.
TEST_F(CompareLogWidgetTest, ARunRenamedToNothingKeepsItsName)
{
    HDCompareRecord record = Navigator::getInstance()->compareLog()->getOrCreateRecord(Pair);
    record.addCompareInfo(GDWGCompareOptions());
    // One run with a name and one without, since a refused edit has to bring back a different
    // caption for each.
    record.addCompareInfo(GDWGCompareOptions()).setName("Level 2");
    ASSERT_TRUE(Navigator::getInstance()->save());
    widget()->rebuild();
    widget()->resize(300, 300);
    // Shown, because the name is typed into a real line edit inside the tree.
    widget()->show();
    QTreeWidget* tree = widget()->treeWidget();
    struct Case
    {
        const char* name;
        int run;
        QString typed;
        QString shown;
        QString stored;
    } cases[] = {
        {"an unnamed run emptied", 0, "", "Custom Area 1", ""},
        {"a named run emptied", 1, "", "Level 2", "Level 2"},
        {"a named run given blanks", 1, "   ", "Level 2", "Level 2"},
        {"an unnamed run given a blank", 0, " ", "Custom Area 1", ""},
        {"an unnamed run named", 0, "Ground floor", "Ground floor", "Ground floor"},
        {"a named run renamed", 1, "Level 2a", "Level 2a", "Level 2a"},
    };
    // The refused names come first: the cases share the two runs, and once run 0 is called "Ground
    // floor" it no longer has a default caption to return to.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTreeWidgetItem* run = item(0, c.run);
        ASSERT_NE(run, nullptr);
        // The context menu is filled for the current item.
        tree->setCurrentItem(run);
        QMenu menu;
        widget()->fillContextMenu(&menu);
        for (QAction* action : menu.actions()) {
            if (action->text() == QLatin1String("Rename"))
                action->trigger();
        }
        // The tree owns this editor and deletes it when the edit ends. The QPointer then turns
        // null, which the wait below relies on.
        QPointer<QLineEdit> editor = tree->viewport()->findChild<QLineEdit*>();
        ASSERT_FALSE(editor.isNull());
        editor->selectAll();
        // The old name is removed with a key of its own: when c.typed is empty, keyClicks sends
        // nothing and the selected text would stay.
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, c.typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // The text is handed over once Return is through, and the editor goes.
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor.isNull(); }, 10000));
        EXPECT_EQ(run->text(0), c.shown);
        // The run is editable only while it is being renamed, and a refused name has to end that
        // too.
        EXPECT_FALSE(run->flags() & Qt::ItemIsEditable);
        QList<HDCompareRecord> stored = reread().getAllRecord();
        ASSERT_EQ(stored.size(), 1);
        const QList<HDCompareInfo> runs = stored[0].getCompareInfo();
        ASSERT_EQ(runs.size(), 2);
        EXPECT_EQ(runs[c.run].getName(), c.stored);
    }
}

TEST_F(CompareLogWidgetTest, DeletingTheShownRunClearsTheWorkspaceFirst)
{
    GDWGCompareOptions a = optionsFor(0, 0, 10, 10);
    GDWGCompareOptions b = optionsFor(50, 50, 60, 60);
    widget()->add(Pair, "/d/a.dxf", "/d/b.dxf", a, true);
    widget()->add(Pair, "/d/a.dxf", "/d/b.dxf", b, true); // run 2 is shown
    // Drops what the two calls of add reported, so that only the deletions are counted.
    m_changes.clear();

    // Making run 1 current in the tree does not show it. Run 2 is still the one in the workspace,
    // so deleting run 1 reports nothing.
    widget()->treeWidget()->setCurrentItem(item(0, 0));
    // Called by name through the meta object, which in the same thread runs it before returning.
    QMetaObject::invokeMethod(widget(), "deleteItem");
    EXPECT_TRUE(m_changes.isEmpty());
    EXPECT_EQ(reread().getAllRecord()[0].getCompareInfo().size(), 1);

    // With the first run gone, child 0 is the former run 2, the one shown. Deleting it has to
    // report an empty record and run, hence "#".
    widget()->treeWidget()->setCurrentItem(item(0, 0));
    QMetaObject::invokeMethod(widget(), "deleteItem");
    EXPECT_EQ(m_changes, QStringList({"#"}));
    EXPECT_TRUE(widget()->getCurrent().isNull());
    EXPECT_EQ(widget()->currentItem(), nullptr);
    // The record itself stays in the log without runs.
    EXPECT_EQ(reread().getAllRecord()[0].getCompareInfo().size(), 0);
}

TEST_F(CompareLogWidgetTest, DeletingTheShownRecordClearsTheWorkspaceFirst)
{
    GDWGCompareOptions a = optionsFor(0, 0, 10, 10);
    widget()->add("[dwg]x<->y", "/x", "/y", a, true);
    // Added last, so this is the record shown. Both records have a run with id 1, so the id alone
    // cannot tell which of them is in the workspace.
    widget()->add(Pair, "/d/a.dxf", "/d/b.dxf", a, true);
    m_changes.clear();
    widget()->treeWidget()->setCurrentItem(item(0));
    QMetaObject::invokeMethod(widget(), "deleteItem");
    EXPECT_TRUE(m_changes.isEmpty()); // run 1 of the other record is shown, though its id is the same
    // Pair has moved up to index 0 and is now the record deleted.
    widget()->treeWidget()->setCurrentItem(item(0));
    QMetaObject::invokeMethod(widget(), "deleteItem");
    EXPECT_EQ(m_changes, QStringList({"#"}));
    EXPECT_TRUE(reread().getAllRecord().isEmpty());
    EXPECT_EQ(widget()->treeWidget()->topLevelItemCount(), 0);
}

TEST_F(CompareLogWidgetTest, ContextMenuOffersRenameOnlyForRuns)
{
    GDWGCompareOptions a;
    widget()->add(Pair, "/a", "/b", a, false);
    // Reads the entries as texts, because the actions go with the local menu.
    auto entries = [this](QTreeWidgetItem* current) {
        widget()->treeWidget()->setCurrentItem(current);
        QMenu menu;
        widget()->fillContextMenu(&menu);
        QStringList texts;
        for (QAction* action : menu.actions())
            texts.append(action->text());
        return texts;
    };
    EXPECT_EQ(entries(item(0)), QStringList({"Delete"}));
    EXPECT_EQ(entries(item(0, 0)), QStringList({"Delete", "Rename"}));
}

TEST_F(CompareLogWidgetTest, KindOfANodeDefaultsToDrawings)
{
    GDWGCompareOptions a;
    widget()->add("[img]p.png<->q.png", "/p.png", "/q.png", a, false);
    HDCompareLog* log = Navigator::getInstance()->compareLog();
    log->getOrCreateRecord("");
    widget()->rebuild();
    QString name;
    QString params = "kept";
    // A run takes its kind from the name of its record. params goes in as "kept" and has to come
    // out untouched.
    widget()->getTreeNodeInfo(item(0, 0), nullptr, name, params);
    EXPECT_EQ(name, "img");
    EXPECT_EQ(params, "kept");
    // The second record's node falls back to dwg.
    widget()->getTreeNodeInfo(item(1), nullptr, name, params);
    EXPECT_EQ(name, "dwg");
}

TEST_F(CompareLogWidgetTest, ActivatingARecordShowsItWithoutARun)
{
    GDWGCompareOptions a;
    widget()->add(Pair, "/a", "/b", a, false);
    // With false as its last argument, add stores the run but reports no change.
    EXPECT_TRUE(m_changes.isEmpty());
    // The slot is called by name with the item and its column, as the tree's own signal would do.
    // Activating the record reports it with an empty run id, although it has a run.
    QMetaObject::invokeMethod(widget(), "onItemActivated", Q_ARG(QTreeWidgetItem*, item(0)), Q_ARG(int, 0));
    EXPECT_EQ(m_changes, QStringList({Pair + "#"}));
    EXPECT_EQ(widget()->getCurrentRecord().getName(), Pair);
    widget()->cancelSelect();
    // cancelSelect drops both the current record and the one selected in the tree.
    EXPECT_TRUE(widget()->getCurrentRecord().isNull());
    EXPECT_TRUE(widget()->selectedRecord().isNull());
}

TEST_F(CompareLogWidgetTest, LogIsSavedWhenTheNavigatorGoes)
{
    Navigator::getInstance()->compareLog()->getOrCreateRecord("kept at exit");
    // Making a record changes only the log in memory; the file first appears when the navigator
    // goes.
    EXPECT_FALSE(QFile::exists(dataFile()));
    m_widget.reset();
    Navigator::delInstance();
    ASSERT_EQ(reread().getAllRecord().size(), 1);
    EXPECT_EQ(reread().getAllRecord()[0].getName(), "kept at exit");
}

TEST_F(CompareLogWidgetTest, UnwritableLogWarnsOnceAndKeepsTheRuns)
{
    ASSERT_TRUE(QDir().mkpath(dataFile())); // a folder where the file should go: no save can replace it
    // Far enough apart to count as two runs, so there are two additions that cannot reach the
    // disk.
    GDWGCompareOptions a = optionsFor(0, 0, 10, 10);
    GDWGCompareOptions b = optionsFor(50, 50, 60, 60);
    widget()->add(Pair, "/a", "/b", a, true);
    widget()->add(Pair, "/a", "/b", b, true);
    Navigator::getInstance()->flush(); // a background write reports its failure when it ends
    ASSERT_EQ(m_warnings.size(), 1);
    EXPECT_TRUE(m_warnings[0].contains("could not be saved")) << m_warnings[0].toStdString();
    // The failed saves take nothing back: the log in memory and the tree both keep the two runs.
    EXPECT_EQ(Navigator::getInstance()->compareLog()->getAllRecord()[0].getCompareInfo().size(), 2);
    EXPECT_EQ(item(0)->childCount(), 2);
}

TEST_F(CompareLogWidgetTest, DataFolderThatCannotBeMadeIsReported)
{
    // A plain file stands where the parent folder should be, so file/data cannot be made, whatever
    // rights the test runs with.
    QFile blocker(m_dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Set before the first call of widget(), so the panel starts out with this path.
    HDDataFolder::setPath(m_dir.filePath("file/data"));
    GDWGCompareOptions a;
    widget()->add(Pair, "/a", "/b", a, true);
    ASSERT_EQ(m_warnings.size(), 1);
    EXPECT_TRUE(m_warnings[0].contains("cannot be made")) << m_warnings[0].toStdString();
    EXPECT_EQ(item(0)->childCount(), 1);
    // Without its folder, the log must not turn up in the working directory instead, neither as a
    // file nor as a folder.
    EXPECT_FALSE(QFile::exists("data.xml"));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("Harlo")));
}

TEST_F(CompareLogWidgetTest, DamagedLogGivesAnEmptyPanel)
{
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath("data")));
    QFile damaged(dataFile());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The XML breaks off inside a tag, after the start of a record. That half-read record must not
    // be shown.
    damaged.write("<records><record name=\"x\"><compareinfo");
    damaged.close();
    // The panel is made only here, so its first fill meets the damaged file.
    EXPECT_EQ(widget()->treeWidget()->topLevelItemCount(), 0);
    EXPECT_TRUE(m_warnings.isEmpty());
}

TEST_F(CompareLogWidgetTest, AddingARecordGivesItAFreshName)
{
    GDWGCompareOptions a;
    widget()->add(Pair, "/a", "/b", a, false);
    // Asking for Pair would return the record already there, so the second one is made under
    // another name and renamed afterwards.
    HDCompareRecord copy = Navigator::getInstance()->compareLog()->getOrCreateRecord("incoming");
    copy.setName(Pair);
    copy.addCompareInfo(a);
    m_changes.clear();
    // add gives the record a free name itself. The new name shows in copy, in the tree and in the
    // signal, which reports the record's own run 1.
    widget()->add(copy);
    EXPECT_EQ(copy.getName(), Pair + "-1");
    EXPECT_EQ(item(1)->text(0), Pair + "-1");
    EXPECT_EQ(m_changes, QStringList({Pair + "-1#1"}));
}

TEST_F(CompareLogWidgetTest, BackgroundRecordIsOnDiskWhenThePanelCloses)
{
    GDWGCompareOptions a = optionsFor(0, 0, 10, 10);
    widget()->add(Pair, "/d/a.dxf", "/d/b.dxf", a, false);
    m_widget.reset();    // closing the panel waits for the write
    HDCompareLog onDisk; // read without flushing: the close must have written it
    // Asserts the read itself, so a file that is not there yet fails here and not at the count.
    ASSERT_TRUE(onDisk.read(dataFile()));
    ASSERT_EQ(onDisk.getAllRecord().size(), 1);
    EXPECT_EQ(onDisk.getAllRecord()[0].getName(), Pair);
    EXPECT_EQ(onDisk.getAllRecord()[0].getCompareInfo().size(), 1);
}

TEST_F(CompareLogWidgetTest, BackgroundRecordReachesTheDiskOnceTheWindowIsIdle)
{
    // No flush and no close: the snapshot is taken when the event loop runs again.
    GDWGCompareOptions a = optionsFor(0, 0, 10, 10);
    widget()->add(Pair, "/d/a.dxf", "/d/b.dxf", a, false);
    // qWaitFor runs the event loop, which the write needs in order to start, and asks again until
    // the file holds the record. The 30 seconds are only an upper limit; it returns as soon as the
    // answer is true.
    const bool onDisk = QTest::qWaitFor(
        [this]() {
            HDCompareLog log;
            return log.read(dataFile()) && log.getAllRecord().size() == 1;
        },
        30000);
    EXPECT_TRUE(onDisk);
}

TEST_F(CompareLogWidgetTest, BackgroundWritesKeepTheOrderOfRecords)
{
    // Many comparisons in a row, then a synchronous change: the file ends with every record, in order.
    QStringList names;
    for (int i = 0; i < 20; ++i) {
        GDWGCompareOptions options = optionsFor(i, i, i + 10, i + 10);
        // A different name for each round, so that no two comparisons end up in the same record.
        names << QStringLiteral("[dwg]a%1.dxf<->b%1.dxf").arg(i);
        widget()->add(names.last(), "/a", "/b", options, false);
    }
    // The flush in reread waits for the writes still under way, so the file is compared in its
    // final state.
    QList<HDCompareRecord> stored = reread().getAllRecord();
    ASSERT_EQ(stored.size(), names.size());
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(stored[i].getName(), names[i]);

    // A synchronous save after pending background ones is never overwritten by an older snapshot.
    GDWGCompareOptions last = optionsFor(0, 0, 1, 1);
    widget()->add("[dwg]late.dxf<->later.dxf", "/a", "/b", last, false);
    // Made after the background record, so a snapshot taken for that one need not contain it.
    Navigator::getInstance()->compareLog()->getOrCreateRecord("saved at once");
    ASSERT_TRUE(Navigator::getInstance()->save());
    stored = reread().getAllRecord();
    // The 20 records, the late one and the one saved at once make 22. An older snapshot written
    // after the save would lose the last of them.
    ASSERT_EQ(stored.size(), names.size() + 2);
    EXPECT_EQ(stored.last().getName(), "saved at once");
}
