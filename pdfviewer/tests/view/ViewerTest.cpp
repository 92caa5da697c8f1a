/*
 * Drives the viewer through its public calls and through mouse and wheel events, then checks what
 * it reports and what its scene holds. A page shown by showPage() has a scene in pixels that grows
 * with the zoom; the continuous layout of renderAllPage() has a scene in points that the zoom
 * leaves alone. Continuous pages come from a page thread by way of the event loop, so those tests
 * wait on isRendering() before they look. Page numbers count from 1, but pagesClient()->pages() is
 * keyed from 0.
 */
#include "../TestPdfs.h"
#include "../TestSupport.h"
#include "KVXDiagramItem.h"
#include "KVXPdfScence.h"
#include "VNLPdfPagesClient.h"
#include "ViewerFixture.h"

#include <QDir>
#include <QGraphicsPixmapItem>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

// The name is empty when the corpus file is absent, which CORPUS_OR_SKIP turns into a skipped
// test.
QString corpusFile(const QString& name)
{
    return testsupport::corpusPdf(name);
}

using ViewerOpen = ViewerFixture;

// One viewer goes through all the cases, so a failed open must also leave it fit for the next one.
// The locked file needs a user password and is opened without one.
TEST_F(ViewerOpen, BadFilesGiveTheEngineCodeAndAnEmptyViewer)
{
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"empty.pdf", QByteArray()},
                 {"broken.pdf", QByteArray("%PDF-1.4\nthis is not a pdf at all")},
                 {"locked.pdf", testpdf::makeEncryptedPdf("user", "owner", -1)}};
    for (const auto& c : cases) {
        const QString path = write(QString::fromLatin1(c.name), c.bytes);
        EXPECT_NE(viewer->open(path), 0) << c.name;
        EXPECT_FALSE(viewer->isDocLoaded()) << c.name;
        EXPECT_EQ(viewer->pageCount(), -1) << c.name;
        // With no document there is no page to clamp to: the call must do nothing and the current
        // page stays -1.
        viewer->showPage(1);
        EXPECT_EQ(viewer->currPageNo(), -1) << c.name;
        EXPECT_NE(VNLPdfViewer::tryOpenPDF(path), 0) << c.name;
    }
    EXPECT_EQ(VNLPdfViewer::pageCount(dir.filePath("missing.pdf"), QString()), -1);
}

// A file that cannot be read is a file error (2) with a warning that names it, not an empty and so damaged
// PDF (3); a file that reads but is no PDF stays a format error.
TEST_F(ViewerOpen, FailedOpensGiveTheirOwnCodeAndSayWhy)
{
    // A folder exists under its name but cannot be opened as a file, so it takes the same path as
    // the missing file and gives 2.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.pdf"));
    write("broken.pdf", QByteArray("%PDF-1.4\nthis is not a pdf at all"));
    const struct
    {
        const char* name;
        int code;
    } cases[] = {{"missing.pdf", 2}, {"folder.pdf", 2}, {"broken.pdf", 3}};
    // Static because the message handler is a plain function pointer: its lambda can capture
    // nothing and reaches only variables of static storage.
    static QStringList warnings;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg)
                warnings << text;
        });
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        // Emptied for each case, so that a warning found below was raised by this file and not by
        // the one before.
        warnings.clear();
        EXPECT_EQ(viewer->open(path), c.code) << c.name;
        EXPECT_FALSE(viewer->isDocLoaded()) << c.name;
        EXPECT_EQ(VNLPdfViewer::tryOpenPDF(path), c.code) << c.name;
        EXPECT_EQ(VNLPdfViewer::pageCount(path, QString()), -1) << c.name;
        if (c.code == 2)
            EXPECT_FALSE(warnings.filter(path).isEmpty())
                << c.name << ": " << warnings.join('\n').toStdString();
    }
    // The handler is global to the process and must be put back. The loop uses EXPECT and not
    // ASSERT for this reason: an early return would leave the handler in place for the tests that
    // follow.
    qInstallMessageHandler(previous);
}

