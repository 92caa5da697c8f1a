/*
 * Exercises the panel that lists differing entities as a tree, one top row for a group and a child
 * row for an entity. A case makes entities, hands them to the form either as two lists, which are
 * grouped by touching boxes, or as difference items, whose own structure gives the groups, and
 * then acts on rows or on the Check All box. Results are read from three places that have to
 * agree: the tree, the entities, which take ticks, remarks and highlights back from the rows, and
 * the signals caught by the two recorders. Cases about size and slicing show the form and let the
 * event loop run, because scroll bars and the removal of many rows depend on it.
 */
#include "workspaces/shared/GDiffItemForm.h"
#include "model/GCadLineEdo.h"
#include "model/GCadPolygonEdo.h"
#include "model/GUtilFunc.h"
#include "results/GDifferItems.h"
#include "results/IDifferItem.h"
#include "workspaces/shared/GDifferItemTree.h"

#include "workspaces/tests/ComparedPair.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFont>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVector>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Entities owned by the test; the form only points at them.
class Edos
{
public:
    // The defaults give an entity that gets a row and starts unticked. A case passes EdoSame,
    // EdoAdded or EdoDeleted when the state itself matters.
    ICadEdo* line(double x1, double y1, double x2, double y2, int state = EdoChanged, bool checked = false)
    {
        auto* edo = new GCadLineEdo;
        // Pre-increment makes the ids of one Edos run 1, 2, 3 and so on across lines and shapeless
        // entities; cases about column width overwrite them.
        edo->setId(++m_nextId);
        edo->setStartPoint(HarlDiffer::Point2d(x1, y1));
        edo->setEndPoint(HarlDiffer::Point2d(x2, y2));
        edo->setState(state);
        edo->setChecked(checked);
        m_owned.emplace_back(edo);
        return edo;
    }
    // A polygon that is given no points, so it has no box to compare or zoom to. It is marked
    // changed so that it is still listed.
    ICadEdo* shapeless()
    {
        auto* edo = new GCadPolygonEdo;
        edo->setId(++m_nextId);
        edo->setState(EdoChanged);
        m_owned.emplace_back(edo);
        return edo;
    }

private:
    // Holds what line() and shapeless() hand out as bare pointers, so those pointers die with this
    // object, whatever list they were copied into.
    std::vector<std::unique_ptr<ICadEdo>> m_owned;
    int m_nextId = 0;
};

QTreeWidget* treeOf(const GDiffItemForm& form)
{
    return form.tree();
}

// Short lines apart from each other: a group each, of a group row and an entity row.
QList<ICadEdo*> linesApart(Edos& edos, int count)
{
    // Lines are 1 long and start 10 apart, 256 to a row, which leaves a gap of 9 sideways and 10
    // between rows. For example i = 257 gives column 1, row 1: a line from (10, 10) to (11, 10).
    QList<ICadEdo*> lines;
    for (int i = 0; i < count; ++i)
        lines.append(edos.line(i % 256 * 10, i / 256 * 10, i % 256 * 10 + 1, i / 256 * 10));
    return lines;
}

// Reads the entities back from the child rows in the order shown, so a case can compare both the
// content and the sequence of a group.
QList<ICadEdo*> rowEdos(QTreeWidgetItem* group)
{
    QList<ICadEdo*> edos;
    for (int i = 0; i < group->childCount(); ++i)
        edos.append(GDiffItemForm::getItemEdoData(group->child(i)));
    return edos;
}

// Records the entities of every checkedChanged.
struct CheckedRecorder
{
    explicit CheckedRecorder(GDiffItemForm* form)
    {
        // The lambda holds this and the connection names no receiver, so it lasts as long as the
        // form. The recorder must stay where it was built, and the form must emit nothing after it
        // is gone.
        QObject::connect(form, &GDiffItemForm::checkedChanged,
                         [this](QList<ICadEdo*> edos) { calls.append(edos); });
    }
    int count() const { return calls.size(); }
    QList<QList<ICadEdo*>> calls;
};

