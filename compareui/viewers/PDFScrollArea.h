#pragma once

#include "HarlLibExport.h"

#include <QWidget>

class PDFViewer;
class QScrollBar;

// A PDF viewer between a horizontal and a vertical scroll bar (one bar unit is 10 pixels of the viewer's
// offset). Scrolls with the wheel and the keys and turns the page when scrolled past either end of one.
class HARLLIB_EXPORT PDFScrollArea : public QWidget
{
    Q_OBJECT

public:
    PDFScrollArea(PDFViewer* viewer, QWidget* parent = nullptr);

    PDFViewer* viewer() const { return m_viewer; }
    QScrollBar* horizontalScrollBar() const { return m_horiScrollBar; }
    QScrollBar* verticalScrollBar() const { return m_vertScrollBar; }
    // Moves both bars; past the end of a PDF page it turns to the next or previous page.
    void scroll(int h, int v);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void horiScrollBarValueChanged(int value);
    void vertScrollBarValueChanged(int value);
    void onImagePositionChanged();

private:
    bool turnPage(int pageNo);

    PDFViewer* m_viewer;
    QScrollBar* m_horiScrollBar;
    QScrollBar* m_vertScrollBar;
};
