/*
 * These tests drive one picture view through its life: opening PDF and raster files, cutting a
 * rendered page into tiles, changing the render scale, refusing bad files, sharing pictures that
 * were already read, and closing. Files are written into a temporary folder, opened through
 * rastertest::openRead, and the results are then read from the view's image, its signals and
 * caught messages. The static size functions are also checked alone, with tables of page sizes in
 * points and expected pixels. State that outlives a single view, namely the last folder, the
 * registry of handed-on pictures and the PDF engine's reference count, is checked with several
 * views at once.
 */
#include "workspaces/tests/RasterTestSupport.h"
#include "workspaces/tests/ViewPartsTestSupport.h"

#include "VNLPdfCore.h"
#include "viewers/PictureRegistry.h"
#include "viewers/QMultiImageViewer.h"
#include "viewers/tests/PictureReads.h"
#include "viewers/tests/SidewaysPhoto.h"
#include "workspaces/picture/ImageFileViewWidget.h"
#include "workspaces/picture/ImagePropertyWidget.h"

#include <QFile>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives each test a new folder and a new view, so no file name or shown picture carries over
// between tests. A test that needs more views makes them itself beside m_view.
class ImageFileViewWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The application object must exist before any widget is built, so this comes before the
        // view is made. A failed assertion on the folder ends SetUp, and GoogleTest then skips the
        // test body, which would otherwise use a null m_view.
        viewparts::ensureApp();
        ASSERT_TRUE(m_dir.isValid());
        m_view = std::make_unique<ImageFileViewWidget>(nullptr, true);
        m_view->resize(400, 300);
    }

    QString file(const QString& name) const { return m_dir.filePath(name); }

    // Tile sizes, row by row.
    static QList<QSize> tileSizes(const QMultiImage& image)
    {
        QList<QSize> sizes;
        for (const QMultiImage::Tile& tile : image.tiles())
            sizes << tile.image.size();
        return sizes;
    }

    // Declared before the view, so it is destroyed after it: the folder is removed only once the
    // view that opened its files is gone.
    QTemporaryDir m_dir;
    std::unique_ptr<ImageFileViewWidget> m_view;
};

// No render size is set here, so the view's starting value of 2000 applies to the longer side. The
// shorter side follows the page's shape: 2000 * 595 / 842 = 1413.3, cut to 1413. Both sides are
// below the 3000-pixel tile edge, hence one row and one column. The 400 by 300 window has no part
// in this.
TEST_F(ImageFileViewWidgetTest, LandscapePageRendersAsOneTileAtTheRenderSize)
{
    ASSERT_TRUE(rastertest::writePdf(file("a4.pdf"), QSizeF(842, 595)));
    QSignalSpy opened(m_view.get(), &ImageFileViewWidget::opened);
    ASSERT_TRUE(rastertest::openRead(m_view.get(), file("a4.pdf"), false));
    ASSERT_EQ(opened.count(), 1);
    EXPECT_TRUE(m_view->hasOpend());
    EXPECT_TRUE(m_view->isPDFImage());
    EXPECT_EQ(m_view->image().rows(), 1);
    EXPECT_EQ(m_view->image().columns(), 1);
    EXPECT_EQ(tileSizes(m_view->image()), QList<QSize>{QSize(2000, 1413)});
    EXPECT_EQ(m_view->fileLabelText(), "[a4.pdf]");
    EXPECT_EQ(m_view->currentPage(), ImageFileViewWidget::ImagePage);
}