// Records the rectangles of every zoomToEdoBox.
struct ZoomRecorder
{
    explicit ZoomRecorder(GDiffItemForm* form)
    {
        // The signal passes its box by reference; append stores a copy, which stays readable after
        // the emit returns. As with the other recorder, the connection ends with the form and not
        // with this object.
        QObject::connect(form, &GDiffItemForm::zoomToEdoBox,
                         [this](ICadEdo*, QRectF& box) { boxes.append(box); });
    }
    int count() const { return boxes.size(); }
    QList<QRectF> boxes;
};

// The common start of the pair's file names, not a file itself: the case using it appends ".a.dxf"
// to look for the first drawing.
const QString FlangePair = QStringLiteral(CONTRAVA_DATA_DIR "/dxf-pairs/qcad_flange_lines");

} // namespace

TEST(GDiffItemFormTest, TouchingChangedBoxesFormOneGroup)
{
    struct Case
    {
        double gap;
        int groups;
    } cases[] = {{0.5, 1}, {0.99, 1}, {1.5, 2}};
    // The first two lines are flat, so the distance between their boxes is exactly the gap: 0.5
    // and 0.99 still count as touching, 1.5 does not. The third line is unchanged and must add no
    // group; if it did, the counts would be 2, 2 and 3.
    for (const Case& c : cases) {
        Edos edos;
        const QList<ICadEdo*> list{edos.line(0, 0, 10, 0), edos.line(0, c.gap, 10, c.gap),
                                   edos.line(0, 50, 10, 50, EdoSame)};
        EXPECT_EQ(GDiffItemForm::buildGroup(list).size(), c.groups) << c.gap;
    }
}

// Touching is carried along a chain: a and c lie 10.5 apart, yet both touch b and so end up in one
// group. The entity without a box touches nothing and gets a group to itself, whatever group mark
// it carried before.
TEST(GDiffItemFormTest, ChainsOfTouchingBoxesAndShapelessEntities)
{
    Edos edos;
    ICadEdo* a = edos.line(0, 0, 10, 0);
    ICadEdo* far = edos.line(100, 100, 110, 100);
    ICadEdo* b = edos.line(10.5, 0, 20, 0); // touches a
    ICadEdo* c = edos.line(20.5, 0, 30, 0); // touches b only
    ICadEdo* none = edos.shapeless();
    none->setGroup(7); // a stale mark from an earlier build
    // The far line stands between a and b in the input. Groups come out in the order of their
    // first entity, so the chain is first even though its later members follow far.
    const QList<QList<ICadEdo*>> groups = GDiffItemForm::buildGroup(QList<ICadEdo*>{a, far, b, c, none});
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].size(), 3);
    EXPECT_EQ(groups[0].first(), a);
    EXPECT_EQ(groups[1], QList<ICadEdo*>{far});
    EXPECT_EQ(groups[2], QList<ICadEdo*>{none});
}

TEST(GDiffItemFormTest, CheckingOneOfThreeMakesTheGroupPartlyChecked)
{
    Edos edos;
    // Neighbours are 0.5 apart, so the three lines make one group, and list[1] is the entity
    // behind child row 1.
    const QList<ICadEdo*> list{edos.line(0, 0, 10, 0), edos.line(0, 0.5, 10, 0.5), edos.line(0, 1, 10, 1)};
    GDiffItemForm form;
    form.build(list, {});
    ASSERT_EQ(treeOf(form)->topLevelItemCount(), 1);
    QTreeWidgetItem* group = treeOf(form)->topLevelItem(0);
    EXPECT_EQ(group->text(GDiffItemForm::GroupColumn), "1");
    EXPECT_EQ(group->checkState(GDiffItemForm::CheckedColumn), Qt::Unchecked);
    EXPECT_EQ(form.checkAllBox()->checkState(), Qt::Unchecked);

    // Connected after the build, so the count below covers the tick alone.
    CheckedRecorder checked(&form);
    group->child(1)->setCheckState(GDiffItemForm::CheckedColumn, Qt::Checked);
    EXPECT_EQ(group->checkState(GDiffItemForm::CheckedColumn), Qt::PartiallyChecked);
    EXPECT_EQ(form.checkAllBox()->checkState(), Qt::PartiallyChecked);
    // The tick also changes the group row and the Check All box. Those follow from the entity's
    // state and must not be reported as further changes: one signal, carrying just the ticked
    // entity.
    ASSERT_EQ(checked.count(), 1);
    const QList<ICadEdo*> changed = checked.calls.at(0);
    EXPECT_EQ(changed, QList<ICadEdo*>{list[1]});
    EXPECT_TRUE(list[1]->isChecked());
    EXPECT_FALSE(list[0]->isChecked());

    // Check All applies to every entity; a click never leaves the box "partly".
    form.checkAllBox()->click();
    EXPECT_EQ(form.checkAllBox()->checkState(), Qt::Checked);
    for (ICadEdo* edo : list)
        EXPECT_TRUE(edo->isChecked());
    EXPECT_EQ(group->checkState(GDiffItemForm::CheckedColumn), Qt::Checked);
    // The first click took the box from partly to fully checked; this one, from fully checked, has
    // to clear every entity again.
    form.checkAllBox()->click();
    EXPECT_EQ(form.checkAllBox()->checkState(), Qt::Unchecked);
    EXPECT_FALSE(list[2]->isChecked());
}

