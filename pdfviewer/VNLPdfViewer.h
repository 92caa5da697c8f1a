#pragma once

#include "IG2DViewerProxy.h"
#include "KVXDiagramType.h"
#include "KVXPdfViewerExport.h"
#include "VNLPdfDocument.h"
#include "VNLPdfPage.h"
#include "VNLPdfText.h"

#include <QGraphicsView>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <memory>

class KVXDiagramItem;
class KVXDiagramRectItem;
class KVXPdfScence;
class QFont;
class QStandardItem;
class QTimer;
class QTreeView;
class VNLBookMarkTree;
class VNLPdfBookMark;
class VNLPdfImagePool;
class QGraphicsPixmapItem;
class QPainter;
class QPrinter;
class VNLPdfPagesClient;
class VNLPdfThread;

// Shows a PDF (one page at a time, or every page stacked in one scene) or a raster image, with zoom,
// rotation, panning, wheel paging and text selection.
class KVXPDFVIEWER_EXPORT VNLPdfViewer : public QGraphicsView, public IG2DViewerProxy
{
    Q_OBJECT
public:
    enum RotateDiretion
    {
        Clockwise = 1,
        CounterClockwise = -1,
        Absolute = 2
    };

    // Kinds of the items the viewer places itself (item data key 0).
    enum ItemKind
    {
        ContinuousPageItem = 1,
        SearchHitItem = 2,
        SelectionItem = 3,
        SinglePageItem = 100
    };

    VNLPdfViewer();
    ~VNLPdfViewer() override;

    int open(const QString& fileName, const QString& password = QString());
    static int tryOpenPDF(const QString& fileName, const QString& password = QString());
    static int pageCount(const QString& fileName, const QString& password);
    void closePdf();
    void clearPageView();

    bool isPDF() const { return m_isPdf; }
    QString fileName() const { return m_fileName; }
    bool isDocLoaded() const { return m_docLoaded; }
    int pageCount() const;
    VNLPdfPage currentPageObj() const { return m_currentPage; }
    VNLPdfPagesClient* pagesClient() const { return m_pagesClient; }
    QGraphicsScene* scene() const;
    void save() {}
    void singlePage() {}
    void saveAs(const QString&) {}

    // Single-page display.
    void showPage(int pageNo);
    void showPreviousPage();
    void showNextPage();
    int currPageNo() const;

    // Continuous display.
    void renderAllPage(int startIndex);
    void goToPage(int pageNo);
    void prevPage();
    void nextPage();
    int currentPage() const;
    void createAndStartThread();
    // True while the page thread renders.
    bool isRendering() const;
    // Scene tops of the pages placed so far in the continuous layout.
    QVector<int> pageTops() const { return m_pageTops; }
    // The continuous layout keeps the rendered pages nearest the view within this many bytes of pixels
    // (those in sight always); the others show white until they come into sight and are rendered again.
    static constexpr qint64 KeptPageBytes = qint64(64) << 20;

    // Zoom and view.
    void zoomTo(int percent);
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void fitHeight();
    void setZoomFactor(double value);
    double zoomFactor() const { return m_zoom; }
    int fitMode() const { return m_fitMode; }
    void rotate(double angle, RotateDiretion direction);
    double rotateAngle() const { return m_rotateAngle; }
    void setDefaultRotate(double angle) { m_defaultRotate = angle; }
    void setUseControlForWheel(bool use) { m_useControlForWheel = use; }
    void setDragEnable(bool enable) { m_dragEnable = enable; }
    void setPdfDragMode(QGraphicsView::DragMode mode);
    bool drawMode() const { return m_drawMode; }

    // Text selection.
    QString selectedText() const;
    QList<QString> getSelectionText() const { return m_selectedTexts; }
    QList<VNLPdfText> selectedWords() const { return m_selectedWords; }
    static void setItemId(QGraphicsItem* item, int id);
    static int itemId(const QGraphicsItem* item);
    // Highlights the hits of text on page pageNo (1-based); returns the number of hits.
    int findText(int pageNo, const QString& text = QString());

    // Outline.
    QTreeView* bookmarkTreeView();
    void updateBookMarks();
    const QList<VNLPdfBookMark*>& getBookMarks() const { return m_bookmarks; }