// Tiles are at most 3000 pixels on a side, and the remainder goes to the last row and column. A
// square page at 7000 gives 3000 + 3000 + 1000 each way, so nine tiles, with a 1000 by 1000 one in
// the last corner.
TEST_F(ImageFileViewWidgetTest, LargeRenderSizeCutsTheSquarePageIntoTiles)
{
    ASSERT_TRUE(rastertest::writePdf(file("square.pdf"), QSizeF(300, 300)));
    m_view->setRenderSize(7000);
    ASSERT_TRUE(rastertest::openRead(m_view.get(), file("square.pdf"), false));
    const QMultiImage image = m_view->image();
    ASSERT_EQ(image.rows(), 3);
    ASSERT_EQ(image.columns(), 3);
    const QList<QSize> expected = {QSize(3000, 3000), QSize(3000, 3000), QSize(1000, 3000),
                                   QSize(3000, 3000), QSize(3000, 3000), QSize(1000, 3000),
                                   QSize(3000, 1000), QSize(3000, 1000), QSize(1000, 1000)};
    EXPECT_EQ(tileSizes(image), expected);
    // Tiles are looked up by row and column, counted from zero. The origin is the tile's place in
    // the whole page in pixels, so two full tiles before it give 2 * 3000 = 6000.
    const QMultiImage::Tile last = image.tiles().value({2, 2});
    EXPECT_EQ(last.originX, 6000);
    EXPECT_EQ(last.originY, 6000);
}

// Checks the size and grid arithmetic without a view or a file. The longer side always gets the
// render size, whichever way the page lies. 6000 divides exactly and must give two tiles and no
// empty third one, while 9000 * 595 / 842 = 6359.9 shows that fractions are cut, not rounded. A
// page with a zero side gives an empty size and a grid of no tiles.
TEST_F(ImageFileViewWidgetTest, TileGridTable)
{
    struct Case
    {
        QSizeF points;
        int size;
        QSize pixels;
        QSize grid;
    } cases[] = {{{842, 595}, 2000, {2000, 1413}, {1, 1}},
                 {{595, 842}, 2000, {1413, 2000}, {1, 1}},
                 {{100, 100}, 7000, {7000, 7000}, {3, 3}},
                 {{100, 100}, 6000, {6000, 6000}, {2, 2}},
                 {{842, 595}, 9000, {9000, 6359}, {3, 3}},
                 {{0, 595}, 2000, {}, {0, 0}},
                 {{842, 0}, 2000, {}, {0, 0}}};
    for (const Case& c : cases) {
        const QSize pixels = ImageFileViewWidget::renderedSize(c.points, c.size);
        EXPECT_EQ(pixels, c.pixels) << c.points.width() << "x" << c.points.height();
        EXPECT_EQ(ImageFileViewWidget::tileGrid(pixels), c.grid);
    }
}

TEST_F(ImageFileViewWidgetTest, RenderSizeChangeRendersTheShownPageAgain)
{
    ASSERT_TRUE(rastertest::writePdf(file("a4.pdf"), QSizeF(842, 595)));
    ASSERT_TRUE(rastertest::openRead(m_view.get(), file("a4.pdf"), false));
    // The new size takes effect on the open page before the call returns, with no second open. The
    // width of 4000 splits into 3000 + 1000, and the height of 4000 * 595 / 842 = 2826.6 becomes
    // 2826, which still fits one row.
    m_view->setRenderSize(4000);
    EXPECT_EQ(m_view->renderSize(), 4000);
    EXPECT_EQ(tileSizes(m_view->image()), (QList<QSize>{QSize(3000, 2826), QSize(1000, 2826)}));
}

// The render size applies only to PDF pages. A raster picture keeps its own pixels, so asking for
// 5000 must neither scale nor cut the 100 by 50 image.
TEST_F(ImageFileViewWidgetTest, RasterFileIsOneTileAndKeepsItsRenderSize)
{
    ASSERT_TRUE(rastertest::writePng(file("a.png"), 100, 50, false));
    ASSERT_TRUE(rastertest::openRead(m_view.get(), file("a.png"), true));
    EXPECT_FALSE(m_view->isPDFImage());
    EXPECT_EQ(tileSizes(m_view->image()), QList<QSize>{QSize(100, 50)});
    m_view->setRenderSize(5000);
    EXPECT_EQ(tileSizes(m_view->image()), QList<QSize>{QSize(100, 50)});
}

