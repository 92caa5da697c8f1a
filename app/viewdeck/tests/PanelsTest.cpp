// The directory view, the page and bookmark panel and the page field.
#include "DirViewer.h"
#include "TPdfBookMarkWidget.h"
#include "TPdfPageNoEdit.h"
#include "UtilityTestApp.h"
#include "VNLPdfBookMark.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QHelpEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QTreeView>
#include <QTreeWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PanelsTest : public ::testing::Test
{
protected:
    void SetUp() override { ensureUtilityTestApp(); }
};

// The names the model lists in the folder, once they are the expected ones (the model's gatherer lists the
// folder on its own thread, in batches) or the generous limit is over.
QStringList shownFiles(DirViewer& viewer, const QString& folder, const QStringList& expected)
{
    QFileSystemModel* model = viewer.model();
    const QModelIndex parent = model->index(folder);
    const auto names = [&] {
        QStringList listed;
        for (int row = 0; row < model->rowCount(parent); ++row)
            listed << model->index(row, 0, parent).data().toString();
        listed.sort();
        return listed;
    };
    (void)QTest::qWaitFor([&] { return names() == expected; }, 30000);
    return names();
}

TEST_F(PanelsTest, DirectoryViewListsTheViewersFilesBeforeAnyLogin)
{
    QTemporaryDir dir;
    for (const char* name : {"plan.pdf", "notes.txt", "OLD.DWG", "site.dxf", "photo.jpeg"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    DirViewer viewer;
    // No login has happened: the tree has its model already.
    EXPECT_EQ(viewer.treeView()->model(), viewer.model());
    viewer.model()->fetchMore(viewer.model()->index(dir.path()));
    const QStringList expected{"OLD.DWG", "photo.jpeg", "plan.pdf", "site.dxf", "sub"};
    EXPECT_EQ(shownFiles(viewer, dir.path(), expected), expected);
    for (int column = 1; column < viewer.model()->columnCount(); ++column)
        EXPECT_TRUE(viewer.treeView()->isColumnHidden(column));

    QSignalSpy spy(&viewer, &DirViewer::fileDoubleClicked);
    viewer.doubleClicked(viewer.model()->index(dir.filePath(QStringLiteral("sub"))));
    EXPECT_EQ(spy.count(), 0);
    viewer.doubleClicked(viewer.model()->index(dir.filePath(QStringLiteral("plan.pdf"))));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.first().first().toString(), dir.filePath(QStringLiteral("plan.pdf")));
}

// A Dir View of 240 x 300 on screen, given its last folder.
void showAt(DirViewer& viewer, const QString& root)
{
    viewer.resize(240, 300);
    viewer.show();
    viewer.setRootPath(root);
    viewer.slotLoadModel();
}

TEST_F(PanelsTest, RootPathIsSelectedExpandedAndInSight)
{
    QTemporaryDir dir;
    // A folder a few levels down, as the last folder usually is.
    const QString deep = dir.filePath(QStringLiteral("a/b/c"));
    ASSERT_TRUE(QDir().mkpath(deep));
    DirViewer viewer;
    showAt(viewer, deep);
    const QModelIndex root = viewer.model()->index(deep);
    EXPECT_EQ(viewer.treeView()->currentIndex(), root);
    for (QModelIndex folder = root; folder.isValid(); folder = folder.parent())
        EXPECT_TRUE(viewer.treeView()->isExpanded(folder)) << viewer.model()->filePath(folder).toStdString();
    const QRect row = viewer.treeView()->visualRect(root);
    EXPECT_TRUE(row.isValid() && viewer.treeView()->viewport()->rect().contains(row.topLeft()));
    DirViewer gone;
    gone.setRootPath(dir.filePath(QStringLiteral("missing")));
    gone.slotLoadModel();
    EXPECT_FALSE(gone.treeView()->currentIndex().isValid());
}

// A long file name that a narrow Dir View cuts short is read whole in the row's tip.
TEST_F(PanelsTest, LongNamesAreReadWholeInTheirTip)
{
    QTemporaryDir dir;
    const QString name =
        QStringLiteral("a drawing with a very long name, revision 12 of the third floor.pdf");
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    DirViewer viewer;
    showAt(viewer, dir.path());
    ASSERT_EQ(shownFiles(viewer, dir.path(), {name}), QStringList{name});
    QTreeView* tree = viewer.treeView();
    const QModelIndex file = viewer.model()->index(dir.filePath(name));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->visualRect(file).isValid(); }, 30000));
    const QPoint at = tree->visualRect(file).center();
    QHelpEvent help(QEvent::ToolTip, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), name);
    QToolTip::hideText();
}

