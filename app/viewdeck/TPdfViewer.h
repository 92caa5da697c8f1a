#pragma once

#include "ViewDeckExport.h"

#include <QWidget>

class PDFScrollArea;
class PDFViewer;
class VNLPdfBookMark;

// The viewer of one PDF document or raster picture in the viewer frame: a PDF viewer in a scroll area,
// zoomed by every wheel turn and panned by dragging. Remembers the bookmark chosen last.
class VIEWDECK_EXPORT TPdfViewer : public QWidget
{
    Q_OBJECT

public:
    explicit TPdfViewer(QWidget* parent = nullptr);
    ~TPdfViewer() override;

    PDFViewer* viewer() const;
    PDFScrollArea* scrollArea() const { return m_scrollArea; }

    // Not owned: it belongs to the viewer's bookmark list.
    VNLPdfBookMark* currentBookMark() const { return m_currentBookMark; }
    void setCurrentBookMark(VNLPdfBookMark* bookMark) { m_currentBookMark = bookMark; }

private:
    PDFScrollArea* m_scrollArea;
    VNLPdfBookMark* m_currentBookMark = nullptr;
};
