/*
 * Shows a PDF or an image in a graphics view, as a single page or as a column of pages. In the
 * column the first page is drawn on the GUI thread and the others come from a page thread; their
 * images wait in m_pending until a timer places them in short turns. m_generation ties queued
 * images to the layout they were rendered for, so stopThread() has to run before the scene or the
 * document is replaced. The single page is drawn in pixels of the zoom, while the column is laid
 * out in points and scaled by the view.
 */
#include "VNLPdfViewer.h"

#include "KVXDiagramItem.h"
#include "KVXDiagramRectItem.h"
#include "KVXPdfScence.h"
#include "PdfEngine.h"
#include "VNLBookMarkTree.h"
#include "VNLPdfBookMark.h"
#include "VNLPdfCore.h"
#include "VNLPdfImagePool.h"
#include "VNLPdfPagesClient.h"
#include "VNLPdfThread.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>
#include <utility>

namespace {

// Buffers of pages let go wait for the page thread up to this many bytes (one page at 300 dpi of a sheet of
// 22 by 17 inches takes 135 MB); the rest are freed, and all when the thread is done.
constexpr qint64 IdlePageBytes = qint64(256) << 20;

} // namespace

VNLPdfViewer::VNLPdfViewer()
    : QGraphicsView(static_cast<QWidget*>(nullptr)), m_scene(new KVXPdfScence(this)),
      m_printScene(new KVXPdfScence(nullptr)), m_pagesClient(new VNLPdfPagesClient),
      m_placeTimer(new QTimer(this)), m_imagePool(std::make_shared<VNLPdfImagePool>(IdlePageBytes))
{
    // Fires once per start(), as soon as the event loop is free; placePendingPages() starts it
    // again while images are left.
    m_placeTimer->setSingleShot(true);
    m_placeTimer->setInterval(0);
    connect(m_placeTimer, &QTimer::timeout, this, &VNLPdfViewer::placePendingPages);
    // Scrolling can bring up pages whose pixmap was let go, so both bars ask for them again.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &VNLPdfViewer::renderPagesInSight);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &VNLPdfViewer::renderPagesInSight);
    qRegisterMetaType<QSizeF>("QSizeF");
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    m_scene->setBackgroundBrush(Qt::gray);
    setScene(m_scene);
    setDragMode(QGraphicsView::RubberBandDrag);
    VNLPdfCore::getInstance()->fPDFInitLibrary(nullptr);
}

VNLPdfViewer::~VNLPdfViewer()
{
    // The thread is stopped and both documents are closed before the engine is shut down at the
    // end; they must not outlive it.
    closePdf();
    closeDocument(m_printDocument);
    clearBookMarks();
    delete m_printScene;
    delete m_pagesClient;
    VNLPdfCore::getInstance()->fPDFDestroyLibrary();
}

namespace {

// The whole file, or the engine's code for a file that cannot be read (logged).
long readPdfFile(const QString& fileName, QByteArray& bytes)
{
    QFile file(fileName);
    // Unchecked, a missing file would read as no bytes and be reported as a damaged PDF.
    if (file.open(QIODevice::ReadOnly)) {
        try {
            bytes = file.readAll();
        } catch (const std::bad_alloc&) {
            qCWarning(lcPdfEngine, "Cannot open PDF %s: %lld bytes do not fit in memory",
                      qUtf8Printable(fileName), file.size());
            return contrava::pdfengine::ErrorFile;
        }
        // readAll() cannot report a failure itself and may return only part of the file, so the
        // error state decides whether the bytes count.
        if (file.error() == QFileDevice::NoError)
            return contrava::pdfengine::ErrorSuccess;
    }
    qCWarning(lcPdfEngine, "Cannot open PDF %s: %s", qUtf8Printable(fileName),
              qUtf8Printable(file.errorString()));
    return contrava::pdfengine::ErrorFile;
}

} // namespace

// Returns 0 with the document filled, or an error code. A file that cannot be read, an exception
// while opening and a refusal by the engine each take their own way out, so no exception of
// openMemory() reaches the caller.
int VNLPdfViewer::openDocument(const QString& fileName, const QString& password, VNLPdfDocument& document)
{
    QByteArray bytes;
    const long read = readPdfFile(fileName, bytes);
    if (read != contrava::pdfengine::ErrorSuccess)
        return int(read);
    try {
        document = VNLPdfDocument::openMemory(fileName, bytes, password);
    } catch (const std::exception& e) {
        qCWarning(lcPdfEngine, "Cannot open PDF %s: %s", qUtf8Printable(fileName), e.what());
        return int(contrava::pdfengine::ErrorUnknown);
    } catch (...) {
        // Not a failure of the file: said as what it is, unknown.
        qCWarning(lcPdfEngine, "Cannot open PDF %s: unknown error", qUtf8Printable(fileName));
        return int(contrava::pdfengine::ErrorUnknown);
    }
    if (!document.isEmpty())
        return 0;
    // Asked right after the failed open, before another engine call can change the last error.
    return int(VNLPdfCore::getInstance()->fPDFGetLastError());
}