TEST(GDiffItemFormTest, GroupRemarkStampsEveryEntity)
{
    Edos edos;
    const QList<ICadEdo*> list{edos.line(0, 0, 10, 0), edos.line(0, 0.5, 10, 0.5)};
    GDiffItemForm form;
    form.build(list, {});
    QTreeWidgetItem* group = treeOf(form)->topLevelItem(0);
    CheckedRecorder checked(&form);
    // Setting the text from code reaches the form as an edit in place would, because QTreeWidget
    // reports both as a changed item.
    group->setText(GDiffItemForm::RemarkColumn, "moved door");
    // The time part is written with double colons, as in 03::04::05, so a pattern with single
    // colons would not match.
    const QRegularExpression stamp("^\\d{4}/\\d{2}/\\d{2} \\d{2}::\\d{2}::\\d{2}$");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(list[i]->getRemark(), "moved door");
        EXPECT_TRUE(stamp.match(list[i]->getCheckDate()).hasMatch()) << list[i]->getCheckDate().toStdString();
        EXPECT_EQ(group->child(i)->text(GDiffItemForm::RemarkColumn), "moved door");
        EXPECT_EQ(group->child(i)->text(GDiffItemForm::CheckDateColumn), list[i]->getCheckDate());
    }
    // One edit of the group row writes remark and date into two child rows. These writes must not
    // come back as edits of their own, so a single signal carries both entities.
    ASSERT_EQ(checked.count(), 1);
    EXPECT_EQ(checked.calls.at(0).size(), 2);
    EXPECT_EQ(GDiffItemForm::checkDateText(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))),
              "2026/01/02 03::04::05");
}

TEST(GDiffItemFormTest, DoubleClickHighlightsAndZoomsOnlyToARealBox)
{
    Edos edos;
    ICadEdo* shapeless1 = edos.shapeless();
    ICadEdo* line = edos.line(0, 0, 10, 5);
    GDiffItemForm form;
    // The shapeless entity and the line cannot touch, so each is its own group: top row 0 and top
    // row 1.
    form.build(QList<ICadEdo*>{shapeless1, line}, {});
    ASSERT_EQ(treeOf(form)->topLevelItemCount(), 2);
    ZoomRecorder zoom(&form);

    form.onItemDoubleClicked(treeOf(form)->topLevelItem(0), GDiffItemForm::GroupColumn);
    EXPECT_TRUE(shapeless1->isHighlighted());
    EXPECT_EQ(form.highlightedEdos(), QList<ICadEdo*>{shapeless1});
    // The entity is highlighted although there is nothing to zoom to; the two effects of a double
    // click are independent.
    EXPECT_EQ(zoom.count(), 0);

    // A double click on a child row works like one on the group row, and it first drops the
    // highlight set by the previous one.
    form.onItemDoubleClicked(treeOf(form)->topLevelItem(1)->child(0), GDiffItemForm::ColorColumn);
    EXPECT_FALSE(shapeless1->isHighlighted());
    EXPECT_TRUE(line->isHighlighted());
    ASSERT_EQ(zoom.count(), 1);
    EXPECT_EQ(zoom.boxes.at(0), QRectF(0, 0, 10, 5));
}

