// The viewer frame: structure, tool bar, enable rules, settings, documents, pages, layers and layouts.
#include "CorpusData.h"
#include "DirViewer.h"
#include "IVNLToolBar.h"
#include "RibbonPage.h"
#include "TPdfBookMarkWidget.h"
#include "TPdfPageNoEdit.h"
#include "TPdfViewer.h"
#include "VNLPdfBookMark.h"
#include "ViewActionForCompare.h"
#include "ViewDeckTestSupport.h"
#include "ViewWidget.h"
#include "ViewerFrameAction.h"
#include "actions/HDActionForAccount.h"
#include "hxDockButton.h"
#include "hxDockTitleBar.h"
#include "hxDockWidget.h"
#include "hxFrameDockArea.h"
#include "results/HDCompareLog.h"
#include "results/HDCompareRecord.h"
#include "viewers/PDFViewer.h"
#include "viewers/TCADLayerWidget.h"
#include "viewers/TCADViewer.h"
#include "viewers/tests/SidewaysPhoto.h"
#include "workspaces/shared/HDCompareLogTreeNavigator.h"
#include <QAction>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace ViewDeckTest;

namespace {

// What toolBarItems() gives while neither a PDF nor a drawing is shown: in a new frame, on a
// picture tab and after the last tab is closed. The PDF and drawing cases spell out their longer
// lists in full, so a change to a base command has to be made there too.
const QStringList kBaseItems{"Open",     "Compare", "|",     "Rotate", "AutoFit",  "|",
                             "FeedBack", "Help",    "About", "|",      "<spacer>", "Login"};

// Adds a temporary folder for the files a case writes, and short forms for what the cases often
// ask the frame. The folder is a member, so it is removed after TearDown() has waited for the
// reads that may still use its files.
class ViewerFrameTest : public ViewerFrameFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The last folder is static and shared by the frames, so one left by an earlier case would
        // carry over. It is cleared before the base SetUp(), which makes the frame.
        ViewerModuleGroupFrame::setLastDir(QString());
        ViewerFrameFixture::SetUp();
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    bool dockVisible(const QString& title) const { return frame->dockArea()->isDockWidgetVisible(title); }
    // The layer dock is looked up by its widget's window title, so the title is taken from the
    // widget instead of being written out in the cases.
    QString layerDock() const { return frame->layerTable()->windowTitle(); }
    // Null when the current tab is neither a PDF nor a picture; pictures are shown in a TPdfViewer
    // as well.
    PDFViewer* pdf() const
    {
        return frame->currentPdfViewer() ? frame->currentPdfViewer()->viewer() : nullptr;
    }

    QTemporaryDir dir;
};

TEST_F(ViewerFrameTest, NewFrameIsGreyWithTheBaseToolBar)
{
    EXPECT_EQ(toolBarItems(frame), kBaseItems);
    // The enabled states are brought up to date by a refresh, which the test asks for itself
    // instead of waiting for the framework's.
    frame->refreshActions();
    for (VNLAction* a :
         {frame->closeAction(), frame->rotateAction(), frame->panAction(), frame->fullScreenAction()})
        EXPECT_FALSE(a->qAction()->isEnabled()) << a->getName().toStdString();
    EXPECT_TRUE(frame->openAction()->qAction()->isEnabled());
    EXPECT_FALSE(frame->compareAction()->qAction()->isEnabled());
    EXPECT_TRUE(frame->accountAction()->qAction()->isEnabled());
    // Checked and enabled are separate states: Pan is disabled above and yet checked.
    EXPECT_TRUE(frame->panAction()->qAction()->isChecked());

    ViewWidget* central = frame->centralWidget();
    // The widget gets a size of its own because the window is not shown here. The middle is taken
    // from the grabbed image, whose pixel size can differ from 400 x 300 on a scaled screen. The
    // colour expected is Qt::gray.
    central->resize(400, 300);
    const QImage image = central->grab().toImage();
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(160, 160, 164));
    EXPECT_EQ(central->windowTitle(), QStringLiteral("amain"));
    EXPECT_TRUE(dockVisible(QStringLiteral("Dir View")));
}

TEST_F(ViewerFrameTest, RibbonIsFoldedAway)
{
    EXPECT_TRUE(ws->ribbon->isMinimized());
    // isVisibleTo() tells whether a page would show if the ribbon did. isVisible() would be false
    // for each page here anyway, as the window is not shown.
    for (int i = 0; i < ws->ribbon->getPageCount(); ++i)
        EXPECT_FALSE(ws->ribbon->getPage(i)->isVisibleTo(ws->ribbon));
}