// Opens the file into a local document and closes it again, so whatever the viewer shows is
// untouched. An error from opening is passed on as it is.
int VNLPdfViewer::tryOpenPDF(const QString& fileName, const QString& password)
{
    VNLPdfDocument document;
    const int result = openDocument(fileName, password, document);
    if (result != 0)
        return result;
    const unsigned long permissions = VNLPdfCore::getInstance()->fPDFGetPermissions(document.handle());
    closeDocument(document);
    // All 32 bits set means that nothing is restricted; any other mask gives 5 although the file
    // did open.
    return permissions == 0xFFFFFFFFul ? 0 : 5;
}

// Works on a local document, not on the one shown; each kind of failure becomes -1 and its code is
// dropped.
int VNLPdfViewer::pageCount(const QString& fileName, const QString& password)
{
    VNLPdfDocument document;
    if (openDocument(fileName, password, document) != 0)
        return -1;
    const int count = document.pageCount();
    closeDocument(document);
    return count;
}

void VNLPdfViewer::closeDocument(VNLPdfDocument& document)
{
    document.clear();
}

void VNLPdfViewer::closePage(VNLPdfPage& page)
{
    // Callers may pass a page that was never loaded or is already closed, as showPage() does the
    // first time.
    if (page.isEmpty())
        return;
    VNLPdfCore::getInstance()->fPDFClosePage(page.handle());
    page.clear();
}