// Many folders listed above the last folder, after it was shown, leave it in sight; once the user scrolls,
// the tree stays where the user put it.
TEST_F(PanelsTest, RootPathStaysInSightWhileTheFoldersAboveItAreListed)
{
    QTemporaryDir dir;
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("a/%1").arg(i, 3, 10, QLatin1Char('0')))));
    const QString deep = dir.filePath(QStringLiteral("a/z/docs"));
    ASSERT_TRUE(QDir().mkpath(deep));
    DirViewer viewer;
    showAt(viewer, deep);
    QFileSystemModel* model = viewer.model();
    const QModelIndex folder = model->index(dir.filePath(QStringLiteral("a")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(folder) == 201; }, 30000));
    const auto inSight = [&] {
        const QRect row = viewer.treeView()->visualRect(model->index(deep));
        return row.isValid() && viewer.treeView()->viewport()->rect().contains(row.topLeft());
    };
    EXPECT_TRUE(QTest::qWaitFor(inSight, 30000));
    viewer.treeView()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    // A folder made above it now is listed as the watcher sees it: the tree does not follow any more.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("a/new"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(folder) == 202; }, 30000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(inSight());
    EXPECT_EQ(viewer.treeView()->verticalScrollBar()->value(), 0);
}

// In a crowded folder the model sorts the rows after they came, which moves the last folder's row
// without a scroll: the tree brings it back to the top with its files below it, until the user moves it.
TEST_F(PanelsTest, RootPathComesBackInSightAfterTheRowsAreSorted)
{
    QTemporaryDir dir;
    for (int i = 0; i < 150; ++i) {
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("d%1").arg(i, 3, 10, QLatin1Char('0')))));
        QFile file(dir.filePath(QStringLiteral("f%1.pdf").arg(i, 3, 10, QLatin1Char('0'))));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString last = dir.filePath(QStringLiteral("m-last"));
    ASSERT_TRUE(QDir().mkpath(last));
    for (const char* name : {"a.pdf", "b.dxf", "c.png"}) {
        QFile file(last + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    DirViewer viewer;
    showAt(viewer, last);
    QFileSystemModel* model = viewer.model();
    QTreeView* tree = viewer.treeView();
    const QModelIndex root = model->index(last);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return model->rowCount(root) == 3 && model->rowCount(root.parent()) == 301; }, 30000));
    // At the top, with its first file in sight below it.
    const auto atTop = [&] {
        const QRect row = tree->visualRect(model->index(last));
        const QRect file = tree->visualRect(model->index(last + QStringLiteral("/a.pdf")));
        return row.isValid() && row.top() <= 0 && tree->viewport()->rect().contains(file.center());
    };
    EXPECT_TRUE(QTest::qWaitFor(atTop, 30000));
    // A sort the tree did not follow: the rows moved under the view, as the model's delayed sort does.
    tree->verticalScrollBar()->setValue(0);
    ASSERT_FALSE(atTop());
    emit model->layoutChanged();
    // At once, on the sort's own (queued) answer: the model's own later refreshes (many seconds on) must not
    // be what brings it back.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(atTop());
    // Once the user scrolled, a sort leaves the view where the user put it.
    tree->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    emit model->layoutChanged();
    QCoreApplication::processEvents();
    EXPECT_EQ(tree->verticalScrollBar()->value(), 0);
}