// The current page serves as the witness: it stays at 2 when open() finds the same document
// already loaded, and drops to -1 when the document is replaced or closed.
TEST_F(ViewerOpen, SamePathAndPasswordIsNotLoadedAgain)
{
    const QString path =
        write("a.pdf", testpdf::makePdf({testpdf::textPage("one"), testpdf::textPage("two")}));
    ASSERT_EQ(viewer->open(path), 0);
    viewer->showPage(2);
    EXPECT_EQ(viewer->currPageNo(), 2);
    EXPECT_EQ(viewer->open(path), 0);
    EXPECT_EQ(viewer->currPageNo(), 2); // nothing reloaded
    // Paths differ by case on Linux: another name is another file.
    EXPECT_NE(viewer->open(dir.filePath("A.PDF")), 0);
    // The failed open has let go of the document shown before, so the path must be opened again
    // below.
    EXPECT_EQ(viewer->currPageNo(), -1);
    // A different password loads again.
    ASSERT_EQ(viewer->open(path), 0);
    EXPECT_EQ(viewer->open(path, QStringLiteral("pw")), 0);
    EXPECT_EQ(viewer->currPageNo(), -1);
    EXPECT_EQ(VNLPdfViewer::tryOpenPDF(path), 0);
    EXPECT_EQ(VNLPdfViewer::pageCount(path, QString()), 2);
}

// The signal carries the number asked for and not the page shown: showPage(99) on three pages
// shows page 3 but reports 99. Listeners that need the real page must read currPageNo().
TEST_F(ViewerOpen, ShowPageClampsAndReportsTheNumberAsked)
{
    const QString path = write(
        "three.pdf",
        testpdf::makePdf({testpdf::textPage("one"), testpdf::textPage("two"), testpdf::textPage("three")}));
    ASSERT_EQ(viewer->open(path), 0);
    QSignalSpy spy(viewer.get(), &VNLPdfViewer::afterGotoPageSignal);
    const int asked[] = {0, 1, 99, 2};
    const int shown[] = {1, 1, 3, 2};
    for (int i = 0; i < 4; ++i) {
        viewer->showPage(asked[i]);
        EXPECT_EQ(viewer->currPageNo(), shown[i]);
        // takeFirst() also empties the spy, so each round reads the signal of its own call.
        EXPECT_EQ(spy.takeFirst().at(0).toInt(), asked[i]);
    }
    EXPECT_TRUE(viewer->isDocLoaded());
    // From page 2 the first step reaches page 3; the second has nowhere to go and stays there
    // instead of wrapping round to page 1.
    viewer->showNextPage();
    EXPECT_EQ(viewer->currPageNo(), 3);
    viewer->showNextPage();
    EXPECT_EQ(viewer->currPageNo(), 3);
    viewer->showPreviousPage();
    EXPECT_EQ(viewer->currPageNo(), 2);
}

// A picture counts as a document of one page that is current right after open(), without a call of
// showPage(). Its scene is in pixels: 300 x 200 at zoom 50 is 150 x 100.
TEST_F(ViewerOpen, ImageFileIsShownAtOnceAndFollowsTheZoom)
{
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString path = dir.filePath(QStringLiteral("plan.png"));
    ASSERT_TRUE(picture.save(path));
    ASSERT_EQ(viewer->open(path), 0);
    EXPECT_FALSE(viewer->isPDF());
    EXPECT_TRUE(viewer->isDocLoaded());
    EXPECT_EQ(viewer->pageCount(), 1);
    EXPECT_EQ(viewer->currPageNo(), 1);
    EXPECT_EQ(viewer->scene()->sceneRect(), QRectF(0, 0, 300, 200));
    viewer->zoomTo(50);
    EXPECT_EQ(viewer->scene()->sceneRect(), QRectF(0, 0, 150, 100));
    viewer->setDefaultRotate(90);
    viewer->zoomTo(100);
    // A quarter turn swaps the sides, so 300 x 200 becomes 200 x 300 at zoom 100.
    EXPECT_EQ(viewer->scene()->sceneRect(), QRectF(0, 0, 200, 300));
    viewer->showNextPage(); // one picture, nothing to page to
    EXPECT_EQ(viewer->currPageNo(), 1);
    // A picture that cannot be read leaves nothing shown.
    const QString broken = write(QStringLiteral("broken.png"), QByteArray("not a picture"));
    // For a picture the return code alone does not tell success: it is 0 here although nothing was
    // loaded. Only isDocLoaded() shows the difference.
    EXPECT_EQ(viewer->open(broken), 0);
    EXPECT_FALSE(viewer->isDocLoaded());
}

using ViewerContinuous = ViewerFixture;