// Blocks until the page thread has ended. The thread looks for the interruption between pages and
// while it waits for a free slot, so the wait can last as long as one page render.
void VNLPdfViewer::stopThread()
{
    ++m_generation; // pages already queued from the old thread are dropped
    m_placeTimer->stop();
    // Images already received were made for the old layout or zoom and must not be placed in the
    // next one; the same goes for a recorded finish.
    m_pending.clear();
    m_pendingFinish = -1;
    if (!m_thread)
        return;
    m_thread->requestInterruption();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

void VNLPdfViewer::clearPageView()
{
    stopThread();
    // This deletes the page items, so the pointers to them are dropped right after. The thread is
    // stopped first, and no late image can reach the emptied lists.
    m_scene->clear();
    m_pageItem = nullptr;
    m_continuousItems.clear();
    m_pageTops.clear();
    m_pageHeights.clear();
    m_pagesClient->clear();
    // Comes last because the pixmaps dropped above hand their buffers back to the pool.
    m_imagePool->trim();
}

void VNLPdfViewer::closePdf()
{
    clearPageView();
    // The page is closed before the document it belongs to.
    closePage(m_currentPage);
    closeDocument(m_document);
    m_docLoaded = false;
}

int VNLPdfViewer::open(const QString& fileName, const QString& password)
{
    // Paths on Linux differ by letter case; only a file that is really open is not loaded again.
    if (m_hasOpened && fileName == m_fileName && password == m_password)
        return 0;
    closePdf();
    if (m_bookmarkTree) {
        clearBookMarks();
        m_bookmarkTree->clear();
    }
    // Reset before loading, so that a failed open can be tried again with the same name and
    // password instead of returning 0 above.
    m_hasOpened = false;
    m_fileName = fileName;
    m_password = password;
    m_isPdf = QFileInfo(fileName).suffix().toLower() == QLatin1String("pdf");
    // A PDF is only loaded here and drawn later by showPage() or renderAllPage(); an image is
    // drawn at once.
    if (m_isPdf) {
        const int result = openDocument(fileName, password, m_document);
        m_hasOpened = result == 0;
        if (result == 0)
            updateBookMarks();
        return result;
    }
    renderPage();
    m_hasOpened = true;
    return 0;
}

// Gives -1 when nothing is open or the PDF did not load; an image counts as one page.
int VNLPdfViewer::pageCount() const
{
    if (m_fileName.isEmpty())
        return -1;
    if (!m_isPdf)
        return 1;
    return m_document.isEmpty() ? -1 : m_document.pageCount();
}

QGraphicsScene* VNLPdfViewer::scene() const
{
    return m_scene;
}

// Turns the pixels by m_defaultRotate, which is separate from m_rotateAngle, the turn of the view.
// The page thread is given the same angle, so pages drawn on either thread match.
QImage VNLPdfViewer::rotatedImage(const QImage& image) const
{
    if (image.isNull() || m_defaultRotate == 0)
        return image;
    return image.transformed(QTransform().rotate(m_defaultRotate), Qt::SmoothTransformation);
}

void VNLPdfViewer::renderPage()
{
    QImage image;
    if (m_isPdf) {
        // The scene is in pixels here: at zoom 150 a page 600 points wide becomes 900 pixels, and
        // an image of 800 by 600 becomes 1200 by 900.
        image = m_currentPage.renderToImage(m_zoom / 100);
    } else {
        const QImage source(m_fileName);
        if (!source.isNull())
            image = source.scaled(int(source.width() * m_zoom / 100), int(source.height() * m_zoom / 100),
                                  Qt::KeepAspectRatio, Qt::FastTransformation);
    }
    image = rotatedImage(image);
    // Deleting the item also takes it out of the scene. A new one is added even if no image came;
    // then the pixmap and the scene rectangle are not set.
    delete m_pageItem;
    m_pageItem = new QGraphicsPixmapItem;
    m_scene->addItem(m_pageItem);
    m_pageItem->setZValue(0);
    m_pageItem->setData(0, SinglePageItem);
    if (!image.isNull()) {
        m_pageItem->setPixmap(QPixmap::fromImage(image));
        m_scene->setSceneRect(0, 0, image.width(), image.height());
        m_docLoaded = true;
    }
}

void VNLPdfViewer::showPage(int pageNo)
{
    if (m_isPdf) {
        // Also ends a continuous layout and its thread, so the scene holds only the single page
        // afterwards.
        clearPageView();
        closePage(m_currentPage);
        // pageNo counts from 1 and is clamped: in a document of 10 pages, 12 gives index 9 and 0
        // gives index 0.
        const int index = std::max(0, std::min(pageCount() - 1, pageNo - 1));
        m_currentPage = m_document.page(index);
        renderPage();
    }
    emit afterGotoPageSignal(pageNo);
}

void VNLPdfViewer::showPreviousPage()
{
    if (m_document.isEmpty() || m_currentPage.isEmpty())
        return;
    // number() counts from 0 and showPage() from 1. On the first page this is max(0, -1) + 1 = 1,
    // so the same page is shown again.
    showPage(std::max(0, m_currentPage.number() - 1) + 1);
}

void VNLPdfViewer::showNextPage()
{
    if (m_document.isEmpty() || m_currentPage.isEmpty())
        return;
    showPage(std::min(pageCount() - 1, m_currentPage.number() + 1) + 1);
}

// Reports the page held in m_currentPage, counted from 1. Scrolling the column does not change
// that page; currentPage() follows the scroll bar instead.
int VNLPdfViewer::currPageNo() const
{
    if (!m_isPdf && !m_fileName.isEmpty())
        return 1;
    if (m_document.isEmpty() || m_currentPage.isEmpty())
        return -1;
    return m_currentPage.number() + 1;
}

void VNLPdfViewer::on_switchToPage(int pageNo)
{
    showPage(pageNo);
}

// ---- Continuous layout -------------------------------------------------------------------------------

void VNLPdfViewer::refreshContinuousSceneRect(double pageWidth)
{
    // The height comes from m_extent, which grows with each page placed, so the scroll range
    // follows the layout only when this is called. The width is that of the page the caller has at
    // hand.
    m_scene->setSceneRect(m_extent.left(), m_extent.top(), int(pageWidth), m_extent.height());
}

// Puts a page's image into the column. A page placed before keeps its position and gets the new
// pixmap; a new one goes below the last, so pages must arrive in page order the first time.
void VNLPdfViewer::placeContinuousPage(int index, QImage image, const QSizeF& pageSize)
{
    const QPixmap pixmap = QPixmap::fromImage(std::move(image));
    m_pagesClient->pages()[index] = pixmap;
    if (index < m_continuousItems.size() && m_continuousItems[index]) {
        // Placed before: rendered again for the zoom now, in the same place.
        qDeleteAll(m_continuousItems[index]->childItems()); // the white of a page let go
        m_continuousItems[index]->setPixmap(pixmap);
        // The pixmap has the pixels of the zoom, and the item scales it back to points: at zoom
        // 200 a page of 595 points has 1190 pixels and a scale of 0.5. The view then enlarges it
        // again.
        m_continuousItems[index]->setTransform(QTransform::fromScale(100 / m_zoom, 100 / m_zoom));
        keepWithinBudget();
        return;
    }
    auto* item = m_scene->addPixmap(pixmap);
    // The empty extent has its bottom at -1, so the first page starts at 9. With a height of 842
    // points the extent then ends at 851 and the second page starts at 861.
    const int top = m_extent.bottom() + 10;
    item->setPos(m_extent.left(), top);
    item->setTransform(QTransform::fromScale(100 / m_zoom, 100 / m_zoom));
    item->setZValue(0);
    item->setData(0, ContinuousPageItem);
    // Slots skipped by the resize hold 0, which layoutTop() and currentPage() read as not placed.
    // Real tops start at 9.
    if (m_pageTops.size() <= index) {
        m_pageTops.resize(index + 1);
        m_pageHeights.resize(index + 1);
    }
    if (m_continuousItems.size() <= index)
        m_continuousItems.resize(index + 1);
    m_continuousItems[index] = item;
    m_pageTops[index] = top;
    m_pageHeights[index] = pageSize.height();
    // The cut to whole points must stay the same as in layoutTop(): a height of 841.89 moves the
    // next page down by 851, not 851.89.
    const int h = int(pageSize.height() + m_extent.height() + 10);
    m_extent.setBottom(m_extent.top() + h - 1);
    keepWithinBudget();
}

QVector<int> VNLPdfViewer::pagesInSight() const
{
    // The view may be rotated, so the mapped viewport is a polygon; its bounding box is compared
    // with the pages. Only pages that have an item are found.
    const QRectF seen = mapToScene(viewport()->rect()).boundingRect();
    QVector<int> pages;
    for (int i = 0; i < m_continuousItems.size(); ++i)
        if (m_continuousItems[i] && m_pageTops[i] < seen.bottom() &&
            m_pageTops[i] + m_pageHeights[i] > seen.top())
            pages.append(i);
    return pages;
}

// Nearest first, measured from the middle of each page to the middle of the window. Pages equally
// far away keep the order they came in.
QVector<int> VNLPdfViewer::byDistanceFromView(QVector<int> pages) const
{
    const double middle = mapToScene(viewport()->rect().center()).y();
    const auto distance = [&](int i) { return std::abs(layoutTop(i) + m_pageHeights.value(i) / 2 - middle); };
    std::stable_sort(pages.begin(), pages.end(), [&](int a, int b) { return distance(a) < distance(b); });
    return pages;
}

// Lets go of pixmaps, farthest page first, until the rest fit into KeptPageBytes. Pages in sight
// are kept even if they alone exceed it. The page just placed may be the one to go; its slot in
// the layout stays.
void VNLPdfViewer::keepWithinBudget()
{
    // Four bytes a pixel: 1000 by 1400 pixels count as 5,600,000 bytes.
    const auto bytes = [](const QPixmap& pixmap) { return qint64(pixmap.width()) * pixmap.height() * 4; };
    qint64 kept = 0;
    for (const auto& page : m_pagesClient->pages())
        kept += bytes(page.second);
    if (kept <= KeptPageBytes)
        return;
    const QVector<int> inSight = pagesInSight();
    QVector<int> far;
    for (const auto& page : m_pagesClient->pages())
        if (!inSight.contains(page.first))
            far.append(page.first);
    far = byDistanceFromView(far);
    while (kept > KeptPageBytes && !far.isEmpty()) {
        // The list is sorted nearest first, so the last entry is the farthest.
        const int index = far.takeLast();
        kept -= bytes(m_pagesClient->pages()[index]);
        releasePagePixmap(index);
    }
}

void VNLPdfViewer::releasePagePixmap(int index)
{
    // The page's slot shows white (a plain rectangle, painted at once; a stretched pixmap is not) and its
    // buffer goes back to the pool for the next page.
    m_pagesClient->pages().erase(index);
    QGraphicsPixmapItem* item = index < m_continuousItems.size() ? m_continuousItems[index] : nullptr;
    if (!item)
        return;
    // The size has to be read before the pixmap goes: 1190 pixels at a scale of 0.5 are 595
    // points. The rectangle is in points already, so the item's scale is reset.
    const QTransform scale = item->transform();
    const QSizeF points(item->pixmap().width() * scale.m11(), item->pixmap().height() * scale.m22());
    item->setPixmap(QPixmap());
    item->setTransform(QTransform());
    // As a child of the page item it moves and dies with it; placeContinuousPage() deletes it when
    // the page is rendered again.
    auto* blank = new QGraphicsRectItem(QRectF(QPointF(0, 0), points), item);
    blank->setPen(Qt::NoPen);
    blank->setBrush(Qt::white);
}

void VNLPdfViewer::renderPagesInSight()
{
    // During a zoom the scroll bars move before the new order of pages exists, and a thread
    // started then would be replaced at once.
    if (!continuous() || m_document.isEmpty() || m_zooming)
        return;
    QVector<int> missing;
    for (int index : pagesInSight())
        if (!m_pagesClient->pages().count(index))
            missing.append(index);
    if (missing.isEmpty())
        return;
    missing = byDistanceFromView(missing);
    // While m_thread is set the pages go to the front of its order. Once it is done and deleted, a
    // new thread is started for these pages alone.
    if (m_thread)
        m_thread->renderFirst(missing);
    else
        startPageThread(missing);
}

// With startIndex 0 it builds the column anew, draws the first page and leaves the rest to the
// page thread. With a higher index it draws the pages from there to the end right here, and the
// GUI waits.
void VNLPdfViewer::renderAllPage(int startIndex)
{
    if (!m_isPdf) {
        renderPage();
        return;
    }
    updateBookMarks();
    const int count = pageCount();
    if (startIndex == 0) {
        clearPageView();
        m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
        // An empty rectangle with its bottom at -1, the start from which placeContinuousPage()
        // counts.
        m_extent = QRect(QPoint(0, 0), QPoint(-1, -1));
        setTransform(QTransform().scale(m_zoom / 100, m_zoom / 100).rotate(m_rotateAngle));
    }
    double width = 0;
    int a = startIndex;
    for (; a < count; ++a) {
        closePage(m_currentPage);
        m_currentPage = m_document.page(a);
        const QSizeF size = m_currentPage.size();
        placeContinuousPage(a, rotatedImage(m_currentPage.renderToImage(m_zoom / 100, m_imagePool.get())),
                            size);
        width = size.width();
        if (a == 0) {
            refreshContinuousSceneRect(width);
            // The rest come from the page thread; the first page is shown now.
            createAndStartThread();
            return;
        }
        // The scene rectangle follows every fourth page rather than each one; the call after the
        // loop covers the remainder.
        if (a % 4 == 0)
            refreshContinuousSceneRect(width);
    }
    refreshContinuousSceneRect(width);
    if (a >= count)
        m_docLoaded = true;
}

void VNLPdfViewer::createAndStartThread()
{
    // Starts behind the pages already laid out. For a document of one page the order is empty, and
    // the thread goes straight to allRendered, which still completes the layout.
    QVector<int> order;
    for (int i = std::max(1, m_pageTops.size()); i < pageCount(); ++i)
        order.append(i);
    startPageThread(order);
}

void VNLPdfViewer::startPageThread(const QVector<int>& order)
{
    if (m_thread) {
        m_thread->requestInterruption();
        m_thread->wait();
        delete m_thread;
    }
    // The thread opens its own document from these bytes, and QByteArray shares them without a
    // copy. Zoom and generation are fixed for its lifetime, so a new zoom needs a new thread.
    m_thread = new VNLPdfThread(this, m_document.impl() ? m_document.impl()->bytes : QByteArray(), m_password,
                                order, m_zoom / 100, m_defaultRotate, m_generation, m_imagePool);
    connect(m_thread, &VNLPdfThread::pageRendered, this, &VNLPdfViewer::placeRenderedPage,
            Qt::QueuedConnection);
    connect(m_thread, &VNLPdfThread::allRendered, this, &VNLPdfViewer::finishRendering, Qt::QueuedConnection);
    m_thread->start(QThread::InheritPriority);
}

// Stays true after the last page is rendered, until completeRendering() has placed everything and
// deleted the thread.
bool VNLPdfViewer::isRendering() const
{
    return m_thread != nullptr;
}

void VNLPdfViewer::placeRenderedPage(int generation, int index, QImage image, QSizeF pageSize)
{
    if (generation != m_generation)
        return;
    m_pending.append({index, std::move(image), pageSize});
    m_placeTimer->start();
}

void VNLPdfViewer::finishRendering(int generation, int count)
{
    if (generation != m_generation)
        return;
    // Only noted here: images may still wait in m_pending, and the layout is complete when they
    // are placed.
    m_pendingFinish = count;
    m_placeTimer->start();
}

void VNLPdfViewer::placePendingPages()
{
    // A few milliseconds of placing per turn of the event loop, then input and painting get their turn.
    QElapsedTimer clock;
    clock.start();
    while (!m_pending.isEmpty() && clock.elapsed() < 8) {
        PendingPage page = m_pending.takeFirst();
        placeContinuousPage(page.index, std::move(page.image), page.size);
        if (page.index % 4 == 0)
            refreshContinuousSceneRect(page.size.width());
        // Frees one of the thread's slots only now that the image has left the queue, which keeps
        // m_pending short.
        if (m_thread)
            m_thread->pagePlaced();
    }
    // Images left over wait for the next turn. The finish is handled only with an empty queue, and
    // the exchange resets it to -1 so that it runs once.
    if (!m_pending.isEmpty())
        m_placeTimer->start();
    else if (m_pendingFinish >= 0)
        completeRendering(std::exchange(m_pendingFinish, -1));
}

void VNLPdfViewer::completeRendering(int count)
{
    const int last = std::min(count, int(m_pageTops.size())) - 1;
    // The width goes from pixels back to points: 1190 pixels at zoom 200 are 595. If the last
    // page's pixmap was let go, the present width is kept.
    if (last >= 0)
        refreshContinuousSceneRect(m_pagesClient->pages().count(last)
                                       ? m_pagesClient->pages()[last].width() * 100 / m_zoom
                                       : m_scene->sceneRect().width());
    m_docLoaded = true;
    if (m_thread) {
        // The thread has sent its last signal but may still be closing its document; a QThread
        // must not be deleted while it runs.
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    m_imagePool->trim();
}

// Loads the page just to read its size in points and closes it again, so callers that loop over
// pages pay for each one.
QSizeF VNLPdfViewer::pageSizeAt(int index) const
{
    VNLPdfPage page = m_document.page(index);
    const QSizeF size = page.size();
    closePage(page);
    return size;
}

int VNLPdfViewer::layoutTop(int index) const
{
    // A top of 0 marks a slot not placed yet. Otherwise the sizes of all earlier pages are read,
    // which costs more the further down the page is.
    if (index < m_pageTops.size() && (index == 0 || m_pageTops[index] != 0))
        return m_pageTops[index];
    // Not placed yet: the layout puts each page 10 points below the whole points of the ones before.
    int top = 9;
    for (int i = 0; i < index; ++i)
        top += 10 + int(pageSizeAt(i).height());
    return top;
}

void VNLPdfViewer::goToPage(int pageNo)
{
    const int count = pageCount();
    if (pageNo < 0)
        pageNo = 1;
    if (pageNo >= count)
        pageNo = count;
    // Taking off the 9 points above the first page makes page 1 scroll to 0. With pages 841.89
    // points high, page 2 starts at 860, so at zoom 150 the bar goes to 851 * 1.5, cut to 1276.
    const double top = layoutTop(std::max(0, pageNo - 1)) - 9;
    verticalScrollBar()->setValue(int(top * m_zoom / 100));
}

// Tells the page from the scroll position, counted from 1. A page gives way to the next once half
// of its slot, height plus gap, has been scrolled past.
int VNLPdfViewer::currentPage() const
{
    const int v = int(verticalScrollBar()->value() / (m_zoom / 100));
    // Without a layout, pages are taken to be as high as the first. At 842 points the slot is 852:
    // a position of 500 is past 426 and gives page 2, while 400 gives page 1.
    if (m_pageTops.isEmpty()) {
        const double s = pageSizeAt(0).height() + 10;
        const int ts = std::max(1, int(s));
        return int(v / s) + 1 + ((v % ts) >= s / 2 ? 1 : 0);
    }
    int k = 0;
    // Finds the last placed page whose slot starts at or above the position; slots still at 0 are
    // passed over.
    for (int i = 1; i < m_pageTops.size(); ++i)
        if (m_pageTops[i] != 0 && m_pageTops[i] - 9 <= v)
            k = i;
    const double slot = m_pageHeights[k] + 10;
    return k + 1 + ((v - (m_pageTops[k] - 9)) >= slot / 2 ? 1 : 0);
}

void VNLPdfViewer::prevPage()
{
    // From page 1 this asks for page 0, which goToPage() turns into the top of the first page.
    goToPage(currentPage() - 1);
}

void VNLPdfViewer::nextPage()
{
    goToPage(currentPage() + 1);
}

// ---- Zoom, rotation ----------------------------------------------------------------------------------

void VNLPdfViewer::applyZoom(double percent)
{
    // Whole percents, at least 10: 89.9 becomes 89 and 4 becomes 10. There is no upper limit here;
    // zoomIn() and the wheel set theirs.
    m_zoom = std::max(std::floor(percent), 10.0);
    // renderPage() replaces the page item, and the new one would start without the cursor.
    const QCursor pageCursor = m_pageItem ? m_pageItem->cursor() : QCursor();
    if (continuous())
        zoomContinuous();
    else
        renderPage();
    afterZoomChange();
    if (m_pageItem)
        m_pageItem->setCursor(pageCursor);
    emit afterZoomSignal();
}

void VNLPdfViewer::zoomContinuous()
{
    // The scene is in points and only the view scales: the items over the pages (annotations, selection
    // highlights, search hits) stay on their words, and the point in the middle of the window stays there.
    const QPointF middle = viewportTransform().inverted().map(QRectF(viewport()->rect()).center());
    // Images of the old zoom must not arrive any more: placeContinuousPage() scales by the zoom of
    // the moment and would give them the wrong size.
    stopThread();
    // The scroll bars move here: the page thread started below renders what comes into sight.
    m_zooming = true;
    setTransform(QTransform().scale(m_zoom / 100, m_zoom / 100).rotate(m_rotateAngle));
    centerOn(middle);
    m_zooming = false;
    // Pages shown scaled until they are rendered again: the one in the middle now, the others by the page
    // thread, nearest the view first, then those the layout still lacks, in order.
    const int shown = placedPageAt(middle.y());
    renderPlacedPage(shown);
    QVector<int> placed;
    int next = 0;
    // Stops at the first page without an item. With pages 0 to 5 of 10 placed and 3 in the middle,
    // the order holds 0, 1, 2, 4 and 5 by distance, then 6 to 9. Those last must stay ascending,
    // as each is put below the one before.
    for (; next < m_continuousItems.size() && m_continuousItems[next]; ++next)
        if (next != shown)
            placed.append(next);
    QVector<int> order = byDistanceFromView(placed);
    for (int i = next; i < pageCount(); ++i)
        order.append(i);
    startPageThread(order);
}

// A point in the gap between two pages belongs to the upper one, and a point above all pages to
// page 0.
int VNLPdfViewer::placedPageAt(double sceneY) const
{
    int index = 0;
    for (int i = 1; i < m_continuousItems.size(); ++i)
        if (m_continuousItems[i] && m_pageTops[i] <= sceneY)
            index = i;
    return index;
}

void VNLPdfViewer::renderPlacedPage(int index)
{
    if (index >= m_continuousItems.size() || !m_continuousItems[index])
        return;
    VNLPdfPage page = m_document.page(index);
    QImage image = rotatedImage(page.renderToImage(m_zoom / 100, m_imagePool.get()));
    const QSizeF size = page.size();
    closePage(page);
    // Without an image the old pixmap stays, scaled by the view.
    if (!image.isNull())
        placeContinuousPage(index, std::move(image), size);
}

void VNLPdfViewer::zoomTo(int percent)
{
    // A zoom chosen by number ends the fit mode.
    m_fitMode = 0;
    applyZoom(percent);
}

void VNLPdfViewer::zoomIn()
{
    zoomTo(int(std::min(m_zoom + 20, 300.0)));
}

void VNLPdfViewer::zoomOut()
{
    // The lower limit comes from applyZoom(): from 20 this asks for 0 and gets 10.
    zoomTo(int(m_zoom - 20));
}

// Only stores the value, for the next drawing to use; 100, 300 and anything outside them are
// ignored.
void VNLPdfViewer::setZoomFactor(double value)
{
    if (value > 100 && value < 300)
        m_zoom = value;
}

// Modes 1 and 2 compute the zoom from the window and the page size; other modes, or a page without
// a size, use percent. Returns whether the zoom changed.
bool VNLPdfViewer::zoom(double percent, int fitMode)
{
    const double old = m_zoom;
    m_fitMode = fitMode;
    QSizeF size;
    if (m_isPdf && !m_currentPage.isEmpty())
        size = m_currentPage.size();
    else if (!m_isPdf && !m_fileName.isEmpty())
        size = QImage(m_fileName).size();
    const QSize port = viewport()->size();
    double next = percent;
    if (size.width() > 0 && size.height() > 0 && (fitMode == 1 || fitMode == 2)) {
        const double wr = port.width() / size.width();
        const double hr = port.height() / size.height();
        // Mode 1 fits the whole page. In a window of 800 by 600, a page of 600 by 800 would be
        // 1066 high at full width, so the height decides: 75. A page of 800 by 400 fits at full
        // width: 100.
        if (fitMode == 1)
            next = std::floor(wr * size.height()) > port.height() ? hr * 100 : wr * 100;
        else
            next = wr * 100;
    }
    applyZoom(next);
    return m_zoom != old;
}

void VNLPdfViewer::fitWidth()
{
    // The present zoom is passed as the value to keep when there is no page to fit.
    zoom(m_zoom, 2);
}

void VNLPdfViewer::fitHeight()
{
    zoom(m_zoom, 1);
}

void VNLPdfViewer::rotate(double angle, RotateDiretion direction)
{
    if (direction == Clockwise || direction == CounterClockwise) {
        // The enum's value is a factor of the angle, so its numbers matter here.
        QGraphicsView::rotate(direction * angle);
        if (direction == Clockwise) {
            m_rotateAngle += angle;
            // Quarter turns stay within 0 to 270: 270 + 90 becomes 0, and below, 0 - 90 becomes
            // 270. mouseMoveEvent() relies on these values.
            if (m_rotateAngle >= 360)
                m_rotateAngle = 0;
        } else {
            m_rotateAngle -= std::abs(angle);
            if (m_rotateAngle < 0)
                m_rotateAngle = 360 - std::abs(angle);
        }
        emit afterRotateSignal(m_rotateAngle);
    } else if (direction == Absolute) {
        // An absolute angle is reached by turning the difference: from 90 to 270 the view turns by
        // 180.
        if (angle > m_rotateAngle) {
            QGraphicsView::rotate(angle - m_rotateAngle);
            m_rotateAngle = angle >= 360 ? 0 : angle;
        } else if (angle < m_rotateAngle) {
            const double diff = m_rotateAngle - angle;
            QGraphicsView::rotate(-diff);
            m_rotateAngle = angle < 0 ? 360 - diff : angle;
        }
    }
    updateTemplatePosition();
}

// ---- Mouse and wheel -----------------------------------------------------------------------------------

bool VNLPdfViewer::hasDiagramItemAt(const QPoint& viewportPos) const
{
    // Looks through the whole stack under the point, so an item counts even if something else lies
    // over it. Page pixmaps fail the cast.
    for (QGraphicsItem* item : items(viewportPos))
        if (dynamic_cast<KVXDiagramItem*>(item))
            return true;
    return false;
}

bool VNLPdfViewer::panning() const
{
    return (m_dragEnable && m_leftDown) || m_middleDown;
}

void VNLPdfViewer::updateCursor()
{
    // Drawing goes before panning: a cross over the page and an arrow around it. The page item has
    // a cursor of its own, so it is set apart from the view's.
    Qt::CursorShape pageShape = Qt::ArrowCursor, viewShape = Qt::ArrowCursor;
    if (m_drawMode) {
        pageShape = Qt::CrossCursor;
    } else if (panning()) {
        pageShape = viewShape = Qt::ClosedHandCursor;
    }
    if (m_pageItem)
        m_pageItem->setCursor(pageShape);
    setCursor(viewShape);
    viewport()->setCursor(viewShape);
}

void VNLPdfViewer::setPdfDragMode(QGraphicsView::DragMode mode)
{
    setDragMode(mode);
    if (m_pageItem) {
        m_scene->clearSelection();
        m_drawMode = false;
        // NoDrag is what switches drawing on, and the other modes switch it off. Without a
        // single-page item, as in the column, only the drag mode itself changes.
        if (mode == QGraphicsView::NoDrag) {
            m_drawMode = true;
            m_pageItem->setCursor(Qt::CrossCursor);
            setCursor(Qt::ArrowCursor);
        } else if (mode == QGraphicsView::RubberBandDrag) {
            m_pageItem->setCursor(Qt::ArrowCursor);
            setCursor(Qt::ArrowCursor);
        }
    }
    update();
}

void VNLPdfViewer::mousePressEvent(QMouseEvent* event)
{
    // Serves twice: as the start of a pan step, and on release to tell a click from a moved item.
    m_lastMousePos = event->pos();
    m_pressOnItem = hasDiagramItemAt(event->pos());
    if (event->button() == Qt::LeftButton)
        m_leftDown = true;
    if (event->button() == Qt::MiddleButton)
        m_middleDown = true;
    // Drawing starts only on the page itself, not on the grey around it.
    if (m_drawMode && event->button() == Qt::LeftButton && m_pageItem &&
        m_pageItem->sceneBoundingRect().contains(mapToScene(event->pos())))
        startDrawing(mapToScene(event->pos()));
    updateCursor();
    QGraphicsView::mousePressEvent(event);
}

void VNLPdfViewer::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        m_middleDown = false;
        QGraphicsView::mouseReleaseEvent(event);
        updateCursor();
        return;
    }
    m_leftDown = false;
    // A drawing in progress comes first, then an item that was moved; what remains is a click or a
    // rubber band.
    if (m_drawingItem) {
        finishDrawing(mapToScene(event->pos()));
    } else if (m_pressOnItem && event->pos() != m_lastMousePos) {
        finishMoves(event);
    } else {
        // A release that began beside the items clears a selection of mixed types, so a rubber
        // band leaves selected only items of one type.
        if (!m_pressOnItem && !m_scene->selectedItems().isEmpty() &&
            !selItemsIsSameType(m_scene->selectedItems())) {
            m_scene->clearSelection();
            update();
        }
        // The view still ends its rubber band.
        QGraphicsView::mouseReleaseEvent(event);
    }
    updateCursor();
}

