#pragma once

#include "HarlLibExport.h"
#include "VNLPdfDocument.h"
#include "VNLPdfPage.h"
#include "viewers/PictureRegistry.h"
#include "viewers/QImageViewer.h"

#include <QList>

class VNLPdfBookMark;
class QKeyEvent;

// One page of a PDF document, or one raster picture, in the image viewer. PDF pages are rendered through
// the PDF layer at the viewer's scale and rendered anew at every zoom step. Each viewer holds one
// reference on the PDF engine for its lifetime.
class HARLLIB_EXPORT PDFViewer : public QImageViewer
{
    Q_OBJECT

public:
    explicit PDFViewer(QWidget* parent = nullptr);
    ~PDFViewer() override;

    // Opens a PDF (shown from the next showPage) or a raster picture. False when the file does not open:
    // the viewer then holds no file (the reason is logged and kept in errorString).
    bool open(const QString& file, const QString& password);
    bool open(const QString& file) override { return open(file, QString()); }
    // Shows a picture read elsewhere (on a worker, as it lies on the page, with its reductions) as open
    // shows the picture of that file; the viewer holds it while it shows it.
    void showPicture(const QString& file, const PictureRegistry::Held& picture);
    void close() override;
    // Why the last open failed, in words for the user; empty after an open that succeeded.
    QString errorString() const { return m_error; }

    // Shows page pageNo (counted from 1, clamped to the document) and reports the number asked for.
    void showPage(int pageNo);
    int currPageNo() const;
    int pageCount() const;
    bool isPDF() const { return m_isPDF; }
    void rotate(double degrees);
    void fitHeight();

    // The outline, read on the first call; the viewer keeps the bookmarks. Empty without a PDF.
    QList<VNLPdfBookMark*> getBookMarks();
    void loadBookMarks(void* first, QList<VNLPdfBookMark*>& list);
    VNLPdfBookMark* loadBookMark(void* entry);
    VNLPdfBookMark* outPutTitle(void* entry);

    QImage getScaledImage(double scale) override;
    QImage getScaledImage(int width, int height, Qt::AspectRatioMode aspectMode,
                          Qt::TransformationMode transformMode) override;

    // Fills document from the file; false when the engine does not open it (the document then holds
    // the file's bytes without an engine handle).
    static bool openDocument(const QString& fileName, const QString& password, VNLPdfDocument& document);
    static void closeDocument(VNLPdfDocument& document);
    static void closePage(VNLPdfPage& page);

    virtual void akeyPressEvent(QKeyEvent* event);

signals:
    void afterGotoPageSignal(int pageNo);

protected:
    QImage renderPage(double scale);
    void wheelEvent(QWheelEvent* event) override;

private:
    bool isSameFile(const QString& file) const;
    void releaseDocument();
    void openFailed(const QString& file, const QString& reason);
    void loadBookMarks(void* first, QList<VNLPdfBookMark*>& list, int depth);

    VNLPdfDocument m_document;
    VNLPdfPage m_page;
    // The picture shown, as it was read.
    PictureRegistry::Held m_picture;
    QList<VNLPdfBookMark*>* m_bookMarks = nullptr;
    bool m_isPDF = false;
    int m_bookMarkCount = 0;
    QString m_error;
};