TEST_F(ViewerFrameTest, FrameToolBarCommandInAnyCase)
{
    frame->show();
    bool handled = true;
    // The number after the flag carries the wish: 0 hides the tool bar, and 1 shows it again
    // below, under the same name in another letter case.
    frame->doExecute(QStringLiteral("FrameToolBar"), handled, 0, 0);
    EXPECT_FALSE(frame->frameToolBar()->isVisibleTo(frame));
    EXPECT_TRUE(handled);
    frame->doExecute(QStringLiteral("frameTOOLBAR"), handled, 1, 0);
    EXPECT_TRUE(frame->frameToolBar()->isVisibleTo(frame));
    // The flag is cleared first, so that the command the frame does not know is seen to leave both
    // the flag and the tool bar as they were.
    handled = false;
    frame->doExecute(QStringLiteral("TXF_CustomMainForm"), handled, 0, 0);
    EXPECT_TRUE(frame->frameToolBar()->isVisibleTo(frame));
    EXPECT_FALSE(handled);
}

TEST_F(ViewerFrameTest, LastDirIsReadWrittenAndSharedBetweenFrames)
{
    // The frame was made in SetUp(), before this entry was written, so loadState() has to be
    // called again to read it.
    ws->desktop.writeString(QStringLiteral("ViewerModuleGroupFrame"), QStringLiteral("lastdir"), dir.path());
    frame->loadState();
    EXPECT_EQ(ViewerModuleGroupFrame::lastDir(), dir.path());
    EXPECT_EQ(frame->dirViewer()->rootPath(), dir.path());

    // A second frame opens a file in another folder: both frames now start there.
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    writePng(path(QStringLiteral("sub/a.png")));
    // This workspace has a desktop, and so settings, of its own. The folder can reach the first
    // frame only through the static last folder, not through a stored entry.
    TestWorkspace other;
    other.initialize(nullptr);
    other.viewer()->openFile(path(QStringLiteral("sub/a.png")));
    // Checked without waiting for the picture: openFile() notes the folder itself, not the end of
    // the read.
    EXPECT_EQ(ViewerModuleGroupFrame::lastDir(), path(QStringLiteral("sub")));
    // The first frame stores the folder that the second one chose.
    frame->saveState();
    EXPECT_EQ(ws->desktop.readString(QStringLiteral("ViewerModuleGroupFrame"), QStringLiteral("lastdir"),
                                     QString()),
              path(QStringLiteral("sub")));
}

TEST_F(ViewerFrameTest, StaleLastDirFallsBackToTheDefault)
{
    // This folder is not created, as if it had been removed since the last session.
    ws->desktop.writeString(QStringLiteral("ViewerModuleGroupFrame"), QStringLiteral("lastdir"),
                            path(QStringLiteral("gone/away")));
    frame->loadState();
    // An empty last folder stands for the default one, and the folder tree then has no current
    // entry.
    EXPECT_EQ(ViewerModuleGroupFrame::lastDir(), QString());
    EXPECT_FALSE(frame->dirViewer()->treeView()->currentIndex().isValid());
}

TEST_F(ViewerFrameTest, SameFileOpensOnceByItsRealPath)
{
    ViewDeckTest::writeDxf(path(QStringLiteral("plan.dxf")));
    QFile::link(path(QStringLiteral("plan.dxf")), path(QStringLiteral("link.dxf")));
    // While the drawing is read, and once it is shown.
    for (int round = 0; round < 2; ++round) {
        frame->openFile(path(QStringLiteral("plan.dxf")));
        ASSERT_EQ(frame->tabBar()->count(), 1);
        // With the plain path these are three spellings of one file, by "./" and by a link. Each
        // has to find the tab already there, so the count stays at 1.
        frame->openFile(path(QStringLiteral("./plan.dxf")));
        frame->openFile(path(QStringLiteral("link.dxf")));
        EXPECT_EQ(frame->tabBar()->count(), 1);
        ASSERT_TRUE(waitForReads(frame));
        ASSERT_NE(frame->currentCadViewer(), nullptr);
    }
    // One entry, not two: the page that showed the read has left the stack once the drawing took
    // its place.
    EXPECT_EQ(frame->viewerStack()->count(), 1);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(frame->tabBar()->tabText(0), QStringLiteral(" plan.dxf "));
}

// Paths are case-sensitive here: another letter case is another file, which does not exist.
TEST_F(ViewerFrameTest, PathInOtherLetterCaseIsAnotherFile)
{
    ViewDeckTest::writeDxf(path(QStringLiteral("plan.dxf")));
    openAndWait(frame, path(QStringLiteral("plan.dxf")));
    openAndWait(frame, path(QStringLiteral("PLAN.dxf")));
    EXPECT_EQ(frame->tabBar()->count(), 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("PLAN.dxf")));
    // Once the file exists the same path opens in a second tab, so the refusal before was about
    // the missing file and is not remembered.
    ViewDeckTest::writeDxf(path(QStringLiteral("PLAN.dxf")));
    openAndWait(frame, path(QStringLiteral("PLAN.dxf")));
    EXPECT_EQ(frame->tabBar()->count(), 2);
}

