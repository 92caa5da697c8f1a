/*
 * Shows one file in a stack of pages: an empty page, a page with title bar and viewer, and, while
 * a slow picture read lasts, a third page for its progress. open passes the file to load. A PDF
 * page, or a picture that PictureRegistry already holds, is in the viewer when load returns, and
 * showOpened then finishes the job. Another picture is read by a DrawingReadPage kept in m_read,
 * and onPictureRead later takes its result or reports the failure. stopRead is the one way out of
 * a read, whether it finished, was cancelled or was superseded. Signal slots and message boxes may
 * delete the view, so code that goes on after them checks a QPointer first.
 */
#include "workspaces/picture/ImageFileViewWidget.h"

#include "KVXAppInfo.h"
#include "KVXPushButton.h"
#include "KVXStyleHelper.h"
#include "VNLPdfCore.h"
#include "VNLPdfDocumentImpl.h"
#include "model/GUtilFunc.h"
#include "scene/ISceneCamera.h"
#include "viewers/DrawingReadPage.h"
#include "viewers/PDFViewer.h"
#include "viewers/QMultiImageViewer.h"
#include "workspaces/shared/FileViewChrome.h"
#include "workspaces/shared/FileViewNote.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

// Written in showOpened only, so a failed or cancelled open leaves the start folder as it was.
QString ImageFileViewWidget::s_lastDir;

namespace {

// Rounds up to whole tiles: 3000 pixels give 1, 3001 give 2, and zero or a negative length gives
// 0. Testing the remainder, rather than adding TileSize - 1 first, cannot overflow.
int pieces(int length)
{
    if (length <= 0)
        return 0;
    return length / ImageFileViewWidget::TileSize + (length % ImageFileViewWidget::TileSize != 0 ? 1 : 0);
}

} // namespace

