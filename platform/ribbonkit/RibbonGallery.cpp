/*
 * Shows items in a grid that scrolls by whole rows and tracks which one is under the mouse and
 * which one is checked. Positions are not stored: getDrawItemRect() derives them from the widget's
 * size, the item size and m_firstRow, and painting and hit testing both use it, so they agree.
 * Changes that can shorten the grid go through scrollToRow(), which brings the first row back into
 * range. The gallery owns its items, and its selected and checked indices use -1 for none.
 */
#include "RibbonGallery.h"

#include "RibbonGalleryItem.h"
#include "RibbonMetrics.h"
#include "RibbonToolTipRequest.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QWheelEvent>

namespace HarloRibbon {

namespace {
// The item area, the button geometry and the size hint all reserve this width, so the buttons
// never cover items.
constexpr int kButtonWidth = 14;
} // namespace

RibbonGallery::RibbonGallery(QWidget* parent) : QWidget(parent)
{
    // Without tracking, move events would arrive only while a mouse button is held, and the
    // selection would not follow the pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_up->setAutoRaise(true);
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    m_down->setAutoRaise(true);
    connect(m_up, &QToolButton::clicked, this, [this] { scrollToRow(m_firstRow - 1); });
    connect(m_down, &QToolButton::clicked, this, [this] { scrollToRow(m_firstRow + 1); });
    updateButtons();
}

RibbonGallery::~RibbonGallery()
{
    // Items are not QObjects, so Qt's parent ownership does not free them.
    qDeleteAll(m_items);
}

// The returned pointer stays the gallery's property and dangles once the item is removed or the
// gallery is cleared.
RibbonGalleryItem* RibbonGallery::addItem(const QIcon& icon, const QString& caption)
{
    auto* item = new RibbonGalleryItem(icon, caption);
    m_items.append(item);
    updateButtons();
    update();
    return item;
}

void RibbonGallery::removeItem(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    delete m_items.takeAt(index);
    // The selection is a place under the mouse, which the following item moves into, so its index
    // stays unless it is now past the end. The check belongs to an item and moves with it: with 4
    // checked, removing 2 makes it 3.
    if (m_selected >= m_items.size())
        m_selected = -1;
    if (m_checked == index)
        m_checked = -1;
    else if (m_checked > index)
        --m_checked;
    // Fewer items can mean fewer rows. With 5 columns and one visible row, going from 11 items to
    // 10 lowers the last valid first row from 2 to 1.
    scrollToRow(m_firstRow);
    update();
}

void RibbonGallery::clear()
{
    qDeleteAll(m_items);
    m_items.clear();
    m_selected = m_checked = -1;
    m_firstRow = 0;
    updateButtons();
    update();
}

RibbonGalleryItem* RibbonGallery::getItem(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

void RibbonGallery::setSelectedItem(int index)
{
    // An unchanged index returns early, so moving the mouse within one item does not emit
    // selectionChanged() again.
    if (index < -1 || index >= m_items.size() || index == m_selected)
        return;
    m_selected = index;
    update();
    emit selectionChanged(index);
}

// Emits no signal; a click is announced by mousePressEvent() instead.
void RibbonGallery::setCheckedItem(int index)
{
    if (index < -1 || index >= m_items.size())
        return;
    m_checked = index;
    update();
}

void RibbonGallery::setItemSize(const QSize& size)
{
    // An empty size must be refused because columns() and visibleRows() divide by its width and
    // height.
    if (!size.isValid() || size.isEmpty())
        return;
    m_itemSize = size;
    updateGeometry();
    updateButtons();
    update();
}

void RibbonGallery::setColumnCount(int columns)
{
    if (columns < 1)
        return;
    // This affects only the preferred width; the columns really drawn follow from the width the
    // gallery is given.
    m_columns = columns;
    updateGeometry();
}

int RibbonGallery::columns() const
{
    // At the default hint of 5 * 56 + 14 + 2 = 296 pixels the item area is 280 wide, giving 5
    // columns. The minimum of 1 protects the divisions in rowCount() and getDrawItemRect().
    return qMax(1, itemArea().width() / m_itemSize.width());
}

int RibbonGallery::rowCount() const
{
    // Rounds up so that a partly filled row counts: 11 items in 5 columns give 15 / 5 = 3. No
    // items give 4 / 5 = 0.
    return (m_items.size() + columns() - 1) / columns();
}

int RibbonGallery::visibleRows() const
{
    return qMax(1, itemArea().height() / m_itemSize.height());
}

QRect RibbonGallery::itemArea() const
{
    return rect().adjusted(1, 1, -kButtonWidth - 1, -1);
}

void RibbonGallery::scrollToRow(int row)
{
    const int last = qMax(0, rowCount() - visibleRows());
    m_firstRow = qBound(0, row, last);
    updateButtons();
    update();
}

void RibbonGallery::updateButtons()
{
    const int half = height() / 2;
    m_up->setGeometry(width() - kButtonWidth, 0, kButtonWidth, half);
    // The lower button takes the odd pixel: a height of 57 is split into 28 and 29.
    m_down->setGeometry(width() - kButtonWidth, half, kButtonWidth, height() - half);
    m_up->setEnabled(m_firstRow > 0);
    m_down->setEnabled(m_firstRow + visibleRows() < rowCount());
}

QRect RibbonGallery::getDrawItemRect(int index) const
{
    if (index < 0 || index >= m_items.size())
        return QRect();
    // With 5 columns and first row 1, item 7 lies in row 7 / 5 - 1 = 0 and column 2, so it starts
    // at x = 1 + 2 * 56 = 113.
    const int row = index / columns() - m_firstRow;
    if (row < 0 || row >= visibleRows())
        return QRect();
    const QRect area = itemArea();
    return QRect(area.left() + (index % columns()) * m_itemSize.width(),
                 area.top() + row * m_itemSize.height(), m_itemSize.width(), m_itemSize.height());
}

int RibbonGallery::itemAt(const QPoint& pos) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        // Items scrolled out of view have an empty rectangle, which contains no point, so they
        // cannot be hit.
        if (getDrawItemRect(i).contains(pos))
            return i;
    }
    return -1;
}