// One straight line or a point has a box without area: its difference is gone to all the same (the views
// widen the box); a group of entities without any extent is not.
TEST(GDiffItemFormTest, DoubleClickZoomsToLinesAndPointsToo)
{
    Edos edos;
    struct Case
    {
        const char* what;
        ICadEdo* edo;
        // QRectF::isEmpty() is true for all three boxes, and isNull() for the point as well.
        // Neither can therefore decide whether an entity has an extent.
        QRectF box;
    } cases[] = {{"horizontal line", edos.line(0, 0, 10, 0), QRectF(0, 0, 10, 0)},
                 {"vertical line", edos.line(3, 1, 3, 9), QRectF(3, 1, 0, 8)},
                 {"point", edos.line(5, 5, 5, 5), QRectF(5, 5, 0, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GDiffItemForm form;
        form.build(QList<ICadEdo*>{c.edo}, {});
        ASSERT_EQ(treeOf(form)->topLevelItemCount(), 1);
        ZoomRecorder zoom(&form);
        form.onItemDoubleClicked(treeOf(form)->topLevelItem(0), GDiffItemForm::GroupColumn);
        ASSERT_EQ(zoom.count(), 1);
        EXPECT_EQ(zoom.boxes.at(0), c.box);
    }
    // Two entities without extent: highlighted, no zoom.
    ICadEdo* shapeless1 = edos.shapeless();
    ICadEdo* shapeless2 = edos.shapeless();
    GDiffItemForm form;
    // Built from a difference item this time: both entities belong to one item and so share one
    // group, where grouping by boxes would keep them apart.
    GDifferItems items(0, 0, 1);
    IDifferItem* item = items.createItem();
    item->addEdo1(shapeless1);
    item->addEdo2(shapeless2);
    items.addItem(item);
    form.build(&items);
    ASSERT_EQ(treeOf(form)->topLevelItemCount(), 1);
    ZoomRecorder zoom(&form);
    form.onItemDoubleClicked(treeOf(form)->topLevelItem(0), GDiffItemForm::GroupColumn);
    // Entities of the first side come before those of the second.
    EXPECT_EQ(form.highlightedEdos(), (QList<ICadEdo*>{shapeless1, shapeless2}));
    EXPECT_EQ(zoom.count(), 0);
}

// "No differences" stands in the list after a comparison that found none, built at once or filled in
// slices; never after other builds, and not once rows or a clear follow.
TEST(GDiffItemFormTest, SaysNoDifferencesOnlyForAComparisonThatFoundNone)
{
    GDiffItemForm form;
    EXPECT_TRUE(form.tree()->emptyText().isEmpty());
    GDifferItems none(0, 0, 1);
    form.build(&none);
    EXPECT_EQ(form.tree()->emptyText(), "No differences");
    form.clear();
    EXPECT_TRUE(form.tree()->emptyText().isEmpty());

    // The spy is set before fill() starts, so a fill that finishes at once is counted too; the
    // wait below is needed just when it has not finished yet.
    QSignalSpy filled(&form, &GDiffItemForm::filled);
    form.fill(GDiffItemForm::prepareRows(&none));
    ASSERT_TRUE(filled.count() > 0 || filled.wait(30000));
    EXPECT_EQ(form.tree()->emptyText(), "No differences");
    // An empty pair of lists is no comparison result, so the text left by the fill above has to
    // go.
    form.build(QList<ICadEdo*>(), QList<ICadEdo*>());
    EXPECT_TRUE(form.tree()->emptyText().isEmpty());

    Edos edos;
    GDifferItems one(0, 0, 1);
    IDifferItem* item = one.createItem();
    item->addEdo1(edos.line(0, 0, 1, 1));
    one.addItem(item);
    // Puts the text back first, so that the next build has something to remove when its row
    // arrives.
    form.build(&none);
    form.build(&one);
    EXPECT_EQ(form.tree()->topLevelItemCount(), 1);
    EXPECT_TRUE(form.tree()->emptyText().isEmpty());
}

TEST(GDiffItemFormTest, OnlyTheRemarkIsEditedInPlace)
{
    Edos edos;
    GDiffItemForm form;
    form.build(QList<ICadEdo*>{edos.line(0, 0, 10, 0)}, {});
    QTreeWidgetItem* row = treeOf(form)->topLevelItem(0)->child(0);
    CheckedRecorder checked(&form);
    // Goes through the columns on one row, so the editable flag has to be taken away again as well
    // as given: it must be off for any column after Remark.
    for (int column = 0; column < GDiffItemForm::ColumnCount; ++column) {
        form.onItemDoubleClicked(row, column);
        EXPECT_EQ(bool(row->flags() & Qt::ItemIsEditable), column == GDiffItemForm::RemarkColumn) << column;
    }
    // Changing the flags of a row makes QTreeWidget report a changed item, just as a tick or a new
    // remark does. The form must not pass that on as a check.
    EXPECT_EQ(checked.count(), 0);
}

TEST(GDiffItemFormTest, EmptyFirstListLeavesCheckAllUnchecked)
{
    Edos edos;
    // The one entity is already ticked, so an unchecked Check All box below comes from the empty
    // list and not from an unticked row.
    const QList<ICadEdo*> second{edos.line(0, 0, 10, 0, EdoChanged, true)};
    GDiffItemForm form;
    form.build({}, second);
    EXPECT_EQ(form.checkAllBox()->checkState(), Qt::Unchecked);
    // An empty second list has the same effect as an empty first one; the box is checked once both
    // lists have entities and all of them are ticked.
    form.build(second, {});
    EXPECT_EQ(form.checkAllBox()->checkState(), Qt::Unchecked);
    form.build(second, second);
    EXPECT_EQ(form.checkAllBox()->checkState(), Qt::Checked);
}

TEST(GDiffItemFormTest, DifferenceItemsListTheirEntitiesDepthFirst)
{
    Edos edos;
    ICadEdo* top1 = edos.line(0, 0, 1, 0);
    ICadEdo* top2 = edos.line(0, 1, 1, 1, EdoAdded);
    ICadEdo* firstChild = edos.line(0, 2, 1, 2, EdoDeleted);
    ICadEdo* secondChild = edos.line(0, 3, 1, 3);
    GDifferItems items(0, 0, 1);
    IDifferItem* top = items.createItem();
    top->addEdo1(top1);
    top->addEdo2(top2);
    IDifferItem* c1 = items.createItem();
    c1->addEdo1(firstChild);
    IDifferItem* c2 = items.createItem();
    c2->addEdo2(secondChild);
    top->addChild(c1);
    top->addChild(c2);
    items.addItem(top);
    items.addItem(items.createItem()); // no entities: no group

    GDiffItemForm form;
    form.build(&items);
    ASSERT_EQ(treeOf(form)->topLevelItemCount(), 1);
    QTreeWidgetItem* group = treeOf(form)->topLevelItem(0);
    // An item's own entities come before those of its children, and children come out last added
    // first: c2 was added after c1, yet its entity is listed ahead.
    EXPECT_EQ(rowEdos(group), (QList<ICadEdo*>{top1, top2, secondChild, firstChild}));
    // The colour is kept as a number in the user data of the cell: 0xFF0000 for changed, 0x00FF00
    // for added and 0xFFFF00 for deleted. The group row here has the colour of a changed entity.
    EXPECT_EQ(group->data(GDiffItemForm::ColorColumn, Qt::UserRole).toUInt(), 0xFF0000u);
    EXPECT_EQ(group->child(1)->data(GDiffItemForm::ColorColumn, Qt::UserRole).toUInt(), 0x00FF00u);
    EXPECT_EQ(group->child(2)->data(GDiffItemForm::ColorColumn, Qt::UserRole).toUInt(), 0xFF0000u);
    EXPECT_EQ(group->child(3)->data(GDiffItemForm::ColorColumn, Qt::UserRole).toUInt(), 0xFFFF00u);
    EXPECT_EQ(group->child(0)->text(GDiffItemForm::CheckUserColumn), GUtilFunc::GetCurrentUser());
    // The user name stands in the entity as well as in the row, although nothing has been ticked
    // yet.
    EXPECT_EQ(top1->getCheckUser(), GUtilFunc::GetCurrentUser());
    EXPECT_EQ(form.checkAllBox()->checkState(), Qt::Unchecked);
}

TEST(GDiffItemFormTest, GroupsOpenAndTheFirstColumnShowsTheLongestId)
{
    Edos edos;
    QList<ICadEdo*> list;
    for (int i = 0; i < 30; ++i)
        list.append(edos.line(i * 10, 0, i * 10 + 1, 0));
    list.last()->setId(1234567890); // far longer than a group number
    GDiffItemForm form;
    form.resize(400, 300);
    form.show();
    for (int round = 0; round < 2; ++round) { // a second build replaces the rows of the first
        form.build(list, {});
        QTreeWidget* tree = treeOf(form);
        ASSERT_EQ(tree->topLevelItemCount(), 30);
        for (int g = 0; g < tree->topLevelItemCount(); ++g)
            EXPECT_TRUE(tree->topLevelItem(g)->isExpanded()) << "group " << g + 1;
        // What the view finds once it has laid the rows out.
        const int needed =
            static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(GDiffItemForm::GroupColumn);
        // The needed width is read through QAbstractItemView because QTreeView declares
        // sizeHintForColumn protected.
        EXPECT_GE(tree->columnWidth(GDiffItemForm::GroupColumn), needed);
        // Guards the check above: a hint taken without the long id would be small and any column
        // would pass. It must exceed the bare digits, since the cell also has indentation.
        EXPECT_GT(needed, tree->fontMetrics().horizontalAdvance(QStringLiteral("1234567890")));
        // A row inside a closed group has no valid rectangle, so this shows that the last group is
        // really laid out open.
        ASSERT_TRUE(tree->visualItemRect(tree->topLevelItem(29)->child(0)).isValid());
    }
}

// A list longer than the tree can lay out in a moment shows its groups closed; a group still opens.
TEST(GDiffItemFormTest, AVeryLongListShowsItsGroupsClosed)
{
    Edos edos;
    // Each group takes two rows, its own and that of its entity, so this count just passes the
    // limit. With a limit of 1000 it gives 501 groups and 1002 rows.
    const int groups = GDiffItemForm::ExpandedRowLimit / 2 + 1;
    GDiffItemForm form;
    form.resize(400, 300);
    form.show();
    form.build(linesApart(edos, groups), {});
    QTreeWidget* tree = treeOf(form);
    ASSERT_EQ(tree->topLevelItemCount(), groups);
    EXPECT_FALSE(tree->topLevelItem(0)->isExpanded());
    EXPECT_FALSE(tree->topLevelItem(groups - 1)->isExpanded());
    tree->topLevelItem(7)->setExpanded(true);
    EXPECT_TRUE(tree->visualItemRect(tree->topLevelItem(7)->child(0)).isValid());
}

// A clear of a long list (a Cancel over a large result) empties the list at once with the columns as they
// were, and takes the rows out in slices between which the window answers; the list then fills and checks
// off as before. A panel that goes while rows are still being taken out frees them all.
TEST(GDiffItemFormTest, ClearOfALongListEmptiesItAtOnceAndTakesTheRowsOutInSlices)
{
    Edos edos;
    // One more than the limit, so that the clear has to work in slices.
    const int groups = GDiffItemForm::TakenAtOnceLimit + 1;
    const QList<ICadEdo*> list = linesApart(edos, groups);
    GDiffItemForm form;
    form.resize(400, 300);
    form.show();
    form.build(list, {});
    ASSERT_EQ(treeOf(form)->topLevelItemCount(), groups);
    // Taken before the clear, to compare with the header that the form shows afterwards.
    QVector<int> widths;
    for (int c = 0; c < GDiffItemForm::ColumnCount; ++c)
        widths.append(treeOf(form)->header()->sectionSize(c));

    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks]() { ++ticks; });
    // An interval of 0 fires whenever the event loop gets a turn, so the ticks count how often
    // control came back to the window.
    ticker.start(0);
    form.clear();
    // Asked for again after the clear instead of kept from before, so the checks look at the tree
    // the form shows now. No events have run since, which proves the list is empty at once.
    QTreeWidget* tree = treeOf(form);
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_TRUE(tree->isVisible());
    for (int c = 0; c < GDiffItemForm::ColumnCount; ++c)
        EXPECT_EQ(tree->header()->sectionSize(c), widths[c]) << c;
    EXPECT_GE(tree->header()->sectionSize(GDiffItemForm::RemarkColumn), 80);
    // For the developer to look at, into the folder CONTRAVA_TEST_SHOTS names (when it is set).
    const QString shots = QString::fromLocal8Bit(qgetenv("CONTRAVA_TEST_SHOTS"));
    if (!shots.isEmpty())
        form.grab().save(shots + QStringLiteral("/long-list-cleared.png"));
    // Runs the event loop until a single tree is left under the form; by then the one whose rows
    // were being taken out is gone.
    QTRY_COMPARE_WITH_TIMEOUT(form.findChildren<GDifferItemTree*>().size(), 1, 60000);
    EXPECT_GT(ticks, 1) << "the rows were taken out in one go";

    // The entities are still owned by the test after the clear, so one of them can be listed
    // again.
    form.build({list.first()}, {});
    ASSERT_EQ(treeOf(form)->topLevelItemCount(), 1);
    treeOf(form)->topLevelItem(0)->setCheckState(GDiffItemForm::CheckedColumn, Qt::Checked);
    EXPECT_TRUE(list.first()->isChecked());

    auto gone = std::make_unique<GDiffItemForm>();
    gone->build(list, {});
    gone->clear();
    // No events run between the clear and this, so rows are still waiting to be taken out. The
    // case is that the destructor gets through them; there is no value to check.
    gone.reset();
}