    // Annotation items.
    KVXDiagramItem* newItem(KVXDiagramType type);
    bool appendItem(KVXDiagramItem* item);
    QList<QGraphicsItem*> findItems(KVXDiagramType type) const;
    QList<KVXDiagramItem*> allItems() const;
    QList<QGraphicsItem*> selectedItems() const;
    QList<KVXDiagramItem*> getSelectedIdentifyAreas() const;
    QList<int> getSelectItemsID() const;
    void clearItems();
    void clearItems(KVXDiagramType type);
    void deleteSelectedItems();
    void adjItemZValuebyArea();
    void updateTemplatePosition();
    static QRectF calTextDisplayCoord(const QRectF& rect, const QString& text, const QFont& font,
                                      double scale);
    static QRectF calDiaplayPos(const QPointF& pos, const QSizeF& size);
    // Selects the annotation items of the main scene whose IDs are listed, and only those.
    void setSelectItems(const QList<int>& ids);
    KVXDiagramItem* drawingItem() const;

    // Printing, driven by the owner page by page: preparePrint, preparePrintPdf, then for each page
    // preparePage, items appended in print mode, printPages; at the end clearPrintDoc.
    // The composed page stays within PrintPixelBudget pixels and is printed in bands of PrintBandRows rows.
    static constexpr qint64 PrintPixelBudget = 40000000;
    static constexpr int PrintBandRows = 512;
    struct PrintGeometry
    {
        double length = 0;      // the composed page's shorter side, pixels
        double pageScale = 0;   // page points to composed pixels
        double paperScale = 0;  // composed pixels over paper device pixels
        QSizeF imageSize{0, 0}; // before truncation
    };
    // How a page of pageSize points is composed for paper of paperSize device pixels.
    static PrintGeometry printGeometry(const QSizeF& pageSize, const QSizeF& paperSize);
    void preparePrint(const QPrinter* printer);
    void preparePrintPdf(const QString& fileName, const QString& password = QString());
    void clearPrintDoc();
    // False (and an empty composition) without printer, print document or such a page.
    bool preparePage(int pageNo, bool render = true);
    void printPages(QPainter* painter);
    bool printMode() const { return m_printMode; }
    KVXPdfScence* printScene() const { return m_printScene; }

    bool WorldPtToScreenPt(double x, double y, QPoint& out) override;
    QHash<QString, QString> getAttributes(const QString& key) override;
    void loadFirstText(int) override {}

signals:
    void bookmarkLoaded();
    void selectionText(QList<QString> strList);
    void beforeDrawItemSignal();
    void afterDrawItemSignal(void* item);
    void afterMoveItemSignal(void* item);
    void afterMoveItemsSignal(QList<void*> itemList);
    void afterMoveItemEndSignal();
    void afterDragItemSignal(void* item);
    void afterDelItemSignal(QList<int> itemIdList);
    void afterRotateSignal(double dAngle);
    void afterGotoPageSignal(int pageNo);
    void afterZoomSignal();

public slots:
    void selectArea(QRect rect, QPointF fromScene, QPointF toScene);
    void removeItems(int kind);

protected:
    static int openDocument(const QString& fileName, const QString& password, VNLPdfDocument& document);
    static void closeDocument(VNLPdfDocument& document);
    static void closePage(VNLPdfPage& page);
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    bool hasDiagramItemAt(const QPoint& viewportPos) const;
    KVXPdfScence* pdfScene() const;
    void updateItemPosition(KVXDiagramItem* item);
    static QRectF real2Display(const QRectF& rect, double scale);
    static QRectF display2Real(const QRectF& rect, double scale);