TEST_F(ViewerFrameTest, UnreadableFilesGetAMessageAndNoTab)
{
    writeFile(path(QStringLiteral("broken.pdf")), "%PDF-1.7\n1 0 obj << /Type /Catalog");
    // A PNG signature followed by 40 bytes that form no valid chunk: the file begins like a
    // picture and fails only when it is read further.
    writeFile(path(QStringLiteral("broken.png")), QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, 'x'));
    writeFile(path(QStringLiteral("broken.dxf")), "this is not a drawing\n");
    QStringList files{path(QStringLiteral("broken.pdf")), path(QStringLiteral("broken.png")),
                      path(QStringLiteral("broken.dxf"))};
    // The corpus files are an addition: without the corpus the three files made above are still
    // tested.
    if (corpusPresent())
        for (const QString& name : QDir(corpusDir() + "/bad").entryList({"*.pdf", "*.png"}, QDir::Files))
            files << corpusDir() + "/bad/" + name;
    for (const QString& file : files) {
        // Cleared for each file, so that the single message expected below is this file's own.
        messages.clear();
        openAndWait(frame, file);
        // Drawings and pictures have a tab while they are read; a failed read has to take it away
        // again.
        EXPECT_EQ(frame->tabBar()->count(), 0) << file.toStdString();
        ASSERT_EQ(messages.size(), 1) << file.toStdString();
        // The path once, and once that it cannot be opened.
        EXPECT_EQ(messages.first().count(QFileInfo(file).fileName()), 1) << messages.first().toStdString();
        EXPECT_EQ(messages.first().count(QStringLiteral("cannot be opened")), 1)
            << messages.first().toStdString();
        // "cannot open" is not part of "cannot be opened", so finding it would mean that a second
        // wording of the same failure had slipped into the message.
        EXPECT_FALSE(messages.first().contains(QStringLiteral("cannot open")))
            << messages.first().toStdString();
    }
    EXPECT_EQ(frame->viewerStack()->count(), 0);
}

// A PDF cut short (a download that broke off) still parses, but none of its pages is left: it is refused
// as an unreadable file is, with the reason, not shown as an empty document without pages.
TEST_F(ViewerFrameTest, PdfCutShortIsRefusedWithItsReason)
{
    writePdf(path(QStringLiteral("whole.pdf")), 3);
    QFile whole(path(QStringLiteral("whole.pdf")));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // The file must be longer than the 3000 bytes kept below, or nothing would be cut off.
    ASSERT_GT(bytes.size(), 3000);
    const QString cut = path(QStringLiteral("cut.pdf"));
    writeFile(cut, bytes.left(3000));
    openAndWait(frame, cut);
    EXPECT_EQ(frame->tabBar()->count(), 0);
    EXPECT_EQ(frame->viewerStack()->count(), 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("cannot be opened: no page could be read")))
        << messages.first().toStdString();
    // The message shows the path with the platform's separators, so the expected path is converted
    // before it is looked for.
    EXPECT_TRUE(messages.first().contains(QDir::toNativeSeparators(cut))) << messages.first().toStdString();
}

TEST_F(ViewerFrameTest, FileOfACompareRecordCarriesTheCompareIcon)
{
    writePng(path(QStringLiteral("a.png")));
    writePng(path(QStringLiteral("b.png")));
    writePng(path(QStringLiteral("c.png")));
    // The log belongs to a navigator shared by the whole program. The record's key ends in this
    // case's temporary folder, which keeps it apart from records made elsewhere.
    HDCompareLog* log = HDCompareLogTreeNavigator::getInstance()->compareLog();
    HDCompareRecord record = log->getOrCreateRecord(QStringLiteral("[img]a.png<->b.png ") + dir.path());
    // The record is a local object, yet setting its files has to reach the log, since the icons of
    // the first two tabs depend on it.
    record.setFile1(path(QStringLiteral("a.png")));
    record.setFile2(path(QStringLiteral("b.png")));
    // c.png is in no record and shows the other outcome. The files are opened one after another,
    // so tabs 0, 1 and 2 are a, b and c.
    for (const char* name : {"a.png", "b.png", "c.png"})
        openAndWait(frame, path(QString::fromLatin1(name)));
    ASSERT_EQ(frame->tabBar()->count(), 3);
    EXPECT_FALSE(frame->tabBar()->tabIcon(0).isNull());
    EXPECT_FALSE(frame->tabBar()->tabIcon(1).isNull());
    EXPECT_TRUE(frame->tabBar()->tabIcon(2).isNull());
}