// A page of 842 points takes 852 with its gap, which gives the tops 9, 9 + 852 = 861 and 861 + 852
// = 1713.
TEST_F(ViewerContinuous, AllThreePagesStackTenPointsApart)
{
    CORPUS_OR_SKIP(path, "qcad_drawcsv_doc_3pages.pdf");
    showAll(path);
    // 9 + the sum of (10 + whole points of the pages before).
    EXPECT_EQ(viewer->pageTops(), (QVector<int>{9, 861, 1713}));
    EXPECT_EQ(viewer->pagesClient()->pages().size(), 3u);
    int placed = 0;
    for (QGraphicsItem* item : viewer->scene()->items())
        placed += VNLPdfViewer::itemId(item) == VNLPdfViewer::ContinuousPageItem;
    EXPECT_EQ(placed, 3);
    EXPECT_TRUE(viewer->isDocLoaded());
    // The two nines cancel out, so the scene is 3 * 852 = 2556 points high.
    EXPECT_EQ(viewer->scene()->sceneRect(), QRectF(0, 0, 595, 9 + 3 * 852 - 9));
}

// Closing must be possible at any moment of the rendering. Three rounds with the same viewer also
// show that a stopped layout does not spoil the next one.
TEST_F(ViewerContinuous, CloseAndReopenWhileThePagesRender)
{
    CORPUS_OR_SKIP(path, "qcad_drawcsv_doc_3pages.pdf");
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(viewer->open(path), 0);
        viewer->renderAllPage(0);
        viewer->closePdf(); // stops and waits for the page thread
        EXPECT_FALSE(viewer->isRendering());
        // Pages that the thread had already posted are delivered only now, after the close; this
        // is the moment at which they could wrongly enter the scene.
        QCoreApplication::processEvents();
        EXPECT_TRUE(viewer->scene()->items().isEmpty()); // late pages of the old layout are dropped
    }
    ASSERT_EQ(viewer->open(path), 0);
    // There is no wait here, so the page thread may still be at work when the viewer is destroyed.
    viewer->renderAllPage(0);
    viewer.reset(); // the destructor too
}

// The first page is shorter than the others, so a fixed pitch taken from any one page would miss
// the rest. Its 595.5 points count as 595: the second top is 9 + 10 + 595 = 614 and the third 614
// + 852 = 1466.
TEST_F(ViewerContinuous, MixedSizesNavigateByTheirOwnTops)
{
    testpdf::Page small = testpdf::textPage("small", 100, 500);
    small.height = 595.5;
    small.width = 842;
    const QString path =
        write("mixed.pdf", testpdf::makePdf({small, testpdf::textPage("alpha beta"),
                                             testpdf::textPage("gamma"), testpdf::textPage("delta")}));
    showAll(path);
    EXPECT_EQ(viewer->pageTops(), (QVector<int>{9, 614, 1466, 2318}));
    const struct
    {
        // The page asked for; -5 lies below the range and must end at page 1.
        int go;
        // The page's top less the margin of 9 above it: 614 - 9 = 605 for page 2.
        int scroll;
        int current;
    } cases[] = {{1, 0, 1}, {2, 605, 2}, {3, 1457, 3}, {4, 2309, 4}, {-5, 0, 1}};
    viewer->resize(600, 300);
    QCoreApplication::processEvents();
    for (const auto& c : cases) {
        viewer->goToPage(c.go);
        EXPECT_EQ(viewer->verticalScrollBar()->value(), c.scroll) << c.go;
        EXPECT_EQ(viewer->currentPage(), c.current) << c.go;
    }
    viewer->goToPage(3);
    viewer->nextPage();
    EXPECT_EQ(viewer->currentPage(), 4);
    viewer->prevPage();
    EXPECT_EQ(viewer->currentPage(), 3);
    // A word selected on page 3 is highlighted on page 3, not at a guessed pitch.
    viewer->selectArea(QRect(0, 0, 50, 50), QPointF(90, 1457 + 100), QPointF(300, 1457 + 160));
    ASSERT_EQ(viewer->getSelectionText(), (QList<QString>{"gamma"}));
    for (QGraphicsItem* item : viewer->scene()->items())
        if (VNLPdfViewer::itemId(item) == VNLPdfViewer::SelectionItem) {
            // The sweep counts from 1457, where page 3's slot begins, but the highlight is placed
            // from the page's top at 1466. A fixed pitch of 852 would put it near 1713 instead.
            EXPECT_GT(item->boundingRect().top(), 1466 + 100);
            EXPECT_LT(item->boundingRect().bottom(), 1466 + 160);
        }
}