// A phone photo of a sheet is compared as it is shown, upright.
TEST_F(ImageFileViewWidgetTest, PhotoIsShownUprightAsItsOrientationTagSays)
{
    // In the Exif standard, 3 stands for a half turn, and 6 and 8 for the two quarter turns, which
    // also swap width and height. Each orientation has its own file name, because the view ignores
    // a request for the file it already shows.
    for (const int orientation : {3, 6, 8}) {
        SCOPED_TRACE(orientation);
        const QString path = file(QStringLiteral("photo%1.jpg").arg(orientation));
        ASSERT_TRUE(sidewaysphoto::write(path, orientation));
        ASSERT_TRUE(rastertest::openRead(m_view.get(), path, false));
        ASSERT_TRUE(m_view->hasOpend());
        ASSERT_EQ(m_view->image().tiles().size(), 1);
        EXPECT_TRUE(sidewaysphoto::upright(m_view->image().tiles().first().image, orientation));
    }
}

// Two pages compared at one scale: the render size spans the larger page's longer side.
TEST_F(ImageFileViewWidgetTest, RenderSpanTable)
{
    // The scale is size / span when the span exceeds the page's longer side: 1800 / 600 = 3 pixels
    // a point turns 400 by 300 into 1200 by 900. A span of 0, or one no longer than that side,
    // leaves the page at its own scale, so the result never exceeds the render size. The 10 by 1
    // page would shrink to a fraction of a pixel and is held at 1 by 1, but a page with a zero
    // side stays empty.
    struct Case
    {
        QSizeF points;
        int size;
        double span;
        QSize pixels;
    } cases[] = {{{400, 300}, 1800, 600, {1200, 900}},
                 {{300, 400}, 1800, 600, {900, 1200}},
                 {{842, 595}, 2000, 0, {2000, 1413}},
                 {{842, 595}, 2000, 842, {2000, 1413}},
                 {{842, 595}, 2000, 500, {2000, 1413}},
                 {{10, 1}, 1000, 100000, {1, 1}},
                 {{0, 595}, 2000, 842, {}}};
    for (const Case& c : cases)
        EXPECT_EQ(ImageFileViewWidget::renderedSize(c.points, c.size, c.span), c.pixels)
            << c.points.width() << "x" << c.points.height() << " spanning " << c.span;
    // A view takes the span and renders its page again only when the pixels change.
    ASSERT_TRUE(rastertest::writePdf(file("small.pdf"), QSizeF(400, 300)));
    m_view->setRenderSize(1800);
    ASSERT_TRUE(rastertest::openRead(m_view.get(), file("small.pdf"), false));
    // With no span set, the page spans its own longer side: 1800 / 400 = 4.5 pixels a point, so
    // 300 points become 1350 pixels.
    EXPECT_EQ(m_view->pageSpan(), 400);
    EXPECT_EQ(tileSizes(m_view->image()), QList<QSize>{QSize(1800, 1350)});
    // The return value tells whether the page was rendered again. 400 is already the page's longer
    // side, so the pixels stay the same and the answer is false; 600 lowers the scale from 4.5 to
    // 3.
    EXPECT_FALSE(m_view->setRenderSpan(400));
    EXPECT_TRUE(m_view->setRenderSpan(600));
    EXPECT_EQ(tileSizes(m_view->image()), QList<QSize>{QSize(1200, 900)});
    // Another file is rendered at its own scale until told otherwise.
    ASSERT_TRUE(rastertest::writePdf(file("other.pdf"), QSizeF(400, 300)));
    ASSERT_TRUE(rastertest::openRead(m_view.get(), file("other.pdf"), false));
    // The span belongs to the file that was open. If it outlived the change of file, this page of
    // equal size would come out at 1200 by 900 instead of 1800 by 1350.
    EXPECT_EQ(m_view->renderSpan(), 0);
    EXPECT_EQ(tileSizes(m_view->image()), QList<QSize>{QSize(1800, 1350)});
}