TEST_F(ViewerFrameTest, RasterInCapitalsOpensWithoutPageGroup)
{
    writePng(path(QStringLiteral("PHOTO.PNG")));
    frame->slotOpenFile(path(QStringLiteral("PHOTO.PNG")));
    ASSERT_TRUE(waitForReads(frame));
    ASSERT_EQ(frame->tabBar()->count(), 1);
    EXPECT_NE(frame->currentPdfViewer(), nullptr);
    // A picture shares the viewer class of PDFs but not their commands: there is no page group in
    // the tool bar and no Pages dock.
    EXPECT_EQ(toolBarItems(frame), kBaseItems);
    EXPECT_FALSE(dockVisible(QStringLiteral("Pages")));
    EXPECT_FALSE(dockVisible(layerDock()));
}

// A file handed in from outside (the command line, a second start) that cannot be shown is told, as Open
// tells it; nothing opens.
TEST_F(ViewerFrameTest, HandedInFileThatCannotBeShownIsTold)
{
    writeFile(path(QStringLiteral("notes.txt")), "x");
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    // Each entry pairs a path with words its message must contain. The two missing files are never
    // written; the others are made before the loop runs.
    const struct
    {
        QString file;
        QString says;
    } cases[] = {
        {path(QStringLiteral("missing.dxf")), QStringLiteral("does not exist")},
        {path(QStringLiteral("missing.png")), QStringLiteral("does not exist")},
        {path(QStringLiteral("notes.txt")), QStringLiteral("cannot be opened")},
        {path(QStringLiteral("folder")), QStringLiteral("cannot be opened")},
        {path(QStringLiteral("empty.png")), QStringLiteral("cannot be opened: the file is empty")},
        {path(QStringLiteral("empty.jpg")), QStringLiteral("cannot be opened: the file is empty")},
        {path(QStringLiteral("empty.pdf")), QStringLiteral("cannot be opened: the file is empty")},
        // Qt's reader would show the half it has with the rest grey.
        {path(QStringLiteral("cut.jpg")), QStringLiteral("cannot be opened: the file is damaged")},
    };
    writeFile(path(QStringLiteral("empty.png")), QByteArray());
    writeFile(path(QStringLiteral("empty.jpg")), QByteArray());
    writeFile(path(QStringLiteral("empty.pdf")), QByteArray());
    const QByteArray photo = sidewaysphoto::jpeg(1);
    // Half the bytes of a whole photo, so that the picture data breaks off in the middle.
    writeFile(path(QStringLiteral("cut.jpg")), photo.left(photo.size() / 2));
    for (const auto& c : cases) {
        messages.clear();
        frame->slotOpenFile(c.file);
        // A picture is read on a worker; its message comes when the read ends.
        ASSERT_TRUE(waitForReads(frame));
        ASSERT_EQ(messages.size(), 1) << c.file.toStdString();
        EXPECT_TRUE(messages.first().contains(QDir::toNativeSeparators(c.file)))
            << messages.first().toStdString();
        EXPECT_TRUE(messages.first().contains(c.says)) << messages.first().toStdString();
    }
    messages.clear();
    // An empty path is passed over in silence: no message and no tab.
    frame->slotOpenFile(QString());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(frame->tabBar()->count(), 0);
}

// The cases start with a PDF of ten pages open at page 1, the only tab of the frame.
class PdfPagesTest : public ViewerFrameTest
{
protected:
    void SetUp() override
    {
        // Comes first because it makes the folder the PDF is written to and the frame that opens
        // it.
        ViewerFrameTest::SetUp();
        writePdf(path(QStringLiteral("ten.pdf")), 10);
        openAndWait(frame, path(QStringLiteral("ten.pdf")));
        ASSERT_NE(pdf(), nullptr);
        ASSERT_EQ(pdf()->pageCount(), 10);
    }
    // Joins the page fields of the ribbon and the tool bar into one text, such as "3,3", so that
    // one comparison shows whether both follow the page.
    QString fields() const
    {
        return frame->ribbonPageField()->text() + "," + frame->toolBarPageField()->text();
    }
};