// Empty, so a double click does not reach the scene's items; the base class would pass it on.
void VNLPdfViewer::mouseDoubleClickEvent(QMouseEvent*) {}

void VNLPdfViewer::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drawingItem) {
        m_drawingItem->drawing(mapToScene(event->pos()));
        return;
    }
    if (m_drawMode || !panning()) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    const QPointF d = mapToScene(event->pos()) - mapToScene(m_lastMousePos);
    QScrollBar* hb = horizontalScrollBar();
    QScrollBar* vb = verticalScrollBar();
    const int h = hb->value(), v = vb->value();
    // In a right-to-left layout the horizontal bar runs the other way.
    const double sign = isRightToLeft() ? -1 : 1;
    double nh = 0, nv = 0;
    // The step is measured along the scene's axes, which turn with the view, while the bars stay
    // upright. At 90 degrees a move along the scene's x runs down the window, so it drives the
    // vertical bar.
    switch (int(m_rotateAngle)) {
    case 0:
        nh = h - sign * d.x(), nv = v - d.y();
        break;
    case 90:
        nh = h + sign * d.y(), nv = v - d.x();
        break;
    case 180:
        nh = h + sign * d.x(), nv = v + d.y();
        break;
    case 270:
        nh = h - sign * d.y(), nv = v + d.x();
        break;
    default:
        break;
    }
    hb->setValue(int(nh));
    vb->setValue(int(nv));
    m_lastMousePos = event->pos();
}