// Docked at its usual width (about 200 pixels), with ids of a real drawing and enough rows for a scroll
// bar, the list shows Checked whole beside the scroll bar, and Remark at its least width.
TEST(GDiffItemFormTest, EveryColumnShowsAtTheDockedWidth)
{
    Edos edos;
    QList<ICadEdo*> list;
    for (int i = 0; i < 40; ++i) {
        list.append(edos.line(i * 10, 0, i * 10 + 1, 0));
        list.last()->setId(1000 + i);
    }
    // The program's font, for this case alone.
    struct ProgramFont
    {
        // Initialized before the constructor body runs, so it holds the font from before the
        // change. The destructor puts it back even when an ASSERT leaves the case early.
        QFont saved = QApplication::font();
        ProgramFont()
        {
            QFont font = saved;
            font.setPixelSize(12);
            QApplication::setFont(font);
        }
        ~ProgramFont() { QApplication::setFont(saved); }
    } programFont;
    GDiffItemForm form;
    form.resize(205, 400);
    form.show();
    form.build(list, {});
    QTreeWidget* tree = treeOf(form);
    QHeaderView* header = tree->header();
    // The scroll bar appears once the view has handled its layout events, and it narrows the
    // viewport; widths read before that would be too generous.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->verticalScrollBar()->isVisible(); }, 30000));
    const int shown = tree->viewport()->width();
    // The right edge of a column in viewport coordinates, so any sideways scrolling is already
    // taken off.
    const auto right = [&](int column) {
        return header->sectionViewportPosition(column) + header->sectionSize(column);
    };
    for (int column : {int(GDiffItemForm::GroupColumn), int(GDiffItemForm::ColorColumn),
                       int(GDiffItemForm::CheckedColumn)}) {
        EXPECT_LE(right(column), shown) << column;
        EXPECT_GE(header->sectionSize(column),
                  header->fontMetrics().horizontalAdvance(tree->headerItem()->text(column)))
            << column;
    }
    // The ids are read whole, and Remark keeps its least width of 80 with its whole title, the list
    // scrolling sideways when the panel is narrower.
    EXPECT_GE(header->sectionSize(GDiffItemForm::GroupColumn),
              static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(GDiffItemForm::GroupColumn));
    EXPECT_GE(header->sectionSize(GDiffItemForm::RemarkColumn), 80);
    // Remark must reach the right edge or run past it, leaving no empty strip behind the last
    // column.
    EXPECT_GE(right(GDiffItemForm::RemarkColumn), shown);
    EXPECT_GE(header->sectionSize(GDiffItemForm::RemarkColumn),
              header->fontMetrics().horizontalAdvance(tree->headerItem()->text(GDiffItemForm::RemarkColumn)));
}

