/*
 * Tests of the drawing compare workspace: how it colours entities, logs a comparison, replays a
 * logged one and keeps its three viewers in step. The fixture creates the log sandbox first, then
 * the panels, then the workspace, which receives plain pointers to them. A test usually opens a
 * pair, compares it and reads the outcome back from the drawing databases through coloursOf, or
 * from the log through records. Replays enter through onLogRecordChanged with a record and one of
 * its runs, often on a workspace built anew so that no earlier colouring can be mistaken for the
 * replay's.
 */
#include "workspaces/tests/TCADTestSupport.h"

#include "results/HDCompareLog.h"
#include "results/HDDataFolder.h"
#include "viewers/TCADViewer.h"
#include "workspaces/caddb/TCADCombineViewWidget.h"
#include "workspaces/caddb/TCADCompareParameterWidget.h"
#include "workspaces/caddb/TCADCompareProgressDialog.h"
#include "workspaces/caddb/TCADCompareWidgets.h"
#include "workspaces/caddb/TCADFileViewWidget.h"
#include "workspaces/caddb/TCADPropertyWidget.h"
#include "workspaces/shared/GDiffItemForm.h"
#include "workspaces/shared/GDifferItemTree.h"
#include "workspaces/shared/GLayerForm.h"
#include "workspaces/shared/HDCompareLogTreeNavigator.h"
#include "workspaces/shared/HDCompareLogWidget.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTableWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace tcadtest;
using viewparts::MessageCatcher;

namespace {

// A workspace with its panels and the process's compare log in a folder of its own.
class TCADWorkspaceTest : public ::testing::Test
{
protected:
    // The application comes before any widget, and the log before the workspace that is handed its
    // widget. The message catcher is in place before a test opens its first file.
    void SetUp() override
    {
        viewparts::ensureApp();
        log = std::make_unique<CompareLogSandbox>();
        logWidget = log->widget.get();
        messages = std::make_unique<MessageCatcher>();
        makeWorkspace();
    }

    // The workspace goes first because it points to the log widget and the panels. logWidget
    // dangles once the log is gone; the panels are freed with the fixture.
    void TearDown() override
    {
        workspace.reset();
        log.reset();
    }

    // Also called in the middle of a test, to replay a record into a fresh workspace while the
    // log, its records and the drawing files stay.
    void makeWorkspace()
    {
        // The old workspace still points to the old panels, which the assignments below free, so
        // it must be gone before them.
        workspace.reset();
        parameters = std::make_unique<TCADCompareParameterWidget>();
        properties = std::make_unique<TCADPropertyWidget>();
        differences = std::make_unique<GDiffItemForm>();
        layers = std::make_unique<GLayerForm>();
        workspace = std::make_unique<TCADCompareWidgets>(logWidget, parameters.get(), properties.get(),
                                                         differences.get(), layers.get());
        workspace->resize(800, 600);
        workspace->show();
    }

    // Both views have to hold a drawing before compare is called; with one missing, nothing is
    // compared.
    void openPair()
    {
        workspace->getView1()->open(pair.file1, false, QStringLiteral("Model"));
        workspace->getView2()->open(pair.file2, false, QStringLiteral("Model"));
        ASSERT_TRUE(workspace->getView1()->hasOpend() && workspace->getView2()->hasOpend());
    }

    // 1 selects the first view, any other number the second.
    caddb::OdDbDatabasePtr db(int view) const
    {
        return (view == 1 ? workspace->getView1() : workspace->getView2())->viewer()->getDatabase();
    }

    QList<HDCompareRecord> records() { return logWidget->log()->getAllRecord(); }

    // Keys are an entity's coordinates. The line at y = 0 is in both drawings and turns grey; the
    // one at y = 5 is in drawing 1 alone and turns yellow. The entity around (20, 20) spans 4
    // units here and 6 in drawing 2, so it is red on both sides.
    static QMap<QString, uint32_t> expected1()
    {
        return {{"0,0-10,0", kGrey}, {"0,5-10,5", kYellow}, {"18,18-22,22", kRed}};
    }
    // The counterpart for drawing 2: its line at y = 20 has no partner in drawing 1 and turns
    // green.
    static QMap<QString, uint32_t> expected2()
    {
        return {{"0,0-10,0", kGrey}, {"0,20-10,20", kGreen}, {"17,17-23,23", kRed}};
    }