void VNLPdfViewer::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // Plain scrolling needs m_useControlForWheel and a wheel without Ctrl; in the other cases the
    // wheel zooms.
    if (m_useControlForWheel && event->modifiers() != Qt::ControlModifier) {
        const int before = verticalScrollBar()->value();
        QGraphicsView::wheelEvent(event);
        // Paging at the end of the range belongs to the single-page display only.
        if (verticalScrollBar()->value() == before && m_pageTops.isEmpty()) {
            if (delta < 0)
                showNextPage();
            else
                showPreviousPage();
            verticalScrollBar()->setValue(0);
        }
        return;
    }
    const QPoint at = event->position().toPoint();
    const double old = m_zoom;
    // The scene point under the pointer is taken before and after the zoom; the bars then make up
    // for the difference.
    const QPointF s0 = mapToScene(at);
    const double next = delta <= 0 ? m_zoom - 20 : std::min(m_zoom + 20, 300.0);
    zoomTo(int(next));
    const QPointF s1 = mapToScene(at);
    if (m_drawingItem) {
        m_drawingItem->drawing(s1);
        // The scene has grown with the zoom, so the start point moves along: from 100 to 120, a
        // start at 50 goes to 60.
        m_drawingItem->startDraw(m_drawingItem->startPoint() * (m_zoom / old));
    }
    // Single page, from 100 to 120: what was at 200 is now at 240, so with 210 under the pointer
    // the bar moves by 30. In the column a difference of 5 points at 120 is 6 pixels.
    QPointF shift;
    if (m_pageTops.isEmpty())
        shift = s0 / (old / 100) * (m_zoom / 100) - s1; // the scene is in pixels of the zoom
    else
        shift = (s0 - s1) * (m_zoom / 100); // the scene is in points, the view scales
    verticalScrollBar()->setValue(verticalScrollBar()->value() + int(std::lround(shift.y())));
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + int(std::lround(shift.x())));
    event->accept();
}

bool VNLPdfViewer::WorldPtToScreenPt(double x, double y, QPoint& out)
{
    // x and y are taken as a position in the view widget, cut to whole pixels; neither scroll
    // position nor zoom enters.
    out = mapToGlobal(QPoint(int(x), int(y)));
    return true;
}