TEST_F(PdfPagesTest, ToolBarAndDocksOfAPdf)
{
    // The page group stands between AutoFit and FeedBack. Widgets are listed by class name:
    // TPdfPageNoEdit is the page field and QLabel the page count after it.
    EXPECT_EQ(toolBarItems(frame),
              (QStringList{"Open", "Compare", "|", "Rotate", "AutoFit", "|", "Previous", "TPdfPageNoEdit",
                           "QLabel", "Next", "|", "FeedBack", "Help", "About", "|", "<spacer>", "Login"}));
    EXPECT_EQ(frame->toolBarPageCountLabel()->text(), QStringLiteral(" / 10"));
    EXPECT_TRUE(dockVisible(QStringLiteral("Pages")));
    EXPECT_FALSE(dockVisible(layerDock()));
    frame->refreshActions();
    EXPECT_TRUE(frame->rotateAction()->qAction()->isEnabled());
    EXPECT_TRUE(frame->compareAction()->qAction()->isEnabled());
    // On page 1 there is nothing before, so Previous is off and Next is on.
    EXPECT_FALSE(frame->previousAction()->qAction()->isEnabled());
    EXPECT_TRUE(frame->nextAction()->qAction()->isEnabled());
}

TEST_F(PdfPagesTest, TypedPageNumbersAreKeptToTheDocument)
{
    // Numbers outside 1 to 10 go to the nearer end: 0 and -3 give page 1, 25 and 1000000000 give
    // page 10. Text that is no number, and no text, give page 1.
    const struct
    {
        const char* typed;
        int page;
    } cases[] = {{"0", 1}, {"25", 10}, {"", 1}, {"abc", 1}, {"1000000000", 10}, {"-3", 1}, {"7", 7}};
    for (const auto& c : cases) {
        frame->onPageNoEdited(QString::fromLatin1(c.typed));
        EXPECT_EQ(pdf()->currPageNo(), c.page) << c.typed;
        EXPECT_EQ(fields(), QStringLiteral("%1,%1").arg(c.page)) << c.typed;
    }
    // Typing in the field goes the same way.
    frame->toolBarPageField()->setText(QStringLiteral("4"));
    // Setting the text is enough to turn the page; Return is not pressed.
    EXPECT_EQ(pdf()->currPageNo(), 4);
    EXPECT_EQ(fields(), QStringLiteral("4,4"));
}

TEST_F(PdfPagesTest, NextAndPreviousStopAtTheEnds)
{
    frame->onPageNoEdited(QStringLiteral("10"));
    frame->onNext();
    // Next on the last page stays there instead of going on to 11 or round to 1.
    EXPECT_EQ(pdf()->currPageNo(), 10);
    frame->onPageNoEdited(QStringLiteral("1"));
    frame->onPrevious();
    EXPECT_EQ(pdf()->currPageNo(), 1);
    frame->onNext();
    frame->onNext();
    EXPECT_EQ(pdf()->currPageNo(), 3);
    EXPECT_EQ(fields(), QStringLiteral("3,3"));
    frame->refreshActions();
    EXPECT_TRUE(frame->previousAction()->qAction()->isEnabled());
}

// The page keys work as a user presses them once the document is shown, and the page fields follow.
TEST_F(PdfPagesTest, PageKeysWorkOnTheDocumentShown)
{
    // Keys go to the widget with the focus, and Qt names one only while a window of the program is
    // active. So the workspace is shown, waited for and made active before the first key.
    ws->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ws.get()));
    QApplication::setActiveWindow(ws.get());
    // The steps build on each other, each starting where the one before ended: from page 1 to 2,
    // 3, 10, 9 and back to 1.
    const struct
    {
        Qt::Key key;
        int page;
    } steps[] = {{Qt::Key_PageDown, 2},
                 {Qt::Key_PageDown, 3},
                 {Qt::Key_End, 10},
                 {Qt::Key_PageUp, 9},
                 {Qt::Key_Home, 1}};
    for (const auto& step : steps) {
        // Asked again before each key, as turning a page could move the focus to another widget.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, step.key);
        EXPECT_EQ(pdf()->currPageNo(), step.page) << step.key;
        EXPECT_EQ(fields(), QStringLiteral("%1,%1").arg(step.page)) << step.key;
    }
}

TEST_F(PdfPagesTest, PageListDrivesTheViewer)
{
    QTreeWidget* list = frame->bookMarkPanel()->pageList();
    // The one top item stands for the whole document and its children for the pages. They count
    // from 0, so child(2) is page 3.
    QTreeWidgetItem* all = list->topLevelItem(0);
    ASSERT_NE(all, nullptr);
    ASSERT_EQ(all->childCount(), 10);
    list->setCurrentItem(all->child(2));
    EXPECT_EQ(pdf()->currPageNo(), 3);
    EXPECT_EQ(fields(), QStringLiteral("3,3"));
    // On to page 4 with Next; the page clicked before turns back to it.
    frame->onNext();
    ASSERT_EQ(pdf()->currPageNo(), 4);
    // Next has to move the list's current item too. If it stayed on page 3, choosing page 3 again
    // would be no change, the list would send no signal and the viewer would stay on page 4.
    EXPECT_EQ(list->currentItem(), all->child(3));
    list->setCurrentItem(all->child(2));
    EXPECT_EQ(pdf()->currPageNo(), 3);
    // Choosing the top item leads to the first page.
    list->setCurrentItem(all);
    EXPECT_EQ(pdf()->currPageNo(), 1);
}