    DrawingPair pair;
    std::unique_ptr<CompareLogSandbox> log;
    // Owned by the sandbox in log, and valid until that is reset.
    HDCompareLogWidget* logWidget = nullptr;
    std::unique_ptr<MessageCatcher> messages;
    std::unique_ptr<TCADCompareParameterWidget> parameters;
    std::unique_ptr<TCADPropertyWidget> properties;
    std::unique_ptr<GDiffItemForm> differences;
    std::unique_ptr<GLayerForm> layers;
    // Declared after everything it points to, so it would be destroyed first even without
    // TearDown.
    std::unique_ptr<TCADCompareWidgets> workspace;
};

} // namespace

TEST_F(TCADWorkspaceTest, ComparisonColoursByStateAndIsLogged)
{
    openPair();
    EXPECT_EQ(workspace->getView1()->fileLabelText(), QStringLiteral("  File 1: a.dxf  "));
    EXPECT_EQ(workspace->getView2()->fileLabelText(), QStringLiteral("  File 2: b.dxf  "));
    workspace->compare(true);
    EXPECT_EQ(coloursOf(db(1)), expected1());
    EXPECT_EQ(coloursOf(db(2)), expected2());
    EXPECT_TRUE(workspace->getView3()->hasSecondView());
    // The counters are 1 during recolouring, as the DialogWatch test shows, and must be back at 0
    // here. The cast gives the list a single element type.
    for (TCADViewer* v : {workspace->getView1()->viewer(), workspace->getView2()->viewer(),
                          static_cast<TCADViewer*>(workspace->getView3())})
        EXPECT_EQ(v->updateCounter(), 0);

    const QList<HDCompareRecord> logged = records();
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(logged.size(), 1);
    HDCompareRecord record = logged[0];
    EXPECT_EQ(record.getName(), QStringLiteral("[dwg]a.dxf<->b.dxf"));
    EXPECT_EQ(record.getFile1(), pair.file1);
    EXPECT_EQ(record.getFile2(), pair.file2);

    // Compared again (as a replay does), the drawings get the same colours and the log no new record.
    workspace->compare(false);
    EXPECT_EQ(coloursOf(db(1)), expected1());
    EXPECT_EQ(coloursOf(db(2)), expected2());
    EXPECT_EQ(records().size(), 1);
}

// A comparison of another pair goes into a record of its own: never into the record that the compare list
// shows, whose files it would take and whose check marks would become the new pair's.
TEST_F(TCADWorkspaceTest, NewPairNeverGoesOnInTheShownRecord)
{
    openPair();
    workspace->compare(true);
    // The pair's record chosen in the list (nothing replays it here), then compared again.
    emit logWidget->treeWidget()->itemActivated(logWidget->treeWidget()->topLevelItem(0), 0);
    workspace->compare(true);
    // The host hands the window a pair that shares drawing 1.
    const QString c = pair.write("c.dxf", dxfEntities(line(0, 0, 10, 0, G(62, 7))));
    workspace->getView2()->open(c, false, QStringLiteral("Model"));
    ASSERT_TRUE(workspace->getView2()->hasOpend());
    workspace->compare(true);

    const QList<HDCompareRecord> logged = records();
    // Three comparisons leave two records: the second run of a and b added none, and c got its own
    // although it shares drawing 1.
    ASSERT_EQ(logged.size(), 2);
    EXPECT_EQ(logged[0].getName(), QStringLiteral("[dwg]a.dxf<->b.dxf"));
    EXPECT_EQ(logged[0].getFile2(), pair.file2);
    EXPECT_EQ(logged[1].getName(), QStringLiteral("[dwg]a.dxf<->c.dxf"));
    EXPECT_EQ(logged[1].getFile2(), c);
}