// However many digits the ids have, Remark keeps at least 80 pixels and its whole title beside ids read
// whole: past the panel's width the list scrolls sideways; with room to spare Remark fills it.
TEST(GDiffItemFormTest, RemarkKeepsItsLeastWidthBesideLongIds)
{
    const struct
    {
        int firstId;
        int panelWidth;
    } cases[] = {{1000, 205}, {10000, 205}, {100000, 205}, {999000, 205}, {100000, 600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstId);
        Edos edos;
        QList<ICadEdo*> list;
        for (int i = 0; i < 40; ++i) {
            list.append(edos.line(i * 10, 0, i * 10 + 1, 0));
            list.last()->setId(c.firstId + i);
        }
        GDiffItemForm form;
        form.resize(c.panelWidth, 400);
        form.show();
        form.build(list, {});
        QTreeWidget* tree = treeOf(form);
        QHeaderView* header = tree->header();
        ASSERT_TRUE(QTest::qWaitFor([&] { return tree->verticalScrollBar()->isVisible(); }, 30000));
        const int remark = header->sectionSize(GDiffItemForm::RemarkColumn);
        EXPECT_GE(remark, 80);
        EXPECT_GE(remark, header->fontMetrics().horizontalAdvance(
                              tree->headerItem()->text(GDiffItemForm::RemarkColumn)));
        EXPECT_GE(header->sectionSize(GDiffItemForm::GroupColumn),
                  static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(GDiffItemForm::GroupColumn));
        // Measured from the start of the header, without the scroll offset, so it can be compared
        // with the viewport width to see whether the columns fit.
        const int right = header->sectionPosition(GDiffItemForm::RemarkColumn) + remark;
        // Wider than its least width, Remark must end exactly at the edge. With a viewport of 190
        // and Remark starting at 100, it is 90 wide. Starting at 130, it stays at 80 and ends at
        // 210, so the sideways scroll bar has to show.
        if (remark > 80)
            EXPECT_EQ(right, tree->viewport()->width());
        else
            EXPECT_TRUE(right <= tree->viewport()->width() ||
                        QTest::qWaitFor([&] { return tree->horizontalScrollBar()->isVisible(); }, 30000))
                << "Remark out of reach";
        // For the developer to look at, into the folder CONTRAVA_TEST_SHOTS names (when it is set).
        const QString shots = QString::fromLocal8Bit(qgetenv("CONTRAVA_TEST_SHOTS"));
        if (!shots.isEmpty())
            form.grab().save(
                QStringLiteral("%1/remark-ids-%2-width-%3.png").arg(shots).arg(c.firstId).arg(c.panelWidth));
    }
}