QSize RibbonGallery::sizeHint() const
{
    const int height = qMax(m_itemSize.height(), RibbonMetrics::largeButtonHeight(this));
    return QSize(m_columns * m_itemSize.width() + kButtonWidth + 2, height);
}

void RibbonGallery::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    for (int i = 0; i < m_items.size(); ++i) {
        const QRect r = getDrawItemRect(i);
        if (r.isEmpty())
            continue;
        RibbonGalleryItem* item = m_items.at(i);
        QStyleOptionViewItem option;
        option.initFrom(this);
        option.rect = r.adjusted(1, 1, -1, -1);
        // initFrom() sets the hover state when the mouse is anywhere over the gallery, which would
        // highlight every item; only the selected one gets it back.
        option.state &= ~QStyle::State_MouseOver;
        if (i == m_selected)
            option.state |= QStyle::State_MouseOver;
        if (i == m_checked)
            option.state |= QStyle::State_Selected;
        if (!item->isEnabled())
            option.state &= ~QStyle::State_Enabled;
        option.showDecorationSelected = true;
        style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, &painter, this);
        const int textHeight = fontMetrics().height();
        // The picture takes what the caption leaves. For a 56 by 56 item and text 16 high that is
        // min(48, 56 - 16 - 6) = 34, and never less than 8.
        const int side = qMax(8, qMin(r.width() - 8, r.height() - textHeight - 6));
        const QPixmap pixmap =
            item->icon().pixmap(side, side, item->isEnabled() ? QIcon::Normal : QIcon::Disabled);
        const QSize drawn = pixmap.size() / qMax<qreal>(1.0, pixmap.devicePixelRatio());
        painter.drawPixmap(r.left() + (r.width() - drawn.width()) / 2, r.top() + 3, pixmap);
        const QRect textRect(r.left() + 2, r.bottom() - textHeight - 1, r.width() - 4, textHeight);
        const QString text = fontMetrics().elidedText(item->caption(), Qt::ElideRight, textRect.width());
        const QPalette::ColorRole role = i == m_checked ? QPalette::HighlightedText : QPalette::Text;
        style()->drawItemText(&painter, textRect, Qt::AlignCenter, palette(), item->isEnabled(), text, role);
    }
}

void RibbonGallery::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new size changes the columns and visible rows, so the first row is checked against the new
    // limit and the buttons are placed again.
    scrollToRow(m_firstRow);
}

void RibbonGallery::mouseMoveEvent(QMouseEvent* event)
{
    setSelectedItem(itemAt(event->pos()));
}

void RibbonGallery::mousePressEvent(QMouseEvent* event)
{
    const int index = itemAt(event->pos());
    if (index < 0 || event->button() != Qt::LeftButton || !m_items.at(index)->isEnabled()) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The check is set before the signal so that a receiver reading checkedItem() gets the new
    // index.
    setCheckedItem(index);
    emit itemClicked(m_items.at(index));
}

void RibbonGallery::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setSelectedItem(-1);
}

void RibbonGallery::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // One wheel event moves one row, however large its delta.
    if (delta != 0)
        scrollToRow(m_firstRow + (delta < 0 ? 1 : -1));
    // Accepted even at either end of the list, so the wheel does not go on to scroll an enclosing
    // widget.
    event->accept();
}

bool RibbonGallery::event(QEvent* event)
{
    if (RibbonToolTipRequest::handle(this, event))
        return true;
    return QWidget::event(event);
}

} // namespace HarloRibbon