namespace {

// Notes the update counters of the three viewers when the progress dialog of a comparison shows.
class DialogWatch : public QObject
{
public:
    explicit DialogWatch(TCADCompareWidgets* workspace) : m_workspace(workspace) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The dialog appears while compare is still running, when the test itself has no control;
        // its Show event is the moment to sample.
        if (event->type() == QEvent::Show && dynamic_cast<TCADCompareProgressDialog*>(watched))
            counters << m_workspace->getView1()->viewer()->updateCounter()
                     << m_workspace->getView2()->viewer()->updateCounter()
                     << m_workspace->getView3()->updateCounter();
        // Returning false lets the event go on to its receiver, so watching changes nothing.
        return false;
    }
    // Three values for each time a progress dialog shows, in the order view 1, view 2, overlay.
    QList<int> counters;

private:
    TCADCompareWidgets* m_workspace;
};

} // namespace

TEST_F(TCADWorkspaceTest, ViewersDrawNothingWhileTheDrawingsAreRecoloured)
{
    openPair();
    DialogWatch watch(workspace.get());
    // Installed on the application because the dialog does not exist before compare is called.
    qApp->installEventFilter(&watch);
    workspace->compare(true);
    qApp->removeEventFilter(&watch);
    // Exactly three values: the dialog showed once and each viewer was held once. A second showing
    // would append three more.
    EXPECT_EQ(watch.counters, QList<int>({1, 1, 1}));
    EXPECT_EQ(workspace->getView1()->viewer()->updateCounter(), 0);
    EXPECT_EQ(workspace->getView3()->updateCounter(), 0);
    // The layer panel of this path stays empty.
    EXPECT_EQ(layers->table()->rowCount(), 0);
}

TEST_F(TCADWorkspaceTest, CompareNeedsTwoOpenedDrawings)
{
    workspace->getView1()->open(pair.file1, false, QStringLiteral("Model"));
    workspace->getView2()->open(pair.broken, false, QStringLiteral("Model"));
    // The good file raises no message, the broken one raises one.
    EXPECT_EQ(messages->texts.size(), 1);
    workspace->compare(true);
    EXPECT_TRUE(records().isEmpty());
    EXPECT_FALSE(workspace->getView3()->firstView());
    // This line would turn yellow in a comparison; still white, it shows that drawing 1 was left
    // alone.
    EXPECT_EQ(coloursOf(db(1)).value("0,5-10,5"), 0xFFFFFFu);
}

TEST_F(TCADWorkspaceTest, ReplayOfARecordWithAnEmptyIdOpensWithoutComparing)
{
    openPair();
    workspace->compare(true);
    ASSERT_EQ(records().size(), 1);
    HDCompareRecord record = records()[0];
    ASSERT_EQ(record.getCompareInfo().size(), 1);
    HDCompareInfo info = record.getCompareInfo()[0];
    ASSERT_FALSE(info.getId().isEmpty());

    // A new workspace, so drawings already opened and coloured above cannot satisfy the checks
    // below.
    makeWorkspace();
    // A default-constructed run has an empty id: the record's files are opened but not compared.
    HDCompareInfo noRun;
    workspace->onLogRecordChanged(record, noRun);
    ASSERT_TRUE(workspace->getView1()->hasOpend() && workspace->getView2()->hasOpend());
    EXPECT_EQ(coloursOf(db(1)).value("0,5-10,5"), 0xFFFFFFu);
    EXPECT_FALSE(workspace->getView3()->firstView());

    // With its run the record is compared again, without a new log entry.
    workspace->onLogRecordChanged(record, info);
    EXPECT_EQ(coloursOf(db(1)), expected1());
    EXPECT_EQ(coloursOf(db(2)), expected2());
    EXPECT_EQ(records().size(), 1);
}

