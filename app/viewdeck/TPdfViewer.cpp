/*
 * Puts a PDF viewer into a scroll area, sets up its wheel, drag and cursor behaviour, and reaches
 * it afterwards only through that area.
 */
#include "TPdfViewer.h"

#include "viewers/PDFScrollArea.h"
#include "viewers/PDFViewer.h"

#include <QHBoxLayout>

TPdfViewer::TPdfViewer(QWidget* parent) : QWidget(parent)
{
    auto* viewer = new PDFViewer;
    m_scrollArea = new PDFScrollArea(viewer, this);
    viewer->setUseControlForWheel(false);
    viewer->setDragEnable(true);
    viewer->setDefaultCursor(Qt::OpenHandCursor);
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(m_scrollArea);
    // The page keys are the scroll area's.
    setFocusProxy(m_scrollArea);
}

TPdfViewer::~TPdfViewer()
{
    // Deleting the child here also takes it off the parent's child list, so QWidget's destructor
    // does not delete it again.
    delete m_scrollArea;
}

PDFViewer* TPdfViewer::viewer() const
{
    return m_scrollArea->viewer();
}
