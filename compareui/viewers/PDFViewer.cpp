#include "viewers/PDFViewer.h"

#include "VNLPdfBookMark.h"
#include "VNLPdfCore.h"
#include "VNLPdfDocumentImpl.h"
#include "raster/PictureOnPage.h"
#include "viewers/RasterFileReader.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QWheelEvent>

#include <algorithm>
#include <climits>

namespace {

// No title of a real outline comes near this; a larger size is a broken entry.
constexpr unsigned MaxTitleBytes = 1u << 16;
// A broken outline may loop back on itself: stop reading it well past any real one.
constexpr int MaxBookMarkDepth = 64;
constexpr int MaxBookMarks = 1 << 16;

QString engineErrorText(long code)
{
    switch (code) {
    case 0:
        return QStringLiteral("no error reported");
    case 2:
        return QStringLiteral("the file could not be read");
    case 3:
        return QStringLiteral("not a PDF file or damaged");
    case 4:
        return QStringLiteral("wrong or missing password");
    case 5:
        return QStringLiteral("unsupported security scheme");
    default:
        return QStringLiteral("unknown error");
    }
}

// A picture drawn at the view's scale.
QImage pictureAtScale(const QImage& picture, double scale)
{
    if (picture.isNull() || scale == 1.0)
        return picture;
    return picture.scaled(int(picture.width() * scale), int(picture.height() * scale), Qt::IgnoreAspectRatio,
                          Qt::FastTransformation);
}

} // namespace

PDFViewer::PDFViewer(QWidget* parent) : QImageViewer(parent)
{
    VNLPdfCore::getInstance()->fPDFInitLibrary(nullptr);
}

PDFViewer::~PDFViewer()
{
    close();
    VNLPdfCore::getInstance()->fPDFDestroyLibrary();
}

bool PDFViewer::isSameFile(const QString& file) const
{
    // The file system decides: case matters, links and dot segments do not. A file that is no longer
    // open (after close) opens again.
    if (fileName().isEmpty() || file.isEmpty())
        return false;
    if (m_isPDF ? m_document.handle() == nullptr : getImage().isNull())
        return false;
    const QFileInfo a(file), b(fileName());
    const QString ca = a.canonicalFilePath(), cb = b.canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return a.absoluteFilePath() == b.absoluteFilePath();
}

bool PDFViewer::open(const QString& file, const QString& password)
{
    if (isSameFile(file))
        return true;
    setFileName(file);
    m_error.clear();
    m_isPDF = QFileInfo(file).suffix().toLower() == QLatin1String("pdf");
    releaseDocument();
    if (m_isPDF) {
        setScaleType(RenderScale);
        if (!openDocument(file, password, m_document)) {
            const QFileInfo info(file);
            QString reason = engineErrorText(VNLPdfCore::getInstance()->fPDFGetLastError());
            if (!info.isFile() || !info.isReadable())
                reason = QStringLiteral("the file could not be read");
            else if (info.size() == 0) // the engine calls no bytes a damaged PDF
                reason = QStringLiteral("the file is empty");
            openFailed(file, reason);
            return false;
        }
        // A file cut short may still parse as a document, one whose pages are all lost.
        if (m_document.pageCount() < 1) {
            openFailed(file, QStringLiteral("no page could be read; the file is damaged or incomplete"));
            return false;
        }
    } else {
        setScaleType(TransformScale);
        QImage image = renderPage(scale());
        if (image.isNull()) {
            openFailed(file, QStringLiteral("not a picture this viewer can read"));
            return false;
        }
        setImage(image);
    }
    updateCursor();
    return true;
}

void PDFViewer::showPicture(const QString& file, const PictureRegistry::Held& picture)
{
    setFileName(file);
    m_error.clear();
    m_isPDF = false;
    releaseDocument();
    setScaleType(TransformScale);
    if (!picture) {
        QImage none;
        setImage(none);
        updateCursor();
        return;
    }
    m_picture = picture;
    QImage image = pictureAtScale(picture->image, scale());
    // The reductions are of the picture's own pixels.
    if (scale() == 1.0)
        setImage(image, picture->reductions);
    else
        setImage(image);
    updateCursor();
}

void PDFViewer::openFailed(const QString& file, const QString& reason)
{
    qWarning().noquote() << "PDFViewer: cannot open" << file << "-" << reason;
    m_error = reason;
    closeDocument(m_document);
    setFileName(QString());
    m_isPDF = false;
    // Nothing of the previous file stays on screen under a file that did not open.
    QImage none;
    setImage(none);
    updateCursor();
}

void PDFViewer::releaseDocument()
{
    m_picture = nullptr;
    closePage(m_page);
    closeDocument(m_document);
    if (m_bookMarks) {
        qDeleteAll(*m_bookMarks);
        delete m_bookMarks;
        m_bookMarks = nullptr;
    }
}

void PDFViewer::close()
{
    releaseDocument();
}

bool PDFViewer::openDocument(const QString& fileName, const QString& password, VNLPdfDocument& document)
{
    auto* impl = new VNLPdfDocumentImpl;
    impl->fileName = fileName;
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly)) {
        impl->bytes = file.readAll();
        file.close();
    }
    // The engine reads from the bytes for as long as the document is open; the block keeps them.
    impl->document = VNLPdfCore::getInstance()->fPDFLoadMemDocument(
        impl->bytes.constData(), int(std::min<qint64>(impl->bytes.size(), INT_MAX)), password);
    document = VNLPdfDocument(impl);
    return impl->document != nullptr;
}

