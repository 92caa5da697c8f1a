/*
 * Couples a viewer to two scroll bars in both directions. A bar change sets the viewer's offset; a
 * change of the picture's position or page refits the bars with their signals blocked, so the two
 * do not drive each other in circles. The wheel and the keys only work out target values and hand
 * them to scroll, which moves the bars and turns PDF pages at the ends.
 */
#include "viewers/PDFScrollArea.h"

#include "viewers/PDFViewer.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Pixels of viewer offset per scroll-bar unit, and bar units per arrow key.
constexpr int PixelsPerUnit = 10;
// 8 units are 80 pixels, the same as one wheel notch.
constexpr int KeyStep = 8;

// Range and value of one bar from the picture's extent [p0, p1] on screen and the viewer's size.
void fitBar(QScrollBar* bar, double p0, double p1, int viewSize, double step)
{
    // Otherwise the changed value would come back through the valueChanged slots and overwrite the
    // viewer's offset with a rounded one.
    const QSignalBlocker blocker(bar);
    // A picture from -150 to 1050 in a view of 800 with step 10 gives the range 0 to 40 and the
    // value 15. One that fits the view gives the range 0 to 0.
    bar->setRange(0, std::max(0, int(std::ceil((p1 - p0 - viewSize) / step))));
    bar->setValue(int(std::max(0.0, -p0 / step)));
}

} // namespace

PDFScrollArea::PDFScrollArea(PDFViewer* viewer, QWidget* parent)
    : QWidget(parent), m_viewer(viewer), m_horiScrollBar(new QScrollBar(Qt::Horizontal, this)),
      m_vertScrollBar(new QScrollBar(Qt::Vertical, this))
{
    auto* layout = new QGridLayout(this);
    // The layout makes this widget the viewer's parent, which is where PDFViewer sends the wheel
    // events it does not use for zooming.
    layout->addWidget(m_viewer, 0, 0);
    layout->addWidget(m_horiScrollBar, 1, 0);
    layout->addWidget(m_vertScrollBar, 0, 1);
    layout->setRowStretch(0, 1);
    layout->setColumnStretch(0, 1);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_horiScrollBar->setTracking(true);
    m_vertScrollBar->setTracking(true);
    setFocusPolicy(Qt::WheelFocus);

    connect(m_viewer, &QImageViewer::imagePositionChanged, this, &PDFScrollArea::onImagePositionChanged);
    // A new page may have another size: the bars follow it.
    connect(m_viewer, &PDFViewer::afterGotoPageSignal, this, &PDFScrollArea::onImagePositionChanged);
    connect(m_horiScrollBar, &QScrollBar::valueChanged, this, &PDFScrollArea::horiScrollBarValueChanged);
    connect(m_vertScrollBar, &QScrollBar::valueChanged, this, &PDFScrollArea::vertScrollBarValueChanged);
}

// A bar value v puts the picture's edge, as turned on screen, at -10 v; unturned, that edge is the offset.
void PDFScrollArea::horiScrollBarValueChanged(int value)
{
    QPointF offset = m_viewer->offset();
    // With the turned picture's left bound at -300, value 5 gives the offset 250, which puts the
    // edge at -50.
    offset.setX(-PixelsPerUnit * double(value) - m_viewer->shownBounds().left());
    m_viewer->setOffset(offset);
    m_viewer->update();
}

void PDFScrollArea::vertScrollBarValueChanged(int value)
{
    QPointF offset = m_viewer->offset();
    offset.setY(-PixelsPerUnit * double(value) - m_viewer->shownBounds().top());
    m_viewer->setOffset(offset);
    m_viewer->update();
}