TEST_F(TCADWorkspaceTest, ReplayWithAnUnreadableFileComparesNothing)
{
    openPair();
    workspace->compare(true);
    ASSERT_EQ(records().size(), 1);
    HDCompareRecord record = records()[0];
    HDCompareInfo info = record.getCompareInfo().value(0);
    ASSERT_FALSE(info.getId().isEmpty());
    record.setFile1(pair.broken);

    makeWorkspace();
    // Drops earlier messages, so the count below is the replay's alone.
    messages->texts.clear();
    workspace->onLogRecordChanged(record, info);
    ASSERT_EQ(messages->texts.size(), 1);
    EXPECT_EQ(messages->texts[0], QStringLiteral("Open drawing file %1 failed.").arg(pair.broken));
    EXPECT_FALSE(workspace->getView1()->hasOpend());
    // A failure on file 1 does not keep file 2 from being opened, yet its colours stay untouched.
    EXPECT_TRUE(workspace->getView2()->hasOpend());
    EXPECT_EQ(coloursOf(db(2)).value("0,20-10,20"), 0xFFFFFFu);
    EXPECT_FALSE(workspace->getView3()->firstView());
}

TEST_F(TCADWorkspaceTest, UnnamedRecordClearsTheWorkspace)
{
    openPair();
    workspace->compare(true);
    // Makes sure the overlay was filled, or finding it empty afterwards would prove nothing.
    ASSERT_TRUE(workspace->getView3()->firstView());
    HDCompareRecord none;
    HDCompareInfo noRun;
    workspace->onLogRecordChanged(none, noRun);
    EXPECT_FALSE(workspace->getView1()->hasOpend());
    EXPECT_FALSE(workspace->getView2()->hasOpend());
    EXPECT_TRUE(workspace->getView1()->fileLabelText().isEmpty());
    EXPECT_FALSE(workspace->getView3()->firstView());
    EXPECT_FALSE(workspace->getView3()->getDatabase());
    EXPECT_EQ(layers->table()->rowCount(), 0);
    EXPECT_EQ(differences->tree()->topLevelItemCount(), 0);
    // Clearing the workspace leaves the log's record in place.
    EXPECT_EQ(records().size(), 1);
}

TEST_F(TCADWorkspaceTest, EachViewMovesTheOtherTwo)
{
    openPair();
    workspace->compare(true);
    TCADViewer* v1 = workspace->getView1()->viewer();
    TCADViewer* v2 = workspace->getView2()->viewer();
    TCADCombineViewWidget* v3 = workspace->getView3();
    const auto wheel = [](TCADViewer* v, int delta) {
        // A third of the way in rather than the centre, so a zoom about the cursor shifts the
        // target as well as the field width.
        const QPointF at(v->width() / 3.0, v->height() / 3.0);
        QWheelEvent e(at, v->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        // Delivered before sendEvent returns, so the views can be compared right away.
        QCoreApplication::sendEvent(v, &e);
    };
    for (TCADViewer* moved : {static_cast<TCADViewer*>(v1), v2, static_cast<TCADViewer*>(v3)}) {
        // The second viewer turns the other way, so the steps are +120, -120, +120 and both
        // directions are tried.
        wheel(moved, moved == v2 ? -120 : 120);
        const caddb::OdGsView* source = moved->getActiveTopGsView();
        // The moved viewer is in this list too and trivially equals itself; the other two are the
        // real check.
        for (TCADViewer* other : {static_cast<TCADViewer*>(v1), v2, static_cast<TCADViewer*>(v3)}) {
            const caddb::OdGsView* view = other->getActiveTopGsView();
            ASSERT_TRUE(view);
            EXPECT_TRUE(view->target().isEqualTo(source->target()));
            EXPECT_DOUBLE_EQ(view->fieldWidth(), source->fieldWidth());
        }
    }
}

TEST_F(TCADWorkspaceTest, CheckMarksWithoutEntitiesChangeNothing)
{
    openPair();
    workspace->compare(true);
    // An empty list is not even a reason to save the log.
    const QString data = log->dataFile();
    HDCompareLogTreeNavigator::getInstance()->flush(); // the comparison's record is written in the background
    // Only after the flush: a write still pending could bring the file back and look like a save
    // by checkedChanged.
    QFile::remove(data);
    workspace->checkedChanged({});
    EXPECT_FALSE(QFileInfo::exists(data));
}