using ViewerZoom = ViewerFixture;

// The zoom is a percentage held between 10 and 300: zoomTo(5) gives 10, and zoomIn() at 300 stays
// at 300. The steps run in order, each starting from the zoom the one before left.
TEST_F(ViewerZoom, StepsLimitsAndFactor)
{
    const QString path = write("a.pdf", testpdf::makePdf({testpdf::textPage("one")}));
    ASSERT_EQ(viewer->open(path), 0);
    viewer->showPage(1);
    QSignalSpy zoomed(viewer.get(), &VNLPdfViewer::afterZoomSignal);
    const struct
    {
        std::function<void()> act;
        double zoom;
    } cases[] = {{[&] { viewer->zoomTo(5); }, 10},   {[&] { viewer->zoomTo(290); }, 290},
                 {[&] { viewer->zoomIn(); }, 300},   {[&] { viewer->zoomIn(); }, 300},
                 {[&] { viewer->zoomTo(25); }, 25},  {[&] { viewer->zoomOut(); }, 10},
                 {[&] { viewer->zoomTo(200); }, 200}};
    for (const auto& c : cases) {
        c.act();
        EXPECT_EQ(viewer->zoomFactor(), c.zoom);
    }
    // Seven calls, seven signals: a zoomIn() that is already at the limit still reports.
    EXPECT_EQ(zoomed.count(), 7);
    auto* page = dynamic_cast<QGraphicsPixmapItem*>(viewer->scene()->items().first());
    ASSERT_NE(page, nullptr);
    // The page is drawn at the zoom and not merely scaled by the view: 595 points at 200 percent
    // are 1190 pixels.
    EXPECT_EQ(page->pixmap().width(), 1190);
    viewer->setZoomFactor(100);
    viewer->setZoomFactor(300);
    EXPECT_EQ(viewer->zoomFactor(), 200);
    viewer->setZoomFactor(150);
    EXPECT_EQ(viewer->zoomFactor(), 150);
    // setZoomFactor() changed the zoom to 150 without a signal, so the count is still seven.
    EXPECT_EQ(zoomed.count(), 7);
}

// Fitting takes the whole percentage below the exact ratio, so the page never comes out larger
// than the room for it. A viewport 400 high would give 400 / 842 * 100 = 47.5 and so 47.
TEST_F(ViewerZoom, FitPageAndFitWidth)
{
    testpdf::Page landscape = testpdf::textPage("wide");
    landscape.width = 842;
    landscape.height = 595;
    const QString path = write("two.pdf", testpdf::makePdf({testpdf::textPage("tall"), landscape}));
    ASSERT_EQ(viewer->open(path), 0);
    viewer->showPage(1);
    viewer->resize(1000, 400); // wide: a portrait page fits its height
    QCoreApplication::processEvents();
    // Read from the viewport, since frame and scroll bars take their share of the window, and read
    // before the fit, which may change which bars are shown.
    const QSize port = viewer->viewport()->size();
    viewer->fitHeight();
    EXPECT_EQ(viewer->zoomFactor(), std::floor(port.height() / 842.0 * 100));
    EXPECT_EQ(viewer->fitMode(), 1);
    viewer->fitWidth();
    EXPECT_EQ(viewer->zoomFactor(), std::floor(port.width() / 595.0 * 100));
    viewer->showPage(2);
    viewer->resize(300, 1000); // tall: a landscape page fits its width
    QCoreApplication::processEvents();
    const QSize tall = viewer->viewport()->size();
    // fitHeight() fits the whole page, so the tighter side decides. In a viewport of 300 x 1000
    // the width allows 300 / 842, about 35 percent, and the height 1000 / 595, about 168; the
    // width wins.
    viewer->fitHeight();
    EXPECT_EQ(viewer->zoomFactor(), std::floor(tall.width() / 842.0 * 100));
}