    KVXPdfScence* m_scene;
    KVXPdfScence* m_printScene;
    VNLPdfDocument m_document;
    VNLPdfDocument m_printDocument;
    VNLPdfPage m_currentPage;
    bool m_printMode = false;
    bool m_drawMode = false;
    bool m_pressOnItem = false;
    QGraphicsPixmapItem* m_pageItem = nullptr;
    KVXDiagramRectItem* m_drawingItem = nullptr;

private slots:
    void on_switchToPage(int pageNo);
    void placeRenderedPage(int generation, int index, QImage image, QSizeF pageSize);
    void finishRendering(int generation, int pageCount);
    void placePendingPages();
    void renderPagesInSight();

private:
    void renderPage();
    bool zoom(double percent, int fitMode);
    void applyZoom(double percent);
    // True while the continuous layout is shown.
    bool continuous() const { return !m_pageTops.isEmpty(); }
    void zoomContinuous();
    // The index of the placed page whose slot holds the scene height y.
    int placedPageAt(double sceneY) const;
    void renderPlacedPage(int index);
    void startPageThread(const QVector<int>& order);
    // The placed pages whose slot meets the visible part of the scene.
    QVector<int> pagesInSight() const;
    // pages sorted by the distance of their slot from the middle of the view.
    QVector<int> byDistanceFromView(QVector<int> pages) const;
    // Lets go of the pixmaps of the pages farthest from the view until the kept ones fit KeptPageBytes.
    void keepWithinBudget();
    void releasePagePixmap(int index);
    // Scene units per page point of the annotation items: the zoom in the single-page display (its scene is
    // in pixels), 1 in the continuous layout (its scene is in points and the view scales).
    double itemScale() const { return continuous() ? 1.0 : m_zoom / 100; }
    void placeContinuousPage(int index, QImage image, const QSizeF& pageSize);
    void completeRendering(int pageCount);
    void refreshContinuousSceneRect(double pageWidth);
    void stopThread();
    QImage rotatedImage(const QImage& image) const;
    QSizeF pageSizeAt(int index) const;
    // The scene top of page index in the continuous layout, placed or not.
    int layoutTop(int index) const;
    bool panning() const;
    void updateCursor();
    void addHighlight(const VNLPdfText& word, int pageIndex);
    void clearBookMarks();
    void loadBookMarks(void* entry, QList<VNLPdfBookMark*>& list);
    VNLPdfBookMark* loadBookMark(void* entry);
    VNLPdfBookMark* outPutTitle(void* entry);
    void appendBookmarks(VNLBookMarkTree* tree, const QList<VNLPdfBookMark*>& list, QStandardItem* parent);
    void zoomAllDiagramRectItem();
    void zoomAllDiagramTextItem();
    void afterZoomChange();
    bool selItemsIsSameType(const QList<QGraphicsItem*>& items) const;
    void startDrawing(const QPointF& scenePos);
    void finishDrawing(const QPointF& scenePos);
    void finishMoves(QMouseEvent* event);
    void paintBands(QPainter* painter, QGraphicsScene* scene);

    VNLPdfPagesClient* m_pagesClient;
    const QPrinter* m_printer = nullptr;
    bool m_printComposed = false;
    VNLBookMarkTree* m_bookmarkTree = nullptr;
    QList<VNLPdfBookMark*> m_bookmarks;
    double m_zoom = 100;
    int m_fitMode = 0;
    QList<VNLPdfText> m_selectedWords;
    QList<QString> m_selectedTexts;
    bool m_docLoaded = false;
    QPoint m_lastMousePos;
    double m_rotateAngle = 0;
    bool m_middleDown = false;
    double m_defaultRotate = 0;
    bool m_isPdf = false;
    QString m_fileName;
    QString m_password;
    bool m_hasOpened = false;
    bool m_useControlForWheel = true;
    bool m_dragEnable = false;
    bool m_leftDown = false;

    // The continuous layout: extent (left, top, right, bottom) and the page tops, per viewer.
    QRect m_extent = QRect(QPoint(0, 0), QPoint(-1, -1));
    QVector<int> m_pageTops;
    QVector<double> m_pageHeights;
    // The page items of the continuous layout by page index (null where none is placed yet).
    QVector<QGraphicsPixmapItem*> m_continuousItems;
    VNLPdfThread* m_thread = nullptr;
    int m_generation = 0;
    bool m_zooming = false;
    // Pages the thread has rendered, placed a few at a time so that the GUI thread stays responsive.
    struct PendingPage
    {
        int index;
        QImage image;
        QSizeF size;
    };
    QList<PendingPage> m_pending;
    int m_pendingFinish = -1; // the page count once the thread has rendered the last page
    QTimer* m_placeTimer;
    // Buffers of page images let go, drawn into again by the page thread.
    std::shared_ptr<VNLPdfImagePool> m_imagePool;
};