TEST_F(PdfPagesTest, BookMarkWithoutDestinationKeepsThePage)
{
    frame->onPageNoEdited(QStringLiteral("4"));
    // The second value is the page counted from 0, or -1 for a bookmark that leads nowhere. The 6
    // therefore means page 7.
    VNLPdfBookMark nowhere(QStringLiteral("Notes"), -1), plan(QStringLiteral("Plan"), 6);
    // The item carries only the address of its bookmark, as a number under Qt::UserRole. The
    // bookmarks are declared before the items and so outlive them.
    const auto itemOf = [](VNLPdfBookMark* mark) {
        auto* item = new QTreeWidgetItem(QStringList{mark->title()});
        item->setData(0, Qt::UserRole, QVariant::fromValue<qint64>(reinterpret_cast<qint64>(mark)));
        return std::unique_ptr<QTreeWidgetItem>(item);
    };
    const auto notes = itemOf(&nowhere), planned = itemOf(&plan);
    frame->pdfBookMarkCurrentItemChanged(notes.get(), nullptr);
    EXPECT_EQ(pdf()->currPageNo(), 4);
    // The bookmark becomes the current one even though it has no page to turn to.
    EXPECT_EQ(frame->currentPdfViewer()->currentBookMark(), &nowhere);
    frame->pdfBookMarkCurrentItemChanged(planned.get(), notes.get());
    EXPECT_EQ(pdf()->currPageNo(), 7);
}

TEST_F(PdfPagesTest, BookMarksTabRenamesTheDock)
{
    // Index 1 is the second tab of the panel, the bookmarks.
    frame->bookMarkPanel()->onTabChanged(1);
    // The dock keeps its key.
    EXPECT_TRUE(dockVisible(QStringLiteral("Pages")));
}

TEST_F(PdfPagesTest, ClosingTheLastTabLeavesTheBaseToolBar)
{
    // A QPointer becomes null when its widget is deleted, so it can be asked at the end whether
    // the viewer is gone, where a plain pointer would dangle.
    QPointer<QWidget> viewer = frame->currentViewer();
    frame->onClose();
    EXPECT_EQ(frame->tabBar()->count(), 0);
    EXPECT_EQ(frame->viewerStack()->count(), 0);
    EXPECT_EQ(toolBarItems(frame), kBaseItems);
    EXPECT_FALSE(dockVisible(QStringLiteral("Pages")));
    IVNLToolBar* toolBar = frame->getToolBar();
    ASSERT_NE(toolBar, nullptr);
    // toolBarItems() sees only the frame's own tool bar. The groups must also be gone from the
    // IVNLToolBar, which is asked separately here.
    EXPECT_FALSE(toolBar->hasGroup(QStringLiteral("VIEW"), QStringLiteral("PDF")));
    EXPECT_FALSE(toolBar->hasGroup(QStringLiteral("VIEW"), QStringLiteral("DWG")));
    // The closed document's viewer is gone, not kept.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viewer.isNull());
}