TEST_F(PanelsTest, PageListIsRefilledSilently)
{
    TPdfBookMarkWidget panel;
    QSignalSpy spy(&panel, &TPdfBookMarkWidget::pdfPageCurrentItemChanged);
    panel.setPages(3, 2);
    QTreeWidgetItem* all = panel.pageList()->topLevelItem(0);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->text(0), QStringLiteral("All"));
    ASSERT_EQ(all->childCount(), 3);
    EXPECT_EQ(all->child(2)->text(0), QStringLiteral("P-3"));
    EXPECT_EQ(panel.pageList()->currentItem(), all->child(1));
    EXPECT_EQ(spy.count(), 0);
    panel.setPages(0, 1);
    EXPECT_EQ(panel.pageList()->topLevelItem(0)->childCount(), 0);
    panel.selectPage(5);
    EXPECT_TRUE(panel.pageList()->selectedItems().isEmpty());
    EXPECT_EQ(spy.count(), 0);
}

// The viewer moved on from the page clicked last (Next, the wheel): a click on that page turns back to it.
TEST_F(PanelsTest, ClickOnThePageClickedBeforeIsReportedAgain)
{
    TPdfBookMarkWidget panel;
    panel.resize(200, 400);
    panel.show();
    panel.setPages(5, 1);
    QTreeWidget* list = panel.pageList();
    QTreeWidgetItem* all = list->topLevelItem(0);
    const auto click = [&](int page) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(all->child(page - 1)).center());
    };
    QSignalSpy spy(&panel, &TPdfBookMarkWidget::pdfPageCurrentItemChanged);
    click(3);
    ASSERT_EQ(spy.count(), 1);
    panel.selectPage(4);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(list->currentItem(), all->child(3));
    EXPECT_EQ(list->selectedItems(), QList<QTreeWidgetItem*>{all->child(3)});
    click(3);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(list->currentItem(), all->child(2));
    // A page the list does not hold leaves no current item behind: any click is a change.
    panel.selectPage(9);
    EXPECT_EQ(list->currentItem(), nullptr);
    click(3);
    EXPECT_EQ(spy.count(), 3);
}

TEST_F(PanelsTest, BookMarksKeepTheirAddressesAndTheCurrentOne)
{
    TPdfBookMarkWidget panel;
    auto root = std::make_unique<VNLPdfBookMark>(QStringLiteral("Plans"), 0);
    auto* child = new VNLPdfBookMark(QStringLiteral("Ground floor"), 3);
    root->child().append(child);
    auto other = std::make_unique<VNLPdfBookMark>(QStringLiteral("Sections"), 5);
    QSignalSpy spy(&panel, &TPdfBookMarkWidget::pdfBookMarkCurrentItemChanged);
    panel.setBookMarks({root.get(), other.get()}, child);
    QTreeWidget* tree = panel.bookMarkTree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* current = tree->currentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->text(0), QStringLiteral("Ground floor"));
    EXPECT_EQ(current->data(0, Qt::UserRole).toLongLong(), reinterpret_cast<qint64>(child));
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(PanelsTest, TabChangeIsReportedByName)
{
    TPdfBookMarkWidget panel;
    QSignalSpy spy(&panel, &TPdfBookMarkWidget::tabChanged);
    panel.tabWidget()->setCurrentIndex(1);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.first().first().toString(), QStringLiteral("Book Marks"));
    EXPECT_EQ(panel.tabWidget()->tabPosition(), QTabWidget::West);
}

TEST_F(PanelsTest, WheelStepsThePageField)
{
    TPdfPageNoEdit field;
    field.setText(QStringLiteral("5"));
    QSignalSpy finished(&field, &QLineEdit::editingFinished);
    auto turn = [&field](int delta) {
        QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&field, &event);
    };
    turn(120);
    EXPECT_EQ(field.text(), QStringLiteral("4"));
    turn(-240);
    EXPECT_EQ(field.text(), QStringLiteral("6"));
    field.setText(QStringLiteral("x"));
    turn(-120);
    EXPECT_EQ(field.text(), QStringLiteral("1"));
    EXPECT_EQ(finished.count(), 3);
}

} // namespace