ImageFileViewWidget::ImageFileViewWidget(QWidget* parent, bool showClose) : QWidget(parent)
{
    const QString images = KVXAppInfo::getInstance()->appInfoData(ProductImagesPath);
    QWidget* emptyPage = makeEmptyPage(images);
    QWidget* titleBar = makeTitleBar(images, showClose);

    m_viewer = new QMultiImageViewer(this);
    auto* imagePage = new QWidget(this);
    auto* column = new QVBoxLayout(imagePage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(titleBar, 0);
    column->addWidget(m_viewer, 1);

    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(0, 0, 0, 0);
    m_pages->setSpacing(0);
    // The order of these two calls gives the indexes that the Page enum names. A read page is
    // appended behind them and removed again, so they stay 0 and 1.
    m_pages->addWidget(emptyPage);
    m_pages->addWidget(imagePage);
    m_pages->setCurrentIndex(EmptyPage);
    // Above both pages, outside the layout; a page shown later must not cover it.
    m_note = new FileViewNote(this);
    connect(m_pages, &QStackedLayout::currentChanged, m_note, &QWidget::raise);
    m_readPageDelay = new QTimer(this);
    // Started by loadRaster and stopped by stopRead, so a read that ends within the delay never
    // brings up its page.
    m_readPageDelay->setSingleShot(true);
    m_readPageDelay->setInterval(ReadPageDelayMs);
    connect(m_readPageDelay, &QTimer::timeout, this, &ImageFileViewWidget::showReadPage);

    KVXStyleHelper::getInstance()->setStyle(this, QStringLiteral("default"));
    // Paired with fPDFDestroyLibrary in the destructor; a pageRenderer function makes a pair of
    // its own.
    VNLPdfCore::getInstance()->fPDFInitLibrary(nullptr);
}

ImageFileViewWidget::~ImageFileViewWidget()
{
    // The read the view takes with it is nobody else's news.
    disconnect(this, &ImageFileViewWidget::readChanged, nullptr, nullptr);
    stopRead();
    // The page goes before the document it belongs to, and both go before the library is shut
    // down.
    closePage(m_page);
    closeDocument(m_document);
    VNLPdfCore::getInstance()->fPDFDestroyLibrary();
}

QWidget* ImageFileViewWidget::makeEmptyPage(const QString& images)
{
    QWidget* page = FileViewChrome::makeEmptyPage(this, images, m_openButton);
    // onOpen has two overloads, so the one taking the button's checked flag has to be named.
    connect(m_openButton, &QPushButton::clicked, this, qOverload<bool>(&ImageFileViewWidget::onOpen));
    return page;
}

QWidget* ImageFileViewWidget::makeTitleBar(const QString& images, bool showClose)
{
    const FileViewChrome::TitleBarLook look{QStringLiteral("icon_close_pdf.png"),
                                            QStringLiteral("icon_close_dwg.png"),
                                            QStringLiteral("background-color:rgb(160, 160, 164)"),
                                            QStringLiteral("background-color:rgba(0, 0, 0, 0); color:black")};
    QWidget* bar = FileViewChrome::makeTitleBar(this, images, look, showClose, m_closeButton, m_fileLabel);
    connect(m_closeButton, &QPushButton::clicked, this, &ImageFileViewWidget::onClose);
    return bar;
}

// Gives 2 while the read page is shown, a value that the Page enum has no name for.
int ImageFileViewWidget::currentPage() const
{
    return m_pages->currentIndex();
}

QString ImageFileViewWidget::fileLabelText() const
{
    return m_fileLabel->text();
}

void ImageFileViewWidget::setNote(const QString& text)
{
    m_note->say(text);
}

QString ImageFileViewWidget::note() const
{
    return m_note->text();
}

// The width of the result counts columns and its height counts rows, while QMultiImage takes rows
// first. A page of 2826 x 4000 pixels gives 1 column and 2 rows.
QSize ImageFileViewWidget::tileGrid(const QSize& pixels)
{
    return QSize(pieces(pixels.width()), pieces(pixels.height()));
}

// Scales the longer side to renderSize and cuts the other down to whole pixels: 595 x 842 points
// at 2000 give 1413 x 2000. A very narrow page can come out 0 pixels wide, which callers see as an
// empty size.
QSize ImageFileViewWidget::renderedSize(const QSizeF& points, int renderSize)
{
    const double width = points.width(), height = points.height();
    // A page without extent (or with a broken one) cannot be scaled to the render size.
    if (!(width > 0 && height > 0) || renderSize <= 0)
        return QSize();
    if (width > height)
        return QSize(renderSize, int(height * renderSize / width));
    return QSize(int(width * renderSize / height), renderSize);
}

// With span 1191, a page of 595 x 842 points at 2000 gives 999 x 1413, while one of 842 x 1191
// gives 1413 x 2000, so both have the same pixels per point. A span of 0 falls back to the page's
// own longer side. Once a larger span applies, neither side drops below 1 pixel.
QSize ImageFileViewWidget::renderedSize(const QSizeF& points, int renderSize, double span)
{
    const double longer = qMax(points.width(), points.height());
    if (!(span > longer) || renderedSize(points, renderSize).isEmpty())
        return renderedSize(points, renderSize);
    return QSize(qMax(1, int(points.width() * renderSize / span)),
                 qMax(1, int(points.height() * renderSize / span)));
}

void ImageFileViewWidget::onOpen(bool)
{
    onOpen();
}

void ImageFileViewWidget::onOpen()
{
    const QString file = QFileDialog::getOpenFileName(this, tr("Open File"), s_lastDir, openFileFilter());
    if (!file.isEmpty())
        open(file, true);
}

void ImageFileViewWidget::onClose()
{
    close();
}

void ImageFileViewWidget::open(const QString& file, bool isClicked)
{
    // During a read the file being read counts, not the one shown: asking for the shown file then
    // goes on to load and can supersede the read.
    if (file == (isLoading() ? loadingFile() : m_fileName))
        return;
    // Kept before load, which stops the old read and with it loses the name.
    const QString superseded = loadingFile();
    m_readIsClicked = isClicked;
    QString reason;
    QPointer<ImageFileViewWidget> self(this);
    if (!load(file, reason)) {
        // A read under way goes on: only the file asked for now cannot be shown.
        showFailure(file, reason);
        if (self)
            emit openStopped(file, true);
        return;
    }
    // Told only after the new file has taken over, so a slot that asks loadingFile no longer gets
    // the old name.
    if (!superseded.isEmpty() && superseded != loadingFile())
        emit openStopped(superseded, false);
    // A PDF page is shown already; a picture once it is read.
    if (self && !isLoading())
        showOpened(file, isClicked);
}

// Shared end of both ways to open. The name and the opened flag are set before the signal, so
// slots already see the new file through fileName and hasOpend. The image must be in m_image by
// now, because fitCamera measures it.
void ImageFileViewWidget::showOpened(const QString& file, bool isClicked)
{
    m_pages->setCurrentIndex(ImagePage);
    fitCamera();
    m_fileLabel->setText(QStringLiteral("[%1]").arg(QFileInfo(file).fileName()));
    m_fileName = file;
    m_opened = true;
    s_lastDir = QFileInfo(file).absolutePath();
    emit opened(file, isClicked);
}

QString ImageFileViewWidget::loadingFile() const
{
    return m_read ? m_read->fileName() : QString();
}

// Without a read stopRead gives an empty name and nothing is emitted, so close can call this at
// any time.
void ImageFileViewWidget::cancelOpen()
{
    const QString file = stopRead();
    if (!file.isEmpty())
        emit openStopped(file, false);
}

bool ImageFileViewWidget::isReadPageShown() const
{
    return m_read && m_pages->currentWidget() == m_read;
}

QString ImageFileViewWidget::stopRead()
{
    m_readPageDelay->stop();
    if (!m_read)
        return QString();
    DrawingReadPage* page = m_read;
    // Cleared before cancel, so that a result the page may still deliver fails the test in
    // onPictureRead and isLoading is already false.
    m_read = nullptr;
    const QString file = page->fileName();
    page->cancel();
    // Back to what the view showed before the read: its picture, or the open button.
    const bool shown = m_pages->currentWidget() == page;
    if (shown)
        m_pages->setCurrentIndex(m_fileName.isEmpty() ? EmptyPage : ImagePage);
    m_pages->removeWidget(page);
    // Deleted later, not here: this can run inside a slot called by the page's own pictureRead or
    // cancelRequested signal.
    page->deleteLater();
    if (shown)
        emit readChanged();
    return file;
}

void ImageFileViewWidget::showReadPage()
{
    if (!m_read)
        return;
    m_pages->setCurrentWidget(m_read);
    emit readChanged();
}

void ImageFileViewWidget::onPictureRead(DrawingReadPage* page, const QImage& picture, const QString& error)
{
    // A page that was cancelled or superseded is no longer m_read, so its late result is dropped.
    if (page != m_read)
        return;
    // Name, flag and picture are fetched first, because stopRead gives up the page.
    const QString file = page->fileName();
    const bool isClicked = m_readIsClicked;
    const PictureRegistry::Held read = page->picture();
    stopRead();
    // The shown picture has not been touched yet, so after a failure the view still has it.
    if (picture.isNull() || !read) {
        QPointer<ImageFileViewWidget> self(this);
        showFailure(file, error);
        if (self)
            emit openStopped(file, true);
        return;
    }
    takePicture(read);
    showOpened(file, isClicked);
}

// Replaces whatever was shown, a PDF included: with m_page closed, isPDFImage tells a picture from
// a page. The picture is a single tile whatever its size, as TileSize limits rendered pages only.
// m_opened stays false until showOpened.
void ImageFileViewWidget::takePicture(const PictureRegistry::Held& picture)
{
    closePage(m_page);
    closeDocument(m_document);
    m_opened = false;
    QMultiImage image(1, 1);
    image.setTile(0, 0, picture->image);
    image.updateTileOffsets();
    image.updateBounds();
    m_image = image;
    m_picture = picture;
    m_viewer->setImage(m_image, picture->reductions);
}

void ImageFileViewWidget::showFailure(const QString& file, const QString& reason)
{
    // On the heap: the view (its parent) may be deleted while the box waits for the user.
    QPointer<QMessageBox> box =
        new QMessageBox(QMessageBox::Information, tr("Prompt"),
                        tr("Open file %1 failed: %2.").arg(file, reason), QMessageBox::Ok, this);
    box->exec();
    // If the view was deleted during exec, it took the box with it; the pointer is then null and
    // the delete does nothing.
    delete box.data();
}

bool ImageFileViewWidget::load(const QString& file, QString& reason)
{
    // A drawing is compared in the drawing compare: Qt's readers would call it a picture of an unknown
    // format.
    if (GUtilFunc::IsCADFile(file)) {
        reason = tr("it cannot be opened here. Choose a file of these kinds: %1").arg(openFileFilter());
        return false;
    }
    const QFileInfo info(file);
    if (!info.isFile() || !info.isReadable()) {
        reason = tr("the file could not be read");
        return false;
    }
    // Lower case, so that a name ending in .PDF takes the same way.
    if (info.suffix().toLower() == QLatin1String("pdf"))
        return loadPdf(file, reason);
    return loadRaster(file, reason);
}

// Works on a local document until the checks have passed; each failure closes that document and
// leaves the shown file and a read under way alone.
bool ImageFileViewWidget::loadPdf(const QString& file, QString& reason)
{
    // Said as of an empty picture: the engine calls no bytes a damaged PDF.
    if (QFileInfo(file).size() == 0) {
        reason = tr("the file is empty");
        return false;
    }
    VNLPdfDocument document;
    openDocument(file, QString(), document);
    if (!document.handle()) {
        reason = tr("not a PDF file or damaged");
        closeDocument(document);
        return false;
    }
    if (document.pageCount() < 1) {
        reason = tr("the document has no pages");
        closeDocument(document);
        return false;
    }
    VNLPdfPage first = document.page(0);
    const bool sized = !renderedSize(first.size(), m_renderSize).isEmpty();
    closePage(first);
    if (!sized) {
        reason = tr("its first page has no size");
        closeDocument(document);
        return false;
    }
    // The page supersedes a picture still being read.
    stopRead();
    closePage(m_page);
    closeDocument(m_document);
    m_picture = nullptr;
    // m_document takes over the opened document, so the local one is not closed on this path.
    m_document = document;
    m_opened = false;
    // Another page: its own scale until a comparison gives it another.
    m_renderSpan = 0;
    gotoPage(0);
    return true;
}

// Returns true in both cases. After a registry hit no read is left, so open calls showOpened at
// once; otherwise isLoading holds and onPictureRead does it.
bool ImageFileViewWidget::loadRaster(const QString& file, QString&)
{
    // Read already (in the viewer, the compare dialog, the other view) and not changed on disk since: the
    // picture as read, with its reductions, without reading it again.
    if (const PictureRegistry::Held read = PictureRegistry::find(file)) {
        stopRead();
        takePicture(read);
        return true;
    }
    // Read as the viewer reads pictures (upright, transparent pixels white), on its reader thread; what
    // cannot be read is told once the read ends.
    stopRead();
    auto* page = new DrawingReadPage(file, this, true);
    page->offerCancel();
    // A large picture's first paint small would make them on the window's thread.
    page->makeReductions();
    // In the view's place, at the view's size: it never widens the view, whose neighbour would shrink.
    page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    connect(page, &DrawingReadPage::pictureRead, this, &ImageFileViewWidget::onPictureRead);
    connect(page, &DrawingReadPage::cancelRequested, this, &ImageFileViewWidget::cancelOpen);
    m_pages->addWidget(page);
    // Set before start, because onPictureRead accepts a result only from the page in m_read.
    m_read = page;
    m_readPageDelay->start();
    page->start();
    return true;
}

void ImageFileViewWidget::gotoPage(int pageNo)
{
    closePage(m_page);
    const int count = m_document.pageCount();
    // Page numbers count from 1 and are clamped: of 5 pages, 3 gives index 2, 9 gives index 4, and
    // 0, as loadPdf passes, gives index 0.
    const int index = qMax(0, qMin(pageNo - 1, count - 1));
    m_page = m_document.page(index);
    renderPage(m_renderSize);
}

void ImageFileViewWidget::renderPage(int size)
{
    m_image = renderTiles(m_page, size, m_renderSpan);
    m_viewer->setImage(m_image);
}

// Uses only its arguments, so that pageRenderer can run it away from the view. At size 4000 a page
// of 595 x 842 points becomes 2826 x 4000 pixels: one tile of 2826 x 3000 and below it one of 2826
// x 1000. An empty size gives a grid without tiles, and a tile that fails to render is left unset.
QMultiImage ImageFileViewWidget::renderTiles(const VNLPdfPage& page, int size, double span)
{
    const QSize full = renderedSize(page.size(), size, span);
    const QSize grid = tileGrid(full);
    QMultiImage image(grid.height(), grid.width());
    for (int row = 0; row < grid.height(); ++row) {
        for (int column = 0; column < grid.width(); ++column) {
            const int x = column * TileSize, y = row * TileSize;
            const int width = qMin(TileSize, full.width() - x), height = qMin(TileSize, full.height() - y);
            const QImage tile = page.renderToImage(0, 0, width, height, x, y, width, height, full.width(),
                                                   full.height(), RenderFlags);
            if (!tile.isNull())
                image.setTile(row, column, tile);
        }
    }
    return image;
}

// Without a PDF page the size is only stored, and the next PDF opened is rendered at it.
void ImageFileViewWidget::setRenderSize(int size)
{
    m_renderSize = size;
    if (!m_page.isEmpty())
        renderPage(size);
}

double ImageFileViewWidget::pageSpan() const
{
    if (m_page.isEmpty())
        return 0;
    const QSizeF points = m_page.size();
    return qMax(0.0, qMax(points.width(), points.height()));
}

bool ImageFileViewWidget::setRenderSpan(double points)
{
    const double span = points > 0 ? points : 0;
    if (span == m_renderSpan)
        return false;
    const QSizeF page = m_page.isEmpty() ? QSizeF() : m_page.size();
    // Pixel sizes are compared rather than spans, to save a needless rendering: for a page 842
    // points long, going from span 0 to 842 changes nothing, while 1191 shrinks it from 1413 x
    // 2000 to 999 x 1413. The new span is stored either way.
    const QSize before = renderedSize(page, m_renderSize, m_renderSpan);
    m_renderSpan = span;
    if (m_page.isEmpty() || renderedSize(page, m_renderSize, span) == before)
        return false;
    renderPage(m_renderSize);
    return true;
}

std::function<QMultiImage()> ImageFileViewWidget::pageRenderer(int size) const
{
    if (m_page.isEmpty() || !m_document.impl())
        return [] { return QMultiImage(); };
    // The bytes are shared, not copied; the renderer's document and page are its own.
    const QByteArray bytes = m_document.impl()->bytes;
    const int index = m_page.number();
    const double span = m_renderSpan;
    // Captures values and not this, so the function may outlive the view, and a later change of
    // span does not reach it.
    return [bytes, index, size, span] {
        VNLPdfCore* core = VNLPdfCore::getInstance();
        core->fPDFInitLibrary(nullptr);
        VNLPdfDocument document = VNLPdfDocument::openMemory(QString(), bytes, QString());
        VNLPdfPage page = document.page(index);
        const QMultiImage image = page.isEmpty() ? QMultiImage() : renderTiles(page, size, span);
        closePage(page);
        closeDocument(document);
        core->fPDFDestroyLibrary();
        return image;
    };
}

// Sets the render size without rendering, unlike setRenderSize, and leaves the camera alone.
// Nothing here checks that the image belongs to the page now shown; the caller has to see to that.
void ImageFileViewWidget::showRenderedPage(const QMultiImage& image, int size)
{
    m_renderSize = size;
    m_image = image;
    m_viewer->setImage(m_image);
}

void ImageFileViewWidget::fitCamera()
{
    const QRect r = m_image.boundingRect();
    const int width = m_image.totalWidth(), height = m_image.totalHeight();
    m_viewer->camera()->setViewSize(m_viewer->width(), m_viewer->height());
    // Image rows count downwards and the scene's y upwards, so y is negated: an image of 1413 x
    // 2000 at the origin fills the box from (0, -2000) to (1413, 0).
    m_viewer->camera()->zoomToBox(HarlDiffer::Box2d(r.x(), -r.y() - height, r.x() + width, -r.y()));
    m_viewer->update();
}

void ImageFileViewWidget::close()
{
    // Comes first, since stopRead may bring the image page back; the empty page set further down
    // then has the last word.
    cancelOpen();
    // Noted before the name is cleared, so that closing an empty view emits no closed signal.
    const bool wasShown = !m_fileName.isEmpty();
    m_opened = false;
    m_fileName.clear();
    m_fileLabel->clear();
    m_image = QMultiImage();
    m_picture = nullptr;
    m_viewer->setImage(m_image);
    m_viewer->syncTempEdo(HarlDiffer::Box2d(), HarlDiffer::Point2d(), 0);
    m_pages->setCurrentIndex(EmptyPage);
    if (wasShown)
        emit closed();
}

void ImageFileViewWidget::redraw()
{
    m_viewer->update();
}

void ImageFileViewWidget::setPanEnable(bool on)
{
    m_viewer->setPanEnable(on);
}

void ImageFileViewWidget::setDrawTempEnable(bool on)
{
    m_viewer->drawTemp(on);
}

void ImageFileViewWidget::openDocument(const QString& file, const QString& password, VNLPdfDocument& doc)
{
    PDFViewer::openDocument(file, password, doc);
}

void ImageFileViewWidget::closeDocument(VNLPdfDocument& doc)
{
    PDFViewer::closeDocument(doc);
}

// Also called for a page that was never opened, as when takePicture shows a view's first picture.
// Static, like closeDocument, so that the pageRenderer function can use it without a view.
void ImageFileViewWidget::closePage(VNLPdfPage& page)
{
    PDFViewer::closePage(page);
}