TEST_F(ViewerFrameTest, DrawingTabShowsLayersAndLayouts)
{
    ViewDeckTest::writeDxf(path(QStringLiteral("plan.dxf")));
    writePdf(path(QStringLiteral("one.pdf")), 1);
    openAndWait(frame, path(QStringLiteral("plan.dxf")));
    ASSERT_NE(frame->currentCadViewer(), nullptr);
    // A drawing puts its own group where a PDF has the page commands: Layer, a label and the
    // layout chooser, which is listed as QComboBox.
    EXPECT_EQ(toolBarItems(frame),
              (QStringList{"Open", "Compare", "|", "Rotate", "AutoFit", "|", "Layer", "QLabel", "QComboBox",
                           "|", "FeedBack", "Help", "About", "|", "<spacer>", "Login"}));
    EXPECT_GE(frame->toolBarLayoutChooser()->findText(QStringLiteral("Model")), 0);
    EXPECT_EQ(frame->toolBarLayoutChooser()->currentText(),
              frame->currentCadViewer()->getCurrentLayoutName());
    // writeDxf() puts its two lines on WALLS and DOORS. The test asks for at least two rows, as a
    // drawing may have further layers such as 0.
    EXPECT_GE(frame->layerTable()->table()->rowCount(), 2);
    frame->refreshActions();
    EXPECT_FALSE(frame->rotateAction()->qAction()->isEnabled());
    EXPECT_FALSE(dockVisible(layerDock()));
    // The state is set first and the handler is then called by hand.
    // LayerDockClosedByItsButtonReleasesTheCommand goes through the action itself.
    frame->layerAction()->setChecked(true);
    frame->onLayer();
    EXPECT_TRUE(dockVisible(layerDock()));

    openAndWait(frame, path(QStringLiteral("one.pdf")));
    frame->refreshActions();
    EXPECT_TRUE(frame->rotateAction()->qAction()->isEnabled());
    // The PDF hides the layer dock although Layer was switched on for the drawing: the dock goes
    // with the kind of document shown.
    EXPECT_FALSE(dockVisible(layerDock()));

    // The drawing was opened first and is tab 0. It is made current again so that its viewer can
    // be watched while its tab is closed.
    frame->tabBar()->setCurrentIndex(0);
    QPointer<QWidget> cad = frame->currentViewer();
    frame->onTabClosed(0);
    // The table must not go on listing the layers of a drawing that is closed.
    EXPECT_EQ(frame->layerTable()->table()->rowCount(), 0);
    EXPECT_FALSE(dockVisible(layerDock()));
    // deleteLater() takes effect only when the event is delivered, which processing other events
    // need not do. Sending the DeferredDelete events here makes the check below certain.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(cad.isNull());
    EXPECT_EQ(frame->tabBar()->count(), 1);
    EXPECT_NE(frame->currentPdfViewer(), nullptr);
}

// The layer dock closed by its own button releases the Layer command: one click shows it again.
TEST_F(ViewerFrameTest, LayerDockClosedByItsButtonReleasesTheCommand)
{
    ViewDeckTest::writeDxf(path(QStringLiteral("plan.dxf")));
    openAndWait(frame, path(QStringLiteral("plan.dxf")));
    ASSERT_NE(frame->layerAction(), nullptr);
    QAction* layer = frame->layerAction()->qAction();
    // trigger() switches a checkable action over and runs it as a click does: from off to on here,
    // so the dock appears.
    layer->trigger();
    ASSERT_TRUE(dockVisible(layerDock()));
    hxDockWidget* dock = frame->dockArea()->dockWidget(layerDock());
    ASSERT_NE(dock, nullptr);
    dock->dockTitleBar()->closeButton()->click();
    EXPECT_FALSE(dockVisible(layerDock()));
    // If the command stayed checked, the next click would merely switch it off, and a second one
    // would be needed to see the dock.
    EXPECT_FALSE(layer->isChecked());
    layer->trigger();
    EXPECT_TRUE(dockVisible(layerDock()));
}

