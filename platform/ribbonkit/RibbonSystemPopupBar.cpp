/*
 * Extends a QMenu with room for pages at its right and buttons below. The add methods fill two
 * lists of guarded pointers, sizeHint reserves the space, resizeEvent places the widgets and
 * paintEvent draws the dividers. These steps share columnWidth, bottomRowHeight and kMargin, so a
 * change to one measure has to suit them all. Split commands are marked by a property on their
 * action, which mouseReleaseEvent reads back.
 */
#include "RibbonSystemPopupBar.h"

#include "RibbonPageSystemPopup.h"
#include "RibbonPageSystemRecentFileList.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace HarloRibbon {

namespace {
constexpr int kMargin = 4;
constexpr char kSplitProperty[] = "RibbonSystemPopupSplitAction";
} // namespace

RibbonSystemPopupBar::RibbonSystemPopupBar(QWidget* parent) : QMenu(parent)
{
    setMinimumWidth(160);
}

QToolButton* RibbonSystemPopupBar::newBarButton(Qt::ToolButtonStyle style)
{
    auto* button = new QToolButton(this);
    button->setAutoRaise(false);
    button->setToolButtonStyle(style);
    button->setFocusPolicy(Qt::NoFocus);
    // A bottom-row command closes the popup like any other.
    connect(button, &QToolButton::triggered, this, &QMenu::hide);
    m_buttons.append(button);
    updateGeometry();
    return button;
}

void RibbonSystemPopupBar::addBarAction(QAction* action, Qt::ToolButtonStyle style)
{
    if (!action)
        return;
    QToolButton* button = newBarButton(style);
    button->setDefaultAction(action);
}

QAction* RibbonSystemPopupBar::addBarButton(const QString& text)
{
    QToolButton* button = newBarButton(Qt::ToolButtonTextOnly);
    // The button owns the action, so deleting the button ends both.
    auto* action = new QAction(text, button);
    button->setDefaultAction(action);
    return action;
}

QWidget* RibbonSystemPopupBar::addRecentFilePage(const QString& caption)
{
    RibbonPageSystemRecentFileList* list = createRecentFileList(caption);
    if (!list)
        return nullptr;
    // The popup takes ownership here, as createRecentFileList makes the list without a parent.
    list->setParent(this);
    m_pages.append(list);
    updateGeometry();
    adjustSize();
    return list;
}

QMenu* RibbonSystemPopupBar::addPopupPage(const QString& caption, QAction* defaultAction, bool splitAction)
{
    if (!defaultAction)
        return nullptr;
    auto* page = new RibbonPageSystemPopup(caption, this);
    page->setPopupBar(this);
    page->setDefaultAction(defaultAction);
    // The page hangs on its action as a submenu and is not entered in m_pages, so it takes no room
    // in sizeHint or pageArea.
    defaultAction->setMenu(page);
    defaultAction->setProperty(kSplitProperty, splitAction);
    if (!actions().contains(defaultAction))
        QWidget::addAction(defaultAction);
    return page;
}

RibbonPageSystemRecentFileList* RibbonSystemPopupBar::createRecentFileList(const QString& caption)
{
    return new RibbonPageSystemRecentFileList(caption);
}

QList<QToolButton*> RibbonSystemPopupBar::barButtons() const
{
    QList<QToolButton*> result;
    for (const QPointer<QToolButton>& button : m_buttons) {
        // A button deleted elsewhere leaves a null entry, which is passed over.
        if (button)
            result.append(button);
    }
    return result;
}

QList<QWidget*> RibbonSystemPopupBar::pages() const
{
    QList<QWidget*> result;
    for (const QPointer<QWidget>& page : m_pages) {
        if (page)
            result.append(page);
    }
    return result;
}

int RibbonSystemPopupBar::columnWidth() const
{
    // The base hint is named explicitly: this class's own sizeHint adds the page width and would
    // push the page area too far right.
    return QMenu::sizeHint().width();
}

int RibbonSystemPopupBar::bottomRowHeight() const
{
    int height = 0;
    for (QToolButton* button : barButtons())
        height = qMax(height, button->sizeHint().height());
    // A tallest button of 24 makes a row of 32; without buttons the row is 0 and no band is
    // painted.
    return height > 0 ? height + 2 * kMargin : 0;
}

QRect RibbonSystemPopupBar::pageArea() const
{
    const int left = columnWidth();
    // In a popup 400 wide with a column of 160, the page gets 400 - 160 - 4 = 236. The qMax calls
    // keep a popup smaller than its hint from giving negative sizes.
    return QRect(left, kMargin, qMax(0, width() - left - kMargin),
                 qMax(0, height() - bottomRowHeight() - 2 * kMargin));
}

QSize RibbonSystemPopupBar::sizeHint() const
{
    const QSize base = QMenu::sizeHint();
    int width = base.width();
    int height = base.height();
    const QList<QWidget*> all = pages();
    if (!all.isEmpty()) {
        // The first page alone sets the space, and resizeEvent gives every page that same area.
        const QSize page = all.first()->sizeHint();
        width += page.width() + kMargin;
        height = qMax(height, page.height() + 2 * kMargin);
    }
    int buttons = 0;
    for (QToolButton* button : barButtons())
        buttons += button->sizeHint().width() + kMargin;
    // Buttons 80 and 90 wide need 84 + 94 + 4 = 182, which widens a narrower popup.
    width = qMax(width, buttons + kMargin);
    return QSize(width, height + bottomRowHeight());
}

void RibbonSystemPopupBar::resizeEvent(QResizeEvent* event)
{
    QMenu::resizeEvent(event);
    const QRect area = pageArea();
    for (QWidget* page : pages())
        page->setGeometry(area);
    // The bottom row runs from the right, in the order added.
    int x = width() - kMargin;
    const int row = bottomRowHeight();
    for (QToolButton* button : barButtons()) {
        // At width 400, a first button 80 wide lands at x 316 and a second of 90 at 222.
        const QSize hint = button->sizeHint();
        x -= hint.width();
        button->setGeometry(x, height() - row + kMargin, hint.width(), row - 2 * kMargin);
        x -= kMargin;
    }
}

void RibbonSystemPopupBar::mouseReleaseEvent(QMouseEvent* event)
{
    // The left part of a split command runs the command; its arrow part opens the page.
    QAction* action = actionAt(event->pos());
    // For an item spanning x 0 to 159, releases left of 139 run the command; the rest go to QMenu.
    if (action && action->menu() && action->property(kSplitProperty).toBool() &&
        event->button() == Qt::LeftButton && event->pos().x() < actionGeometry(action).right() - 20) {
        // The popup closes before the command runs, so a dialog the command opens does not appear
        // beneath it.
        hide();
        action->trigger();
        return;
    }
    QMenu::mouseReleaseEvent(event);
}

void RibbonSystemPopupBar::paintEvent(QPaintEvent* event)
{
    QMenu::paintEvent(event);
    const int row = bottomRowHeight();
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    if (!pages().isEmpty()) {
        // The divider takes the column's last pixel, just left of where pageArea begins, and stops
        // above the button row.
        const int x = columnWidth() - 1;
        painter.drawLine(x, kMargin, x, height() - row - kMargin);
    }
    if (row > 0) {
        const QRect band(1, height() - row, width() - 2, row - 1);
        painter.fillRect(band, palette().color(QPalette::Window).darker(104));
        painter.drawLine(1, band.top(), width() - 2, band.top());
    }
}

} // namespace HarloRibbon