// Clockwise and CounterClockwise add to the angle and wrap it into 0 to 270, so one step back from
// 0 gives 270. Absolute sets the angle, so the same call made twice leaves it at 180. No document
// is needed for this.
TEST_F(ViewerZoom, RotationSteps)
{
    QSignalSpy rotated(viewer.get(), &VNLPdfViewer::afterRotateSignal);
    for (int i = 0; i < 4; ++i)
        viewer->rotate(90, VNLPdfViewer::Clockwise);
    EXPECT_EQ(viewer->rotateAngle(), 0);
    ASSERT_EQ(rotated.count(), 4);
    const double expected[] = {90, 180, 270, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rotated.at(i).at(0).toDouble(), expected[i]);
    viewer->rotate(90, VNLPdfViewer::CounterClockwise);
    EXPECT_EQ(viewer->rotateAngle(), 270);
    viewer->rotate(90, VNLPdfViewer::Clockwise);
    rotated.clear();
    const QTransform before = viewer->transform();
    viewer->rotate(450, VNLPdfViewer::Absolute);
    EXPECT_EQ(viewer->rotateAngle(), 0);
    // An absolute 450 turns the view itself but leaves the reported angle at 0 and sends no
    // signal.
    EXPECT_EQ(rotated.count(), 0);
    const QTransform turned = before * QTransform().rotate(450);
    EXPECT_NEAR(viewer->transform().m12(), turned.m12(), 1e-9);
    viewer->rotate(180, VNLPdfViewer::Absolute);
    EXPECT_EQ(viewer->rotateAngle(), 180);
    viewer->rotate(180, VNLPdfViewer::Absolute);
    EXPECT_EQ(viewer->rotateAngle(), 180);
}

namespace {

// Sends one wheel event straight to the viewport and returns when it has been handled, so the
// caller can check at once. A delta of 120 is one notch up, -120 one notch down.
void wheel(QWidget* viewport, QPoint at, int delta, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &event);
}

} // namespace

TEST_F(ViewerZoom, WheelPagesAtTheEndAndZoomsAboutTheCursorWithCtrl)
{
    const QString path = write(
        "three.pdf",
        testpdf::makePdf({testpdf::textPage("one"), testpdf::textPage("two"), testpdf::textPage("three")}));
    ASSERT_EQ(viewer->open(path), 0);
    viewer->showPage(1);
    QCoreApplication::processEvents();
    QScrollBar* bar = viewer->verticalScrollBar();
    // The wheel turns the page only from the end of the scroll range, so the bar is put there
    // first. The new page then starts at its top, from where a notch up leads back.
    bar->setValue(bar->maximum());
    wheel(viewer->viewport(), QPoint(100, 100), -120, Qt::NoModifier);
    EXPECT_EQ(viewer->currPageNo(), 2);
    EXPECT_EQ(bar->value(), 0);
    wheel(viewer->viewport(), QPoint(100, 100), 120, Qt::NoModifier);
    EXPECT_EQ(viewer->currPageNo(), 1);

    viewer->resize(400, 300); // both scroll bars in play
    QCoreApplication::processEvents();
    bar->setValue(200);
    viewer->horizontalScrollBar()->setValue(50);
    const QPoint at(300, 250);
    const QPointF before = viewer->mapToScene(at) / 1.0; // zoom 100: scene pixels are points
    wheel(viewer->viewport(), at, 120, Qt::ControlModifier);
    EXPECT_EQ(viewer->zoomFactor(), 120);
    EXPECT_EQ(viewer->currPageNo(), 1);
    // The scene grows with the zoom here, so dividing by 1.2 brings the point back to page points:
    // 350 moves to 420, and 420 / 1.2 is 350 again. The tolerance is there because scroll bars
    // hold whole pixels.
    const QPointF after = viewer->mapToScene(at) / 1.2;
    EXPECT_NEAR(after.x(), before.x(), 1.5);
    EXPECT_NEAR(after.y(), before.y(), 1.5);
}