// Repeated requests for the shown file succeed but do no work that listeners would notice: three
// calls, one signal. The signal's second argument is checked because it is true here, like the
// flag given to openRead.
TEST_F(ImageFileViewWidgetTest, SameFileAgainEmitsNothing)
{
    ASSERT_TRUE(rastertest::writePng(file("a.png"), 100, 50, false));
    QSignalSpy opened(m_view.get(), &ImageFileViewWidget::opened);
    // Asked again while it is read, and once it is shown.
    ASSERT_TRUE(rastertest::openRead(m_view.get(), file("a.png"), true));
    ASSERT_TRUE(rastertest::openRead(m_view.get(), file("a.png"), true));
    ASSERT_TRUE(rastertest::openRead(m_view.get(), file("a.png"), true));
    EXPECT_EQ(opened.count(), 1);
    EXPECT_TRUE(opened.at(0).at(1).toBool());
}

// A picture is opened first so that every failure has something to leave untouched. Each bad file
// must give exactly one message that holds its full path, and must change neither the name nor the
// picture shown. openRead returns true for these files too, so its result says nothing about
// whether the file was opened.
TEST_F(ImageFileViewWidgetTest, UnreadableFilesAreNamedAndNotOpened)
{
    ASSERT_TRUE(rastertest::writePng(file("good.png"), 100, 50, false));
    ASSERT_TRUE(rastertest::openRead(m_view.get(), file("good.png"), false));
    QFile broken(file("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The PNG signature is right and the rest is not, so the file passes for a PNG by its first
    // bytes and fails only when its content is read.
    broken.write("\x89PNG\r\n\x1a\nnot really");
    broken.close();
    ASSERT_TRUE(rastertest::writePdf(file("whole.pdf"), QSizeF(842, 595)));
    QFile whole(file("whole.pdf")), cut(file("cut.pdf"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly));
    // Forty bytes keep the start of a real PDF but lose its end, where the cross-reference data
    // and trailer are.
    cut.write(whole.read(40));
    cut.close();
    QFile empty(file("nopages.pdf"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    // A catalog with an empty page list: the file has the structure of a PDF, yet there is no page
    // to render.
    empty.write("%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n"
                "trailer << /Root 1 0 R >>\n%%EOF\n");
    empty.close();

    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement, which leaves zero bytes on disk.
    ASSERT_TRUE(QFile(file("empty.png")).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile(file("empty.jpg")).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile(file("empty.pdf")).open(QIODevice::WriteOnly));
    // Qt's reader shows the half it has and greys the rest.
    const QByteArray photo = sidewaysphoto::jpeg(1);
    QFile cutPhoto(file("cut.jpg"));
    ASSERT_TRUE(cutPhoto.open(QIODevice::WriteOnly));
    cutPhoto.write(photo.left(photo.size() / 2));
    cutPhoto.close();
    // Drawings, chosen for a picture comparison: Qt's readers would call them an unknown picture format.
    QFile plan(file("plan.dxf")), drawing(file("plan.dwg"));
    ASSERT_TRUE(plan.open(QIODevice::WriteOnly) && drawing.open(QIODevice::WriteOnly));
    plan.write("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    drawing.write("AC1015");
    plan.close();
    drawing.close();
    const char* chooseAnother =
        "cannot be opened here. Choose a file of these kinds: All Files (*.pdf *.bmp *jpg *jpeg *png )";

    // Made after good.png was opened, so the count of zero at the end speaks only of the files
    // that fail.
    QSignalSpy opened(m_view.get(), &ImageFileViewWidget::opened);
    const struct
    {
        const char* name;
        const char* says; // besides the path
    } cases[] = {{"broken.png", ""},
                 {"cut.pdf", ""},
                 {"nopages.pdf", ""},
                 {"missing.pdf", ""},
                 {"missing.png", ""},
                 {"empty.png", "the file is empty"},
                 {"empty.jpg", "the file is empty"},
                 {"empty.pdf", "the file is empty"},
                 {"cut.jpg", "the file is damaged"},
                 {"plan.dxf", chooseAnother},
                 {"plan.dwg", chooseAnother}};
    for (const auto& c : cases) {
        const char* name = c.name;
        // A new catcher for each file, so the count of one below belongs to this file alone and a
        // message from an earlier row cannot stand in for a missing one.
        viewparts::MessageCatcher catcher;
        ASSERT_TRUE(rastertest::openRead(m_view.get(), file(name), true));
        ASSERT_EQ(catcher.texts.size(), 1) << name;
        EXPECT_TRUE(catcher.texts.first().contains(file(name))) << catcher.texts.first().toStdString();
        EXPECT_TRUE(catcher.texts.first().contains(QLatin1String(c.says)))
            << catcher.texts.first().toStdString();
        // The picture shown before stays, with its name.
        EXPECT_EQ(m_view->fileName(), file("good.png"));
        EXPECT_TRUE(m_view->hasOpend());
    }
    EXPECT_EQ(opened.count(), 0);
}

TEST_F(ImageFileViewWidgetTest, CloseEmptiesTheViewAndSaysSo)
{
    ASSERT_TRUE(rastertest::writePng(file("a.png"), 100, 50, false));
    ASSERT_TRUE(rastertest::openRead(m_view.get(), file("a.png"), false));
    // Gives the viewer a selection before closing; without it, the check for a null box below
    // would prove nothing.
    m_view->viewer()->syncTempEdo(HarlDiffer::Box2d(1, 2, 30, 40), HarlDiffer::Point2d(), 0);
    QSignalSpy closed(m_view.get(), &ImageFileViewWidget::closed);
    QSignalSpy opened(m_view.get(), &ImageFileViewWidget::opened);
    m_view->close();
    EXPECT_FALSE(m_view->hasOpend());
    EXPECT_TRUE(m_view->fileName().isEmpty());
    EXPECT_TRUE(m_view->image().tiles().isEmpty());
    EXPECT_TRUE(m_view->viewer()->selectionBox().IsNull());
    EXPECT_EQ(m_view->currentPage(), ImageFileViewWidget::EmptyPage);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(opened.count(), 0);
    // Opening the same file again after closing shows it again.
    ASSERT_TRUE(rastertest::openRead(m_view.get(), file("a.png"), false));
    EXPECT_EQ(opened.count(), 1);
}

// A picture read once is shown without a read, the same pixels and reductions, by every view that opens its
// file while one shows it; a file written since, or a moment ago, is read anew, and so is one that nobody
// shows any more, unless it was handed on: then the next view that opens it takes it.
TEST_F(ImageFileViewWidgetTest, PictureReadOnceIsShownAsReadWhileItsFileIsUnchanged)
{
    const QString picture = file("p.png");
    // QImage gives the same cache key to copies that share one set of pixels, so equal keys show
    // that a picture was shared and not merely read twice with the same result. An empty view
    // gives 0.
    const auto tileKey = [](const ImageFileViewWidget& view) {
        return view.image().tiles().isEmpty() ? 0 : view.image().tiles().first().image.cacheKey();
    };
    picturereads::Counter reads;
    // Just written, it may still be written: read by each view.
    ASSERT_TRUE(rastertest::writePng(picture, 200, 100, false));
    ASSERT_TRUE(rastertest::openRead(m_view.get(), picture));
    ImageFileViewWidget fresh(nullptr, true);
    ASSERT_TRUE(rastertest::openRead(&fresh, picture));
    // Both views show the same file, yet its recent write time rules out sharing: one read each.
    // The counter runs on through the whole test, so later numbers include these two.
    EXPECT_EQ(reads.of("p.png"), 2);
    m_view->close();
    fresh.close();

    // Sets the file's time back, so that it no longer counts as just written and its picture can
    // be shared.
    ASSERT_TRUE(picturereads::writtenAgo(picture, 3600));
    ASSERT_TRUE(rastertest::openRead(m_view.get(), picture));
    ImageFileViewWidget second(nullptr, true);
    QSignalSpy opened(&second, &ImageFileViewWidget::opened);
    // Calls open directly and not openRead, because the point is that nothing has to be waited
    // for: the signal has come and loading is over when open returns. Only m_view's read was
    // added, so the count is 3.
    second.open(picture, false);
    EXPECT_FALSE(second.isLoading());
    EXPECT_EQ(opened.count(), 1) << "shown before open returns";
    EXPECT_EQ(reads.of("p.png"), 3);
    EXPECT_EQ(tileKey(second), tileKey(*m_view));
    EXPECT_FALSE(second.viewer()->reductions().isEmpty());

    // Written since, at another time: the new picture is read.
    ASSERT_TRUE(rastertest::writePng(picture, 200, 100, true));
    // The time must differ from the one set before, and also lie far enough back for the new
    // picture to be shared later in the test.
    ASSERT_TRUE(picturereads::writtenAgo(picture, 1800));
    ImageFileViewWidget third(nullptr, true);
    ASSERT_TRUE(rastertest::openRead(&third, picture));
    EXPECT_EQ(reads.of("p.png"), 4);
    EXPECT_NE(tileKey(third), tileKey(*m_view));

    // Handed on, it waits for the next view that opens it; that one takes it.
    m_view->close();
    second.close();
    PictureRegistry::handOn(picture);
    third.close();
    EXPECT_EQ(PictureRegistry::handedOn(), 1);
    ImageFileViewWidget fourth(nullptr, true);
    fourth.open(picture, false);
    EXPECT_TRUE(fourth.hasOpend());
    EXPECT_EQ(reads.of("p.png"), 4);
    // Taking the picture uses up the hand-over. When fourth closes, nothing keeps the picture any
    // longer, and the next open has to read the file a fifth time.
    EXPECT_EQ(PictureRegistry::handedOn(), 0);
    // Shown by nobody and handed on to nobody: read again.
    fourth.close();
    ASSERT_TRUE(rastertest::openRead(m_view.get(), picture));
    EXPECT_EQ(reads.of("p.png"), 5);
}

// The folder is a static member, so the view that opened a file last sets it for the others. The
// second view is built with the other constructor flag to show that both kinds share it.
TEST_F(ImageFileViewWidgetTest, LastFolderIsSharedByAllViews)
{
    QDir(m_dir.path()).mkdir("second");
    ASSERT_TRUE(rastertest::writePng(file("a.png"), 10, 10, false));
    ASSERT_TRUE(rastertest::writePng(file("second/b.png"), 10, 10, false));
    ImageFileViewWidget other(nullptr, false);
    ASSERT_TRUE(rastertest::openRead(m_view.get(), file("a.png"), false));
    EXPECT_EQ(ImageFileViewWidget::s_lastDir, QFileInfo(file("a.png")).absolutePath());
    ASSERT_TRUE(rastertest::openRead(&other, file("second/b.png"), false));
    EXPECT_EQ(ImageFileViewWidget::s_lastDir, QFileInfo(file("second/b.png")).absolutePath());
}

TEST_F(ImageFileViewWidgetTest, EngineReferencesAreBalanced)
{
    // The fixture's own view goes before the starting count is taken, so only the two views in the
    // block move it. Each view holds one reference whichever flag it was built with, and opening a
    // PDF must leave none behind when the block ends.
    m_view.reset();
    const int before = VNLPdfCore::getInstance()->initCount();
    {
        ImageFileViewWidget a(nullptr, true), b(nullptr, false);
        EXPECT_EQ(VNLPdfCore::getInstance()->initCount(), before + 2);
        ASSERT_TRUE(rastertest::writePdf(file("a4.pdf"), QSizeF(842, 595)));
        ASSERT_TRUE(rastertest::openRead(&a, file("a4.pdf"), false));
    }
    EXPECT_EQ(VNLPdfCore::getInstance()->initCount(), before);
}

// Clearing removes the cells' items but keeps the two columns. The table owns the item given to
// setItem, so it is deleted there and not by the test.
TEST(ImagePropertyWidgetTest, ClearEmptiesTheTable)
{
    viewparts::ensureApp();
    ImagePropertyWidget panel;
    EXPECT_EQ(panel.windowTitle(), "Properties");
    panel.table()->setRowCount(2);
    panel.table()->setItem(0, 0, new QTableWidgetItem("x"));
    panel.clear();
    EXPECT_EQ(panel.table()->item(0, 0), nullptr);
    EXPECT_EQ(panel.table()->columnCount(), 2);
}

} // namespace