// A document chosen again from Dir View, or another page shown, sets Rotate, Previous and Next at once,
// without waiting for the framework's next refresh.
TEST_F(ViewerFrameTest, CommandsFollowTheDocumentAndPageShown)
{
    ViewDeckTest::writeDxf(path(QStringLiteral("plan.dxf")));
    writePdf(path(QStringLiteral("three.pdf")), 3);
    openAndWait(frame, path(QStringLiteral("plan.dxf")));
    openAndWait(frame, path(QStringLiteral("three.pdf")));
    // The only refresh in this case. The states checked from here on are the ones the frame sets
    // itself when the document or page changes.
    frame->refreshActions();
    QAction* rotate = frame->rotateAction()->qAction();
    QAction* previous = frame->previousAction()->qAction();
    QAction* next = frame->nextAction()->qAction();
    // The file is open already, so the double click brings its tab forward, and Rotate goes off at
    // once because a drawing is shown.
    frame->onFileDoubleClicked(path(QStringLiteral("plan.dxf")));
    EXPECT_FALSE(rotate->isEnabled());
    frame->onFileDoubleClicked(path(QStringLiteral("three.pdf")));
    EXPECT_TRUE(rotate->isEnabled());
    // three.pdf is still at page 1: no page before it, two after.
    EXPECT_FALSE(previous->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    // Page 3 of 3 turns the two commands round: Previous on, Next off.
    frame->onPageNoEdited(QStringLiteral("3"));
    EXPECT_TRUE(previous->isEnabled());
    EXPECT_FALSE(next->isEnabled());
}

TEST_F(ViewerFrameTest, CorpusDrawingListsItsLayouts)
{
    // Without the corpus, or without this one file, the case is skipped and not failed.
    if (!corpusPresent())
        GTEST_SKIP() << corpusAbsentMessage();
    const QString file = corpusDir() + "/dxf/dxfjson_A_000217_plan_section.dxf";
    if (!QFile::exists(file))
        GTEST_SKIP() << "missing " << file.toStdString();
    openAndWait(frame, file);
    ASSERT_NE(frame->currentCadViewer(), nullptr);
    const QStringList layouts = frame->currentCadViewer()->getLayoutNames();
    // With two layouts or more, the last one chosen below differs from the first.
    EXPECT_GE(layouts.size(), 2);
    QStringList listed;
    for (int i = 0; i < frame->toolBarLayoutChooser()->count(); ++i)
        listed << frame->toolBarLayoutChooser()->itemText(i);
    // The whole lists are compared, so the chooser must have the same names in the same order and
    // nothing besides.
    EXPECT_EQ(listed, layouts);
    const QString other = layouts.last();
    frame->dwgLayoutActivated(other);
    EXPECT_EQ(frame->currentCadViewer()->getCurrentLayoutName(), other);
    // The choice came through the handler, not from the ribbon's chooser, which still has to
    // follow it.
    EXPECT_EQ(frame->ribbonLayoutChooser()->currentText(), other);
}

TEST_F(ViewerFrameTest, ActivationAndMousePositionUseTheStatusBar)
{
    ws->statusBar.initCustomBar();
    // Fields 1 and 2 are switched on first, so that finding them hidden afterwards shows that
    // doActivate() did it.
    for (int id : {1, 2})
        ws->statusBar.setStatusVisible(id, true);
    frame->doActivate();
    EXPECT_FALSE(ws->statusBar.field(1)->isVisibleTo(&ws->statusBar));
    EXPECT_FALSE(ws->statusBar.field(2)->isVisibleTo(&ws->statusBar));
    frame->onRefreshMouse(125.5, -40.25);
    auto* text = qobject_cast<QLabel*>(ws->statusBar.field(3));
    ASSERT_NE(text, nullptr);
    // Both numbers are written with two decimals: 125.5 becomes 125.50.
    EXPECT_EQ(text->text(), QStringLiteral("    X:125.50, Y:-40.25"));
    // Without a status bar nothing changes and nothing breaks.
    ws->withStatusBar = false;
    // getStatusBar() now gives null, and each of these calls has to cope with that. The label
    // still holds the old position afterwards.
    frame->onRefreshMouse(1, 2);
    frame->doActivate();
    frame->doDeactivate();
    EXPECT_EQ(text->text(), QStringLiteral("    X:125.50, Y:-40.25"));
}

// Pictures of the frame with a drawing tab and a PDF tab, for the developer to look at.
TEST_F(ViewerFrameTest, GrabWithDrawingAndPdf)
{
    // The corpus drawing is used if it is there, otherwise the small DXF, so the case runs without
    // the corpus too.
    QString drawing = corpusDir() + "/dxf-pairs/qcad_flange_lines.a.dxf";
    if (!QFile::exists(drawing)) {
        drawing = path(QStringLiteral("plan.dxf"));
        ViewDeckTest::writeDxf(drawing);
    }
    writePdf(path(QStringLiteral("ten.pdf")), 10);
    ws->resize(1600, 900);
    ws->show();
    // The order matters: the drawing becomes tab 0 and the PDF tab 1, and the picture's file name
    // is chosen by that number.
    openAndWait(frame, drawing);
    openAndWait(frame, path(QStringLiteral("ten.pdf")));
    ASSERT_EQ(frame->tabBar()->count(), 2);
    // Saving an image does not create missing folders, so the folder is made first.
    QDir().mkpath(QStringLiteral(VIEWDECK_GRAB_DIR));
    for (int tab : {0, 1}) {
        frame->tabBar()->setCurrentIndex(tab);
        frame->refreshActions();
        QTest::qWait(300); // lets the page paint for the picture; the checks below do not need it
        // Every command of the tool bar shows its picture (the spacer aside).
        for (QAction* a : frame->frameToolBar()->actions()) {
            // Separators and embedded widgets, such as the page field or the layout chooser, are
            // no commands with a picture of their own and are left out.
            if (!a->isSeparator() && !qobject_cast<QWidgetAction*>(a)) {
                EXPECT_FALSE(a->icon().pixmap(16).isNull()) << a->text().toStdString();
            }
        }
        const QImage image = ws->grab().toImage();
        EXPECT_FALSE(image.isNull());

        // The macro has to be a string literal, as it is joined with the file name at compile
        // time. The results are viewer_frame_dxf.png and viewer_frame_pdf.png.
        image.save(QStringLiteral(VIEWDECK_GRAB_DIR "/viewer_frame_%1.png").arg(tab == 0 ? "dxf" : "pdf"));
    }
}

} // namespace
