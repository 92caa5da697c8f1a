#pragma once

#include "HarlLibExport.h"
#include "VNLPdfDocument.h"
#include "VNLPdfPage.h"
#include "raster/QMultiImage.h"
#include "viewers/PictureRegistry.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class DrawingReadPage;
class FileViewNote;
class KVXPushButton;
class QLabel;
class QMultiImageViewer;
class QStackedLayout;
class QTimer;

// One side of a picture comparison: an empty page with an open button until a file is shown, then a
// title bar ("[file name]") above the picture. A raster file is one tile, read off the window's thread as
// the viewer reads pictures, unless it was read already (PictureRegistry): then it is shown as read; of a PDF
// the first page is rendered with its longer side at the render size, in tiles of at most TileSize pixels. A
// comparison of two pages of different sizes renders both at one scale: the render size then spans a length
// it gives (the larger page's longer side).
class HARLLIB_EXPORT ImageFileViewWidget : public QWidget
{
    Q_OBJECT
public:
    enum Page : int
    {
        EmptyPage = 0,
        ImagePage = 1
    };
    // No rendered bitmap is larger than this on either side.
    static constexpr int TileSize = 3000;
    static constexpr int DefaultRenderSize = 2000;
    // Annotations drawn, images not smoothed.
    static constexpr int RenderFlags = 0x2001;
    // A picture read that lasts longer than this shows its progress, with Cancel, in place of the view.
    static constexpr int ReadPageDelayMs = 300;

    ImageFileViewWidget(QWidget* parent, bool showClose);
    ~ImageFileViewWidget() override;

    // Shows a file. The file already shown, or already being read, does nothing. A picture is read on the
    // drawings' reader thread: open returns at once, the view goes on showing what it showed and answering,
    // and opened follows once the picture is shown; a newer open supersedes a read under way. A picture
    // read already, and a PDF page, are shown before open returns. A file that cannot be read is named in a
    // message; the view then keeps what it showed and says so with openStopped.
    void open(const QString& file, bool isClicked);
    // Back to the empty page; a view that showed a file says so with closed(). A read under way stops.
    void close();
    // A picture is being read for the view.
    bool isLoading() const { return !m_read.isNull(); }
    QString loadingFile() const;
    // The read under way has lasted: its page, with its progress and Cancel, is the view's page.
    bool isReadPageShown() const;
    // Stops the read under way (its Cancel); the view goes on showing what it showed.
    void cancelOpen();

    bool hasOpend() const { return m_opened; }
    QString fileName() const { return m_fileName; }
    QMultiImage image() const { return m_image; }
    QMultiImageViewer* viewer() const { return m_viewer; }
    int renderSize() const { return m_renderSize; }
    bool isPDFImage() const { return !m_page.isEmpty(); }
    // Of the shown PDF: the page shown (from 1) and how many the document has; 0 for a picture.
    int shownPage() const { return m_page.isEmpty() ? 0 : m_page.number() + 1; }
    int pageCount() const { return m_page.isEmpty() ? 0 : m_document.pageCount(); }
    int currentPage() const;
    QString fileLabelText() const;
    // A note across the view (why Compare did not start); an empty text hides it.
    void setNote(const QString& text);
    QString note() const;

    // Stores the size and renders a shown PDF page again at it.
    void setRenderSize(int size);
    // The longer side, in points, of the shown PDF page; 0 without one.
    double pageSpan() const;
    // The length in points that the render size spans; 0 (the default, and after another file is opened)
    // is the shown page's own longer side. True when the shown page was rendered again for it.
    bool setRenderSpan(double points);
    double renderSpan() const { return m_renderSpan; }
    // The shown PDF page rendered at size from a document of the renderer's own, so that it may run on any
    // thread while the view goes on showing its picture; it touches nothing of the view. Without a PDF page
    // it gives an empty picture.
    std::function<QMultiImage()> pageRenderer(int size) const;
    // Shows a picture of the shown page that a pageRenderer made at size; size becomes the render size.
    void showRenderedPage(const QMultiImage& image, int size);
    void setFileNameTipFormat(const QString& format) { m_tipFormat = format; }
    QString fileNameTipFormat() const { return m_tipFormat; }
    void redraw();
    void setPanEnable(bool on);
    void setDrawTempEnable(bool on);

    // The kinds of file the open dialog offers.
    static QString openFileFilter() { return QStringLiteral("All Files (*.pdf *.bmp *jpg *jpeg *png )"); }
    // Columns and rows of a page rendered at width x height pixels.
    static QSize tileGrid(const QSize& pixels);
    // The pixel size of a page of the given size in points whose longer side is renderSize pixels;
    // empty for a page without extent.
    static QSize renderedSize(const QSizeF& points, int renderSize);
    // The same at the scale where span points are renderSize pixels (the page's own longer side when
    // span is shorter).
    static QSize renderedSize(const QSizeF& points, int renderSize, double span);

    // Start folder of the open-file dialog, shared by all views of this kind.
    static QString s_lastDir;

signals:
    void opened(QString file, bool isClicked);
    // An open ended without showing its file: it could not be read (failed), or the read was cancelled or
    // superseded.
    void openStopped(QString file, bool failed);
    // The shown file was closed: whoever showed its picture elsewhere drops it too.
    void closed();
    // The read page came up, or the read it showed ended (isReadPageShown tells which).
    void readChanged();

public slots:
    void onClose();
    void onOpen(bool checked);
    void onOpen();

private:
    QWidget* makeEmptyPage(const QString& images);
    QWidget* makeTitleBar(const QString& images, bool showClose);
    // Reads the file into the document and page, or the raster into the image; false with the reason
    // when it cannot be shown.
    bool load(const QString& file, QString& reason);
    bool loadPdf(const QString& file, QString& reason);
    // Starts the read of a picture; it is shown by onPictureRead.
    bool loadRaster(const QString& file, QString& reason);
    void onPictureRead(DrawingReadPage* page, const QImage& picture, const QString& error);
    // The picture, read here or before, in the viewer.
    void takePicture(const PictureRegistry::Held& picture);
    void showReadPage();
    // Ends the read under way, if any, without its picture; the file it read.
    QString stopRead();
    // The file is shown: the view's page, fit, title and opened.
    void showOpened(const QString& file, bool isClicked);
    void renderPage(int size);
    static QMultiImage renderTiles(const VNLPdfPage& page, int size, double span);
    void gotoPage(int pageNo);
    static void openDocument(const QString& file, const QString& password, VNLPdfDocument& doc);
    static void closeDocument(VNLPdfDocument& doc);
    static void closePage(VNLPdfPage& page);
    void fitCamera();
    void showFailure(const QString& file, const QString& reason);

    KVXPushButton* m_openButton = nullptr;
    KVXPushButton* m_closeButton = nullptr;
    QLabel* m_fileLabel = nullptr;
    QMultiImageViewer* m_viewer = nullptr;
    bool m_opened = false;
    QString m_fileName;
    QString m_tipFormat;
    VNLPdfDocument m_document;
    VNLPdfPage m_page;
    QMultiImage m_image;
    // The picture file shown, as it was read: held while it is shown, so that others show it without a read.
    PictureRegistry::Held m_picture;
    int m_renderSize = DefaultRenderSize;
    double m_renderSpan = 0;
    QStackedLayout* m_pages = nullptr;
    FileViewNote* m_note = nullptr;
    // The read under way, its page (shown once the read lasts) and whom it is for.
    QPointer<DrawingReadPage> m_read;
    bool m_readIsClicked = false;
    QTimer* m_readPageDelay = nullptr;
};