void PDFViewer::closeDocument(VNLPdfDocument& document)
{
    if (document.handle()) {
        VNLPdfCore::getInstance()->fPDFCloseDocument(document.handle());
        document.impl()->document = nullptr;
    }
    document.clear();
}

void PDFViewer::closePage(VNLPdfPage& page)
{
    if (page.handle())
        VNLPdfCore::getInstance()->fPDFClosePage(page.handle());
    page.clear();
}

void PDFViewer::showPage(int pageNo)
{
    if (m_isPDF) {
        closePage(m_page);
        const int index = std::max(0, std::min(m_document.pageCount() - 1, pageNo - 1));
        m_page = m_document.page(index);
        QImage image = renderPage(scale());
        if (image.isNull())
            return;
        setImage(image);
    }
    emit afterGotoPageSignal(pageNo);
}

int PDFViewer::currPageNo() const
{
    if (!m_isPDF)
        return 1;
    if (m_document.isEmpty() || m_page.isEmpty())
        return -1;
    return m_page.number() + 1;
}

int PDFViewer::pageCount() const
{
    if (fileName().isEmpty())
        return -1;
    return m_isPDF ? m_document.pageCount() : 1;
}

void PDFViewer::rotate(double degrees)
{
    setRotation(rotation() + degrees);
    // The turned page has another extent: the scroll bars follow it.
    emit imagePositionChanged();
    update();
}

void PDFViewer::fitHeight()
{
    // Fits the page as it is turned on screen.
    zoom();
}

QImage PDFViewer::renderPage(double scale)
{
    if (m_isPDF)
        return m_page.renderToImage(scale);
    // Shown as it lies on the page: transparent pixels are white, whatever colour they store.
    return pictureAtScale(pictureOnPage(RasterFileReader::read(fileName())), scale);
}

QImage PDFViewer::getScaledImage(double scale)
{
    return renderPage(scale);
}

QImage PDFViewer::getScaledImage(int width, int height, Qt::AspectRatioMode, Qt::TransformationMode)
{
    QSizeF size;
    if (m_isPDF) {
        if (m_page.isEmpty())
            return QImage();
        size = m_page.size();
    } else {
        if (getImage().isNull())
            return QImage();
        size = getImage().size();
    }
    if (size.width() <= 0 || size.height() <= 0)
        return QImage();
    return getScaledImage(std::min(width / size.width(), height / size.height()));
}

void PDFViewer::wheelEvent(QWheelEvent* event)
{
    if (!useControlForWheel() || event->modifiers() == Qt::ControlModifier) {
        QImageViewer::wheelEvent(event);
        return;
    }
    // The scroll area around the viewer scrolls instead.
    if (QObject* parent = parentWidget())
        parent->event(event);
}

void PDFViewer::akeyPressEvent(QKeyEvent* event)
{
    if (QObject* parent = parentWidget())
        parent->event(event);
}

QList<VNLPdfBookMark*> PDFViewer::getBookMarks()
{
    if (!m_isPDF || m_document.isEmpty())
        return {};
    if (!m_bookMarks) {
        m_bookMarks = new QList<VNLPdfBookMark*>;
        m_bookMarkCount = 0;
        if (void* first = VNLPdfCore::getInstance()->fPDFBookmarkGetFirstChild(m_document.handle(), nullptr))
            loadBookMarks(first, *m_bookMarks);
    }
    return *m_bookMarks;
}

void PDFViewer::loadBookMarks(void* first, QList<VNLPdfBookMark*>& list)
{
    loadBookMarks(first, list, 0);
}

void PDFViewer::loadBookMarks(void* first, QList<VNLPdfBookMark*>& list, int depth)
{
    VNLPdfCore* core = VNLPdfCore::getInstance();
    for (void* entry = first; entry && m_bookMarkCount < MaxBookMarks;
         entry = core->fPDFBookmarkGetNextSibling(m_document.handle(), entry)) {
        VNLPdfBookMark* mark = outPutTitle(entry);
        ++m_bookMarkCount;
        if (depth < MaxBookMarkDepth) {
            if (void* child = core->fPDFBookmarkGetFirstChild(m_document.handle(), entry))
                loadBookMarks(child, mark->child(), depth + 1);
        }
        list.append(mark);
    }
}

VNLPdfBookMark* PDFViewer::loadBookMark(void* entry)
{
    VNLPdfBookMark* mark = outPutTitle(entry);
    if (void* child = VNLPdfCore::getInstance()->fPDFBookmarkGetFirstChild(m_document.handle(), entry))
        loadBookMarks(child, mark->child(), 1);
    return mark;
}

VNLPdfBookMark* PDFViewer::outPutTitle(void* entry)
{
    VNLPdfCore* core = VNLPdfCore::getInstance();
    QString title;
    // The size in bytes of the UTF-16 title with its terminating NUL.
    const unsigned size = core->fPDFBookmarkGetTitle(entry, nullptr, 0);
    if (size >= 2 && size <= MaxTitleBytes) {
        QVector<ushort> buffer(int(size / 2) + 1, 0);
        core->fPDFBookmarkGetTitle(entry, buffer.data(), size);
        title = QString::fromUtf16(buffer.constData(), int(size / 2) - 1);
    }
    // An entry without a destination (a title only, or a link elsewhere) leads to no page: -1.
    void* dest = core->fPDFBookmarkGetDest(m_document.handle(), entry);
    const int page = dest ? int(core->fPDFDestGetPageIndex(m_document.handle(), dest)) : -1;
    return new VNLPdfBookMark(title, page);
}