void PDFScrollArea::onImagePositionChanged()
{
    // The bars span the picture as it is turned: its bounding box, whichever corner lies where.
    QRectF shown = m_viewer->shownBounds();
    // A null rectangle is not moved, so without a picture both bars get an empty range.
    if (!shown.isNull())
        shown.translate(m_viewer->offset());
    // The default page step of 10 equals PixelsPerUnit. The two must agree, since the slots
    // convert back with PixelsPerUnit.
    const double step = m_vertScrollBar->pageStep();
    fitBar(m_horiScrollBar, shown.left(), shown.right(), m_viewer->width(), step);
    fitBar(m_vertScrollBar, shown.top(), shown.bottom(), m_viewer->height(), step);
}

bool PDFScrollArea::turnPage(int pageNo)
{
    // showPage returns nothing, so the page number before and after tells whether the page turned.
    const int before = m_viewer->currPageNo();
    m_viewer->showPage(pageNo);
    return m_viewer->currPageNo() != before;
}

void PDFScrollArea::scroll(int h, int v)
{
    m_horiScrollBar->setValue(h);
    if (m_viewer->isPDF()) {
        const int page = m_viewer->currPageNo();
        if (v > m_vertScrollBar->maximum()) {
            // Overshooting first stops at the end; only a further step from there turns the page.
            // With maximum 40, a target of 44 from 36 stops at 40, and the next 48 goes to the top
            // of the next page. A page that fits has maximum 0 and is at both ends at once.
            const bool atEnd = m_vertScrollBar->value() == m_vertScrollBar->maximum();
            v = (atEnd && page < m_viewer->pageCount() && turnPage(page + 1)) ? 0
                                                                              : m_vertScrollBar->maximum();
        } else if (v < 0) {
            const bool atStart = m_vertScrollBar->value() == m_vertScrollBar->minimum();
            // turnPage runs before maximum() is read. Its page signal refits the bar, so the value
            // is the bottom of the new page, not of the old one.
            v = (atStart && page > 1 && turnPage(page - 1)) ? m_vertScrollBar->maximum() : 0;
        }
    }
    m_vertScrollBar->setValue(v);
}

void PDFScrollArea::wheelEvent(QWheelEvent* event)
{
    // The viewer zooms in these cases; this is the opposite of the test by which PDFViewer passes
    // the event on.
    if (!m_viewer->useControlForWheel() || event->modifiers() == Qt::ControlModifier)
        return;
    // One notch of 120 is 8 units.
    scroll(m_horiScrollBar->value(), m_vertScrollBar->value() - event->angleDelta().y() / 15);
}

void PDFScrollArea::keyPressEvent(QKeyEvent* event)
{
    int h = m_horiScrollBar->value();
    int v = m_vertScrollBar->value();
    const bool pdf = m_viewer->isPDF();
    const int page = m_viewer->currPageNo();
    switch (event->key()) {
    case Qt::Key_Home:
        if (pdf) {
            m_viewer->showPage(1);
            v = 0;
        } else {
            // Below 0 for every bar value, so the bar clamps it to the top: 40 with maximum 40
            // gives -1. End mirrors this above the maximum.
            v = v - m_vertScrollBar->maximum() - 1;
        }
        break;
    case Qt::Key_End:
        if (pdf) {
            m_viewer->showPage(m_viewer->pageCount());
            v = 0;
        } else {
            v = v + m_vertScrollBar->maximum() + 1;
        }
        break;
    case Qt::Key_Left:
        h += KeyStep;
        break;
    case Qt::Key_Right:
        h -= KeyStep;
        break;
    case Qt::Key_Up:
        v -= KeyStep;
        break;
    case Qt::Key_Down:
        v += KeyStep;
        break;
    case Qt::Key_PageUp:
        if (pdf && page > 1) {
            m_viewer->showPage(page - 1);
            // v was read from the old page, so it is reset to show the new page from its top.
            v = 0;
        }
        break;
    case Qt::Key_PageDown:
        if (pdf && page < m_viewer->pageCount()) {
            m_viewer->showPage(page + 1);
            v = 0;
        }
        break;
    default:
        // Returns before accept, so an unhandled key can still reach the parent.
        QWidget::keyPressEvent(event);
        return;
    }
    scroll(h, v);
    event->accept();
}