TEST(GDiffItemFormTest, RealComparisonListsItsDifferences)
{
    // Without the drawings the case is skipped and not failed, so the other cases can run on their
    // own.
    if (!QFile::exists(FlangePair + ".a.dxf"))
        GTEST_SKIP() << "the shared drawing corpus is not here: " << FlangePair.toStdString();
    ComparedPair pair;
    ASSERT_TRUE(pair.load(FlangePair));
    ASSERT_GT(pair.items->size(), 0);

    GDiffItemForm form;
    form.build(pair.items.get());
    int expectedGroups = 0;
    for (int i = 0; i < pair.items->size(); ++i) {
        int count = 0;
        pair.items->forEach(pair.items->get(i), [&count](IDifferItem* item) {
            count += item->getEdo1Count() + item->getEdo2Count();
            return true;
        });
        // The comparison adds 1 or 0: an item whose whole subtree has no entities gets no group,
        // as in the case with made-up items.
        expectedGroups += count > 0;
    }
    EXPECT_EQ(treeOf(form)->topLevelItemCount(), expectedGroups);
    for (int g = 0; g < treeOf(form)->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = treeOf(form)->topLevelItem(g);
        EXPECT_EQ(group->text(0), QString::number(g + 1));
        for (ICadEdo* edo : rowEdos(group))
            EXPECT_NE(edo->getState(), EdoSame);
    }

    // The list form groups only the changed entities of each drawing.
    form.build(pair.taken1, pair.taken2);
    int changed = 0;
    for (ICadEdo* edo : pair.taken1 + pair.taken2)
        changed += edo->getState() == EdoChanged;
    int rows = 0;
    for (int g = 0; g < treeOf(form)->topLevelItemCount(); ++g)
        rows += treeOf(form)->topLevelItem(g)->childCount();
    // Each changed entity must have its row, including one that touches nothing and is alone in
    // its group.
    EXPECT_EQ(rows, changed);

    // Emptied before the models go.
    form.clear();
    pair.model1.reset();
    pair.model2.reset();
    EXPECT_EQ(treeOf(form)->topLevelItemCount(), 0);
    // Painting after the models are gone would reach any entity pointer that the form had kept
    // past the clear.
    form.grab();
}