// The left button pans only with dragging enabled, the middle button even without it.
TEST_F(ViewerZoom, DragPansOnlyWhenEnabledOrWithTheMiddleButton)
{
    const QString path = write("a.pdf", testpdf::makePdf({testpdf::textPage("one")}));
    ASSERT_EQ(viewer->open(path), 0);
    // At zoom 300 the page is 1785 x 2526 pixels, large enough for both scroll bars to reach 500
    // and move on from there.
    viewer->zoomTo(300);
    viewer->showPage(1);
    QCoreApplication::processEvents();
    const struct
    {
        bool enable;
        Qt::MouseButton button;
        bool pans;
    } cases[] = {
        {false, Qt::LeftButton, false}, {true, Qt::LeftButton, true}, {false, Qt::MiddleButton, true}};
    for (const auto& c : cases) {
        viewer->setDragEnable(c.enable);
        viewer->horizontalScrollBar()->setValue(500);
        viewer->verticalScrollBar()->setValue(500);
        QWidget* port = viewer->viewport();
        QTest::mousePress(port, c.button, Qt::NoModifier, QPoint(300, 300));
        // Moves 40 pixels left and 30 up with the button held. The page follows the hand, so the
        // bars go the other way: 500 + 40 = 540 and 500 + 30 = 530.
        QMouseEvent move(QEvent::MouseMove, QPointF(260, 270), c.button, c.button, Qt::NoModifier);
        QCoreApplication::sendEvent(port, &move);
        if (c.pans) {
            EXPECT_EQ(port->cursor().shape(), Qt::ClosedHandCursor);
        }
        QTest::mouseRelease(port, c.button, Qt::NoModifier, QPoint(260, 270));
        EXPECT_EQ(viewer->horizontalScrollBar()->value(), c.pans ? 540 : 500) << c.enable << c.button;
        EXPECT_EQ(viewer->verticalScrollBar()->value(), c.pans ? 530 : 500) << c.enable << c.button;
        // The closed hand must not outlive the drag, whichever button began it.
        EXPECT_EQ(port->cursor().shape(), Qt::ArrowCursor);
    }
}

// NoDrag means drawing here: it switches draw mode on, and any rubber-band mode switches it off.
// The cursor is set on the page item, so a page has to be shown first.
TEST_F(ViewerZoom, DragModesSetDrawModeAndCursors)
{
    const QString path = write("a.pdf", testpdf::makePdf({testpdf::textPage("one")}));
    ASSERT_EQ(viewer->open(path), 0);
    viewer->showPage(1);
    auto* page = viewer->scene()->items().first();
    viewer->setPdfDragMode(QGraphicsView::NoDrag);
    EXPECT_TRUE(viewer->drawMode());
    EXPECT_EQ(page->cursor().shape(), Qt::CrossCursor);
    viewer->setPdfDragMode(QGraphicsView::RubberBandDrag);
    EXPECT_FALSE(viewer->drawMode());
    EXPECT_EQ(page->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(viewer->dragMode(), QGraphicsView::RubberBandDrag);
}

using ViewerSelection = ViewerFixture;

// Words are picked between two scene points that may lie on any page; the point's height decides
// which page it is.
TEST_F(ViewerSelection, SweepOverATableRowOfPageTwo)
{
    CORPUS_OR_SKIP(path, "qcad_drawcsv_doc_3pages.pdf");
    showAll(path);
    viewer->goToPage(2);
    ASSERT_EQ(viewer->currentPage(), 2);
    const double offset = 852; // page 2 starts 852 points below page 1
    const QPointF from(40, offset + 115), to(170, offset + 128);
    viewer->selectArea(QRect(10, 10, 100, 30), from, to);
    EXPECT_EQ(
        viewer->selectedText(),
        QStringLiteral("A) A list of individual general properties.\n&[Attrib; Layer:Name; Color:value;"));
    const QList<QString> texts = viewer->getSelectionText();
    // Seven words of the first line and three of the second. selectedText() joins them with spaces
    // and puts a line break between the lines.
    EXPECT_EQ(texts.size(), 10);
    // Highlights sit at the word plus page 2's top.
    for (QGraphicsItem* item : viewer->scene()->items())
        if (VNLPdfViewer::itemId(item) == VNLPdfViewer::SelectionItem) {
            EXPECT_EQ(item->zValue(), 20);
            EXPECT_GE(item->boundingRect().top(), 862 + 112);
        }
    viewer->selectArea(QRect(10, 10, 100, 30), from, to); // again: nothing added
    EXPECT_EQ(viewer->getSelectionText(), texts);
    // Start and end are the same and the rectangle is empty, so nothing is swept; the earlier
    // selection must survive.
    viewer->selectArea(QRect(10, 10, 0, 0), from, from); // a click
    EXPECT_EQ(viewer->getSelectionText(), texts);
    // Removing the highlights clears the selected words too, so what is shown and what would be
    // copied cannot differ.
    viewer->removeItems(VNLPdfViewer::SelectionItem);
    EXPECT_TRUE(viewer->getSelectionText().isEmpty());
    EXPECT_TRUE(viewer->selectedWords().isEmpty());
    EXPECT_EQ(viewer->selectedText(), QString());
}

TEST_F(ViewerSelection, FindTextHighlightsEveryHit)
{
    const QString path = write("a.pdf", testpdf::makePdf({testpdf::textPage("alpha beta alpha")}));
    ASSERT_EQ(viewer->open(path), 0);
    viewer->showPage(1);
    EXPECT_EQ(viewer->findText(1, QStringLiteral("alpha")), 2);
    EXPECT_EQ(viewer->findText(1, QStringLiteral("beta")), 1);
    int hits = 0;
    for (QGraphicsItem* item : viewer->scene()->items())
        hits += VNLPdfViewer::itemId(item) == VNLPdfViewer::SearchHitItem;
    // A new search replaces the hits of the last one: the two for "alpha" are gone and only "beta"
    // is left.
    EXPECT_EQ(hits, 1);
}

namespace {

// Scene rectangles of what lies over the pages: selection highlights and annotation items.
QList<QRectF> overPages(const VNLPdfViewer& viewer)
{
    QList<QRectF> rects;
    for (QGraphicsItem* item : viewer.scene()->items())
        if (VNLPdfViewer::itemId(item) == VNLPdfViewer::SelectionItem || dynamic_cast<KVXDiagramItem*>(item))
            rects << item->sceneBoundingRect();
    // items() follows the stacking order, which says nothing about position. Sorting by top and
    // then left makes lists taken before and after a zoom comparable.
    std::sort(rects.begin(), rects.end(), [](const QRectF& a, const QRectF& b) {
        return std::make_pair(a.y(), a.x()) < std::make_pair(b.y(), b.x());
    });
    return rects;
}

// Counts the page items in the scene, whether or not the page's image is still kept.
int placedPages(const VNLPdfViewer& viewer)
{
    int placed = 0;
    for (QGraphicsItem* item : viewer.scene()->items())
        placed += VNLPdfViewer::itemId(item) == VNLPdfViewer::ContinuousPageItem;
    return placed;
}

} // namespace

// Zoomed on page 3 of the continuous layout, the view stays on the point it showed in its middle; the
// selection and the annotations stay on their words; every page is rendered again at the new zoom.
TEST_F(ViewerContinuous, ZoomKeepsThePointInTheMiddleAndWhatLiesOverThePages)
{
    const QString path =
        write("four.pdf", testpdf::makePdf({testpdf::textPage("one"), testpdf::textPage("two"),
                                            testpdf::textPage("alpha beta"), testpdf::textPage("four")}));
    showAll(path);
    const QVector<int> tops = viewer->pageTops();
    ASSERT_EQ(tops.size(), 4);
    viewer->goToPage(3);
    ASSERT_EQ(viewer->currentPage(), 3);
    // Where the slot of page 3 begins, 1713 - 9 = 1704; the swept points are counted from here.
    const double slot = tops[2] - 9;
    viewer->selectArea(QRect(0, 0, 50, 50), QPointF(90, slot + 100), QPointF(400, slot + 160));
    const QList<QString> words = viewer->getSelectionText();
    ASSERT_EQ(words, (QList<QString>{"alpha", "beta"}));
    KVXDiagramItem* mark = viewer->newItem(KVXDiagramRect);
    mark->setActualCoords(QRectF(80, tops[2] + 90, 250, 80));
    ASSERT_TRUE(viewer->appendItem(mark));
    const QList<QRectF> over = overPages(*viewer);
    // Two highlighted words and one annotation.
    ASSERT_EQ(over.size(), 3);
    const QPoint middle = viewer->viewport()->rect().center();
    for (int percent : {150, 60, 220}) {
        // Taken afresh before each zoom, so that small shifts do not add up over the three rounds.
        const QPointF shown = viewer->mapToScene(middle);
        viewer->zoomTo(percent);
        ASSERT_TRUE(waitFor([&] { return !viewer->isRendering(); })) << percent;
        // Within a few pixels on screen: a scroll bar that comes or goes with the zoom moves the middle.
        const QPointF now = viewer->mapToScene(middle);
        // The tolerance is 10 pixels on screen turned into points: 1000 / 150 is about 6.7 points
        // at zoom 150.
        EXPECT_NEAR(now.x(), shown.x(), 1000.0 / percent) << percent;
        EXPECT_NEAR(now.y(), shown.y(), 1000.0 / percent) << percent;
        EXPECT_EQ(viewer->currentPage(), 3) << percent;
        // The rectangles must be exactly equal, since the scene stays in points and only the view
        // is scaled.
        EXPECT_EQ(overPages(*viewer), over) << percent;
        EXPECT_EQ(viewer->getSelectionText(), words) << percent;
        EXPECT_EQ(viewer->pageTops(), tops) << percent;
        EXPECT_EQ(placedPages(*viewer), 4) << percent;
        for (const auto& page : viewer->pagesClient()->pages())
            EXPECT_NEAR(page.second.width(), 595 * percent / 100.0, 1) << percent << " page " << page.first;
    }
}

// A zoom before the page thread has placed every page: the layout is completed once, in order.
TEST_F(ViewerContinuous, ZoomWhileThePagesRenderPlacesEachPageOnce)
{
    QList<testpdf::Page> pages;
    for (int i = 0; i < 12; ++i)
        pages << testpdf::textPage("page " + QByteArray::number(i + 1));
    ASSERT_EQ(viewer->open(write("twelve.pdf", testpdf::makePdf(pages))), 0);
    viewer->renderAllPage(0);
    // Called without waiting, so that the zoom meets a layout still being built.
    viewer->zoomTo(150);
    ASSERT_TRUE(waitFor([&] { return !viewer->isRendering(); }));
    QCoreApplication::processEvents();
    QVector<int> tops;
    for (int i = 0; i < 12; ++i)
        tops << 9 + 852 * i;
    // Twelve tops from 9 to 9 + 852 * 11 = 9381; a page placed twice or out of order would show
    // here.
    EXPECT_EQ(viewer->pageTops(), tops);
    EXPECT_EQ(placedPages(*viewer), 12);
    EXPECT_TRUE(viewer->isDocLoaded());
}

// At zoom 300 twelve pages take 216 MB: the view keeps those nearest it within its budget, lets go of the
// others (they stay placed, white) and renders one again when it comes into sight.
TEST_F(ViewerContinuous, FarPagesAreLetGoAndRenderedAgainWhenInSight)
{
    QList<testpdf::Page> pages;
    for (int i = 0; i < 12; ++i)
        pages << testpdf::textPage("page " + QByteArray::number(i + 1));
    ASSERT_EQ(viewer->open(write("twelve.pdf", testpdf::makePdf(pages))), 0);
    // Set before the layout is made, so the pages are rendered at this zoom from the start.
    viewer->zoomTo(300);
    viewer->renderAllPage(0);
    ASSERT_TRUE(waitFor([&] { return !viewer->isRendering(); }));
    QCoreApplication::processEvents();
    // Four bytes a pixel: a page of 1785 x 2526 takes about 18 MB. The product is formed in 64
    // bits.
    const auto keptBytes = [&] {
        qint64 bytes = 0;
        for (const auto& page : viewer->pagesClient()->pages())
            bytes += qint64(page.second.width()) * page.second.height() * 4;
        return bytes;
    };
    // The index counts from 0, so page 12 is kept(11).
    const auto kept = [&](int index) { return viewer->pagesClient()->pages().count(index) != 0; };
    EXPECT_EQ(placedPages(*viewer), 12);
    EXPECT_EQ(viewer->pageTops().size(), 12);
    EXPECT_LE(keptBytes(), VNLPdfViewer::KeptPageBytes);
    EXPECT_TRUE(kept(0));
    EXPECT_TRUE(kept(1));
    EXPECT_FALSE(kept(11));

    viewer->goToPage(12);
    // Both conditions are needed: isRendering() may still be false just after the jump, before the
    // page is asked for again.
    ASSERT_TRUE(waitFor([&] { return kept(11) && !viewer->isRendering(); }));
    QCoreApplication::processEvents();
    EXPECT_NEAR(viewer->pagesClient()->pages().at(11).width(), 595 * 3, 1);
    EXPECT_LE(keptBytes(), VNLPdfViewer::KeptPageBytes);
    EXPECT_FALSE(kept(0)); // now the farthest
    EXPECT_EQ(viewer->currentPage(), 12);
    // What the window shows of page 12 is its text, not the white of a page let go.
    const QImage shown = viewer->viewport()->grab().toImage();
    bool ink = false;
    // Looks for one dark pixel and stops there; a page that is only white has none below 64.
    for (int y = 0; y < shown.height() && !ink; ++y)
        for (int x = 0; x < shown.width() && !ink; ++x)
            ink = qGray(shown.pixel(x, y)) < 64;
    EXPECT_TRUE(ink);
}
